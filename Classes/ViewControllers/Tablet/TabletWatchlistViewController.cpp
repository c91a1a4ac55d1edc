/*
 * Runs the tablet watchlist screen. setItem and each later appearance fetch the rows through
 * WatchlistViewModel, and installWatchlistItems stores them with a tile size taken from the menu
 * item's cell image. applyEmptyState then crossfades between the grid and the "No items" message
 * and enables or disables Edit. Edit mode swaps the bar buttons for Clear All and Done and turns
 * on the delete badges. Removals go through viewModel_ and change the rows only in their success
 * handlers on the main queue. Fetch and removal handlers capture the screen weakly, so a screen
 * that has gone ignores late replies.
 */
#include "Classes/ViewControllers/Tablet/TabletWatchlistViewController.hpp"

#include <algorithm>

#include "Categories/NSError+NQV.hpp"
#include "Classes/Context/ApplicationContext.hpp"
#include "Classes/DataModels/ImageAsset.hpp"
#include "Classes/DataModels/ImageList.hpp"
#include "Classes/DataModels/ViewTypeParameters.hpp"
#include "Classes/Metrics/NQVMetrics.hpp"
#include "Classes/Metrics/VideoMetricsDetails.hpp"
#include "Classes/Views/UIView+NQVLayout.hpp"
#include "Classes/Views/WEVAggregateCollectionViewCell.hpp"
#include "Platform/Dispatch/DispatchQueue.hpp"
#include "Platform/Foundation/Precondition.hpp"
#include "Platform/Foundation/StringTable.hpp"
#include "Platform/Foundation/TextFormat.hpp"
#include "Platform/UIKit/Animation.hpp"
#include "Platform/UIKit/AutoLayout.hpp"
#include "Platform/UIKit/NavigationItem.hpp"
#include "Platform/UIKit/ViewClass.hpp"

namespace nqv {

namespace ui = platform::ui;

namespace {

// Length of the crossfade between the grid and the empty message, passed first to ui::animate in
// applyEmptyState.
constexpr double kTabletWatchlistFade = 0.2;
// Vertical gap between grid rows; the space between tiles in a row is set to zero in viewDidLoad.
constexpr double kTabletWatchlistLineSpacing = 8;
// A tile is its image with 8 points on each side and 44 for the texts under it.
constexpr double kTabletWatchlistTileSideMargins = 16;
// For example, a 368 by 216 cell image gives 368 + 16 by 216 + 44, which is a 384 by 260 tile.
constexpr double kTabletWatchlistTileTextHeight = 44;

// The title is localized here, but the message must arrive already localized. No delegate is
// given, so dismissing the alert runs no screen code.
void tabletWatchlistAlert(const std::string& title, const std::string& message) {
    ui::AlertView::make(platform::localizedString(title), message, nullptr, platform::localizedString("OK"))->show();
}

// Puts the error's localized description into the localized format; a null error gives an empty
// description.
void tabletWatchlistRemovalAlert(const platform::ErrorPtr& error) {
    tabletWatchlistAlert("API error", platform::formatText(platform::localizedString("error removing item from watchlist  %@"),
                                                           {error ? error->localizedDescription() : std::string()}));
}

}  // namespace

// Cancels a pending fetch, then clears the grid's data source and delegate so the grid no longer
// points at this screen. The grid exists only if viewDidLoad ran.
TabletWatchlistViewController::~TabletWatchlistViewController() {
    if (fetchWatchlistPromise_) fetchWatchlistPromise_.cancel();
    if (!collectionView_) return;
    collectionView_->setDataSource(nullptr);
    collectionView_->setDelegate(nullptr);
}

// Starts a fetch even before the view exists; installWatchlistItems keeps the rows, and
// viewDidLoad shows them later.
void TabletWatchlistViewController::setItem(ItemPtr item) {
    WEVMenuItemViewController::setItem(std::move(item));
    fetchWatchlistItems();
}

void TabletWatchlistViewController::viewDidLoad() {
    WEVMenuItemViewController::viewDidLoad();
    NQV_REQUIRE_PARAMETER(context());
    auto weak = weakSelf();
    // The button holds the screen weakly. It stays disabled until applyEmptyState sees at least
    // one row.
    editButton_ = ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Edit, [weak](ui::BarButtonItem&) {
        if (auto self = weak.lock()) self->setEditing(true, ui::Animated::Yes);
    });
    editButton_->setEnabled(false);

