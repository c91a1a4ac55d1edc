#pragma once
// The vertical asset-group presenter: a child screen whose view is a table with one aggregate row
// per entry of its item's list. Setting the item loads the list (one flat section) through the
// list model while the delegate shows its loading indicator; the item's "playable" parameter
// keeps only playable or only other entries; a failed load offers a retry alert. Rows are sized by
// a template cell measured once per data type; an image tap plays a playable entry and opens any
// other, a tap below the image opens it.
//
// Main thread only. The presenter owns its table, its list model, the size manager and the
// handle of its pending load, which it withdraws when a new item is set and when it goes away;
// the delegate is held weakly. At most one load is pending, and the rows change only when a
// load succeeds.

#include <memory>
#include <optional>
#include <string>

#include "Classes/AggregateCells/AssetCollectionViewModel.hpp"
#include "Classes/ViewControllers/WEVAssetGroupDisplayProtocol.hpp"
#include "Classes/ViewControllers/WEVViewController.hpp"
#include "Classes/Views/NQVCellSizeManager.hpp"
#include "Classes/Views/WEVItemCellTapDelegate.hpp"
#include "Platform/UIKit/AlertView.hpp"
#include "Platform/UIKit/TableView.hpp"

namespace nqv {

class WEVAssetTableViewDelegate : public WEVViewController,
                                  public WEVAssetGroupDisplayProtocol,
                                  public platform::ui::TableViewDataSource,
                                  public platform::ui::TableViewDelegate,
                                  public platform::ui::AlertViewDelegate,
                                  public WEVItemCellTapDelegate {
public:
    WEVAssetTableViewDelegate() = default;
    ~WEVAssetTableViewDelegate() override;

    std::string className() const override { return "WEVAssetTableViewDelegate"; }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // ---- the presenter interface ---------------------------------------------------------
    std::shared_ptr<ItemSelectionDelegate> delegate() const override { return WEVViewController::delegate(); }
    void setDelegate(std::weak_ptr<ItemSelectionDelegate> delegate) override { WEVViewController::setDelegate(std::move(delegate)); }
    const std::shared_ptr<ApplicationContext>& context() const override { return WEVViewController::context(); }
    void setContext(std::shared_ptr<ApplicationContext> context) override { WEVViewController::setContext(std::move(context)); }
    const ItemPtr& item() const override { return WEVViewController::item(); }
    // Withdraws a pending load and loads the item's list, even when it is the same item.
    void setItem(ItemPtr item) override;
    const ItemPtr& parentItem() const override { return WEVViewController::parentItem(); }
    void setParentItem(ItemPtr parentItem) override { WEVViewController::setParentItem(std::move(parentItem)); }
    std::shared_ptr<platform::ui::ScrollView> groupView() override;

    virtual void fetchViewModel();
    void filterDataSource();
    AssetCollectionItemViewModelPtr getItemForIndexPath(const platform::ui::IndexPath& indexPath) const;

    const std::shared_ptr<platform::ui::TableView>& tableView() const { return tableView_; }
    const AssetCollectionViewModelPtr& viewModel() const { return viewModel_; }
    bool isLoading() const { return viewModelLoader_.has_value(); }
    const std::optional<std::string>& stickyHeaderTitle() const { return stickyHeaderTitle_; }

    // ---- table ---------------------------------------------------------------------------
    long numberOfSectionsInTableView(platform::ui::TableView&) override;
    long numberOfRowsInSection(platform::ui::TableView&, long section) override;
    std::shared_ptr<platform::ui::TableViewCell> cellForRowAtIndexPath(platform::ui::TableView& table,
                                                                      const platform::ui::IndexPath& indexPath) override;
    std::optional<std::string> titleForHeaderInSection(platform::ui::TableView&, long) override { return stickyHeaderTitle_; }
    std::optional<double> heightForRowAtIndexPath(platform::ui::TableView&, const platform::ui::IndexPath& indexPath) override;
    std::optional<double> estimatedHeightForRowAtIndexPath(platform::ui::TableView& table,
                                                           const platform::ui::IndexPath& indexPath) override {
        return heightForRowAtIndexPath(table, indexPath);
    }

    // ---- taps and the retry alert -----------------------------------------------------------
    void tappedImageForCell(platform::ui::View& cell) override;
    void tappedMetadataForCell(platform::ui::View& cell) override;
    void clickedButtonAtIndex(platform::ui::AlertView& alert, long buttonIndex) override;

protected:
    // Registers the load as the pending one; its last step forgets it only if no newer load took
    // its place.
    void trackLoad(const Promise<AssetCollectionViewModelPtr>& load);
    void setViewModel(AssetCollectionViewModelPtr model) { viewModel_ = std::move(model); }
    void cancelPendingLoad();

private:
    void setupSizeManager();
    void showRetryAlert(const platform::ErrorPtr& error);
    AssetCollectionItemViewModelPtr itemForCell(platform::ui::View& cell) const;

    std::shared_ptr<platform::ui::TableView> tableView_;
    std::optional<std::string> stickyHeaderTitle_;
    AssetCollectionViewModelPtr viewModel_;
    std::optional<Promise<AssetCollectionViewModelPtr>> viewModelLoader_;
    std::uint64_t loadCount_ = 0;
    std::unique_ptr<NQVCellSizeManager> sizeManager_;
};

}  // namespace nqv
