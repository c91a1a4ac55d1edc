/*
 * Builds the navigation menu model from a menu reply for one login state, and compares and hashes
 * it. The factory walks the top-level entries once and skips null and hidden ones. On the way it
 * records whether any entry depends on the login state, and it keeps the last default entry.
 * defaultIndex later finds that entry again by equality, since no position is stored.
 */
#include "Classes/DataModels/NavigationMenuDataModel.hpp"

#include "Classes/QXResponses/QXNavigationMenuResponses.hpp"

namespace nqv {

std::shared_ptr<const NavigationMenuDataModel> NavigationMenuDataModel::initWithQXNavigationMenu(const QXNavigationMenu& menu,
                                                                                                 bool loggedIn) {
    std::shared_ptr<NavigationMenuDataModel> model(new NavigationMenuDataModel());
    model->setDataType("menu");
    auto topLevel = menu.navElements.get();
    // With no top level, the model keeps only its data type: it has no identifier, menuItems is
    // absent and defaultIndex returns 0.
    if (!topLevel) return model;
    model->setIdentifier(topLevel->node);

    MenuItems items;
    if (topLevel->navElement) {
        for (const auto& reference : *topLevel->navElement) {
            auto entry = reference.get();
            if (!entry) continue;
            // Hidden entries count too: the menu changes with the login state either way.
            if (WEVNavigationMenuItem::conditionalOnLoginStateForFlags(entry->flags)) model->conditionalOnLoginState_ = true;
            if (!WEVNavigationMenuItem::shouldDisplayElementForFlags(entry->flags, loggedIn)) continue;
            auto item = WEVNavigationMenuItem::initWithQXNavElementType(*entry, loggedIn);
            if (item->isDefault()) model->defaultItem_ = item;
            items.push_back(std::move(item));
        }
    }
    // Without a navElement list, menuItems is still set, present but empty, unlike the case with
    // no top level.
    model->menuItems_ = std::move(items);
    return model;
}

std::size_t NavigationMenuDataModel::defaultIndex() const {
    if (!defaultItem_ || !menuItems_) return 0;
    for (std::size_t index = 0; index < menuItems_->size(); ++index) {
        const auto& item = (*menuItems_)[index];
        // Entries are matched by isEqual. If the default equals the entries at index 1 and 3, the
        // first match, 1, is returned.
        if (item && item->isEqual(*defaultItem_)) return index;
    }
    return 0;
}

bool NavigationMenuDataModel::isEqual(const ItemIdentifier& other) const {
    if (this == &other) return true;
    auto* menu = dynamic_cast<const NavigationMenuDataModel*>(&other);
    if (!menu || !isEqualToItemIdentifier(other)) return false;
    // The defaults match when both are null, when they are the same pointer, or when they are
    // equal by isEqual.
    bool sameDefault = defaultItem_ == menu->defaultItem_ ||
                       (defaultItem_ && menu->defaultItem_ && defaultItem_->isEqual(*menu->defaultItem_));
    return sameDefault && menuItemsEqual(menuItems_, menu->menuItems_);
}

std::size_t NavigationMenuDataModel::hash() const {
    // A null default adds 0 to the XOR.
    return ItemIdentifier::hash() ^ (defaultItem_ ? defaultItem_->hash() : 0) ^ menuItemsHash(menuItems_);
}

}  // namespace nqv
