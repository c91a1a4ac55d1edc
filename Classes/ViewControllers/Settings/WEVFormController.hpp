#pragma once
// The form controller of the profile screens and the video playback settings: the builder's own,
// under the application's name. Main thread only.

#include "Platform/UIKit/Form/FormController.hpp"

namespace nqv {

class WEVFormController : public platform::ui::FormController {};

}  // namespace nqv
