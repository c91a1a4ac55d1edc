/*
 * Extends the flow layout with per-slide fades and snapping. Each attributes object returned by
 * the two lookup overrides passes through updateHighlightForItemWithAttributes, which sets both
 * alphas from the horizontal distance between the item's centre and the view's centre. Attributes
 * of any other class are returned unchanged. targetContentOffsetForProposedContentOffset compares
 * the slide under the current offset with the slide nearest the proposed resting centre, using
 * nearestItemToPoint and offsetCenteringItem.
 */
#include "Classes/Views/CarouselFlowLayout.hpp"

#include <cmath>
#include <limits>

#include "Platform/UIKit/CollectionView.hpp"

namespace nqv {

using namespace platform::ui;

namespace {

// The distance from a point to a rectangle (0 inside it).
double distanceToRect(Point point, const Rect& rect) {
    // Each axis takes the overshoot past the nearer edge, or 0 within the span. Example: point
    // (0,0) against a rect spanning x 3..5 and y 4..6 gives dx 3, dy 4 and a distance of 5.
    const double dx = std::max({rect.minX() - point.x, 0.0, point.x - rect.maxX()});
    const double dy = std::max({rect.minY() - point.y, 0.0, point.y - rect.maxY()});
    return std::hypot(dx, dy);
}

}  // namespace

std::shared_ptr<LayoutAttributes> CarouselFlowLayout::makeLayoutAttributes() const {
    return std::make_shared<CarouselLayoutAttributes>();
}

// Always true, so the alphas are recomputed as the offset scrolls.
bool CarouselFlowLayout::shouldInvalidateLayoutForBoundsChange(const Rect&) { return true; }

std::vector<std::shared_ptr<LayoutAttributes>> CarouselFlowLayout::layoutAttributesForElementsInRect(const Rect& rect) {
    // The base's attributes are adjusted in place and returned as they are.
    auto all = CollectionViewFlowLayout::layoutAttributesForElementsInRect(rect);
    for (const auto& attributes : all) {
        if (auto* carousel = dynamic_cast<CarouselLayoutAttributes*>(attributes.get())) {
            updateHighlightForItemWithAttributes(*carousel);
        }
    }
    return all;
}

std::shared_ptr<LayoutAttributes> CarouselFlowLayout::layoutAttributesForItemAtIndexPath(const IndexPath& indexPath) {
    auto attributes = CollectionViewFlowLayout::layoutAttributesForItemAtIndexPath(indexPath);
    if (auto* carousel = dynamic_cast<CarouselLayoutAttributes*>(attributes.get())) {
        updateHighlightForItemWithAttributes(*carousel);
    }
    return attributes;
}

void CarouselFlowLayout::updateHighlightForItemWithAttributes(CarouselLayoutAttributes& attributes) const {
    attributes.setImageAlpha(imageAlphaForAttributes(attributes));
    attributes.setTextAlpha(textAlphaForAttributes(attributes));
}

double CarouselFlowLayout::distanceFromCentre(const CarouselLayoutAttributes& attributes) const {
    CollectionView* view = collectionView();
    // Without a view every item counts as centred, which gives alpha 1.
    if (!view) return 0;
    // The item's centre from the left of the visible area, against the collection view's own
    // centre (its frame starts at x 0 in the carousel screen).
    const double x = attributes.center().x - view->contentOffset().x;
    // Example: an item centre x of 700, an offset of 200 and a view centre of 512 give 500, so the
    // distance is 12.
    return std::abs(x - view->center().x);
}

double CarouselFlowLayout::imageAlphaForAttributes(const CarouselLayoutAttributes& attributes) const {
    // Example: a distance of 100 on a 500-wide slide gives 0.86. The alpha is 0.3 one width away
    // and negative beyond about 1.43 widths.
    return 1 - 0.7 * distanceFromCentre(attributes) / attributes.size().width;
}

double CarouselFlowLayout::textAlphaForAttributes(const CarouselLayoutAttributes& attributes) const {
    // Four times steeper: the same 100 on 500 gives 0.44, and the text is gone beyond about 0.36
    // of a width.
    return 1 - 0.7 * distanceFromCentre(attributes) / (0.25 * attributes.size().width);
}

Point CarouselFlowLayout::offsetCenteringRect(const Rect& rect) const {
    const Rect bounds = collectionView() ? collectionView()->bounds() : Rect();
    // Example: a 300-wide rect at x 1000 in 1024-wide bounds gives x 1000 − 362 = 638.
    return {rect.minX() - (bounds.width() - rect.width()) / 2, rect.minY() - (bounds.height() - rect.height()) / 2};
}

std::optional<Point> CarouselFlowLayout::offsetCenteringItem(const IndexPath& indexPath) {
    auto attributes = layoutAttributesForItemAtIndexPath(indexPath);
    // No attributes, such as for an index past the last slide, gives nullopt; the snapping falls
    // back on this at an edge.
    if (!attributes) return std::nullopt;
    return offsetCenteringRect(attributes->frame());
}

std::optional<IndexPath> CarouselFlowLayout::nearestItemToPoint(Point point) {
    CollectionView* view = collectionView();
    if (!view) return std::nullopt;
    const Rect visible = view->bounds();
    // A point outside the visible area searches an effectively unbounded rect, so off-screen
    // slides can be found.
    const Rect area = visible.containsPoint(point) ? visible : Rect(-1e9, -1e9, 2e9, 2e9);
    std::optional<IndexPath> nearest;
    double best = std::numeric_limits<double>::infinity();
    for (const auto& attributes : CollectionViewFlowLayout::layoutAttributesForElementsInRect(area)) {
        // Only cells count; supplementary and decoration views are skipped.
        if (attributes->representedElementCategory() != CollectionElementCategory::Cell) continue;
        const double distance = distanceToRect(point, attributes->frame());
        // Strict less-than keeps the first of equally near items in the base's order.
        if (distance < best) {
            best = distance;
            nearest = attributes->indexPath();
        }
    }
    return nearest;
}

Point CarouselFlowLayout::targetContentOffsetForProposedContentOffset(Point proposed, Point velocity) {
    CollectionView* view = collectionView();
    if (!view) return proposed;
    const Point offset = view->contentOffset();
    const Rect bounds = view->bounds();
    // The slide half an item width past the current left edge is taken as the one shown at
    // release.
    const auto current = view->indexPathForItemAtPoint(Point(offset.x + itemSize().width / 2, proposed.y));
    // Where the middle of the view would rest at the proposed offset.
    const Point restCentre(proposed.x + bounds.width() / 2, proposed.y + bounds.height() / 2);
    const auto nearest = nearestItemToPoint(restCentre);
    if (!nearest) return proposed;
    // When the view would rest nearer another slide, or no slide lies under that point, the
    // nearest slide is centred.
    if (!current || *nearest != *current) return offsetCenteringItem(*nearest).value_or(proposed);
    // Example: a speed of 0.15 is below 0.2, so x stays at the current offset.
    if (std::abs(velocity.x) < kFlickVelocity) return Point(offset.x, proposed.y);
    IndexPath neighbour = *current;
    // Negative velocity moves back one item; anything else moves forward one.
    neighbour.item += velocity.x < 0 ? -1 : 1;
    // A flick past the first or last slide of a carousel that does not repeat centres the slide
    // it started on.
    if (auto centred = offsetCenteringItem(neighbour)) return *centred;
    return offsetCenteringItem(*current).value_or(proposed);
}

}  // namespace nqv
