/*
 * Loads the entries of the screen's item and shows them as one vertical section of fixed-size
 * tiles, with a title header when asked for. setItem starts fetchViewModel, which requests a flat
 * list for the item; on the main queue the result sets the tile size and header title from the
 * item, filters the first section into itemsToDisplay_, and reloads the grid if it is on screen.
 * The data source methods read only itemsToDisplay_, and each tile is filled one turn after it is
 * dequeued. A tap is mapped back to its entry through the grid's index path and handed to the
 * selection delegate, to be played or opened.
 */
#include "Classes/ViewControllers/Tablet/TabletAssetGridViewController.hpp"

#include "Classes/Context/ApplicationContext.hpp"
#include "Classes/DataModels/ImageList.hpp"
#include "Classes/DataModels/NSArray+Filtering.hpp"
#include "Classes/DataModels/ViewTypeParameters.hpp"
#include "Classes/DataModels/WEVNavigationMenuItem.hpp"
#include "Classes/Metrics/VideoMetricsDetails.hpp"
#include "Classes/ViewControllers/ItemSelectionDelegate.hpp"
#include "Classes/Views/CollectionSectionHeaderView.hpp"
#include "Classes/Views/UIView+NQVLayout.hpp"
#include "Classes/Views/WEVAggregateCollectionViewCell.hpp"
#include "Platform/Dispatch/DispatchQueue.hpp"
#include "Platform/Foundation/Precondition.hpp"
#include "Platform/Foundation/SystemLog.hpp"
#include "Platform/UIKit/AutoLayout.hpp"

