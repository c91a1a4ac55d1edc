/*
 * Items come from four factories that set only the fields their kind uses. A bar asks `view()`,
 * which returns the custom view or a BarItemButton made on first use and cached in madeView_.
 * Setters that change what that button shows drop the cache, so the next `view()` builds it again,
 * and every change is reported through the change handler. The button reaches `perform()` through
 * a weak reference, so the button does not keep its item alive.
 */
#include "Platform/UIKit/BarButtonItem.hpp"

#include <algorithm>

#include "Platform/UIKit/ControlEvents.hpp"
#include "Platform/UIKit/Button.hpp"

namespace platform::ui {

namespace {
// The button a bar shows for a title or image item, with room around its content.
class BarItemButton : public Button {
public:
    BarItemButton() { setContentEdgeInsets({0, 4, 0, 4}); }
    std::string className() const override { return "BarItemButton"; }
    // Only the height is raised: a short title still gets at least 30 points to tap, while the
    // width stays the content's.
    Size intrinsicContentSize() const override {
        Size size = Button::intrinsicContentSize();
        return {size.width, std::max(size.height, 30.0)};
    }
};
}  // namespace

std::string titleOfSystemItem(BarButtonSystemItem item) {
    switch (item) {
        case BarButtonSystemItem::Done: return "Done";
        case BarButtonSystemItem::Cancel: return "Cancel";
        case BarButtonSystemItem::Edit: return "Edit";
        case BarButtonSystemItem::Save: return "Save";
        case BarButtonSystemItem::Undo: return "Undo";
        case BarButtonSystemItem::Redo: return "Redo";
        case BarButtonSystemItem::Add: return "+";
        // Icon and space items have no text title.
        default: return "";
    }
}

std::shared_ptr<BarButtonItem> BarButtonItem::withTitle(std::string title, BarButtonItemStyle style, Action action) {
    auto item = std::make_shared<BarButtonItem>();
    item->title_ = std::move(title);
    item->style_ = style;
    item->action_ = std::move(action);
    return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::withImage(std::shared_ptr<const Image> image, BarButtonItemStyle style,
                                                        Action action) {
    auto item = std::make_shared<BarButtonItem>();
    item->image_ = std::move(image);
    item->style_ = style;
    item->action_ = std::move(action);
    return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::withSystemItem(BarButtonSystemItem systemItem, Action action) {
    auto item = std::make_shared<BarButtonItem>();
    item->systemItem_ = systemItem;
    // Only the Done system item gets the Done style; every other system item is Plain.
    item->style_ = systemItem == BarButtonSystemItem::Done ? BarButtonItemStyle::Done : BarButtonItemStyle::Plain;
    item->action_ = std::move(action);
    return item;
}

// No action is set, so `perform()` does nothing; the custom view handles its own events.
std::shared_ptr<BarButtonItem> BarButtonItem::withCustomView(std::shared_ptr<View> view) {
    auto item = std::make_shared<BarButtonItem>();
    item->customView_ = std::move(view);
    return item;
}

void BarButtonItem::setTitle(std::optional<std::string> title) {
    title_ = std::move(title);
    invalidateView();
}

void BarButtonItem::setImage(std::shared_ptr<const Image> image) {
    image_ = std::move(image);
    invalidateView();
}

void BarButtonItem::setCustomView(std::shared_ptr<View> view) {
    customView_ = std::move(view);
    invalidateView();
}

void BarButtonItem::setEnabled(bool enabled) {
    enabled_ = enabled;
    // Enabling changes the cached button in place instead of rebuilding it, unlike title, image
    // and custom view changes.
    if (auto* button = dynamic_cast<Button*>(madeView_.get())) button->setEnabled(enabled);
    if (changed_) changed_();
}

void BarButtonItem::setWidth(double width) {
    // The cached button keeps its frame; only a button made later uses the new width.
    width_ = width;
    if (changed_) changed_();
}

void BarButtonItem::invalidateView() {
    if (madeView_) {
        // Taken out of its superview first so the bar does not keep showing a button the item no
        // longer owns.
        madeView_->removeFromSuperview();
        madeView_.reset();
    }
    if (changed_) changed_();
}

void BarButtonItem::perform() {
    if (!enabled_ || !action_) return;
    // The action may drop the item (a bar rebuilt with new items): keep it for the call.
    auto keepAlive = shared_from_this();
    // A copy, so the running callable stays alive even if the action calls setAction on its own
    // item.
    auto action = action_;
    action(*this);
}

std::string BarButtonItem::displayedTitle() const {
    if (title_) return *title_;
    if (systemItem_) return titleOfSystemItem(*systemItem_);
    return "";
}

std::shared_ptr<View> BarButtonItem::view() {
    if (customView_) return customView_;
    if (madeView_) return madeView_;
    auto button = std::make_shared<BarItemButton>();
    button->setTitle(displayedTitle());
    button->setTitleColor(Color::rgba(0, 122.0 / 255, 1));
    button->setTitleColor(Color::white(0.6), ControlState::kDisabled);
    if (image_) button->setImage(image_);
    button->setEnabled(enabled_);
    // Tied to the displayed title, so an image-only item with no title gets an empty identifier.
    button->setAccessibilityIdentifier(displayedTitle());
    std::weak_ptr<BarButtonItem> weakItem = weak_from_this();
    // Captured weakly: the button lives inside the item, so a strong capture would keep the item
    // alive through its own button.
    addControlAction(*button, ControlEvent::kTouchUpInside, [weakItem](Control&) {
        if (auto item = weakItem.lock()) item->perform();
    });
    Size size = button->intrinsicContentSize();
    // A positive width_ overrides the intrinsic width; the height is always the intrinsic one.
    button->setFrame(Rect(0, 0, width_ > 0 ? width_ : size.width, size.height));
    madeView_ = button;
    return madeView_;
}

}  // namespace platform::ui
