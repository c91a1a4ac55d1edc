/*
 * Turns the first section of a menu entry's landing page into slide models and serves them to a
 * horizontal pager, one new slide screen per index, with a page control kept in step. setItem
 * loads the landing page and hands the result on the main queue through slidesFromLanding to
 * setViewModel. setViewModel clears the pager's shown page and calls showCurrentPage, which
 * re-shows the kept index. Swipes arrive in didChangeToIndex, which stores that index and moves
 * the control. Taps on the control arrive in onChangePage, which moves the pager. Slides report
 * intents back to this screen, which records choices in the metrics and forwards everything to its
 * own delegate.
 */
#include "Classes/ViewControllers/WEVSlideShowViewController.hpp"

#include <algorithm>

#include "Classes/Context/ApplicationContext.hpp"
#include "Classes/DataModels/ImageList.hpp"
#include "Classes/DataModels/LandingSectionDataModel.hpp"
#include "Classes/Metrics/NQVMetrics.hpp"
#include "Classes/ViewControllers/WEVSlideViewController.hpp"
#include "Classes/Views/UIView+ImageAsset.hpp"
#include "Platform/Dispatch/DispatchQueue.hpp"
#include "Platform/Foundation/SystemLog.hpp"
#include "Platform/UIKit/AutoLayout.hpp"
#include "Platform/UIKit/ControlEvents.hpp"

