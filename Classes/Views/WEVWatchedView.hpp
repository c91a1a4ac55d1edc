#pragma once
// A "Watched" / "Unwatched" badge for a programme, 60 × 30 points while shown and no size while
// hidden. Nothing presents it yet. Main thread only.

#include <memory>
#include <string>

#include "Classes/Session/PlaybackMarker.hpp"
#include "Classes/Views/NQVLabel.hpp"

namespace nqv {

class WEVWatchedView : public NQVLabel {
public:
    std::string className() const override { return "WEVWatchedView"; }

    // As configureForPlaybackMarker(marker, true).
    void configureForPlaybackMarker(const PlaybackMarkerPtr& marker);
    // Hidden for an unfinished programme while `showIfNotComplete` is set; otherwise shown,
    // saying "Watched" for a finished programme and "Unwatched" for any other.
    void configureForPlaybackMarker(const PlaybackMarkerPtr& marker, bool showIfNotComplete);

    void show();
    void hide();
    bool shouldBeShown() const { return shouldBeShown_; }

    platform::ui::Size intrinsicContentSize() const override;

private:
    bool shouldBeShown_ = false;
};

}  // namespace nqv
