#pragma once
// A stand-alone route button (for a wireless display): a volume view with its slider hidden and
// its route button shown. Main thread only.

#include <memory>

#include "Platform/UIKit/VolumeView.hpp"

namespace nqv {

std::shared_ptr<platform::ui::VolumeView> airPlayButtonWithFrame(const platform::ui::Rect& frame);

}  // namespace nqv
