#pragma once
// A collection view: a scroll view whose cells and supplementary views (section headers and
// footers) are placed by a layout object. Only the elements whose attributes the layout returns for
// the visible bounds have views; views that leave are recycled by kind and reuse identifier and
// handed out again by the dequeue operations after prepareForReuse. Elements are placed at once
// whenever the offset, the size, the layout or the data changes; a bounds change for which the
// layout asks (shouldInvalidateLayoutForBoundsChange) prepares the layout again first. When a drag
// ends, the layout decides where the scroll comes to rest.
//
// A tap on an item highlights it while the finger is down and selects it on lift. Updates expect
// the data source to have changed already; a count that does not add up is logged and the view
// reloads everything. The layout is owned; data source and delegate are held weakly. Main thread only.

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "Platform/UIKit/CollectionViewCell.hpp"
#include "Platform/UIKit/CollectionViewLayout.hpp"
#include "Platform/UIKit/IndexPath.hpp"
#include "Platform/UIKit/ItemTouchTracker.hpp"
#include "Platform/UIKit/ListUpdate.hpp"
#include "Platform/UIKit/ReusePool.hpp"
#include "Platform/UIKit/ScrollView.hpp"
#include "Platform/UIKit/Touch.hpp"
#include "Platform/UIKit/ViewClass.hpp"

namespace platform::ui {

class CollectionView;

enum class CollectionViewScrollPosition {
    None = 0,
    Top = 1,
    CenteredVertically = 2,
    Bottom = 4,
    Left = 8,
    CenteredHorizontally = 16,
    Right = 32,
};

class CollectionViewDataSource {
public:
    virtual ~CollectionViewDataSource() = default;
    virtual long numberOfSectionsInCollectionView(CollectionView&) { return 1; }
    virtual long numberOfItemsInSection(CollectionView&, long section) = 0;
    virtual std::shared_ptr<CollectionViewCell> cellForItemAtIndexPath(CollectionView&, const IndexPath& indexPath) = 0;
    virtual std::shared_ptr<CollectionReusableView> viewForSupplementaryElementOfKind(CollectionView&, const std::string&,
                                                                                      const IndexPath&) {
        return nullptr;
    }
};

class CollectionViewDelegate : public ScrollViewDelegate {
public:
    virtual bool shouldHighlightItemAtIndexPath(CollectionView&, const IndexPath&) { return true; }
    virtual bool shouldSelectItemAtIndexPath(CollectionView&, const IndexPath&) { return true; }
    virtual void didSelectItemAtIndexPath(CollectionView&, const IndexPath&) {}
    virtual void didDeselectItemAtIndexPath(CollectionView&, const IndexPath&) {}
    virtual void willDisplayCell(CollectionView&, CollectionViewCell&, const IndexPath&) {}
    virtual void didEndDisplayingCell(CollectionView&, CollectionViewCell&, const IndexPath&) {}
};

class CollectionView : public ScrollView, public TouchResponder {
public:
    CollectionView(const Rect& frame, std::shared_ptr<CollectionViewLayout> layout);
    ~CollectionView() override;

    std::string className() const override { return "CollectionView"; }

    const std::shared_ptr<CollectionViewLayout>& layout() const { return layout_; }
    void setLayout(std::shared_ptr<CollectionViewLayout> layout);

    std::shared_ptr<CollectionViewDataSource> dataSource() const { return dataSource_.lock(); }
    void setDataSource(const std::shared_ptr<CollectionViewDataSource>& dataSource);
    std::shared_ptr<CollectionViewDelegate> delegate() const { return delegate_.lock(); }
    // The delegate is also the scroll delegate (and the flow layout's, when it answers those questions).
    void setDelegate(const std::shared_ptr<CollectionViewDelegate>& delegate);
    bool allowsSelection() const { return allowsSelection_; }
    void setAllowsSelection(bool allows) { allowsSelection_ = allows; }

    // ---- Views ----------------------------------------------------------------------------
    void registerClass(const ViewClass& cellClass, const std::string& reuseIdentifier);
    void registerClassForSupplementaryView(const ViewClass& viewClass, const std::string& kind,
                                           const std::string& reuseIdentifier);
    // A recycled cell, else a new one of the registered class; the identifier must be registered.
    std::shared_ptr<CollectionViewCell> dequeueReusableCell(const std::string& reuseIdentifier, const IndexPath& indexPath);
    template <typename T>
    std::shared_ptr<T> dequeueReusableCellAs(const std::string& reuseIdentifier, const IndexPath& indexPath) {
        return std::dynamic_pointer_cast<T>(dequeueReusableCell(reuseIdentifier, indexPath));
    }
    std::shared_ptr<CollectionReusableView> dequeueReusableSupplementaryView(const std::string& kind,
                                                                             const std::string& reuseIdentifier,
                                                                             const IndexPath& indexPath);
    std::size_t reusableViewCount() const;

