#pragma once
// The slideshow of a "slideshow" menu entry: the assets of its landing page's first section (only
// the playable ones, or only the others, when the entry's "playable" setting says so) as
// horizontally paged slides, one slide screen per page, with a page control at the bottom right.
// The screen is the delegate of its slides: a chosen item is recorded as a carousel choice and
// opened from the entry; every other intent goes up unchanged.
//
// The page reached by swiping is kept and shown again when a new list arrives; a list shorter
// than that page shows its last slide.
//
// Main thread only. The screen owns its pager, page control and slide models; the delegate is
// held weakly, and the landing load and the pager's data source (the screen) hold it weakly.

#include <memory>
#include <optional>
#include <vector>

#include "Classes/DataModels/LandingDataModel.hpp"
#include "Classes/DataModels/ViewTypeParameters.hpp"
#include "Classes/ViewControllers/ItemSelectionDelegate.hpp"
#include "Classes/ViewControllers/NQVPageViewController.hpp"
#include "Classes/ViewControllers/PagedContentDataSource.hpp"
#include "Classes/ViewControllers/WEVMenuItemViewController.hpp"
#include "Classes/Views/AggregateViewModel.hpp"
#include "Platform/UIKit/PageControl.hpp"

namespace nqv {

using SlideViewModels = std::vector<std::shared_ptr<WEVSlideViewModel>>;

class WEVSlideShowViewController : public WEVMenuItemViewController,
                                   public ItemSelectionDelegate,
                                   public PagedContentDataSource {
public:
    static constexpr const char* kFeaturedPageName = "Featured";

    std::string className() const override { return "WEVSlideShowViewController"; }

    // The slides of a landing page: its first section's assets that match the "playable" setting,
    // in order, each a template slide model filled from the asset, with `parent` as parent item.
    static SlideViewModels slidesFromLanding(const LandingDataModelPtr& landing,
                                             const std::shared_ptr<const ViewTypeParameters>& parameters,
                                             const ItemPtr& parent);

    // Stores the item, then loads its landing page; none clears the slides.
    void setItem(ItemPtr item) override;
    void setViewModel(std::optional<SlideViewModels> slides);
    const std::optional<SlideViewModels>& viewModel() const { return viewModel_; }
    unsigned currentPage() const { return currentPage_; }

    void viewDidLoad() override;
    void onChangePage();
    std::optional<PagePathParts> metricsPathItems() const override;

    const std::shared_ptr<NQVPageViewController>& pageViewController() const { return pageViewController_; }
    const std::shared_ptr<platform::ui::PageControl>& pageControl() const { return pageControl_; }

    // ---- pager ----------------------------------------------------------------------------
    ScreenPtr viewControllerForIndex(NQVPageViewController& pager, unsigned index) override;
    unsigned numberOfPagesForPageViewController(NQVPageViewController& pager) override;
    void didChangeToIndex(NQVPageViewController& pager, unsigned index) override;

    // ---- intents of the slides ---------------------------------------------------------------
    void itemSelected(const ItemPtr& item, const ItemPtr& fromItem) override;
    void playVideo(const ItemPtr& item, bool preview, const std::shared_ptr<VideoMetricsDetails>& metricsDetails) override;
    void playVideoForAsset(const std::shared_ptr<VideoAssetViewModel>& asset, bool preview,
                           const std::shared_ptr<VideoMetricsDetails>& metricsDetails) override;
    void presentLoadingIndicatorWhileProcessingPromise(const NQVPromisePtr& promise) override;
    ScreenPtr pushViewController(const ScreenPtr& screen) override;
    void popToViewController(const ScreenPtr& screen, bool animated) override;

private:
    std::weak_ptr<WEVSlideShowViewController> weakSelf() { return sharedAs<WEVSlideShowViewController>(); }
    // Shows the kept page, or the last one of a shorter list.
    void showCurrentPage();

    std::shared_ptr<NQVPageViewController> pageViewController_;
    std::shared_ptr<platform::ui::PageControl> pageControl_;
    std::optional<SlideViewModels> viewModel_;
    unsigned currentPage_ = 0;
};

}  // namespace nqv
