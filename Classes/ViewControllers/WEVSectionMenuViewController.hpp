#pragma once
// The slide-in menu from which the viewer picks a section: the root menu's entries for the current
// viewer in a table of two groups (the sections, then the sign-in entry) and, pinned to the bottom,
// a button for the settings entry. A choice is only reported to the selection callback. The menu
// keeps its own copy of the navigation menu and reloads it whenever the viewer signs in or out,
// from the moment its view loads; the latest request wins, as in the section manager.
//
// The settings button stands for the settings entry of the menu loaded last. A menu without a
// settings entry has no button, and its table reaches down to the bottom margin.
//
// Main thread only. The observation of the signed-in flag ends with the menu.

#include <functional>
#include <memory>
#include <vector>

#include "Classes/DataModels/NavigationMenuDataModel.hpp"
#include "Classes/NQVPromise/NQVPromiseCancelable.hpp"
#include "Classes/ViewControllers/NQVMenuItemButton.hpp"
#include "Classes/ViewControllers/WEVViewController.hpp"
#include "Platform/Reactive/Subscription.hpp"
#include "Platform/UIKit/LayoutConstraint.hpp"
#include "Platform/UIKit/TableView.hpp"

namespace nqv {

inline constexpr const char* kStyleNameMenu = "menu";
inline constexpr const char* kStyleNameMenuTableView = "menuTableView";
inline constexpr const char* kStyleNameMenuTableViewCell = "menuCell";
inline constexpr const char* kStyleNameMenuButton = "menuButton";
inline constexpr const char* kStyleNameMenuButtonSmall = "menuButtonSmall";

class WEVSectionMenuViewController : public WEVViewController,
                                     public platform::ui::TableViewDataSource,
                                     public platform::ui::TableViewDelegate {
public:
    using Entry = std::shared_ptr<WEVNavigationMenuItem>;
    using SelectionBlock = std::function<void(const Entry&)>;

    std::string className() const override { return "WEVSectionMenuViewController"; }

    void configureWithSelectionBlock(SelectionBlock block) { selectedSectionBlock_ = std::move(block); }
    // The menu adds nothing to page paths.
    std::optional<PagePathParts> metricsPathItems() const override { return std::nullopt; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void retrieveDataModel(const ItemPtr& item);
    static bool isInMainGroup(const WEVNavigationMenuItem& entry);
    Entry getItemForIndexPath(const platform::ui::IndexPath& indexPath) const;

    const std::shared_ptr<const NavigationMenuDataModel>& dataModel() const { return dataModel_; }
    const std::vector<std::vector<Entry>>& groups() const { return groups_; }
    const Entry& settingsItem() const { return settingsItem_; }
    const std::shared_ptr<NQVMenuItemButton>& settingsButton() const { return settingsButton_; }
    const std::shared_ptr<platform::ui::TableView>& tableView() const { return tableView_; }

    // Installs a loaded menu: splits it into the groups and the settings entry, then rebuilds.
    void setDataModel(std::shared_ptr<const NavigationMenuDataModel> model);

    // ---- table ----------------------------------------------------------------------------
    long numberOfSectionsInTableView(platform::ui::TableView&) override { return 2; }
    long numberOfRowsInSection(platform::ui::TableView&, long section) override;
    std::shared_ptr<platform::ui::TableViewCell> cellForRowAtIndexPath(platform::ui::TableView&,
                                                                      const platform::ui::IndexPath& indexPath) override;
    std::optional<double> heightForHeaderInSection(platform::ui::TableView&, long section) override;
    void didSelectRowAtIndexPath(platform::ui::TableView&, const platform::ui::IndexPath& indexPath) override;

private:
    void buildMenu();
    void buildTableViewMenu();
    std::shared_ptr<NQVMenuItemButton> createMenuButton(const Entry& entry);
    void itemPressed(NQVMenuItemButton& button);

    SelectionBlock selectedSectionBlock_;
    std::shared_ptr<const NavigationMenuDataModel> dataModel_;
    std::vector<std::vector<Entry>> groups_{{}, {}};
    Entry settingsItem_;
    std::shared_ptr<platform::ui::TableView> tableView_;
    std::shared_ptr<NQVMenuItemButton> settingsButton_;
    std::shared_ptr<platform::ui::LayoutConstraint> tableBottom_;
    platform::Subscription signedInObservation_;
    NQVPromiseCancelablePtr pendingLoad_;
    std::uint64_t loadGeneration_ = 0;
};

}  // namespace nqv