    // Dark like every screen: the tiles' titles are light.
    view()->setBackgroundColor(ui::Color::black());
    // The message sits in a container that starts fully transparent; only applyEmptyState fades it
    // in.
    noItemsMessage_ = ui::makeAutoLayoutView<NQVLabel>();
    noItemsMessage_->setLabelType(20);
    noItemsMessage_->setTextColor(ui::Color::whiteColor());
    noItemsMessage_->setTextAlignment(ui::TextAlignment::Center);
    noItemsMessage_->setText(platform::localizedString("No items in your watchlist"));
    noItemsView_ = ui::makeAutoLayoutView<ui::View>();
    noItemsView_->setAlpha(0);
    noItemsView_->addSubview(noItemsMessage_);
    ui::pinEdgesToSuperviewEdges(*noItemsMessage_);

    // Tile sizes come from sizeForItemAtIndexPath, not from the layout.
    layout_ = std::make_shared<ui::CollectionViewFlowLayout>();
    layout_->setScrollDirection(ui::ScrollDirection::Vertical);
    layout_->setMinimumInteritemSpacing(0);
    layout_->setMinimumLineSpacing(kTabletWatchlistLineSpacing);
    collectionView_ = std::make_shared<ui::CollectionView>(ui::Rect(), layout_);
    collectionView_->setBackgroundColor(ui::Color::clear());
    collectionView_->setTranslatesAutoresizingMaskIntoConstraints(false);
    // The screen is its own data source and delegate through sharedAs, so it must already be owned
    // by a shared_ptr when the view loads.
    auto self = sharedAs<TabletWatchlistViewController>();
    collectionView_->setDelegate(self);
    collectionView_->setDataSource(self);
    view()->addSubview(collectionView_);
    // Added after the grid, so the empty message lies above it. Both views share the same edges
    // under the top layout guide.
    view()->addSubview(noItemsView_);
    for (auto* pinned : {static_cast<ui::View*>(collectionView_.get()), noItemsView_.get()}) {
        ui::pinEdgeToSuperviewEdge(*pinned, ui::Edge::Left, 0);
        ui::pinEdgeToSuperviewEdge(*pinned, ui::Edge::Right, 0);
        ui::pinEdgeToSuperviewEdge(*pinned, ui::Edge::Bottom, 0);
        ui::pinToTopLayoutGuide(*pinned, topLayoutGuide(), 0);
    }
    collectionView_->registerClass(ui::ViewClass::of<WEVAggregateCollectionViewCell>(), WEVAggregateCollectionViewCell::reuseIdentifier());
    // A fetch that settled before the view was made shows now.
    if (watchlistItems_) applyEmptyState();
}

void TabletWatchlistViewController::viewWillAppear(bool animated) {
    WEVMenuItemViewController::viewWillAppear(animated);
    // Refetches only when rows are already shown; an absent or empty list is left to the fetch
    // started by setItem.
    if (item() && watchlistItems_ && !watchlistItems_->empty()) {
        // Emptied without the empty-state rule, so the message does not flash before the refetch.
        watchlistItems_->clear();
        if (collectionView_) collectionView_->reloadData();
        fetchWatchlistItems();
    }
    // Reports the page on every appearance, not only the first.
    if (context() && context()->metrics()) context()->metrics()->onPage(collectMetricsPathItems());
}

