#pragma once
// A text dump of a view tree, one line per view, indented by depth: class, frame, style class,
// background, what the view shows (text, title, image) and whether it is hidden or translucent.
// Layout guides are left out. Stable across runs, for tests and debugging. Main thread only.

#include <string>

#include "Platform/UIKit/View.hpp"

namespace platform::ui {

std::string dumpViewTree(const View& root);

}  // namespace platform::ui
