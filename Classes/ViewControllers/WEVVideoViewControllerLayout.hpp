#pragma once
// What the phone and tablet player layouts share: the dimming views, the two bars and the places
// of the controls layer, the titles, the close button and the route button. Main thread only.

#include <memory>

#include "Platform/UIKit/View.hpp"

namespace nqv {

class NQVLabel;

namespace video_layout {

// Black at alpha 0.7.
platform::ui::Color dimColor();
// A plain auto-layout view inserted into `root` directly below `sibling`.
std::shared_ptr<platform::ui::View> insertUnderlay(platform::ui::View& root, const platform::ui::View& sibling);
// The top and bottom bars inside the underlay (pinned and sized by `pinBars`).
struct Bars {
    std::shared_ptr<platform::ui::View> top;
    std::shared_ptr<platform::ui::View> bottom;
};
Bars makeBars(platform::ui::View& underlay);
void pinBars(const Bars& bars);
// The caption underlay between the bars, left and right on the root view's edges.
void pinBetweenBars(platform::ui::View& view, const Bars& bars);
// The controls layer over the root view; the close button and the titles at the top.
void placeCommon(platform::ui::View& root, platform::ui::View& controlsLayer, platform::ui::View& closeButton,
                 NQVLabel& primaryTitle, NQVLabel& secondaryTitle, platform::ui::View& airPlayButton);

}  // namespace video_layout
}  // namespace nqv
