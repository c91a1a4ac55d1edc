#pragma once
// Gesture recognisers: objects attached to a view that watch the touches that begin in that view
// or its subviews and turn them into a gesture (a tap, a pan). A recogniser moves through the
// states Possible -> Began -> Changed... -> Ended (continuous gestures) or Possible -> Ended
// (discrete ones, "recognised"), or to Failed or Cancelled. Before leaving Possible it asks its
// delegate whether it should begin; a refusal fails it, and the touch goes on to the view as if the
// recogniser were not there. Its actions run on Began, Changed, Ended and Cancelled.
//
// Attach with addGestureRecognizer(view, recogniser): the view's recogniser list owns it; the
// recogniser's link to its view is a back link. The delegate is held weakly; actions are
// callbacks that should hold their receivers weakly. Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/UIKit/Touch.hpp"
#include "Platform/UIKit/View.hpp"

namespace platform::ui {

class GestureRecognizer;

class GestureRecognizerDelegate {
public:
    virtual ~GestureRecognizerDelegate() = default;
    virtual bool gestureRecognizerShouldBegin(GestureRecognizer&) { return true; }
    virtual bool shouldReceiveTouch(GestureRecognizer&, const Touch&) { return true; }
    virtual bool shouldRecognizeSimultaneously(GestureRecognizer&, GestureRecognizer& /*other*/) { return false; }
};

class GestureRecognizer : public std::enable_shared_from_this<GestureRecognizer> {
public:
    enum class State { Possible, Began, Changed, Ended, Cancelled, Failed };
    // A discrete gesture that has been recognised is Ended.
    static constexpr State kRecognized = State::Ended;
    using Action = std::function<void(GestureRecognizer&)>;

    explicit GestureRecognizer(Action action = {});
    virtual ~GestureRecognizer();
    GestureRecognizer(const GestureRecognizer&) = delete;
    GestureRecognizer& operator=(const GestureRecognizer&) = delete;

    virtual std::string className() const { return "GestureRecognizer"; }

    void addAction(Action action);
    void removeAllActions() { actions_.clear(); }

    State state() const { return state_; }
    View* view() const { return view_.get(); }
    bool isEnabled() const { return enabled_; }
    // Disabling a recogniser in the middle of a gesture cancels the gesture.
    void setEnabled(bool enabled);
    bool cancelsTouchesInView() const { return cancelsTouchesInView_; }
    void setCancelsTouchesInView(bool cancels) { cancelsTouchesInView_ = cancels; }
    std::shared_ptr<GestureRecognizerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<GestureRecognizerDelegate>& delegate) { delegate_ = delegate; }

    // Where the gesture's touch is (or was last), in a view's bounds (null: root coordinates).
    Point locationInView(const View* target) const;
    std::size_t numberOfTouches() const { return hasTouch_ ? 1 : 0; }
    // Whether the recogniser is in the middle of a gesture or has just recognised one.
    bool isActive() const { return state_ == State::Began || state_ == State::Changed; }

    // ---- For the input system -----------------------------------------------------------
    // Touches of the gesture; subclasses override and call the base first.
    virtual void touchesBegan(const Touch& touch);
    virtual void touchesMoved(const Touch& touch);
    virtual void touchesEnded(const Touch& touch);
    virtual void touchesCancelled(const Touch& touch);
    // Back to Possible, ready for the next gesture; subclasses clear their own state too.
    virtual void reset();
    // Forces the end of a gesture another recogniser won: Possible fails, an active one is cancelled.
    void yieldTo(GestureRecognizer& winner);
    // The view attachment (addGestureRecognizer sets it).
    void setView(View* view);

protected:
    // Moves to a state; leaving Possible asks the delegate first (a refusal gives Failed) and
    // the actions run for Began, Changed, Ended and Cancelled.
    void setState(State state);
    const Touch& lastTouch() const { return lastTouch_; }

private:
    std::vector<Action> actions_;
    State state_ = State::Possible;
    ViewLink view_;
    bool enabled_ = true;
    bool cancelsTouchesInView_ = true;
    std::weak_ptr<GestureRecognizerDelegate> delegate_;
    Touch lastTouch_;
    bool hasTouch_ = false;
};

// The view's recognisers own them: adding moves a recogniser from any view it had.
void addGestureRecognizer(View& view, const std::shared_ptr<GestureRecognizer>& recognizer);
void removeGestureRecognizer(View& view, const GestureRecognizer& recognizer);
std::vector<std::shared_ptr<GestureRecognizer>> gestureRecognizers(const View& view);

}  // namespace platform::ui
