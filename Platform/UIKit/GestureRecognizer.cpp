/*
 * Keeps each view's gesture recognisers in a static side table and drives a recogniser's state
 * machine. Attaching stores a strong reference in the table and gives the recogniser a link back
 * to its view. The touch callbacks only remember the latest touch, while setState consults the
 * delegate and runs the actions.
 */
#include "Platform/UIKit/GestureRecognizer.hpp"

#include <algorithm>

#include "Platform/Dispatch/RunLoop.hpp"
#include "Platform/UIKit/ViewSideTable.hpp"

namespace platform::ui {

namespace {
using RecognizerList = std::vector<std::shared_ptr<GestureRecognizer>>;

// One table for the whole process, created on first use.
ViewSideTable<RecognizerList>& attachments() {
    static ViewSideTable<RecognizerList> table;
    return table;
}
}  // namespace

GestureRecognizer::GestureRecognizer(Action action) {
    if (action) actions_.push_back(std::move(action));
}

GestureRecognizer::~GestureRecognizer() = default;

void GestureRecognizer::addAction(Action action) {
    if (action) actions_.push_back(std::move(action));
}

void GestureRecognizer::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Only a Began or Changed recogniser is cancelled, which runs its actions; in any other state,
    // disabling just clears the flag.
    if (!enabled_ && isActive()) setState(State::Cancelled);
}

Point GestureRecognizer::locationInView(const View* target) const {
    if (!hasTouch_) return {};
    return lastTouch_.locationInView(target);
}

void GestureRecognizer::touchesBegan(const Touch& touch) {
    lastTouch_ = touch;
    hasTouch_ = true;
}

void GestureRecognizer::touchesMoved(const Touch& touch) { lastTouch_ = touch; }

void GestureRecognizer::touchesEnded(const Touch& touch) { lastTouch_ = touch; }

void GestureRecognizer::touchesCancelled(const Touch& touch) { lastTouch_ = touch; }

void GestureRecognizer::reset() { state_ = State::Possible; }

// A Possible recogniser fails without running actions. A Began or Changed one is cancelled through
// setState, so its actions see the cancel. Ended, Failed and Cancelled stay as they are.
void GestureRecognizer::yieldTo(GestureRecognizer&) {
    if (state_ == State::Possible) {
        state_ = State::Failed;
    } else if (isActive()) {
        setState(State::Cancelled);
    }
}

void GestureRecognizer::setView(View* view) { view_ = view ? view->link() : ViewLink(); }

void GestureRecognizer::setState(State state) {
    // Only the moves from Possible to Began or Ended ask the delegate; Changed and Cancelled never
    // do.
    if (state_ == State::Possible && (state == State::Began || state == State::Ended)) {
        auto strongDelegate = delegate();
        if (strongDelegate && !strongDelegate->gestureRecognizerShouldBegin(*this)) {
            state_ = State::Failed;
            return;
        }
    }
    state_ = state;
    if (state == State::Failed || state == State::Possible) return;
    // An action may detach or drop the recogniser: keep it alive while they run.
    auto keepAlive = shared_from_this();
    auto actions = actions_;
    for (auto& action : actions) action(*this);
}

void addGestureRecognizer(View& view, const std::shared_ptr<GestureRecognizer>& recognizer) {
    if (!recognizer) return;
    if (View* previous = recognizer->view(); previous && previous != &view) {
        removeGestureRecognizer(*previous, *recognizer);
    }
    auto& list = attachments().valueFor(view);
    // Adding to the same view twice leaves one entry.
    if (std::find(list.begin(), list.end(), recognizer) == list.end()) list.push_back(recognizer);
    recognizer->setView(&view);
}

void removeGestureRecognizer(View& view, const GestureRecognizer& recognizer) {
    auto* list = attachments().find(view);
    if (!list) return;
    auto found = std::find_if(list->begin(), list->end(),
                              [&](const std::shared_ptr<GestureRecognizer>& item) { return item.get() == &recognizer; });
    if (found == list->end()) return;
    // The copy keeps the recogniser alive after erase drops the table's reference, until its back
    // link is cleared.
    auto keep = *found;
    list->erase(found);
    keep->setView(nullptr);
}

std::vector<std::shared_ptr<GestureRecognizer>> gestureRecognizers(const View& view) {
    auto* list = attachments().find(view);
    // Returns a copy, so callers may add or remove recognisers while iterating it.
    return list ? *list : RecognizerList{};
}

}  // namespace platform::ui
