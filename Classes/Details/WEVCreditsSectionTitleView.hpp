#pragma once
// The header of one credits section on the phone details page: the section title and an arrow
// that points down while the section is closed and up while it is open. The arrow takes no
// touches: a tap anywhere on the header reaches the section. Main thread only.

#include <memory>
#include <string>

#include "Platform/UIKit/Button.hpp"
#include "Platform/UIKit/View.hpp"

namespace nqv {

class NQVLabel;

class WEVCreditsSectionTitleView : public platform::ui::View {
public:
    WEVCreditsSectionTitleView();
    std::string className() const override { return "WEVCreditsSectionTitleView"; }

    void setTitle(const std::string& title);
    bool isOpen() const { return isOpen_; }
    void setIsOpen(bool isOpen);

    const std::shared_ptr<NQVLabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<platform::ui::Button>& openCloseButton() const { return openCloseButton_; }

private:
    std::shared_ptr<NQVLabel> titleLabel_;
    std::shared_ptr<platform::ui::Button> openCloseButton_;
    bool isOpen_ = false;
};

}  // namespace nqv
