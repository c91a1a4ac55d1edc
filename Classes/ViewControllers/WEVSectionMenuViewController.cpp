/*
 * Builds the menu screen and keeps it in step with the viewer. Once the view loads, each delivery
 * of the signed-in flag reloads the menu. A loaded menu is split into two table groups, the
 * sections and the sign-in entries, plus the first settings entry. buildMenu then creates or
 * updates the settings button and re-pins the table's bottom edge to it, and buildTableViewMenu
 * creates the table once and reloads it. The table methods read groups_ with bounds checks. A
 * chosen row or a pressed button is passed only to the selection callback.
 */
#include "Classes/ViewControllers/WEVSectionMenuViewController.hpp"

#include "Classes/Context/ApplicationContext.hpp"
#include "Classes/DataLayer/QXCatalog.hpp"
#include "Classes/Session/QXSession.hpp"
#include "Classes/ViewControllers/WEVSectionManager.hpp"
#include "Classes/Views/MenuItemTableViewCell.hpp"
#include "Classes/Views/UIView+NQVLayout.hpp"
#include "Platform/Dispatch/DispatchQueue.hpp"
#include "Platform/Dispatch/QueueChecks.hpp"
#include "Platform/UIKit/AutoLayout.hpp"
#include "Platform/UIKit/ControlEvents.hpp"
#include "Platform/UIKit/NavigationController.hpp"
#include "Platform/UIKit/TableViewCell.hpp"
#include "Platform/UIKit/ViewClass.hpp"

