/*
 * Shows a content view controller in a white panel, inside a transparent backdrop that covers the
 * window or root view. presentFromRect converts the anchor to root coordinates, picks an arrow
 * direction, places the panel and clamps it inside the margins, then builds the backdrop and panel
 * and begins the content's appearance. dismiss marks the popover hidden at once and removes the
 * views after the transition. While shown, the backdrop holds the Popover strongly and the Popover
 * holds the backdrop and panel weakly. Dismiss's closure keeps the Popover alive until removal,
 * then drops the backdrop's reference.
 */
#include "Platform/UIKit/Popover.hpp"

#include <algorithm>

#include "Platform/Foundation/SystemLog.hpp"
#include "Platform/UIKit/Touch.hpp"
#include "Platform/UIKit/Window.hpp"

namespace platform::ui {

// Covers the window while a popover is shown: a tap on it (outside the panel) may close it.
class PopoverBackdropView : public View, public TouchResponder {
public:
    explicit PopoverBackdropView(std::shared_ptr<Popover> popover) : popover_(std::move(popover)) {
        // No background and not opaque, so the window shows through while the backdrop still
        // catches touches.
        setBackgroundColor(std::nullopt);
        setOpaque(false);
    }
    std::string className() const override { return "PopoverBackdropView"; }

    void touchesEnded(const Touch& touch) override {
        // Keep the popover until the question has been asked and answered.
        auto popover = popover_;
        if (!popover) return;
        // The panel is a subview of the backdrop, so its frame and this touch location share
        // coordinates. Taps inside the panel are ignored.
        if (auto panel = popover->panel_.lock(); panel && panel->frame().containsPoint(touch.locationInView(this))) return;
        popover->tappedOutside();
    }

