/*
 * Shows a series on the phone in one table: a header row with the series and season names, then
 * the current season's episodes as aggregate cells. The first appearance builds the series model
 * once. When it resolves, seasonSelected loads a season, setCurrentSeason turns it into a season
 * item, and fetchViewModel loads that item's episode list into seasonViewModel_ and reloads the
 * table. A newer pick cancels the season and episode loads still pending, and loadCount_ lets only
 * the newest episode load clear its own handle. Cell taps come back through the tap delegate
 * methods, and episode heights come from a size manager that measures an off-screen cell.
 */
#include "Classes/ViewControllers/Phone/SeriesViewController.hpp"

#include "Classes/Context/ApplicationContext.hpp"
#include "Classes/DataLayer/QXCatalog.hpp"
#include "Classes/DataModels/SeasonDataModel.hpp"
#include "Classes/DataModels/ViewTypeParameters.hpp"
#include "Classes/Metrics/NQVMetrics.hpp"
#include "Classes/Metrics/VideoMetricsDetails.hpp"
#include "Classes/ViewControllers/ItemSelectionDelegate.hpp"
#include "Classes/Views/PhoneSeriesHeader.hpp"
#include "Classes/Views/UIView+NQVLayout.hpp"
#include "Classes/Views/WEVAggregateCell.hpp"
#include "Platform/Dispatch/DispatchQueue.hpp"
#include "Platform/Foundation/Precondition.hpp"
#include "Platform/Foundation/SystemLog.hpp"
#include "Platform/Foundation/Text.hpp"
#include "Platform/UIKit/Application.hpp"
#include "Platform/UIKit/AutoLayout.hpp"
#include "Platform/UIKit/Device.hpp"
#include "Platform/UIKit/Window.hpp"

namespace nqv {

namespace ui = platform::ui;

SeriesViewController::~SeriesViewController() {
    // Cancels any season or episode load still pending when the screen goes away.
    if (viewModelLoader_) viewModelLoader_->cancel();
    if (seasonLoader_) seasonLoader_->cancel();
}

void SeriesViewController::setItem(ItemPtr item) {
    WEVViewController::setItem(item);
    // The same item becomes the parent item that image taps on non-playable episodes pass on.
    setParentItem(std::move(item));
}

void SeriesViewController::viewDidLoad() {
    WEVViewController::viewDidLoad();
    tableView_ = std::make_shared<ui::TableView>(ui::Rect(), ui::TableViewStyle::Plain);
    // Laid out by the constraints below rather than by a frame.
    tableView_->setTranslatesAutoresizingMaskIntoConstraints(false);
    auto self = sharedAs<SeriesViewController>();
    tableView_->setDelegate(self);
    tableView_->setDataSource(self);
    tableView_->setBackgroundColor(ui::Color::clear());
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView_->setClipsToBounds(true);
    tableView_->registerClass(ui::ViewClass::of<PhoneSeriesHeader>(), WEVHeaderPlaceholderId);
    view()->addSubview(tableView_);
    // Below the bars, so that the header row's title is not hidden under the navigation bar.
    ui::pinEdgeToSuperviewEdge(*tableView_, ui::Edge::Left, 0);
    ui::pinEdgeToSuperviewEdge(*tableView_, ui::Edge::Right, 0);
    ui::pinEdgeToSuperviewEdge(*tableView_, ui::Edge::Bottom, 0);
    ui::pinToTopLayoutGuide(*tableView_, topLayoutGuide(), 0);
    // The header's and the rows' texts are light: the screen lies on the application's dark ground.
    view()->setBackgroundColor(ui::Color::black());

    sizeManager_ = std::make_unique<NQVCellSizeManager>(*tableView_);
    tableView_->registerClass(ui::ViewClass::of<WEVAggregateCell>(), WEVAggregateCell::reuseIdentifier());
    // Measures an episode at the screen's width. Layout runs before and after setItem so the
    // measured height follows the cell's filled-in content, and the cell is given no context or
    // parent item.
    sizeManager_->registerClass<WEVAggregateCell, AssetCollectionItemViewModelPtr>(
        [](WEVAggregateCell& cell, const AssetCollectionItemViewModelPtr& entry) {
            ui::View& content = cell.contentView();
            ui::setDimension(content, ui::Dimension::Width, ui::Screen::main().bounds().width());
            content.updateConstraintsIfNeeded();
            content.layoutIfNeeded();
            cell.setItem(entry, nullptr, nullptr);
            content.updateConstraintsIfNeeded();
            content.layoutIfNeeded();
            cell.layoutIfNeeded();
        });
    view()->setNeedsUpdateConstraints();
}

void SeriesViewController::viewWillAppear(bool animated) {
    WEVViewController::viewWillAppear(animated);
    // Without a context nothing is loaded; the screen stays with whatever the table already shows.
    if (!context()) {
        platform::logMessage(platform::LogLevel::Error, platform::invalidParameterMessage("self.context"));
        return;
    }
    // A returning screen that already has episodes redraws them.
    if (seasonViewModel_ && tableView_) tableView_->reloadData();
    // The series model is made only once, so later appearances just report the detail selection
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
                long position = SeriesViewModel::defaultSeason();
                // For a season item, that season opens instead of the default.
                if (self->item() && self->item()->isSeason()) position = series->seasonIndexForItem(*self->item());
                if (!series->isValidSeason(position)) {
                    // A series without seasons: an empty header and no episode rows.
                    platform::logMessage(platform::LogLevel::Info, "The series has no seasons to show");
                    if (self->tableView_) self->tableView_->reloadData();
                    return;
                }
                // seasonSelected loads the season, and its completion reports the detail selection
                // for the first appearance.
                self->seasonSelected(position);
            },
            platform::DispatchQueue::main());
    } else {
        reportDetailSelected();
    }
}

