#pragma once
// A tap: a touch that lifts without moving more than kAllowableMovement points from where it
// came down. Discrete: recognised (Ended) when the finger lifts; a touch that wanders fails it.
// Main thread only.

#include "Platform/UIKit/GestureRecognizer.hpp"

namespace platform::ui {

class TapGestureRecognizer : public GestureRecognizer {
public:
    static constexpr double kAllowableMovement = 10;

    using GestureRecognizer::GestureRecognizer;
    std::string className() const override { return "TapGestureRecognizer"; }

    int numberOfTapsRequired() const { return tapsRequired_; }
    void setNumberOfTapsRequired(int taps) { tapsRequired_ = taps < 1 ? 1 : taps; }

    void touchesBegan(const Touch& touch) override;
    void touchesMoved(const Touch& touch) override;
    void touchesEnded(const Touch& touch) override;
    void touchesCancelled(const Touch& touch) override;

private:
    Point start_;
    int tapsRequired_ = 1;
};

}  // namespace platform::ui
