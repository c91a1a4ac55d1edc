#include "Platform/UIKit/ControlEvents.hpp"

#include <algorithm>
#include <vector>

#include "Platform/UIKit/ViewSideTable.hpp"

namespace platform::ui {

namespace {
struct Registration {
    ControlActionToken token;
    unsigned events;
    std::shared_ptr<ControlAction> action;
};

struct ControlRecord {
    std::vector<Registration> registrations;
    bool isTracking = false;
    bool wasInside = false;
};

ViewSideTable<ControlRecord>& records() {
    static ViewSideTable<ControlRecord> table;
    return table;
}

ControlActionToken nextToken = 1;
}  // namespace

ControlActionToken addControlAction(Control& control, unsigned events, ControlAction action) {
    if (!action || events == 0) return 0;
    ControlActionToken token = nextToken++;
    records().valueFor(control).registrations.push_back(
        {token, events, std::make_shared<ControlAction>(std::move(action))});
    return token;
}

void removeControlAction(Control& control, ControlActionToken token) {
    auto* record = records().find(control);
    if (!record) return;
    auto& list = record->registrations;
    list.erase(std::remove_if(list.begin(), list.end(), [token](const Registration& item) { return item.token == token; }),
               list.end());
}

void removeAllControlActions(Control& control) {
    if (auto* record = records().find(control)) record->registrations.clear();
}

std::size_t controlActionCount(const Control& control, unsigned events) {
    auto* record = records().find(control);
    if (!record) return 0;
    return static_cast<std::size_t>(std::count_if(record->registrations.begin(), record->registrations.end(),
                                                   [events](const Registration& item) { return item.events & events; }));
}

void sendControlActions(Control& control, unsigned events) {
    if (!control.superview()) return;
    auto* record = records().find(control);
    if (!record) return;
    // Actions may add or remove actions, or drop the control: run a snapshot on a kept control.
    std::shared_ptr<View> keepAlive;
    if (!control.weak_from_this().expired()) keepAlive = control.shared_from_this();
    std::vector<std::shared_ptr<ControlAction>> matching;
    for (const auto& registration : record->registrations) {
        if (registration.events & events) matching.push_back(registration.action);
    }
    for (const auto& action : matching) (*action)(control);
}

bool isInsideControlTrackingArea(const Control& control, Point pointInControl) {
    return control.bounds().insetBy(-kControlTrackingMargin, -kControlTrackingMargin).containsPoint(pointInControl);
}

void controlTouchBegan(Control& control, const Touch& touch) {
    {
        auto& record = records().valueFor(control);
        record.isTracking = true;
        record.wasInside = true;
    }
    control.setHighlighted(true);
    sendControlActions(control, touch.tapCount > 1 ? (ControlEvent::kTouchDown | ControlEvent::kTouchDownRepeat)
                                                  : ControlEvent::kTouchDown);
    // Actions may have touched the table: look the record up again.
    if (auto* tracking = dynamic_cast<ControlTracking*>(&control)) {
        if (!tracking->beginTracking(touch)) {
            if (auto* record = records().find(control)) record->isTracking = false;
        }
    }
}

void controlTouchMoved(Control& control, const Touch& touch) {
    auto* record = records().find(control);
    if (!record) return;
    bool inside = isInsideControlTrackingArea(control, touch.locationInView(&control));
    unsigned events = inside ? ControlEvent::kTouchDragInside : ControlEvent::kTouchDragOutside;
    if (inside != record->wasInside) events |= inside ? ControlEvent::kTouchDragEnter : ControlEvent::kTouchDragExit;
    record->wasInside = inside;
    bool isTracking = record->isTracking;
    control.setHighlighted(inside);
    sendControlActions(control, events);
    if (!isTracking) return;
    if (auto* tracking = dynamic_cast<ControlTracking*>(&control)) {
        if (!tracking->continueTracking(touch)) {
            if (auto* again = records().find(control)) again->isTracking = false;
        }
    }
}

void controlTouchEnded(Control& control, const Touch& touch) {
    auto* record = records().find(control);
    bool wasTracking = record && record->isTracking;
    if (record) record->isTracking = false;
    control.setHighlighted(false);
    if (wasTracking) {
        if (auto* tracking = dynamic_cast<ControlTracking*>(&control)) tracking->endTracking(touch);
    }
    bool inside = isInsideControlTrackingArea(control, touch.locationInView(&control));
    sendControlActions(control, inside ? ControlEvent::kTouchUpInside : ControlEvent::kTouchUpOutside);
}

void controlTouchCancelled(Control& control, const Touch&) {
    auto* record = records().find(control);
    bool wasTracking = record && record->isTracking;
    if (record) record->isTracking = false;
    control.setHighlighted(false);
    if (wasTracking) {
        if (auto* tracking = dynamic_cast<ControlTracking*>(&control)) tracking->cancelTracking();
    }
    sendControlActions(control, ControlEvent::kTouchCancel);
}

}  // namespace platform::ui
