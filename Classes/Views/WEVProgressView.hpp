#pragma once
// The resume bar under a tile or on the details screen: how much of a programme the viewer has
// watched, from its resume point. A bar that is not shown has no height in auto layout (it
// collapses); a shown one is 5 points high. Each configuration sets the tint from its own marker
// (green when finished, blue otherwise), so a reused bar never keeps another programme's green.
// Main thread only.

#include <memory>
#include <string>

#include "Classes/Session/PlaybackMarker.hpp"
#include "Platform/UIKit/ProgressView.hpp"

namespace nqv {

class WEVProgressView : public platform::ui::ProgressView {
public:
    static constexpr double kShownHeight = 5;

    WEVProgressView();

    std::string className() const override { return "WEVProgressView"; }

    static platform::ui::Color unfinishedTintColor();
    static platform::ui::Color finishedTintColor();

    // As configureForPlaybackMarker(marker, true).
    void configureForPlaybackMarker(const PlaybackMarkerPtr& marker);
    // Hidden when the programme is not started (or no marker), or finished and `showIfComplete`
    // is off; full and green when finished; else the watched fraction in blue.
    void configureForPlaybackMarker(const PlaybackMarkerPtr& marker, bool showIfComplete);

    void show();
    void hide();
    bool shouldBeShown() const { return shouldBeShown_; }

    platform::ui::Size intrinsicContentSize() const override;

private:
    bool shouldBeShown_ = false;
};

}  // namespace nqv
