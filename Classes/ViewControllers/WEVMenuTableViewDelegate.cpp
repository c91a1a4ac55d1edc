/*
 * Loads the sub-menu of one menu entry and serves its entries as a one-section table. setItem
 * withdraws any load in flight and calls fetchViewModel, which loads the user, then the entry's
 * sub-menu, then stores the result and reloads the table on the main queue. Each load gets a
 * number from loadCount_, so an older load that finishes late never clears the handle of a newer
 * one. Rows are read through getItemForIndexPath, and a chosen row goes to the weak delegate
 * together with item_.
 */
#include "Classes/ViewControllers/WEVMenuTableViewDelegate.hpp"

#include "Classes/Context/ApplicationContext.hpp"
#include "Classes/DataLayer/QXCatalog.hpp"
#include "Classes/Session/QXSession.hpp"
#include "Classes/Views/MenuItemTableViewCell.hpp"
#include "Platform/Dispatch/DispatchQueue.hpp"
#include "Platform/Foundation/Error.hpp"
#include "Platform/Foundation/Precondition.hpp"
#include "Platform/Foundation/SystemLog.hpp"

namespace nqv {

namespace ui = platform::ui;

// Stops the pending load's work when the presenter goes away; its callbacks hold the presenter
// only weakly.
WEVMenuTableViewDelegate::~WEVMenuTableViewDelegate() {
    if (viewModelLoader_) viewModelLoader_->cancel();
}

// shared_from_this needs the presenter to be owned by a shared_ptr already, so this must not be
// called from the constructor or on an instance that is not shared.
const std::shared_ptr<ui::TableView>& WEVMenuTableViewDelegate::tableView() {
    if (!tableView_) {
        tableView_ = std::make_shared<ui::TableView>();
        tableView_->setTranslatesAutoresizingMaskIntoConstraints(false);
        tableView_->setDelegate(shared_from_this());
        tableView_->setDataSource(shared_from_this());
        // Registered before any dequeue so cellForRowAtIndexPath can fetch cells by reuse
        // identifier.
        tableView_->registerClass(ui::ViewClass::of<MenuItemTableViewCell>(), MenuItemTableViewCell::reuseIdentifier());
    }
    return tableView_;
}

void WEVMenuTableViewDelegate::setItem(ItemPtr item) {
    item_ = std::move(item);
    // Moving out of an optional leaves it engaged with a moved-from value, so the reset is what
    // makes the guard in fetchViewModel pass.
    if (auto loader = std::move(viewModelLoader_)) loader->cancel();
    viewModelLoader_.reset();
    fetchViewModel();
}

void WEVMenuTableViewDelegate::fetchViewModel() {
    // Calling this again while a load is running, or with no item, does nothing.
    if (viewModelLoader_ || !item_) return;
    if (!context_) {
        platform::logMessage(platform::LogLevel::Error, "Missing Application Context");
        return;
    }
    auto weak = weak_from_this();
    auto context = context_;
    auto entry = item_;
    // Example: load 1 is running and setItem starts load 2, so loadCount_ becomes 2. When load 1's
    // finally runs, 1 is not 2, so load 2's handle stays.
    const std::uint64_t number = ++loadCount_;
    auto load = context_->loadUser()
                    .then([context, entry](const QXSessionPtr& session) -> Outcome<std::shared_ptr<const NavigationMenuDataModel>> {
                        // An item that is not a menu entry fails the chain, so viewModel_ and the
                        // table keep their previous rows.
                        if (!std::dynamic_pointer_cast<const WEVNavigationMenuItem>(entry)) {
                            platform::logMessage(platform::LogLevel::Error, "Wrong item type");
                            return platform::makeError("NQVMenu", 0, {{"NSLocalizedDescription", "Wrong item type"}});
                        }
                        // With no session the sub-menu is loaded for no user.
                        return context->catalog()->loadSubMenu(entry, session ? session->currentUser() : nullptr);
                    })
                    .then(
                        [weak](const std::shared_ptr<const NavigationMenuDataModel>& menu) -> None {
                            if (auto self = weak.lock()) {
                                self->viewModel_ = menu;
                                // A table that is made later reads viewModel_ when it first
                                // displays, so only an existing table is reloaded.
                                if (self->tableView_) self->tableView_->reloadData();
                            }
                            return {};
                        },
                        platform::DispatchQueue::main());
    // isLoading reports true from here until the finally below clears the handle.
    viewModelLoader_ = load;
    load.finally(
        [weak, number] {
            auto self = weak.lock();
            if (self && self->loadCount_ == number) self->viewModelLoader_.reset();
        },
        platform::DispatchQueue::main());
}

std::shared_ptr<WEVNavigationMenuItem> WEVMenuTableViewDelegate::getItemForIndexPath(const ui::IndexPath& indexPath) const {
    // Returns null when there is no model, no entry list, a negative row or a row past the end.
    // Example: with 3 entries, row 3 gives null.
    if (!viewModel_ || !viewModel_->menuItems() || indexPath.row() < 0) return nullptr;
    const auto& entries = *viewModel_->menuItems();
    if (static_cast<std::size_t>(indexPath.row()) >= entries.size()) return nullptr;
    return entries[static_cast<std::size_t>(indexPath.row())];
}

long WEVMenuTableViewDelegate::numberOfRowsInSection(ui::TableView&, long) {
    return viewModel_ && viewModel_->menuItems() ? static_cast<long>(viewModel_->menuItems()->size()) : 0;
}

std::shared_ptr<ui::TableViewCell> WEVMenuTableViewDelegate::cellForRowAtIndexPath(ui::TableView& table,
                                                                                  const ui::IndexPath& indexPath) {
    auto customCell = table.dequeueReusableCellAs<MenuItemTableViewCell>(MenuItemTableViewCell::reuseIdentifier(), indexPath);
    NQV_REQUIRE_PARAMETER(customCell);
    // A row with no matching entry gets a null view model.
    customCell->setViewModel(getItemForIndexPath(indexPath));
    return customCell;
}

std::optional<double> WEVMenuTableViewDelegate::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    // One fixed height serves both the real and the estimated row height.
    return MenuItemTableViewCell::estimatedCellHeight();
}

void WEVMenuTableViewDelegate::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    auto entry = getItemForIndexPath(indexPath);
    auto selection = delegate();
    // Nothing happens when the row has no entry or the delegate is gone; the sub-menu's own item
    // is passed as the item the selection came from.
    if (entry && selection) selection->itemSelected(entry, item_);
}

}  // namespace nqv
