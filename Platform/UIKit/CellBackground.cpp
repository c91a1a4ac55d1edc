/*
 * Keeps a cell's background and selected-background views in the cell's subview order and mirrors
 * the selection flag onto the selected view's hidden state.
 */
#include "Platform/UIKit/CellBackground.hpp"

namespace platform::ui {

void CellBackground::setBackgroundView(View& cell, std::shared_ptr<View> view) {
    if (background_) background_->removeFromSuperview();
    background_ = std::move(view);
    // Index 0 puts it behind every other subview of the cell.
    if (background_) cell.insertSubview(background_, 0);
    cell.setNeedsLayout();
}

void CellBackground::setSelectedBackgroundView(View& cell, View& contentView, std::shared_ptr<View> view) {
    if (selectedBackground_) selectedBackground_->removeFromSuperview();
    selectedBackground_ = std::move(view);
    if (selectedBackground_) cell.insertSubviewBelow(selectedBackground_, &contentView);
    // Reapplies the remembered flag so a new view starts hidden or shown to match the cell.
    showSelection(showsSelection_);
    cell.setNeedsLayout();
}

void CellBackground::showSelection(bool shows) {
    showsSelection_ = shows;
    if (selectedBackground_) selectedBackground_->setHidden(!shows);
}

void CellBackground::layout(const Rect& area) {
    // Nulls are skipped.
    for (auto* view : {background_.get(), selectedBackground_.get()}) {
        if (view) view->setFrame(area);
    }
}

}  // namespace platform::ui
