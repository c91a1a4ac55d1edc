#pragma once
// The application's palette: each call returns a new colour.

#include "Platform/UIKit/Color.hpp"

namespace nqv::Appearance {

// White.
platform::ui::Color playerTintColor();
// White at alpha 0.2.
platform::ui::Color alphaUnderlayColor();
// Grey 240/255, opaque.
platform::ui::Color segmentSelectedOptionColor();
// Grey 102/255 (0.4), opaque.
platform::ui::Color segmentNotSelectedOptionColor();

}  // namespace nqv::Appearance
