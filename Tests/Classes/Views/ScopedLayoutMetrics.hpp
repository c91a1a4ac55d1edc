#pragma once
// Fixes the layout metrics of one device class for a test's scope (by that class's screen size)
// and puts the main screen's back afterwards. Main thread.

#include "Classes/Views/UIView+NQVLayout.hpp"
#include "Platform/UIKit/Device.hpp"

namespace nqv::testing {

class ScopedLayoutMetrics {
public:
    static constexpr platform::ui::Size kIPad{768, 1024};
    static constexpr platform::ui::Size kIPhone6Plus{414, 736};
    static constexpr platform::ui::Size kIPhone6{375, 667};
    static constexpr platform::ui::Size kIPhone5{320, 568};

    explicit ScopedLayoutMetrics(platform::ui::Size screen) { NQVLayout::initializeForScreenBounds(screen); }
    ~ScopedLayoutMetrics() { NQVLayout::initializeForScreenBounds(platform::ui::Screen::main().bounds().size); }
    ScopedLayoutMetrics(const ScopedLayoutMetrics&) = delete;
    ScopedLayoutMetrics& operator=(const ScopedLayoutMetrics&) = delete;
};

}  // namespace nqv::testing
