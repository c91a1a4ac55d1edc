#pragma once
// The layout of the tablet home's featured strip: a flow layout whose flings come to rest with a
// whole cell at the strip's left edge (the cell the proposed offset lies in, or the next one when
// more than half of it would be past the edge), and whose cells near the left edge are brighter:
// the aligned cell at opacity 1, falling linearly to 0.5 one cell width away; all others 0.5. Any
// change of the bounds invalidates the layout, so the opacities follow the scroll; the same bounds
// asked again invalidate nothing. Main thread only.

#include <memory>
#include <optional>
#include <vector>

#include "Platform/UIKit/CollectionViewFlowLayout.hpp"

namespace nqv {

class TabletWelcomeFeaturedLayout : public platform::ui::CollectionViewFlowLayout {
public:
    bool shouldInvalidateLayoutForBoundsChange(const platform::ui::Rect& newBounds) override;
    std::vector<std::shared_ptr<platform::ui::LayoutAttributes>> layoutAttributesForElementsInRect(
        const platform::ui::Rect& rect) override;
    std::shared_ptr<platform::ui::LayoutAttributes> layoutAttributesForItemAtIndexPath(
        const platform::ui::IndexPath& indexPath) override;
    platform::ui::Point targetContentOffsetForProposedContentOffset(platform::ui::Point proposed,
                                                                    platform::ui::Point velocity) override;

    // The cell whose centre lies furthest left; the first of equal ones; none without cells.
    static std::optional<platform::ui::IndexPath> indexPathOfLeftMostItemInAttributes(
        const std::vector<std::shared_ptr<platform::ui::LayoutAttributes>>& attributes);
    void updateHighlightForItemWithAttributes(platform::ui::LayoutAttributes& attributes) const;
    bool areAttributesForHighlightedItem(const platform::ui::LayoutAttributes& attributes) const;
    double alphaForHighlightedItemAttributes(const platform::ui::LayoutAttributes& attributes) const;

private:
    double contentOffsetX() const;

    std::optional<platform::ui::Rect> lastBounds_;
};

}  // namespace nqv
