/*
 * The main screen is one function-local static whose bounds and scale are read from the current
 * device identity on every call.
 */
#include "Platform/UIKit/Device.hpp"

namespace platform::ui {

Screen& Screen::main() {
    static Screen screen;
    return screen;
}

Rect Screen::bounds() const {
    auto identity = Device::current();
    return Rect(0, 0, identity.screenWidth, identity.screenHeight);
}

double Screen::scale() const { return Device::current().scale; }

}  // namespace platform::ui