void TabletWatchlistViewController::viewDidAppear(bool animated) {
    WEVMenuItemViewController::viewDidAppear(animated);
    // The default bar buttons are captured only on the first appearance, before the Edit button
    // exists in the bar. This means they can never be the edit-mode buttons. Edit is then put
    // first among the right items.
    if (!defaultLeft_) {
        defaultLeft_ = navigationItem().leftBarButtonItems();
        defaultRight_ = navigationItem().rightBarButtonItems();
        defaultRight_.insert(defaultRight_.begin(), editButton_);
    }
    navigationItem().setRightBarButtonItems(defaultRight_);
    // Each appearance starts outside edit mode.
    setEditing(false, ui::Animated::No);
}

void TabletWatchlistViewController::viewDidDisappear(bool animated) {
    WEVMenuItemViewController::viewDidDisappear(animated);
    // The cancelled fetch reaches the error handler, where nqv_wasCanceled keeps it silent.
    if (fetchWatchlistPromise_) fetchWatchlistPromise_.cancel();
}

void TabletWatchlistViewController::fetchWatchlistItems() {
    if (!context()) return;
    auto weak = weakSelf();
    // Forces a fresh fetch. A later call replaces the stored handle, and that handle is what the
    // destructor and viewDidDisappear cancel.
    fetchWatchlistPromise_ = WatchlistViewModel::fetchWatchlistWithContext(context(), WatchlistFetch::Force);
    fetchWatchlistPromise_.done(
        [weak](const std::optional<WatchlistRows>& rows) {
            // Rows are installed even when the reply holds no list, which shows the empty state.
            if (auto self = weak.lock()) self->installWatchlistItems(rows);
        },
        [](const platform::ErrorPtr& error) {
            // A missing error or a cancellation shows no alert.
            if (!error || nqv_wasCanceled(error)) return;
            tabletWatchlistAlert("Error getting watchlist.",
                                 platform::localizedString("There was an error getting your watchlist please try again."));
        },
        platform::DispatchQueue::main());
}

// Starts from the defaults on each call and keeps them if the menu item, its view parameters, its
// cell id, the master image list or the asset is missing.
void TabletWatchlistViewController::configureItemSize() {
    itemWidth_ = kDefaultItemWidth;
    itemHeight_ = kDefaultItemHeight;
    auto entry = menuItem();
    if (!entry || !entry->viewParameters() || !entry->viewParameters()->cell()) return;
    auto master = ImageList::masterList();
    auto kind = master ? master->assetWithIdentifier(entry->viewParameters()->cell()) : nullptr;
    if (!kind) return;
    itemWidth_ = kind->size().width + kTabletWatchlistTileSideMargins;
    itemHeight_ = kind->size().height + kTabletWatchlistTileTextHeight;
}

void TabletWatchlistViewController::installWatchlistItems(std::optional<WatchlistRows> rows) {
    // The size is set before the rows, so the reload below lays the tiles out at the new size.
    configureItemSize();
    watchlistItems_ = std::move(rows);
    // Before the view exists, the rows are only stored; viewDidLoad applies the empty state for
    // them.
    if (!isViewLoaded()) return;
    applyEmptyState();
    collectionView_->reloadData();
}

void TabletWatchlistViewController::applyEmptyState() {
    // An absent list counts as empty.
    const bool empty = !watchlistItems_ || watchlistItems_->empty();
    if (empty) {
        // With nothing to delete, edit mode is left without animation and Edit is disabled.
        setEditing(false, ui::Animated::No);
        editButton_->setEnabled(false);
    } else {
        editButton_->setEnabled(true);
    }
    auto weak = weakSelf();
    // The fade captures the screen weakly and sets both alphas, so the grid and the message are
    // never both visible once it ends.
    ui::animate(kTabletWatchlistFade, 0, 0, [weak, empty] {
        auto self = weak.lock();
        if (!self) return;
        self->noItemsView_->setAlpha(empty ? 1 : 0);
        self->collectionView_->setAlpha(empty ? 0 : 1);
    });
}

