#pragma once
// Subview search: the first view, depth first in pre-order (the view itself, then each subview's
// whole subtree in order), that satisfies a predicate; null when none does. Main thread only.

#include <functional>

#include "Platform/UIKit/View.hpp"

namespace nqv {

platform::ui::View* subviewOf(platform::ui::View& view, const std::function<bool(platform::ui::View&)>& predicate);

}  // namespace nqv
