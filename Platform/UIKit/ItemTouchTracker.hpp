#pragma once
// The touch on one item of a list view (a table row or a collection item): the item under the
// finger is highlighted while the finger is down, loses the highlight once the finger moves
// beyond the pan hysteresis (the touch has become a scroll) and is selected on lift; a cancelled
// touch selects nothing. The list view says which item a touch starts on and how an item is
// highlighted. Main thread only, like its list view.

#include <functional>
#include <optional>

#include "Platform/UIKit/Geometry.hpp"
#include "Platform/UIKit/IndexPath.hpp"

namespace platform::ui {

class ItemTouchTracker {
public:
    // Shows or clears the highlight of an item (its cell, when it has one on screen).
    using Highlight = std::function<void(const IndexPath&, bool highlighted)>;

    // `item`: the item under the touch that may be highlighted, if any.
    void began(Point point, std::optional<IndexPath> item, const Highlight& highlight);
    void moved(Point point, const Highlight& highlight);
    // The item to select, if the touch stayed on one.
    std::optional<IndexPath> ended(const Highlight& highlight);
    void cancelled(const Highlight& highlight);

private:
    std::optional<IndexPath> item_;
    Point start_;
};

}  // namespace platform::ui
