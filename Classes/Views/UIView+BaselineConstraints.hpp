#pragma once
// Constraints on baselines and on attributes of two views, for the series headers: each turns
// off the receiver's autoresizing-mask constraints, makes receiver.attribute = other.attribute +
// offset (relation equal, multiplier 1), installs it on the nearest common ancestor and returns it.
// Main thread only.

#include <memory>

#include "Platform/UIKit/LayoutConstraint.hpp"

namespace nqv {

// receiver.baseline (the last baseline) = other.attribute + offset.
std::shared_ptr<platform::ui::LayoutConstraint> autoConstrainBaselineToAttribute(platform::ui::View& view,
                                                                                 platform::ui::LayoutAttribute attribute,
                                                                                 platform::ui::View& other, double offset);

std::shared_ptr<platform::ui::LayoutConstraint> autoConstrainAttribute(platform::ui::View& view,
                                                                       platform::ui::LayoutAttribute attribute,
                                                                       platform::ui::LayoutAttribute otherAttribute,
                                                                       platform::ui::View& other, double offset);

}  // namespace nqv