namespace nqv {

namespace ui = platform::ui;

namespace {

// The cell of a menu entry. FIXME: the interface kit's menu-entry cell (MenuItemTableViewCell,
// bound with setViewModel) takes this plain cell's place once it lands.
using MenuCell = MenuItemTableViewCell;
// The same identifier registers the cell class and dequeues it, so the two must stay in step.
const std::string kMenuCellReuseIdentifier = MenuItemTableViewCell::reuseIdentifier();

// The entry may be null when the index path lies outside the groups.
void showEntryInCell(MenuCell& cell, const WEVSectionMenuViewController::Entry& entry) {
    cell.setViewModel(entry);
}

}  // namespace

void WEVSectionMenuViewController::viewDidLoad() {
    WEVViewController::viewDidLoad();
    view()->setStyleClass(kStyleNameMenu);
    // Set again in viewWillAppear, because at load time the screen may not be in a navigation
    // controller yet.
    if (auto* navigation = navigationController()) navigation->navigationBar().setHairlineHidden(true);
    view()->setTranslatesAutoresizingMaskIntoConstraints(true);
    std::weak_ptr<WEVSectionMenuViewController> weak = sharedAs<WEVSectionMenuViewController>();
    if (context()) {
        // Observation starts only when the view loads, so no menu is fetched before that. Every
        // delivery reloads, whatever the value.
        signedInObservation_ = context()->signedIn().observe([weak](const bool&) {
            if (auto self = weak.lock()) self->retrieveDataModel(self->item());
        });
    }
    view()->setNeedsUpdateConstraints();
}

void WEVSectionMenuViewController::viewWillAppear(bool animated) {
    WEVViewController::viewWillAppear(animated);
    if (auto* navigation = navigationController()) navigation->navigationBar().setHairlineHidden(true);
}

bool WEVSectionMenuViewController::isInMainGroup(const WEVNavigationMenuItem& entry) {
    // Every type except settings and sign-in counts as a section, including any unknown type.
    return entry.type() != kLandingTypeSettings && entry.type() != kLandingTypeSignIn;
}

void WEVSectionMenuViewController::retrieveDataModel(const ItemPtr& item) {
    platform::requireMainThread();
    if (!context() || !item) return;
    // The latest request wins, as in the section manager.
    if (pendingLoad_) pendingLoad_->cancel();
    // Same scheme as the section manager: a result whose captured number is no longer the latest
    // is ignored.
    const auto generation = ++loadGeneration_;
    auto catalog = context()->catalog();
    auto load = context()->loadUser().then([catalog, item](const QXSessionPtr& session) {
        return catalog->loadSubMenu(item, session ? session->currentUser() : nullptr);
    });
    std::weak_ptr<WEVSectionMenuViewController> weak = sharedAs<WEVSectionMenuViewController>();
    // A failed load keeps the groups shown.
    pendingLoad_ = load.done(
        [weak, generation](const std::shared_ptr<const NavigationMenuDataModel>& model) {
            auto self = weak.lock();
            if (!self || generation != self->loadGeneration_) return;
            self->pendingLoad_.reset();
            self->setDataModel(model);
        },
        [weak, generation](const platform::ErrorPtr&) {
            auto self = weak.lock();
            // A failure only clears the handle; the groups and settings button stay as they were.
            if (self && generation == self->loadGeneration_) self->pendingLoad_.reset();
        },
        platform::DispatchQueue::main());
}

void WEVSectionMenuViewController::setDataModel(std::shared_ptr<const NavigationMenuDataModel> model) {
    // A null model changes nothing and triggers no rebuild.
    if (!model) return;
    dataModel_ = std::move(model);
    std::vector<Entry> main;
    std::vector<Entry> signIn;
    std::vector<Entry> settings;
    // Absent menu items give empty groups; null entries are skipped.
    for (const auto& entry : dataModel_->menuItems().value_or(WEVNavigationMenuItem::MenuItems{})) {
        if (!entry) continue;
        if (isInMainGroup(*entry)) main.push_back(entry);
        else if (entry->type() == kLandingTypeSignIn) signIn.push_back(entry);
        else settings.push_back(entry);
    }
    // Always two groups, matching the fixed count of two table sections. Every sign-in entry goes
    // into group 1.
    groups_ = {std::move(main), std::move(signIn)};
    // Only the first settings entry is used; any further settings entries are dropped.
    settingsItem_ = settings.empty() ? nullptr : settings.front();
    buildMenu();
}

void WEVSectionMenuViewController::buildMenu() {
    auto& root = *view();
    bool buttonIsNew = false;
    // The button is created only the first time a settings entry exists; after that it is only
    // re-pointed.
    if (!settingsButton_ && settingsItem_) {
        settingsButton_ = createMenuButton(settingsItem_);
        root.addSubview(settingsButton_);
        ui::pinEdgeToSuperviewEdge(*settingsButton_, ui::Edge::Left, NQVLayout::menuMarginLeft());
        ui::pinEdgeToSuperviewEdge(*settingsButton_, ui::Edge::Bottom, NQVLayout::menuMarginBottom());
        buttonIsNew = true;
    } else if (settingsButton_ && settingsItem_) {
        // The button stands for the entry of the menu loaded last.
        settingsButton_->setItem(settingsItem_);
        settingsButton_->setTitle(settingsItem_->title().value_or(""));
    }
    // If the button appears after the table already exists, the table's bottom constraint to the
    // superview is replaced by one to the button. On the first build the table does not exist yet,
    // so the table's creation handles this case instead.
    if (tableView_ && buttonIsNew && tableBottom_) {
        root.removeConstraint(tableBottom_);
        // The table's bottom stays 8 points above the button's top.
        tableBottom_ = ui::pinEdge(*tableView_, ui::Edge::Bottom, ui::Edge::Top, *settingsButton_, -8);
    }
    buildTableViewMenu();
}

void WEVSectionMenuViewController::buildTableViewMenu() {
    auto& root = *view();
    // Created once; later menus only reload the rows.
    if (!tableView_) {
        tableView_ = std::make_shared<ui::TableView>();
        tableView_->setTranslatesAutoresizingMaskIntoConstraints(false);
        tableView_->registerClass(ui::ViewClass::of<MenuCell>(), kMenuCellReuseIdentifier);
        auto self = sharedAs<WEVSectionMenuViewController>();
        // The controller is both data source and delegate, so rows come from groups_.
        tableView_->setDataSource(self);
        tableView_->setDelegate(self);
        tableView_->setStyleClass(kStyleNameMenuTableView);
        root.addSubview(tableView_);
        ui::pinEdgeToSuperviewEdge(*tableView_, ui::Edge::Left, NQVLayout::menuMarginLeft());
        ui::pinEdgeToSuperviewEdge(*tableView_, ui::Edge::Right, 0);
        // Below the layer's navigation bar, which lies over the top of this view.
        ui::pinToTopLayoutGuide(*tableView_, topLayoutGuide(), NQVLayout::menuMarginTop());
        // Depends on buildMenu having made the button first, which is why buildMenu calls this
        // method last.
        tableBottom_ = settingsButton_ ? ui::pinEdge(*tableView_, ui::Edge::Bottom, ui::Edge::Top, *settingsButton_, -8)
                                       : ui::pinEdgeToSuperviewEdge(*tableView_, ui::Edge::Bottom,
                                                                    NQVLayout::menuMarginBottom());
    }
    tableView_->reloadData();
    root.setNeedsUpdateConstraints();
}

std::shared_ptr<NQVMenuItemButton> WEVSectionMenuViewController::createMenuButton(const Entry& entry) {
    auto button = std::make_shared<NQVMenuItemButton>();
    button->setTranslatesAutoresizingMaskIntoConstraints(false);
    button->setItem(entry);
    // The settings entry gets the small style; any other entry gets the regular one.
    button->setStyleClass(entry->type() == kLandingTypeSettings ? kStyleNameMenuButtonSmall : kStyleNameMenuButton);
    button->setTitle(entry->title().value_or(""));
    std::weak_ptr<WEVSectionMenuViewController> weak = sharedAs<WEVSectionMenuViewController>();
    // The action holds the controller weakly, so the button does not keep it alive. The sender
    // arrives as a plain control and is cast back to reach its entry.
    ui::addControlAction(*button, ui::ControlEvent::kTouchUpInside, [weak](ui::Control& sender) {
        auto self = weak.lock();
        if (auto* pressed = dynamic_cast<NQVMenuItemButton*>(&sender); self && pressed) self->itemPressed(*pressed);
    });
    return button;
}

void WEVSectionMenuViewController::itemPressed(NQVMenuItemButton& button) {
    // A button without an entry reports nothing.
    if (selectedSectionBlock_ && button.item()) selectedSectionBlock_(button.item());
}

WEVSectionMenuViewController::Entry WEVSectionMenuViewController::getItemForIndexPath(
    const ui::IndexPath& indexPath) const {
    // Any out-of-range section or row gives nullptr instead of indexing out of bounds.
    if (indexPath.section < 0 || indexPath.section >= static_cast<long>(groups_.size())) return nullptr;
    const auto& group = groups_[static_cast<std::size_t>(indexPath.section)];
    if (indexPath.row() < 0 || indexPath.row() >= static_cast<long>(group.size())) return nullptr;
    return group[static_cast<std::size_t>(indexPath.row())];
}

long WEVSectionMenuViewController::numberOfRowsInSection(ui::TableView&, long section) {
    // Sections outside the two groups have no rows.
    if (section < 0 || section >= static_cast<long>(groups_.size())) return 0;
    return static_cast<long>(groups_[static_cast<std::size_t>(section)].size());
}

std::shared_ptr<ui::TableViewCell> WEVSectionMenuViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                    const ui::IndexPath& indexPath) {
    auto cell = table.dequeueReusableCellAs<MenuCell>(kMenuCellReuseIdentifier, indexPath);
    // If dequeuing fails, no cell is returned.
    if (!cell) return nullptr;
    showEntryInCell(*cell, getItemForIndexPath(indexPath));
    cell->setStyleClass(kStyleNameMenuTableViewCell);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    return cell;
}

std::optional<double> WEVSectionMenuViewController::heightForHeaderInSection(ui::TableView&, long section) {
    // Only the sign-in group gets a header, which sets it apart from the sections; group 0 has
    // none.
    return section == 1 ? NQVLayout::menuSecondSectionHeaderHeight() : 0.0;
}

void WEVSectionMenuViewController::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    auto entry = getItemForIndexPath(indexPath);
    // Rows outside the groups, or a missing callback, do nothing.
    if (entry && selectedSectionBlock_) selectedSectionBlock_(entry);
}

}  // namespace nqv