void SeriesViewController::reportDetailSelected() {
    if (!currentSeason_ || !context() || !context()->metrics()) return;
    context()->metrics()->detailSelectedFor(currentSeason_->series(), collectMetricsPathItems());
}

void SeriesViewController::seasonSelected(long position) {
    if (!seriesViewModel_ || !seriesViewModel_->isValidSeason(position)) {
        platform::logMessage(platform::LogLevel::Error, "invalid season");
        return;
    }
    // The latest pick wins: the arrival of a season picked earlier is withdrawn (the catalogue's load
    // itself may serve others and goes on).
    if (seasonLoader_) seasonLoader_->cancel();
    auto weak = weakSelf();
    // Loads the catalogue's data for the season item at this position; the handle is what the next
    // pick or the destructor cancels.
    seasonLoader_ = context()->catalog()->loadSeason(seriesViewModel_->itemForSeasonIndex(position)).done(
        [weak](const std::shared_ptr<const SeasonDataModel>& season) {
            auto self = weak.lock();
            if (!self) return;
            // The handle is cleared first, since this load is finished and must not be cancelled
            // later.
            self->seasonLoader_.reset();
            self->setCurrentSeason(season);
            // Only the header section reloads here; the episodes follow when fetchViewModel's load
            // reloads the table.
            if (self->tableView_) self->tableView_->reloadSections({0}, ui::TableViewRowAnimation::Automatic);
            self->reportDetailSelected();
        },
        platform::DispatchQueue::main());
}

void SeriesViewController::setCurrentSeason(const std::shared_ptr<const SeasonDataModel>& season) {
    // A null season is still stored, which clears the series name in the header and the metrics
    // path.
    currentSeason_ = season;
    if (!season || !season->item()) return;
    // The season's episodes are a list of its own, scrolled sideways wherever a presenter shows it.
    auto seasonItem = ItemIdentifier::initWithItemIdentifier(*season->item());
    auto parameters = std::make_shared<ViewTypeParameters>();
    parameters->setScrollDirection(1);
    seasonItem->setViewParameters(parameters);
    setCurrentlySelectedSeasonItem(seasonItem);
    view()->setNeedsLayout();
}

void SeriesViewController::setCurrentlySelectedSeasonItem(ItemPtr item) {
    // The pending episode load is cancelled and forgotten so that fetchViewModel's guard lets a
    // new one start.
    if (viewModelLoader_) viewModelLoader_->cancel();
    viewModelLoader_.reset();
    currentlySelectedSeasonItem_ = std::move(item);
    fetchViewModel();
}

