#include "Classes/Views/NQVVideoView.hpp"

#include "Platform/UIKit/Color.hpp"

namespace nqv {

// No decoder sits behind the player, so the picture is the black of an empty frame.
NQVVideoView::NQVVideoView() { setBackgroundColor(platform::ui::Color::black()); }

}  // namespace nqv
