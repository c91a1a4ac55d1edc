/*
 * Follows one touch in root coordinates. Touch-down records the start point and clears the
 * velocity, and each move with a positive time step updates the velocity from that step. The state
 * goes from Possible to Began once the finger is more than kHysteresis from the start, then to
 * Changed on later moves, and ends in Ended or Cancelled. A touch that never began the gesture
 * ends in Failed. Translation and velocity are stored in root coordinates and converted to a
 * view's coordinates only when asked.
 */
#include "Platform/UIKit/PanGestureRecognizer.hpp"

#include <cmath>

namespace platform::ui {

Point PanGestureRecognizer::vectorInView(Point vector, const View* target) {
    if (!target) return vector;
    // Converting both the origin and the vector and subtracting cancels the view's offset. For a
    // view whose origin sits at (50, 0) in the root, (0, 0) maps to (-50, 0) and (10, 0) maps to
    // (-40, 0), giving (10, 0).
    Point origin = target->convertPointFrom(Point{0, 0}, nullptr);
    Point moved = target->convertPointFrom(vector, nullptr);
    return {moved.x - origin.x, moved.y - origin.y};
}

Point PanGestureRecognizer::translationInView(const View* target) const {
    const Touch& touch = lastTouch();
    return vectorInView({touch.locationInRoot.x - startInRoot_.x, touch.locationInRoot.y - startInRoot_.y}, target);
}

void PanGestureRecognizer::setTranslation(Point translation, const View* target) {
    Point inRoot = translation;
    if (target) {
        Point origin = target->convertPointTo(Point{0, 0}, nullptr);
        Point moved = target->convertPointTo(translation, nullptr);
        inRoot = {moved.x - origin.x, moved.y - origin.y};
    }
    const Touch& touch = lastTouch();
    // The start point is moved so that the current translation equals the given one. For example,
    // {0, 0} makes the last touch location the new start.
    startInRoot_ = {touch.locationInRoot.x - inRoot.x, touch.locationInRoot.y - inRoot.y};
}

Point PanGestureRecognizer::velocityInView(const View* target) const { return vectorInView(velocityInRoot_, target); }

void PanGestureRecognizer::touchesBegan(const Touch& touch) {
    GestureRecognizer::touchesBegan(touch);
    startInRoot_ = touch.locationInRoot;
    velocityInRoot_ = {};
}

void PanGestureRecognizer::touchesMoved(const Touch& touch) {
    GestureRecognizer::touchesMoved(touch);
    double interval = touch.timestamp - touch.previousTimestamp;
    // A zero or negative time step keeps the previous velocity rather than dividing by it.
    if (interval > 0) {
        // For example, 6 points in 0.02 seconds gives 300 points per second.
        velocityInRoot_ = {(touch.locationInRoot.x - touch.previousLocationInRoot.x) / interval,
                           (touch.locationInRoot.y - touch.previousLocationInRoot.y) / interval};
    }
    if (state() == State::Possible) {
        double distance = std::hypot(touch.locationInRoot.x - startInRoot_.x, touch.locationInRoot.y - startInRoot_.y);
        // Straight-line distance from the start; exactly 10 points is not enough to begin.
        if (distance > kHysteresis) setState(State::Began);
    } else if (isActive()) {
        setState(State::Changed);
    }
}

void PanGestureRecognizer::touchesEnded(const Touch& touch) {
    GestureRecognizer::touchesEnded(touch);
    if (isActive()) {
        setState(State::Ended);
    } else if (state() == State::Possible) {
        // Lifting before the hysteresis was passed fails the gesture instead of ending it.
        setState(State::Failed);
    }
}

void PanGestureRecognizer::touchesCancelled(const Touch& touch) {
    GestureRecognizer::touchesCancelled(touch);
    if (isActive()) {
        setState(State::Cancelled);
    } else if (state() == State::Possible) {
        setState(State::Failed);
    }
}

void PanGestureRecognizer::reset() {
    GestureRecognizer::reset();
    // startInRoot_ is left alone; the next touchesBegan sets it again.
    velocityInRoot_ = {};
}

}  // namespace platform::ui
