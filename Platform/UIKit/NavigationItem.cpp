/*
 * Stores what a screen shows in the navigation bar. Every setter stores its value and then calls
 * changed(), which raises the revision that `changes()` reports. It reports even when the value
 * did not change. The Animated arguments are ignored.
 */
#include "Platform/UIKit/NavigationItem.hpp"

namespace platform::ui {

void NavigationItem::setTitle(std::string title) {
    title_ = std::move(title);
    changed();
}

void NavigationItem::setTitleView(std::shared_ptr<View> view) {
    titleView_ = std::move(view);
    changed();
}

void NavigationItem::setLeftBarButtonItems(Items items, Animated) {
    leftItems_ = std::move(items);
    changed();
}

void NavigationItem::setLeftBarButtonItem(std::shared_ptr<BarButtonItem> item, Animated animated) {
    // A null item clears the left items instead of storing a null entry.
    setLeftBarButtonItems(item ? Items{std::move(item)} : Items{}, animated);
}

void NavigationItem::setRightBarButtonItems(Items items, Animated) {
    rightItems_ = std::move(items);
    changed();
}

void NavigationItem::setRightBarButtonItem(std::shared_ptr<BarButtonItem> item, Animated animated) {
    // A null item clears the right items, the same way as on the left.
    setRightBarButtonItems(item ? Items{std::move(item)} : Items{}, animated);
}

void NavigationItem::setBackBarButtonItem(std::shared_ptr<BarButtonItem> item) {
    backItem_ = std::move(item);
    changed();
}

void NavigationItem::setHidesBackButton(bool hides, Animated) {
    hidesBackButton_ = hides;
    changed();
}

void NavigationItem::setLeftItemsSupplementBackButton(bool supplement) {
    leftItemsSupplementBackButton_ = supplement;
    changed();
}

}  // namespace platform::ui
