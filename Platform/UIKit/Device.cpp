#include "Platform/UIKit/Device.hpp"

#include <cstdlib>

namespace platform::ui {

namespace {
DeviceEnvironment& currentEnvironment() {
    static DeviceEnvironment environment;
    return environment;
}
}  // namespace

DeviceEnvironment DeviceEnvironment::phone() { return DeviceEnvironment{}; }

DeviceEnvironment DeviceEnvironment::tablet() {
    DeviceEnvironment environment;
    environment.idiom = UserInterfaceIdiom::Pad;
    environment.screenSize = {1024, 768};
    environment.scale = 2;
    environment.model = "iPad";
    return environment;
}

std::optional<DeviceEnvironment> DeviceEnvironment::fromSettings(const nlohmann::json& settings) {
    if (!settings.is_object()) return std::nullopt;
    DeviceEnvironment environment;
    if (settings.contains("idiom")) {
        const auto& idiom = settings["idiom"];
        if (!idiom.is_string()) return std::nullopt;
        if (idiom == "tablet" || idiom == "pad") {
            environment = tablet();
        } else if (idiom != "phone") {
            return std::nullopt;
        }
    }
    auto number = [&](const char* key, double& target) {
        if (!settings.contains(key)) return true;
        if (!settings[key].is_number() || settings[key].get<double>() <= 0) return false;
        target = settings[key].get<double>();
        return true;
    };
    if (!number("width", environment.screenSize.width) || !number("height", environment.screenSize.height) ||
        !number("scale", environment.scale)) {
        return std::nullopt;
    }
    if (settings.contains("systemVersion")) {
        if (!settings["systemVersion"].is_string()) return std::nullopt;
        environment.systemVersion = settings["systemVersion"].get<std::string>();
    }
    return environment;
}

const DeviceEnvironment& Device::current() { return currentEnvironment(); }

void Device::setCurrent(const DeviceEnvironment& environment) { currentEnvironment() = environment; }

int Device::systemMajorVersion() { return std::atoi(current().systemVersion.c_str()); }

Screen& Screen::main() {
    static Screen screen;
    return screen;
}

Rect Screen::bounds() const { return Rect({0, 0}, Device::current().screenSize); }

double Screen::scale() const { return Device::current().scale; }

ScopedDeviceEnvironment::ScopedDeviceEnvironment(const DeviceEnvironment& environment) : previous_(Device::current()) {
    Device::setCurrent(environment);
}

ScopedDeviceEnvironment::~ScopedDeviceEnvironment() { Device::setCurrent(previous_); }

}  // namespace platform::ui
