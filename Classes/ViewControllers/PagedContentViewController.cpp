/*
 * Shows a paged run of items, or a single item's screen, inside this screen once the view model
 * has loaded. setItem makes a new PagedContentViewModel and cancels any pending load. viewDidLoad
 * waits on the model's promise, and buildContent then embeds one of two screens. If the default
 * item has an index, it embeds an NQVPageViewController opened there, with this screen as data
 * source. Otherwise it embeds the delegate's screen for that item. Each page comes from the
 * item-selection delegate, with the episode chosen from itself.
 */
#include "Classes/ViewControllers/PagedContentViewController.hpp"

#include "Classes/DataModels/ItemIdentifier.hpp"
#include "Classes/Metrics/MinimumTimeMetricRecorderDelayPageView.hpp"
#include "Classes/ViewControllers/NQVPageViewController.hpp"
#include "Platform/Dispatch/DispatchQueue.hpp"
#include "Platform/Dispatch/QueueChecks.hpp"
#include "Platform/Foundation/Precondition.hpp"
#include "Platform/Foundation/SystemLog.hpp"
#include "Platform/UIKit/AutoLayout.hpp"

namespace nqv {

namespace ui = platform::ui;

// Cancels any pending completion registration along with the screen.
PagedContentViewController::~PagedContentViewController() { cancelRegistration(); }

void PagedContentViewController::cancelRegistration() {
    if (promiseToken_) promiseToken_->cancel();
    promiseToken_.reset();
}

void PagedContentViewController::setItem(ItemPtr item) {
    platform::requireMainThread();
    WEVViewController::setItem(item);
    cancelRegistration();
    // context() is read now, so a context set later does not reach this model.
    viewModel_ = PagedContentViewModel::initWithItemIdentifier(item, context());
}

void PagedContentViewController::viewDidLoad() {
    WEVViewController::viewDidLoad();
    // The ground under the status bar and around the pages, as on every other screen.
    view()->setBackgroundColor(ui::Color::black());
    // Both the context and the model must already be set when the view loads, or the precondition
    // fails.
    platform::requireParameter(context() != nullptr, "self.context");
    platform::requireParameter(viewModel_ != nullptr, "self.viewModel");
    // Replaces any earlier registration, so only one completion is pending.
    cancelRegistration();
    std::weak_ptr<PagedContentViewController> weak = sharedAs<PagedContentViewController>();
    // A failed load leaves the screen empty.
    promiseToken_ = viewModel_->promise().done(
        [weak](const std::weak_ptr<PagedContentViewModel>&) {
            // Weak capture: a screen gone before the load finishes builds nothing.
            if (auto self = weak.lock()) self->buildContent();
        },
        platform::DispatchQueue::main());
}

void PagedContentViewController::buildContent() {
    // The registration has fired, so nothing is left to cancel.
    promiseToken_.reset();
    if (!viewModel_) return;
    ScreenPtr contained;
    if (auto position = viewModel_->indexOfDefaultItem()) {
        auto pager = NQVPageViewController::make(ui::PageViewControllerTransitionStyle::Scroll,
                                                 ui::PageViewControllerNavigationOrientation::Horizontal);
        pager->setPagedContentDataSource(sharedAs<PagedContentViewController>());
        // With nothing shown yet, this asks this screen for the page at that index and tags it, so
        // that later neighbour lookups start from it.
        pager->setCurrentPage(static_cast<unsigned>(*position));
        contained = pager;
    } else {
        const auto& episode = viewModel_->defaultItem();
        platform::logFormat(platform::LogLevel::Warning, "Warning: item {} not found in paged content",
                            episode ? episode->assetURN().value_or("(null)") : "(null)");
        // The default item has no index, so the delegate builds that item's own screen as chosen
        // from this screen's item; with no delegate or no screen the area stays empty.
        if (auto strongDelegate = delegate()) contained = strongDelegate->viewControllerForItem(episode, item());
    }
    containedViewController_ = contained;
    if (contained) embed(contained);
}

void PagedContentViewController::embed(const ScreenPtr& screen) {
    auto& root = *view();
    auto& contentView = *screen->view();
    // The view joins the hierarchy and the screen becomes a child before the constraints are set;
    // didMoveToParentViewController comes last.
    root.addSubview(screen->view());
    addChildViewController(screen);
    contentView.setTranslatesAutoresizingMaskIntoConstraints(false);
    ui::pinEdgeToSuperviewEdge(contentView, ui::Edge::Left, 0);
    ui::pinEdgeToSuperviewEdge(contentView, ui::Edge::Right, 0);
    // Pinned between the layout guides, so the embedded content sits between the bars rather than
    // behind them.
    ui::pinToTopLayoutGuide(contentView, topLayoutGuide(), 0);
    ui::pinToBottomLayoutGuide(contentView, bottomLayoutGuide(), 0);
    screen->didMoveToParentViewController(this);
    root.setNeedsUpdateConstraints();
}

ScreenPtr PagedContentViewController::viewControllerForIndex(NQVPageViewController&, unsigned index) {
    // An index past the list, a missing list or a missing delegate gives no page, and the pager
    // skips that index.
    if (!viewModel_ || !viewModel_->items() || index >= viewModel_->items()->size()) return nullptr;
    auto strongDelegate = delegate();
    if (!strongDelegate) return nullptr;
    const auto& episode = (*viewModel_->items())[index];
    // Chosen from itself, the episode gets its details screen, not another pager.
    auto page = strongDelegate->viewControllerForItem(episode, episode);
    // A page that supports delayed recording is told not to record its page view as soon as it is
    // made; other pages are returned as they are.
    if (auto* delayed = dynamic_cast<MinimumTimeMetricRecorderDelayPageView*>(page.get())) {
        delayed->setRecordPageViewRightAway(false);
    }
    return page;
}

unsigned PagedContentViewController::numberOfPagesForPageViewController(NQVPageViewController&) {
    // No model or no list counts as zero pages, so the pager offers no page after the current one.
    return viewModel_ && viewModel_->items() ? static_cast<unsigned>(viewModel_->items()->size()) : 0;
}

}  // namespace nqv
