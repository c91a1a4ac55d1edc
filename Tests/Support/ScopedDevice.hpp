#pragma once
// The one way a test switches the device: sets the process's device identity (idiom, screen
// bounds and scale, system version) for its lifetime and puts the one before back afterwards.
// Main thread.

#include <optional>

#include "Platform/Foundation/Device.hpp"

namespace nqv::testing {

class ScopedDevice {
public:
    explicit ScopedDevice(platform::DeviceIdentity identity) : previous_(platform::Device::current().identity()) {
        platform::Device::current().setIdentity(std::move(identity));
    }
    // A phone's or a tablet's identity by idiom (an unspecified idiom keeps a phone's screen).
    explicit ScopedDevice(platform::UserInterfaceIdiom idiom) : ScopedDevice(platform::DeviceIdentity::forIdiom(idiom)) {}
    // The identity the settings name now (NQVQX_DEVICE_CLASS, the "deviceClass" user default).
    static ScopedDevice fromSettings() { return ScopedDevice(platform::DeviceIdentity::fromSettings()); }

    ~ScopedDevice() { platform::Device::current().setIdentity(previous_); }
    ScopedDevice(const ScopedDevice&) = delete;
    ScopedDevice& operator=(const ScopedDevice&) = delete;

private:
    platform::DeviceIdentity previous_;
};

}  // namespace nqv::testing
