#pragma once
// What controls send and when: the control events, the actions registered for them, and the
// platform's tracking of a touch on a control (touch down, drag inside/outside, touch up inside or
// outside, cancel). Actions are sent only while the control has a superview. A control whose
// value follows the finger (slider, switch, page control) implements ControlTracking to turn the
// touch into value changes. Actions are callbacks that should hold their receivers weakly; they
// stay registered for the control's life. Main thread only.

#include "Platform/UIKit/Control.hpp"
#include "Platform/UIKit/Touch.hpp"

namespace platform::ui {

namespace ControlEvent {
inline constexpr unsigned kTouchDown = 1u << 0;
inline constexpr unsigned kTouchDownRepeat = 1u << 1;
inline constexpr unsigned kTouchDragInside = 1u << 2;
inline constexpr unsigned kTouchDragOutside = 1u << 3;
inline constexpr unsigned kTouchDragEnter = 1u << 4;
inline constexpr unsigned kTouchDragExit = 1u << 5;
inline constexpr unsigned kTouchUpInside = 1u << 6;
inline constexpr unsigned kTouchUpOutside = 1u << 7;
inline constexpr unsigned kTouchCancel = 1u << 8;
inline constexpr unsigned kValueChanged = 1u << 12;
inline constexpr unsigned kAllTouchEvents = 0x0FFFu;
inline constexpr unsigned kAllEvents = 0xFFFFFFFFu;
}  // namespace ControlEvent

// Runs `action` whenever the control sends one of `events`.
ControlActionToken addControlAction(Control& control, unsigned events, ControlAction action);
void removeControlAction(Control& control, ControlActionToken token);
void removeAllControlActions(Control& control);
// How many actions are registered for any of `events`.
std::size_t controlActionCount(const Control& control, unsigned events);
// Sends `events` to the registered actions, in registration order, if the control has a superview.
void sendControlActions(Control& control, unsigned events);

// Controls whose value follows the finger. Returning false from begin/continue stops tracking.
class ControlTracking {
public:
    virtual ~ControlTracking() = default;
    virtual bool beginTracking(const Touch&) { return true; }
    virtual bool continueTracking(const Touch&) { return true; }
    virtual void endTracking(const Touch&) {}
    virtual void cancelTracking() {}
};

// The input system's touch handling for controls: highlight, the touch events, and the control's
// own tracking. `inside` tells whether the touch is within the control's touch area.
void controlTouchBegan(Control& control, const Touch& touch);
void controlTouchMoved(Control& control, const Touch& touch);
void controlTouchEnded(Control& control, const Touch& touch);
void controlTouchCancelled(Control& control, const Touch& touch);

// Whether a point (in the control's bounds) counts as inside while tracking: the bounds grown by
// kControlTrackingMargin on every side.
inline constexpr double kControlTrackingMargin = 70;
bool isInsideControlTrackingArea(const Control& control, Point pointInControl);

}  // namespace platform::ui