void SeriesViewController::fetchViewModel() {
    // While a load is in flight, or with no season item, a direct call does nothing.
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
                self->seasonViewModel_ = list;
                // The table reloads only while it is on screen; viewWillAppear reloads it on
                // return.
                if (self->tableView_ && self->tableView_->superview()) self->tableView_->reloadData();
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

void SeriesViewController::seasonSelectorTapped() {
    // With one season or none there is nothing to pick, and the header's selector is off as well.
    if (!seriesViewModel_ || seriesViewModel_->numberOfSeasons() <= 1) return;
    auto* window = ui::Application::shared().keyWindow();
    if (!window) return;
    auto picker = std::make_shared<WEVListSelectionViewController>();
    picker->view()->setAlpha(0);
    // Converts the season position into the picker's zero-based index, so position 1 highlights
    // row 0; with no season item, row 0.
    const long highlighted = currentlySelectedSeasonItem_ ? seriesViewModel_->seasonIndexForItem(*currentlySelectedSeasonItem_) - 1 : 0;
    auto weak = weakSelf();
    picker->configureWithOptions(seriesViewModel_->seasonDisplayNames().value_or(std::vector<std::string>{}), highlighted, 0,
                                 [weak](long index, const std::string&) {
                                     auto self = weak.lock();
                                     if (!self) return;
                                     // The picker's index is zero-based, so row 0 becomes position
                                     // 1.
                                     self->seasonSelected(index + 1);
                                     // Moving the picker out clears the member while the local
                                     // copy keeps it alive for the deferred release below.
                                     if (auto shown = std::move(self->seasonSelectionVC_)) {
                                         shown->hide();
                                         // The picker is still calling out: it goes on the next turn.
                                         platform::DispatchQueue::main()->async([shown] {});
                                     }
                                 });
    // The picker covers the whole key window and starts transparent until show runs.
    window->addSubview(picker->view());
    ui::pinEdgesToSuperviewEdges(*picker->view());
    picker->show();
    seasonSelectionVC_ = picker;
}

std::optional<PagePathParts> SeriesViewController::metricsPathItems() const {
    if (!currentSeason_) return std::nullopt;
    // Series name (empty if missing) and season number as text; with no season loaded there is no
    // path.
    return PagePathParts{currentSeason_->seriesName().value_or(""), std::to_string(currentSeason_->seasonNumber())};
}

long SeriesViewController::numberOfRowsInSection(ui::TableView&, long section) {
    // Section 0 is the single header row; section n lists the episodes in group n-1 of the
    // season's list, so section 1 reads group 0.
    if (section == 0) return 1;
    if (!seasonViewModel_) return 0;
    const auto& sections = seasonViewModel_->sections();
    if (section - 1 < 0 || static_cast<std::size_t>(section - 1) >= sections.size()) return 0;
    return static_cast<long>(sections[static_cast<std::size_t>(section - 1)].size());
}

AssetCollectionItemViewModelPtr SeriesViewController::getItemForIndexPath(const ui::IndexPath& indexPath) const {
    // Returns nullptr for the header section, before the list arrives, and for any index outside
    // the list.
    if (!seasonViewModel_ || indexPath.section < 1 || indexPath.row() < 0) return nullptr;
    const auto& sections = seasonViewModel_->sections();
    const auto sectionIndex = static_cast<std::size_t>(indexPath.section - 1);
    if (sectionIndex >= sections.size() || static_cast<std::size_t>(indexPath.row()) >= sections[sectionIndex].size()) return nullptr;
    return sections[sectionIndex][static_cast<std::size_t>(indexPath.row())];
}

std::shared_ptr<ui::TableViewCell> SeriesViewController::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) {
    if (indexPath.section != 0) return episodeCellForindexPath(table, indexPath);
    auto header = table.dequeueReusableCellAs<PhoneSeriesHeader>(WEVHeaderPlaceholderId, indexPath);
    NQV_REQUIRE_PARAMETER(header);
    const long position = currentlySelectedSeasonItem_ && seriesViewModel_
                              ? seriesViewModel_->seasonIndexForItem(*currentlySelectedSeasonItem_)
                              : SeriesViewModel::defaultSeason();
    // The season's name comes from its own number; before the seasons arrive it names position 1.
    std::string seasonName = seriesViewModel_ && seriesViewModel_->isValidSeason(position)
                                 ? seriesViewModel_->displayNameForSeasonAtPosition(position)
                                 : SeriesViewModel::displayNameForSeason(position);
    auto weak = weakSelf();
    header->configureWithTitle(currentSeason_ ? currentSeason_->seriesName().value_or("") : std::string(),
                               platform::unicode::uppercased(seasonName),
                               seriesViewModel_ && seriesViewModel_->numberOfSeasons() > 1, [weak] {
                                   if (auto self = weak.lock()) self->seasonSelectorTapped();
                               });
    header->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    return header;
}

