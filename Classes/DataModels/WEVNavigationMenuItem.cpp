/*
 * Builds navigation menu items recursively from menu entry records. Only children whose display
 * flags allow them for the given login state are kept. Landing type codes are mapped to numbers
 * through a fixed table. Equality and hashing extend the identifier's own with the title and the
 * child list; the children are compared element by element through isEqual and hashed by folding
 * each child's hash into a seed. menuItemsEqual and menuItemsHash keep an absent child list apart
 * from an empty one.
 */
#include "Classes/DataModels/WEVNavigationMenuItem.hpp"

#include <string_view>
#include <utility>

#include "Classes/DataModels/ModelSerialization.hpp"
#include "Classes/QXResponses/QXNavigationMenuResponses.hpp"
#include "Platform/Foundation/SystemLog.hpp"

namespace nqv {

namespace {

// Returned for an absent code and for any code not in the table.
constexpr WEVLandingType kUnknownLandingType = 11;

// Looked up by a linear scan with exact, case-sensitive matching, so "Series" gives the unknown
// type.
constexpr std::pair<std::string_view, WEVLandingType> kLandingTypes[] = {
    {"W", 0},       {"series", 1},    {"movies", 2},       {"comedy", 3}, {"sports", 4}, {"documentaries", 5},
    {"CL", 6},      {"latenight", 7}, {"viewingTray", 8},  {"SI", 9},     {"SE", 10},
};

}  // namespace

bool WEVNavigationMenuItem::shouldDisplayElementForFlags(const std::optional<std::string>& flags, bool loggedIn) {
    // An empty flags text is treated like an absent one, so the entry is shown.
    if (!flags || flags->empty() || *flags == "DISPLAY_ALWAYS") return true;
    if (*flags == "DISPLAY_NEVER") return false;
    if (*flags == "DISPLAY_SIGNED_IN") return loggedIn;
    if (*flags == "DISPLAY_SIGNED_OUT") return !loggedIn;
    // Unknown flags are logged and the entry is still shown, so an unrecognised flag value never
    // hides an entry.
    platform::logFormat(platform::LogLevel::Warning, "Unknown menu flags {}", *flags);
    return true;
}

bool WEVNavigationMenuItem::conditionalOnLoginStateForFlags(const std::optional<std::string>& flags) {
    return flags && (*flags == "DISPLAY_SIGNED_IN" || *flags == "DISPLAY_SIGNED_OUT");
}

WEVLandingType WEVNavigationMenuItem::typeFromLandingTypeCode(const std::optional<std::string>& code) {
    if (code) {
        for (const auto& [text, type] : kLandingTypes) {
            if (*code == text) return type;
        }
    }
    return kUnknownLandingType;
}

std::shared_ptr<WEVNavigationMenuItem> WEVNavigationMenuItem::initWithQXNavElementType(const QXNavElementType& entry,
                                                                                       bool loggedIn) {
    auto item = std::make_shared<WEVNavigationMenuItem>();
    item->setDataType(entry.returnDataType);
    item->setUrl(entry.uri);
    item->setViewType(entry.viewType);
    item->title_ = entry.displayText;
    // An absent isDefault counts as false.
    item->isDefault_ = entry.isDefault && entry.isDefault->boolValue();

    auto level = entry.navElements.get();
    // A leaf entry keeps menuItems absent rather than empty; equality tells the two apart.
    if (!level) {
        item->setIdentifier(entry.landingTypeCode);
        item->type_ = typeFromLandingTypeCode(entry.landingTypeCode);
        return item;
    }
    // An entry with a child level is known by that level's node, not by its own code.
    item->setIdentifier(level->node);
    item->type_ = typeFromLandingTypeCode(level->node);
    MenuItems children;
    if (level->navElement) {
        for (const auto& reference : *level->navElement) {
            auto child = reference.get();
            // Null references and hidden children are dropped before recursing, so a hidden
            // entry's whole subtree is left out.
            if (!child || !shouldDisplayElementForFlags(child->flags, loggedIn)) continue;
            children.push_back(initWithQXNavElementType(*child, loggedIn));
        }
    }
    // An entry with a child level whose children are all hidden gets an empty list, not an absent
    // one.
    item->menuItems_ = std::move(children);
    return item;
}

bool WEVNavigationMenuItem::isEqual(const ItemIdentifier& other) const {
    if (this == &other) return true;
    // The cast makes this false against a plain ItemIdentifier, even one with the same identity.
    auto* item = dynamic_cast<const WEVNavigationMenuItem*>(&other);
    // defaultItem_, type_ and isDefault_ take no part in equality.
    return item && isEqualToItemIdentifier(other) && title_ == item->title_ && menuItemsEqual(menuItems_, item->menuItems_);
}

std::size_t WEVNavigationMenuItem::hash() const {
    std::size_t result = ItemIdentifier::hash();
    // An absent title leaves the identity hash unchanged.
    if (title_) result ^= std::hash<std::string>{}(*title_);
    return result ^ menuItemsHash(menuItems_);
}

bool menuItemsEqual(const std::optional<WEVNavigationMenuItem::MenuItems>& left,
                    const std::optional<WEVNavigationMenuItem::MenuItems>& right) {
    // Absent equals only absent, so an absent list and an empty list are unequal.
    if (!left || !right) return !left && !right;
    if (left->size() != right->size()) return false;
    for (std::size_t index = 0; index < left->size(); ++index) {
        const auto& leftItem = (*left)[index];
        const auto& rightItem = (*right)[index];
        // The same pointer, including both null, counts as equal; one null against one non-null is
        // unequal.
        if (leftItem == rightItem) continue;
        if (!leftItem || !rightItem || !leftItem->isEqual(*rightItem)) return false;
    }
    return true;
}

std::size_t menuItemsHash(const std::optional<WEVNavigationMenuItem::MenuItems>& items) {
    if (!items) return 0;
    // Seeding with the size separates lists of different lengths, but an empty list hashes to 0,
    // the same as an absent one, even though the two compare unequal.
    std::size_t seed = items->size();
    for (const auto& item : *items) seed = combineHash(seed, item ? item->hash() : 0);
    return seed;
}

}  // namespace nqv
