#pragma once
// The phone screen of the viewer's watchlist: one row per entry in watchlist order (image, title,
// subtitle in the watchlist's formats), a centred message when there is none, swipe-to-delete,
// and an edit mode with the table's delete controls, "Clear All" and "Cancel". Every change goes
// through the watchlist model; a row leaves the screen only once the service confirmed its
// removal, and Clear All removes only the entries whose keys the reply confirms. Main thread only.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/ViewControllers/WEVMenuItemViewController.hpp"
#include "Classes/ViewModels/WatchlistViewModel.hpp"
#include "Classes/Views/NQVLabel.hpp"
#include "Platform/UIKit/AlertView.hpp"
#include "Platform/UIKit/BarButtonItem.hpp"
#include "Platform/UIKit/TableView.hpp"

namespace nqv {

class PhoneWatchlistViewController : public WEVMenuItemViewController,
                                     public platform::ui::TableViewDataSource,
                                     public platform::ui::TableViewDelegate,
                                     public platform::ui::AlertViewDelegate {
public:
    std::string className() const override { return "PhoneWatchlistViewController"; }

    void setItem(ItemPtr item) override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void setEditing(bool editing, platform::ui::Animated animated) override;

    void fetchWatchlistItems();
    void clearAllPressed();
    void deleteEntireWatchlist();

    const std::optional<WatchlistRows>& watchlistItems() const { return watchlistItems_; }
    const std::shared_ptr<platform::ui::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<NQVLabel>& noItemsMessage() const { return noItemsMessage_; }
    const std::shared_ptr<platform::ui::BarButtonItem>& editButton() const { return editButton_; }

    long numberOfRowsInSection(platform::ui::TableView&, long section) override;
    std::shared_ptr<platform::ui::TableViewCell> cellForRowAtIndexPath(platform::ui::TableView&,
                                                                       const platform::ui::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(platform::ui::TableView&, const platform::ui::IndexPath&) override;
    void didSelectRowAtIndexPath(platform::ui::TableView&, const platform::ui::IndexPath& indexPath) override;
    void commitEditingStyle(platform::ui::TableView&, platform::ui::TableViewCellEditingStyle,
                            const platform::ui::IndexPath& indexPath) override;
    void clickedButtonAtIndex(platform::ui::AlertView& alert, long buttonIndex) override;

private:
    void setWatchlistItems(std::optional<WatchlistRows> items);
    void applyEmptyState();

    std::shared_ptr<platform::ui::TableView> tableView_;
    std::shared_ptr<NQVLabel> noItemsMessage_;
    std::shared_ptr<platform::ui::BarButtonItem> editButton_;
    std::optional<std::vector<std::shared_ptr<platform::ui::BarButtonItem>>> defaultLeft_;
    std::vector<std::shared_ptr<platform::ui::BarButtonItem>> defaultRight_;
    std::shared_ptr<WatchlistViewModel> viewModel_ = std::make_shared<WatchlistViewModel>();
    Promise<std::optional<WatchlistRows>> fetchWatchlistPromise_;
    std::optional<WatchlistRows> watchlistItems_;
};

}  // namespace nqv
