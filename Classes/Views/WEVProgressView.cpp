/*
 * Turns a playback marker into a bar's tint and fill, and ties its auto-layout height to a shown
 * flag. show and hide set the flag and the alpha, then make layout read intrinsicContentSize
 * again.
 */
#include "Classes/Views/WEVProgressView.hpp"

namespace nqv {

using namespace platform::ui;

WEVProgressView::WEVProgressView() : ProgressView(ProgressViewStyle::Bar) {
    setProgressTintColor(unfinishedTintColor());
    setTrackTintColor(Color::gray());
}

Color WEVProgressView::unfinishedTintColor() { return Color::rgba(0, 0, 1); }

Color WEVProgressView::finishedTintColor() { return Color::rgba(0, 1, 0); }

void WEVProgressView::configureForPlaybackMarker(const PlaybackMarkerPtr& marker) {
    configureForPlaybackMarker(marker, true);
}

void WEVProgressView::configureForPlaybackMarker(const PlaybackMarkerPtr& marker, bool showIfComplete) {
    // No marker or an unstarted programme hides the bar, as does a finished one when
    // showIfComplete is false.
    if (!marker || !marker->startedWatching() || (marker->finishedWatching() && !showIfComplete)) {
        hide();
        return;
    }
    if (marker->finishedWatching()) {
        setProgressTintColor(finishedTintColor());
        setProgress(1.0);
        show();
    } else {
        setProgressTintColor(unfinishedTintColor());
        show();
        // The marker's fraction becomes the fill, so 0.25 fills a quarter of the bar.
        setProgress(static_cast<float>(marker->completionDecimal()));
    }
    setNeedsUpdateConstraints();
}

void WEVProgressView::show() {
    shouldBeShown_ = true;
    setAlpha(1);
    invalidateIntrinsicContentSize();
}

void WEVProgressView::hide() {
    shouldBeShown_ = false;
    setAlpha(0);
    invalidateIntrinsicContentSize();
}

Size WEVProgressView::intrinsicContentSize() const {
    // The width is left to constraints; the height is 5 while shown and 0 while hidden.
    return {kNoIntrinsicMetric, shouldBeShown_ ? kShownHeight : 0};
}

}  // namespace nqv
