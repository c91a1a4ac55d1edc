/*
 * Configures the tablet search grid's flow layout and, whenever attributes are asked for, moves
 * each section header so its top matches the top of that section's first item, leaving items where
 * the flow layout put them. Both query paths use moveHeaderBesideFirstItem, so a header fetched
 * alone lands where the same header fetched within a rect does.
 */
#include "Classes/ViewControllers/TabletSearchLayout.hpp"

#include "Platform/UIKit/CollectionView.hpp"

namespace nqv {

namespace ui = platform::ui;

TabletSearchLayout::TabletSearchLayout() {
    setScrollDirection(ui::ScrollDirection::Vertical);
    setItemSize(ui::Size{kItemWidth, kItemHeight});
    setMinimumInteritemSpacing(0);
    setMinimumLineSpacing(kLineSpacing);
    // The 250-point left inset leaves the free column that the moved header's title shows in,
    // beside the tiles.
    setSectionInset(ui::EdgeInsets{0, kTitleColumnWidth, 0, 0});
    // In a vertical flow only the height counts: each header spans the grid and is 20 high.
    setHeaderReferenceSize(ui::Size{kTitleColumnWidth, kHeaderHeight});
}

void TabletSearchLayout::moveHeaderBesideFirstItem(ui::LayoutAttributes& header) {
    if (header.representedElementKind() != ui::kCollectionElementKindSectionHeader) return;
    auto first = layoutAttributesForItemAtIndexPath(ui::IndexPath::forItem(0, header.indexPath().section));
    // A section with no item 0 keeps its header where the flow layout placed it.
    if (!first) return;
    ui::Rect frame = header.frame();
    frame.origin.y = first->frame().origin.y;
    header.setFrame(frame);
}

std::vector<std::shared_ptr<ui::LayoutAttributes>> TabletSearchLayout::layoutAttributesForElementsInRect(const ui::Rect& rect) {
    auto attributes = ui::CollectionViewFlowLayout::layoutAttributesForElementsInRect(rect);
    for (const auto& element : attributes) {
        if (element) moveHeaderBesideFirstItem(*element);
    }
    return attributes;
}

std::shared_ptr<ui::LayoutAttributes> TabletSearchLayout::layoutAttributesForSupplementaryViewOfKind(const std::string& kind,
                                                                                                  const ui::IndexPath& indexPath) {
    auto header = ui::CollectionViewFlowLayout::layoutAttributesForSupplementaryViewOfKind(kind, indexPath);
    if (header) moveHeaderBesideFirstItem(*header);
    return header;
}

}  // namespace nqv
