#pragma once
// The tablet screen of a series: a grid of one season's episodes under a header with the series
// title, the "SEASON" caption and a strip of season numbers. The first appearance loads the
// series and makes its first season (or, for a season item, that season) current; a pick in the
// strip loads that season, then its episodes, and the grid changes when they have arrived. An
// image tap plays a playable episode, any other tap opens it.
//
// Main thread only. The screen owns its grid, the series model, the current season and its list;
// the handles of its season and episode loads are withdrawn by a newer pick and when the screen
// goes away, so the latest pick wins. Callbacks hold the screen weakly.

#include <cstdint>
#include <memory>
#include <optional>

#include "Classes/AggregateCells/AssetCollectionViewModel.hpp"
#include "Classes/ViewControllers/WEVViewController.hpp"
#include "Classes/Views/SeriesViewModel.hpp"
#include "Classes/Views/WEVItemCellTapDelegate.hpp"
#include "Platform/UIKit/CollectionView.hpp"
#include "Platform/UIKit/CollectionViewFlowLayout.hpp"

namespace nqv {

class SeasonDataModel;

class TabletSeriesViewController : public WEVViewController,
                                   public platform::ui::CollectionViewDataSource,
                                   public platform::ui::CollectionViewDelegateFlowLayout,
                                   public WEVItemCellTapDelegate {
public:
    static constexpr platform::ui::Size cellSize() { return {320, 244}; }
    static constexpr platform::ui::Size headerSize() { return {1024, 208}; }
    static constexpr const char* episodeCellId = "episodeCell";
    static constexpr const char* headerCellId = "headerCell";

    TabletSeriesViewController() = default;
    ~TabletSeriesViewController() override;
    std::string className() const override { return "TabletSeriesViewController"; }

    // Also makes the item the screen's parent item.
    void setItem(ItemPtr item) override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void seasonSelected(long position);
    void setCurrentSeason(const std::shared_ptr<const SeasonDataModel>& season);
    void setCurrentlySelectedSeasonItem(ItemPtr item);
    void fetchViewModel();
    std::optional<PagePathParts> metricsPathItems() const override;

    const std::shared_ptr<platform::ui::CollectionView>& collectionView() const { return collectionView_; }
    const std::shared_ptr<SeriesViewModel>& seriesViewModel() const { return seriesViewModel_; }
    const std::shared_ptr<const SeasonDataModel>& currentSeason() const { return currentSeason_; }
    const ItemPtr& currentlySelectedSeasonItem() const { return currentlySelectedSeasonItem_; }
    const AssetCollectionViewModelPtr& seasonViewModel() const { return seasonViewModel_; }
    bool isLoadingEpisodes() const { return viewModelLoader_.has_value(); }
    AssetCollectionItemViewModelPtr getItemForIndexPath(const platform::ui::IndexPath& indexPath) const;

    long numberOfSectionsInCollectionView(platform::ui::CollectionView&) override;
    long numberOfItemsInSection(platform::ui::CollectionView&, long section) override;
    std::shared_ptr<platform::ui::CollectionViewCell> cellForItemAtIndexPath(platform::ui::CollectionView& grid,
                                                                            const platform::ui::IndexPath& indexPath) override;
    std::shared_ptr<platform::ui::CollectionReusableView> viewForSupplementaryElementOfKind(
        platform::ui::CollectionView& grid, const std::string& kind, const platform::ui::IndexPath& indexPath) override;

    void tappedImageForCell(platform::ui::View& cell) override;
    void tappedMetadataForCell(platform::ui::View& cell) override;

private:
    void configureCollectionView();
    AssetCollectionItemViewModelPtr entryForCell(platform::ui::View& cell) const;
    void reportDetailSelected();
    std::weak_ptr<TabletSeriesViewController> weakSelf() { return sharedAs<TabletSeriesViewController>(); }

    std::shared_ptr<platform::ui::CollectionView> collectionView_;
    std::shared_ptr<SeriesViewModel> seriesViewModel_;
    std::shared_ptr<const SeasonDataModel> currentSeason_;
    AssetCollectionViewModelPtr seasonViewModel_;
    std::optional<Promise<AssetCollectionViewModelPtr>> viewModelLoader_;
    ItemPtr currentlySelectedSeasonItem_;
    std::uint64_t loadCount_ = 0;
    NQVPromiseCancelablePtr seasonLoader_;
};

}  // namespace nqv
