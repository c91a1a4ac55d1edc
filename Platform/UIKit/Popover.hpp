#pragma once
// A popover: a screen shown in a small panel that hangs from a rectangle of a view, or from a bar
// button item, with its arrow pointing at it (up: the panel lies below the anchor). The panel has
// the popover's content size (else the content's preferred size, else 320 × 480) and is kept
// inside the window with a margin. A tap outside the panel asks the delegate whether to close; if
// so the popover closes and the delegate hears didDismiss. Closing in code tells the delegate
// nothing, as on the platform. The content appears and disappears with the panel.
//
// While shown, the popover is kept alive by its backdrop in the window (so that a screen dropping
// its reference cannot leave a panel without an owner); closing, or the window going away,
// releases it. The popover links to its backdrop and panel weakly. The delegate is held weakly.
// Main thread only.

#include <memory>

#include "Platform/UIKit/Animated.hpp"
#include "Platform/UIKit/BarButtonItem.hpp"
#include "Platform/UIKit/ViewController.hpp"

namespace platform::ui {

class Popover;

namespace PopoverArrowDirection {
inline constexpr unsigned kUp = 1u << 0;
inline constexpr unsigned kDown = 1u << 1;
inline constexpr unsigned kLeft = 1u << 2;
inline constexpr unsigned kRight = 1u << 3;
inline constexpr unsigned kAny = kUp | kDown | kLeft | kRight;
inline constexpr unsigned kUnknown = 0;
}  // namespace PopoverArrowDirection

class PopoverDelegate {
public:
    virtual ~PopoverDelegate() = default;
    virtual bool popoverControllerShouldDismissPopover(Popover&) { return true; }
    virtual void popoverControllerDidDismissPopover(Popover&) {}
};

class Popover : public std::enable_shared_from_this<Popover> {
public:
    static constexpr double kArrowHeight = 13;
    static constexpr double kWindowMargin = 10;
    static constexpr Size kDefaultContentSize{320, 480};

    explicit Popover(std::shared_ptr<ViewController> content);
    ~Popover();
    Popover(const Popover&) = delete;
    Popover& operator=(const Popover&) = delete;

    const std::shared_ptr<ViewController>& contentViewController() const { return content_; }
    void setContentViewController(std::shared_ptr<ViewController> content);
    Size popoverContentSize() const;
    void setPopoverContentSize(Size size, Animated animated = Animated::No);
    std::shared_ptr<PopoverDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<PopoverDelegate>& delegate) { delegate_ = delegate; }

    void presentFromRect(const Rect& rect, View& inView, unsigned arrowDirections, Animated animated);
    void presentFromBarButtonItem(BarButtonItem& item, unsigned arrowDirections, Animated animated);
    void dismiss(Animated animated);

    bool isPopoverVisible() const { return visible_; }
    // The arrow's direction while shown (kUnknown otherwise).
    unsigned arrowDirection() const { return visible_ ? arrowDirection_ : PopoverArrowDirection::kUnknown; }
    // The panel's frame in window coordinates, and the rectangle it hangs from.
    Rect panelFrame() const;
    Rect anchorRectInWindow() const { return anchor_; }
    // The full-window backdrop that catches taps outside the panel (none while hidden).
    std::shared_ptr<View> backdropView() const { return backdrop_.lock(); }

private:
    friend class PopoverBackdropView;
    void tappedOutside();

    std::shared_ptr<ViewController> content_;
    Size contentSize_;
    std::weak_ptr<PopoverDelegate> delegate_;
    std::weak_ptr<View> backdrop_;
    std::weak_ptr<View> panel_;
    Rect anchor_;
    unsigned arrowDirection_ = PopoverArrowDirection::kUnknown;
    bool visible_ = false;
};

}  // namespace platform::ui
