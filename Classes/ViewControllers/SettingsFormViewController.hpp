#pragma once
// The settings list: the settings menu entry's sub-menu for the current viewer, one table section
// per group (its title the header) and one row per entry. It loads the menu again at every change
// of the context's signed-in flag, since entries depend on the login state; a failed load keeps
// what is shown. Choosing a row hands the entry to the delegate (the root on a phone, the tablet
// settings screen on a tablet), except the sign-out entry ("SO"), which asks first and then signs
// out through the context. On a phone each load pops the navigation stack back to the list; on a
// tablet it chooses the first entry, then `selectedItem` if one is set.
//
// Main thread only. The signed-in observation and the load callbacks hold the list weakly; the
// table holds it (data source, delegate) weakly.

#include <memory>
#include <optional>
#include <vector>

#include "Classes/DataModels/NavigationMenuDataModel.hpp"
#include "Classes/ViewControllers/WEVMenuItemViewController.hpp"
#include "Platform/Reactive/Property.hpp"
#include "Platform/UIKit/AlertView.hpp"
#include "Platform/UIKit/TableView.hpp"

namespace nqv {

class SettingsFormViewController : public WEVMenuItemViewController,
                                   public platform::ui::TableViewDataSource,
                                   public platform::ui::TableViewDelegate,
                                   public platform::ui::AlertViewDelegate {
public:
    std::string className() const override { return "SettingsFormViewController"; }

    // The context must be set first: this starts watching the signed-in flag, which loads.
    void setItem(ItemPtr item) override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // Loads the menu for the current viewer (none when signed out) and shows it.
    void retrieveDataModel(const ItemPtr& item);
    // Chooses the row of an item's view type as a tap would; none: the first entry of the first
    // group. Acts only once a menu is loaded.
    void autoSelectItem(const ItemPtr& item);
    // The row of the first entry with the item's view type, in the last group holding one;
    // section 0, row 0 when none has it.
    platform::ui::IndexPath indexPathForItem(const ItemIdentifier& item) const;
    // "ATTENTION": signs out through the context unless cancelled.
    void signOutPrompt();

    const std::shared_ptr<const NavigationMenuDataModel>& dataModel() const { return dataModel_; }
    void setDataModel(std::shared_ptr<const NavigationMenuDataModel> model);
    const std::shared_ptr<platform::ui::TableView>& settingsTableView() const { return settingsTableView_; }
    const ItemPtr& selectedItem() const { return selectedItem_; }
    void setSelectedItem(ItemPtr item) { selectedItem_ = std::move(item); }
    // The entry of a row, none beyond the menu.
    std::shared_ptr<WEVNavigationMenuItem> entryAt(const platform::ui::IndexPath& indexPath) const;

    long numberOfSectionsInTableView(platform::ui::TableView&) override;
    std::optional<std::string> titleForHeaderInSection(platform::ui::TableView&, long section) override;
    long numberOfRowsInSection(platform::ui::TableView&, long section) override;
    std::shared_ptr<platform::ui::TableViewCell> cellForRowAtIndexPath(platform::ui::TableView&,
                                                                     const platform::ui::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(platform::ui::TableView&, const platform::ui::IndexPath& indexPath) override;

    void clickedButtonAtIndex(platform::ui::AlertView& alert, long buttonIndex) override;

private:
    const WEVNavigationMenuItem::MenuItems& groups() const;
    void selectRow(const platform::ui::IndexPath& indexPath);

    std::shared_ptr<platform::ui::TableView> settingsTableView_;
    std::shared_ptr<const NavigationMenuDataModel> dataModel_;
    ItemPtr selectedItem_;
    std::vector<platform::Subscription> signedInObservations_;
};

}  // namespace nqv
