/*
 * Shows the settings menu entry's sub-menu as a grouped table. `setItem` watches the context's
 * signed-in flag, and each change runs `retrieveDataModel`. That method loads the viewer, then the
 * catalog's sub-menu for the item and that viewer, and stores the reply through `setDataModel`,
 * which reloads the table. The data source methods read groups and rows through `groups` and
 * `entryAt`, which give empty results outside the loaded menu. Taps and `autoSelectItem` both end
 * in `didSelectRowAtIndexPath`, which hands the entry to the delegate or, for the sign-out entry,
 * opens the alert whose answer reaches `clickedButtonAtIndex`.
 */
#include "Classes/ViewControllers/SettingsFormViewController.hpp"

#include "Classes/Configuration/PlatformUtilities.hpp"
#include "Classes/Context/ApplicationContext.hpp"
#include "Classes/DataLayer/QXCatalog.hpp"
#include "Classes/Metrics/NQVMetrics.hpp"
#include "Classes/Session/QXSession.hpp"
#include "Classes/ViewControllers/RootViewController.hpp"
#include "Classes/Views/NQVFonts.hpp"
#include "Classes/Views/NQVLabel.hpp"
#include "Platform/Dispatch/DispatchQueue.hpp"
#include "Platform/Dispatch/QueueChecks.hpp"
#include "Platform/Foundation/Bundle.hpp"
#include "Platform/Foundation/StringTable.hpp"
#include "Platform/Foundation/TextFormat.hpp"
#include "Platform/UIKit/AutoLayout.hpp"
#include "Platform/UIKit/NavigationController.hpp"
#include "Platform/UIKit/TableViewCell.hpp"

