/*
 * Keeps each control's list of actions under tokens from one counter, and sends events to matching
 * actions. The touch handlers keep three flags on the control. controlTouchBegan sets them; moves
 * are ignored until it has run; ended and cancelled clear them. Each handler sets the highlight,
 * sends the touch events and calls the ControlTracking hooks while tracking is on.
 */
#include "Platform/UIKit/ControlEvents.hpp"

#include <algorithm>
#include <vector>

namespace platform::ui {

namespace {
// One counter for all controls, starting at 1. A real token is therefore never 0, which
// addControlAction returns when it registers nothing.
ControlActionToken nextToken = 1;
}  // namespace

ControlActionToken addControlAction(Control& control, unsigned events, ControlAction action) {
    if (!action || events == 0) return 0;
    ControlActionToken token = nextToken++;
    control.actions_.push_back({token, events, std::make_shared<ControlAction>(std::move(action))});
    return token;
}

void removeControlAction(Control& control, ControlActionToken token) {
    auto& list = control.actions_;
    list.erase(std::remove_if(list.begin(), list.end(), [token](const auto& item) { return item.token == token; }),
               list.end());
}

void removeAllControlActions(Control& control) { control.actions_.clear(); }

std::size_t controlActionCount(const Control& control, unsigned events) {
    // An action counts when its mask shares any bit with `events`, so one added for
    // kTouchDown|kTouchUpInside counts for kTouchUpInside alone.
    return static_cast<std::size_t>(std::count_if(control.actions_.begin(), control.actions_.end(),
                                                   [events](const auto& item) { return item.events & events; }));
}

void sendControlActions(Control& control, unsigned events) {
    if (!control.superview()) return;
    // Actions may add or remove actions, or drop the control: run a snapshot on a kept control.
    std::shared_ptr<View> keepAlive;
    // The control is held only if a shared_ptr already owns it.
    if (!control.weak_from_this().expired()) keepAlive = control.shared_from_this();
    // Matching actions are collected before any runs. An action added during the send waits for
    // the next one, and a removed action still runs now because the snapshot holds its pointer.
    std::vector<std::shared_ptr<ControlAction>> matching;
    for (const auto& registration : control.actions_) {
        if (registration.events & events) matching.push_back(registration.action);
    }
    for (const auto& action : matching) (*action)(control);
}

bool isInsideControlTrackingArea(const Control& control, Point pointInControl) {
    // A negative inset grows the bounds, so for a 100-wide control x from -70 to 170 counts as
    // inside.
    return control.bounds().insetBy(-kControlTrackingMargin, -kControlTrackingMargin).containsPoint(pointInControl);
}

void controlTouchBegan(Control& control, const Touch& touch) {
    control.hasTouch_ = true;
    control.isTracking_ = true;
    control.touchWasInside_ = true;
    control.setHighlighted(true);
    // A tap count above 1 sends kTouchDownRepeat together with kTouchDown in one send.
    sendControlActions(control, touch.tapCount > 1 ? (ControlEvent::kTouchDown | ControlEvent::kTouchDownRepeat)
                                                  : ControlEvent::kTouchDown);
    if (auto* tracking = dynamic_cast<ControlTracking*>(&control)) {
        // A refusal here stops only the ControlTracking calls; highlight and drag events go on for
        // the touch.
        if (!tracking->beginTracking(touch)) control.isTracking_ = false;
    }
}

void controlTouchMoved(Control& control, const Touch& touch) {
    if (!control.hasTouch_) return;
    bool inside = isInsideControlTrackingArea(control, touch.locationInView(&control));
    unsigned events = inside ? ControlEvent::kTouchDragInside : ControlEvent::kTouchDragOutside;
    // Enter or exit is added only on the move that crosses the area's edge, compared with the side
    // recorded on the previous move.
    if (inside != control.touchWasInside_) events |= inside ? ControlEvent::kTouchDragEnter : ControlEvent::kTouchDragExit;
    control.touchWasInside_ = inside;
    // The flag read here, before the highlight change and the actions run, decides whether
    // continueTracking is called.
    bool isTracking = control.isTracking_;
    control.setHighlighted(inside);
    sendControlActions(control, events);
    if (!isTracking) return;
    if (auto* tracking = dynamic_cast<ControlTracking*>(&control)) {
        if (!tracking->continueTracking(touch)) control.isTracking_ = false;
    }
}

void controlTouchEnded(Control& control, const Touch& touch) {
    // endTracking runs only if tracking was still on, after the flags are cleared and the
    // highlight dropped.
    bool wasTracking = control.isTracking_;
    control.hasTouch_ = false;
    control.isTracking_ = false;
    control.setHighlighted(false);
    if (wasTracking) {
        if (auto* tracking = dynamic_cast<ControlTracking*>(&control)) tracking->endTracking(touch);
    }
    // Up inside or outside is judged from the end location alone, not from the side seen on the
    // last move.
    bool inside = isInsideControlTrackingArea(control, touch.locationInView(&control));
    sendControlActions(control, inside ? ControlEvent::kTouchUpInside : ControlEvent::kTouchUpOutside);
}

void controlTouchCancelled(Control& control, const Touch&) {
    bool wasTracking = control.isTracking_;
    control.hasTouch_ = false;
    control.isTracking_ = false;
    control.setHighlighted(false);
    if (wasTracking) {
        if (auto* tracking = dynamic_cast<ControlTracking*>(&control)) tracking->cancelTracking();
    }
    sendControlActions(control, ControlEvent::kTouchCancel);
}

}  // namespace platform::ui
