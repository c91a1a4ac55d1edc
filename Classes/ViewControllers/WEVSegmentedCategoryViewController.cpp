/*
 * Shows a category's sub-menu as a segmented bar over a horizontal page controller. setItem loads
 * the sub-menu for the current viewer, and showMenu turns its titled entries into segment titles
 * and opens page 0. Pages are made on demand by the delegate through viewControllerForIndex. When
 * a page reports a menu entry as chosen, that entry becomes a temporary extra segment at the end.
 * It lasts until a regular page is requested or reached, and a second choice replaces it. Every
 * other delegate call is passed up to this controller's own delegate, with video metrics given
 * this screen's page path when they have none.
 */
#include "Classes/ViewControllers/WEVSegmentedCategoryViewController.hpp"

#include "Classes/Context/ApplicationContext.hpp"
#include "Classes/DataLayer/QXCatalog.hpp"
#include "Classes/Metrics/VideoMetricsDetails.hpp"
#include "Classes/Session/QXSession.hpp"
#include "Classes/Views/NQVFonts.hpp"
#include "Classes/Views/SubCategoriesSectionHeader.hpp"
#include "Classes/Views/UIView+NQVLayout.hpp"
#include "Platform/Dispatch/DispatchQueue.hpp"
#include "Platform/Foundation/SystemLog.hpp"
#include "Platform/Foundation/Text.hpp"
#include "Platform/UIKit/AutoLayout.hpp"