namespace nqv {

namespace ui = platform::ui;

SlideViewModels WEVSlideShowViewController::slidesFromLanding(const LandingDataModelPtr& landing,
                                                              const std::shared_ptr<const ViewTypeParameters>& parameters,
                                                              const ItemPtr& parent) {
    SlideViewModels slides;
    // With no landing page, or no sections, the result is an empty list, not nullopt, so the page
    // control shows zero pages.
    if (!landing || !landing->sections() || landing->sections()->empty()) return slides;
    const auto& section = landing->sections()->front();
    if (!section || !section->assets()) return slides;
    // Without parameters, or with no "playable" value, nothing is filtered out.
    const std::optional<bool> playable = parameters ? parameters->playable() : std::nullopt;
    for (const auto& asset : *section->assets()) {
        if (!asset || !asset->item()) continue;
        // For example, with playable set to true, an asset whose item is not playable is dropped;
        // with false, only non-playable items stay.
        if (playable && asset->item()->isPlayable() != *playable) continue;
        auto slide = AggregateViewModel::initWithItemIdentifier<WEVSlideViewModel>(asset->item(), nullptr, parent, true);
        // A model that cannot be built is skipped, so a slide's index counts built slides and may
        // differ from its asset's position in the section.
        if (!slide) continue;
        slide->setDataModel(asset, parent);
        slides.push_back(std::move(slide));
    }
    return slides;
}

void WEVSlideShowViewController::setItem(ItemPtr item) {
    WEVMenuItemViewController::setItem(item);
    // A null item stores nullopt rather than an empty list, so the slides and page count are
    // cleared at once.
    if (!item) {
        setViewModel(std::nullopt);
        return;
    }
    // Without a context, nothing is loaded and the previous slides stay, although the base class
    // has already stored the new item.
    if (!context()) {
        platform::logMessage(platform::LogLevel::Error, "Missing Application Context");
        return;
    }
    auto weak = weakSelf();
    // A failed load leaves the slides as they are.
    context()->loadLandingDataModel(item).done(
        [weak](const LandingDataModelPtr& landing) {
            // The load holds the screen only weakly, so a screen released before the load finishes
            // ignores the result.
            auto self = weak.lock();
            if (!self) return;
            auto entry = self->menuItem();
            self->setViewModel(slidesFromLanding(landing, entry ? entry->viewParameters() : nullptr, self->item()));
        },
        platform::DispatchQueue::main());
}

void WEVSlideShowViewController::setViewModel(std::optional<SlideViewModels> slides) {
    viewModel_ = std::move(slides);
    if (pageControl_) {
        // A nullopt list shows zero pages.
        pageControl_->setNumberOfPages(viewModel_ ? static_cast<long>(viewModel_->size()) : 0);
    }
    // The page shown belongs to the list before: a new list shows its own slide.
    if (pageViewController_ && !pageViewController_->viewControllers().empty()) {
        pageViewController_->setViewControllers({}, ui::PageViewControllerNavigationDirection::Forward, ui::Animated::No);
    }
    // currentPage_ is left as it was, so the new list opens on the same index, clamped to the
    // list's length.
    showCurrentPage();
    // Constraints are flagged only once the view exists, since setItem can run before the view
    // loads.
    if (isViewLoaded()) view()->setNeedsUpdateConstraints();
}

void WEVSlideShowViewController::showCurrentPage() {
    const std::size_t count = viewModel_ ? viewModel_->size() : 0;
    // An empty or missing list leaves the control and the pager untouched.
    if (count == 0) return;
    // For example, with currentPage_ 5 and 3 slides, shown is 2 and the message is logged.
    // currentPage_ stays 5, so a later list of 6 or more slides opens on its sixth slide.
    const unsigned shown = static_cast<unsigned>(std::min<std::size_t>(currentPage_, count - 1));
    if (shown != currentPage_) {
        platform::logFormat(platform::LogLevel::Info, "The slideshow has no page {}; it shows its last page", currentPage_);
    }
    if (pageControl_) pageControl_->setCurrentPage(shown);
    if (pageViewController_) pageViewController_->setCurrentPage(shown, ui::Animated::No);
}

void WEVSlideShowViewController::viewDidLoad() {
    WEVMenuItemViewController::viewDidLoad();
    ui::View& root = *view();
    root.setBackgroundColor(ui::Color::black());
    pageViewController_ = NQVPageViewController::make(ui::PageViewControllerTransitionStyle::Scroll,
                                                      ui::PageViewControllerNavigationOrientation::Horizontal);
    // The pager holds its data source weakly, so it does not keep this screen alive.
    pageViewController_->setPagedContentDataSource(
        std::weak_ptr<PagedContentDataSource>(std::static_pointer_cast<PagedContentDataSource>(sharedAs<WEVSlideShowViewController>())));
    pageViewController_->view()->setTranslatesAutoresizingMaskIntoConstraints(false);
    root.addSubview(pageViewController_->view());
    addChildViewController(pageViewController_);

    pageControl_ = ui::makeAutoLayoutView<ui::PageControl>();
    pageControl_->setBackgroundColor(ui::Color::clear());
    pageControl_->setPageIndicatorTintColor(ui::Color::black());
    root.addSubview(pageControl_);
    // The control is 20 points tall and flush with the bottom, 8 points from the right, and at
    // least 8 from the left, so it sits at the right when narrower than the screen.
    ui::setDimension(*pageControl_, ui::Dimension::Height, 20);
    ui::pinEdgeToSuperviewEdge(*pageControl_, ui::Edge::Bottom, 0);
    ui::pinEdgeToSuperviewEdge(*pageControl_, ui::Edge::Right, 8);
    ui::pinEdgeToSuperviewEdge(*pageControl_, ui::Edge::Left, 8, ui::LayoutRelation::GreaterOrEqual);

    ui::pinEdgesToSuperviewEdges(*pageViewController_->view());
    auto master = ImageList::masterList();
    // The proportions come from the master image list's "DETAILS" asset; with no master list or no
    // such asset, nothing is passed.
    auto proportions = autoHeightBasedAspectRatioForAsset(*pageViewController_->view(), master ? master->assetOfType("DETAILS") : nullptr);
    // The edges win: the slides fill the screen and draw their images aspect-fit.
    if (proportions) proportions->setPriority(ui::LayoutPriority::kDefaultLow);
    root.setNeedsUpdateConstraints();

    auto weak = weakSelf();
    ui::addControlAction(*pageControl_, ui::ControlEvent::kValueChanged, [weak](ui::Control&) {
        if (auto self = weak.lock()) self->onChangePage();
    });
    // A list that came before the view.
    if (viewModel_) {
        // A list that arrived before the view loaded found no control or pager in setViewModel, so
        // the page count and the kept page are applied here.
        pageControl_->setNumberOfPages(static_cast<long>(viewModel_->size()));
        showCurrentPage();
    }
}

void WEVSlideShowViewController::onChangePage() {
    // A negative index from the control is ignored, as it cannot be cast to a page.
    if (!pageViewController_ || !pageControl_ || pageControl_->currentPage() < 0) return;
    pageViewController_->setCurrentPage(static_cast<unsigned>(pageControl_->currentPage()), ui::Animated::No);
}

std::optional<PagePathParts> WEVSlideShowViewController::metricsPathItems() const {
    // For example, a parent item named "Movies" gives ["Movies", "Featured"]; with no parent, or a
    // parent without a name, the path is just ["Featured"].
    PagePathParts parts;
    if (parentItem()) {
        if (auto name = nameForItem(parentItem())) parts.push_back(*name);
    }
    parts.emplace_back(kFeaturedPageName);
    return parts;
}

ScreenPtr WEVSlideShowViewController::viewControllerForIndex(NQVPageViewController&, unsigned index) {
    // With no list or an index past the end, the pager gets no page.
    if (!viewModel_ || index >= viewModel_->size()) return nullptr;
    const auto& model = (*viewModel_)[index];
    auto slide = std::make_shared<WEVSlideViewController>();
    slide->setDelegate(std::weak_ptr<ItemSelectionDelegate>(std::static_pointer_cast<ItemSelectionDelegate>(sharedAs<WEVSlideShowViewController>())));
    slide->setContext(context());
    // A null model still gives a slide screen, with a null item.
    slide->setItem(model ? model->item() : nullptr);
    // Each slide's parent item is this screen's menu entry, so its taps report the entry as their
    // origin.
    slide->setParentItem(menuItem());
    slide->setViewModel(model);
    // The slide keeps autoresizing-mask translation, so its frame, not constraints, places it
    // inside the pager.
    slide->view()->setTranslatesAutoresizingMaskIntoConstraints(true);
    return slide;
}

unsigned WEVSlideShowViewController::numberOfPagesForPageViewController(NQVPageViewController&) {
    return viewModel_ ? static_cast<unsigned>(viewModel_->size()) : 0;
}

void WEVSlideShowViewController::didChangeToIndex(NQVPageViewController&, unsigned index) {
    // The swiped-to index is kept so that showCurrentPage can restore it when a new list arrives.
    currentPage_ = index;
    if (pageControl_) pageControl_->setCurrentPage(index);
}

void WEVSlideShowViewController::itemSelected(const ItemPtr& item, const ItemPtr&) {
    if (context() && context()->metrics()) {
        auto parts = metricsPathItems();
        // The position recorded is the page control's current page, or 0 when the view has not
        // loaded.
        context()->metrics()->selectedItem(item, pageControl_ ? pageControl_->currentPage() : 0, parts ? *parts : PagePathParts{});
    }
    // The slide's own fromItem is replaced by this screen's item, so the choice is reported as
    // coming from the slideshow's item.
    if (auto selection = delegate()) selection->itemSelected(item, this->item());
}

void WEVSlideShowViewController::playVideo(const ItemPtr& item, bool preview, const std::shared_ptr<VideoMetricsDetails>& metricsDetails) {
    if (auto selection = delegate()) selection->playVideo(item, preview, metricsDetails);
}

void WEVSlideShowViewController::playVideoForAsset(const std::shared_ptr<VideoAssetViewModel>& asset, bool preview,
                                                   const std::shared_ptr<VideoMetricsDetails>& metricsDetails) {
    if (auto selection = delegate()) selection->playVideoForAsset(asset, preview, metricsDetails);
}

void WEVSlideShowViewController::presentLoadingIndicatorWhileProcessingPromise(const NQVPromisePtr& promise) {
    if (auto selection = delegate()) selection->presentLoadingIndicatorWhileProcessingPromise(promise);
}

ScreenPtr WEVSlideShowViewController::pushViewController(const ScreenPtr& screen) {
    auto selection = delegate();
    // Without a delegate nothing is pushed and the result is null.
    return selection ? selection->pushViewController(screen) : nullptr;
}

void WEVSlideShowViewController::popToViewController(const ScreenPtr& screen, bool animated) {
    if (auto selection = delegate()) selection->popToViewController(screen, animated);
}

}  // namespace nqv
