#pragma once
// The tablet screen of the viewer's watchlist: a vertical grid of tiles, one per entry in
// watchlist order, a message filling the screen when there is none, and an edit mode in which
// every tile shows a delete badge and "Clear All" removes the whole list. Every change goes
// through the watchlist model; a tile leaves only once the service confirmed its removal, and
// Clear All removes only the entries whose keys the reply confirms. A tile's image plays a
// playable entry (or opens it), its title opens it. Main thread only.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/ViewControllers/WEVMenuItemViewController.hpp"
#include "Classes/ViewModels/WatchlistViewModel.hpp"
#include "Classes/Views/NQVLabel.hpp"
#include "Classes/Views/WEVItemCellTapDelegate.hpp"
#include "Platform/UIKit/AlertView.hpp"
#include "Platform/UIKit/BarButtonItem.hpp"
#include "Platform/UIKit/CollectionView.hpp"
#include "Platform/UIKit/CollectionViewFlowLayout.hpp"

namespace nqv {

class TabletWatchlistViewController : public WEVMenuItemViewController,
                                      public platform::ui::CollectionViewDataSource,
                                      public platform::ui::CollectionViewDelegateFlowLayout,
                                      public WEVItemCellTapDelegate,
                                      public platform::ui::AlertViewDelegate {
public:
    static constexpr double kDefaultItemWidth = 384;
    static constexpr double kDefaultItemHeight = 260;

    ~TabletWatchlistViewController() override;
    std::string className() const override { return "TabletWatchlistViewController"; }

    void setItem(ItemPtr item) override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void setEditing(bool editing, platform::ui::Animated animated) override;

    void fetchWatchlistItems();
    void clearAllPressed();
    void deleteEntireWatchlist();
    void setDeleteModeOnAllItems(bool showDelete);

    const std::optional<WatchlistRows>& watchlistItems() const { return watchlistItems_; }
    const std::shared_ptr<platform::ui::CollectionView>& collectionView() const { return collectionView_; }
    const std::shared_ptr<platform::ui::View>& noItemsView() const { return noItemsView_; }
    const std::shared_ptr<NQVLabel>& noItemsMessage() const { return noItemsMessage_; }
    const std::shared_ptr<platform::ui::BarButtonItem>& editButton() const { return editButton_; }
    double itemWidth() const { return itemWidth_; }
    double itemHeight() const { return itemHeight_; }
    WatchlistViewModelPtr getItemForIndexPath(const platform::ui::IndexPath& indexPath) const;

    long numberOfItemsInSection(platform::ui::CollectionView&, long section) override;
    std::shared_ptr<platform::ui::CollectionViewCell> cellForItemAtIndexPath(platform::ui::CollectionView& grid,
                                                                            const platform::ui::IndexPath& indexPath) override;
    std::optional<platform::ui::Size> sizeForItemAtIndexPath(platform::ui::CollectionView&, platform::ui::CollectionViewLayout&,
                                                             const platform::ui::IndexPath&) override {
        return platform::ui::Size{itemWidth_, itemHeight_};
    }
    void tappedImageForCell(platform::ui::View& cell) override;
    void tappedMetadataForCell(platform::ui::View& cell) override;
    void tappedDeleteForCell(platform::ui::View& cell) override;
    void clickedButtonAtIndex(platform::ui::AlertView& alert, long buttonIndex) override;

private:
    void installWatchlistItems(std::optional<WatchlistRows> rows);
    void applyEmptyState();
    void configureItemSize();
    WatchlistViewModelPtr entryForCell(platform::ui::View& cell) const;
    std::weak_ptr<TabletWatchlistViewController> weakSelf() { return sharedAs<TabletWatchlistViewController>(); }

    std::shared_ptr<platform::ui::CollectionViewFlowLayout> layout_;
    std::shared_ptr<platform::ui::CollectionView> collectionView_;
    std::shared_ptr<platform::ui::View> noItemsView_;
    std::shared_ptr<NQVLabel> noItemsMessage_;
    std::shared_ptr<platform::ui::BarButtonItem> editButton_;
    std::optional<std::vector<std::shared_ptr<platform::ui::BarButtonItem>>> defaultLeft_;
    std::vector<std::shared_ptr<platform::ui::BarButtonItem>> defaultRight_;
    std::shared_ptr<WatchlistViewModel> viewModel_ = std::make_shared<WatchlistViewModel>();
    Promise<std::optional<WatchlistRows>> fetchWatchlistPromise_;
    std::optional<WatchlistRows> watchlistItems_;
    double itemWidth_ = kDefaultItemWidth;
    double itemHeight_ = kDefaultItemHeight;
};

}  // namespace nqv
