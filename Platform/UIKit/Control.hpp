#pragma once
// The base of controls: enabled, selected and highlighted states. (Events and targets come with
// the controls that send them.) Main thread only.

#include "Platform/UIKit/View.hpp"

namespace platform::ui {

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
    bool enabled_ = true;
    bool selected_ = false;
    bool highlighted_ = false;
};

}  // namespace platform::ui
