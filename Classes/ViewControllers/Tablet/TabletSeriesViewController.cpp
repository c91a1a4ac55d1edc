/*
 * Shows a series one season at a time: a grid of episode tiles under a header that carries the
 * series name and a season chooser. On its first appearance the screen builds the series model for
 * its item; once that settles, the item's own season (or the default one) is picked.
 * seasonSelected loads that season from the catalogue, and setCurrentSeason passes its item to
 * setCurrentlySelectedSeasonItem, which restarts fetchViewModel to load the season's flat list
 * into seasonViewModel_, the list the data source reads. The header's chooser calls seasonSelected
 * again. Two handles, the season load and the list load, are withdrawn by newer picks and when the
 * screen goes away.
 */
#include "Classes/ViewControllers/Tablet/TabletSeriesViewController.hpp"

#include "Classes/Context/ApplicationContext.hpp"
#include "Classes/DataLayer/QXCatalog.hpp"
#include "Classes/DataModels/SeasonDataModel.hpp"
#include "Classes/Metrics/NQVMetrics.hpp"
#include "Classes/Metrics/VideoMetricsDetails.hpp"
#include "Classes/ViewControllers/ItemSelectionDelegate.hpp"
#include "Classes/Views/TabletSeriesHeader.hpp"
#include "Classes/Views/UIView+NQVLayout.hpp"
#include "Classes/Views/WEVAggregateCollectionViewCell.hpp"
#include "Platform/Dispatch/DispatchQueue.hpp"
#include "Platform/Foundation/Precondition.hpp"
#include "Platform/Foundation/SystemLog.hpp"
#include "Platform/UIKit/AutoLayout.hpp"

