#pragma once
// The cast manager: made by the application delegate and stored in the context's `chromecast`.
// Knows the connected receiver (`device`, none while not connected) and exposes the receiver's
// state as an observable value. This first form holds the connection state only; discovery,
// media loading and the control channel arrive with the cast platform. Until then the shell sees
// device availability and the connection status as observable values, a connection request
// connects at once, and a media load is only kept (`lastLoadedMedia`).
//
// Main queue only. Holds the context weakly (the context owns the manager).

#include <memory>

#include "Platform/Reactive/Property.hpp"

namespace nqv {

class ApplicationContext;
class ChromecastDevice;
class ChromecastMediaDataModel;

// The connection status: 0 not connected, 1 connecting, 2 connected.
inline constexpr unsigned kChromecastStatusDisconnected = 0;
inline constexpr unsigned kChromecastStatusConnecting = 1;
inline constexpr unsigned kChromecastStatusConnected = 2;

// The receiver's state as the screens read it.
struct ChromecastStateDataModel {
    // YES while the receiver reports its media playing or buffering.
    bool playing = false;
    bool operator==(const ChromecastStateDataModel&) const = default;
};

class ChromecastManager {
public:
    ChromecastManager() = default;

    const std::shared_ptr<ChromecastDevice>& device() const { return device_; }
    void setDevice(std::shared_ptr<ChromecastDevice> device) { device_ = std::move(device); }
    bool isConnected() const { return device_ != nullptr; }

    // YES while the scan knows at least one device.
    platform::Property<bool>& devicesAvailable() { return devicesAvailable_; }
    const platform::Property<bool>& devicesAvailable() const { return devicesAvailable_; }
    platform::Property<unsigned>& connectionStatus() { return connectionStatus_; }
    const platform::Property<unsigned>& connectionStatus() const { return connectionStatus_; }
    // Connects to the device: the status goes to connecting, then connected.
    void connectToDevice(std::shared_ptr<ChromecastDevice> device) {
        connectionStatus_.set(kChromecastStatusConnecting);
        device_ = std::move(device);
        connectionStatus_.set(kChromecastStatusConnected);
    }
    // Loads media on the connected receiver.
    void loadMedia(std::shared_ptr<ChromecastMediaDataModel> media) { lastLoadedMedia_ = std::move(media); }
    const std::shared_ptr<ChromecastMediaDataModel>& lastLoadedMedia() const { return lastLoadedMedia_; }

    platform::Property<ChromecastStateDataModel>& state() { return state_; }
    const platform::Property<ChromecastStateDataModel>& state() const { return state_; }

    std::shared_ptr<ApplicationContext> context() const { return context_.lock(); }
    void setContext(std::weak_ptr<ApplicationContext> context) { context_ = std::move(context); }

private:
    std::shared_ptr<ChromecastDevice> device_;
    platform::Property<ChromecastStateDataModel> state_;
    platform::Property<bool> devicesAvailable_{false};
    platform::Property<unsigned> connectionStatus_{kChromecastStatusDisconnected};
    std::shared_ptr<ChromecastMediaDataModel> lastLoadedMedia_;
    std::weak_ptr<ApplicationContext> context_;
};

using ChromecastManagerPtr = std::shared_ptr<ChromecastManager>;

}  // namespace nqv
