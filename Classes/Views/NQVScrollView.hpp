#pragma once
// The strip inside the segmented control. A drag scrolls it; a touch that is not a drag goes on
// to the control around it, which the input system already does for a scroll view inside a
// control (the nearest control follows the touch, and the strip's pan cancels it once a drag
// begins). Main thread only.

#include <string>

#include "Platform/UIKit/ScrollView.hpp"

namespace nqv {

class NQVScrollView : public platform::ui::ScrollView {
public:
    std::string className() const override { return "NQVScrollView"; }
};

}  // namespace nqv
