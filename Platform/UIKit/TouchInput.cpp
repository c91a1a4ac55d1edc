/*
 * Drives one synthetic finger per TouchSequence. touchDown hit-tests from the root of the view's
 * tree, picks the view that follows the touch, and collects the enabled recognisers of the hit
 * view and its ancestors. After that, the shared State's step feeds each phase first to the live
 * recognisers and then to that view. settleArena runs after each recogniser sees a touch: the
 * first one that newly wins makes the others yield unless a delegate lets them recognise together,
 * and it cancels the view's touch when it cancels touches in view. Once a sequence is finished,
 * its moveTo, lift and cancel do nothing. tap, pan, drag and fling are all built on touchDown and
 * one sequence.
 */
#include "Platform/UIKit/TouchInput.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "Platform/Dispatch/RunLoop.hpp"
#include "Platform/UIKit/ControlEvents.hpp"
#include "Platform/UIKit/ScrollView.hpp"
#include "Platform/UIKit/Slider.hpp"
#include "Platform/UIKit/TapGestureRecognizer.hpp"

namespace platform::ui {

namespace {

// A finger that comes down on a slider's thumb (or within the slider's slop around it) drags the
// thumb, as on the platform, so the scroll views around the slider do not take that drag.
bool fingerOnSliderThumb(Control& control, Point pointInControl) {
    // Only sliders qualify. The square is centred on the thumb's position for the current value
    // and has half-side kThumbSize / 2 + 10, so it reaches 10 points past the thumb on every side.
    auto* slider = dynamic_cast<Slider*>(&control);
    if (!slider) return false;
    const Point thumb = slider->thumbCenterForValue(slider->value());
    const double half = Slider::kThumbSize / 2 + 10;
    return Rect(thumb.x - half, thumb.y - half, 2 * half, 2 * half).containsPoint(pointInControl);
}
// Ended counts as winning so that a recogniser that goes straight from Possible to Ended on lift
// still makes the others yield.
bool isWinning(GestureRecognizer::State state) {
    return state == GestureRecognizer::State::Began || state == GestureRecognizer::State::Changed ||
           state == GestureRecognizer::State::Ended;
}

// Only recognisers in these states are shown touches or made to yield; a failed, cancelled or
// ended one is left as it is.
bool isLive(GestureRecognizer::State state) {
    return state == GestureRecognizer::State::Possible || state == GestureRecognizer::State::Began ||
           state == GestureRecognizer::State::Changed;
}

// Either side's delegate may allow it, and each is asked with its own recogniser first. A missing
// delegate counts as a refusal.
bool recognizeTogether(GestureRecognizer& first, GestureRecognizer& second) {
    auto firstDelegate = first.delegate();
    if (firstDelegate && firstDelegate->shouldRecognizeSimultaneously(first, second)) return true;
    auto secondDelegate = second.delegate();
    return secondDelegate && secondDelegate->shouldRecognizeSimultaneously(second, first);
}

// Used in tapObstacle's messages: the class name, followed by the accessibility identifier in
// quotes when there is one.
std::string nameOf(const View& view) {
    std::string name = view.className();
    if (!view.accessibilityIdentifier().empty()) name += " '" + view.accessibilityIdentifier() + "'";
    return name;
}
}  // namespace

// Everything one finger needs between calls. keepRoot holds the tree's root alive while the touch
// runs, and lastStates parallels recognizers index for index, so the moment a recogniser starts to
// win can be detected.
struct TouchSequence::State {
    ViewLink origin;
    ViewLink root;
    ViewLink target;
    // Chooses the Control tracking functions over TouchResponder calls in deliverToTarget.
    bool targetIsControl = false;
    // Once set, the target gets no further phases. It is set by cancel or by a winner that cancels
    // touches in view, possibly before the target has seen Began.
    bool targetCancelled = false;
    // A Cancelled phase is only sent to a target that received Began.
    bool targetBegan = false;
    bool finished = false;
    std::vector<std::shared_ptr<GestureRecognizer>> recognizers;
    std::vector<GestureRecognizer::State> lastStates;
    std::shared_ptr<View> keepRoot;
    Touch touch;

