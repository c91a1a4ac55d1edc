#pragma once
// The horizontal asset presenter: a child screen whose view is a collection view with one tile per
// entry of its item's list, laid in one row that comes to rest on a whole tile. Setting the item
// loads the list (one flat section) through the list model, even when it is the same item; the old
// tiles stay until the new list arrives. A tapped tile opens its entry (never plays). A failed load
// is silent. Tiles take `preferredCellSize`; a host that sets none gets the default tile size, and
// the omission is logged.
//
// Main thread only. The presenter owns its collection view, layout, list and the handle of its
// pending load, which it withdraws when a new item is set and when it goes away; the delegate is
// held weakly.

#include <memory>
#include <optional>

#include "Classes/AggregateCells/AssetCollectionViewModel.hpp"
#include "Classes/ViewControllers/NQVSnappedFlowLayout.hpp"
#include "Classes/ViewControllers/WEVAssetGroupDisplayProtocol.hpp"
#include "Classes/ViewControllers/WEVViewController.hpp"
#include "Platform/UIKit/CollectionView.hpp"

namespace nqv {

class WEVAssetCollectionViewDelegate : public WEVViewController,
                                       public WEVAssetGroupDisplayProtocol,
                                       public platform::ui::CollectionViewDataSource,
                                       public platform::ui::CollectionViewDelegateFlowLayout {
public:
    // The tile of a host that named no size: the menu collection's default tile.
    static constexpr platform::ui::Size kFallbackCellSize{320, 244};
    static constexpr double kLineSpacing = 2;

    ~WEVAssetCollectionViewDelegate() override;
    std::string className() const override { return "WEVAssetCollectionViewDelegate"; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // ---- the presenter interface ---------------------------------------------------------
    std::shared_ptr<ItemSelectionDelegate> delegate() const override { return WEVViewController::delegate(); }
    void setDelegate(std::weak_ptr<ItemSelectionDelegate> delegate) override { WEVViewController::setDelegate(std::move(delegate)); }
    const std::shared_ptr<ApplicationContext>& context() const override { return WEVViewController::context(); }
    void setContext(std::shared_ptr<ApplicationContext> context) override { WEVViewController::setContext(std::move(context)); }
    const ItemPtr& item() const override { return WEVViewController::item(); }
    void setItem(ItemPtr item) override;
    const ItemPtr& parentItem() const override { return WEVViewController::parentItem(); }
    void setParentItem(ItemPtr parentItem) override { WEVViewController::setParentItem(std::move(parentItem)); }
    std::shared_ptr<platform::ui::ScrollView> groupView() override;
    std::optional<platform::ui::Size> preferredCellSize() const override { return preferredCellSize_; }
    void setPreferredCellSize(platform::ui::Size size) override { preferredCellSize_ = size; }

    void fetchViewModel();
    AssetCollectionItemViewModelPtr getItemForIndexPath(const platform::ui::IndexPath& indexPath) const;
    const AssetCollectionViewModelPtr& viewModel() const { return viewModel_; }
    bool isLoading() const { return viewModelLoader_.has_value(); }
    const std::shared_ptr<platform::ui::CollectionView>& collectionView() const { return collectionView_; }
    const std::shared_ptr<NQVSnappedFlowLayout>& layout() const { return layout_; }

    // ---- collection ----------------------------------------------------------------------
    long numberOfSectionsInCollectionView(platform::ui::CollectionView&) override;
    long numberOfItemsInSection(platform::ui::CollectionView&, long section) override;
    std::shared_ptr<platform::ui::CollectionViewCell> cellForItemAtIndexPath(platform::ui::CollectionView& view,
                                                                            const platform::ui::IndexPath& indexPath) override;
    void didSelectItemAtIndexPath(platform::ui::CollectionView&, const platform::ui::IndexPath& indexPath) override;
    std::optional<platform::ui::Size> sizeForItemAtIndexPath(platform::ui::CollectionView&, platform::ui::CollectionViewLayout&,
                                                             const platform::ui::IndexPath&) override;

private:
    void cancelPendingLoad();

    std::optional<platform::ui::Size> preferredCellSize_;
    bool reportedMissingSize_ = false;
    AssetCollectionViewModelPtr viewModel_;
    std::optional<Promise<None>> viewModelLoader_;
    std::uint64_t loadCount_ = 0;
    std::shared_ptr<NQVSnappedFlowLayout> layout_;
    std::shared_ptr<platform::ui::CollectionView> collectionView_;
};

}  // namespace nqv
