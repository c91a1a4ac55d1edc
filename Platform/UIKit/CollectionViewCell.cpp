/*
 * Builds a cell whose content view starts at the cell's size and is kept stretched to its bounds,
 * and folds the selected and highlighted flags into one switch on CellBackground, so the selected
 * background shows while either is true. Each setter stores its flag and refreshes the background
 * at once; prepareForReuse clears both so a recycled cell starts unhighlighted and unselected.
 */
#include "Platform/UIKit/CollectionViewCell.hpp"

namespace platform::ui {

CollectionViewCell::CollectionViewCell() : CollectionViewCell(Rect(0, 0, 50, 50)) {}

CollectionViewCell::CollectionViewCell(const Rect& frame)
    : CollectionReusableView(frame), contentView_(std::make_shared<View>(Rect({0, 0}, frame.size))) {
    // The flexible mask keeps the content view matching the cell when it is resized;
    // layoutSubviews also sets its frame directly.
    contentView_->setAutoresizingMask(AutoresizingMask::kFlexibleWidth | AutoresizingMask::kFlexibleHeight);
    addSubview(contentView_);
}

void CollectionViewCell::setBackgroundView(std::shared_ptr<View> view) {
    background_.setBackgroundView(*this, std::move(view));
}

void CollectionViewCell::setSelectedBackgroundView(std::shared_ptr<View> view) {
    // Unlike the plain background, CellBackground is handed the content view too.
    background_.setSelectedBackgroundView(*this, *contentView_, std::move(view));
}

void CollectionViewCell::setSelected(bool selected) {
    selected_ = selected;
    updateBackgrounds();
}

void CollectionViewCell::setHighlighted(bool highlighted) {
    highlighted_ = highlighted;
    updateBackgrounds();
}

void CollectionViewCell::updateBackgrounds() { background_.showSelection(selected_ || highlighted_); }

void CollectionViewCell::prepareForReuse() {
    // The base reset runs first; each of the two setters then refreshes the background, ending
    // with the selection hidden.
    CollectionReusableView::prepareForReuse();
    setSelected(false);
    setHighlighted(false);
}

void CollectionViewCell::layoutSubviews() {
    CollectionReusableView::layoutSubviews();
    Rect area = bounds();
    // The frame is forced to the bounds only while the content view uses autoresizing; a content
    // view placed by constraints is left alone.
    if (contentView_->translatesAutoresizingMaskIntoConstraints()) contentView_->setFrame(area);
    background_.layout(area);
}

}  // namespace platform::ui
