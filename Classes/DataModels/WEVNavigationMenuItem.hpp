#pragma once
// A navigation-menu entry: an item identifier with a title, its visible child entries, the child
// to open first, its landing type and whether it is its level's default. Built from a menu entry
// record for one login state (the whole subtree filtered by it), or plainly. Shared as
// std::shared_ptr; a plain mutable object like every item identifier (its users may set the
// default item), not thread-safe while being changed.
//
// Equality adds the title and the child entries to the identity equality, and only holds against
// another menu entry; a plain identifier asking a menu entry compares identities only.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/DataModels/ItemIdentifier.hpp"

namespace nqv {

class QXNavElementType;

// The landing type of a menu entry, from its landing type code.
using WEVLandingType = int;

class WEVNavigationMenuItem : public ItemIdentifier {
public:
    using MenuItems = std::vector<std::shared_ptr<WEVNavigationMenuItem>>;

    // Every field absent, zero or false, the identifier's fields included.
    WEVNavigationMenuItem() = default;

    // The item of a menu entry and, recursively, its children shown for the login state.
    static std::shared_ptr<WEVNavigationMenuItem> initWithQXNavElementType(const QXNavElementType& entry, bool loggedIn);
    // Whether an entry with these display flags is shown: absent, "", "DISPLAY_ALWAYS" always;
    // "DISPLAY_NEVER" never; "DISPLAY_SIGNED_IN" / "DISPLAY_SIGNED_OUT" for that state only; any
    // other value is shown, with the diagnostic "Unknown menu flags %@".
    static bool shouldDisplayElementForFlags(const std::optional<std::string>& flags, bool loggedIn);
    // True exactly for "DISPLAY_SIGNED_IN" and "DISPLAY_SIGNED_OUT".
    static bool conditionalOnLoginStateForFlags(const std::optional<std::string>& flags);
    // "W" 0, "series" 1, "movies" 2, "comedy" 3, "sports" 4, "documentaries" 5, "CL" 6,
    // "latenight" 7, "viewingTray" 8, "SI" 9, "SE" 10 (exact); anything else, or none, 11.
    static WEVLandingType typeFromLandingTypeCode(const std::optional<std::string>& code);

    const std::optional<std::string>& title() const { return title_; }
    // Stores the title and nothing else.
    void setTitle(std::optional<std::string> title) { title_ = std::move(title); }
    // The visible child entries in reply order; absent when the entry has no child level.
    const std::optional<MenuItems>& menuItems() const { return menuItems_; }
    void setMenuItems(std::optional<MenuItems> menuItems) { menuItems_ = std::move(menuItems); }
    // The child to open first: never set from the reply, only by the code that uses the item.
    const std::shared_ptr<ItemIdentifier>& defaultItem() const { return defaultItem_; }
    void setDefaultItem(std::shared_ptr<ItemIdentifier> defaultItem) { defaultItem_ = std::move(defaultItem); }
    WEVLandingType type() const { return type_; }
    void setType(WEVLandingType type) { type_ = type; }
    bool isDefault() const { return isDefault_; }
    void setIsDefault(bool isDefault) { isDefault_ = isDefault; }

    // A menu entry (or subclass) with the same identity, title and child entries.
    bool isEqual(const ItemIdentifier& other) const override;
    // The identity hash, exclusive-or the title's, exclusive-or the child list's.
    std::size_t hash() const override;

private:
    std::optional<std::string> title_;
    std::optional<MenuItems> menuItems_;
    std::shared_ptr<ItemIdentifier> defaultItem_;
    WEVLandingType type_ = 0;
    bool isDefault_ = false;
};

// Two lists of menu entries, either of which may be absent: both absent, or equal element by
// element by the entries' equality.
bool menuItemsEqual(const std::optional<WEVNavigationMenuItem::MenuItems>& left,
                    const std::optional<WEVNavigationMenuItem::MenuItems>& right);
std::size_t menuItemsHash(const std::optional<WEVNavigationMenuItem::MenuItems>& items);

}  // namespace nqv
