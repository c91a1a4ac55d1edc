#pragma once
// A one-label title header: the title in label type 11 (Light 22), wrapping, filling the header.
// Nothing presents it yet. Main thread only.

#include <memory>
#include <string>

#include "Classes/Views/NQVLabel.hpp"
#include "Platform/UIKit/View.hpp"

namespace nqv {

class WEVViewTitleHeader : public platform::ui::View {
public:
    std::string className() const override { return "WEVViewTitleHeader"; }

    const std::string& title() const { return title_; }
    // Makes a label with the title and pins it to the header's four edges.
    void setTitle(std::string title);

    const std::shared_ptr<NQVLabel>& titleView() const { return titleView_; }
    void setTitleView(std::shared_ptr<NQVLabel> view) { titleView_ = std::move(view); }

private:
    std::string title_;
    std::shared_ptr<NQVLabel> titleView_;
};

}  // namespace nqv
