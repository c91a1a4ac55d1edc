#pragma once
// A pan: a touch that moves more than kHysteresis points begins the gesture (Began), every later
// move changes it (Changed), lifting ends it (Ended) and an interruption cancels it (Cancelled).
// The translation is measured from where the finger came down; the velocity is that of the last
// move, in points per second. Main thread only.

#include "Platform/UIKit/GestureRecognizer.hpp"

namespace platform::ui {

class PanGestureRecognizer : public GestureRecognizer {
public:
    static constexpr double kHysteresis = 10;

    using GestureRecognizer::GestureRecognizer;
    std::string className() const override { return "PanGestureRecognizer"; }

    // The movement since the finger came down (or since the last setTranslation), in a view's
    // coordinates (null: the root's).
    Point translationInView(const View* target) const;
    void setTranslation(Point translation, const View* target);
    Point velocityInView(const View* target) const;

    void touchesBegan(const Touch& touch) override;
    void touchesMoved(const Touch& touch) override;
    void touchesEnded(const Touch& touch) override;
    void touchesCancelled(const Touch& touch) override;
    void reset() override;

private:
    // A vector in root coordinates expressed in a view's coordinates (rotation and scale only).
    static Point vectorInView(Point vector, const View* target);

    Point startInRoot_;
    Point velocityInRoot_;
};

}  // namespace platform::ui
