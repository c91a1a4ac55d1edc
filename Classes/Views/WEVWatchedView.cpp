/*
 * Turns a playback marker into the badge's text and visibility. The shown flag alone sets its
 * intrinsic size, and show and hide make layout read it again.
 */
#include "Classes/Views/WEVWatchedView.hpp"

namespace nqv {

using namespace platform::ui;

void WEVWatchedView::configureForPlaybackMarker(const PlaybackMarkerPtr& marker) {
    configureForPlaybackMarker(marker, true);
}

void WEVWatchedView::configureForPlaybackMarker(const PlaybackMarkerPtr& marker, bool showIfNotComplete) {
    const bool finished = marker && marker->finishedWatching();
    // With the flag on, an unfinished programme or a missing marker hides the badge; with it off,
    // that case says "Unwatched". A finished one says "Watched" either way.
    if (!finished && showIfNotComplete) {
        hide();
        setNeedsUpdateConstraints();
        return;
    }
    show();
    setLabelType(4);
    setBackgroundColor(Color::black());
    setTextAlignment(TextAlignment::Center);
    setText(finished ? "Watched" : "Unwatched");
    setNeedsUpdateConstraints();
}

void WEVWatchedView::show() {
    shouldBeShown_ = true;
    invalidateIntrinsicContentSize();
}

void WEVWatchedView::hide() {
    shouldBeShown_ = false;
    invalidateIntrinsicContentSize();
}

// Zero while hidden, so the badge takes no room in auto layout.
Size WEVWatchedView::intrinsicContentSize() const { return shouldBeShown_ ? Size{60, 30} : Size{0, 0}; }

}  // namespace nqv
