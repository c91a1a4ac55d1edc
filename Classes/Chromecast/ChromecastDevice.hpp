#pragma once
// A Chromecast receiver found on the network: its device id and the name it shows. A plain value
// shared by reference; not changed after it is made, so any thread may read it.

#include <memory>
#include <string>

namespace nqv {

class ChromecastDevice {
public:
    ChromecastDevice(std::string deviceID, std::string friendlyName)
        : deviceID_(std::move(deviceID)), friendlyName_(std::move(friendlyName)) {}

    const std::string& deviceID() const { return deviceID_; }
    const std::string& friendlyName() const { return friendlyName_; }

private:
    std::string deviceID_;
    std::string friendlyName_;
};

using ChromecastDevicePtr = std::shared_ptr<ChromecastDevice>;

}  // namespace nqv
