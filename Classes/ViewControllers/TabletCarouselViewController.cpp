/*
 * Shows a horizontal, circular carousel of slides built from the landing data of the screen's
 * item, with a page control pinned under it. setItem loads the landing data and setViewModel
 * installs the slides, updates the page count and centres the first slide. If the grid has no
 * width yet, needsCentring_ defers that centring to viewDidLayoutSubviews. Slide size follows the
 * view's width through slideSizeForWidth, and a height constraint keeps the grid as tall as one
 * slide. Taps on slides record a metrics choice, then play or open the slide's item.
 */
#include "Classes/ViewControllers/TabletCarouselViewController.hpp"

#include <algorithm>

#include "Classes/Context/ApplicationContext.hpp"
#include "Classes/Metrics/NQVMetrics.hpp"
#include "Classes/Metrics/VideoMetricsDetails.hpp"
#include "Classes/Views/CarouselFlowLayout.hpp"
#include "Classes/Views/TabletCarouselCollectionViewCell.hpp"
#include "Platform/Dispatch/DispatchQueue.hpp"
#include "Platform/Foundation/SystemLog.hpp"
#include "Platform/UIKit/AutoLayout.hpp"

namespace nqv {

namespace ui = platform::ui;

// A width that is not positive, as before layout, or wide enough for a full slide plus two narrow
// margins gets kCellSize. A narrower width gives width minus two margins, with kCellSize's aspect
// ratio kept. Widths below the two margins give a zero size.
ui::Size TabletCarouselViewController::slideSizeForWidth(double width) {
    if (width <= 0 || width >= kCellSize.width + 2 * kNarrowMargin) return kCellSize;
    const double slideWidth = std::max(0.0, width - 2 * kNarrowMargin);
    return ui::Size{slideWidth, slideWidth * kCellSize.height / kCellSize.width};
}

double TabletCarouselViewController::heightForWidth(double width) {
    // The page control's height is added under the slide.
    return slideSizeForWidth(width).height + kPageControlHeight;
}

void TabletCarouselViewController::setItem(ItemPtr item) {
    WEVMenuItemViewController::setItem(item);
    // Clearing the item clears the slides.
    if (!item) {
        setViewModel(std::nullopt);
        return;
    }
    // Without a context, the error is logged and the current slides stay.
    if (!context()) {
        platform::logMessage(platform::LogLevel::Error, "Missing Application Context");
        return;
    }
    auto weak = weakSelf();
    // A failed load leaves the carousel as it is.
    context()->loadLandingDataModel(item).done(
        [weak](const LandingDataModelPtr& landing) {
            auto self = weak.lock();
            if (!self) return;
            auto entry = self->menuItem();
            self->setViewModel(
                WEVSlideShowViewController::slidesFromLanding(landing, entry ? entry->viewParameters() : nullptr, self->item()));
        },
        platform::DispatchQueue::main());
}

void TabletCarouselViewController::setViewModel(std::optional<SlideViewModels> slides) {
    viewModel_ = std::move(slides);
    // The page control may not exist yet; viewDidLoad then sets its count from viewModel_.
    if (pageControl_) pageControl_->setNumberOfPages(viewModel_ ? static_cast<long>(viewModel_->size()) : 0);
    if (isViewLoaded()) view()->setNeedsUpdateConstraints();
    if (!collectionView_) return;
    // Asking for the count tells the circular view how many slides there are.
    numberOfItemsInSection(*collectionView_, 0);
    collectionView_->reloadData();
    // Centres now when the grid has width; otherwise the flag leaves centring to the next layout
    // pass.
    needsCentring_ = true;
    if (collectionView_->bounds().width() > 0) {
        collectionView_->centreFirstItem();
        needsCentring_ = false;
    }
}

void TabletCarouselViewController::viewDidLoad() {
    WEVMenuItemViewController::viewDidLoad();
    ui::View& root = *view();
    root.setBackgroundColor(ui::Color::black());
    layout_ = std::make_shared<CarouselFlowLayout>();
    layout_->setScrollDirection(ui::ScrollDirection::Horizontal);
    layout_->setMinimumLineSpacing(kSlideSpacing);
    layout_->setMinimumInteritemSpacing(0);
    // Bounds may still be zero here, which gives kCellSize until applySlideSize runs on layout.
    layout_->setItemSize(slideSizeForWidth(root.bounds().width()));

    collectionView_ = std::make_shared<CircularCollectionView>(root.bounds(), layout_);
    collectionView_->registerClass(ui::ViewClass::of<TabletCarouselCollectionViewCell>(),
                                   TabletCarouselCollectionViewCell::reuseIdentifier());
    auto self = sharedAs<TabletCarouselViewController>();
    collectionView_->setDelegate(self);
    collectionView_->setDataSource(self);
    collectionView_->setShowsHorizontalScrollIndicator(false);
    collectionView_->setBackgroundColor(ui::Color::clear());
    collectionView_->setTranslatesAutoresizingMaskIntoConstraints(false);
    root.addSubview(collectionView_);
    ui::pinEdgeToSuperviewEdge(*collectionView_, ui::Edge::Top, 0);
    ui::pinEdgeToSuperviewEdge(*collectionView_, ui::Edge::Left, 0);
    ui::pinEdgeToSuperviewEdge(*collectionView_, ui::Edge::Right, 0);
    // Kept so applySlideSize can track slide height.
    heightConstraint_ = ui::setDimension(*collectionView_, ui::Dimension::Height, layout_->itemSize().height);

    pageControl_ = ui::makeAutoLayoutView<ui::PageControl>();
    pageControl_->setNumberOfPages(viewModel_ ? static_cast<long>(viewModel_->size()) : 0);
    root.addSubview(pageControl_);
    ui::alignAxisToSuperviewAxis(*pageControl_, ui::Axis::Vertical);
    ui::pinEdge(*pageControl_, ui::Edge::Top, ui::Edge::Bottom, *collectionView_);
    root.setNeedsUpdateConstraints();
    // Slides set before the view existed are centred on the first layout with width.
    if (viewModel_) needsCentring_ = true;
}

void TabletCarouselViewController::applySlideSize() {
    if (!layout_ || !collectionView_) return;
    const ui::Size size = slideSizeForWidth(view()->bounds().width());
    // An unchanged size returns early, so repeated layout passes do not recentre.
    if (layout_->itemSize() == size) return;
    layout_->setItemSize(size);
    if (heightConstraint_) heightConstraint_->setConstant(size.height);
    // A new size recentres only if slides exist or centring was already pending.
    needsCentring_ = needsCentring_ || (viewModel_ && !viewModel_->empty());
}

void TabletCarouselViewController::viewDidLayoutSubviews() {
    WEVMenuItemViewController::viewDidLayoutSubviews();
    applySlideSize();
    // The slide size is applied first, so centring uses the current layout. The flag is cleared
    // before centring.
    if (needsCentring_ && collectionView_ && collectionView_->bounds().width() > 0) {
        needsCentring_ = false;
        collectionView_->centreFirstItem();
    }
}

long TabletCarouselViewController::findCurrentPage() {
    if (!collectionView_ || !layout_) return 0;
    const ui::Point offset = collectionView_->contentOffset();
    // Probes half a slide past the scroll offset. The nearest visible item, normalized to a slide
    // index, is the page; with none visible, it is page 0.
    const ui::Point point(offset.x + layout_->itemSize().width / 2, offset.y);
    auto nearest = collectionView_->nearestVisibleIndexPathToPoint(point);
    return collectionView_->normalizedIndex(nearest ? nearest->item : 0);
}

std::shared_ptr<WEVSlideViewModel> TabletCarouselViewController::modelForIndexPath(const ui::IndexPath& indexPath) const {
    if (!viewModel_ || viewModel_->empty() || !collectionView_) return nullptr;
    // The circular view's repeated index is normalized to a slide index, and anything out of range
    // gives null.
    const long row = collectionView_->normalizedIndex(indexPath.item);
    if (row < 0 || static_cast<std::size_t>(row) >= viewModel_->size()) return nullptr;
    return (*viewModel_)[static_cast<std::size_t>(row)];
}

std::optional<PagePathParts> TabletCarouselViewController::metricsPathItems() const {
    // The parent path plus the item's name when it has one. This never returns an empty optional.
    PagePathParts parts = parentMetricsPathItems_;
    if (auto name = nameForItem(item())) parts.push_back(*name);
    return parts;
}

long TabletCarouselViewController::numberOfItemsInSection(ui::CollectionView& view, long) {
    const long count = viewModel_ ? static_cast<long>(viewModel_->size()) : 0;
    // A circular view may report a different count from the slide count through itemCountForItems;
    // other views get the plain count.
    if (auto* circular = dynamic_cast<CircularCollectionView*>(&view)) return circular->itemCountForItems(count);
    return count;
}

std::shared_ptr<ui::CollectionViewCell> TabletCarouselViewController::cellForItemAtIndexPath(ui::CollectionView& view,
                                                                                            const ui::IndexPath& indexPath) {
    auto cell = view.dequeueReusableCellAs<TabletCarouselCollectionViewCell>(TabletCarouselCollectionViewCell::reuseIdentifier(),
                                                                             indexPath);
    // A null cell is returned as is. Otherwise the cell gets its model, which may be null, and the
    // screen as tap delegate.
    if (!cell) return cell;
    cell->setViewModel(modelForIndexPath(indexPath));
    cell->setTapDelegate(sharedAs<TabletCarouselViewController>());
    return cell;
}

void TabletCarouselViewController::scrollViewDidScroll(ui::ScrollView& scrollView) {
    // The page control follows every scroll of this grid; other scroll views are ignored.
    if (&scrollView != collectionView_.get() || !pageControl_) return;
    pageControl_->setCurrentPage(findCurrentPage());
}

void TabletCarouselViewController::scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) {
    // Recentring waits until scrolling has fully stopped: the end of a drag with no deceleration,
    // the end of deceleration, or the end of an animated scroll.
    if (&scrollView == collectionView_.get() && !willDecelerate) collectionView_->recentre();
}

