#pragma once
// One finger on the screen, as the input system hands it to gesture recognisers and to the view
// that tracks it: where it is (in the root view's coordinates, a window's being window
// coordinates), where it was, when (the run loop's clock plus the synthetic time of the gesture),
// and the view it first hit. Views that follow touches themselves (tables selecting rows, scroll
// views) implement TouchResponder. Main thread only.

#include "Platform/UIKit/Geometry.hpp"
#include "Platform/UIKit/View.hpp"

namespace platform::ui {

struct Touch {
    enum class Phase { Began, Moved, Ended, Cancelled };

    Phase phase = Phase::Began;
    Point locationInRoot;
    Point previousLocationInRoot;
    double timestamp = 0;
    double previousTimestamp = 0;
    int tapCount = 1;
    // The view the touch began in (hit testing), and the root it was hit-tested from.
    ViewLink view;
    ViewLink root;

    // The location in a view's bounds (null: the root's coordinates).
    Point locationInView(const View* target) const {
        return target ? target->convertPointFrom(locationInRoot, nullptr) : locationInRoot;
    }
    Point previousLocationInView(const View* target) const {
        return target ? target->convertPointFrom(previousLocationInRoot, nullptr) : previousLocationInRoot;
    }
};

// A view that follows a touch itself. It gets the touch that began in it or in a subview that
// follows none; a recogniser that recognises with cancelsTouchesInView cancels it.
class TouchResponder {
public:
    virtual ~TouchResponder() = default;
    virtual void touchesBegan(const Touch&) {}
    virtual void touchesMoved(const Touch&) {}
    virtual void touchesEnded(const Touch&) {}
    virtual void touchesCancelled(const Touch&) {}
};

}  // namespace platform::ui
