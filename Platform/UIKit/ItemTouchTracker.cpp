/*
 * Tracks one touch at a time: began records where it starts and highlights its item, moved and
 * cancelled clear that item, and ended hands back whatever item is left.
 */
#include "Platform/UIKit/ItemTouchTracker.hpp"

#include <cmath>

#include "Platform/UIKit/PanGestureRecognizer.hpp"

namespace platform::ui {

void ItemTouchTracker::began(Point point, std::optional<IndexPath> item, const Highlight& highlight) {
    start_ = point;
    item_ = std::move(item);
    if (item_) highlight(*item_, true);
}

void ItemTouchTracker::moved(Point point, const Highlight& highlight) {
    if (!item_) return;
    // Distance is straight-line from the start; a move of exactly the hysteresis still counts as
    // staying.
    if (std::hypot(point.x - start_.x, point.y - start_.y) <= PanGestureRecognizer::kHysteresis) return;
    cancelled(highlight);
}

std::optional<IndexPath> ItemTouchTracker::ended(const Highlight& highlight) {
    auto item = std::move(item_);
    item_.reset();
    if (item) highlight(*item, false);
    return item;
}

void ItemTouchTracker::cancelled(const Highlight& highlight) {
    if (!item_) return;
    auto item = std::move(item_);
    item_.reset();
    highlight(*item, false);
}

}  // namespace platform::ui
