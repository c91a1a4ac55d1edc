/*
 * Chooses where a horizontal fling comes to rest. Among the cells laid out in a view-sized rect
 * starting at the proposed x, the one whose centre lies nearest that x wins, and the offset moves
 * to that cell's left edge.
 */
#include "Classes/ViewControllers/NQVSnappedFlowLayout.hpp"

#include <cmath>

#include "Platform/UIKit/LayoutAttributes.hpp"

namespace nqv {

namespace ui = platform::ui;

ui::Point NQVSnappedFlowLayout::targetContentOffsetForProposedContentOffset(ui::Point proposed, ui::Point) {
    const ui::Size size = collectionView() ? collectionView()->bounds().size : ui::Size();
    std::shared_ptr<ui::LayoutAttributes> candidate;
    float nearest = 0;
    for (const auto& attributes : layoutAttributesForElementsInRect(ui::Rect(proposed.x, 0, size.width, size.height))) {
        if (attributes->representedElementCategory() != ui::CollectionElementCategory::Cell) continue;
        const float distance = std::fabs(static_cast<float>(attributes->center().x - proposed.x));
        // Strict less-than keeps the first of equally near cells. For example, at proposed x 500,
        // cells centred at 480 and 800 give distances 20 and 300, so the first wins.
        if (!candidate || distance < nearest) {
            candidate = attributes;
            nearest = distance;
        }
    }
    // With no cell in the rect, x becomes 0; y is passed through unchanged.
    return {candidate ? candidate->frame().minX() : 0, proposed.y};
}

}  // namespace nqv
