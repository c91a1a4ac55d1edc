#pragma once
// The title of one section of the tablet search grid: a label in the search-section style, its
// left edge the search margin in from the header's, its top on the header's top, its own size.
// The grid sets the text when it dequeues the header. Main thread only.

#include <memory>
#include <string>

#include "Classes/Views/NQVLabel.hpp"
#include "Platform/UIKit/CollectionReusableView.hpp"

namespace nqv {

inline constexpr const char* kStyleNameSearchSectionTitle = "searchSectionTitle";

class TabletSearchSectionView : public platform::ui::CollectionReusableView {
public:
    TabletSearchSectionView();
    explicit TabletSearchSectionView(const platform::ui::Rect& frame);

    std::string className() const override { return "TabletSearchSectionView"; }

    const std::shared_ptr<NQVLabel>& sectionTitle() const { return sectionTitle_; }

private:
    void build();
    std::shared_ptr<NQVLabel> sectionTitle_;
};

}  // namespace nqv
