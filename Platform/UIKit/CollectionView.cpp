/*
 * Shows a data source's items as recycled cells and supplementary views placed by a pluggable
 * layout inside a scroll view. Section and item counts are read from the data source and cached
 * until marked stale; the layout is prepared from them on demand and sets the content size.
 * Scrolling, resizing, reloads and updates all end in layoutVisibleElements, which asks the layout
 * for the attributes inside the bounds, recycles views that left and asks the data source only for
 * views that are new. Batch updates remap visible cells and selected index paths, falling back to
 * a full reload when the counts do not add up. Selection holds at most one item through these
 * calls.
 */
#include "Platform/UIKit/CollectionView.hpp"

#include <algorithm>
#include <cmath>

#include "Platform/Foundation/Precondition.hpp"
#include "Platform/Foundation/SystemLog.hpp"
#include "Platform/UIKit/PanGestureRecognizer.hpp"

namespace platform::ui {

CollectionView::CollectionView(const Rect& frame, std::shared_ptr<CollectionViewLayout> layout) : ScrollView(frame) {
    setLayout(std::move(layout));
}

CollectionView::~CollectionView() {
    // Clears the layout's back pointer so a layout that outlives this view does not point at it.
    if (layout_) layout_->collectionView_ = nullptr;
}

void CollectionView::setLayout(std::shared_ptr<CollectionViewLayout> layout) {
    // A null layout is rejected before anything else, so layout_ is never null afterwards and the
    // other methods use it unchecked.
    requireParameter(layout != nullptr, "layout");
    if (layout_) layout_->collectionView_ = nullptr;
    layout_ = std::move(layout);
    layout_->collectionView_ = this;
    layout_->invalidateLayout();
    // Every visible view was placed by the old layout, so all go back to the pools and are placed
    // again.
    recycleAll();
    layoutVisibleElements();
}

void CollectionView::setDataSource(const std::shared_ptr<CollectionViewDataSource>& dataSource) {
    dataSource_ = dataSource;
    // Counts are reread lazily by ensureCounts on the next layout pass.
    countsValid_ = false;
    layout_->invalidateLayout();
}

void CollectionView::setDelegate(const std::shared_ptr<CollectionViewDelegate>& delegate) {
    delegate_ = delegate;
    // The delegate also receives the scroll view's callbacks.
    setScrollDelegate(delegate);
    layout_->invalidateLayout();
}

// ---- Views ------------------------------------------------------------------------------------

void CollectionView::registerClass(const ViewClass& cellClass, const std::string& reuseIdentifier) {
    cells_.registerClass(reuseIdentifier, cellClass);
}

void CollectionView::registerClassForSupplementaryView(const ViewClass& viewClass, const std::string& kind,
                                                       const std::string& reuseIdentifier) {
    supplementaryViews_.registerClass({kind, reuseIdentifier}, viewClass);
}

std::shared_ptr<CollectionViewCell> CollectionView::dequeueReusableCell(const std::string& reuseIdentifier,
                                                                        const IndexPath&) {
    // The index path is not used; a cell is pooled and handed out by reuse identifier only.
    return cells_.dequeue(reuseIdentifier, ReusePool<CollectionViewCell>::Missing::Fails);
}

std::shared_ptr<CollectionReusableView> CollectionView::dequeueReusableSupplementaryView(const std::string& kind,
                                                                                         const std::string& reuseIdentifier,
                                                                                         const IndexPath&) {
    auto view = supplementaryViews_.dequeue({kind, reuseIdentifier}, SupplementaryPool::Missing::Fails);
    // Records the kind against the view so enqueueSupplementary can rebuild the pool key when the
    // view leaves.
    supplementaryKinds_[view.get()] = kind;
    return view;
}

std::size_t CollectionView::reusableViewCount() const { return cells_.count() + supplementaryViews_.count(); }

// ---- Data -------------------------------------------------------------------------------------

void CollectionView::ensureCounts() {
    // No data source leaves zero sections.
    if (countsValid_) return;
    countsValid_ = true;
    counts_.clear();
    auto source = dataSource();
    if (!source) return;
    // Negative counts are clamped to zero; for example a section count of -1 yields no sections.
    long sections = std::max(0L, source->numberOfSectionsInCollectionView(*this));
    for (long section = 0; section < sections; ++section) {
        counts_.push_back(std::max(0L, source->numberOfItemsInSection(*this, section)));
    }
}

long CollectionView::numberOfSections() {
    ensureCounts();
    return static_cast<long>(counts_.size());
}

long CollectionView::numberOfItemsInSection(long section) {
    ensureCounts();
    // An out-of-range or negative section counts as empty.
    if (section < 0 || section >= static_cast<long>(counts_.size())) return 0;
    return counts_[static_cast<std::size_t>(section)];
}

void CollectionView::prepareLayoutIfNeeded() {
    // Layout is prepared only once per invalidation; the counts are loaded first so the layout
    // reads current ones.
    if (layout_->isPrepared()) return;
    ensureCounts();
    layout_->prepareIfNeeded();
    setContentSize(layout_->collectionViewContentSize());
}

void CollectionView::recycleAll() {
    // Moving the map out first means visibleCells_ is already empty while enqueueCell calls the
    // delegate.
    auto cells = std::move(visibleCells_);
    // A moved-from map is only valid, not necessarily empty, so it is cleared explicitly.
    visibleCells_.clear();
    for (auto& [indexPath, cell] : cells) enqueueCell(indexPath, cell);
    auto views = std::move(visibleSupplementary_);
    visibleSupplementary_.clear();
    for (auto& [key, view] : views) enqueueSupplementary(view);
}

void CollectionView::reloadData() {
    countsValid_ = false;
    recycleAll();
    layout_->invalidateLayout();
    ensureCounts();
    std::set<IndexPath> kept;
    // Drops selections that no longer fit the new counts: with counts {3}, (0,2) stays while (0,3)
    // and (1,0) go.
    for (const auto& indexPath : selected_) {
        if (indexPath.section < static_cast<long>(counts_.size()) && indexPath.item < counts_[static_cast<std::size_t>(indexPath.section)]) {
            kept.insert(indexPath);
        }
    }
    selected_ = std::move(kept);
    prepareLayoutIfNeeded();
    // The content may have shrunk, so the offset is pulled back inside the new content size.
    setContentOffset(clampedOffset(contentOffset()));
    layoutVisibleElements();
}

void CollectionView::reloadSections(const std::vector<long>& sections) {
    // Each of these wrappers applies one kind of change as its own update; duplicate entries
    // collapse in the set.
    ListUpdate update;
    update.reloadedSections.insert(sections.begin(), sections.end());
    applyUpdate(update);
}

void CollectionView::insertSections(const std::vector<long>& sections) {
    ListUpdate update;
    update.insertedSections.insert(sections.begin(), sections.end());
    applyUpdate(update);
}

void CollectionView::deleteSections(const std::vector<long>& sections) {
    ListUpdate update;
    update.deletedSections.insert(sections.begin(), sections.end());
    applyUpdate(update);
}

void CollectionView::insertItems(const std::vector<IndexPath>& indexPaths) {
    ListUpdate update;
    update.insertedItems.insert(indexPaths.begin(), indexPaths.end());
    applyUpdate(update);
}

void CollectionView::deleteItems(const std::vector<IndexPath>& indexPaths) {
    ListUpdate update;
    update.deletedItems.insert(indexPaths.begin(), indexPaths.end());
    applyUpdate(update);
}

void CollectionView::reloadItems(const std::vector<IndexPath>& indexPaths) {
    ListUpdate update;
    update.reloadedItems.insert(indexPaths.begin(), indexPaths.end());
    applyUpdate(update);
}

void CollectionView::applyUpdate(const ListUpdate& update) {
    // Stale counts give no old snapshot to check the update against, so it becomes a full reload.
    if (!countsValid_) {
        reloadData();
        return;
    }
    auto source = dataSource();
    long newSections = source ? source->numberOfSectionsInCollectionView(*this) : 0;
    // Compares the cached old counts plus the update with what the data source now reports.
    bool consistent = source && update.addsUp(counts_, newSections, [&](long section) {
                          return source->numberOfItemsInSection(*this, section);
                      });
    if (!consistent) {
        logMessage(LogLevel::Error, "Invalid collection update: the data source's counts do not match the changes; reloading");
        reloadData();
        return;
    }
    std::map<IndexPath, std::shared_ptr<CollectionViewCell>> moved;
    // Cells whose index path survives the update move to their new one; the rest are recycled.
    for (auto& [indexPath, cell] : visibleCells_) {
        if (auto mapped = update.mapIndexPath(indexPath)) {
            moved[*mapped] = cell;
        } else {
            enqueueCell(indexPath, cell);
        }
    }
    visibleCells_ = std::move(moved);
    // Supplementary views belong to sections; they are asked for again.
    auto views = std::move(visibleSupplementary_);
    visibleSupplementary_.clear();
    for (auto& [key, view] : views) enqueueSupplementary(view);
    // Selection is remapped the same way, dropping paths the update leaves without a new position.
    std::set<IndexPath> selected;
    for (const auto& indexPath : selected_) {
        if (auto mapped = update.mapIndexPath(indexPath)) selected.insert(*mapped);
    }
    selected_ = std::move(selected);
    // The cached counts are the old ones, so they are marked stale and reread by
    // prepareLayoutIfNeeded.
    countsValid_ = false;
    layout_->invalidateLayout();
    prepareLayoutIfNeeded();
    setContentOffset(clampedOffset(contentOffset()));
    layoutVisibleElements();
}

// ---- Placing elements ---------------------------------------------------------------------

void CollectionView::enqueueCell(const IndexPath& indexPath, const std::shared_ptr<CollectionViewCell>& cell) {
    // Taken out of the hierarchy before the delegate hears of it, then pooled by its own reuse
    // identifier.
    cell->removeFromSuperview();
    if (auto strongDelegate = delegate()) strongDelegate->didEndDisplayingCell(*this, *cell, indexPath);
    cells_.enqueue(cell->reuseIdentifier(), cell);
}

void CollectionView::enqueueSupplementary(const std::shared_ptr<CollectionReusableView>& view) {
    view->removeFromSuperview();
    auto kind = supplementaryKinds_.find(view.get());
    // A view never handed out by dequeueReusableSupplementaryView has no recorded kind and is only
    // removed.
    if (kind == supplementaryKinds_.end()) return;
    // A view with no reuse identifier cannot be handed out again, so its kind record is dropped
    // instead of pooling it.
    if (view->reuseIdentifier().empty()) {
        supplementaryKinds_.erase(kind);
        return;
    }
    supplementaryViews_.enqueue({kind->second, view->reuseIdentifier()}, view);
}

void CollectionView::apply(CollectionReusableView& view, const LayoutAttributes& attributes) {
    Rect current = view.bounds();
    // Size goes through bounds and position through center, keeping the bounds origin, so a
    // transform applied after them does not change the placed size.
    view.setBounds(Rect(current.origin, attributes.size()));
    view.setCenter(attributes.center());
    view.setTransform(attributes.transform());
    view.setAlpha(attributes.alpha());
    view.setHidden(attributes.isHidden());
    // Runs last so a subclass sees the final geometry.
    view.applyLayoutAttributes(attributes);
}

void CollectionView::layoutVisibleElements() {
    // Guards against reentry, since data source, delegate or addSubview calls can lead back here.
    if (placing_) return;
    placing_ = true;
    // A data source that throws must not leave the view unable to place its elements again.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{placing_};
    prepareLayoutIfNeeded();
    // Only elements intersecting the current bounds are wanted; null attributes are skipped in
    // both passes.
    auto attributesList = layout_->layoutAttributesForElementsInRect(bounds());
    std::set<IndexPath> wantedCells;
    std::set<SupplementaryKey> wantedSupplementary;
    for (const auto& attributes : attributesList) {
        if (!attributes) continue;
        if (attributes->representedElementCategory() == CollectionElementCategory::Cell) {
            wantedCells.insert(attributes->indexPath());
        } else if (attributes->representedElementCategory() == CollectionElementCategory::SupplementaryView) {
            wantedSupplementary.insert({attributes->representedElementKind(), attributes->indexPath()});
        }
    }
    // Views that left are recycled before new ones are asked for, so the data source's dequeue
    // calls can reuse them.
    for (auto it = visibleCells_.begin(); it != visibleCells_.end();) {
        if (wantedCells.count(it->first)) {
            ++it;
            continue;
        }
        auto cell = it->second;
        IndexPath leaving = it->first;
        // erase returns the next iterator, keeping the loop valid.
        it = visibleCells_.erase(it);
        enqueueCell(leaving, cell);
    }
    for (auto it = visibleSupplementary_.begin(); it != visibleSupplementary_.end();) {
        if (wantedSupplementary.count(it->first)) {
            ++it;
            continue;
        }
        auto view = it->second;
        it = visibleSupplementary_.erase(it);
        enqueueSupplementary(view);
    }

    auto source = dataSource();
    // Views already shown only get the new attributes; the data source is asked only for the
    // missing ones.
    for (const auto& attributes : attributesList) {
        if (!attributes) continue;
        const IndexPath& indexPath = attributes->indexPath();
        if (attributes->representedElementCategory() == CollectionElementCategory::Cell) {
            auto existing = visibleCells_.find(indexPath);
            if (existing != visibleCells_.end()) {
                apply(*existing->second, *attributes);
                continue;
            }
            // Without a data source nothing new is placed.
            if (!source) continue;
            auto cell = source->cellForItemAtIndexPath(*this, indexPath);
            // A missing cell is logged and its slot left empty; the next pass asks again.
            if (!cell) {
                logFormat(LogLevel::Error, "The collection's data source gave no cell for item {}", describe(indexPath));
                continue;
            }
            apply(*cell, *attributes);
            // A recycled cell may carry an old selection state, so it is set from selected_ each
            // time it is placed.
            cell->setSelected(selected_.count(indexPath) > 0);
            visibleCells_[indexPath] = cell;
            addSubview(cell);
            // The delegate hears of the cell only after it is in the hierarchy.
            if (auto strongDelegate = delegate()) strongDelegate->willDisplayCell(*this, *cell, indexPath);
        } else if (attributes->representedElementCategory() == CollectionElementCategory::SupplementaryView) {
            SupplementaryKey key{attributes->representedElementKind(), indexPath};
            auto existing = visibleSupplementary_.find(key);
            if (existing != visibleSupplementary_.end()) {
                apply(*existing->second, *attributes);
                continue;
            }
            if (!source) continue;
            auto view = source->viewForSupplementaryElementOfKind(*this, key.first, indexPath);
            // A supplementary view the data source does not give is skipped silently.
            if (!view) continue;
            apply(*view, *attributes);
            visibleSupplementary_[key] = view;
            addSubview(view);
        }
    }
}

void CollectionView::layoutSubviews() {
    ScrollView::layoutSubviews();
    // A change of the content insets can change the room the layout has.
    if (layout_->shouldInvalidateLayoutForBoundsChange(bounds())) layout_->invalidateLayout();
    layoutVisibleElements();
}

void CollectionView::contentOffsetDidChange(Point) {
    // Each scroll step may need new layout; the layout decides whether the new bounds change it.
    if (layout_->shouldInvalidateLayoutForBoundsChange(bounds())) layout_->invalidateLayout();
    layoutVisibleElements();
}

void CollectionView::boundsSizeDidChange(Size oldSize) {
    ScrollView::boundsSizeDidChange(oldSize);
    if (layout_->shouldInvalidateLayoutForBoundsChange(bounds())) layout_->invalidateLayout();
    layoutVisibleElements();
}

Point CollectionView::targetContentOffset(Point proposed, Point velocity) {
    prepareLayoutIfNeeded();
    // The layout picks where a scroll comes to rest; it is prepared first so it has current
    // attributes.
    return layout_->targetContentOffsetForProposedContentOffset(proposed, velocity);
}

// ---- Visible elements -----------------------------------------------------------------------

std::vector<std::shared_ptr<CollectionViewCell>> CollectionView::visibleCells() {
    // Brings the visible set up to date before reporting it.
    layoutVisibleElements();
    std::vector<std::shared_ptr<CollectionViewCell>> cells;
    for (auto& [indexPath, cell] : visibleCells_) cells.push_back(cell);
    return cells;
}

std::vector<IndexPath> CollectionView::indexPathsForVisibleItems() {
    layoutVisibleElements();
    std::vector<IndexPath> paths;
    for (auto& [indexPath, cell] : visibleCells_) paths.push_back(indexPath);
    return paths;
}

std::shared_ptr<CollectionViewCell> CollectionView::cellForItemAtIndexPath(const IndexPath& indexPath) {
    // Looks only at visible cells; an item scrolled out of view gives null even if it exists.
    auto found = visibleCells_.find(indexPath);
    return found == visibleCells_.end() ? nullptr : found->second;
}

std::optional<IndexPath> CollectionView::indexPathForCell(const CollectionViewCell& cell) const {
    // Linear search by identity, not by content.
    for (const auto& [indexPath, visible] : visibleCells_) {
        if (visible.get() == &cell) return indexPath;
    }
    return std::nullopt;
}

std::optional<IndexPath> CollectionView::indexPathForItemAtPoint(Point point) {
    prepareLayoutIfNeeded();
    // A tiny rectangle around the point finds the items whose frames hold it.
    auto candidates = layout_->layoutAttributesForElementsInRect(Rect(point.x - 0.5, point.y - 0.5, 1, 1));
    std::optional<IndexPath> best;
    for (const auto& attributes : candidates) {
        if (!attributes || attributes->representedElementCategory() != CollectionElementCategory::Cell) continue;
        // Hidden items are skipped, as are items whose frames only touch the small rectangle.
        if (attributes->isHidden() || !attributes->frame().containsPoint(point)) continue;
        // With overlapping items the smallest index path wins.
        if (!best || attributes->indexPath() < *best) best = attributes->indexPath();
    }
    return best;
}

std::shared_ptr<LayoutAttributes> CollectionView::layoutAttributesForItemAtIndexPath(const IndexPath& indexPath) {
    prepareLayoutIfNeeded();
    return layout_->layoutAttributesForItemAtIndexPath(indexPath);
}

std::shared_ptr<CollectionReusableView> CollectionView::supplementaryViewForElementKind(const std::string& kind,
                                                                                       const IndexPath& indexPath) {
    auto found = visibleSupplementary_.find({kind, indexPath});
    return found == visibleSupplementary_.end() ? nullptr : found->second;
}

void CollectionView::scrollToItemAtIndexPath(const IndexPath& indexPath, CollectionViewScrollPosition position,
                                             Animated animated) {
    auto attributes = layoutAttributesForItemAtIndexPath(indexPath);
    if (!attributes) return;
    Rect frame = attributes->frame();
    Rect visible = bounds();
    // Only one axis changes; the other keeps its current offset.
    Point offset = visible.origin;
    switch (position) {
        case CollectionViewScrollPosition::Top: offset.y = frame.minY(); break;
        // For example, an item at minY 300 with height 100 in a 400-high view gives 350 - 200 =
        // 150.
        case CollectionViewScrollPosition::CenteredVertically: offset.y = frame.midY() - visible.height() / 2; break;
        case CollectionViewScrollPosition::Bottom: offset.y = frame.maxY() - visible.height(); break;
        case CollectionViewScrollPosition::Left: offset.x = frame.minX(); break;
        case CollectionViewScrollPosition::CenteredHorizontally: offset.x = frame.midX() - visible.width() / 2; break;
        case CollectionViewScrollPosition::Right: offset.x = frame.maxX() - visible.width(); break;
        // Leaves the choice to scrollRectToVisible, then returns before the clamp below.
        case CollectionViewScrollPosition::None:
            scrollRectToVisible(frame, animated);
            return;
    }
    // Clamping keeps items near the content's ends from scrolling past them.
    setContentOffset(clampedOffset(offset), animated);
}

// ---- Selection ------------------------------------------------------------------------------

std::vector<IndexPath> CollectionView::indexPathsForSelectedItems() const { return {selected_.begin(), selected_.end()}; }

void CollectionView::selectItemAtIndexPath(const std::optional<IndexPath>& indexPath, Animated animated,
                                           CollectionViewScrollPosition position) {
    // Every earlier selection is cleared, visible cells included; the delegate is not told of any
    // of it.
    for (const auto& previous : selected_) {
        if (auto cell = cellForItemAtIndexPath(previous)) cell->setSelected(false);
    }
    selected_.clear();
    // An empty index path only clears the selection.
    if (!indexPath) return;
    selected_.insert(*indexPath);
    if (auto cell = cellForItemAtIndexPath(*indexPath)) cell->setSelected(true);
    if (position != CollectionViewScrollPosition::None) scrollToItemAtIndexPath(*indexPath, position, animated);
}

// The animation flag is ignored.
void CollectionView::deselectItemAtIndexPath(const IndexPath& indexPath, Animated) {
    selected_.erase(indexPath);
    if (auto cell = cellForItemAtIndexPath(indexPath)) cell->setSelected(false);
}

void CollectionView::selectItemByUser(const IndexPath& indexPath) {
    auto strongDelegate = delegate();
    // The delegate can veto a tap's selection; without a delegate every tap selects.
    if (strongDelegate && !strongDelegate->shouldSelectItemAtIndexPath(*this, indexPath)) return;
    // Copied because deselectItemAtIndexPath erases from selected_ during the loop.
    auto previous = selected_;
    for (const auto& old : previous) {
        // Tapping the selected item keeps it selected and sends no deselection for it.
        if (old == indexPath) continue;
        deselectItemAtIndexPath(old, Animated::No);
        if (strongDelegate) strongDelegate->didDeselectItemAtIndexPath(*this, old);
    }
    selected_.insert(indexPath);
    if (auto cell = cellForItemAtIndexPath(indexPath)) cell->setSelected(true);
    if (strongDelegate) strongDelegate->didSelectItemAtIndexPath(*this, indexPath);
}

// ---- Touches --------------------------------------------------------------------------------

void CollectionView::touchesBegan(const Touch& touch) {
    std::optional<IndexPath> item;
    Point point = touch.locationInView(this);
    // Without selection allowed, or when the delegate refuses the highlight, the touch tracks no
    // item.
    if (allowsSelection_) {
        item = indexPathForItemAtPoint(point);
        auto strongDelegate = delegate();
        if (item && strongDelegate && !strongDelegate->shouldHighlightItemAtIndexPath(*this, *item)) item.reset();
    }
    touch_.began(point, item, highlightItem());
}

void CollectionView::touchesMoved(const Touch& touch) { touch_.moved(touch.locationInView(this), highlightItem()); }

void CollectionView::touchesEnded(const Touch&) {
    // Only a touch the tracker reports as a tap on an item selects it.
    if (auto tapped = touch_.ended(highlightItem())) selectItemByUser(*tapped);
}

void CollectionView::touchesCancelled(const Touch&) { touch_.cancelled(highlightItem()); }

ItemTouchTracker::Highlight CollectionView::highlightItem() {
    // Highlighting reaches only a visible cell; items without one are left alone.
    return [this](const IndexPath& indexPath, bool highlighted) {
        if (auto cell = cellForItemAtIndexPath(indexPath)) cell->setHighlighted(highlighted);
    };
}

}  // namespace platform::ui