    // Goes in collection order, innermost view first. Settling right after each recogniser means
    // that a winner makes later recognisers yield before they see this same touch.
    void deliverToRecognizers(Touch::Phase phase) {
        for (std::size_t index = 0; index < recognizers.size(); ++index) {
            auto& recognizer = recognizers[index];
            if (!recognizer->isEnabled() || !isLive(recognizer->state())) continue;
            switch (phase) {
                case Touch::Phase::Began: recognizer->touchesBegan(touch); break;
                case Touch::Phase::Moved: recognizer->touchesMoved(touch); break;
                case Touch::Phase::Ended: recognizer->touchesEnded(touch); break;
                case Touch::Phase::Cancelled: recognizer->touchesCancelled(touch); break;
            }
            settleArena(index);
        }
    }

    // After a recogniser has seen a touch: if it has just won, the others yield and the view's
    // touch may be cancelled.
    void settleArena(std::size_t index) {
        // Acts only on the transition into a winning state. For example, Possible to Began runs
        // the loop, while Began to Changed returns early because wasWinning is already true.
        auto& recognizer = recognizers[index];
        auto state = recognizer->state();
        bool wasWinning = isWinning(lastStates[index]);
        lastStates[index] = state;
        if (!isWinning(state) || wasWinning) return;
        for (std::size_t other = 0; other < recognizers.size(); ++other) {
            if (other == index) continue;
            auto& loser = recognizers[other];
            // Recognisers that are already over, or that may recognise together with the winner,
            // keep going.
            if (!isLive(loser->state()) || recognizeTogether(*recognizer, *loser)) continue;
            loser->yieldTo(*recognizer);
            // Records the state yieldTo left, so that a later settle compares against it.
            lastStates[other] = loser->state();
        }
        // Runs after the others have yielded. When the winner recognised during Began, the target
        // has not begun yet, so cancelTarget only sets the flag.
        if (recognizer->cancelsTouchesInView()) cancelTarget();
    }

    // Idempotent. A target that never received Began is silenced without being sent anything.
    void cancelTarget() {
        if (targetCancelled) return;
        targetCancelled = true;
        if (!targetBegan) return;
        Touch cancelled = touch;
        cancelled.phase = Touch::Phase::Cancelled;
        deliverToTarget(cancelled);
    }

    // The target is held by a link, so a target destroyed mid-gesture simply gets nothing. The
    // static_cast relies on targetIsControl being set only when the link was taken from a Control.
    void deliverToTarget(const Touch& event) {
        View* view = target.get();
        if (!view) return;
        if (targetIsControl) {
            auto& control = static_cast<Control&>(*view);
            switch (event.phase) {
                case Touch::Phase::Began: controlTouchBegan(control, event); break;
                case Touch::Phase::Moved: controlTouchMoved(control, event); break;
                case Touch::Phase::Ended: controlTouchEnded(control, event); break;
                case Touch::Phase::Cancelled: controlTouchCancelled(control, event); break;
            }
            return;
        }
        // A target that is neither a control nor a TouchResponder receives nothing.
        auto* responder = dynamic_cast<TouchResponder*>(view);
        if (!responder) return;
        switch (event.phase) {
            case Touch::Phase::Began: responder->touchesBegan(event); break;
            case Touch::Phase::Moved: responder->touchesMoved(event); break;
            case Touch::Phase::Ended: responder->touchesEnded(event); break;
            case Touch::Phase::Cancelled: responder->touchesCancelled(event); break;
        }
    }

    // Shifts the current location and time into the previous ones, then adds seconds to the
    // synthetic clock. The timestamp is therefore the touch-down time plus the sum of all step
    // durations. Recognisers see each phase before the target, so a winner that cancels touches in
    // view keeps that very phase from the target.
    void step(Touch::Phase phase, Point pointInRoot, double seconds) {
        touch.previousLocationInRoot = touch.locationInRoot;
        touch.previousTimestamp = touch.timestamp;
        touch.locationInRoot = pointInRoot;
        touch.timestamp += seconds;
        touch.phase = phase;
        deliverToRecognizers(phase);
        if (phase == Touch::Phase::Cancelled) {
            cancelTarget();
        } else if (!targetCancelled) {
            // targetBegan is only set when Began actually reaches the target.
            if (phase == Touch::Phase::Began) targetBegan = true;
            deliverToTarget(touch);
        }
        if (phase == Touch::Phase::Ended || phase == Touch::Phase::Cancelled) finish();
    }

