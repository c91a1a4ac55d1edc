/*
 * Draws the header of a collapsible credits section: a title label at the detail side margin and
 * an arrow button at the right edge. The button only shows the state. setIsOpen sets the button's
 * selected flag, which switches between the down and up arrow images. The constructor ends with
 * the section closed.
 */
#include "Classes/Details/WEVCreditsSectionTitleView.hpp"

#include "Classes/Views/NQVLabel.hpp"
#include "Classes/Views/UIView+NQVLayout.hpp"
#include "Platform/UIKit/AutoLayout.hpp"
#include "Platform/UIKit/Control.hpp"
#include "Platform/UIKit/Image.hpp"

namespace nqv {

namespace ui = platform::ui;

namespace {
constexpr double kCreditsHeaderInset = 8;
constexpr double kCreditsArrowWidth = 24;
}  // namespace

WEVCreditsSectionTitleView::WEVCreditsSectionTitleView() {
    setStyleClass("extrasSectionTitleHeader");
    openCloseButton_ = ui::makeAutoLayoutView<ui::Button>();
    openCloseButton_->setImage(ui::Image::named("arrowDown"), ui::ControlState::kNormal);
    openCloseButton_->setImage(ui::Image::named("arrowUp"), ui::ControlState::kSelected);
    // The button takes no touches; it only indicates open or closed.
    openCloseButton_->setUserInteractionEnabled(false);
    addSubview(openCloseButton_);

    titleLabel_ = ui::makeAutoLayoutView<NQVLabel>();
    titleLabel_->setStyleClass("creditSectionTitleLabel");
    addSubview(titleLabel_);

    ui::pinEdgeToSuperviewEdge(*titleLabel_, ui::Edge::Top, kCreditsHeaderInset);
    // The left inset comes from NQVLayout's asset-detail side margin, while the top, bottom and
    // right insets use the fixed 8 points.
    ui::pinEdgeToSuperviewEdge(*titleLabel_, ui::Edge::Left, NQVLayout::assetDetailMarginSide());
    ui::pinEdgeToSuperviewEdge(*titleLabel_, ui::Edge::Bottom, kCreditsHeaderInset);
    ui::pinEdgeToSuperviewEdge(*openCloseButton_, ui::Edge::Top, kCreditsHeaderInset);
    ui::pinEdgeToSuperviewEdge(*openCloseButton_, ui::Edge::Bottom, kCreditsHeaderInset);
    ui::pinEdgeToSuperviewEdge(*openCloseButton_, ui::Edge::Right, kCreditsHeaderInset);
    // The button is a fixed 24 points wide, and its height follows from the 8-point top and bottom
    // insets.
    ui::setDimension(*openCloseButton_, ui::Dimension::Width, kCreditsArrowWidth);
    // Called after the button exists, so the arrow starts pointing down and isOpen_ matches it.
    setIsOpen(false);
}

void WEVCreditsSectionTitleView::setTitle(const std::string& title) { titleLabel_->setText(title); }

void WEVCreditsSectionTitleView::setIsOpen(bool isOpen) {
    isOpen_ = isOpen;
    // Selected shows "arrowUp" and normal shows "arrowDown", as set in the constructor.
    openCloseButton_->setSelected(isOpen);
}

}  // namespace nqv
