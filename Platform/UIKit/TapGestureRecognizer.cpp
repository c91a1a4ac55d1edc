/*
 * Recognises a tap from a single touch. The start point is kept in root coordinates, and moving
 * farther than kAllowableMovement fails the gesture. On lift it succeeds only if the touch's tap
 * count reaches the required number.
 */
#include "Platform/UIKit/TapGestureRecognizer.hpp"

#include <cmath>

namespace platform::ui {

void TapGestureRecognizer::touchesBegan(const Touch& touch) {
    GestureRecognizer::touchesBegan(touch);
    start_ = touch.locationInRoot;
}

void TapGestureRecognizer::touchesMoved(const Touch& touch) {
    GestureRecognizer::touchesMoved(touch);
    if (state() != State::Possible) return;
    double distance = std::hypot(touch.locationInRoot.x - start_.x, touch.locationInRoot.y - start_.y);
    // A move of 6 and 8 points is a distance of exactly 10, which is still allowed.
    if (distance > kAllowableMovement) setState(State::Failed);
}

void TapGestureRecognizer::touchesEnded(const Touch& touch) {
    GestureRecognizer::touchesEnded(touch);
    if (state() != State::Possible) return;
    if (touch.tapCount >= tapsRequired_) {
        setState(kRecognized);
    } else {
        setState(State::Failed);
    }
}

void TapGestureRecognizer::touchesCancelled(const Touch& touch) {
    GestureRecognizer::touchesCancelled(touch);
    if (state() == State::Possible) setState(State::Failed);
}

}  // namespace platform::ui
