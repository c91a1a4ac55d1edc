/*
 * Shows one item's asset list as a table of aggregate rows. loadView makes the table this screen's
 * view, with this object as its data source and delegate. setItem sets up the size manager,
 * withdraws any pending load and calls fetchViewModel. That chains a main-queue success step
 * (store, filter, reload) and a failure step (retry alert), and trackLoad keeps the handle,
 * numbered by loadCount_. Row heights come from a template cell in NQVCellSizeManager, and cell
 * taps come back through itemForCell to the selection delegate.
 */
#include "Classes/ViewControllers/WEVAssetTableViewDelegate.hpp"

#include "Classes/DataModels/NSArray+Filtering.hpp"
#include "Classes/Metrics/VideoMetricsDetails.hpp"
#include "Classes/ViewControllers/ItemSelectionDelegate.hpp"
#include "Classes/Views/WEVAggregateCell.hpp"
#include "Platform/Foundation/Precondition.hpp"
#include "Platform/Foundation/StringTable.hpp"
#include "Platform/Foundation/SystemLog.hpp"
#include "Platform/Foundation/TextFormat.hpp"
#include "Platform/UIKit/AutoLayout.hpp"
#include "Platform/UIKit/Device.hpp"

namespace nqv {

namespace ui = platform::ui;

// Withdraws a load that is still pending when the presenter goes away.
WEVAssetTableViewDelegate::~WEVAssetTableViewDelegate() { cancelPendingLoad(); }

void WEVAssetTableViewDelegate::loadView() {
    // tableView_ exists only from here on, so anything that needs the table must run after the
    // view loads.
    tableView_ = std::make_shared<ui::TableView>();
    tableView_->setTranslatesAutoresizingMaskIntoConstraints(false);
    auto self = sharedAs<WEVAssetTableViewDelegate>();
    tableView_->setDataSource(self);
    tableView_->setDelegate(self);
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    setView(tableView_);
}

void WEVAssetTableViewDelegate::viewDidLoad() {
    WEVViewController::viewDidLoad();
    // setItem may run before the view loads, when the table is still null, so the size manager is
    // set up again here; a second call does nothing.
    setupSizeManager();
}

void WEVAssetTableViewDelegate::viewWillAppear(bool animated) {
    WEVViewController::viewWillAppear(animated);
    // A list that arrived while the table was in no view hierarchy is shown now.
    if (viewModel_ && tableView_) tableView_->reloadData();
}

std::shared_ptr<ui::ScrollView> WEVAssetTableViewDelegate::groupView() {
    // Called for its effect: loading the view creates tableView_.
    view();
    return tableView_;
}

void WEVAssetTableViewDelegate::setItem(ItemPtr item) {
    WEVViewController::setItem(std::move(item));
    setupSizeManager();
    cancelPendingLoad();
    fetchViewModel();
}

void WEVAssetTableViewDelegate::cancelPendingLoad() {
    // Moving from an optional leaves it engaged, so the reset below is what clears the handle.
    if (auto loader = std::move(viewModelLoader_)) loader->cancel();
    viewModelLoader_.reset();
}

void WEVAssetTableViewDelegate::trackLoad(const Promise<AssetCollectionViewModelPtr>& load) {
    // Example: loads 1 and 2 are started in turn; when load 1 finishes late, its check sees 2 and
    // leaves load 2's handle alone.
    const std::uint64_t number = ++loadCount_;
    auto weakSelf = std::weak_ptr<WEVAssetTableViewDelegate>(sharedAs<WEVAssetTableViewDelegate>());
    viewModelLoader_ = load;
    load.finally(
        [weakSelf, number] {
            auto self = weakSelf.lock();
            // A withdrawn load settles late; it must not forget the handle of the load that replaced it.
            if (self && self->loadCount_ == number) self->viewModelLoader_.reset();
        },
        platform::DispatchQueue::main());
}

void WEVAssetTableViewDelegate::fetchViewModel() {
    // While a handle is held, this returns at once; setItem and Retry withdraw the old load first
    // for that reason.
    if (viewModelLoader_ || !item()) return;
    if (!context()) {
        platform::logMessage(platform::LogLevel::Error, "Missing Application Context");
        return;
    }
    auto request = AssetCollectionViewModel::assetCollectionWithIdentifier(item(), context(), AssetCollectionViewModel::Flat);
    if (!request) return;
    auto weakSelf = std::weak_ptr<WEVAssetTableViewDelegate>(sharedAs<WEVAssetTableViewDelegate>());
    // The success step returns the list and the failure step returns the error, so the chained
    // load settles as the request did.
    auto load = request->then(
        [weakSelf](const AssetCollectionViewModelPtr& list) -> AssetCollectionViewModelPtr {
            if (auto self = weakSelf.lock()) {
                self->viewModel_ = list;
                // Filtered before the reload, so rows never show the unfiltered list.
                self->filterDataSource();
                if (self->tableView_ && self->tableView_->superview()) self->tableView_->reloadData();
            }
            return list;
        },
        [weakSelf](const platform::ErrorPtr& error) -> Outcome<AssetCollectionViewModelPtr> {
            if (auto self = weakSelf.lock()) self->showRetryAlert(error);
            return error;
        },
        platform::DispatchQueue::main());
    trackLoad(load);
    // The delegate is given the chained load, so its indicator can cover the success or failure
    // step as well.
    if (auto selection = delegate()) selection->presentLoadingIndicatorWhileProcessingPromise(load.core());
}

void WEVAssetTableViewDelegate::showRetryAlert(const platform::ErrorPtr& error) {
    // A null error puts an empty string into the message.
    auto message = platform::formatText(platform::localizedString("Sorry. Your request failed. \nerror code: (%@)"),
                                        {error ? error->localizedDescription() : std::string()});
    // This presenter is the alert's delegate: "Do Nothing" is the cancel button and "Retry" is the
    // only other button.
    auto alert = ui::AlertView::make(platform::localizedString("Problem completing your request"), message,
                                     sharedAs<WEVAssetTableViewDelegate>(), platform::localizedString("Do Nothing"),
                                     {platform::localizedString("Retry")});
    alert->show();
}

void WEVAssetTableViewDelegate::clickedButtonAtIndex(ui::AlertView& alert, long buttonIndex) {
    // Any button other than cancel is Retry; the pending load is withdrawn so that fetchViewModel
    // is not stopped by its handle.
    if (buttonIndex == alert.cancelButtonIndex()) return;
    cancelPendingLoad();
    fetchViewModel();
}

void WEVAssetTableViewDelegate::filterDataSource() {
    if (!viewModel_ || !item()) return;
    auto parameters = item()->viewParameters();
    // With no parameters, or when playable() tests false, the list stays as loaded.
    if (!parameters || !parameters->playable()) return;
    AssetCollectionViewModel::Sections filtered;
    for (const auto& section : viewModel_->sections()) {
        // Each section is filtered in place of itself, so the section count stays the same and an
        // emptied section shows no rows.
        filtered.push_back(itemsMatchingPlayableSettingInParameters(section, parameters));
    }
    viewModel_->setSections(std::move(filtered));
}

void WEVAssetTableViewDelegate::setupSizeManager() {
    // Needs the table, and runs only once per presenter.
    if (!tableView_ || sizeManager_) return;
    sizeManager_ = std::make_unique<NQVCellSizeManager>(*tableView_);
    tableView_->registerClass(ui::ViewClass::of<WEVAggregateCell>(), WEVAggregateCell::reuseIdentifier());
    // The template is measured with the width set to the screen's width, and layout passes run
    // before and after the entry is applied, so the measured height fits the filled content.
    sizeManager_->registerClass<WEVAggregateCell, AssetCollectionItemViewModelPtr>(
        [](WEVAggregateCell& cell, const AssetCollectionItemViewModelPtr& entry) {
            ui::View& content = cell.contentView();
            ui::setDimension(content, ui::Dimension::Width, ui::Screen::main().bounds().width());
            content.updateConstraintsIfNeeded();
            content.layoutIfNeeded();
            // No context: the template shows the entry's kind and proportions without a load.
            cell.setItem(entry, nullptr, nullptr);
            content.updateConstraintsIfNeeded();
            content.layoutIfNeeded();
            cell.layoutIfNeeded();
        });
}

AssetCollectionItemViewModelPtr WEVAssetTableViewDelegate::getItemForIndexPath(const ui::IndexPath& indexPath) const {
    if (!viewModel_ || indexPath.section < 0 || indexPath.row() < 0) return nullptr;
    const auto& sections = viewModel_->sections();
    if (static_cast<std::size_t>(indexPath.section) >= sections.size()) return nullptr;
    const auto& section = sections[static_cast<std::size_t>(indexPath.section)];
    if (static_cast<std::size_t>(indexPath.row()) >= section.size()) return nullptr;
    return section[static_cast<std::size_t>(indexPath.row())];
}

long WEVAssetTableViewDelegate::numberOfSectionsInTableView(ui::TableView&) {
    return viewModel_ ? static_cast<long>(viewModel_->sections().size()) : 0;
}

long WEVAssetTableViewDelegate::numberOfRowsInSection(ui::TableView&, long section) {
    if (!viewModel_ || section < 0 || static_cast<std::size_t>(section) >= viewModel_->sections().size()) return 0;
    return static_cast<long>(viewModel_->sections()[static_cast<std::size_t>(section)].size());
}

std::shared_ptr<ui::TableViewCell> WEVAssetTableViewDelegate::cellForRowAtIndexPath(ui::TableView& table,
                                                                                   const ui::IndexPath& indexPath) {
    auto entry = getItemForIndexPath(indexPath);
    auto customCell = table.dequeueReusableCellAs<WEVAggregateCell>(WEVAggregateCell::reuseIdentifier(), indexPath);
    NQV_REQUIRE_PARAMETER(customCell);
    // Taps on the row come back to tappedImageForCell and tappedMetadataForCell.
    customCell->setTapDelegate(sharedAs<WEVAssetTableViewDelegate>());
    // The rows write light text; the host's background shows through them.
    customCell->setBackgroundColor(ui::Color::clear());
    customCell->contentView().setBackgroundColor(ui::Color::clear());
    // Filled on the next main-queue turn, after the table has taken the cell.
    std::weak_ptr<WEVAggregateCell> weakCell = customCell;
    auto weakSelf = std::weak_ptr<WEVAssetTableViewDelegate>(sharedAs<WEVAssetTableViewDelegate>());
    // Weak references mean a cell or presenter gone before the next turn gets nothing; a null
    // entry leaves the cell unfilled.
    platform::DispatchQueue::main()->async([weakCell, weakSelf, entry] {
        auto cell = weakCell.lock();
        auto self = weakSelf.lock();
        if (!cell || !self || !entry) return;
        if (entry->dataModel()) {
            cell->setDataModel(entry->dataModel(), self->context(), self->item());
        } else {
            cell->setItem(entry, self->context(), self->item());
        }
    });
    return customCell;
}

std::optional<double> WEVAssetTableViewDelegate::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    auto entry = getItemForIndexPath(indexPath);
    // Before the view loads, or for a path outside the list, no height is given.
    if (!sizeManager_ || !entry) return std::nullopt;
    // The estimate also calls this, so estimated and final heights are the same.
    return sizeManager_->sizeForClass(ui::ViewClass::of<WEVAggregateCell>(), entry).height;
}