void TabletWatchlistViewController::setEditing(bool editing, ui::Animated animated) {
    // Without a grid, only the base state changes: the bar buttons and delete badges are not
    // touched.
    WEVMenuItemViewController::setEditing(editing, animated);
    if (!collectionView_) return;
    // Tiles can be selected only in edit mode.
    collectionView_->setAllowsSelection(editing);
    auto weak = weakSelf();
    if (editing) {
        navigationItem().setLeftBarButtonItems({ui::BarButtonItem::withTitle(
            platform::localizedString("Clear All"), ui::BarButtonItemStyle::Plain, [weak](ui::BarButtonItem&) {
                if (auto self = weak.lock()) self->clearAllPressed();
            })});
        navigationItem().setRightBarButtonItems({ui::BarButtonItem::withTitle(
            platform::localizedString("Done"), ui::BarButtonItemStyle::Plain, [weak](ui::BarButtonItem&) {
                if (auto self = weak.lock()) self->setEditing(false, ui::Animated::Yes);
            })});
    } else if (defaultLeft_) {
        navigationItem().setLeftBarButtonItems(*defaultLeft_);
        navigationItem().setRightBarButtonItems(defaultRight_);
    }
    setDeleteModeOnAllItems(editing);
}

void TabletWatchlistViewController::setDeleteModeOnAllItems(bool showDelete) {
    if (!watchlistItems_) return;
    // Sets the flag on every row model, including rows with no tile on screen.
    for (const auto& row : *watchlistItems_) row->setShowDelete(showDelete);
}

long TabletWatchlistViewController::numberOfItemsInSection(ui::CollectionView&, long) {
    // An absent list has zero items.
    return watchlistItems_ ? static_cast<long>(watchlistItems_->size()) : 0;
}

WatchlistViewModelPtr TabletWatchlistViewController::getItemForIndexPath(const ui::IndexPath& indexPath) const {
    // Paths with a negative item or one past the end give null.
    if (!watchlistItems_ || indexPath.item < 0 || indexPath.item >= static_cast<long>(watchlistItems_->size())) return nullptr;
    return (*watchlistItems_)[static_cast<std::size_t>(indexPath.item)];
}

// The tile is returned empty and filled on a later main-queue turn. A null row, for an
// out-of-range path, leaves it unfilled.
std::shared_ptr<ui::CollectionViewCell> TabletWatchlistViewController::cellForItemAtIndexPath(ui::CollectionView& grid,
                                                                                             const ui::IndexPath& indexPath) {
    auto row = getItemForIndexPath(indexPath);
    auto tile = grid.dequeueReusableCellAs<WEVAggregateCollectionViewCell>(WEVAggregateCollectionViewCell::reuseIdentifier(), indexPath);
    NQV_REQUIRE_PARAMETER(tile);
    // The tile is held weakly, so a tile that has been discarded by then is skipped rather than
    // kept alive.
    std::weak_ptr<WEVAggregateCollectionViewCell> weakTile = tile;
    auto weak = weakSelf();
    // Filled on the next turn, after the grid has placed the tile.
    platform::DispatchQueue::main()->async([weakTile, weak, row] {
        auto filled = weakTile.lock();
        auto self = weak.lock();
        if (!filled || !self || !row) return;
        filled->setParentScrollDirection(0);
        filled->setTapDelegate(self);
        // The tile gets the screen's item as its parent along with the row and context.
        filled->setItem(row, self->context(), self->item());
    });
    return tile;
}

// Maps a tapped view to its row through the grid's current index path. A view that is not a cell,
// or a cell no longer in the grid, gives null.
WatchlistViewModelPtr TabletWatchlistViewController::entryForCell(ui::View& cell) const {
    auto* tile = dynamic_cast<ui::CollectionViewCell*>(&cell);
    if (!tile || !collectionView_) return nullptr;
    auto indexPath = collectionView_->indexPathForCell(*tile);
    return indexPath ? getItemForIndexPath(*indexPath) : nullptr;
}

void TabletWatchlistViewController::tappedImageForCell(ui::View& cell) {
    // Taps on the image do nothing in edit mode, where only delete badges act.
    if (isEditing()) return;
    auto row = entryForCell(cell);
    auto selection = delegate();
    if (!row || !selection) return;
    if (row->isPlayable()) {
        // Playable rows play with the browse-grid location; other rows open with parentItem() as
        // their parent.
        selection->playVideo(row, false, VideoMetricsDetails::make(collectMetricsPathItems(), NQVMetricsVideoLocationBrowseGrid, false));
    } else {
        selection->itemSelected(row, parentItem());
    }
}

