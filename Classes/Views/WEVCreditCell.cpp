#include "Classes/Views/WEVCreditCell.hpp"

#include "Classes/Views/UIView+NQVLayout.hpp"
#include "Platform/UIKit/AutoLayout.hpp"

namespace nqv {

using namespace platform::ui;

WEVCreditCell::WEVCreditCell() {
    setStyleClass(kStyleNameCreditCell);
    View& content = contentView();
    content.setClipsToBounds(true);
    const double margin = NQVLayout::assetDetailMarginSide();

    creditLabel_ = createTextLabel();
    creditLabel_->setStyleClass(kStyleNameCreditCreditLabel);
    nameLabel_ = createTextLabel();
    nameLabel_->setStyleClass(kStyleNameCreditCreditNameLabel);
    content.addSubview(creditLabel_);
    content.addSubview(nameLabel_);

    // The cell lays its content view out at its own size, so the content's width is the cell's;
    // the columns are the row's height, which the credits section sets to estimatedCellHeight.
    setDimension(*nameLabel_, Dimension::Height, estimatedCellHeight());
    pinEdgeToSuperviewEdge(*nameLabel_, Edge::Right, margin);
    pinEdgeToSuperviewEdge(*nameLabel_, Edge::Top);
    matchDimension(*nameLabel_, Dimension::Width, Dimension::Width, content, 0, 0.5);

    setDimension(*creditLabel_, Dimension::Height, estimatedCellHeight());
    pinEdge(*creditLabel_, Edge::Right, Edge::Left, *nameLabel_, -8);
    pinEdgeToSuperviewEdge(*creditLabel_, Edge::Top);
    pinEdgeToSuperviewEdge(*creditLabel_, Edge::Left, margin);
    content.setNeedsUpdateConstraints();
}

std::shared_ptr<NQVLabel> WEVCreditCell::createTextLabel() { return makeAutoLayoutView<NQVLabel>(); }

void WEVCreditCell::setCredit(std::shared_ptr<const CreditDataModel> credit) {
    credit_ = std::move(credit);
    creditLabel_->setText(credit_ ? credit_->credit().value_or("") : "");
    nameLabel_->setText(credit_ ? credit_->name().value_or("") : "");
}

}  // namespace nqv
