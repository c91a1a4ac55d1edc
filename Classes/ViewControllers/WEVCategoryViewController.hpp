#pragma once
// The page of a "category" menu entry: a featured carousel row over a grid of the entries of one
// sub-category, chosen in a strip of segments that sticks to the top of the page while the grid
// scrolls. The entry's sub-menu gives both: its first entry feeds the carousel, and the sub-menu
// of its second entry lists the sub-categories. An A to Z strip floats at the right edge once the
// carousel has scrolled away and jumps the grid to a letter. A drag ends with the carousel either
// fully open or fully scrolled away. The page is the carousel's delegate and passes its intents
// on, recording the next page views under "Featured".
//
// Segments are the sub-categories that have a title, and segment i opens the i-th of them. Where
// the page is narrower than the carousel's slides (a phone), the carousel row is as high as its
// shrunk slides need, and grid cells wider than the room left of the strip shrink to it.
//
// Main thread only. The page owns its collection view, strip, carousel screen and list models;
// its delegate is held weakly. The menu loads keep the page until they have run; the sub-category
// load is withdrawn by the next choice and when the page goes; blocks given to the strip, the
// segments, the offset observation and queued steps hold the page weakly.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/AggregateCells/AssetCollectionViewModel.hpp"
#include "Classes/DataModels/NavigationMenuDataModel.hpp"
#include "Classes/ViewControllers/ItemSelectionDelegate.hpp"
#include "Classes/ViewControllers/TabletCarouselViewController.hpp"
#include "Classes/ViewControllers/WEVViewController.hpp"
#include "Classes/Views/StickyHeaderFlowLayout.hpp"
#include "Classes/Views/TavikCollectionIndexView.hpp"
#include "Classes/Views/ViewControllerCollectionViewCell.hpp"
#include "Classes/Views/WEVItemCellTapDelegate.hpp"
#include "Platform/Reactive/Signal.hpp"
#include "Platform/UIKit/CollectionView.hpp"

