/*
 * Setters for the enabled, selected and highlighted flags, each calling stateDidChange only when
 * its flag actually changes, and the state mask built from the three flags.
 */
#include "Platform/UIKit/Control.hpp"

namespace platform::ui {

void Control::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    stateDidChange();
}

void Control::setSelected(bool selected) {
    if (selected_ == selected) return;
    selected_ = selected;
    stateDidChange();
}

void Control::setHighlighted(bool highlighted) {
    if (highlighted_ == highlighted) return;
    highlighted_ = highlighted;
    stateDidChange();
}

unsigned Control::state() const {
    unsigned bits = ControlState::kNormal;
    if (highlighted_) bits |= ControlState::kHighlighted;
    // Disabled is set when enabled_ is false, so an enabled, unselected, unhighlighted control
    // gives kNormal, which is 0.
    if (!enabled_) bits |= ControlState::kDisabled;
    if (selected_) bits |= ControlState::kSelected;
    return bits;
}

}  // namespace platform::ui
