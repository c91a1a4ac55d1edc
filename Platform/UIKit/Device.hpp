#pragma once
// The device the application runs as: idiom, main screen bounds and scale, system version.
// Headless, so it is configuration: the application sets it at start from its settings (the
// default is a phone, portrait 375 × 667 at 2×; a tablet is 1024 × 768 at 2×), and a test sets
// its own for its scope. Read on the main thread; set before screens are made.

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "Platform/UIKit/Geometry.hpp"

namespace platform::ui {

enum class UserInterfaceIdiom { Phone = 0, Pad = 1 };

struct DeviceEnvironment {
    UserInterfaceIdiom idiom = UserInterfaceIdiom::Phone;
    Size screenSize{375, 667};
    double scale = 2;
    std::string systemVersion = "7.1";
    std::string model = "iPhone";

    static DeviceEnvironment phone();
    static DeviceEnvironment tablet();
    // From settings: {"idiom": "phone"|"tablet", "width", "height", "scale", "systemVersion"};
    // missing members take the idiom's defaults; a value of the wrong type gives none.
    static std::optional<DeviceEnvironment> fromSettings(const nlohmann::json& settings);

    bool operator==(const DeviceEnvironment&) const = default;
};

class Device {
public:
    static const DeviceEnvironment& current();
    static void setCurrent(const DeviceEnvironment& environment);

    static UserInterfaceIdiom idiom() { return current().idiom; }
    static bool isPad() { return current().idiom == UserInterfaceIdiom::Pad; }
    static const std::string& systemVersion() { return current().systemVersion; }
    // The major version as a number ("7.1" gives 7).
    static int systemMajorVersion();
};

class Screen {
public:
    static Screen& main();
    Rect bounds() const;
    double scale() const;
};

// Sets the device for a scope (tests) and puts the one before back afterwards.
class ScopedDeviceEnvironment {
public:
    explicit ScopedDeviceEnvironment(const DeviceEnvironment& environment);
    ~ScopedDeviceEnvironment();
    ScopedDeviceEnvironment(const ScopedDeviceEnvironment&) = delete;
    ScopedDeviceEnvironment& operator=(const ScopedDeviceEnvironment&) = delete;

private:
    DeviceEnvironment previous_;
};

}  // namespace platform::ui
