#pragma once
// The tablet carousel's layout: a flow layout whose slides fade with their distance from the
// middle of the visible area (image alpha 1 − 0.7 d / w, text alpha 1 − 2.8 d / w, unclamped), and
// whose flicks come to rest on a slide: a slow drag that would end on the same slide stays where
// it was released, a quicker one moves exactly one slide in its direction, and any flick that
// would end nearer another slide centres that slide. The layout is invalidated on every bounds
// change so that the fades follow the scroll. Main thread only.

#include <memory>
#include <optional>
#include <vector>

#include "Classes/Views/CarouselLayoutAttributes.hpp"
#include "Platform/UIKit/CollectionViewFlowLayout.hpp"

namespace nqv {

class CarouselFlowLayout : public platform::ui::CollectionViewFlowLayout {
public:
    // The release speed (points per millisecond) from which a flick moves one slide.
    static constexpr double kFlickVelocity = 0.2;

    std::shared_ptr<platform::ui::LayoutAttributes> makeLayoutAttributes() const override;
    bool shouldInvalidateLayoutForBoundsChange(const platform::ui::Rect& newBounds) override;
    std::vector<std::shared_ptr<platform::ui::LayoutAttributes>> layoutAttributesForElementsInRect(
        const platform::ui::Rect& rect) override;
    std::shared_ptr<platform::ui::LayoutAttributes> layoutAttributesForItemAtIndexPath(
        const platform::ui::IndexPath& indexPath) override;
    platform::ui::Point targetContentOffsetForProposedContentOffset(platform::ui::Point proposed,
                                                                    platform::ui::Point velocity) override;

    // Sets both alphas of the attributes in place.
    void updateHighlightForItemWithAttributes(CarouselLayoutAttributes& attributes) const;
    double imageAlphaForAttributes(const CarouselLayoutAttributes& attributes) const;
    double textAlphaForAttributes(const CarouselLayoutAttributes& attributes) const;

    // The item whose frame is nearest the point (content coordinates): only the visible items
    // when the point lies in the visible area, else all; the first of equally near ones.
    std::optional<platform::ui::IndexPath> nearestItemToPoint(platform::ui::Point point);
    // The content offset that centres a rectangle in the collection view's bounds.
    platform::ui::Point offsetCenteringRect(const platform::ui::Rect& rect) const;

private:
    // The distance from the middle of the visible area to an item's centre.
    double distanceFromCentre(const CarouselLayoutAttributes& attributes) const;
    std::optional<platform::ui::Point> offsetCenteringItem(const platform::ui::IndexPath& indexPath);
};

}  // namespace nqv