    // Setting finished makes moveTo, lift, cancel and the destructor no-ops.
    void finish() {
        finished = true;
        // Recognisers go back to Possible on the next turn of the run loop (or when the next touch
        // reaches them), so that a test can still read how the gesture ended.
        for (auto& recognizer : recognizers) {
            // A weak capture means a recogniser destroyed before the run loop turns is skipped. An
            // active recogniser is not reset.
            std::weak_ptr<GestureRecognizer> weakRecognizer = recognizer;
            RunLoop::main().post([weakRecognizer] {
                if (auto strong = weakRecognizer.lock(); strong && !strong->isActive()) strong->reset();
            });
        }
        // Drops the sequence's strong references so recognisers and the root are not kept alive by
        // a finished touch.
        recognizers.clear();
        keepRoot.reset();
    }

    // The origin view's coordinates as they were at touch-down: a finger does not follow the
    // content that scrolls under it.
    Point originInRoot;
    // The identity mapping until freezeOrigin replaces it.
    Point xAxisInRoot{1, 0};
    Point yAxisInRoot{0, 1};

    // Maps the view's origin and its two unit points into root coordinates, freezing an affine map
    // at touch-down. For example, a view placed at (100, 50) and scaled by 2 gives origin (100,
    // 50), x axis (2, 0) and y axis (0, 2).
    void freezeOrigin(const View& view) {
        originInRoot = view.convertPointTo({0, 0}, nullptr);
        Point xEnd = view.convertPointTo({1, 0}, nullptr);
        Point yEnd = view.convertPointTo({0, 1}, nullptr);
        xAxisInRoot = {xEnd.x - originInRoot.x, xEnd.y - originInRoot.y};
        yAxisInRoot = {yEnd.x - originInRoot.x, yEnd.y - originInRoot.y};
    }

