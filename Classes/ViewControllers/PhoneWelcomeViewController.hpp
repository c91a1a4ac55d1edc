#pragma once
// The home screen on phones: one table with a continue-watching row on top while a signed-in
// viewer has a programme to resume, then one row per featured entry of the home's landing page.
// Selecting the continue-watching row plays it as a last-played play; an image tap on a featured
// row plays a playable entry and opens any other, a tap below the image opens it. Records the page
// view "Home" on every appearance.
//
// Main thread only. The screen owns its table, the size manager, the entries and the handles of
// its loads; the signed-in observation and the size manager's configuration hold it weakly. The
// featured entries load once, when the view loads; the last-played entry on every signed-in value
// and every appearance, each load withdrawing the one before.

#include <memory>
#include <optional>
#include <vector>

#include "Classes/AggregateCells/AssetCollectionViewModel.hpp"
#include "Classes/AggregateCells/LastPlayedViewModel.hpp"
#include "Classes/ViewControllers/WEVViewController.hpp"
#include "Classes/Views/NQVCellSizeManager.hpp"
#include "Classes/Views/WEVItemCellTapDelegate.hpp"
#include "Platform/Reactive/Subscription.hpp"
#include "Platform/UIKit/TableView.hpp"

namespace nqv {

class PhoneWelcomeViewController : public WEVViewController,
                                   public platform::ui::TableViewDataSource,
                                   public platform::ui::TableViewDelegate,
                                   public WEVItemCellTapDelegate {
public:
    static constexpr const char* kOverridePageName = "Home";

    ~PhoneWelcomeViewController() override;
    std::string className() const override { return "PhoneWelcomeViewController"; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    std::optional<PagePathParts> metricsPathItems() const override { return PagePathParts{kOverridePageName}; }

    void fetchFeatured();
    void fetchLastPlayed();
    // The entry of a row: the continue-watching entry first when there is one.
    AssetCollectionItemViewModelPtr modelForIndexPath(const platform::ui::IndexPath& indexPath) const;

    const std::shared_ptr<platform::ui::TableView>& tableView() const { return tableView_; }
    const LastPlayedViewModelPtr& lastPlayedViewModel() const { return lastPlayedViewModel_; }
    const std::optional<std::vector<AssetCollectionItemViewModelPtr>>& featuredViewModels() const { return featuredViewModels_; }

    long numberOfRowsInSection(platform::ui::TableView&, long section) override;
    std::shared_ptr<platform::ui::TableViewCell> cellForRowAtIndexPath(platform::ui::TableView& table,
                                                                      const platform::ui::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(platform::ui::TableView&, const platform::ui::IndexPath& indexPath) override;
    std::optional<double> estimatedHeightForRowAtIndexPath(platform::ui::TableView& table,
                                                           const platform::ui::IndexPath& indexPath) override {
        return heightForRowAtIndexPath(table, indexPath);
    }
    void didSelectRowAtIndexPath(platform::ui::TableView&, const platform::ui::IndexPath& indexPath) override;

    void tappedImageForCell(platform::ui::View& cell) override;
    void tappedMetadataForCell(platform::ui::View& cell) override;

private:
    void setupSizeManager();
    AssetCollectionItemViewModelPtr itemForCell(platform::ui::View& cell) const;
    void reloadTable();

    std::optional<Promise<None>> featuredLoader_;
    std::optional<Promise<None>> lastPlayedLoader_;
    LastPlayedViewModelPtr lastPlayedViewModel_;
    std::optional<std::vector<AssetCollectionItemViewModelPtr>> featuredViewModels_;
    std::shared_ptr<platform::ui::TableView> tableView_;
    std::unique_ptr<NQVCellSizeManager> sizeManager_;
    platform::Subscription signedInObservation_;
};

}  // namespace nqv
