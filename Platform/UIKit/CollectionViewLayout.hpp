#pragma once
// The base of collection layouts: an object that places a collection view's elements. The
// collection view asks it, in this order, to prepare (prepareLayout, after an invalidation), for the
// content size, and for the attributes of the elements in the visible rectangle; and, when a drag
// ends, for the offset where the scroll should come to rest. A layout is invalidated by its
// collection view on reloads and on bounds changes it asks for (shouldInvalidateLayoutForBoundsChange),
// or by itself. Subclasses choose their attributes class by overriding makeLayoutAttributes.
//
// The collection view owns its layout; the layout's link to the collection view is a back link
// that the collection view sets and clears. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "Platform/UIKit/LayoutAttributes.hpp"

namespace platform::ui {

class CollectionView;

class CollectionViewLayout : public std::enable_shared_from_this<CollectionViewLayout> {
public:
    CollectionViewLayout() = default;
    virtual ~CollectionViewLayout() = default;
    CollectionViewLayout(const CollectionViewLayout&) = delete;
    CollectionViewLayout& operator=(const CollectionViewLayout&) = delete;

    CollectionView* collectionView() const { return collectionView_; }

    // The attributes class: a fresh, empty attributes object.
    virtual std::shared_ptr<LayoutAttributes> makeLayoutAttributes() const;
    std::shared_ptr<LayoutAttributes> makeAttributesForCell(const IndexPath& indexPath) const;
    std::shared_ptr<LayoutAttributes> makeAttributesForSupplementaryView(const std::string& kind, const IndexPath& indexPath) const;

    virtual void prepareLayout() {}
    virtual Size collectionViewContentSize() { return {}; }
    virtual std::vector<std::shared_ptr<LayoutAttributes>> layoutAttributesForElementsInRect(const Rect& rect);
    virtual std::shared_ptr<LayoutAttributes> layoutAttributesForItemAtIndexPath(const IndexPath& indexPath);
    virtual std::shared_ptr<LayoutAttributes> layoutAttributesForSupplementaryViewOfKind(const std::string& kind,
                                                                                         const IndexPath& indexPath);
    virtual bool shouldInvalidateLayoutForBoundsChange(const Rect& newBounds);
    // Where a drag released at `velocity` (points per millisecond) should rest; the base keeps `proposed`.
    virtual Point targetContentOffsetForProposedContentOffset(Point proposed, Point velocity);

    // Marks the layout stale: the collection view prepares it again before its next placement.
    void invalidateLayout();
    bool isPrepared() const { return prepared_; }
    // Prepares the layout if it is stale (the collection view and the layout's own lookups call it).
    void prepareIfNeeded();

private:
    friend class CollectionView;
    CollectionView* collectionView_ = nullptr;
    bool prepared_ = false;
};

}  // namespace platform::ui