    // Applies the frozen map. With the example above, (10, 5) maps to (120, 60), even if the view
    // has moved or scrolled since touch-down.
    Point toRoot(Point pointInOrigin) const {
        return {originInRoot.x + pointInOrigin.x * xAxisInRoot.x + pointInOrigin.y * yAxisInRoot.x,
                originInRoot.y + pointInOrigin.x * xAxisInRoot.y + pointInOrigin.y * yAxisInRoot.y};
    }
};

TouchSequence::TouchSequence(std::unique_ptr<State> state) : state_(std::move(state)) {}
TouchSequence::TouchSequence(TouchSequence&&) noexcept = default;
// The replaced sequence's finger is lifted, with no extra time, before the other's state is taken.
// The moved-from sequence is left with null state, so everything it does afterwards is a no-op.
TouchSequence& TouchSequence::operator=(TouchSequence&& other) noexcept {
    if (this != &other) {
        if (state_ && !state_->finished) lift(0);
        state_ = std::move(other.state_);
    }
    return *this;
}

// An unfinished finger is lifted where it last was, adding no time.
TouchSequence::~TouchSequence() {
    if (state_ && !state_->finished) lift(0);
}

void TouchSequence::moveTo(Point pointInView, double seconds) {
    if (!state_ || state_->finished) return;
    // The point is in the origin view's frozen coordinates, not its current ones.
    state_->step(Touch::Phase::Moved, state_->toRoot(pointInView), seconds);
}

void TouchSequence::lift(double seconds) {
    if (!state_ || state_->finished) return;
    // Ends at the last location, so the lift adds no displacement.
    state_->step(Touch::Phase::Ended, state_->touch.locationInRoot, seconds);
}

void TouchSequence::cancel() {
    if (!state_ || state_->finished) return;
    state_->step(Touch::Phase::Cancelled, state_->touch.locationInRoot, 0);
}

// A moved-from sequence counts as finished, and so does one whose touch-down hit nothing.
bool TouchSequence::isFinished() const { return !state_ || state_->finished; }

View* TouchSequence::hitView() const { return state_ ? state_->touch.view.get() : nullptr; }

TouchSequence TouchInput::touchDown(View& view, Point pointInView, int tapCount) {
    auto state = std::make_unique<TouchSequence::State>();
    View* root = view.rootView();
    state->origin = view.link();
    state->freezeOrigin(view);
    state->root = root->link();
    // shared_from_this is only called when the root is owned by a shared_ptr; a root owned some
    // other way is not kept alive.
    if (!root->weak_from_this().expired()) state->keepRoot = root->shared_from_this();
    Point pointInRoot = view.convertPointTo(pointInView, nullptr);
    View* hit = root->hitTest(pointInRoot);

    Touch& touch = state->touch;
    touch.locationInRoot = touch.previousLocationInRoot = pointInRoot;
    // Synthetic time starts at the run loop's current clock.
    touch.timestamp = touch.previousTimestamp = RunLoop::main().now();
    touch.tapCount = tapCount;
    touch.root = root->link();
    // When nothing is hit, the sequence comes back already finished: no recogniser or view sees
    // the touch, and later calls are ignored.
    if (!hit) {
        state->finished = true;
        return TouchSequence(std::move(state));
    }
    touch.view = hit->link();

    // The view that follows the touch: the nearest enabled control or touch responder.
    Control* targetControl = nullptr;
    // Walks up from the hit view. The first enabled Control or TouchResponder becomes the target.
    // A disabled control is passed over and the walk continues to its superview. A view that is
    // both a control and a responder is treated as a control.
    for (View* current = hit; current; current = current->superview()) {
        if (auto* control = dynamic_cast<Control*>(current)) {
            if (!control->isEnabled()) continue;
            targetControl = control;
            state->target = control->link();
            state->targetIsControl = true;
            break;
        }
        if (dynamic_cast<TouchResponder*>(current)) {
            state->target = current->link();
            break;
        }
    }

    // Collects innermost view first, keeping each view's own order. That order decides who sees
    // each touch first and therefore who can win first.
    for (View* current = hit; current; current = current->superview()) {
        for (auto& recognizer : gestureRecognizers(*current)) {
            if (!recognizer->isEnabled()) continue;
            // A control takes taps on itself before its ancestors' tap recognisers see them.
            if (targetControl && current != targetControl && !current->isDescendantOf(targetControl) &&
                dynamic_cast<TapGestureRecognizer*>(recognizer.get())) {
                // Tap recognisers on views outside the target control's subtree (its ancestors)
                // are left out; those on the control or its subviews stay.
                continue;
            }
            if (auto* scrollView = dynamic_cast<ScrollView*>(current); scrollView && targetControl &&
                recognizer.get() == &scrollView->panGestureRecognizer() &&
                fingerOnSliderThumb(*targetControl, touch.locationInView(targetControl))) {
                // Leaves out an enclosing scroll view's pan recogniser when the finger lands on
                // the target slider's thumb.
                continue;
            }
            if (auto delegate = recognizer->delegate(); delegate && !delegate->shouldReceiveTouch(*recognizer, touch)) {
                // A refused recogniser sees none of this sequence's phases.
                continue;
            }
            // Clears a recogniser left over from an earlier gesture whose posted reset has not run
            // yet; one still active keeps its state.
            if (!recognizer->isActive()) recognizer->reset();
            state->recognizers.push_back(recognizer);
        }
    }
    // Every entry starts as Possible, so the first winning state seen after a touch counts as the
    // win.
    state->lastStates.assign(state->recognizers.size(), GestureRecognizer::State::Possible);
    // Began is delivered from touchDown itself, adding no extra time.
    state->step(Touch::Phase::Began, pointInRoot, 0);
    return TouchSequence(std::move(state));
}

// Checks in order. First, the view and every ancestor are checked for being hidden, nearly
// transparent (the same 0.01 alpha threshold as hitTest) or not interactive, and the first failing
// view is named. Next come a disabled control, then a point outside the view's bounds. Finally a
// hit test from the root looks for the view or one of its subviews.
std::optional<std::string> TouchInput::tapObstacle(View& view, Point pointInView) {
    for (View* current = &view; current; current = current->superview()) {
        if (current->isHidden()) return fmt::format("{} is hidden", nameOf(*current));
        if (current->alpha() < 0.01) return fmt::format("{} is transparent", nameOf(*current));
        if (!current->isUserInteractionEnabled()) return fmt::format("{} takes no touches", nameOf(*current));
    }
    if (auto* control = dynamic_cast<Control*>(&view); control && !control->isEnabled()) {
        return fmt::format("{} is disabled", nameOf(view));
    }
    if (!view.pointInside(pointInView)) return fmt::format("the point is outside {}", nameOf(view));
    View* root = view.rootView();
    View* hit = root->hitTest(view.convertPointTo(pointInView, nullptr));
    // For example, the point lies outside some ancestor's bounds, since hitTest needs the point
    // inside every view on the way down.
    if (!hit) return fmt::format("{} is outside the visible area of its tree", nameOf(view));
    if (hit != &view && !hit->isDescendantOf(&view)) return fmt::format("{} is covered by {}", nameOf(view), nameOf(*hit));
    return std::nullopt;
}

void TouchInput::tap(View& view) {
    Rect bounds = view.bounds();
    // The centre of the bounds, so a nonzero bounds origin is respected.
    tap(view, bounds.center());
}

void TouchInput::tap(View& view, Point pointInView) {
    if (auto obstacle = tapObstacle(view, pointInView)) throw TouchInputFailure("Cannot tap: " + *obstacle);
    tapAt(view, pointInView);
}

void TouchInput::tapAt(View& view, Point pointInView) {
    // Down and up at the same point, one display frame apart.
    auto sequence = touchDown(view, pointInView);
    sequence.lift(kFrameInterval);
}

void TouchInput::pan(View& view, const std::vector<Point>& pointsInView, double secondsPerStep) {
    // An empty list does nothing. The lift adds no time, so the last move is the final velocity
    // sample.
    if (pointsInView.empty()) return;
    auto sequence = touchDown(view, pointsInView.front());
    for (std::size_t index = 1; index < pointsInView.size(); ++index) sequence.moveTo(pointsInView[index], secondsPerStep);
    sequence.lift(0);
}

void TouchInput::drag(View& view, Point from, Point translation, int steps) {
    // At least one step. Step k moves to k/steps of the translation; for example, 10 steps of
    // (100, 0) move 10 points per frame.
    steps = std::max(1, steps);
    auto sequence = touchDown(view, from);
    for (int step = 1; step <= steps; ++step) {
        double fraction = static_cast<double>(step) / steps;
        sequence.moveTo({from.x + translation.x * fraction, from.y + translation.y * fraction}, kFrameInterval);
    }
    // Resting before the lift brings the release velocity to zero.
    sequence.moveTo({from.x + translation.x, from.y + translation.y}, 0.1);
    // Released immediately after the 0.1 s rest.
    sequence.lift(0);
}

void TouchInput::fling(View& view, Point from, Point translation, Point velocity, int steps) {
    // At least two steps, so there are even moves plus one timed last move.
    steps = std::max(2, steps);
    auto sequence = touchDown(view, from);
    // Every step but the last covers its share evenly; the last one is timed so that its speed
    // is the release velocity asked for.
    double speed = std::hypot(velocity.x, velocity.y);
    for (int step = 1; step < steps; ++step) {
        double fraction = static_cast<double>(step) / steps;
        sequence.moveTo({from.x + translation.x * fraction, from.y + translation.y * fraction}, kFrameInterval);
    }
    // The last move covers 1/steps of the distance in distance / speed seconds. For example,
    // translation (300, 0), 10 steps and velocity (1500, 0): nine frames reach 270, then 30 points
    // take 30 / 1500 = 0.02 s. Only the velocity's magnitude is used. A zero velocity rests 0.1 s.
    double lastDistance = std::hypot(translation.x, translation.y) / steps;
    double lastInterval = speed > 0 ? lastDistance / speed : 0.1;
    // Happens when the translation is zero but the speed is positive; one frame is used instead.
    if (lastInterval <= 0) lastInterval = kFrameInterval;
    sequence.moveTo({from.x + translation.x, from.y + translation.y}, lastInterval);
    sequence.lift(0);
}

}  // namespace platform::ui
