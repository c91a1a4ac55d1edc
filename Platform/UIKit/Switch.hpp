#pragma once
// An on/off switch. A tap flips it and sends value-changed; setting it in code sends nothing.
// Fixed size 51 × 31 points. Main thread only.

#include "Platform/UIKit/Animated.hpp"
#include "Platform/UIKit/ControlEvents.hpp"

namespace platform::ui {

class Switch : public Control, public ControlTracking {
public:
    static constexpr Size kSize{51, 31};

    Switch();
    explicit Switch(const Rect& frame);

    std::string className() const override { return "Switch"; }

    bool isOn() const { return on_; }
    void setOn(bool on, Animated animated = Animated::No);
    std::optional<Color> onTintColor() const { return onTintColor_; }
    void setOnTintColor(std::optional<Color> color) { onTintColor_ = color; }

    Size intrinsicContentSize() const override { return kSize; }
    Size sizeThatFits(Size) const override { return kSize; }
    void endTracking(const Touch& touch) override;
    void drawContent(GraphicsContext& context) const override;
    void describeFields(std::vector<std::string>& fields) const override;

private:
    bool on_ = false;
    std::optional<Color> onTintColor_;
};

}  // namespace platform::ui
