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
    // Centred on the cell itself; the content view is the cell's size (the cell lays it out).
    alignAxis(*label_, Axis::Horizontal, *this);
    alignAxis(*label_, Axis::Vertical, *this);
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
