/*
 * Builds a phone home table whose rows are an optional last-played entry followed by the first
 * section of the item's flat asset collection. viewDidLoad creates the table, starts the featured
 * load, sets up the size manager and subscribes fetchLastPlayed to the signed-in flag, while
 * viewWillAppear fetches last-played again and reports the page. Both loads resolve on the main
 * queue through weak pointers, store their result and reload the table, and each fetch cancels the
 * load it replaces. modelForIndexPath is the only mapping from rows to entries, and row counts,
 * cells, heights, selection and cell taps all use it.
 */
#include "Classes/ViewControllers/PhoneWelcomeViewController.hpp"

#include "Classes/Context/ApplicationContext.hpp"
#include "Classes/Metrics/NQVMetrics.hpp"
#include "Classes/Metrics/VideoMetricsDetails.hpp"
#include "Classes/Views/PhoneContinueWatchingCell.hpp"
#include "Classes/Views/WEVAggregateCell.hpp"
#include "Platform/Dispatch/DispatchQueue.hpp"
#include "Platform/Foundation/SystemLog.hpp"
#include "Platform/UIKit/AutoLayout.hpp"

namespace nqv {

namespace ui = platform::ui;

// Cancels any loads still pending when the screen is destroyed.
PhoneWelcomeViewController::~PhoneWelcomeViewController() {
    if (featuredLoader_) featuredLoader_->cancel();
    if (lastPlayedLoader_) lastPlayedLoader_->cancel();
}

void PhoneWelcomeViewController::viewDidLoad() {
    WEVViewController::viewDidLoad();
    // Titles are written light on dark.
    view()->setStyleClass("browseScreen");
    tableView_ = std::make_shared<ui::TableView>();
    tableView_->setTranslatesAutoresizingMaskIntoConstraints(false);
    tableView_->setBackgroundColor(ui::Color::clear());
    view()->addSubview(tableView_);
    auto self = sharedAs<PhoneWelcomeViewController>();
    tableView_->setDataSource(self);
    tableView_->setDelegate(self);
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    ui::pinEdgeToSuperviewEdge(*tableView_, ui::Edge::Left);
    ui::pinEdgeToSuperviewEdge(*tableView_, ui::Edge::Right);
    ui::pinEdgeToSuperviewEdge(*tableView_, ui::Edge::Bottom);
    ui::pinToTopLayoutGuide(*tableView_, topLayoutGuide());
    tableView_->registerClass(ui::ViewClass::of<PhoneContinueWatchingCell>(), PhoneContinueWatchingCell::reuseIdentifier());
    fetchFeatured();
    setupSizeManager();
    if (context()) {
        auto weak = std::weak_ptr<PhoneWelcomeViewController>(self);
        // Each value the observation delivers re-runs fetchLastPlayed, which clears the row or
        // reloads it depending on isSignedIn.
        signedInObservation_ = context()->signedIn().observe([weak](const bool&) {
            if (auto screen = weak.lock()) screen->fetchLastPlayed();
        });
    }
}

void PhoneWelcomeViewController::viewWillAppear(bool animated) {
    WEVViewController::viewWillAppear(animated);
    fetchLastPlayed();
    if (context() && context()->metrics()) context()->metrics()->onPage(collectMetricsPathItems());
}

void PhoneWelcomeViewController::setupSizeManager() {
    // The size manager measures rows by configuring a template cell of the registered class with
    // an entry.
    sizeManager_ = std::make_unique<NQVCellSizeManager>(*tableView_);
    tableView_->registerClass(ui::ViewClass::of<WEVAggregateCell>(), WEVAggregateCell::reuseIdentifier());
    std::weak_ptr<ui::TableView> weakTable = tableView_;
    sizeManager_->registerClass<WEVAggregateCell, AssetCollectionItemViewModelPtr>(
        [weakTable](WEVAggregateCell& cell, const AssetCollectionItemViewModelPtr& entry) {
            auto table = weakTable.lock();
            ui::View& content = cell.contentView();
            // Content width follows the table's current width, or 0 once the table is gone, and
            // the first layout pass applies it before setItem so the measured height reflects that
            // width.
            ui::setDimension(content, ui::Dimension::Width, table ? table->frame().width() : 0);
            content.updateConstraintsIfNeeded();
            content.layoutIfNeeded();
            // No context: the template lays out the entry's kind without a load.
            cell.setItem(entry, nullptr, nullptr);
            content.updateConstraintsIfNeeded();
            content.layoutIfNeeded();
            cell.layoutIfNeeded();
        });
}

void PhoneWelcomeViewController::reloadTable() {
    if (tableView_) tableView_->reloadData();
}

void PhoneWelcomeViewController::fetchFeatured() {
    // Moving out of the optional leaves it engaged with a moved-from value, so the reset on the
    // next line is needed to truly empty it.
    if (auto loader = std::move(featuredLoader_)) loader->cancel();
    featuredLoader_.reset();
    // Without an item, no load starts and any earlier featured entries stay as they are.
    if (!item()) return;
    if (!context()) {
        platform::logMessage(platform::LogLevel::Error, "Missing Application Context");
        return;
    }
    auto request = AssetCollectionViewModel::assetCollectionWithIdentifier(item(), context(), AssetCollectionViewModel::Flat);
    if (!request) return;
    auto weak = std::weak_ptr<PhoneWelcomeViewController>(sharedAs<PhoneWelcomeViewController>());
    auto load = request->then(
        [weak](const AssetCollectionViewModelPtr& list) -> None {
            auto self = weak.lock();
            if (!self) return {};
            std::vector<AssetCollectionItemViewModelPtr> entries;
            // Only the first section is used, and an empty list still stores an empty vector,
            // which marks featured as loaded for the last-played callback.
            if (list && !list->sections().empty()) entries = list->sections().front();
            self->featuredViewModels_ = std::move(entries);
            self->reloadTable();
            return {};
        },
        platform::DispatchQueue::main());
    featuredLoader_ = load;
    // The handle is cleared when the load settles, so the next fetch has nothing to cancel.
    load.finally(
        [weak] {
            if (auto self = weak.lock()) self->featuredLoader_.reset();
        },
        platform::DispatchQueue::main());
}

void PhoneWelcomeViewController::fetchLastPlayed() {
    if (auto loader = std::move(lastPlayedLoader_)) loader->cancel();
    lastPlayedLoader_.reset();
    // When signed out, the continue-watching row goes away at once.
    if (!context() || !context()->isSignedIn()) {
        lastPlayedViewModel_.reset();
        reloadTable();
        return;
    }
    auto weak = std::weak_ptr<PhoneWelcomeViewController>(sharedAs<PhoneWelcomeViewController>());
    lastPlayedLoader_ = LastPlayedViewModel::lastPlayedAssetWithContext(context()).then(
        [weak](const LastPlayedViewModelPtr& entry) -> None {
            auto self = weak.lock();
            if (!self) return {};
            // A null entry, or one without an identifier, keeps whatever entry was stored before.
            if (entry && entry->identifier()) self->lastPlayedViewModel_ = entry;
            // Before the featured load has succeeded its own reload shows the row.
            if (self->featuredViewModels_) self->reloadTable();
            return {};
        },
        platform::DispatchQueue::main());
}

// Example: with a last-played entry and 3 featured entries, row 0 is last-played, row 1 is
// featured[0], row 3 is featured[2], and row 4 gives null.
AssetCollectionItemViewModelPtr PhoneWelcomeViewController::modelForIndexPath(const ui::IndexPath& indexPath) const {
    long row = indexPath.row();
    if (lastPlayedViewModel_) {
        if (row == 0) return lastPlayedViewModel_;
        --row;
    }
    if (!featuredViewModels_ || row < 0 || static_cast<std::size_t>(row) >= featuredViewModels_->size()) return nullptr;
    return (*featuredViewModels_)[static_cast<std::size_t>(row)];
}

long PhoneWelcomeViewController::numberOfRowsInSection(ui::TableView&, long) {
    const long featured = featuredViewModels_ ? static_cast<long>(featuredViewModels_->size()) : 0;
    return featured + (lastPlayedViewModel_ ? 1 : 0);
}

std::shared_ptr<ui::TableViewCell> PhoneWelcomeViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                    const ui::IndexPath& indexPath) {
    auto entry = modelForIndexPath(indexPath);
    // Only the last-played entry is a LastPlayedViewModel, and that is what decides the cell
    // class.
    if (auto lastPlayed = std::dynamic_pointer_cast<LastPlayedViewModel>(entry)) {
        auto cell = table.dequeueReusableCellAs<PhoneContinueWatchingCell>(PhoneContinueWatchingCell::reuseIdentifier(), indexPath);
        cell->titleLabel()->setText(lastPlayed->subtitle().value_or(""));
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        cell->setBackgroundColor(ui::Color::clear());
        // Missing progress shows as 0.
        cell->progressView()->setProgress(static_cast<float>(lastPlayed->progress().value_or(0)));
        return cell;
    }
    auto cell = table.dequeueReusableCellAs<WEVAggregateCell>(WEVAggregateCell::reuseIdentifier(), indexPath);
    cell->setTapDelegate(sharedAs<PhoneWelcomeViewController>());
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    cell->setBackgroundColor(ui::Color::clear());
    cell->contentView().setBackgroundColor(ui::Color::clear());
    std::weak_ptr<WEVAggregateCell> weakCell = cell;
    auto weakSelf = std::weak_ptr<PhoneWelcomeViewController>(sharedAs<PhoneWelcomeViewController>());
    // The entry is applied on a later main-queue turn, and the weak references make that step do
    // nothing if the cell or the screen has gone.
    platform::DispatchQueue::main()->async([weakCell, weakSelf, entry] {
        auto target = weakCell.lock();
        auto self = weakSelf.lock();
        if (!target || !self || !entry) return;
        // An entry's data model, when present, takes precedence over the entry itself.
        if (entry->dataModel()) {
            target->setDataModel(entry->dataModel(), self->context(), self->item());
        } else {
            target->setItem(entry, self->context(), self->item());
        }
    });
    return cell;
}