AssetCollectionItemViewModelPtr WEVAssetTableViewDelegate::itemForCell(ui::View& cell) const {
    auto* row = dynamic_cast<ui::TableViewCell*>(&cell);
    // A view that is not a table cell, or a missing table, gives null; so does a cell the table no
    // longer places.
    if (!row || !tableView_) return nullptr;
    auto indexPath = tableView_->indexPathForCell(*row);
    return indexPath ? getItemForIndexPath(*indexPath) : nullptr;
}

void WEVAssetTableViewDelegate::tappedImageForCell(ui::View& cell) {
    auto entry = itemForCell(cell);
    auto selection = delegate();
    if (!entry || !selection) return;
    // Playable entries are played with browse-grid metrics; every other entry is opened with this
    // presenter's item as parent.
    if (entry->isPlayable()) {
        selection->playVideo(entry, false, VideoMetricsDetails::make(std::nullopt, NQVMetricsVideoLocationBrowseGrid, false));
    } else {
        selection->itemSelected(entry, item());
    }
}

void WEVAssetTableViewDelegate::tappedMetadataForCell(ui::View& cell) {
    auto entry = itemForCell(cell);
    auto selection = delegate();
    // A tap on the metadata always opens the entry, even a playable one.
    if (entry && selection) selection->itemSelected(entry, item());
}

}  // namespace nqv
