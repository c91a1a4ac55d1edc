#include "Platform/UIKit/CollectionViewCell.hpp"

namespace platform::ui {

CollectionViewCell::CollectionViewCell() : CollectionViewCell(Rect(0, 0, 50, 50)) {}

CollectionViewCell::CollectionViewCell(const Rect& frame)
    : CollectionReusableView(frame), contentView_(std::make_shared<View>(Rect({0, 0}, frame.size))) {
    contentView_->setAutoresizingMask(AutoresizingMask::kFlexibleWidth | AutoresizingMask::kFlexibleHeight);
    addSubview(contentView_);
}

void CollectionViewCell::setBackgroundView(std::shared_ptr<View> view) {
    if (backgroundView_) backgroundView_->removeFromSuperview();
    backgroundView_ = std::move(view);
    if (backgroundView_) insertSubview(backgroundView_, 0);
    setNeedsLayout();
}

void CollectionViewCell::setSelectedBackgroundView(std::shared_ptr<View> view) {
    if (selectedBackgroundView_) selectedBackgroundView_->removeFromSuperview();
    selectedBackgroundView_ = std::move(view);
    if (selectedBackgroundView_) insertSubviewBelow(selectedBackgroundView_, contentView_.get());
    updateBackgrounds();
    setNeedsLayout();
}

void CollectionViewCell::setSelected(bool selected) {
    selected_ = selected;
    updateBackgrounds();
}

void CollectionViewCell::setHighlighted(bool highlighted) {
    highlighted_ = highlighted;
    updateBackgrounds();
}

void CollectionViewCell::updateBackgrounds() {
    if (selectedBackgroundView_) selectedBackgroundView_->setHidden(!(selected_ || highlighted_));
}

void CollectionViewCell::prepareForReuse() {
    CollectionReusableView::prepareForReuse();
    setSelected(false);
    setHighlighted(false);
}

void CollectionViewCell::layoutSubviews() {
    CollectionReusableView::layoutSubviews();
    Rect area = bounds();
    if (contentView_->translatesAutoresizingMaskIntoConstraints()) contentView_->setFrame(area);
    for (auto* background : {backgroundView_.get(), selectedBackgroundView_.get()}) {
        if (background) background->setFrame(area);
    }
}

}  // namespace platform::ui
