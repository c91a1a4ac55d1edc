#pragma once
// The tablet grid of an item's entries (a package, or a navigation entry of collections): tiles
// flush in rows under, for a package shown with its title, a title header. Setting the item
// loads its list; the item's view parameters choose the tile size (a named image kind) and which
// entries show (the "playable" setting). An image tap plays a playable entry, any other tap opens
// it.
//
// Main thread only. The screen owns its grid and the entries shown; the handle of its load is
// withdrawn by the next item and when the screen goes away. Callbacks hold the screen weakly.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/AggregateCells/AssetCollectionViewModel.hpp"
#include "Classes/ViewControllers/WEVMenuItemViewController.hpp"
#include "Classes/Views/WEVItemCellTapDelegate.hpp"
#include "Platform/UIKit/CollectionView.hpp"
#include "Platform/UIKit/CollectionViewFlowLayout.hpp"

namespace nqv {

class TabletAssetGridViewController : public WEVMenuItemViewController,
                                      public platform::ui::CollectionViewDataSource,
                                      public platform::ui::CollectionViewDelegateFlowLayout,
                                      public WEVItemCellTapDelegate {
public:
    static constexpr double kItemWidth = 320;
    static constexpr double kItemHeight = 244;
    static constexpr double kHeaderHeight = 164;
    static constexpr const char* kHeaderReuseId = "HeaderView";

    TabletAssetGridViewController() = default;
    ~TabletAssetGridViewController() override;
    std::string className() const override { return "TabletAssetGridViewController"; }

    bool showTitle() const { return showTitle_; }
    void setShowTitle(bool showTitle) { showTitle_ = showTitle; }
    // Also loads the item's entries.
    void setItem(ItemPtr item) override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void fetchViewModel();
    void configureCellSizesFromItem(const ItemPtr& item);

    const std::shared_ptr<platform::ui::CollectionView>& collectionView() const { return collectionView_; }
    const std::shared_ptr<platform::ui::CollectionViewFlowLayout>& layout() const { return layout_; }
    const std::optional<std::vector<AssetCollectionItemViewModelPtr>>& itemsToDisplay() const { return itemsToDisplay_; }
    bool isLoading() const { return viewModelLoader_.has_value(); }
    double itemWidth() const { return itemWidth_; }
    double itemHeight() const { return itemHeight_; }
    const std::string& headerTitle() const { return headerTitle_; }
    AssetCollectionItemViewModelPtr getItemForIndexPath(const platform::ui::IndexPath& indexPath) const;

    long numberOfSectionsInCollectionView(platform::ui::CollectionView&) override { return 1; }
    long numberOfItemsInSection(platform::ui::CollectionView&, long section) override;
    std::shared_ptr<platform::ui::CollectionViewCell> cellForItemAtIndexPath(platform::ui::CollectionView& grid,
                                                                            const platform::ui::IndexPath& indexPath) override;
    std::shared_ptr<platform::ui::CollectionReusableView> viewForSupplementaryElementOfKind(
        platform::ui::CollectionView& grid, const std::string& kind, const platform::ui::IndexPath& indexPath) override;
    std::optional<platform::ui::Size> sizeForItemAtIndexPath(platform::ui::CollectionView&, platform::ui::CollectionViewLayout&,
                                                             const platform::ui::IndexPath&) override {
        return platform::ui::Size{itemWidth_, itemHeight_};
    }

    void tappedImageForCell(platform::ui::View& cell) override;
    void tappedMetadataForCell(platform::ui::View& cell) override;

private:
    AssetCollectionItemViewModelPtr entryForCell(platform::ui::View& cell) const;
    std::weak_ptr<TabletAssetGridViewController> weakSelf() { return sharedAs<TabletAssetGridViewController>(); }

    bool showTitle_ = false;
    std::optional<std::vector<AssetCollectionItemViewModelPtr>> itemsToDisplay_;
    std::optional<Promise<AssetCollectionViewModelPtr>> viewModelLoader_;
    std::uint64_t loadCount_ = 0;
    std::shared_ptr<platform::ui::CollectionView> collectionView_;
    std::shared_ptr<platform::ui::CollectionViewFlowLayout> layout_;
    double itemWidth_ = kItemWidth;
    double itemHeight_ = kItemHeight;
    std::string headerTitle_;
};

}  // namespace nqv
