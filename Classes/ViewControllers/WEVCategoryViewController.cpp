/*
 * Shows a category page as a two-section collection view. Section 0 is one row hosting a carousel
 * controller built from the first menu entry. Section 1 is the grid of the chosen sub-category
 * under a sticky header whose segmented control switches sub-categories. Loading runs in a chain:
 * setItem fetches the page menu into sections_, the second entry's submenu becomes categories_ and
 * its titled entries the segments, and each segment loads a flat and an alphabetical list
 * together. The flat list fills the grid and the alphabetical one drives a vertical index strip
 * that fades in once the carousel has scrolled out of view. Cell taps and carousel intents are
 * forwarded to delegate().
 */
#include "Classes/ViewControllers/WEVCategoryViewController.hpp"

#include <algorithm>

#include "Classes/Context/ApplicationContext.hpp"
#include "Classes/DataLayer/QXCatalog.hpp"
#include "Classes/DataModels/ImageList.hpp"
#include "Classes/DataModels/ViewTypeParameters.hpp"
#include "Classes/Metrics/NQVMetrics.hpp"
#include "Classes/Metrics/VideoMetricsDetails.hpp"
#include "Classes/Views/SubCategoriesSectionHeader.hpp"
#include "Classes/Views/ViewControllerCollectionViewCell.hpp"
#include "Classes/Views/WEVAggregateCollectionViewCell.hpp"
#include "Platform/Dispatch/DispatchQueue.hpp"
#include "Platform/Foundation/SystemLog.hpp"
#include "Platform/UIKit/AutoLayout.hpp"

