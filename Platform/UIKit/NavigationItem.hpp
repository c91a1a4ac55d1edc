#pragma once
// What a screen shows in a navigation bar while it is on top: a title or a title view, left and
// right bar button items, and the back item the next screen's back button shows; the back button
// can be hidden. Every change is reported through `changes()` so that the bar redraws. Owned by its
// screen. Main thread only.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Reactive/Property.hpp"
#include "Platform/UIKit/Animated.hpp"
#include "Platform/UIKit/BarButtonItem.hpp"

namespace platform::ui {

class NavigationItem {
public:
    using Items = std::vector<std::shared_ptr<BarButtonItem>>;

    NavigationItem() = default;
    explicit NavigationItem(std::string title) : title_(std::move(title)) {}
    NavigationItem(const NavigationItem&) = delete;
    NavigationItem& operator=(const NavigationItem&) = delete;

    const std::string& title() const { return title_; }
    void setTitle(std::string title);
    const std::shared_ptr<View>& titleView() const { return titleView_; }
    void setTitleView(std::shared_ptr<View> view);

    const Items& leftBarButtonItems() const { return leftItems_; }
    void setLeftBarButtonItems(Items items, Animated animated = Animated::No);
    std::shared_ptr<BarButtonItem> leftBarButtonItem() const { return leftItems_.empty() ? nullptr : leftItems_.front(); }
    void setLeftBarButtonItem(std::shared_ptr<BarButtonItem> item, Animated animated = Animated::No);
    // Right items, the first one outermost (rightmost).
    const Items& rightBarButtonItems() const { return rightItems_; }
    void setRightBarButtonItems(Items items, Animated animated = Animated::No);
    std::shared_ptr<BarButtonItem> rightBarButtonItem() const { return rightItems_.empty() ? nullptr : rightItems_.front(); }
    void setRightBarButtonItem(std::shared_ptr<BarButtonItem> item, Animated animated = Animated::No);
    const std::shared_ptr<BarButtonItem>& backBarButtonItem() const { return backItem_; }
    void setBackBarButtonItem(std::shared_ptr<BarButtonItem> item);
    bool hidesBackButton() const { return hidesBackButton_; }
    void setHidesBackButton(bool hides, Animated animated = Animated::No);
    bool leftItemsSupplementBackButton() const { return leftItemsSupplementBackButton_; }
    void setLeftItemsSupplementBackButton(bool supplement);

    // A count that goes up with every change: its current value, then every change.
    Signal<unsigned> changes() const { return revision_.signal(); }

private:
    void changed() { revision_.set(revision_.value() + 1); }

    std::string title_;
    std::shared_ptr<View> titleView_;
    Items leftItems_;
    Items rightItems_;
    std::shared_ptr<BarButtonItem> backItem_;
    bool hidesBackButton_ = false;
    bool leftItemsSupplementBackButton_ = false;
    Property<unsigned> revision_{0};
};

}  // namespace platform::ui
