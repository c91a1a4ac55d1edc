#pragma once
// The phone screen of a series: one table whose first section is the header row (series title and
// the current season, which opens a season picker when there is more than one) and whose second
// lists the current season's episodes as aggregate rows. The first appearance loads the series,
// makes the first season (or, for a season item, that season) current and loads its episodes; a
// pick in the picker loads that season. An image tap plays a playable episode, any other tap
// opens it.
//
// Main thread only. The screen owns its table, the series model, the list of the current season,
// the size manager and the picker while it is shown; the handles of its season and episode loads
// are withdrawn by a newer pick and when the screen goes away, so the latest pick wins. Callbacks
// hold the screen weakly.

#include <cstdint>
#include <memory>
#include <optional>

#include "Classes/AggregateCells/AssetCollectionViewModel.hpp"
#include "Classes/ViewControllers/WEVViewController.hpp"
#include "Classes/Views/NQVCellSizeManager.hpp"
#include "Classes/Views/SeriesViewModel.hpp"
#include "Classes/Views/WEVItemCellTapDelegate.hpp"
#include "Classes/Views/WEVListSelectionViewController.hpp"
#include "Platform/UIKit/TableView.hpp"

namespace nqv {

class SeasonDataModel;

inline constexpr const char* WEVHeaderPlaceholderId = "headerCell";

class SeriesViewController : public WEVViewController,
                             public platform::ui::TableViewDataSource,
                             public platform::ui::TableViewDelegate,
                             public WEVItemCellTapDelegate {
public:
    SeriesViewController() = default;
    ~SeriesViewController() override;
    std::string className() const override { return "SeriesViewController"; }

    // Also makes the item the screen's parent item.
    void setItem(ItemPtr item) override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void seasonSelected(long position);
    void setCurrentSeason(const std::shared_ptr<const SeasonDataModel>& season);
    void setCurrentlySelectedSeasonItem(ItemPtr item);
    void fetchViewModel();
    void seasonSelectorTapped();
    std::optional<PagePathParts> metricsPathItems() const override;

    const std::shared_ptr<platform::ui::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<SeriesViewModel>& seriesViewModel() const { return seriesViewModel_; }
    const std::shared_ptr<const SeasonDataModel>& currentSeason() const { return currentSeason_; }
    const ItemPtr& currentlySelectedSeasonItem() const { return currentlySelectedSeasonItem_; }
    const AssetCollectionViewModelPtr& seasonViewModel() const { return seasonViewModel_; }
    const std::shared_ptr<WEVListSelectionViewController>& seasonSelectionVC() const { return seasonSelectionVC_; }
    bool isLoadingEpisodes() const { return viewModelLoader_.has_value(); }
    AssetCollectionItemViewModelPtr getItemForIndexPath(const platform::ui::IndexPath& indexPath) const;

    long numberOfSectionsInTableView(platform::ui::TableView&) override { return 2; }
    long numberOfRowsInSection(platform::ui::TableView&, long section) override;
    std::shared_ptr<platform::ui::TableViewCell> cellForRowAtIndexPath(platform::ui::TableView& table,
                                                                      const platform::ui::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(platform::ui::TableView&, const platform::ui::IndexPath& indexPath) override;
    std::optional<double> estimatedHeightForRowAtIndexPath(platform::ui::TableView& table,
                                                           const platform::ui::IndexPath& indexPath) override {
        return heightForRowAtIndexPath(table, indexPath);
    }

    void tappedImageForCell(platform::ui::View& cell) override;
    void tappedMetadataForCell(platform::ui::View& cell) override;

private:
    std::shared_ptr<platform::ui::TableViewCell> episodeCellForindexPath(platform::ui::TableView& table,
                                                                        const platform::ui::IndexPath& indexPath);
    AssetCollectionItemViewModelPtr entryForCell(platform::ui::View& cell) const;
    void reportDetailSelected();
    std::weak_ptr<SeriesViewController> weakSelf() { return sharedAs<SeriesViewController>(); }

    std::shared_ptr<platform::ui::TableView> tableView_;
    std::shared_ptr<SeriesViewModel> seriesViewModel_;
    std::shared_ptr<const SeasonDataModel> currentSeason_;
    ItemPtr currentlySelectedSeasonItem_;
    AssetCollectionViewModelPtr seasonViewModel_;
    std::optional<Promise<AssetCollectionViewModelPtr>> viewModelLoader_;
    std::uint64_t loadCount_ = 0;
    NQVPromiseCancelablePtr seasonLoader_;
    std::unique_ptr<NQVCellSizeManager> sizeManager_;
    std::shared_ptr<WEVListSelectionViewController> seasonSelectionVC_;
};

}  // namespace nqv