    // ---- Data -----------------------------------------------------------------------------
    long numberOfSections();
    long numberOfItemsInSection(long section);
    void reloadData();
    void reloadSections(const std::vector<long>& sections);
    void insertSections(const std::vector<long>& sections);
    void deleteSections(const std::vector<long>& sections);
    void insertItems(const std::vector<IndexPath>& indexPaths);
    void deleteItems(const std::vector<IndexPath>& indexPaths);
    void reloadItems(const std::vector<IndexPath>& indexPaths);

    // ---- Visible elements -----------------------------------------------------------------
    std::vector<std::shared_ptr<CollectionViewCell>> visibleCells();
    std::vector<IndexPath> indexPathsForVisibleItems();
    std::shared_ptr<CollectionViewCell> cellForItemAtIndexPath(const IndexPath& indexPath);
    std::optional<IndexPath> indexPathForCell(const CollectionViewCell& cell) const;
    // The item whose frame contains the point (content coordinates).
    std::optional<IndexPath> indexPathForItemAtPoint(Point point);
    std::shared_ptr<LayoutAttributes> layoutAttributesForItemAtIndexPath(const IndexPath& indexPath);
    // The supplementary view shown for a kind and index path, if any.
    std::shared_ptr<CollectionReusableView> supplementaryViewForElementKind(const std::string& kind, const IndexPath& indexPath);
    void scrollToItemAtIndexPath(const IndexPath& indexPath, CollectionViewScrollPosition position, Animated animated);

    // ---- Selection ------------------------------------------------------------------------
    std::vector<IndexPath> indexPathsForSelectedItems() const;
    void selectItemAtIndexPath(const std::optional<IndexPath>& indexPath, Animated animated,
                               CollectionViewScrollPosition position);
    void deselectItemAtIndexPath(const IndexPath& indexPath, Animated animated);

    // ---- Touches and layout ---------------------------------------------------------------
    void touchesBegan(const Touch& touch) override;
    void touchesMoved(const Touch& touch) override;
    void touchesEnded(const Touch& touch) override;
    void touchesCancelled(const Touch& touch) override;
    void layoutSubviews() override;
    // Places the elements for the current offset and size now.
    void layoutVisibleElements();

protected:
    void contentOffsetDidChange(Point previous) override;
    void boundsSizeDidChange(Size oldSize) override;
    Point targetContentOffset(Point proposed, Point velocity) override;

private:
    // Highlights or clears the cell of a item, when it is on screen.
    ItemTouchTracker::Highlight highlightItem();
    using SupplementaryKey = std::pair<std::string, IndexPath>;

    void ensureCounts();
    void prepareLayoutIfNeeded();
    void enqueueCell(const IndexPath& indexPath, const std::shared_ptr<CollectionViewCell>& cell);
    void enqueueSupplementary(const std::shared_ptr<CollectionReusableView>& view);
    static void apply(CollectionReusableView& view, const LayoutAttributes& attributes);
    void applyUpdate(const ListUpdate& update);
    void recycleAll();
    void selectItemByUser(const IndexPath& indexPath);

    std::shared_ptr<CollectionViewLayout> layout_;
    std::weak_ptr<CollectionViewDataSource> dataSource_;
    std::weak_ptr<CollectionViewDelegate> delegate_;
    bool allowsSelection_ = true;

    using SupplementaryPool = ReusePool<CollectionReusableView, std::pair<std::string, std::string>>;
    ReusePool<CollectionViewCell> cells_;
    SupplementaryPool supplementaryViews_;
    std::map<IndexPath, std::shared_ptr<CollectionViewCell>> visibleCells_;
    std::map<SupplementaryKey, std::shared_ptr<CollectionReusableView>> visibleSupplementary_;
    std::map<const CollectionReusableView*, std::string> supplementaryKinds_;

    std::vector<long> counts_;
    bool countsValid_ = false;
    bool placing_ = false;
    std::set<IndexPath> selected_;
    ItemTouchTracker touch_;
};

}  // namespace platform::ui
