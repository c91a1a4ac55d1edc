/*
 * Shows one credit as two labels side by side and fills them from a CreditDataModel. The
 * constructor adds both labels, pins them to the top at full height and gives the role label half
 * the width, with the name label after it. setCredit stores the model and rewrites both texts.
 */
#include "Classes/Details/WEVCreditView.hpp"

#include "Classes/Views/NQVLabel.hpp"
#include "Platform/UIKit/AutoLayout.hpp"

namespace nqv {

namespace ui = platform::ui;

namespace {
constexpr double kCreditViewNameGap = 8;
}

WEVCreditView::WEVCreditView() {
    creditLabel_ = ui::makeAutoLayoutView<NQVLabel>();
    creditLabel_->setStyleClass("creditCreditLabel");
    nameLabel_ = ui::makeAutoLayoutView<NQVLabel>();
    nameLabel_->setStyleClass("creditNameLabel");
    addSubview(creditLabel_);
    addSubview(nameLabel_);
    ui::matchDimension(*creditLabel_, ui::Dimension::Height, ui::Dimension::Height, *this);
    ui::pinEdgeToSuperviewEdge(*creditLabel_, ui::Edge::Top, 0);
    ui::pinEdgeToSuperviewEdge(*creditLabel_, ui::Edge::Left, 0);
    // The 0.5 multiplier gives the role label half this view's width; for example, 320 points wide
    // gives 160.
    ui::matchDimension(*creditLabel_, ui::Dimension::Width, ui::Dimension::Width, *this, 0, 0.5);
    ui::matchDimension(*nameLabel_, ui::Dimension::Height, ui::Dimension::Height, *this);
    // The name label starts 8 points past the role label's right edge; its own right edge is tied
    // to this view's right edge with the same 8-point constant.
    ui::pinEdge(*nameLabel_, ui::Edge::Left, ui::Edge::Right, *creditLabel_, kCreditViewNameGap);
    ui::pinEdge(*nameLabel_, ui::Edge::Right, ui::Edge::Right, *this, kCreditViewNameGap);
    ui::pinEdgeToSuperviewEdge(*nameLabel_, ui::Edge::Top, 0);
    // Asks for a constraint pass now that every constraint is in place.
    setNeedsUpdateConstraints();
}

void WEVCreditView::setCredit(std::shared_ptr<const CreditDataModel> credit) {
    credit_ = std::move(credit);
    // A null credit, or an absent role or name, shows an empty text, so a reused view never keeps
    // the previous credit's text.
    creditLabel_->setText(credit_ ? credit_->credit().value_or("") : "");
    nameLabel_->setText(credit_ ? credit_->name().value_or("") : "");
}

}  // namespace nqv
