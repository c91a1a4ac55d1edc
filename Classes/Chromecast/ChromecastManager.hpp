#pragma once
// The cast manager: made by the application delegate and stored in the context's `chromecast`.
// Knows the connected receiver (`device`, none while not connected) and exposes the receiver's
// state as an observable value. This first form holds the connection state only; discovery,
// media loading and the control channel arrive with the cast platform.
//
// Main queue only. Holds the context weakly (the context owns the manager).

#include <memory>

#include "Platform/Reactive/Property.hpp"

namespace nqv {

class ApplicationContext;
class ChromecastDevice;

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

    platform::Property<ChromecastStateDataModel>& state() { return state_; }
    const platform::Property<ChromecastStateDataModel>& state() const { return state_; }

    std::shared_ptr<ApplicationContext> context() const { return context_.lock(); }
    void setContext(std::weak_ptr<ApplicationContext> context) { context_ = std::move(context); }

private:
    std::shared_ptr<ChromecastDevice> device_;
    platform::Property<ChromecastStateDataModel> state_;
    std::weak_ptr<ApplicationContext> context_;
};

using ChromecastManagerPtr = std::shared_ptr<ChromecastManager>;

}  // namespace nqv
