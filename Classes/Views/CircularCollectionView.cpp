/*
 * Makes a collection view seem endless. When wrapping, itemCountForItems multiplies the real count
 * by kCopies, and normalizedIndex folds a shown index back into 0..count−1. centreFirstItem starts
 * on the first item of the second copy. recentre, when called, shifts the offset by one copy's
 * width whenever it leaves the middle band. Section insets keep half the leftover width on each
 * side so that the end items can be centred. itemCount_ comes only from itemCountForItems.
 */
#include "Classes/Views/CircularCollectionView.hpp"

#include <algorithm>
#include <limits>

#include "Platform/UIKit/CollectionViewFlowLayout.hpp"

namespace nqv {

namespace ui = platform::ui;

CircularCollectionView::CircularCollectionView(const ui::Rect& frame, std::shared_ptr<ui::CollectionViewLayout> layout)
    : ui::CollectionView(frame, std::move(layout)) {}

long CircularCollectionView::itemCountForItems(long count) {
    // Negative counts become 0. Example: 5 items with wrapping are shown as 5 × kCopies cells.
    itemCount_ = count > 0 ? count : 0;
    return isWrapping() ? itemCount_ * kCopies : itemCount_;
}

long CircularCollectionView::normalizedIndex(long shownIndex) const {
    if (itemCount_ == 0) return 0;
    // Adding itemCount_ before the second modulo maps negatives too: −1 with 5 items gives 4.
    return ((shownIndex % itemCount_) + itemCount_) % itemCount_;
}

std::optional<ui::IndexPath> CircularCollectionView::nearestVisibleIndexPathToPoint(ui::Point point) {
    // Only a point inside the bounds is searched. Visible items are compared by squared centre
    // distance, and ties go to the smaller index path.
    if (!bounds().containsPoint(point)) return std::nullopt;
    std::optional<ui::IndexPath> nearest;
    double best = std::numeric_limits<double>::infinity();
    for (const auto& indexPath : indexPathsForVisibleItems()) {
        auto attributes = layoutAttributesForItemAtIndexPath(indexPath);
        if (!attributes) continue;
        const double dx = attributes->frame().midX() - point.x;
        const double dy = attributes->frame().midY() - point.y;
        const double distance = dx * dx + dy * dy;
        if (distance < best || (distance == best && nearest && indexPath < *nearest)) {
            best = distance;
            nearest = indexPath;
        }
    }
    return nearest;
}

void CircularCollectionView::centreFirstItem() {
    // Does nothing until there are items and a positive width.
    if (itemCount_ == 0 || bounds().width() <= 0) return;
    // Insets and layout are brought up to date first, so the frame read below is current.
    updateSectionInsets();
    layoutIfNeeded();
    auto attributes = layoutAttributesForItemAtIndexPath(ui::IndexPath::forItem(isWrapping() ? itemCount_ : 0, 0));
    if (!attributes) return;
    // Example: a midX of 1300 in 1024-wide bounds gives offset x 788; y is kept.
    setContentOffset(ui::Point(attributes->frame().midX() - bounds().width() / 2, contentOffset().y), ui::Animated::No);
}

double CircularCollectionView::copyWidth() {
    if (!isWrapping()) return 0;
    auto first = layoutAttributesForItemAtIndexPath(ui::IndexPath::forItem(0, 0));
    auto copy = layoutAttributesForItemAtIndexPath(ui::IndexPath::forItem(itemCount_, 0));
    // The span from item 0 to its first repeat, including spacing. It is 0 when not wrapping or
    // when either item has no attributes.
    return first && copy ? copy->frame().minX() - first->frame().minX() : 0;
}

void CircularCollectionView::recentre() {
    const double width = copyWidth();
    if (width <= 0) return;
    ui::Point offset = contentOffset();
    const double start = offset.x;
    while (offset.x < width / 2) offset.x += width;
    while (offset.x > width * 3 / 2) offset.x -= width;
    // Set only on change and without animation; the shifted position shows the same items one copy
    // along.
    if (offset.x != start) setContentOffset(offset, ui::Animated::No);
}

void CircularCollectionView::updateSectionInsets() {
    auto flow = std::dynamic_pointer_cast<ui::CollectionViewFlowLayout>(layout());
    if (!flow) return;
    // Half the space beside one item, clamped at 0. Example: a 1024-wide view with 600-wide items
    // gives 212.
    const double side = std::max(0.0, (bounds().width() - flow->itemSize().width) / 2);
    const ui::EdgeInsets insets{0, side, 0, side};
    // Unchanged insets are not set again on every layout pass.
    if (flow->sectionInset() == insets) return;
    flow->setSectionInset(insets);
}

void CircularCollectionView::layoutSubviews() {
    updateSectionInsets();
    // The carousel's layout asks to be prepared again on every bounds change (its fades), which
    // a layout pass of its own would repeat for ever; its fades are worked out whenever the
    // elements are placed, so only a change of the slides' room prepares it again here.
    ui::ScrollView::layoutSubviews();
    auto flow = std::dynamic_pointer_cast<ui::CollectionViewFlowLayout>(layout());
    // Asks the base flow layout's check directly, bypassing the carousel override that always
    // answers true.
    if (flow && flow->ui::CollectionViewFlowLayout::shouldInvalidateLayoutForBoundsChange(bounds())) flow->invalidateLayout();
    layoutVisibleElements();
}

// Each scroll places the visible elements again, which recomputes their fades.
void CircularCollectionView::contentOffsetDidChange(ui::Point) { layoutVisibleElements(); }

}  // namespace nqv
