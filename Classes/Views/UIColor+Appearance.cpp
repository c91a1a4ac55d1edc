/*
 * Each accessor builds a colour from fixed components on every call. The two greys are the
 * selected and unselected text colours of the tablet series header's season strip.
 */
#include "Classes/Views/UIColor+Appearance.hpp"

namespace nqv::Appearance {

platform::ui::Color playerTintColor() { return platform::ui::Color::white(1); }
platform::ui::Color alphaUnderlayColor() { return platform::ui::Color::white(1, 0.2); }
platform::ui::Color segmentSelectedOptionColor() { return platform::ui::Color::rgba(240.0 / 255, 240.0 / 255, 240.0 / 255, 1); }
platform::ui::Color segmentNotSelectedOptionColor() {
    return platform::ui::Color::rgba(102.0 / 255, 102.0 / 255, 102.0 / 255, 1);
}

}  // namespace nqv::Appearance
