#pragma once
// Where a scanner's devices come from: the Avahi daemon's mDNS browsing of "_googlecast._tcp"
// when the daemon answers, else the configured device list. A source reports to its scanner on
// the main queue and stops reporting once stopped. Internal to the cast layer.

#include <memory>

namespace platform::cast {

class DeviceScanner;

class DeviceSource {
public:
    virtual ~DeviceSource() = default;
    virtual void start(std::weak_ptr<DeviceScanner> scanner) = 0;
    virtual void stop() = 0;
};

// An Avahi browser when the daemon answers now, else a source over the configured list.
std::shared_ptr<DeviceSource> makeDeviceSource();
// The Avahi browser, or none when the daemon does not answer.
std::shared_ptr<DeviceSource> makeAvahiDeviceSource();

}  // namespace platform::cast
