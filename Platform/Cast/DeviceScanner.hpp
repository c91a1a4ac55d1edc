#pragma once
// Finds cast devices and tells its listeners when one comes online or goes offline. Devices come
// from mDNS browsing of the cast service through the Avahi daemon when it answers, and otherwise
// from the configured device list (`setConfiguredDevices`, the development receiver for one).
// A passive scanner runs for as long as it is started; an active one is the same here (the mode
// only tells the daemon how eagerly to browse).
//
// Main thread only; listeners are held weakly and called on the main thread.

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "Platform/Cast/CastDevice.hpp"

namespace platform::cast {

class DeviceScannerListener {
public:
    virtual ~DeviceScannerListener() = default;
    virtual void deviceDidComeOnline(const DevicePtr& device) = 0;
    virtual void deviceDidGoOffline(const DevicePtr& device) = 0;
    virtual void deviceDidChange(const DevicePtr&) {}
};

// The devices to offer when no mDNS daemon answers. Replacing the list tells running scanners
// which devices went and came. Any thread.
void setConfiguredDevices(std::vector<DevicePtr> devices);
std::vector<DevicePtr> configuredDevices();

class DeviceSource;

class DeviceScanner : public std::enable_shared_from_this<DeviceScanner> {
public:
    static std::shared_ptr<DeviceScanner> make();
    ~DeviceScanner();

    void addListener(std::weak_ptr<DeviceScannerListener> listener);
    void removeListener(const std::shared_ptr<DeviceScannerListener>& listener);

    bool passiveScan() const { return passiveScan_; }
    void setPassiveScan(bool passive) { passiveScan_ = passive; }

    void startScan();
    void stopScan();
    bool isScanning() const { return source_ != nullptr; }

    // The devices online now, in the order they came.
    std::vector<DevicePtr> devices() const { return devices_; }

    // Entry points of the device source (main thread).
    void sourceFoundDevice(const DevicePtr& device);
    void sourceLostDevice(const std::string& deviceID);

private:
    DeviceScanner() = default;
    std::vector<std::shared_ptr<DeviceScannerListener>> liveListeners();

    bool passiveScan_ = false;
    std::vector<std::weak_ptr<DeviceScannerListener>> listeners_;
    std::vector<DevicePtr> devices_;
    std::shared_ptr<DeviceSource> source_;
};

using DeviceScannerPtr = std::shared_ptr<DeviceScanner>;

}  // namespace platform::cast
