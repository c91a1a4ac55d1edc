#include "Classes/Views/WEVWatchlistButton.hpp"

#include <memory>

#include "Platform/Foundation/StringTable.hpp"
#include "Platform/UIKit/Animation.hpp"

namespace nqv {

using namespace platform::ui;

WEVWatchlistButton::WEVWatchlistButton() {
    // The unanimated switch from "added" to "not added" that a new button makes: both halves of
    // its fade last 0 s, so the title is set here at once (the button is not shared yet, and
    // nothing could keep it alive for a completion).
    showingAdded_ = false;
    setAttributedTitle(AttributedString(titleFor(false)));
}

std::string WEVWatchlistButton::titleFor(bool inWatchlist) {
    return platform::localizedString(inWatchlist ? "REMOVE FROM WATCHLIST" : "ADD TO WATCHLIST");
}

void WEVWatchlistButton::setInWatchlist(bool inWatchlist, bool animated) {
    if (showingAdded_ == inWatchlist) return;
    showingAdded_ = inWatchlist;
    const double half = (animated ? kTitleFadeDuration : 0) / 2;
    // Kept strongly on purpose: the title is set by the completion, which must run even if the
    // screen lets go of the button during the fade.
    auto self = std::static_pointer_cast<WEVWatchlistButton>(shared_from_this());
    animate(
        half, 0, 0, [self] { self->titleLabel().setAlpha(0); },
        [self, inWatchlist, half](bool) {
            self->setAttributedTitle(AttributedString(titleFor(inWatchlist)));
            animate(half, 0, 0, [self] { self->titleLabel().setAlpha(1); });
        });
}

}  // namespace nqv
