#pragma once
// The UI kit's view of the device: idiom, system version and the main screen. It keeps no state
// of its own; everything is read from the process's one device identity (platform::Device in
// Platform/Foundation), which the application sets at start from its settings and a test sets for
// its scope. Read on the main thread.

#include <string>

#include "Platform/Foundation/Device.hpp"
#include "Platform/UIKit/Geometry.hpp"

namespace platform::ui {

using platform::UserInterfaceIdiom;

class Device {
public:
    static DeviceIdentity current() { return platform::Device::current().identity(); }

    static UserInterfaceIdiom idiom() { return current().idiom; }
    static bool isPad() { return idiom() == UserInterfaceIdiom::Pad; }
    static std::string systemVersion() { return current().systemVersion; }
    // The major version as a number ("7.1" gives 7).
    static int systemMajorVersion() { return current().systemMajorVersion(); }
};

class Screen {
public:
    static Screen& main();
    Rect bounds() const;
    double scale() const;
};

}  // namespace platform::ui
