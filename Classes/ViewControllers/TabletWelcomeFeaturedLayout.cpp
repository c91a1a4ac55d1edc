/*
 * Extends the flow layout with two behaviours for a horizontal strip. First, each item's opacity
 * depends on how far its left edge is from the content offset. Second, a fling's resting offset
 * snaps to a multiple of the item width. Both adjust the superclass's attributes before returning
 * them.
 */
#include "Classes/ViewControllers/TabletWelcomeFeaturedLayout.hpp"

#include <cmath>

#include "Platform/UIKit/LayoutAttributes.hpp"

namespace nqv {

namespace ui = platform::ui;

double TabletWelcomeFeaturedLayout::contentOffsetX() const {
    return collectionView() ? collectionView()->contentOffset().x : 0;
}

bool TabletWelcomeFeaturedLayout::shouldInvalidateLayoutForBoundsChange(const ui::Rect& newBounds) {
    // Every move of the strip recomputes the opacities; the same bounds asked again (the
    // collection view asks on each layout pass) would only lay out again and again.
    if (lastBounds_ && *lastBounds_ == newBounds) return false;
    lastBounds_ = newBounds;
    return true;
}

std::vector<std::shared_ptr<ui::LayoutAttributes>> TabletWelcomeFeaturedLayout::layoutAttributesForElementsInRect(const ui::Rect& rect) {
    auto all = CollectionViewFlowLayout::layoutAttributesForElementsInRect(rect);
    for (const auto& attributes : all) updateHighlightForItemWithAttributes(*attributes);
    return all;
}

std::shared_ptr<ui::LayoutAttributes> TabletWelcomeFeaturedLayout::layoutAttributesForItemAtIndexPath(const ui::IndexPath& indexPath) {
    auto attributes = CollectionViewFlowLayout::layoutAttributesForItemAtIndexPath(indexPath);
    if (attributes) updateHighlightForItemWithAttributes(*attributes);
    return attributes;
}

bool TabletWelcomeFeaturedLayout::areAttributesForHighlightedItem(const ui::LayoutAttributes& attributes) const {
    const double offset = contentOffsetX();
    const double x = attributes.frame().minX();
    const double width = attributes.size().width;
    // An item counts as highlighted when its left edge lies strictly within one item width of the
    // offset: with offset 600 and width 400, that is x between 200 and 1000, exclusive.
    return offset - width < x && x < offset + width;
}

double TabletWelcomeFeaturedLayout::alphaForHighlightedItemAttributes(const ui::LayoutAttributes& attributes) const {
    const double offset = contentOffsetX();
    const double x = attributes.frame().minX();
    const double distance = offset > x ? offset - x : x - offset;
    // Opacity falls linearly from 1 at the offset to 0.5 one width away: offset 600, x 400 and
    // width 400 give 1 - 0.5 × 200/400 = 0.75.
    return 1 - 0.5 * distance / attributes.size().width;
}

void TabletWelcomeFeaturedLayout::updateHighlightForItemWithAttributes(ui::LayoutAttributes& attributes) const {
    attributes.setAlpha(areAttributesForHighlightedItem(attributes) ? alphaForHighlightedItemAttributes(attributes) : 0.5);
}

std::optional<ui::IndexPath> TabletWelcomeFeaturedLayout::indexPathOfLeftMostItemInAttributes(
    const std::vector<std::shared_ptr<ui::LayoutAttributes>>& attributes) {
    std::shared_ptr<ui::LayoutAttributes> leftMost;
    for (const auto& candidate : attributes) {
        if (candidate->representedElementCategory() != ui::CollectionElementCategory::Cell) continue;
        if (!leftMost || candidate->center().x < leftMost->center().x) leftMost = candidate;
    }
    if (!leftMost) return std::nullopt;
    return leftMost->indexPath();
}

ui::Point TabletWelcomeFeaturedLayout::targetContentOffsetForProposedContentOffset(ui::Point proposed, ui::Point) {
    auto* view = collectionView();
    if (!view) return proposed;
    const ui::Rect rect(proposed.x, 0, view->bounds().width(), view->bounds().height());
    // Finds the item under the left edge of the proposed visible rect; the velocity is not used.
    auto leftMost = indexPathOfLeftMostItemInAttributes(layoutAttributesForElementsInRect(rect));
    auto* sizer = dynamic_cast<ui::CollectionViewDelegateFlowLayout*>(view->delegate().get());
    if (!sizer) return proposed;
    // When the rect holds no cells, the strip snaps to the start.
    if (!leftMost) return {0, proposed.y};
    auto size = sizer->sizeForItemAtIndexPath(*view, *this, *leftMost);
    if (!size || size->width <= 0) return proposed;
    const double width = size->width;
    const double remainder = std::fmod(proposed.x, width);
    // Rows are treated as equal width with no spacing. Width 400 and proposed x 1000 leave
    // remainder 200, which is not over half, so row 2 gives 800; x 1100 leaves 300 and lands on
    // row 3 at 1200.
    const long row = leftMost->row() + (remainder > width / 2 ? 1 : 0);
    return {static_cast<double>(row) * width, proposed.y};
}

}  // namespace nqv