std::optional<double> PhoneWelcomeViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    auto entry = modelForIndexPath(indexPath);
    if (!entry) return std::nullopt;
    if (std::dynamic_pointer_cast<LastPlayedViewModel>(entry)) return PhoneContinueWatchingCell::cellHeight();
    // Featured heights come from the size manager, and until it exists they are nullopt.
    if (!sizeManager_) return std::nullopt;
    return sizeManager_->sizeForClass(ui::ViewClass::of<WEVAggregateCell>(), entry).height;
}

void PhoneWelcomeViewController::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    auto entry = modelForIndexPath(indexPath);
    auto selection = delegate();
    // Only the continue-watching row reacts to selection; featured rows act through the cell tap
    // callbacks instead.
    if (!entry || !selection || !lastPlayedViewModel_ || !entry->isEqual(*lastPlayedViewModel_)) return;
    selection->playVideo(entry, false,
                         VideoMetricsDetails::make(collectMetricsPathItems(), NQVMetricsVideoLocationBrowseGrid, false, true));
}

// Maps a tapped cell back to its entry through the table's index path, and a view that is not a
// cell of this table gives null.
AssetCollectionItemViewModelPtr PhoneWelcomeViewController::itemForCell(ui::View& cell) const {
    auto* row = dynamic_cast<ui::TableViewCell*>(&cell);
    if (!row || !tableView_) return nullptr;
    auto indexPath = tableView_->indexPathForCell(*row);
    return indexPath ? modelForIndexPath(*indexPath) : nullptr;
}

void PhoneWelcomeViewController::tappedImageForCell(ui::View& cell) {
    auto entry = itemForCell(cell);
    auto selection = delegate();
    if (!entry || !selection) return;
    // A playable entry plays, and any other entry opens under parentItem().
    if (entry->isPlayable()) {
        selection->playVideo(entry, false,
                             VideoMetricsDetails::make(collectMetricsPathItems(), NQVMetricsVideoLocationBrowseGrid, false));
    } else {
        selection->itemSelected(entry, parentItem());
    }
}

void PhoneWelcomeViewController::tappedMetadataForCell(ui::View& cell) {
    auto entry = itemForCell(cell);
    auto selection = delegate();
    if (entry && selection) selection->itemSelected(entry, parentItem());
}

}  // namespace nqv
