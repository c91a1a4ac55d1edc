#pragma once
// The screen of a "segmented" menu entry: its sub-menu as a strip of text segments over a pager
// with one page per entry, each page the screen the router makes for that entry. A tap on a
// segment turns the pager; a swipe selects the segment. A navigation-menu item chosen inside a
// page shows as one extra, temporary segment at the end with its page, dropped again when the
// pager returns to a regular page. The screen stands between the root and the menu-item pages,
// passing their intents up, and reports page views through a minimum-time recorder.
//
// Titles and pages come from one list: the sub-menu's entries that have a title, so a segment
// opens the page of the entry whose title it shows.
//
// Main thread only. The screen owns the control, the pager, the recorder and the temporary page;
// its delegate, and the pager's data source (the screen), are held weakly. Loads and queued steps
// hold the screen weakly.

#include <memory>
#include <vector>

#include "Classes/DataModels/NavigationMenuDataModel.hpp"
#include "Classes/Metrics/MinimumTimeMetricRecorder.hpp"
#include "Classes/ViewControllers/ItemSelectionDelegate.hpp"
#include "Classes/ViewControllers/NQVPageViewController.hpp"
#include "Classes/ViewControllers/PagedContentDataSource.hpp"
#include "Classes/ViewControllers/WEVMenuItemViewController.hpp"
#include "Classes/Views/NQVSegmentedControl.hpp"
#include "Platform/UIKit/Toolbar.hpp"

namespace nqv {

class WEVSegmentedCategoryViewController : public WEVMenuItemViewController,
                                           public ItemSelectionDelegate,
                                           public PagedContentDataSource {
public:
    static constexpr double kSegmentBarHeight = 47;

    std::string className() const override { return "WEVSegmentedCategoryViewController"; }

    // Stores the item, then loads its sub-menu.
    void setItem(ItemPtr item) override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;
    std::optional<PagePathParts> metricsPathItems() const override;

    const std::shared_ptr<NQVSegmentedControl>& segmentedControl();
    const std::shared_ptr<NQVPageViewController>& pageController();
    const std::shared_ptr<const NavigationMenuDataModel>& items() const { return items_; }
    const std::vector<std::shared_ptr<const WEVNavigationMenuItem>>& entries() const { return entries_; }
    const ItemPtr& temporarySegment() const { return temporarySegment_; }
    const ScreenPtr& temporarySegmentViewController() const { return temporarySegmentViewController_; }
    double childScrollableContentInset() const { return childScrollableContentInset_; }

    // ---- pager ----------------------------------------------------------------------------
    ScreenPtr viewControllerForIndex(NQVPageViewController& pager, unsigned index) override;
    unsigned numberOfPagesForPageViewController(NQVPageViewController& pager) override;
    void didChangeToIndex(NQVPageViewController& pager, unsigned index) override;

    // ---- intents of the pages ---------------------------------------------------------------
    void itemSelected(const ItemPtr& item, const ItemPtr& fromItem) override;
    void playVideo(const ItemPtr& item, bool preview, const std::shared_ptr<VideoMetricsDetails>& metricsDetails) override;
    void playVideoForAsset(const std::shared_ptr<VideoAssetViewModel>& asset, bool preview,
                           const std::shared_ptr<VideoMetricsDetails>& metricsDetails) override;
    void presentLoadingIndicatorWhileProcessingPromise(const NQVPromisePtr& promise) override;
    ScreenPtr pushViewController(const ScreenPtr& screen) override;
    void popToViewController(const ScreenPtr& screen, bool animated) override;
    ScreenPtr viewControllerForItem(const ItemPtr& item, const ItemPtr& fromItem) override;

private:
    std::weak_ptr<WEVSegmentedCategoryViewController> weakSelf() { return sharedAs<WEVSegmentedCategoryViewController>(); }
    void showMenu(std::shared_ptr<const NavigationMenuDataModel> menu);
    std::vector<std::string> regularTitles() const;
    std::shared_ptr<VideoMetricsDetails> completedDetails(const std::shared_ptr<VideoMetricsDetails>& details) const;

    std::shared_ptr<NQVSegmentedControl> segmentedControl_;
    std::shared_ptr<NQVPageViewController> pageController_;
    std::shared_ptr<const NavigationMenuDataModel> items_;
    std::vector<std::shared_ptr<const WEVNavigationMenuItem>> entries_;
    ItemPtr temporarySegment_;
    ScreenPtr temporarySegmentViewController_;
    std::shared_ptr<platform::ui::Toolbar> segmentToolbar_;
    double childScrollableContentInset_ = 0;
    std::shared_ptr<MinimumTimeMetricRecorder> timedMetricRecorder_;
};

}  // namespace nqv