namespace nqv {

class WEVCategoryViewController : public WEVViewController,
                                  public ItemSelectionDelegate,
                                  public platform::ui::CollectionViewDataSource,
                                  public platform::ui::CollectionViewDelegateFlowLayout,
                                  public WEVItemCellTapDelegate {
public:
    static constexpr double kCarouselRowHeight = 480;
    static constexpr double kHeaderHeight = 47;
    static constexpr double kDefaultItemWidth = 384;
    static constexpr double kDefaultItemHeight = 260;
    static constexpr double kCellTextHeight = 64;
    static constexpr double kIndexWidth = 44;
    static constexpr double kSnapDistance = 30;
    static constexpr const char* kFeaturedPageName = "Featured";
    static constexpr const char* kCarouselReuseId = "slideshow";
    static constexpr const char* kHeaderReuseId = "CollectionViewSectionHeader";

    using MenuEntries = std::vector<std::shared_ptr<const WEVNavigationMenuItem>>;
    using IndexMapping = AssetCollectionViewModel::Sections;

    ~WEVCategoryViewController() override;
    std::string className() const override { return "WEVCategoryViewController"; }

    // Stores the item, then loads its sub-menu and the sub-categories.
    void setItem(ItemPtr item) override;
    // Loads the flat and the A to Z list of sub-category i; nothing while a load is pending,
    // without sub-categories, or past the last one.
    void fetchViewModelForIndex(std::uint64_t index);
    // Chooses sub-category j as a segment tap does.
    void selectSubCategory(std::uint64_t index);
    void indexWasTapped(TavikCollectionIndexView& strip);
    AssetCollectionItemViewModelPtr getItemForIndexPath(const platform::ui::IndexPath& indexPath) const;
    std::optional<PagePathParts> metricsPathItems() const override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    // ---- state --------------------------------------------------------------------------------
    const std::shared_ptr<const NavigationMenuDataModel>& categories() const { return categories_; }
    const MenuEntries& subCategories() const { return subCategories_; }
    const MenuEntries& sections() const { return sections_; }
    const AssetCollectionViewModelPtr& viewModel() const { return viewModel_; }
    const IndexMapping& indexMapping() const { return indexMapping_; }
    bool isLoading() const { return viewModelLoader_ != nullptr; }
    std::uint64_t currentIndex() const { return currentIndex_; }
    double itemWidth() const { return itemWidth_; }
    double itemHeight() const { return itemHeight_; }
    bool carouselOpen() const { return carouselOpen_; }
    const std::string& sectionNameForMetrics() const { return sectionNameForMetrics_; }
    const std::shared_ptr<TabletCarouselViewController>& carousel() const { return carousel_; }
    const std::shared_ptr<platform::ui::CollectionView>& categoryView() const { return categoryView_; }
    const std::shared_ptr<StickyHeaderFlowLayout>& layout() const { return layout_; }
    const std::shared_ptr<TavikCollectionIndexView>& indexView() const { return indexView_; }
    double indexHeight() const;
    double indexTop() const;
    // The carousel row's height at the page's width.
    double carouselRowHeight();

    // ---- collection view ------------------------------------------------------------------------
    long numberOfSectionsInCollectionView(platform::ui::CollectionView&) override;
    long numberOfItemsInSection(platform::ui::CollectionView&, long section) override;
    std::shared_ptr<platform::ui::CollectionViewCell> cellForItemAtIndexPath(platform::ui::CollectionView& view,
                                                                            const platform::ui::IndexPath& indexPath) override;
    std::shared_ptr<platform::ui::CollectionReusableView> viewForSupplementaryElementOfKind(
        platform::ui::CollectionView& view, const std::string& kind, const platform::ui::IndexPath& indexPath) override;
    std::optional<platform::ui::Size> sizeForItemAtIndexPath(platform::ui::CollectionView&, platform::ui::CollectionViewLayout&,
                                                             const platform::ui::IndexPath& indexPath) override;
    std::optional<platform::ui::Size> referenceSizeForHeaderInSection(platform::ui::CollectionView&,
                                                                     platform::ui::CollectionViewLayout&, long section) override;
    bool shouldSelectItemAtIndexPath(platform::ui::CollectionView&, const platform::ui::IndexPath& indexPath) override;
    void didSelectItemAtIndexPath(platform::ui::CollectionView&, const platform::ui::IndexPath& indexPath) override;
    void willDisplayCell(platform::ui::CollectionView& view, platform::ui::CollectionViewCell&, const platform::ui::IndexPath&) override;
    void scrollViewDidEndDragging(platform::ui::ScrollView& scrollView, bool willDecelerate) override;

    // ---- taps ---------------------------------------------------------------------------------
    void tappedImageForCell(platform::ui::View& cell) override;
    void tappedMetadataForCell(platform::ui::View& cell) override;

    // ---- intents of the carousel ----------------------------------------------------------------
    void itemSelected(const ItemPtr& item, const ItemPtr& fromItem) override;
    void playVideo(const ItemPtr& item, bool preview, const std::shared_ptr<VideoMetricsDetails>& metricsDetails) override;
    void playVideoForAsset(const std::shared_ptr<VideoAssetViewModel>& asset, bool preview,
                           const std::shared_ptr<VideoMetricsDetails>& metricsDetails) override;
    void presentLoadingIndicatorWhileProcessingPromise(const NQVPromisePtr& promise) override;
    ScreenPtr pushViewController(const ScreenPtr& screen) override;
    void popToViewController(const ScreenPtr& screen, bool animated) override;
    ScreenPtr viewControllerForItem(const ItemPtr& item, const ItemPtr& fromItem) override;

private:
    std::weak_ptr<WEVCategoryViewController> weakSelf() { return sharedAs<WEVCategoryViewController>(); }
    void showSections(const std::shared_ptr<const NavigationMenuDataModel>& menu);
    void showCategories(std::shared_ptr<const NavigationMenuDataModel> menu);
    void showLists(const AssetCollectionViewModelPtr& flat, const AssetCollectionViewModelPtr& alphabetical);
    void configureCellSize(const std::shared_ptr<const WEVNavigationMenuItem>& entry);
    void updateIndexPlacement();
    void recordPageView();
    AssetCollectionItemViewModelPtr entryForCell(platform::ui::View& cell) const;
    void reloadCategoryView();

    std::shared_ptr<const NavigationMenuDataModel> categories_;
    MenuEntries subCategories_;
    MenuEntries sections_;
    AssetCollectionViewModelPtr viewModel_;
    IndexMapping indexMapping_;
    NQVPromiseCancelablePtr viewModelLoader_;
    std::uint64_t currentIndex_ = 0;
    double itemWidth_ = kDefaultItemWidth;
    double itemHeight_ = kDefaultItemHeight;
    std::shared_ptr<TabletCarouselViewController> carousel_;
    std::weak_ptr<ViewControllerCollectionViewCell> carouselHost_;
    bool carouselOpen_ = true;
    std::shared_ptr<platform::ui::CollectionView> categoryView_;
    std::shared_ptr<StickyHeaderFlowLayout> layout_;
    std::shared_ptr<TavikCollectionIndexView> indexView_;
    std::shared_ptr<platform::ui::LayoutConstraint> indexHeightConstraint_;
    std::shared_ptr<platform::ui::LayoutConstraint> indexTopConstraint_;
    platform::Subscription categoryObserver_;
    std::string sectionNameForMetrics_;
};

}  // namespace nqv