namespace nqv {

namespace ui = platform::ui;

TabletSeriesViewController::~TabletSeriesViewController() {
    // Both pending loads are withdrawn; their callbacks hold the screen weakly.
    if (viewModelLoader_) viewModelLoader_->cancel();
    if (seasonLoader_) seasonLoader_->cancel();
}

void TabletSeriesViewController::setItem(ItemPtr item) {
    WEVViewController::setItem(item);
    // The item is also the parent given to a non-playable entry opened by an image tap.
    setParentItem(std::move(item));
}

void TabletSeriesViewController::viewDidLoad() {
    WEVViewController::viewDidLoad();
    // The grid is added to view(), so it is built only after the base class has loaded the view.
    configureCollectionView();
    view()->setNeedsUpdateConstraints();
}

void TabletSeriesViewController::configureCollectionView() {
    auto layout = std::make_shared<ui::CollectionViewFlowLayout>();
    // One point between tiles in a row, rows flush; tile and header sizes are fixed here for the
    // screen's life.
    layout->setMinimumInteritemSpacing(1);
    layout->setMinimumLineSpacing(0);
    layout->setItemSize(cellSize());
    layout->setHeaderReferenceSize(headerSize());
    layout->setSectionInset(ui::EdgeInsets{0, 0, 0, NQVLayout::collectionViewRightSideGutterWidth()});

    auto grid = std::make_shared<ui::CollectionView>(ui::Rect(), layout);
    grid->setTranslatesAutoresizingMaskIntoConstraints(false);
    auto self = sharedAs<TabletSeriesViewController>();
    grid->setDelegate(self);
    grid->setDataSource(self);
    grid->setBackgroundColor(ui::Color::clear());
    grid->setClipsToBounds(true);
    grid->registerClass(ui::ViewClass::of<WEVAggregateCollectionViewCell>(), episodeCellId);
    grid->registerClassForSupplementaryView(ui::ViewClass::of<TabletSeriesHeader>(), ui::kCollectionElementKindSectionHeader,
                                            headerCellId);
    collectionView_ = grid;
    view()->addSubview(grid);
    // Below the bars, so that the header's title is not hidden under the navigation bar.
    ui::pinEdgeToSuperviewEdge(*grid, ui::Edge::Left, 0);
    ui::pinEdgeToSuperviewEdge(*grid, ui::Edge::Right, 0);
    ui::pinEdgeToSuperviewEdge(*grid, ui::Edge::Bottom, 0);
    ui::pinToTopLayoutGuide(*grid, topLayoutGuide(), 0);
    // The header's and the tiles' texts are light: the screen lies on the application's dark ground.
    view()->setBackgroundColor(ui::Color::black());
}

void TabletSeriesViewController::viewWillAppear(bool animated) {
    WEVViewController::viewWillAppear(animated);
    // Without a context nothing is loaded or reloaded; the error is only logged.
    if (!context()) {
        platform::logMessage(platform::LogLevel::Error, platform::invalidParameterMessage("self.context"));
        return;
    }
    // A season list that arrived while off screen is shown now.
    if (seasonViewModel_ && collectionView_) collectionView_->reloadData();
    // The series model is built once per screen; later appearances only report the detail event
    // again.
    if (!seriesViewModel_) {
        seriesViewModel_ = SeriesViewModel::initSeriesWithItemIdentifier(item(), context());
        auto weak = weakSelf();
        seriesViewModel_->promise()->done(
            [weak](const None&) {
                auto self = weak.lock();
                if (!self) return;
                self->view()->setNeedsUpdateConstraints();
                const auto& series = self->seriesViewModel_;
                // A season item opens on its own season; any other item opens on the default
                // season.
                long position = SeriesViewModel::defaultSeason();
                if (self->item() && self->item()->isSeason()) position = series->seasonIndexForItem(*self->item());
                // An invalid index, for example from a series with no seasons, ends here without
                // picking a season.
                if (!series->isValidSeason(position)) {
                    // A series without seasons: the grid stays empty.
                    platform::logMessage(platform::LogLevel::Info, "The series has no seasons to show");
                    return;
                }
                self->seasonSelected(position);
            },
            platform::DispatchQueue::main());
    } else {
        // The first appearance reports only after a season arrives (in seasonSelected), since
        // before that there is no series to report.
        reportDetailSelected();
    }
}

void TabletSeriesViewController::reportDetailSelected() {
    // Before any season is current there is no series to report.
    if (!currentSeason_ || !context() || !context()->metrics()) return;
    context()->metrics()->detailSelectedFor(currentSeason_->series(), collectMetricsPathItems());
}

void TabletSeriesViewController::seasonSelected(long position) {
    // An invalid pick is logged and the current season and its tiles stay as they were.
    if (!seriesViewModel_ || !seriesViewModel_->isValidSeason(position)) {
        platform::logMessage(platform::LogLevel::Error, "invalid season");
        return;
    }
    // The latest pick wins: the arrival of a season picked earlier is withdrawn (the catalogue's load
    // itself may serve others and goes on).
    if (seasonLoader_) seasonLoader_->cancel();
    auto weak = weakSelf();
    seasonLoader_ = context()->catalog()->loadSeason(seriesViewModel_->itemForSeasonIndex(position)).done(
        [weak](const std::shared_ptr<const SeasonDataModel>& season) {
            auto self = weak.lock();
            if (!self) return;
            // The handle is cleared before the season is applied, so a later pick does not cancel
            // a load that has already settled.
            self->seasonLoader_.reset();
            self->setCurrentSeason(season);
            self->reportDetailSelected();
        },
        platform::DispatchQueue::main());
}

void TabletSeriesViewController::setCurrentSeason(const std::shared_ptr<const SeasonDataModel>& season) {
    currentSeason_ = season;
    // A season without an item still becomes current (the header's title changes), but the
    // previous season's tiles stay.
    if (season && season->item()) setCurrentlySelectedSeasonItem(season->item());
    view()->setNeedsUpdateConstraints();
}

void TabletSeriesViewController::setCurrentlySelectedSeasonItem(ItemPtr item) {
    currentlySelectedSeasonItem_ = std::move(item);
    // fetchViewModel refuses to start while a handle is held, so the old list load is withdrawn
    // and its handle dropped first.
    if (viewModelLoader_) viewModelLoader_->cancel();
    viewModelLoader_.reset();
    fetchViewModel();
}

void TabletSeriesViewController::fetchViewModel() {
    // A list load already running is not duplicated; with no season item yet there is nothing to
    // load.
    if (viewModelLoader_ || !currentlySelectedSeasonItem_) return;
    if (!context()) {
        platform::logMessage(platform::LogLevel::Error, "Missing Application Context");
        return;
    }
    auto request = AssetCollectionViewModel::assetCollectionWithIdentifier(currentlySelectedSeasonItem_, context(),
                                                                           AssetCollectionViewModel::Flat);
    if (!request) return;
    auto weak = weakSelf();
    auto load = request->then(
        [weak](const AssetCollectionViewModelPtr& list) {
            if (auto self = weak.lock()) {
                // The list replaces the previous season's; a null list empties the grid, since the
                // data source then reports no sections.
                self->seasonViewModel_ = list;
                // Off screen the list is only kept; the next appearance reloads.
                if (self->collectionView_ && self->collectionView_->superview()) self->collectionView_->reloadData();
            }
            return list;
        },
        platform::DispatchQueue::main());
    // Only this load forgets its own handle; a withdrawn one may settle after a newer one began.
    const std::uint64_t number = ++loadCount_;
    viewModelLoader_ = load;
    load.finally(
        [weak, number] {
            auto self = weak.lock();
            if (self && self->loadCount_ == number) self->viewModelLoader_.reset();
        },
        platform::DispatchQueue::main());
}

std::optional<PagePathParts> TabletSeriesViewController::metricsPathItems() const {
    if (!currentSeason_) return std::nullopt;
    // The metrics path is the series name (empty if missing) and the season number as text, e.g.
    // season 3 gives "3"; with no current season there is none.
    return PagePathParts{currentSeason_->seriesName().value_or(""), std::to_string(currentSeason_->seasonNumber())};
}

long TabletSeriesViewController::numberOfSectionsInCollectionView(ui::CollectionView&) {
    // One grid section per section of the season's list; none until a list arrives.
    return seasonViewModel_ ? static_cast<long>(seasonViewModel_->sections().size()) : 0;
}

long TabletSeriesViewController::numberOfItemsInSection(ui::CollectionView&, long section) {
    if (!seasonViewModel_) return 0;
    const auto& sections = seasonViewModel_->sections();
    // Sections outside the list report no tiles.
    if (section < 0 || static_cast<std::size_t>(section) >= sections.size()) return 0;
    return static_cast<long>(sections[static_cast<std::size_t>(section)].size());
}

AssetCollectionItemViewModelPtr TabletSeriesViewController::getItemForIndexPath(const ui::IndexPath& indexPath) const {
    // Negative or out-of-range indices, or no list yet, give null.
    if (!seasonViewModel_ || indexPath.section < 0 || indexPath.item < 0) return nullptr;
    const auto& sections = seasonViewModel_->sections();
    const auto sectionIndex = static_cast<std::size_t>(indexPath.section);
    if (sectionIndex >= sections.size() || static_cast<std::size_t>(indexPath.item) >= sections[sectionIndex].size()) return nullptr;
    return sections[sectionIndex][static_cast<std::size_t>(indexPath.item)];
}

std::shared_ptr<ui::CollectionReusableView> TabletSeriesViewController::viewForSupplementaryElementOfKind(
    ui::CollectionView& grid, const std::string&, const ui::IndexPath& indexPath) {
    // The layout only has section headers.
    auto header = std::dynamic_pointer_cast<TabletSeriesHeader>(
        grid.dequeueReusableSupplementaryView(ui::kCollectionElementKindSectionHeader, headerCellId, indexPath));
    // The header class is registered in configureCollectionView, so a failed cast here breaks that
    // setup.
    NQV_REQUIRE_PARAMETER(header);
    auto weak = weakSelf();
    // The header gets the series name, the series model and the current season's item; its chooser
    // callback holds the screen weakly and maps the chosen season back to an index, which
    // seasonSelected checks.
    header->configureWithTitle(currentSeason_ ? currentSeason_->seriesName().value_or("") : std::string(), seriesViewModel_,
                               currentSeason_ ? currentSeason_->item() : nullptr,
                               [weak](const std::shared_ptr<const ItemIdentifier>& season) {
                                   auto self = weak.lock();
                                   if (!self || !season || !self->seriesViewModel_) return;
                                   self->seasonSelected(self->seriesViewModel_->seasonIndexForItem(*season));
                               });
    return header;
}

std::shared_ptr<ui::CollectionViewCell> TabletSeriesViewController::cellForItemAtIndexPath(ui::CollectionView& grid,
                                                                                          const ui::IndexPath& indexPath) {
    auto entry = getItemForIndexPath(indexPath);
    auto tile = grid.dequeueReusableCellAs<WEVAggregateCollectionViewCell>(episodeCellId, indexPath);
    NQV_REQUIRE_PARAMETER(tile);
    // The tap delegate is set at dequeue time, so a tap before the deferred fill still maps to its
    // entry through the index path.
    tile->setTapDelegate(sharedAs<TabletSeriesViewController>());
    std::weak_ptr<WEVAggregateCollectionViewCell> weakTile = tile;
    auto weak = weakSelf();
    // Filled on the next turn, in the order the tiles were asked for: a reused tile ends with the
    // entry it was asked for last.
    platform::DispatchQueue::main()->async([weakTile, weak, entry] {
        auto filled = weakTile.lock();
        auto self = weak.lock();
        if (!filled || !self || !entry) return;
        // An entry with a data model fills the tile from it, otherwise from the entry itself; the
        // screen's item is the parent.
        if (entry->dataModel()) {
            filled->setDataModel(entry->dataModel(), self->context(), self->item());
        } else {
            filled->setItem(entry, self->context(), self->item());
        }
    });
    return tile;
}

AssetCollectionItemViewModelPtr TabletSeriesViewController::entryForCell(ui::View& cell) const {
    auto* tile = dynamic_cast<ui::CollectionViewCell*>(&cell);
    if (!tile || !collectionView_) return nullptr;
    auto indexPath = collectionView_->indexPathForCell(*tile);
    // A cell no longer in the grid has no index path, so its tap is ignored.
    return indexPath ? getItemForIndexPath(*indexPath) : nullptr;
}

void TabletSeriesViewController::tappedImageForCell(ui::View& cell) {
    auto entry = entryForCell(cell);
    auto selection = delegate();
    if (!entry || !selection) return;
    // Playable episodes play with browse-grid metrics; others open with the series item as parent.
    if (entry->isPlayable()) {
        selection->playVideo(entry, false,
                             VideoMetricsDetails::make(collectMetricsPathItems(), NQVMetricsVideoLocationBrowseGrid, false));
    } else {
        selection->itemSelected(entry, parentItem());
    }
}

void TabletSeriesViewController::tappedMetadataForCell(ui::View& cell) {
    auto entry = entryForCell(cell);
    auto selection = delegate();
    // A metadata tap always opens the entry, even a playable one, with the screen's own item as
    // parent.
    if (entry && selection) selection->itemSelected(entry, item());
}

}  // namespace nqv
