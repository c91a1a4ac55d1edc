/*
 * Holds, for one scanner, the devices online in arrival order and passes the device source's
 * reports to its listeners. startScan makes a source and gives it a weak pointer to the scanner,
 * so the scanner must be owned by a shared_ptr, which make ensures. stopScan stops the source and
 * forgets every device. A found report for a device already listed replaces it and reports a
 * change; a lost report removes the device by id.
 */
#include "Platform/Cast/DeviceScanner.hpp"

#include <algorithm>
#include <set>

#include "Platform/Cast/DeviceSource.hpp"
#include "Platform/Dispatch/DispatchQueue.hpp"

namespace platform::cast {

std::shared_ptr<DeviceScanner> DeviceScanner::make() { return std::shared_ptr<DeviceScanner>(new DeviceScanner()); }

DeviceScanner::~DeviceScanner() {
    // A source still running at destruction is stopped, so it stops reporting to a dead scanner.
    if (source_) source_->stop();
}

void DeviceScanner::addListener(std::weak_ptr<DeviceScannerListener> listener) { listeners_.push_back(std::move(listener)); }

void DeviceScanner::removeListener(const std::shared_ptr<DeviceScannerListener>& listener) {
    std::erase_if(listeners_, [&](const auto& weak) {
        auto held = weak.lock();
        return !held || held == listener;
    });
}

// Listeners are held weakly; this snapshot skips dead ones and lets a listener's callback change
// the list safely.
std::vector<std::shared_ptr<DeviceScannerListener>> DeviceScanner::liveListeners() {
    std::vector<std::shared_ptr<DeviceScannerListener>> live;
    for (const auto& weak : listeners_)
        if (auto held = weak.lock()) live.push_back(std::move(held));
    return live;
}

void DeviceScanner::startScan() {
    // A second startScan while scanning is ignored.
    if (source_) return;
    source_ = makeDeviceSource();
    source_->start(weak_from_this());
}

void DeviceScanner::stopScan() {
    if (!source_) return;
    source_->stop();
    source_.reset();
    devices_.clear();
}

void DeviceScanner::sourceFoundDevice(const DevicePtr& device) {
    // After stopScan, reports still queued on the main queue are dropped here; lost reports find
    // nothing because the list was cleared.
    if (!source_ || !device) return;
    auto known = std::find_if(devices_.begin(), devices_.end(), [&](const auto& d) { return d->isSameDeviceAs(*device); });
    if (known != devices_.end()) {
        *known = device;
        for (const auto& listener : liveListeners()) listener->deviceDidChange(device);
        return;
    }
    devices_.push_back(device);
    for (const auto& listener : liveListeners()) listener->deviceDidComeOnline(device);
}

void DeviceScanner::sourceLostDevice(const std::string& deviceID) {
    auto known = std::find_if(devices_.begin(), devices_.end(), [&](const auto& d) { return d->deviceID() == deviceID; });
    if (known == devices_.end()) return;
    DevicePtr device = *known;
    devices_.erase(known);
    for (const auto& listener : liveListeners()) listener->deviceDidGoOffline(device);
}

}  // namespace platform::cast