void TabletCarouselViewController::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) {
    if (&scrollView == collectionView_.get()) collectionView_->recentre();
}

void TabletCarouselViewController::scrollViewDidEndScrollingAnimation(ui::ScrollView& scrollView) {
    if (&scrollView == collectionView_.get()) collectionView_->recentre();
}

// Returns null when the cell maps to no slide or the slide has no item. The metrics choice is
// recorded only with a context, metrics and a non-empty path. Its position is the page nearest the
// offset.
std::shared_ptr<WEVSlideViewModel> TabletCarouselViewController::recordChoiceForCell(ui::View& cell) {
    auto* slide = dynamic_cast<ui::CollectionViewCell*>(&cell);
    if (!slide || !collectionView_) return nullptr;
    auto indexPath = collectionView_->indexPathForCell(*slide);
    auto model = indexPath ? modelForIndexPath(*indexPath) : nullptr;
    if (!model || !model->item()) return nullptr;
    auto parts = metricsPathItems().value_or(PagePathParts{});
    if (context() && context()->metrics() && !parts.empty()) context()->metrics()->selectedItem(model->item(), findCurrentPage(), parts);
    return model;
}

void TabletCarouselViewController::tappedImageForCell(ui::View& cell) {
    auto model = recordChoiceForCell(cell);
    auto selection = delegate();
    if (!model || !selection) return;
    // Playable items play with the carousel location; others open with parentItem() as their
    // parent.
    if (model->item()->isPlayable()) {
        selection->playVideo(model->item(), false,
                             VideoMetricsDetails::make(metricsPathItems(), NQVMetricsVideoLocationCarousel, false));
    } else {
        selection->itemSelected(model->item(), parentItem());
    }
}

void TabletCarouselViewController::tappedMetadataForCell(ui::View& cell) {
    auto model = recordChoiceForCell(cell);
    auto selection = delegate();
    // Both tap kinds open with parentItem() as the parent.
    if (model && selection) selection->itemSelected(model->item(), parentItem());
}

}  // namespace nqv
