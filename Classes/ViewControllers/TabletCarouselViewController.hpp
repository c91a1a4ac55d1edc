#pragma once
// The wrap-around carousel of featured slides at the top of a category page: the assets of the
// first section of its menu entry's landing page (only the playable ones, or only the others, when
// the entry's "playable" setting says so), one 800 × 450 slide each, the current one centred and
// its neighbours partly visible, with a page control under them. An image tap plays a playable
// slide and opens any other; a tap in the bottom fifth opens it; each tap is first recorded as a
// carousel choice at the current page. Where the screen is narrower than a slide (a phone), the
// slides shrink to the width less a margin, in the same proportions.
//
// Main thread only. The carousel owns its collection view, page control and slides; the delegate
// (the hosting page) is held weakly, and so is the carousel by its landing load.

#include <memory>
#include <optional>
#include <vector>

#include "Classes/ViewControllers/WEVMenuItemViewController.hpp"
#include "Classes/ViewControllers/WEVSlideShowViewController.hpp"
#include "Classes/Views/CircularCollectionView.hpp"
#include "Classes/Views/WEVItemCellTapDelegate.hpp"
#include "Platform/UIKit/CollectionViewFlowLayout.hpp"
#include "Platform/UIKit/PageControl.hpp"

namespace nqv {

class CarouselFlowLayout;

class TabletCarouselViewController : public WEVMenuItemViewController,
                                     public platform::ui::CollectionViewDataSource,
                                     public platform::ui::CollectionViewDelegateFlowLayout,
                                     public WEVItemCellTapDelegate {
public:
    static constexpr platform::ui::Size kCellSize{800, 450};
    static constexpr double kSlideSpacing = 10;
    static constexpr double kNarrowMargin = 20;
    static constexpr double kPageControlHeight = 30;

    std::string className() const override { return "TabletCarouselViewController"; }

    // The slide size for a carousel of this width.
    static platform::ui::Size slideSizeForWidth(double width);
    // The height the carousel needs at this width: its slides and the page control under them.
    static double heightForWidth(double width);

    // Stores the item, then loads its landing page; none clears the slides.
    void setItem(ItemPtr item) override;
    void setViewModel(std::optional<SlideViewModels> slides);
    const std::optional<SlideViewModels>& viewModel() const { return viewModel_; }
    const PagePathParts& parentMetricsPathItems() const { return parentMetricsPathItems_; }
    void setParentMetricsPathItems(PagePathParts parts) { parentMetricsPathItems_ = std::move(parts); }

    // The slide nearest the point half a slide right of the visible area's left edge.
    long findCurrentPage();
    std::shared_ptr<WEVSlideViewModel> modelForIndexPath(const platform::ui::IndexPath& indexPath) const;
    std::optional<PagePathParts> metricsPathItems() const override;

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    const std::shared_ptr<CircularCollectionView>& collectionView() const { return collectionView_; }
    const std::shared_ptr<CarouselFlowLayout>& layout() const { return layout_; }
    const std::shared_ptr<platform::ui::PageControl>& pageControl() const { return pageControl_; }

    long numberOfItemsInSection(platform::ui::CollectionView& view, long section) override;
    std::shared_ptr<platform::ui::CollectionViewCell> cellForItemAtIndexPath(platform::ui::CollectionView& view,
                                                                            const platform::ui::IndexPath& indexPath) override;
    void scrollViewDidScroll(platform::ui::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(platform::ui::ScrollView& scrollView, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(platform::ui::ScrollView& scrollView) override;
    void scrollViewDidEndScrollingAnimation(platform::ui::ScrollView& scrollView) override;

    void tappedImageForCell(platform::ui::View& cell) override;
    void tappedMetadataForCell(platform::ui::View& cell) override;

private:
    std::weak_ptr<TabletCarouselViewController> weakSelf() { return sharedAs<TabletCarouselViewController>(); }
    std::shared_ptr<WEVSlideViewModel> recordChoiceForCell(platform::ui::View& cell);
    void applySlideSize();

    std::optional<SlideViewModels> viewModel_;
    PagePathParts parentMetricsPathItems_;
    std::shared_ptr<CarouselFlowLayout> layout_;
    std::shared_ptr<CircularCollectionView> collectionView_;
    std::shared_ptr<platform::ui::PageControl> pageControl_;
    std::shared_ptr<platform::ui::LayoutConstraint> heightConstraint_;
    bool needsCentring_ = false;
};

}  // namespace nqv
