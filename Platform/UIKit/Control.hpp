#pragma once
// The base of controls: enabled, selected and highlighted states, the actions registered for
// control events and the touch being tracked (both used through ControlEvents.hpp). Main thread
// only.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "Platform/UIKit/View.hpp"

namespace platform::ui {

class Control;
struct Touch;

using ControlAction = std::function<void(Control& sender)>;
using ControlActionToken = std::uint64_t;

namespace ControlState {
inline constexpr unsigned kNormal = 0;
inline constexpr unsigned kHighlighted = 1u << 0;
inline constexpr unsigned kDisabled = 1u << 1;
inline constexpr unsigned kSelected = 1u << 2;
}  // namespace ControlState

class Control : public View {
public:
    Control() = default;
    explicit Control(const Rect& frame) : View(frame) {}

    std::string className() const override { return "Control"; }

    bool isEnabled() const { return enabled_; }
    virtual void setEnabled(bool enabled);
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted);
    // The state bits now.
    unsigned state() const;

protected:
    // Called after any state bit changed.
    virtual void stateDidChange() {}

private:
    friend ControlActionToken addControlAction(Control& control, unsigned events, ControlAction action);
    friend void removeControlAction(Control& control, ControlActionToken token);
    friend void removeAllControlActions(Control& control);
    friend std::size_t controlActionCount(const Control& control, unsigned events);
    friend void sendControlActions(Control& control, unsigned events);
    friend void controlTouchBegan(Control& control, const Touch& touch);
    friend void controlTouchMoved(Control& control, const Touch& touch);
    friend void controlTouchEnded(Control& control, const Touch& touch);
    friend void controlTouchCancelled(Control& control, const Touch& touch);

    struct ActionRegistration {
        ControlActionToken token;
        unsigned events;
        // Shared so that a send runs a snapshot while actions add or remove actions.
        std::shared_ptr<ControlAction> action;
    };

    bool enabled_ = true;
    bool selected_ = false;
    bool highlighted_ = false;
    std::vector<ActionRegistration> actions_;
    // A touch that began on the control and has not ended: whether its tracking goes on, and
    // whether it was inside the tracking area when last seen.
    bool hasTouch_ = false;
    bool isTracking_ = false;
    bool touchWasInside_ = false;
};

}  // namespace platform::ui