namespace nqv {

namespace ui = platform::ui;

namespace {

// A package opened from a list is the list's entry, which carries the title; a menu entry names
// itself.
std::string gridTitleOfItem(const ItemPtr& item) {
    // A list entry is tried before a menu entry; an item that is neither, or has no title, gives
    // an empty title.
    if (auto entry = std::dynamic_pointer_cast<const AssetCollectionItemViewModel>(item)) return entry->title().value_or("");
    if (auto menuEntry = std::dynamic_pointer_cast<const WEVNavigationMenuItem>(item)) return menuEntry->title().value_or("");
    return {};
}

}  // namespace

TabletAssetGridViewController::~TabletAssetGridViewController() {
    // Withdraws a load still running; its callbacks hold the screen weakly, so they would find
    // nothing to update anyway.
    if (viewModelLoader_) viewModelLoader_->cancel();
}

void TabletAssetGridViewController::setItem(ItemPtr item) {
    WEVMenuItemViewController::setItem(std::move(item));
    // Each new item starts a new load; fetchViewModel withdraws the previous item's load first.
    fetchViewModel();
}

void TabletAssetGridViewController::viewDidLoad() {
    WEVMenuItemViewController::viewDidLoad();
    layout_ = std::make_shared<ui::CollectionViewFlowLayout>();
    layout_->setScrollDirection(ui::ScrollDirection::Vertical);
    // Zero spacing keeps tiles flush in rows; only the right inset leaves a gutter before the
    // screen edge.
    layout_->setMinimumInteritemSpacing(0);
    layout_->setMinimumLineSpacing(0);
    layout_->setSectionInset(ui::EdgeInsets{0, 0, 0, NQVLayout::collectionViewRightSideGutterWidth()});

    collectionView_ = std::make_shared<ui::CollectionView>(ui::Rect(), layout_);
    collectionView_->setBackgroundColor(ui::Color::clear());
    collectionView_->setTranslatesAutoresizingMaskIntoConstraints(false);
    auto self = sharedAs<TabletAssetGridViewController>();
    collectionView_->setDelegate(self);
    collectionView_->setDataSource(self);
    view()->addSubview(collectionView_);
    // Below the bars, so that the first row and the title are not hidden under the navigation bar.
    ui::pinEdgeToSuperviewEdge(*collectionView_, ui::Edge::Left, 0);
    ui::pinEdgeToSuperviewEdge(*collectionView_, ui::Edge::Right, 0);
    ui::pinEdgeToSuperviewEdge(*collectionView_, ui::Edge::Bottom, 0);
    ui::pinToTopLayoutGuide(*collectionView_, topLayoutGuide(), 0);
    // The tiles' and the title's texts are light: the screen lies on the application's dark ground.
    view()->setBackgroundColor(ui::Color::black());

    collectionView_->registerClassForSupplementaryView(ui::ViewClass::of<CollectionSectionHeaderView>(),
                                                       ui::kCollectionElementKindSectionHeader, kHeaderReuseId);
    collectionView_->registerClass(ui::ViewClass::of<WEVAggregateCollectionViewCell>(),
                                   WEVAggregateCollectionViewCell::reuseIdentifier());
}

void TabletAssetGridViewController::viewWillAppear(bool animated) {
    WEVMenuItemViewController::viewWillAppear(animated);
    // A load that settled while the grid was off screen only stored its entries (see the superview
    // check in fetchViewModel), so they are shown here.
    if (itemsToDisplay_ && collectionView_) collectionView_->reloadData();
}

void TabletAssetGridViewController::fetchViewModel() {
    // The old handle is dropped before the early returns, so an item that cannot load leaves
    // isLoading false and no earlier load running.
    if (viewModelLoader_) viewModelLoader_->cancel();
    viewModelLoader_.reset();
    if (!item()) return;
    if (!context()) {
        platform::logMessage(platform::LogLevel::Error, "Missing Application Context");
        return;
    }
    auto request = AssetCollectionViewModel::assetCollectionWithIdentifier(item(), context(), AssetCollectionViewModel::Flat);
    // With no request nothing loads and the grid keeps its previous entries.
    if (!request) return;
    auto weak = weakSelf();
    auto load = request->then(
        [weak](const AssetCollectionViewModelPtr& list) {
            auto self = weak.lock();
            if (!self || !list) return list;
            // Sizes and title come from the item current when the load settles, not from when it
            // began.
            self->configureCellSizesFromItem(self->item());
            if (self->showTitle_ && self->item()->isCollection()) {
                // The header spans the grid's width at this moment; before the grid exists the
                // width is 0.
                const double width = self->collectionView_ ? self->collectionView_->frame().width() : 0;
                if (self->layout_) self->layout_->setHeaderReferenceSize(ui::Size{width, kHeaderHeight});
                self->headerTitle_ = gridTitleOfItem(self->item());
            }
            // A list without sections shows an empty grid.
            const auto& sections = list->sections();
            // Only the first section is shown, reduced by the item's "playable" view parameter.
            self->itemsToDisplay_ = itemsMatchingPlayableSettingInParameters(
                sections.empty() ? std::vector<AssetCollectionItemViewModelPtr>{} : sections.front(), self->item()->viewParameters());
            // Off screen the entries are only kept; viewWillAppear reloads them.
            if (self->collectionView_ && self->collectionView_->superview()) self->collectionView_->reloadData();
            // The list is passed on unchanged, so the load's value stays the list.
            return list;
        },
        platform::DispatchQueue::main());
    // Only this load forgets its own handle; a withdrawn one may settle after a newer one began.
    const std::uint64_t number = ++loadCount_;
    viewModelLoader_ = load;
    load.finally(
        [weak, number] {
            auto self = weak.lock();
            // Clearing the handle makes isLoading false once the current load has settled, whether
            // it succeeded or failed.
            if (self && self->loadCount_ == number) self->viewModelLoader_.reset();
        },
        platform::DispatchQueue::main());
}

void TabletAssetGridViewController::configureCellSizesFromItem(const ItemPtr& item) {
    // Defaults (320 by 244) are restored first, so an item without a named tile kind does not keep
    // the previous item's size.
    itemHeight_ = kItemHeight;
    itemWidth_ = kItemWidth;
    if (!item || !item->viewParameters() || !item->viewParameters()->cell()) return;
    auto master = ImageList::masterList();
    // The tile kind is looked up in the master image list; a missing list or an unknown kind keeps
    // the defaults.
    auto kind = master ? master->assetWithIdentifier(item->viewParameters()->cell()) : nullptr;
    if (!kind) return;
    itemHeight_ = kind->size().height;
    itemWidth_ = kind->size().width;
}

long TabletAssetGridViewController::numberOfItemsInSection(ui::CollectionView&, long) {
    // Before the first list arrives there are no tiles.
    return itemsToDisplay_ ? static_cast<long>(itemsToDisplay_->size()) : 0;
}

AssetCollectionItemViewModelPtr TabletAssetGridViewController::getItemForIndexPath(const ui::IndexPath& indexPath) const {
    // A negative or out-of-range index, or no entries yet, gives null instead of failing.
    if (!itemsToDisplay_ || indexPath.item < 0 || static_cast<std::size_t>(indexPath.item) >= itemsToDisplay_->size()) return nullptr;
    return (*itemsToDisplay_)[static_cast<std::size_t>(indexPath.item)];
}

std::shared_ptr<ui::CollectionViewCell> TabletAssetGridViewController::cellForItemAtIndexPath(ui::CollectionView& grid,
                                                                                             const ui::IndexPath& indexPath) {
    auto entry = getItemForIndexPath(indexPath);
    auto tile = grid.dequeueReusableCellAs<WEVAggregateCollectionViewCell>(WEVAggregateCollectionViewCell::reuseIdentifier(),
                                                                          indexPath);
    NQV_REQUIRE_PARAMETER(tile);
    std::weak_ptr<WEVAggregateCollectionViewCell> weakTile = tile;
    auto weak = weakSelf();
    // Filled on the next turn, in the order the tiles were asked for.
    platform::DispatchQueue::main()->async([weakTile, weak, entry] {
        auto filled = weakTile.lock();
        auto self = weak.lock();
        if (!filled || !self || !entry) return;
        filled->setParentScrollDirection(0);
        filled->setTapDelegate(self);
        // An entry with a data model fills the tile from it, otherwise from the entry itself; the
        // screen's item is passed as the parent.
        if (entry->dataModel()) {
            filled->setDataModel(entry->dataModel(), self->context(), self->item());
        } else {
            filled->setItem(entry, self->context(), self->item());
        }
    });
    return tile;
}

std::shared_ptr<ui::CollectionReusableView> TabletAssetGridViewController::viewForSupplementaryElementOfKind(
    ui::CollectionView& grid, const std::string& kind, const ui::IndexPath& indexPath) {
    // Only section headers are supplied, and only while the title is shown; any other kind gets
    // null.
    if (kind != ui::kCollectionElementKindSectionHeader || !showTitle_) return nullptr;
    auto header = std::dynamic_pointer_cast<CollectionSectionHeaderView>(
        grid.dequeueReusableSupplementaryView(kind, kHeaderReuseId, indexPath));
    // headerTitle_ is set by the load, so a header dequeued before it settles shows the title held
    // from before.
    if (header && header->titleLabel()) header->titleLabel()->setText(headerTitle_);
    return header;
}

AssetCollectionItemViewModelPtr TabletAssetGridViewController::entryForCell(ui::View& cell) const {
    // A view that is not a grid cell, or a cell no longer in the grid, gives no entry, and the tap
    // is ignored.
    auto* tile = dynamic_cast<ui::CollectionViewCell*>(&cell);
    if (!tile || !collectionView_) return nullptr;
    auto indexPath = collectionView_->indexPathForCell(*tile);
    return indexPath ? getItemForIndexPath(*indexPath) : nullptr;
}

void TabletAssetGridViewController::tappedImageForCell(ui::View& cell) {
    auto entry = entryForCell(cell);
    auto selection = delegate();
    if (!entry || !selection) return;
    // Playable entries play with browse-grid metrics; others open with parentItem() as their
    // parent.
    if (entry->isPlayable()) {
        selection->playVideo(entry, false,
                             VideoMetricsDetails::make(collectMetricsPathItems(), NQVMetricsVideoLocationBrowseGrid, false));
    } else {
        selection->itemSelected(entry, parentItem());
    }
}

void TabletAssetGridViewController::tappedMetadataForCell(ui::View& cell) {
    auto entry = entryForCell(cell);
    auto selection = delegate();
    // A metadata tap always opens the entry, even a playable one, with the screen's own item as
    // parent.
    if (entry && selection) selection->itemSelected(entry, item());
}

}  // namespace nqv
