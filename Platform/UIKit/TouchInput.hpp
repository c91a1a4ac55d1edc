#pragma once
// Synthesised touch input: the one path every test tap, pan, drag and fling takes, exactly as a
// finger would. A touch is hit-tested from the root of the view's tree; it is shown to the gesture
// recognisers of the hit view and its ancestors (innermost first; a control keeps its ancestors' tap
// recognisers out, as on the platform) and to the view that follows touches (the nearest enabled
// control or TouchResponder). The first recogniser that recognises wins: the others yield unless a
// delegate lets them recognise simultaneously, and if it cancels touches in view the view's touch is
// cancelled. A recogniser whose delegate refuses to begin fails and the touch carries on to the view.
//
// `tap(view)` checks its target first and throws TouchInputFailure, saying why, when the view is
// hidden, transparent, not interactive, a disabled control, outside its tree's visible area or
// covered by another view. Touch time is synthetic (starting at the run loop's clock, one display
// frame per step by default); the run loop is not advanced. Main thread only.

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Platform/UIKit/GestureRecognizer.hpp"
#include "Platform/UIKit/Touch.hpp"

namespace platform::ui {

class TouchInputFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One finger from touch-down to lift. Points are in the coordinates the view the sequence was
// started on had at touch-down (a finger does not follow content that scrolls under it; note that a
// scroll view's own coordinates are its content's, so start on its superview or the window to put a
// finger on a place of the screen). Ending a sequence early (destroying it) lifts the finger.
class TouchSequence {
public:
    TouchSequence(TouchSequence&&) noexcept;
    TouchSequence& operator=(TouchSequence&&) noexcept;
    ~TouchSequence();

    // Moves the finger, `seconds` after the last event.
    void moveTo(Point pointInView, double seconds = 1.0 / 60);
    void lift(double seconds = 1.0 / 60);
    // The system takes the touch away (an alert, a call): everything tracking it is cancelled.
    void cancel();
    bool isFinished() const;
    // The view the touch hit, if any.
    View* hitView() const;

private:
    friend class TouchInput;
    struct State;
    explicit TouchSequence(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

class TouchInput {
public:
    static constexpr double kFrameInterval = 1.0 / 60;

    // Puts a finger down at a point of a view (no checks: whatever is there gets it).
    static TouchSequence touchDown(View& view, Point pointInView, int tapCount = 1);

    // Taps the view's centre, or a point of it, after checking that a finger can reach it.
    static void tap(View& view);
    static void tap(View& view, Point pointInView);
    // Taps whatever is at a point of the view (no checks), e.g. outside a popover.
    static void tapAt(View& view, Point pointInView);

    // Moves a finger through the points (the first is where it comes down), one step each
    // `secondsPerStep`, and lifts it at the last one still moving.
    static void pan(View& view, const std::vector<Point>& pointsInView, double secondsPerStep = kFrameInterval);
    // A drag that comes to rest before the finger lifts (release velocity zero).
    static void drag(View& view, Point from, Point translation, int steps = 10);
    // A drag released while moving at the speed of `velocity` (points per second) in the
    // translation's direction.
    static void fling(View& view, Point from, Point translation, Point velocity, int steps = 10);

    // Why a finger could not tap the view at that point, or none when it could.
    static std::optional<std::string> tapObstacle(View& view, Point pointInView);
};

}  // namespace platform::ui
