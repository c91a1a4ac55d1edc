#pragma once
// The details screen's watchlist toggle: its title says "ADD TO WATCHLIST" or "REMOVE FROM
// WATCHLIST" (from the string table) and cross-fades between them. The screen tells it the
// programme's state from the session's watchlist; the button itself changes no watchlist.
// `showingAdded` follows the last call at once, while the title changes when the fade-out of its
// call completes; two quick opposite calls run two fades and the later completion's title stays.
// A fade's completion keeps the button alive until it has run. Main thread only.

#include <string>

#include "Classes/Views/UIButton+Additions.hpp"
#include "Platform/UIKit/Button.hpp"

namespace nqv {

class WEVWatchlistButton : public platform::ui::Button {
public:
    // Each half of an animated title change lasts half of this.
    static constexpr double kTitleFadeDuration = 0.5;

    // Shows "ADD TO WATCHLIST" from the start.
    WEVWatchlistButton();

    std::string className() const override { return "WEVWatchlistButton"; }

    // Nothing when the title already says so; else fades the title out, changes it and fades it in.
    void setInWatchlist(bool inWatchlist, bool animated);

    bool showingAdded() const { return showingAdded_; }
    void setShowingAdded(bool showingAdded) { showingAdded_ = showingAdded; }

    static std::string titleFor(bool inWatchlist);

private:
    bool showingAdded_ = true;
};

}  // namespace nqv