    // Called once the backdrop has been removed, so the shown popover no longer keeps itself alive
    // through it.
    void release() { popover_.reset(); }

private:
    // Strong on purpose: the shown popover lives as long as its backdrop is on screen.
    std::shared_ptr<Popover> popover_;
};

Popover::Popover(std::shared_ptr<ViewController> content) : content_(std::move(content)) {}

Popover::~Popover() = default;

void Popover::setContentViewController(std::shared_ptr<ViewController> content) {
    if (visible_) {
        logMessage(LogLevel::Warning, "The content of a shown popover cannot change; ignored");
        return;
    }
    content_ = std::move(content);
}

Size Popover::popoverContentSize() const {
    // Both dimensions must be positive for a size to count. For example, (300, 0) falls through to
    // the content's preferred size.
    if (contentSize_.width > 0 && contentSize_.height > 0) return contentSize_;
    if (content_) {
        Size preferred = content_->preferredContentSize();
        if (preferred.width > 0 && preferred.height > 0) return preferred;
    }
    return kDefaultContentSize;
}

void Popover::setPopoverContentSize(Size size, Animated) {
    contentSize_ = size;
    // While shown, the panel keeps its origin and only its size changes.
    if (auto panel = panel_.lock(); visible_ && panel) {
        Rect frame = panel->frame();
        panel->setFrame(Rect(frame.origin, popoverContentSize()));
    }
}

Rect Popover::panelFrame() const {
    auto panel = panel_.lock();
    return panel ? panel->frame() : Rect::null();
}

void Popover::presentFromRect(const Rect& rect, View& inView, unsigned arrowDirections, Animated animated) {
    // Presenting again while shown, or with no content, does nothing.
    if (visible_ || !content_) return;
    Window* window = inView.window();
    View* root = window ? static_cast<View*>(window) : inView.rootView();
    // The anchor is kept in root (window) coordinates, so all placement below uses the root's
    // bounds.
    anchor_ = inView.convertRectTo(rect, nullptr);
    Rect area = root->bounds();
    Size size = popoverContentSize();

    // Below the anchor when the arrow may point up and there is room, else above, else beside.
    unsigned direction = PopoverArrowDirection::kUp;
    // Up is kept unless it is not allowed, or the panel would not fit below and down is allowed.
    // Otherwise the first allowed of down, left and right is used, and with none allowed it falls
    // back to up. For example, with kAny, an anchor ending at y = 900 in a 1024-high window, and a
    // 480-high panel, 900 + 13 + 480 > 1024, so the arrow points down.
    if (!(arrowDirections & PopoverArrowDirection::kUp) ||
        (anchor_.maxY() + kArrowHeight + size.height > area.maxY() && (arrowDirections & PopoverArrowDirection::kDown))) {
        direction = arrowDirections & PopoverArrowDirection::kDown   ? PopoverArrowDirection::kDown
                    : arrowDirections & PopoverArrowDirection::kLeft ? PopoverArrowDirection::kLeft
                    : arrowDirections & PopoverArrowDirection::kRight ? PopoverArrowDirection::kRight
                                                                      : PopoverArrowDirection::kUp;
    }
    Rect frame;
    switch (direction) {
        case PopoverArrowDirection::kDown:
            // Arrow down puts the panel above the anchor. Arrow left puts it to the right, and
            // arrow right puts it to the left.
            frame = Rect(anchor_.midX() - size.width / 2, anchor_.minY() - kArrowHeight - size.height, size.width, size.height);
            break;
        case PopoverArrowDirection::kLeft:
            frame = Rect(anchor_.maxX() + kArrowHeight, anchor_.midY() - size.height / 2, size.width, size.height);
            break;
        case PopoverArrowDirection::kRight:
            frame = Rect(anchor_.minX() - kArrowHeight - size.width, anchor_.midY() - size.height / 2, size.width, size.height);
            break;
        default:
            frame = Rect(anchor_.midX() - size.width / 2, anchor_.maxY() + kArrowHeight, size.width, size.height);
            break;
    }
    // The max keeps the upper bound at or above the lower one, so a panel larger than the window
    // is pinned to the margin. For a window 768 wide and a panel 320 wide, x is clamped to [10,
    // 438].
    double maxX = std::max(area.minX() + kWindowMargin, area.maxX() - kWindowMargin - size.width);
    double maxY = std::max(area.minY() + kWindowMargin, area.maxY() - kWindowMargin - size.height);
    frame.origin.x = std::clamp(frame.origin.x, area.minX() + kWindowMargin, maxX);
    frame.origin.y = std::clamp(frame.origin.y, area.minY() + kWindowMargin, maxY);
    arrowDirection_ = direction;

    // shared_from_this requires this Popover to be owned by a shared_ptr when presented.
    auto backdrop = std::make_shared<PopoverBackdropView>(shared_from_this());
    backdrop->setFrame(area);
    auto panel = std::make_shared<View>(frame);
    panel->setBackgroundColor(Color::whiteColor());
    panel->layer().setCornerRadius(8);
    panel->setClipsToBounds(true);
    panel_ = panel;
    auto& contentView = content_->view();
    contentView->setFrame(Rect(0, 0, size.width, size.height));
    contentView->setAutoresizingMask(AutoresizingMask::kFlexibleWidth | AutoresizingMask::kFlexibleHeight);
    content_->heldByPopover_ = true;
    content_->beginAppearanceTransition(true, animated);
    panel->addSubview(contentView);
    backdrop->addSubview(panel);
    root->addSubview(backdrop);
    backdrop_ = backdrop;
    visible_ = true;
    auto content = content_;
    // The content captured here finishes appearing after the transition, even if the caller drops
    // it.
    ViewController::afterTransition(animated, [content] { content->endAppearanceTransition(); });
}

void Popover::presentFromBarButtonItem(BarButtonItem& item, unsigned arrowDirections, Animated animated) {
    auto view = item.view();
    // The item's view must exist and be inside a bar; otherwise the call only logs.
    if (!view || !view->superview()) {
        logMessage(LogLevel::Warning, "A popover cannot hang from a bar button item that no bar shows");
        return;
    }
    // The anchor is the item's whole view.
    presentFromRect(view->bounds(), *view, arrowDirections, animated);
}

void Popover::dismiss(Animated animated) {
    if (!visible_) return;
    // Cleared at once, so a second dismiss during the animation does nothing.
    visible_ = false;
    auto keepAlive = shared_from_this();
    auto content = content_;
    // The backdrop's strong reference lives on in this local and in the closure until the views
    // are removed.
    auto backdrop = backdrop_.lock();
    backdrop_.reset();
    content->beginAppearanceTransition(false, animated);
    ViewController::afterTransition(animated, [content, backdrop, keepAlive] {
        if (content->view_) content->view_->removeFromSuperview();
        if (backdrop) backdrop->removeFromSuperview();
        content->endAppearanceTransition();
        content->heldByPopover_ = false;
        if (auto* typed = dynamic_cast<PopoverBackdropView*>(backdrop.get())) typed->release();
        (void)keepAlive;
    });
    // The panel link is dropped at once, so panelFrame returns a null rect while the panel
    // animates out.
    panel_.reset();
}

void Popover::tappedOutside() {
    auto strongDelegate = delegate();
    // The delegate may veto; with no delegate the popover always closes. didDismiss follows as
    // soon as dismiss has begun, before the animation ends.
    if (strongDelegate && !strongDelegate->popoverControllerShouldDismissPopover(*this)) return;
    dismiss(Animated::Yes);
    if (strongDelegate) strongDelegate->popoverControllerDidDismissPopover(*this);
}

}  // namespace platform::ui
