/*
 * Builds a bar's subviews from two navigation items and lays them out. showItems stores the top
 * and below items, subscribes to their change counts, and rebuilds; every change then rebuilds
 * again. rebuild tears down the back button, item views and title view, creates them afresh from
 * the items, and lays them out at once. layoutSubviews packs the back button and left items from
 * the left edge and the right items from the right edge, then centres the title in the room that
 * is left.
 */
#include "Platform/UIKit/NavigationBar.hpp"

#include <algorithm>

#include "Platform/UIKit/ControlEvents.hpp"

namespace platform::ui {

NavigationBar::NavigationBar()
    : View(Rect(0, 0, 320, kHeight)), titleLabel_(std::make_shared<Label>()), hairline_(std::make_shared<View>()) {
    // This 0.97 white is also the fallback in setBarTintColor, so the two must stay equal.
    setBackgroundColor(Color::white(0.97));
    titleLabel_->setFont(Font::boldSystemFont(17));
    titleLabel_->setTextAlignment(TextAlignment::Center);
    addSubview(titleLabel_);
    hairline_->setBackgroundColor(Color::white(0, 0.3));
    addSubview(hairline_);
}

NavigationBar::~NavigationBar() = default;

void NavigationBar::setBarTintColor(std::optional<Color> color) {
    barTintColor_ = color;
    // Clearing the tint (nullopt) goes back to the constructor's default background.
    setBackgroundColor(color ? color : std::optional<Color>(Color::white(0.97)));
}

void NavigationBar::showItems(std::shared_ptr<NavigationItem> top, std::shared_ptr<NavigationItem> below) {
    topItem_ = std::move(top);
    backItem_ = std::move(below);
    watchItems();
    rebuild();
}

void NavigationBar::watchItems() {
    ViewLink self = link();
    // The callbacks go through the link rather than `this`, and do nothing when the link yields
    // null.
    auto onChange = [self](const unsigned&) {
        if (auto* bar = static_cast<NavigationBar*>(self.get())) bar->rebuild();
    };
    // The first value of each subscription is the current one: skip it, the caller rebuilds.
    topItemChanges_ = topItem_ ? topItem_->changes().skip(1).subscribe(onChange) : Subscription();
    backItemChanges_ = backItem_ ? backItem_->changes().skip(1).subscribe(onChange) : Subscription();
}

void NavigationBar::rebuild() {
    // A rebuild requested while one is running is dropped, not queued.
    if (rebuilding_) return;
    rebuilding_ = true;
    // Only views still inside this bar are removed, so an item view that has since moved to
    // another parent stays there.
    for (auto& view : leftViews_) {
        if (view->superview() == this) view->removeFromSuperview();
    }
    for (auto& view : rightViews_) {
        if (view->superview() == this) view->removeFromSuperview();
    }
    leftViews_.clear();
    rightViews_.clear();
    if (titleView_ && titleView_->superview() == this) titleView_->removeFromSuperview();
    titleView_.reset();
    // The back button belongs to the bar alone, so it is always taken out.
    if (backButton_) backButton_->removeFromSuperview();
    backButton_.reset();

    ViewLink self = link();
    auto itemChanged = [self] {
        if (auto* bar = static_cast<NavigationBar*>(self.get())) bar->rebuild();
    };
    if (topItem_) {
        // A back button appears only with a screen below, unless the top item hides it or has left
        // items that do not supplement it.
        bool showsBack = backItem_ && !topItem_->hidesBackButton() &&
                         (topItem_->leftBarButtonItems().empty() || topItem_->leftItemsSupplementBackButton());
        if (showsBack) {
            std::string title = "Back";
            // Title choice: the below item's back item title, else its non-empty title, else
            // "Back".
            if (backItem_->backBarButtonItem() && backItem_->backBarButtonItem()->title()) {
                title = *backItem_->backBarButtonItem()->title();
            } else if (!backItem_->title().empty()) {
                title = backItem_->title();
            }
            backButton_ = std::make_shared<Button>();
            backButton_->setTitle("‹ " + title);
            // The tint is read now, so a later tint change shows only after the next rebuild.
            backButton_->setTitleColor(tintColor());
            backButton_->setAccessibilityIdentifier("Back");
            addControlAction(*backButton_, ControlEvent::kTouchUpInside, [self](Control&) {
                auto* bar = static_cast<NavigationBar*>(self.get());
                if (bar && bar->backAction_) {
                    // The action is copied before the call, so it stays alive even if running it
                    // replaces backAction_.
                    auto action = bar->backAction_;
                    action();
                }
            });
            addSubview(backButton_);
        }
        for (const auto& item : topItem_->leftBarButtonItems()) {
            // A change to a bar button item also rebuilds the whole bar.
            item->setChangeHandler(itemChanged);
            auto view = item->view();
            leftViews_.push_back(view);
            addSubview(view);
        }
        for (const auto& item : topItem_->rightBarButtonItems()) {
            item->setChangeHandler(itemChanged);
            auto view = item->view();
            rightViews_.push_back(view);
            addSubview(view);
        }
        if (topItem_->titleView()) {
            titleView_ = topItem_->titleView();
            addSubview(titleView_);
        }
        // A title view replaces the label: the label is emptied and hidden.
        titleLabel_->setText(topItem_->titleView() ? "" : topItem_->title());
        titleLabel_->setHidden(topItem_->titleView() != nullptr);
    } else {
        titleLabel_->setText("");
    }
    // Item views added above would otherwise cover the hairline.
    bringSubviewToFront(hairline_.get());
    // The guard is lifted before layout, and layout runs right away so the frames are correct as
    // soon as rebuild returns.
    rebuilding_ = false;
    setNeedsLayout();
    layoutSubviews();
}

void NavigationBar::layoutSubviews() {
    View::layoutSubviews();
    Rect area = bounds();
    // Each dimension that is not positive in the frame falls back to the intrinsic size, when that
    // is positive.
    auto sizeOf = [](const View& view) {
        Size size = view.frame().size;
        if (size.width <= 0 || size.height <= 0) {
            Size intrinsic = view.intrinsicContentSize();
            if (intrinsic.width > 0) size.width = intrinsic.width;
            if (intrinsic.height > 0) size.height = intrinsic.height;
        }
        return size;
    };
    double left = area.minX() + kItemMargin;
    if (backButton_) {
        Size size = backButton_->intrinsicContentSize();
        // The back button gets its intrinsic width plus 8 points and a fixed height of 30, centred
        // vertically.
        size.width += 8;
        backButton_->setFrame(Rect(left, area.midY() - 15, size.width, 30));
        left += size.width + kItemMargin;
    }
    for (auto& view : leftViews_) {
        Size size = sizeOf(*view);
        view->setFrame(Rect(left, area.midY() - size.height / 2, size.width, size.height));
        left += size.width + kItemMargin;
    }
    double right = area.maxX() - kItemMargin;
    // Each right item is placed right to left, so the first item is the outermost.
    for (auto& view : rightViews_) {
        Size size = sizeOf(*view);
        right -= size.width;
        view->setFrame(Rect(right, area.midY() - size.height / 2, size.width, size.height));
        right -= kItemMargin;
    }
    // The title is centred on the bar, within the room the items leave.
    double room = std::max(0.0, std::min(area.midX() - left, right - area.midX()) * 2);
    // The title view keeps its own width, capped at the room, and is centred on the bar.
    if (titleView_) {
        Size size = sizeOf(*titleView_);
        double width = std::min(size.width, room);
        titleView_->setFrame(Rect(area.midX() - width / 2, area.midY() - size.height / 2, width, size.height));
    }
    // Example: width 320 (midX 160) and a 60-wide back button give left = 76; one 40-wide right
    // item gives right = 264. room = min(84, 104) * 2 = 168, so the label spans 76 to 244.
    titleLabel_->setFrame(Rect(area.midX() - room / 2, area.minY(), room, area.height()));
    // The hairline sits just below the bounds, at maxY, 0.5 points tall.
    hairline_->setFrame(Rect(area.minX(), area.maxY(), area.width(), 0.5));
}

}  // namespace platform::ui