namespace nqv {

namespace ui = platform::ui;

const std::shared_ptr<NQVSegmentedControl>& WEVSegmentedCategoryViewController::segmentedControl() {
    // Created lazily, so showMenu and viewDidLoad get the same control whichever of them runs
    // first.
    if (!segmentedControl_) {
        segmentedControl_ = std::make_shared<NQVSegmentedControl>(ui::Rect());
        segmentedControl_->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    return segmentedControl_;
}

const std::shared_ptr<NQVPageViewController>& WEVSegmentedCategoryViewController::pageController() {
    if (!pageController_) {
        // Also lazy; it becomes a child of this controller exactly once, the first time it is
        // asked for.
        pageController_ = NQVPageViewController::make(ui::PageViewControllerTransitionStyle::Scroll,
                                                      ui::PageViewControllerNavigationOrientation::Horizontal);
        // The page controller gets its pages and page count from this controller, held weakly.
        pageController_->setPagedContentDataSource(std::weak_ptr<PagedContentDataSource>(
            std::static_pointer_cast<PagedContentDataSource>(sharedAs<WEVSegmentedCategoryViewController>())));
        addChildViewController(pageController_);
        pageController_->view()->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    return pageController_;
}

void WEVSegmentedCategoryViewController::setItem(ItemPtr item) {
    WEVViewController::setItem(item);
    // A null item or missing context skips the load, but the base class still stores the item.
    if (!item || !context()) return;
    auto catalog = context()->catalog();
    auto weak = weakSelf();
    context()
        ->loadUser()
        .then([catalog, item](const QXSessionPtr& session) {
            return catalog->loadSubMenu(item, session ? session->currentUser() : nullptr);
        })
        .done(
            [weak](const std::shared_ptr<const NavigationMenuDataModel>& menu) {
                // Only a success callback is given, so a menu arrives only if the load succeeds.
                if (auto self = weak.lock()) self->showMenu(menu);
            },
            platform::DispatchQueue::main());
}

std::vector<std::string> WEVSegmentedCategoryViewController::regularTitles() const {
    std::vector<std::string> titles;
    // Titles are uppercased; an entry without a title gives an empty segment title.
    for (const auto& entry : entries_) titles.push_back(platform::unicode::uppercased(entry->title().value_or("")));
    return titles;
}

void WEVSegmentedCategoryViewController::showMenu(std::shared_ptr<const NavigationMenuDataModel> menu) {
    // A null menu clears the entries and leaves no titles.
    entries_ = menu ? SubCategoriesSectionHeader::titledEntriesOf(*menu) : decltype(entries_){};
    const auto& control = segmentedControl();
    control->setSectionTitles(regularTitles());
    if (!entries_.empty()) control->setSelectedSegmentIndex(0, false, false);
    control->setFont(ui::Font::named(kNQVFontName_Bold, 18).value_or(ui::Font::boldSystemFont(18)));
    control->setBackgroundColor(ui::Color::black());
    control->setTextColor(ui::Color::lightGray());
    control->setSelectedTextColor(ui::Color::whiteColor());
    control->setSelectionIndicatorColor(ui::Color::clear());
    control->setSelectionStyle(NQVSelectionStyle::NQVSelectionStyleSegmentStrip);
    control->setSegmentWidthStyle(NQVSegmentWidthStyle::NQVSegmentWidthStyleFitted);
    const double inset = NQVLayout::segmentEdgeInset();
    control->setSegmentEdgeInset(ui::EdgeInsets{0, inset, 0, inset});
    control->setSelectionIndicatorLocation(NQVIndicatorLocation::NQVIndicatorLocationTop);
    control->setShouldCenterContentIfFits(true);
    // items_ is replaced even when the new menu has no titled entries.
    items_ = std::move(menu);
    if (entries_.empty()) {
        platform::logMessage(platform::LogLevel::Info, "The segmented category has no titled entries to show");
    } else {
        // Page 0 is opened only when there is at least one entry.
        pageController()->setCurrentPage(0);
    }
    view()->setNeedsUpdateConstraints();
}

void WEVSegmentedCategoryViewController::viewDidLoad() {
    WEVViewController::viewDidLoad();
    auto weak = weakSelf();
    if (context() && context()->metrics()) {
        // The recorder asks for the path through this closure each time it records, so it always
        // reads the segment selected at that moment.
        timedMetricRecorder_ = MinimumTimeMetricRecorder::make(context()->metrics(), [weak] {
            auto self = weak.lock();
            return self ? self->collectMetricsPathItems() : PageNameParts{};
        });
    }
    segmentedControl()->setIndexChangeBlock([weak](std::int64_t index) {
        auto self = weak.lock();
        // A negative index, such as no selection, is ignored.
        if (!self || index < 0) return;
        self->pageController()->setCurrentPage(static_cast<unsigned>(index), ui::Animated::No);
        if (self->timedMetricRecorder_) self->timedMetricRecorder_->recordViewForCurrentPage();
    });
    view()->setBackgroundColor(ui::Color::black());
    segmentToolbar_ = ui::makeAutoLayoutView<ui::Toolbar>();
    segmentToolbar_->addSubview(segmentedControl());
    view()->addSubview(segmentToolbar_);
    // The pages lie under the bar.
    view()->insertSubviewBelow(pageController()->view(), segmentToolbar_.get());

    ui::pinEdgeToSuperviewEdge(*segmentToolbar_, ui::Edge::Left, 0);
    ui::pinEdgeToSuperviewEdge(*segmentToolbar_, ui::Edge::Right, 0);
    ui::pinToTopLayoutGuide(*segmentToolbar_, topLayoutGuide(), 0);
    // The toolbar and the control get the same height, so the control fills the bar.
    ui::setDimension(*segmentToolbar_, ui::Dimension::Height, kSegmentBarHeight);
    ui::setDimension(*segmentedControl(), ui::Dimension::Height, kSegmentBarHeight);
    ui::pinEdgeToSuperviewEdge(*segmentedControl(), ui::Edge::Left, 0);
    ui::pinEdgeToSuperviewEdge(*segmentedControl(), ui::Edge::Right, 0);
    ui::pinEdgeToSuperviewEdge(*segmentedControl(), ui::Edge::Top, 0);
    auto& pages = *pageController()->view();
    // Pinned to the top of the view, not to the bar, so the pages reach under the bar.
    ui::pinEdgeToSuperviewEdge(pages, ui::Edge::Top, 0);
    ui::pinToBottomLayoutGuide(pages, bottomLayoutGuide(), 0);
    ui::pinEdgeToSuperviewEdge(pages, ui::Edge::Left, 0);
    ui::pinEdgeToSuperviewEdge(pages, ui::Edge::Right, 0);
    view()->setNeedsUpdateConstraints();
}

void WEVSegmentedCategoryViewController::viewDidLayoutSubviews() {
    WEVViewController::viewDidLayoutSubviews();
    // Pages start their scrolling content below the bar, wherever the bar has been laid out.
    if (segmentToolbar_) childScrollableContentInset_ = segmentToolbar_->frame().maxY() + 8;
}

void WEVSegmentedCategoryViewController::viewWillAppear(bool animated) {
    WEVViewController::viewWillAppear(animated);
    // Records only when there is a page path to record.
    if (metricsPathItems() && timedMetricRecorder_) timedMetricRecorder_->recordViewForCurrentPage();
}

void WEVSegmentedCategoryViewController::viewWillDisappear(bool animated) {
    WEVViewController::viewWillDisappear(animated);
    if (timedMetricRecorder_) timedMetricRecorder_->stopDelayTimerForRecordingCurrentPage();
}

// Builds the item's name followed by the selected segment's title. Example: name "Movies", titles
// ["DRAMA", "COMEDY"] and segment 1 selected give ["Movies", "COMEDY"]. Without a name or a valid
// selection, those parts are left out, and an empty list becomes nullopt.
std::optional<PagePathParts> WEVSegmentedCategoryViewController::metricsPathItems() const {
    PagePathParts parts;
    if (auto name = nameForItem(item())) parts.push_back(*name);
    if (segmentedControl_) {
        const auto& titles = segmentedControl_->sectionTitles();
        const auto selected = segmentedControl_->selectedSegmentIndex();
        if (selected >= 0 && static_cast<std::size_t>(selected) < titles.size()) parts.push_back(titles[static_cast<std::size_t>(selected)]);
    }
    if (parts.empty()) return std::nullopt;
    return parts;
}

ScreenPtr WEVSegmentedCategoryViewController::viewControllerForIndex(NQVPageViewController&, unsigned index) {
    auto selection = delegate();
    if (!selection) return nullptr;
    const std::size_t count = entries_.size();
    ScreenPtr page;
    // The index just past the regular entries is the temporary segment's page. Its screen is kept
    // so it can be removed later.
    if (index == count) {
        if (!temporarySegment_) return nullptr;
        page = selection->viewControllerForItem(temporarySegment_, item());
        temporarySegmentViewController_ = page;
    } else if (index < count) {
        page = selection->viewControllerForItem(entries_[index], item());
        // Asking for a regular page ends the temporary segment: its title is dropped from the bar.
        if (temporarySegment_) {
            temporarySegment_.reset();
            const auto selected = segmentedControl()->selectedSegmentIndex();
            segmentedControl()->setSectionTitles(regularTitles());
            // The temporary title was the selected one: the page asked for is the one to select.
            if (selected >= static_cast<std::int64_t>(count)) segmentedControl()->setSelectedSegmentIndex(index, false, false);
        }
    } else {
        return nullptr;
    }
    // Menu-item pages report their choices to this controller, so a sub-menu entry chosen there
    // becomes a temporary segment here.
    if (auto menuPage = std::dynamic_pointer_cast<WEVMenuItemViewController>(page)) {
        menuPage->setDelegate(std::weak_ptr<ItemSelectionDelegate>(
            std::static_pointer_cast<ItemSelectionDelegate>(sharedAs<WEVSegmentedCategoryViewController>())));
    }
    if (auto basePage = std::dynamic_pointer_cast<WEVViewController>(page)) {
        // Uses the inset from the last layout pass; a page made before the first layout gets the
        // initial value.
        basePage->setScrollableContentTopInset(childScrollableContentInset_);
    }
    if (page) page->view()->setTranslatesAutoresizingMaskIntoConstraints(true);
    return page;
}

unsigned WEVSegmentedCategoryViewController::numberOfPagesForPageViewController(NQVPageViewController&) {
    // The temporary segment adds one page, e.g. 3 entries plus 1.
    return static_cast<unsigned>(entries_.size() + (temporarySegment_ ? 1 : 0));
}

void WEVSegmentedCategoryViewController::didChangeToIndex(NQVPageViewController&, unsigned index) {
    // An index with no title, such as a page past the titles, is ignored.
    if (index >= segmentedControl()->sectionTitles().size()) return;
    segmentedControl()->setSelectedSegmentIndex(index, true, false);
    if (timedMetricRecorder_) timedMetricRecorder_->startDelayTimerForRecordingCurrentPage();
    auto weak = weakSelf();
    // The temporary page is removed on a later turn of the main queue, not inside the page
    // controller's callback, and only once a regular page is reached.
    platform::DispatchQueue::main()->async([weak, index] {
        auto self = weak.lock();
        if (!self || index >= self->entries_.size() || !self->temporarySegmentViewController_) return;
        self->pageController()->removePageForViewController(self->temporarySegmentViewController_);
        self->temporarySegmentViewController_.reset();
    });
}

void WEVSegmentedCategoryViewController::itemSelected(const ItemPtr& item, const ItemPtr& fromItem) {
    auto menuEntry = std::dynamic_pointer_cast<const WEVNavigationMenuItem>(item);
    // Anything that is not a menu entry is passed straight up to the delegate.
    if (!menuEntry) {
        if (auto selection = delegate()) selection->itemSelected(item, fromItem);
        return;
    }
    // One temporary segment at a time: a second choice takes the place of the first.
    if (temporarySegmentViewController_) {
        pageController()->removePageForViewController(temporarySegmentViewController_);
        temporarySegmentViewController_.reset();
    }
    // The index just after the last regular entry, where the temporary title is appended.
    const std::size_t position = entries_.size();
    temporarySegment_ = menuEntry;
    auto titles = regularTitles();
    titles.push_back(menuEntry->title().value_or(""));
    segmentedControl()->setSectionTitles(std::move(titles));
    auto weak = weakSelf();
    // The new segment is selected and its page opened on a later turn of the main queue, after the
    // titles have been set.
    platform::DispatchQueue::main()->async([weak, position] {
        auto self = weak.lock();
        if (!self) return;
        self->segmentedControl()->setSelectedSegmentIndex(static_cast<std::int64_t>(position), true, false);
        self->pageController()->setCurrentPage(static_cast<unsigned>(position));
    });
}

std::shared_ptr<VideoMetricsDetails> WEVSegmentedCategoryViewController::completedDetails(
    const std::shared_ptr<VideoMetricsDetails>& details) const {
    // Details that already carry a page path pass through unchanged. Otherwise this screen's path
    // is used, keeping the given location and preview flag, or the browse grid and false when
    // there are no details.
    if (details && details->pathParts()) return details;
    return VideoMetricsDetails::make(collectMetricsPathItems(),
                                     details ? details->playLocation() : NQVMetricsVideoLocationBrowseGrid,
                                     details ? details->isPreview() : false);
}

void WEVSegmentedCategoryViewController::playVideo(const ItemPtr& item, bool preview,
                                                   const std::shared_ptr<VideoMetricsDetails>& metricsDetails) {
    // Does nothing when there is no delegate.
    if (auto selection = delegate()) selection->playVideo(item, preview, completedDetails(metricsDetails));
}

void WEVSegmentedCategoryViewController::playVideoForAsset(const std::shared_ptr<VideoAssetViewModel>& asset, bool preview,
                                                           const std::shared_ptr<VideoMetricsDetails>& metricsDetails) {
    if (auto selection = delegate()) selection->playVideoForAsset(asset, preview, completedDetails(metricsDetails));
}

void WEVSegmentedCategoryViewController::presentLoadingIndicatorWhileProcessingPromise(const NQVPromisePtr& promise) {
    if (auto selection = delegate()) selection->presentLoadingIndicatorWhileProcessingPromise(promise);
}

ScreenPtr WEVSegmentedCategoryViewController::pushViewController(const ScreenPtr& screen) {
    auto selection = delegate();
    // Gives nullptr when there is no delegate.
    return selection ? selection->pushViewController(screen) : nullptr;
}

void WEVSegmentedCategoryViewController::popToViewController(const ScreenPtr& screen, bool animated) {
    if (auto selection = delegate()) selection->popToViewController(screen, animated);
}

ScreenPtr WEVSegmentedCategoryViewController::viewControllerForItem(const ItemPtr& item, const ItemPtr& fromItem) {
    auto selection = delegate();
    // Gives nullptr when there is no delegate, so no page or screen is made.
    return selection ? selection->viewControllerForItem(item, fromItem) : nullptr;
}

}  // namespace nqv
