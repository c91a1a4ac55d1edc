#pragma once
// The rows of a sub-menu entry: loads the entry's sub-menu for the current viewer and shows one
// 85-point row per entry, titled by it; choosing a row opens that entry from the sub-menu entry.
// A new item withdraws the load in flight; a failed load is silent.
//
// Main thread only. It owns its table (made on first use), the loaded menu and the handle of the
// load in flight, which it withdraws when it goes away; the delegate is held weakly.

#include <memory>
#include <optional>

#include "Classes/DataModels/NavigationMenuDataModel.hpp"
#include "Classes/NQVPromise/Promise.hpp"
#include "Classes/ViewControllers/ItemSelectionDelegate.hpp"
#include "Platform/UIKit/TableView.hpp"

namespace nqv {

class ApplicationContext;

class WEVMenuTableViewDelegate : public platform::ui::TableViewDataSource,
                                 public platform::ui::TableViewDelegate,
                                 public std::enable_shared_from_this<WEVMenuTableViewDelegate> {
public:
    ~WEVMenuTableViewDelegate() override;

    std::shared_ptr<ItemSelectionDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ItemSelectionDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<ApplicationContext>& context() const { return context_; }
    void setContext(std::shared_ptr<ApplicationContext> context) { context_ = std::move(context); }
    const ItemPtr& parentItem() const { return parentItem_; }
    void setParentItem(ItemPtr parentItem) { parentItem_ = std::move(parentItem); }
    const ItemPtr& item() const { return item_; }
    // Withdraws the load in flight and loads the item's sub-menu.
    void setItem(ItemPtr item);

    const std::shared_ptr<platform::ui::TableView>& tableView();
    const std::shared_ptr<const NavigationMenuDataModel>& viewModel() const { return viewModel_; }
    bool isLoading() const { return viewModelLoader_.has_value(); }
    void fetchViewModel();
    std::shared_ptr<WEVNavigationMenuItem> getItemForIndexPath(const platform::ui::IndexPath& indexPath) const;

    long numberOfSectionsInTableView(platform::ui::TableView&) override { return 1; }
    long numberOfRowsInSection(platform::ui::TableView&, long section) override;
    std::shared_ptr<platform::ui::TableViewCell> cellForRowAtIndexPath(platform::ui::TableView& table,
                                                                      const platform::ui::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(platform::ui::TableView&, const platform::ui::IndexPath&) override;
    std::optional<double> estimatedHeightForRowAtIndexPath(platform::ui::TableView& table,
                                                           const platform::ui::IndexPath& indexPath) override {
        return heightForRowAtIndexPath(table, indexPath);
    }
    void didSelectRowAtIndexPath(platform::ui::TableView&, const platform::ui::IndexPath& indexPath) override;

private:
    std::weak_ptr<ItemSelectionDelegate> delegate_;
    std::shared_ptr<ApplicationContext> context_;
    ItemPtr parentItem_;
    ItemPtr item_;
    std::shared_ptr<platform::ui::TableView> tableView_;
    std::shared_ptr<const NavigationMenuDataModel> viewModel_;
    std::optional<Promise<None>> viewModelLoader_;
    std::uint64_t loadCount_ = 0;
};

}  // namespace nqv
