#include "Classes/Views/MenuItemTableViewCell.hpp"

#include "Platform/UIKit/AutoLayout.hpp"

namespace nqv {

using namespace platform::ui;

MenuItemTableViewCell::MenuItemTableViewCell() {
    contentView().setClipsToBounds(true);
    label_ = makeAutoLayoutView<Label>();
    label_->setStyleClass(kStyleNameMenuCellLabel);
    label_->setTextAlignment(TextAlignment::Left);
    contentView().addSubview(label_);
    // Centred vertically on the cell itself; across, the label spans the content view, which a
    // table may make narrower than the cell (so centring it on the cell too could not hold).
    alignAxis(*label_, Axis::Horizontal, *this);
    pinEdgeToSuperviewEdge(*label_, Edge::Left);
    pinEdgeToSuperviewEdge(*label_, Edge::Right);
    contentView().setNeedsUpdateConstraints();
}

void MenuItemTableViewCell::setViewModel(std::shared_ptr<WEVNavigationMenuItem> viewModel) {
    viewModel_ = std::move(viewModel);
    label_->setText(viewModel_ ? viewModel_->title().value_or("") : "");
    setNeedsLayout();
}

}  // namespace nqv