namespace nqv {

namespace ui = platform::ui;

namespace {

// Vertical gap between grid rows.
constexpr double kCategoryLineSpacing = 8;

// Plain upcast, so the carousel can take a menu entry as its item.
ItemPtr categoryEntryAsItem(const std::shared_ptr<const WEVNavigationMenuItem>& entry) { return entry; }

}  // namespace

WEVCategoryViewController::~WEVCategoryViewController() {
    // Stops the pending flat and alphabetical load along with the page.
    if (viewModelLoader_) viewModelLoader_->cancel();
}

// ---- loading -----------------------------------------------------------------------------------

void WEVCategoryViewController::setItem(ItemPtr item) {
    // The base class records the item even when it is null; only non-null items start a load.
    WEVViewController::setItem(item);
    if (!item) return;
    if (!context() || !context()->catalog()) {
        platform::logMessage(platform::LogLevel::Error, "Missing Application Context");
        return;
    }
    auto weak = weakSelf();
    // Signed-out filtering: the page shows what every viewer may see. A failed load ends quietly.
    context()->catalog()->loadSubMenu(item, nullptr).done(
        [weak](const std::shared_ptr<const NavigationMenuDataModel>& menu) {
            if (auto self = weak.lock()) self->showSections(menu);
        },
        platform::DispatchQueue::main());
}

// Rebuilds sections_ from the menu, dropping null entries. Only the second entry (index 1) has its
// submenu loaded as the sub-categories, so a menu with fewer than two entries leaves categories_
// unset and the page shows only the carousel section.
void WEVCategoryViewController::showSections(const std::shared_ptr<const NavigationMenuDataModel>& menu) {
    sections_.clear();
    if (menu && menu->menuItems()) {
        for (const auto& entry : *menu->menuItems()) {
            if (entry) sections_.push_back(entry);
        }
    }
    if (sections_.size() >= 2 && context() && context()->catalog()) {
        auto weak = weakSelf();
        context()->catalog()->loadSubMenu(sections_[1], nullptr).done(
            [weak](const std::shared_ptr<const NavigationMenuDataModel>& categories) {
                if (auto self = weak.lock()) self->showCategories(categories);
            },
            platform::DispatchQueue::main());
    }
    reloadCategoryView();
}

// A null menu is ignored and the previous categories stay in place. Any list load still running
// belongs to the old categories, so it is cancelled and cleared before the new default is fetched;
// fetchViewModelForIndex refuses to start while viewModelLoader_ is set.
void WEVCategoryViewController::showCategories(std::shared_ptr<const NavigationMenuDataModel> menu) {
    if (!menu) return;
    categories_ = std::move(menu);
    subCategories_ = SubCategoriesSectionHeader::titledEntriesOf(*categories_);
    if (viewModelLoader_) viewModelLoader_->cancel();
    viewModelLoader_.reset();
    // The default entry's place among the segments (the first when it has no title).
    std::uint64_t start = 0;
    const std::size_t defaultIndex = categories_->defaultIndex();
    // Example: defaultIndex 3 names an entry that is the second titled entry, so start becomes 1.
    // An out-of-range default, or one dropped for lacking a title, keeps start at 0.
    if (categories_->menuItems() && defaultIndex < categories_->menuItems()->size()) {
        const auto& chosen = (*categories_->menuItems())[defaultIndex];
        auto found = std::find(subCategories_.begin(), subCategories_.end(), chosen);
        if (found != subCategories_.end()) start = static_cast<std::uint64_t>(found - subCategories_.begin());
    }
    currentIndex_ = start;
    fetchViewModelForIndex(start);
    reloadCategoryView();
}

// Allows only one load at a time and ignores indexes past the segment count. Both the flat and the
// alphabetical request must exist; when only one could be made, it is cancelled so it cannot
// finish on its own.
void WEVCategoryViewController::fetchViewModelForIndex(std::uint64_t index) {
    if (viewModelLoader_ || !categories_ || index >= subCategories_.size()) return;
    currentIndex_ = index;
    const auto& entry = subCategories_[index];
    auto flat = AssetCollectionViewModel::assetCollectionWithIdentifier(entry, context(), AssetCollectionViewModel::Flat);
    auto alphabetical =
        AssetCollectionViewModel::assetCollectionWithIdentifier(entry, context(), AssetCollectionViewModel::Alphabetical);
    if (!flat || !alphabetical) {
        if (flat) flat->cancel();
        if (alphabetical) alphabetical->cancel();
        platform::logMessage(platform::LogLevel::Info, "The sub-category has no list to show");
        return;
    }
    auto weak = weakSelf();
    // The join succeeds with both lists in request order, flat first. The closure after the two
    // empty arguments clears viewModelLoader_, which unblocks the next fetch.
    viewModelLoader_ = join(std::vector<Promise<AssetCollectionViewModelPtr>>{*flat, *alphabetical})
                           .done(
                               [weak](const std::vector<AssetCollectionViewModelPtr>& lists) {
                                   auto self = weak.lock();
                                   if (self && lists.size() == 2) self->showLists(lists[0], lists[1]);
                               },
                               {}, {},
                               [weak] {
                                   if (auto self = weak.lock()) self->viewModelLoader_.reset();
                               },
                               platform::DispatchQueue::main());
}

// Runs on each completed load. Cell size is reset to the defaults before configureCellSize may
// override it, so the previous sub-category's size is never carried over. The grid shows the flat
// list and the strip shows the alphabetical list's titles, or none. indexMapping_ keeps the
// alphabetical sections so strip taps can find their items in the flat list. Section 1 is reloaded
// when the collection view already has it and inserted otherwise.
void WEVCategoryViewController::showLists(const AssetCollectionViewModelPtr& flat, const AssetCollectionViewModelPtr& alphabetical) {
    itemHeight_ = kDefaultItemHeight;
    itemWidth_ = kDefaultItemWidth;
    const auto& entry = subCategories_[currentIndex_];
    sectionNameForMetrics_ = nameForItem(entry).value_or("");
    recordPageView();
    configureCellSize(entry);
    viewModel_ = flat;
    if (indexView_) indexView_->setIndexTitles(alphabetical && alphabetical->titles() ? *alphabetical->titles() : std::vector<std::string>{});
    indexMapping_ = alphabetical ? alphabetical->sections() : IndexMapping{};
    if (!categoryView_) return;
    if (categoryView_->numberOfSections() > 1) {
        categoryView_->reloadSections({1});
    } else {
        categoryView_->insertSections({1});
    }
    updateIndexPlacement();
}

// Looks up the entry's cell identifier in the master image list. The item is as wide as that image
// and as tall as the image plus kCellTextHeight; for example, a 200 by 112 image gives a 200-wide
// item of height 112 + kCellTextHeight. Any missing link keeps the defaults.
void WEVCategoryViewController::configureCellSize(const std::shared_ptr<const WEVNavigationMenuItem>& entry) {
    if (!entry || !entry->viewParameters() || !entry->viewParameters()->cell()) return;
    auto master = ImageList::masterList();
    auto kind = master ? master->assetWithIdentifier(entry->viewParameters()->cell()) : nullptr;
    if (!kind) return;
    itemWidth_ = kind->size().width;
    itemHeight_ = kind->size().height + kCellTextHeight;
}

// Clears viewModel_ first so the grid empties at once (section 1 reports zero items) while the new
// list loads.
void WEVCategoryViewController::selectSubCategory(std::uint64_t index) {
    currentIndex_ = index;
    if (viewModelLoader_) viewModelLoader_->cancel();
    viewModelLoader_.reset();
    viewModel_.reset();
    if (categoryView_ && categoryView_->numberOfSections() > 1) categoryView_->reloadSections({1});
    fetchViewModelForIndex(index);
}

void WEVCategoryViewController::reloadCategoryView() {
    if (categoryView_) categoryView_->reloadData();
}

// ---- view --------------------------------------------------------------------------------------

void WEVCategoryViewController::viewDidLoad() {
    WEVViewController::viewDidLoad();
    // The page starts at offset 0 with the carousel fully visible, which is what
    // scrollViewDidEndDragging's snapping assumes.
    carouselOpen_ = true;
    ui::View& root = *view();
    root.setBackgroundColor(ui::Color::black());
    layout_ = std::make_shared<StickyHeaderFlowLayout>();
    layout_->setScrollDirection(ui::ScrollDirection::Vertical);
    layout_->setMinimumInteritemSpacing(0);
    layout_->setMinimumLineSpacing(kCategoryLineSpacing);

    categoryView_ = std::make_shared<ui::CollectionView>(ui::Rect(), layout_);
    categoryView_->setTranslatesAutoresizingMaskIntoConstraints(false);
    categoryView_->setBackgroundColor(ui::Color::clear());
    auto self = sharedAs<WEVCategoryViewController>();
    // The page is both delegate and data source, so it must already be owned by a shared pointer
    // when the view loads.
    categoryView_->setDelegate(self);
    categoryView_->setDataSource(self);
    root.addSubview(categoryView_);
    ui::pinEdgeToSuperviewEdge(*categoryView_, ui::Edge::Left, 0);
    ui::pinEdgeToSuperviewEdge(*categoryView_, ui::Edge::Right, 0);
    ui::pinEdgeToSuperviewEdge(*categoryView_, ui::Edge::Bottom, 0);
    ui::pinToTopLayoutGuide(*categoryView_, topLayoutGuide(), 0);

    indexView_ = TavikCollectionIndexView::indexViewWithFrame(ui::Rect(), std::nullopt);
    indexView_->setDirection(TavikCollectionIndexViewDirectionVertical);
    indexView_->setTranslatesAutoresizingMaskIntoConstraints(false);
    root.addSubview(indexView_);
    // Width is fixed. Height and top are kept as constraints that updateIndexPlacement rewrites
    // while scrolling; kIndexWidth is only the initial height.
    ui::setDimension(*indexView_, ui::Dimension::Width, kIndexWidth);
    indexHeightConstraint_ = ui::setDimension(*indexView_, ui::Dimension::Height, kIndexWidth);
    ui::pinEdgeToSuperviewEdge(*indexView_, ui::Edge::Right, 0);
    indexTopConstraint_ = ui::pinToTopLayoutGuide(*indexView_, topLayoutGuide(), 0);
    // Hidden until the carousel has scrolled away.
    indexView_->setAlpha(0);
    indexView_->setUserInteractionEnabled(false);

    // Cell and header classes must be registered before the first dequeue in
    // cellForItemAtIndexPath or viewForSupplementaryElementOfKind.
    categoryView_->registerClass(ui::ViewClass::of<ViewControllerCollectionViewCell>(), kCarouselReuseId);
    categoryView_->registerClass(ui::ViewClass::of<WEVAggregateCollectionViewCell>(), WEVAggregateCollectionViewCell::reuseIdentifier());
    categoryView_->registerClassForSupplementaryView(ui::ViewClass::of<SubCategoriesSectionHeader>(),
                                                     ui::kCollectionElementKindSectionHeader, kHeaderReuseId);
    auto weak = weakSelf();
    indexView_->setTapDelegate([weak] {
        auto page = weak.lock();
        if (page && page->indexView_) page->indexWasTapped(*page->indexView_);
    });
}

void WEVCategoryViewController::viewWillAppear(bool animated) {
    WEVViewController::viewWillAppear(animated);
    // Nothing is refreshed or recorded until a list has loaded; the first page view is then
    // recorded by showLists.
    if (!viewModel_) return;
    reloadCategoryView();
    if (currentIndex_ < subCategories_.size()) sectionNameForMetrics_ = nameForItem(subCategories_[currentIndex_]).value_or("");
    recordPageView();
}

void WEVCategoryViewController::viewDidAppear(bool animated) {
    WEVViewController::viewDidAppear(animated);
    if (!categoryView_) return;
    auto weak = weakSelf();
    // Subscribes on each appearance, replacing the previous subscription; viewDidDisappear drops
    // it, so the strip is only repositioned while the page is on screen.
    categoryObserver_ = categoryView_->contentOffsetSignal().subscribe([weak](const ui::Point&) {
        if (auto page = weak.lock()) page->updateIndexPlacement();
    });
}

void WEVCategoryViewController::viewDidDisappear(bool animated) {
    WEVViewController::viewDidDisappear(animated);
    categoryObserver_ = platform::Subscription();
}

void WEVCategoryViewController::recordPageView() {
    auto parts = collectMetricsPathItems();
    // Records nothing when the metrics path is empty.
    if (context() && context()->metrics() && !parts.empty()) context()->metrics()->onPage(parts);
}

// Uses the width-based carousel height only when it is shorter than kCarouselRowHeight minus the
// page-control height; otherwise, and before the view has a width, the full kCarouselRowHeight is
// used.
double WEVCategoryViewController::carouselRowHeight() {
    const double width = isViewLoaded() ? view()->bounds().width() : 0;
    const double narrow = TabletCarouselViewController::heightForWidth(width);
    return width > 0 && narrow < kCarouselRowHeight - TabletCarouselViewController::kPageControlHeight ? narrow : kCarouselRowHeight;
}

double WEVCategoryViewController::indexHeight() const { return indexHeightConstraint_ ? indexHeightConstraint_->constant() : 0; }
double WEVCategoryViewController::indexTop() const { return indexTopConstraint_ ? indexTopConstraint_->constant() : 0; }

// Needs section 1 and a carousel row with a positive height. The strip is as tall as the
// collection view minus the header and starts at the header's visible bottom, never less than one
// header height. Alpha is the share of the carousel row scrolled away. Example with a 300-point
// row and a 50-point header: the header at visible y 300 gives top 350 and alpha 0; at y 150 it
// gives alpha 0.5; at y 0 it gives alpha 1 and top 50, and only then does the strip accept taps.
void WEVCategoryViewController::updateIndexPlacement() {
    if (!categories_ || !categoryView_ || !indexView_ || categoryView_->numberOfSections() < 2) return;
    auto header = layout_->layoutAttributesForSupplementaryViewOfKind(ui::kCollectionElementKindSectionHeader, ui::IndexPath::forItem(0, 1));
    auto carouselRow = layout_->layoutAttributesForItemAtIndexPath(ui::IndexPath::forItem(0, 0));
    if (!header || !carouselRow || carouselRow->frame().height() <= 0) return;
    if (indexHeightConstraint_) indexHeightConstraint_->setConstant(categoryView_->frame().height() - header->frame().height());
    // The header's place in the visible area of the collection view, which starts at the top
    // layout guide; the strip's top is measured from that guide too, so the guide counts once.
    ui::Rect placed = header->frame();
    placed.origin.y -= categoryView_->contentOffset().y;
    if (indexTopConstraint_) indexTopConstraint_->setConstant(std::max(placed.maxY(), placed.height()));
    const double rowHeight = carouselRow->frame().height();
    const double alpha = (rowHeight - placed.minY()) / rowHeight;
    indexView_->setAlpha(std::clamp(alpha, 0.0, 1.0));
    indexView_->setUserInteractionEnabled(alpha >= 1);
}

void WEVCategoryViewController::indexWasTapped(TavikCollectionIndexView& strip) {
    std::uint64_t index = strip.currentIndex();
    AssetCollectionItemViewModelPtr first;
    // Letters with no items are skipped forward. A tap on a letter that has no entries lands on
    // the first item of the next non-empty letter, and nothing happens when no later letter has
    // items.
    while (!first && index < indexMapping_.size()) {
        if (!indexMapping_[index].empty()) first = indexMapping_[index].front();
        ++index;
    }
    if (!first || !viewModel_ || viewModel_->sections().empty() || !categoryView_) return;
    const auto& list = viewModel_->sections().front();
    // Only the flat list's first section is searched, matched with isEqual, and the row found is
    // scrolled to in grid section 1.
    for (std::size_t row = 0; row < list.size(); ++row) {
        if (list[row] && list[row]->isEqual(*first)) {
            categoryView_->scrollToItemAtIndexPath(ui::IndexPath::forItem(static_cast<long>(row), 1),
                                                   ui::CollectionViewScrollPosition::CenteredVertically, ui::Animated::Yes);
            return;
        }
    }
}

// Collection section 1 maps to the view model's section 0. Section 0, the carousel row, and any
// out-of-range section or item give null.
AssetCollectionItemViewModelPtr WEVCategoryViewController::getItemForIndexPath(const ui::IndexPath& indexPath) const {
    if (!viewModel_ || indexPath.section < 1) return nullptr;
    const auto list = static_cast<std::size_t>(indexPath.section - 1);
    if (list >= viewModel_->sections().size()) return nullptr;
    const auto& entries = viewModel_->sections()[list];
    if (indexPath.item < 0 || static_cast<std::size_t>(indexPath.item) >= entries.size()) return nullptr;
    return entries[static_cast<std::size_t>(indexPath.item)];
}

std::optional<PagePathParts> WEVCategoryViewController::metricsPathItems() const {
    if (!item()) return std::nullopt;
    auto name = nameForItem(item());
    if (!name) return std::nullopt;
    // The path is the page item's name, followed by the current section name when one is set.
    PagePathParts parts{*name};
    if (!sectionNameForMetrics_.empty()) parts.push_back(sectionNameForMetrics_);
    return parts;
}

// ---- collection view ---------------------------------------------------------------------------

long WEVCategoryViewController::numberOfSectionsInCollectionView(ui::CollectionView&) { return categories_ ? 2 : 1; }

long WEVCategoryViewController::numberOfItemsInSection(ui::CollectionView&, long section) {
    // The carousel section always has exactly one item; a grid section is empty until a list has
    // loaded.
    if (section == 0) return 1;
    if (!viewModel_) return 0;
    const auto list = static_cast<std::size_t>(section - 1);
    return list < viewModel_->sections().size() ? static_cast<long>(viewModel_->sections()[list].size()) : 0;
}

std::shared_ptr<ui::CollectionViewCell> WEVCategoryViewController::cellForItemAtIndexPath(ui::CollectionView& view,
                                                                                         const ui::IndexPath& indexPath) {
    if (indexPath.section == 0) {
        auto row = view.dequeueReusableCellAs<ViewControllerCollectionViewCell>(kCarouselReuseId, indexPath);
        if (!row) return row;
        // The carousel is created once, on the first request after sections_ has entries. This
        // page is its delegate, so the carousel's intents pass through itemSelected and playVideo
        // below.
        if (!carousel_ && !sections_.empty()) {
            carousel_ = std::make_shared<TabletCarouselViewController>();
            carousel_->setContext(context());
            carousel_->setDelegate(std::weak_ptr<ItemSelectionDelegate>(std::static_pointer_cast<ItemSelectionDelegate>(sharedAs<WEVCategoryViewController>())));
            carousel_->setItem(categoryEntryAsItem(sections_.front()));
            carousel_->setParentItem(item());
            carousel_->setParentMetricsPathItems(collectMetricsPathItems());
        }
        if (carousel_ && row->cellViewController() != carousel_) {
            // The carousel's view moves into whichever cell shows the row; the cell that hosted it
            // lets it go first, so that its own reuse later cannot take the view out again.
            auto previous = carouselHost_.lock();
            if (previous && previous != row && previous->cellViewController() == carousel_) previous->prepareForReuse();
            if (row->cellView()) row->prepareForReuse();
            row->setCellViewController(carousel_);
            carouselHost_ = row;
        }
        return row;
    }
    // The entry is captured at dequeue time; a null entry leaves the reused tile as it was.
    auto entry = getItemForIndexPath(indexPath);
    auto tile = view.dequeueReusableCellAs<WEVAggregateCollectionViewCell>(WEVAggregateCollectionViewCell::reuseIdentifier(), indexPath);
    if (!tile) return tile;
    std::weak_ptr<WEVAggregateCollectionViewCell> weakTile = tile;
    auto weak = weakSelf();
    // Filled on the next turn, so that asking for cells stays cheap.
    platform::DispatchQueue::main()->async([weakTile, weak, entry] {
        auto filled = weakTile.lock();
        auto self = weak.lock();
        if (!filled || !self || !entry) return;
        filled->setParentScrollDirection(0);
        filled->setTapDelegate(self);
        // A data model on the entry takes precedence over the entry itself as the tile's content.
        if (entry->dataModel()) {
            filled->setDataModel(entry->dataModel(), self->context(), self->item());
        } else {
            filled->setItem(entry, self->context(), self->item());
        }
    });
    return tile;
}

std::shared_ptr<ui::CollectionReusableView> WEVCategoryViewController::viewForSupplementaryElementOfKind(ui::CollectionView& view,
                                                                                                       const std::string& kind,
                                                                                                       const ui::IndexPath& indexPath) {
    // Only section 1 has a header; other kinds or sections get no view.
    if (kind != ui::kCollectionElementKindSectionHeader || indexPath.section != 1) return nullptr;
    auto header = std::dynamic_pointer_cast<SubCategoriesSectionHeader>(view.dequeueReusableSupplementaryView(kind, kHeaderReuseId, indexPath));
    if (!header) return header;
    header->setModel(categories_);
    header->segmentedControl()->setSelectedSegmentIndex(static_cast<std::int64_t>(currentIndex_), false, false);
    auto weak = weakSelf();
    header->segmentedControl()->setIndexChangeBlock([weak](std::int64_t index) {
        auto page = weak.lock();
        // Negative indexes from the control are ignored.
        if (page && index >= 0) page->selectSubCategory(static_cast<std::uint64_t>(index));
    });
    return header;
}

std::optional<ui::Size> WEVCategoryViewController::sizeForItemAtIndexPath(ui::CollectionView&, ui::CollectionViewLayout&,
                                                                          const ui::IndexPath& indexPath) {
    const double width = view()->bounds().width();
    if (indexPath.section == 0) return ui::Size{width, carouselRowHeight()};
    // Cells wider than the room beside the strip shrink to it, keeping the image's proportions.
    const double room = width - kIndexWidth;
    if (room > 0 && itemWidth_ > room) {
        const double imageHeight = std::max(0.0, itemHeight_ - kCellTextHeight);
        return ui::Size{room, imageHeight * room / itemWidth_ + kCellTextHeight};
    }
    return ui::Size{itemWidth_, itemHeight_};
}

std::optional<ui::Size> WEVCategoryViewController::referenceSizeForHeaderInSection(ui::CollectionView&, ui::CollectionViewLayout&,
                                                                                   long section) {
    // Zero size gives section 0 no header.
    if (section != 1) return ui::Size{};
    return ui::Size{view()->bounds().width(), kHeaderHeight};
}

bool WEVCategoryViewController::shouldSelectItemAtIndexPath(ui::CollectionView&, const ui::IndexPath& indexPath) {
    // The carousel row cannot be selected; its own controller handles taps.
    return indexPath.section > 0;
}

void WEVCategoryViewController::didSelectItemAtIndexPath(ui::CollectionView&, const ui::IndexPath& indexPath) {
    auto entry = getItemForIndexPath(indexPath);
    auto selection = delegate();
    if (entry && selection) selection->itemSelected(entry, item());
}

void WEVCategoryViewController::willDisplayCell(ui::CollectionView& view, ui::CollectionViewCell&, const ui::IndexPath&) {
    // The sticky header stays above the cells that scroll under it.
    if (auto header = view.supplementaryViewForElementKind(ui::kCollectionElementKindSectionHeader, ui::IndexPath::forItem(0, 1))) {
        view.bringSubviewToFront(header.get());
    }
}

// Snaps only drags of the collection view. When the carousel is open, a drag past kSnapDistance
// closes it and snaps to the carousel's height, and a shorter drag snaps back to 0. When it is
// closed, an offset above the carousel height minus kSnapDistance reopens it at 0; otherwise the
// offset is left alone.
void WEVCategoryViewController::scrollViewDidEndDragging(ui::ScrollView& scrollView, bool) {
    if (&scrollView != categoryView_.get()) return;
    const double carouselHeight = carousel_ && carousel_->isViewLoaded() ? carousel_->view()->frame().height() : 0;
    const double y = categoryView_->contentOffset().y;
    std::optional<ui::Point> target;
    if (carouselOpen_) {
        if (y > kSnapDistance) {
            carouselOpen_ = false;
            target = ui::Point(0, carouselHeight);
        } else {
            target = ui::Point(0, 0);
        }
    } else if (y < carouselHeight - kSnapDistance) {
        carouselOpen_ = true;
        target = ui::Point(0, 0);
    }
    if (!target) return;
    auto weak = weakSelf();
    // After the drag has ended.
    platform::DispatchQueue::main()->async([weak, offset = *target] {
        auto page = weak.lock();
        if (page && page->categoryView_) page->categoryView_->setContentOffset(offset, ui::Animated::Yes);
    });
}

// ---- taps and intents --------------------------------------------------------------------------

AssetCollectionItemViewModelPtr WEVCategoryViewController::entryForCell(ui::View& cell) const {
    // Views that are not collection view cells, and cells the collection view cannot locate, yield
    // null.
    auto* tile = dynamic_cast<ui::CollectionViewCell*>(&cell);
    if (!tile || !categoryView_) return nullptr;
    auto indexPath = categoryView_->indexPathForCell(*tile);
    return indexPath ? getItemForIndexPath(*indexPath) : nullptr;
}

void WEVCategoryViewController::tappedImageForCell(ui::View& cell) {
    auto entry = entryForCell(cell);
    auto selection = delegate();
    if (!entry || !selection) return;
    // Playable entries start playback tagged with the browse-grid location. Others are selected
    // with parentItem() as their origin, whereas a metadata tap uses item().
    if (entry->isPlayable()) {
        selection->playVideo(entry, false, VideoMetricsDetails::make(collectMetricsPathItems(), NQVMetricsVideoLocationBrowseGrid, false));
    } else {
        selection->itemSelected(entry, parentItem());
    }
}

void WEVCategoryViewController::tappedMetadataForCell(ui::View& cell) {
    auto entry = entryForCell(cell);
    auto selection = delegate();
    if (entry && selection) selection->itemSelected(entry, item());
}

void WEVCategoryViewController::itemSelected(const ItemPtr& chosen, const ItemPtr& fromItem) {
    // Carousel selections and plays are tagged with the featured page name in the metrics path
    // from here on.
    sectionNameForMetrics_ = kFeaturedPageName;
    if (auto selection = delegate()) selection->itemSelected(chosen, fromItem);
}

void WEVCategoryViewController::playVideo(const ItemPtr& chosen, bool preview, const std::shared_ptr<VideoMetricsDetails>& metricsDetails) {
    sectionNameForMetrics_ = kFeaturedPageName;
    if (auto selection = delegate()) selection->playVideo(chosen, preview, metricsDetails);
}

void WEVCategoryViewController::playVideoForAsset(const std::shared_ptr<VideoAssetViewModel>& asset, bool preview,
                                                  const std::shared_ptr<VideoMetricsDetails>& metricsDetails) {
    if (auto selection = delegate()) selection->playVideoForAsset(asset, preview, metricsDetails);
}

void WEVCategoryViewController::presentLoadingIndicatorWhileProcessingPromise(const NQVPromisePtr& promise) {
    if (auto selection = delegate()) selection->presentLoadingIndicatorWhileProcessingPromise(promise);
}

ScreenPtr WEVCategoryViewController::pushViewController(const ScreenPtr& screen) {
    auto selection = delegate();
    // Without a delegate nothing is pushed or built, and null is returned.
    return selection ? selection->pushViewController(screen) : nullptr;
}

void WEVCategoryViewController::popToViewController(const ScreenPtr& screen, bool animated) {
    if (auto selection = delegate()) selection->popToViewController(screen, animated);
}

ScreenPtr WEVCategoryViewController::viewControllerForItem(const ItemPtr& chosen, const ItemPtr& fromItem) {
    auto selection = delegate();
    return selection ? selection->viewControllerForItem(chosen, fromItem) : nullptr;
}

}  // namespace nqv