namespace nqv {

namespace ui = platform::ui;

namespace {

// Shared by the row title and the version accessory, so both use the same face and size.
constexpr double kSettingsRowTextSize = 18;
// Identifier of the sign-out entry; both selection paths compare each entry's identifier with it
// before handing anything to the delegate.
constexpr const char* kSignOutIdentifier = "SO";

// A function-local static empty list, so `groups` can return a reference even when no menu is
// loaded.
const WEVNavigationMenuItem::MenuItems& settingsNoGroups() {
    static const WEVNavigationMenuItem::MenuItems none;
    return none;
}

}  // namespace

// The item is set first, so the observation's immediate call already finds it through `item()`.
void SettingsFormViewController::setItem(ItemPtr item) {
    WEVMenuItemViewController::setItem(std::move(item));
    // Without a context there is no flag to watch: nothing loads and the table stays empty.
    if (!context()) return;
    // The observation is stored in the list's own vector, so it holds the list weakly to avoid
    // keeping itself alive.
    std::weak_ptr<SettingsFormViewController> weak = sharedAs<SettingsFormViewController>();
    // The current value comes at once, so this also makes the first load.
    signedInObservations_.push_back(context()->signedIn().observe([weak](const bool&) {
        if (auto self = weak.lock()) self->retrieveDataModel(self->item());
    }));
}

// Two chained loads: the context's viewer, then the catalog's sub-menu for the item and that
// viewer. A null session asks for the menu with no viewer, which is the signed-out case.
void SettingsFormViewController::retrieveDataModel(const ItemPtr& item) {
    platform::requireMainThread();
    // Without a context or an item nothing is requested and the shown menu stays.
    if (!context() || !item) return;
    auto catalog = context()->catalog();
    auto load = context()->loadUser().then([catalog, item](const QXSessionPtr& session) {
        return catalog->loadSubMenu(item, session ? session->currentUser() : nullptr);
    });
    std::weak_ptr<SettingsFormViewController> weak = sharedAs<SettingsFormViewController>();
    // Loads are not cancelled: the last to arrive wins. A failed one changes nothing.
    load.done(
        [weak](const std::shared_ptr<const NavigationMenuDataModel>& model) {
            auto self = weak.lock();
            // A null model is handled like a failure: the current menu stays.
            if (!self || !model) return;
            self->setDataModel(model);
            // On a phone, whatever was pushed above the list is popped, and no entry is chosen.
            if (PlatformUtilities::isPhone()) {
                if (auto* navigation = self->navigationController()) navigation->popToViewController(*self, ui::Animated::Yes);
                return;
            }
            // On a tablet the first entry is chosen first. If `selectedItem_` matches no view
            // type, `indexPathForItem` gives section 0, row 0, and that entry is chosen a second
            // time.
            self->autoSelectItem(nullptr);
            if (self->selectedItem_) self->autoSelectItem(self->selectedItem_);
        },
        platform::DispatchQueue::main());
}

// Before `viewDidLoad` there is no table; the model is kept and read once the table asks for it.
void SettingsFormViewController::setDataModel(std::shared_ptr<const NavigationMenuDataModel> model) {
    dataModel_ = std::move(model);
    if (settingsTableView_) settingsTableView_->reloadData();
}

void SettingsFormViewController::viewDidLoad() {
    WEVMenuItemViewController::viewDidLoad();
    setTitle(platform::localizedString("Settings"));
    navigationItem().setRightBarButtonItems({});
    // The grouped style gives each menu group its own block under its header.
    settingsTableView_ = std::make_shared<ui::TableView>(ui::TableViewStyle::Grouped);
    settingsTableView_->setTranslatesAutoresizingMaskIntoConstraints(false);
    auto self = sharedAs<SettingsFormViewController>();
    // The list is both delegate and data source; the methods below answer the table.
    settingsTableView_->setDelegate(self);
    settingsTableView_->setDataSource(self);
    view()->addSubview(settingsTableView_);
    // Below the bars, so that the first header is not covered by the navigation bar.
    ui::pinToTopLayoutGuide(*settingsTableView_, topLayoutGuide(), 0);
    ui::pinEdgeToSuperviewEdge(*settingsTableView_, ui::Edge::Left, 0);
    ui::pinEdgeToSuperviewEdge(*settingsTableView_, ui::Edge::Right, 0);
    ui::pinEdgeToSuperviewEdge(*settingsTableView_, ui::Edge::Bottom, 0);
    // Requests a constraint pass so the four pins above take effect.
    view()->setNeedsUpdateConstraints();
}

void SettingsFormViewController::viewWillAppear(bool animated) {
    WEVMenuItemViewController::viewWillAppear(animated);
    // The navigation controller's delegate dresses every screen it shows; the list keeps its own
    // title and no buttons on the right.
    setTitle(platform::localizedString("Settings"));
    navigationItem().setRightBarButtonItems({});
    // An item without a name gives no page to report.
    if (auto parts = collectMetricsPathItems(); !parts.empty() && context() && context()->metrics()) {
        context()->metrics()->onPage(parts);
    }
}

// The menu's top level: each element is a group, and its own `menuItems` are the rows.
const WEVNavigationMenuItem::MenuItems& SettingsFormViewController::groups() const {
    if (!dataModel_ || !dataModel_->menuItems()) return settingsNoGroups();
    return *dataModel_->menuItems();
}

std::shared_ptr<WEVNavigationMenuItem> SettingsFormViewController::entryAt(const ui::IndexPath& indexPath) const {
    const auto& all = groups();
    // Both indexes are checked against the current menu, because a path can come from an earlier
    // one. For example, section 2 in a menu of two groups gives null.
    if (indexPath.section < 0 || indexPath.section >= static_cast<long>(all.size())) return nullptr;
    const auto& group = all[static_cast<std::size_t>(indexPath.section)];
    if (!group || !group->menuItems()) return nullptr;
    const auto& entries = *group->menuItems();
    if (indexPath.row() < 0 || indexPath.row() >= static_cast<long>(entries.size())) return nullptr;
    return entries[static_cast<std::size_t>(indexPath.row())];
}

// Zero sections while no menu is loaded.
long SettingsFormViewController::numberOfSectionsInTableView(ui::TableView&) { return static_cast<long>(groups().size()); }

std::optional<std::string> SettingsFormViewController::titleForHeaderInSection(ui::TableView&, long section) {
    const auto& all = groups();
    // A missing group gives no header rather than an empty one.
    if (section < 0 || section >= static_cast<long>(all.size()) || !all[static_cast<std::size_t>(section)]) return std::nullopt;
    return all[static_cast<std::size_t>(section)]->title();
}

long SettingsFormViewController::numberOfRowsInSection(ui::TableView&, long section) {
    const auto& all = groups();
    if (section < 0 || section >= static_cast<long>(all.size())) return 0;
    const auto& group = all[static_cast<std::size_t>(section)];
    // A null group, or a group without entries, counts as an empty section, in line with
    // `entryAt`.
    return group && group->menuItems() ? static_cast<long>(group->menuItems()->size()) : 0;
}

std::shared_ptr<ui::TableViewCell> SettingsFormViewController::cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    // Rows are few and each differs (the version row): no reuse.
    auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default);
    cell->setReuseIdentifier("SettingsFormCell");
    auto entry = entryAt(indexPath);
    // A path outside the menu, or an entry without a title, gives an empty row.
    cell->textLabel()->setText(entry ? entry->title().value_or("") : std::string());
    cell->textLabel()->setFont(ui::Font::named(kNQVFontName_Light, kSettingsRowTextSize));
    // Only the version entry gets the accessory. Its text is the short version and the build
    // version joined by a dot; for example 3.2 and 145 give "3.2.145".
    if (entry && entry->viewType() == std::optional<std::string>(kViewTypeVersion)) {
        auto version = std::make_shared<NQVLabel>(ui::Rect{0, 0, 100, 22});
        version->setTextAlignment(ui::TextAlignment::Right);
        version->setFont(ui::Font::named(kNQVFontName_Light, kSettingsRowTextSize));
        const auto& bundle = platform::Bundle::main();
        version->setText(platform::formatText("%@.%@", {bundle.shortVersion(), bundle.buildVersion()}));
        cell->setAccessoryView(version);
    }
    return cell;
}

void SettingsFormViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) {
    auto entry = entryAt(indexPath);
    if (!entry) return;
    if (entry->identifier() == std::optional<std::string>(kSignOutIdentifier)) {
        // The row stays selected while the question is open.
        signOutPrompt();
        return;
    }
    // Other entries go to the delegate together with this list's own item, then the highlight
    // clears. Without a delegate only the highlight clears.
    if (auto target = delegate()) target->itemSelected(entry, item());
    table.deselectRow(indexPath, ui::Animated::Yes);
}

// Used by `autoSelectItem`. With a table, the row is selected and then the same path as a tap
// runs, so chosen and tapped rows behave alike.
void SettingsFormViewController::selectRow(const ui::IndexPath& indexPath) {
    if (!settingsTableView_) {
        // Not on screen yet: the choice still reaches the delegate.
        auto entry = entryAt(indexPath);
        if (!entry) return;
        if (entry->identifier() == std::optional<std::string>(kSignOutIdentifier)) {
            signOutPrompt();
        } else if (auto target = delegate()) {
            target->itemSelected(entry, item());
        }
        return;
    }
    // The row is selected without animation or scrolling.
    settingsTableView_->selectRow(indexPath, ui::Animated::No, ui::TableViewScrollPosition::None);
    didSelectRowAtIndexPath(*settingsTableView_, indexPath);
}

void SettingsFormViewController::autoSelectItem(const ItemPtr& chosen) {
    // Nothing happens until a menu has loaded.
    if (!dataModel_ || !dataModel_->menuItems()) return;
    if (!chosen) {
        const auto& all = groups();
        // Null `chosen` means the first row of the first group, provided that group exists and has
        // at least one entry.
        if (all.empty() || !all.front() || !all.front()->menuItems() || all.front()->menuItems()->empty()) return;
        selectRow(ui::IndexPath::forRow(0, 0));
        return;
    }
    // Otherwise the row is found by view type; with no match it falls back to section 0, row 0.
    selectRow(indexPathForItem(*chosen));
}

// Matching uses the view type only, not the item's identity. Within each group the first matching
// row counts.
ui::IndexPath SettingsFormViewController::indexPathForItem(const ItemIdentifier& wanted) const {
    ui::IndexPath found = ui::IndexPath::forRow(0, 0);
    const auto& all = groups();
    for (std::size_t section = 0; section < all.size(); ++section) {
        if (!all[section] || !all[section]->menuItems()) continue;
        const auto& entries = *all[section]->menuItems();
        for (std::size_t row = 0; row < entries.size(); ++row) {
            if (entries[row] && entries[row]->viewType() == wanted.viewType()) {
                // A later group with a match stands over an earlier one.
                found = ui::IndexPath::forRow(static_cast<long>(row), static_cast<long>(section));
                break;
            }
        }
    }
    return found;
}

void SettingsFormViewController::signOutPrompt() {
    using platform::localizedString;
    // The list is the alert's delegate, so the answer comes back to `clickedButtonAtIndex`.
    auto alert = ui::AlertView::make(localizedString("ATTENTION"), localizedString("Are you sure you want to log out of NQV QX?"),
                                     sharedAs<SettingsFormViewController>(), localizedString("CANCEL"),
                                     {localizedString("YES")});
    alert->show();
}

void SettingsFormViewController::clickedButtonAtIndex(ui::AlertView& alert, long buttonIndex) {
    // Any index other than cancel signs out; the alert has a single other button.
    if (buttonIndex == alert.cancelButtonIndex()) return;
    // Signing out flips the signed-in flag, which reloads the list for a signed-out viewer.
    if (context()) context()->signOut();
}

}  // namespace nqv
