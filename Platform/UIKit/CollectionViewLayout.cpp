/*
 * Supplies what every layout shares: attribute factories that all route through the virtual
 * makeLayoutAttributes, query defaults that return nothing, and the prepared flag behind
 * prepareIfNeeded and invalidateLayout. invalidateLayout clears the flag and asks the attached
 * collection view for a layout pass; the next prepareIfNeeded, from that pass or from a subclass
 * lookup, runs prepareLayout once.
 */
#include "Platform/UIKit/CollectionViewLayout.hpp"

#include "Platform/UIKit/CollectionView.hpp"

namespace platform::ui {

std::shared_ptr<LayoutAttributes> CollectionViewLayout::makeLayoutAttributes() const {
    return std::make_shared<LayoutAttributes>();
}

std::shared_ptr<LayoutAttributes> CollectionViewLayout::makeAttributesForCell(const IndexPath& indexPath) const {
    auto attributes = makeLayoutAttributes();
    attributes->setIndexPath(indexPath);
    attributes->setElement(CollectionElementCategory::Cell, "");
    return attributes;
}

std::shared_ptr<LayoutAttributes> CollectionViewLayout::makeAttributesForSupplementaryView(const std::string& kind,
                                                                                           const IndexPath& indexPath) const {
    auto attributes = makeLayoutAttributes();
    attributes->setIndexPath(indexPath);
    attributes->setElement(CollectionElementCategory::SupplementaryView, kind);
    return attributes;
}

// With these defaults a layout that does not override the queries places no elements.
std::vector<std::shared_ptr<LayoutAttributes>> CollectionViewLayout::layoutAttributesForElementsInRect(const Rect&) {
    return {};
}

std::shared_ptr<LayoutAttributes> CollectionViewLayout::layoutAttributesForItemAtIndexPath(const IndexPath&) {
    return nullptr;
}

std::shared_ptr<LayoutAttributes> CollectionViewLayout::layoutAttributesForSupplementaryViewOfKind(const std::string&,
                                                                                                  const IndexPath&) {
    return nullptr;
}

// The base never asks to be prepared again for a bounds change.
bool CollectionViewLayout::shouldInvalidateLayoutForBoundsChange(const Rect&) { return false; }

Point CollectionViewLayout::targetContentOffsetForProposedContentOffset(Point proposed, Point) { return proposed; }

void CollectionViewLayout::prepareIfNeeded() {
    if (prepared_) return;
    // The flag is set before preparing, so a lookup that calls prepareIfNeeded from within
    // prepareLayout returns at once instead of preparing again.
    prepared_ = true;
    prepareLayout();
}

void CollectionViewLayout::invalidateLayout() {
    prepared_ = false;
    // A detached layout is only marked stale; it prepares on its next query.
    if (collectionView_) collectionView_->setNeedsLayout();
}

}  // namespace platform::ui
