#pragma once
// The bordered button of the sign-in and registration forms. Main thread only.

#include <memory>

#include "Platform/UIKit/Button.hpp"

namespace nqv {

// A button for auto layout with a "GothamHTF-Medium" 18 title font, clipping to its bounds and a
// 1-point border; colours and corner radius come from the stylesheet or the screen.
std::shared_ptr<platform::ui::Button> createFormButton();

}  // namespace nqv
