/*
 * Builds a volume view that shows only its route button, in the caller's frame.
 */
#include "Classes/Views/VolumeView+AirPlay.hpp"

namespace nqv {

std::shared_ptr<platform::ui::VolumeView> airPlayButtonWithFrame(const platform::ui::Rect& frame) {
    auto button = std::make_shared<platform::ui::VolumeView>(frame);
    button->setShowsVolumeSlider(false);
    button->setShowsRouteButton(true);
    return button;
}

}  // namespace nqv
