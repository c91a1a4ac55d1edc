#pragma once
// A cast device on the network: its identifier, the names it shows, where it listens and,
// when known, the SHA-256 fingerprint of its certificate (devices sign their own certificate,
// so the fingerprint is what a connection checks). A value shared by pointer, never changed
// after it is made: any thread may read it.

#include <memory>
#include <string>

namespace platform::cast {

inline constexpr int kDefaultCastPort = 8009;

class Device {
public:
    Device(std::string deviceID, std::string friendlyName, std::string modelName = {}, std::string host = {},
           int port = kDefaultCastPort, std::string certificateFingerprint = {})
        : deviceID_(std::move(deviceID)),
          friendlyName_(std::move(friendlyName)),
          modelName_(std::move(modelName)),
          host_(std::move(host)),
          port_(port),
          certificateFingerprint_(std::move(certificateFingerprint)) {}

    const std::string& deviceID() const { return deviceID_; }
    const std::string& friendlyName() const { return friendlyName_; }
    const std::string& modelName() const { return modelName_; }
    const std::string& host() const { return host_; }
    int port() const { return port_; }
    const std::string& certificateFingerprint() const { return certificateFingerprint_; }

    // The same physical device: same identifier, whatever its address or names now.
    bool isSameDeviceAs(const Device& other) const { return deviceID_ == other.deviceID_; }

private:
    std::string deviceID_;
    std::string friendlyName_;
    std::string modelName_;
    std::string host_;
    int port_;
    std::string certificateFingerprint_;
};

using DevicePtr = std::shared_ptr<Device>;

}  // namespace platform::cast
