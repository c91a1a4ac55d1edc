/*
 * Draws and toggles an on/off switch whose frame size is forced to kSize by both constructors.
 * Only a touch that ends inside the tracking area flips the state and sends value-changed; setOn
 * changes the state silently.
 */
#include "Platform/UIKit/Switch.hpp"

namespace platform::ui {

Switch::Switch() : Switch(Rect({0, 0}, kSize)) {}

// Keeps the frame's origin and replaces its size.
Switch::Switch(const Rect& frame) : Control(Rect(frame.origin, kSize)) {}

// The animation argument is ignored, and no action is sent.
void Switch::setOn(bool on, Animated) { on_ = on; }

void Switch::endTracking(const Touch& touch) {
    // Releasing outside the tracking area leaves the switch as it was.
    if (!isInsideControlTrackingArea(*this, touch.locationInView(this))) return;
    on_ = !on_;
    sendControlActions(*this, ControlEvent::kValueChanged);
}

void Switch::drawContent(GraphicsContext& context) const {
    Rect area = bounds();
    context.fillRect(area, on_ ? onTintColor_.value_or(Color::rgba(76.0 / 255, 217.0 / 255, 100.0 / 255))
                             : Color::white(0.9), area.height() / 2);
    // The knob is inset 2 points on each side: at the 31-point height it is 27 points, against the
    // left edge when off and the right edge when on.
    double knob = area.height() - 4;
    double x = on_ ? area.maxX() - knob - 2 : area.minX() + 2;
    context.fillRect(Rect(x, area.minY() + 2, knob, knob), Color::whiteColor(), knob / 2);
}

void Switch::describeFields(std::vector<std::string>& fields) const {
    Control::describeFields(fields);
    fields.push_back(on_ ? "on" : "off");
}

}  // namespace platform::ui
