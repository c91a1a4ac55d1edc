/*
 * Makes the flow layout's section headers stick by working out each header's frame from the
 * current scroll offset whenever it is asked for. layoutAttributesForElementsInRect removes the
 * headers the base layout found. It then asks the override for every section's header and keeps
 * those whose moved frame meets the rect, so a header stays listed after its original place has
 * scrolled away.
 */
#include "Classes/Views/StickyHeaderFlowLayout.hpp"

#include <algorithm>

namespace nqv {

namespace ui = platform::ui;

std::shared_ptr<ui::LayoutAttributes> StickyHeaderFlowLayout::layoutAttributesForSupplementaryViewOfKind(
    const std::string& kind, const ui::IndexPath& indexPath) {
    auto attributes = CollectionViewFlowLayout::layoutAttributesForSupplementaryViewOfKind(kind, indexPath);
    ui::CollectionView* view = collectionView();
    // Other kinds, and any request made with no collection view, pass through unchanged.
    if (!attributes || kind != ui::kCollectionElementKindSectionHeader || !view) return attributes;
    ui::Rect frame = attributes->frame();
    // Zero-height headers are left where they are.
    if (frame.height() <= 0) return attributes;
    // The section ends with its last item (or with the header itself when it has none).
    double sectionBottom = frame.maxY();
    const long count = view->numberOfItemsInSection(indexPath.section);
    if (count > 0) {
        if (auto last = CollectionViewFlowLayout::layoutAttributesForItemAtIndexPath(ui::IndexPath::forItem(count - 1, indexPath.section))) {
            sectionBottom = std::max(sectionBottom, last->frame().maxY());
        }
    }
    const double visibleTop = view->contentOffset().y + view->contentInset().top;
    // The header goes to the visible top but no lower than the section's bottom minus its height,
    // and never above its own place. With a header at y 100, height 40 and the section ending at
    // 500: a visible top of 50 leaves it at 100, 300 puts it at 300, and 480 gives 460, pushed up
    // by the section's end.
    const double pinned = std::min(std::max(frame.minY(), visibleTop), std::max(frame.minY(), sectionBottom - frame.height()));
    frame.origin.y = pinned;
    attributes->setFrame(frame);
    // The raised z index draws the header above the cells that scroll under it.
    attributes->setZIndex(kHeaderZIndex);
    return attributes;
}

std::vector<std::shared_ptr<ui::LayoutAttributes>> StickyHeaderFlowLayout::layoutAttributesForElementsInRect(const ui::Rect& rect) {
    auto found = CollectionViewFlowLayout::layoutAttributesForElementsInRect(rect);
    found.erase(std::remove_if(found.begin(), found.end(),
                               [](const auto& attributes) {
                                   return attributes->representedElementCategory() == ui::CollectionElementCategory::SupplementaryView &&
                                          attributes->representedElementKind() == ui::kCollectionElementKindSectionHeader;
                               }),
                found.end());
    ui::CollectionView* view = collectionView();
    if (!view) return found;
    const long sections = view->numberOfSections();
    for (long section = 0; section < sections; ++section) {
        // This calls the override, so the frame that comes back is already pinned.
        auto header = layoutAttributesForSupplementaryViewOfKind(ui::kCollectionElementKindSectionHeader, ui::IndexPath::forItem(0, section));
        if (header && header->frame().height() > 0 && header->frame().intersects(rect)) found.push_back(header);
    }
    return found;
}

}  // namespace nqv
