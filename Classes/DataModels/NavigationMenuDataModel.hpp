#pragma once
// The navigation menu for one login state: the visible top-level entries in reply order (each
// with its visible subtree), the entry marked default, and whether any top-level entry depends on
// the login state (so that a screen knows to rebuild the menu when it changes). An item identifier
// of data type "menu" whose content key is the top level's node.
//
// Built once by initWithQXNavigationMenu and shared as std::shared_ptr<const
// NavigationMenuDataModel>; users build a new one when the login state changes. The entries
// themselves are mutable menu items (their users may set a default child).

#include <cstddef>
#include <memory>
#include <optional>

#include "Classes/DataModels/WEVNavigationMenuItem.hpp"

namespace nqv {

class QXNavigationMenu;

class NavigationMenuDataModel : public ItemIdentifier {
public:
    using MenuItems = WEVNavigationMenuItem::MenuItems;

    static std::shared_ptr<const NavigationMenuDataModel> initWithQXNavigationMenu(const QXNavigationMenu& menu,
                                                                                   bool loggedIn);

    // Absent for a menu without a top level.
    const std::optional<MenuItems>& menuItems() const { return menuItems_; }
    // The last visible top-level entry marked default, or null.
    const std::shared_ptr<WEVNavigationMenuItem>& defaultItem() const { return defaultItem_; }
    bool conditionalOnLoginState() const { return conditionalOnLoginState_; }
    // The position of the default item in `menuItems` (by equality), or 0.
    std::size_t defaultIndex() const;

    // A menu model with the same identity, default item and entries.
    bool isEqual(const ItemIdentifier& other) const override;
    std::size_t hash() const override;

private:
    NavigationMenuDataModel() = default;

    std::optional<MenuItems> menuItems_;
    std::shared_ptr<WEVNavigationMenuItem> defaultItem_;
    bool conditionalOnLoginState_ = false;
};

using NavigationMenuDataModelPtr = std::shared_ptr<const NavigationMenuDataModel>;

}  // namespace nqv