std::shared_ptr<ui::TableViewCell> SeriesViewController::episodeCellForindexPath(ui::TableView& table,
                                                                                const ui::IndexPath& indexPath) {
    auto entry = getItemForIndexPath(indexPath);
    // Both the tap delegate and a deferred fill-in are attached to each dequeued cell.
    auto customCell = table.dequeueReusableCellAs<WEVAggregateCell>(WEVAggregateCell::reuseIdentifier(), indexPath);
    NQV_REQUIRE_PARAMETER(customCell);
    customCell->setTapDelegate(sharedAs<SeriesViewController>());
    std::weak_ptr<WEVAggregateCell> weakCell = customCell;
    auto weak = weakSelf();
    // The cell is filled on a later main-queue turn, holding both the cell and the screen weakly;
    // a freed cell, a freed screen or a null entry skips it.
    platform::DispatchQueue::main()->async([weakCell, weak, entry] {
        auto cell = weakCell.lock();
        auto self = weak.lock();
        if (!cell || !self || !entry) return;
        // An entry that has a data model is shown from that model; otherwise it is shown from the
        // entry itself.
        if (entry->dataModel()) {
            cell->setDataModel(entry->dataModel(), self->context(), self->item());
        } else {
            cell->setItem(entry, self->context(), self->item());
        }
    });
    return customCell;
}

std::optional<double> SeriesViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    // The header has a fixed layout height; episode rows are measured.
    if (indexPath.section == 0) return NQVLayout::seriesLandingHeaderHeight();
    auto entry = getItemForIndexPath(indexPath);
    // No measurement is possible without the size manager or an entry, so the table gets no
    // explicit height.
    if (!sizeManager_ || !entry) return std::nullopt;
    return sizeManager_->sizeForClass(ui::ViewClass::of<WEVAggregateCell>(), entry).height;
}

AssetCollectionItemViewModelPtr SeriesViewController::entryForCell(ui::View& cell) const {
    // Views that are not table cells, or cells no longer in the table, map to no entry.
    auto* row = dynamic_cast<ui::TableViewCell*>(&cell);
    if (!row || !tableView_) return nullptr;
    auto indexPath = tableView_->indexPathForCell(*row);
    return indexPath ? getItemForIndexPath(*indexPath) : nullptr;
}

void SeriesViewController::tappedImageForCell(ui::View& cell) {
    auto entry = entryForCell(cell);
    auto selection = delegate();
    if (!entry || !selection) return;
    if (entry->isPlayable()) {
        // A playable episode starts playing, with the current metrics path and the browse-grid
        // location; any other episode opens with the parent item.
        selection->playVideo(entry, false,
                             VideoMetricsDetails::make(collectMetricsPathItems(), NQVMetricsVideoLocationBrowseGrid, false));
    } else {
        selection->itemSelected(entry, parentItem());
    }
}

void SeriesViewController::tappedMetadataForCell(ui::View& cell) {
    auto entry = entryForCell(cell);
    auto selection = delegate();
    // A metadata tap always opens the episode, passing the screen's item rather than the parent
    // item.
    if (entry && selection) selection->itemSelected(entry, item());
}

}  // namespace nqv