void TabletWatchlistViewController::tappedMetadataForCell(ui::View& cell) {
    if (isEditing()) return;
    auto row = entryForCell(cell);
    auto selection = delegate();
    // Unlike the image tap, this opens the row with item() as the parent.
    if (row && selection) selection->itemSelected(row, item());
}

// Works only in edit mode and only for rows that have an offering key. One request is sent per
// tap.
void TabletWatchlistViewController::tappedDeleteForCell(ui::View& cell) {
    if (!isEditing()) return;
    auto row = entryForCell(cell);
    if (!row || !row->offeringTKey()) return;
    auto weak = weakSelf();
    viewModel_->removeFromWatchlistTKey(*row->offeringTKey(), context())
        .done(
            [weak, row](const WatchlistReply&) {
                auto self = weak.lock();
                if (!self || !self->watchlistItems_) return;
                // The tile goes from where it is now: other removals may have moved it.
                auto& rows = *self->watchlistItems_;
                // Rows are matched by pointer. For example, with rows A, B and C, if A's removal
                // is confirmed first, B's confirmation finds B at position 0 rather than 1.
                auto found = std::find(rows.begin(), rows.end(), row);
                if (found == rows.end()) return;
                const long position = static_cast<long>(found - rows.begin());
                // The row is erased before deleteItems, so the grid's recount matches the
                // deletion.
                rows.erase(found);
                self->collectionView_->deleteItems({ui::IndexPath::forItem(position, 0)});
                self->applyEmptyState();
            },
            [](const platform::ErrorPtr& error) {
                if (!error || nqv_wasCanceled(error)) return;
                tabletWatchlistRemovalAlert(error);
            },
            platform::DispatchQueue::main());
}

// The delegate pointer aims at the AlertViewDelegate base but shares ownership with the screen.
void TabletWatchlistViewController::clearAllPressed() {
    auto self = sharedAs<TabletWatchlistViewController>();
    ui::AlertView::make(platform::localizedString("WARNING"),
                        platform::localizedString("Are you sure you want to clear your entire watchlist? This operation cannot be undone."),
                        std::shared_ptr<ui::AlertViewDelegate>(self, static_cast<ui::AlertViewDelegate*>(this)),
                        platform::localizedString("NO"), {platform::localizedString("YES")})
        ->show();
}

void TabletWatchlistViewController::clickedButtonAtIndex(ui::AlertView& alert, long buttonIndex) {
    // Every button except the cancel one, "NO", clears the list.
    if (buttonIndex != alert.cancelButtonIndex()) deleteEntireWatchlist();
}

void TabletWatchlistViewController::deleteEntireWatchlist() {
    // An absent or empty list sends no request. Otherwise all keys go in one joined string.
    if (!watchlistItems_ || watchlistItems_->empty()) return;
    const std::string keys = WatchlistViewModel::joinedOfferingKeys(*watchlistItems_);
    auto weak = weakSelf();
    viewModel_->removeFromWatchlistTKey(keys, context())
        .done(
            [weak](const WatchlistReply& reply) {
                auto self = weak.lock();
                if (!self || !self->watchlistItems_) return;
                // Only what the service confirmed leaves the screen; the rest stays.
                self->watchlistItems_ = WatchlistViewModel::rowsLeftAfterRemoval(*self->watchlistItems_, reply);
                // When this empties the list, applyEmptyState already leaves edit mode without
                // animation, so the call below then changes nothing visible.
                self->applyEmptyState();
                self->collectionView_->reloadData();
                self->setEditing(false, ui::Animated::Yes);
            },
            [](const platform::ErrorPtr& error) {
                if (!error || nqv_wasCanceled(error)) return;
                tabletWatchlistRemovalAlert(error);
            },
            platform::DispatchQueue::main());
}

}  // namespace nqv
