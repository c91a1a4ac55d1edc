/*
 * Shows one item's asset list as a single row of tiles in a collection view. viewDidLoad builds a
 * snapped flow layout and a collection view pinned to this screen's edges, and makes this object
 * their delegate and data source. setItem withdraws any pending load and calls fetchViewModel. On
 * the main queue, that load stores the list and reloads only if the collection view is in a
 * hierarchy; otherwise viewWillAppear does the reload. loadCount_ numbers each load, so a
 * withdrawn load that settles late leaves the newer handle in place.
 */
#include "Classes/ViewControllers/WEVAssetCollectionViewDelegate.hpp"

#include "Classes/Views/WEVAggregateCollectionViewCell.hpp"
#include "Platform/Dispatch/DispatchQueue.hpp"
#include "Platform/Foundation/Precondition.hpp"
#include "Platform/Foundation/SystemLog.hpp"
#include "Platform/UIKit/AutoLayout.hpp"

namespace nqv {

namespace ui = platform::ui;

// Withdraws a load that is still pending when the presenter goes away.
WEVAssetCollectionViewDelegate::~WEVAssetCollectionViewDelegate() { cancelPendingLoad(); }

void WEVAssetCollectionViewDelegate::viewDidLoad() {
    WEVViewController::viewDidLoad();
    // The missing item is only logged; the rest of the setup goes on, and with no parameters the
    // row is horizontal.
    if (!item()) platform::logMessage(platform::LogLevel::Error, "Invalid parameter not satisfying: _item");
    layout_ = std::make_shared<NQVSnappedFlowLayout>();
    const auto parameters = item() ? item()->viewParameters() : nullptr;
    // The row is vertical only when parameters exist and their direction is 0; for example, a
    // direction of 1 or absent parameters gives a horizontal row.
    layout_->setScrollDirection(parameters && parameters->scrollDirection() == 0 ? ui::ScrollDirection::Vertical
                                                                                  : ui::ScrollDirection::Horizontal);
    layout_->setMinimumInteritemSpacing(0);
    layout_->setMinimumLineSpacing(kLineSpacing);
    collectionView_ = std::make_shared<ui::CollectionView>(ui::Rect(), layout_);
    collectionView_->setTranslatesAutoresizingMaskIntoConstraints(false);
    view()->addSubview(collectionView_);
    ui::pinEdgesToSuperviewEdges(*collectionView_);
    // sharedAs needs the presenter to be owned by a shared_ptr by the time its view loads.
    auto self = sharedAs<WEVAssetCollectionViewDelegate>();
    collectionView_->setDelegate(self);
    collectionView_->setDataSource(self);
    // Registered here so that every dequeue in cellForItemAtIndexPath finds the class.
    collectionView_->registerClass(ui::ViewClass::of<WEVAggregateCollectionViewCell>(),
                                   WEVAggregateCollectionViewCell::reuseIdentifier());
}

void WEVAssetCollectionViewDelegate::viewWillAppear(bool animated) {
    WEVViewController::viewWillAppear(animated);
    // A list that arrived before the view was on screen is shown now.
    if (viewModel_ && collectionView_) collectionView_->reloadData();
}

std::shared_ptr<ui::ScrollView> WEVAssetCollectionViewDelegate::groupView() {
    // Called for its effect: collectionView_ is made in viewDidLoad, so without a loaded view this
    // would return null.
    view();
    return collectionView_;
}

void WEVAssetCollectionViewDelegate::setItem(ItemPtr item) {
    // The base stores the item first, so the load below reads the new item; the old list stays on
    // screen until the new one arrives.
    WEVViewController::setItem(std::move(item));
    cancelPendingLoad();
    fetchViewModel();
}

void WEVAssetCollectionViewDelegate::cancelPendingLoad() {
    // Moving from an optional leaves it engaged, so the reset below is what marks that no load is
    // pending.
    if (auto loader = std::move(viewModelLoader_)) loader->cancel();
    viewModelLoader_.reset();
}

void WEVAssetCollectionViewDelegate::fetchViewModel() {
    // A pending handle makes this a no-op, so callers that want a fresh load must withdraw the old
    // one first, as setItem does.
    if (viewModelLoader_ || !item()) return;
    if (!context()) {
        platform::logMessage(platform::LogLevel::Error, "Missing Application Context");
        return;
    }
    auto request = AssetCollectionViewModel::assetCollectionWithIdentifier(item(), context(), AssetCollectionViewModel::Flat);
    // A null request starts nothing and leaves isLoading false.
    if (!request) return;
    // Example: the first load gets 1; if setItem starts load 2 before load 1 settles, load 1's
    // finally sees 2 and keeps the newer handle.
    const std::uint64_t number = ++loadCount_;
    auto weakSelf = std::weak_ptr<WEVAssetCollectionViewDelegate>(sharedAs<WEVAssetCollectionViewDelegate>());
    // Only a success handler is given, so a failure leaves viewModel_ holding the previous list.
    auto load = request->then(
        [weakSelf](const AssetCollectionViewModelPtr& list) -> None {
            if (auto self = weakSelf.lock()) {
                self->viewModel_ = list;
                // Outside a view hierarchy the reload waits for viewWillAppear.
                if (self->collectionView_ && self->collectionView_->superview()) self->collectionView_->reloadData();
            }
            return {};
        },
        platform::DispatchQueue::main());
    viewModelLoader_ = load;
    load.finally(
        [weakSelf, number] {
            auto self = weakSelf.lock();
            // A withdrawn load settles late; it must not forget the load that replaced it.
            if (self && self->loadCount_ == number) self->viewModelLoader_.reset();
        },
        platform::DispatchQueue::main());
}

AssetCollectionItemViewModelPtr WEVAssetCollectionViewDelegate::getItemForIndexPath(const ui::IndexPath& indexPath) const {
    // Out-of-range or negative paths give null, e.g. section 1 of a one-section list.
    if (!viewModel_ || indexPath.section < 0 || indexPath.row() < 0) return nullptr;
    const auto& sections = viewModel_->sections();
    if (static_cast<std::size_t>(indexPath.section) >= sections.size()) return nullptr;
    const auto& section = sections[static_cast<std::size_t>(indexPath.section)];
    if (static_cast<std::size_t>(indexPath.row()) >= section.size()) return nullptr;
    return section[static_cast<std::size_t>(indexPath.row())];
}

long WEVAssetCollectionViewDelegate::numberOfSectionsInCollectionView(ui::CollectionView&) {
    // No sections before the first list arrives, so the row starts empty.
    return viewModel_ ? static_cast<long>(viewModel_->sections().size()) : 0;
}

long WEVAssetCollectionViewDelegate::numberOfItemsInSection(ui::CollectionView&, long section) {
    if (!viewModel_ || section < 0 || static_cast<std::size_t>(section) >= viewModel_->sections().size()) return 0;
    return static_cast<long>(viewModel_->sections()[static_cast<std::size_t>(section)].size());
}

std::shared_ptr<ui::CollectionViewCell> WEVAssetCollectionViewDelegate::cellForItemAtIndexPath(ui::CollectionView& view,
                                                                                              const ui::IndexPath& indexPath) {
    auto entry = getItemForIndexPath(indexPath);
    auto customCell = view.dequeueReusableCellAs<WEVAggregateCollectionViewCell>(
        WEVAggregateCollectionViewCell::reuseIdentifier(), indexPath);
    NQV_REQUIRE_PARAMETER(customCell);
    // Filled on the next main-queue turn, after the collection view has taken the cell.
    std::weak_ptr<WEVAggregateCollectionViewCell> weakCell = customCell;
    auto weakSelf = std::weak_ptr<WEVAssetCollectionViewDelegate>(sharedAs<WEVAssetCollectionViewDelegate>());
    // Weak references: if the cell or presenter is gone by the next turn, nothing is filled; a
    // null entry leaves the dequeued cell as it is.
    platform::DispatchQueue::main()->async([weakCell, weakSelf, entry] {
        auto cell = weakCell.lock();
        auto self = weakSelf.lock();
        if (!cell || !self || !entry) return;
        cell->setParentScrollDirection(1);
        // An entry with a data model is shown from that model; any other entry is shown from the
        // entry itself.
        if (entry->dataModel()) {
            cell->setDataModel(entry->dataModel(), self->context(), self->item());
        } else {
            cell->setItem(entry, self->context(), self->item());
        }
    });
    return customCell;
}

void WEVAssetCollectionViewDelegate::didSelectItemAtIndexPath(ui::CollectionView&, const ui::IndexPath& indexPath) {
    auto entry = getItemForIndexPath(indexPath);
    auto selection = delegate();
    // A tap opens the entry with this presenter's item as parent; nothing is played here.
    if (entry && selection) selection->itemSelected(entry, item());
}

std::optional<ui::Size> WEVAssetCollectionViewDelegate::sizeForItemAtIndexPath(ui::CollectionView&, ui::CollectionViewLayout&,
                                                                               const ui::IndexPath&) {
    // Used only when both sides are positive; e.g. a width of 0 falls back to 320 by 244.
    if (preferredCellSize_ && preferredCellSize_->width > 0 && preferredCellSize_->height > 0) return preferredCellSize_;
    // The flag limits the log to once per presenter, although this runs for every tile.
    if (!reportedMissingSize_) {
        reportedMissingSize_ = true;
        platform::logMessage(platform::LogLevel::Error, "expected preferredCellSize to be set");
    }
    return kFallbackCellSize;
}

}  // namespace nqv
