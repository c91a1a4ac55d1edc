/*
 * Keeps one process-wide list of configured devices, and the sources watching it, and turns each
 * replacement of the list into found and lost reports for every live source's scanner. A source
 * registers itself in start and reports the current list as all found. setConfiguredDevices swaps
 * the list and collects the live sources under the registry mutex, then asks each to report
 * outside the lock. Each report is posted to the main queue and dropped if the source or its
 * scanner is gone by then.
 */
#include <algorithm>
#include <mutex>

#include "Platform/Cast/DeviceScanner.hpp"
#include "Platform/Cast/DeviceSource.hpp"
#include "Platform/Dispatch/DispatchQueue.hpp"

namespace platform::cast {

namespace {

class ConfiguredDeviceSource;

// One mutex guards both vectors; sources are held weakly, so a source that is destroyed without
// stop leaves an expired entry behind.
struct ConfiguredDeviceRegistry {
    std::mutex mutex;
    std::vector<DevicePtr> devices;
    std::vector<std::weak_ptr<ConfiguredDeviceSource>> sources;
};

ConfiguredDeviceRegistry& configuredRegistry() {
    // A function-local static, built on first use from any thread.
    static ConfiguredDeviceRegistry registry;
    return registry;
}

// Reports the configured devices, and each later change of the list, to its scanner.
class ConfiguredDeviceSource : public DeviceSource, public std::enable_shared_from_this<ConfiguredDeviceSource> {
public:
    void start(std::weak_ptr<DeviceScanner> scanner) override {
        scanner_ = std::move(scanner);
        std::vector<DevicePtr> now;
        {
            auto& registry = configuredRegistry();
            std::lock_guard lock(registry.mutex);
            // weak_from_this needs the source to be owned by a shared_ptr, as makeDeviceSource
            // makes it.
            registry.sources.push_back(weak_from_this());
            now = registry.devices;
        }
        // An empty "before" means nothing is lost and every current device is reported found.
        report({}, now);
    }

    void stop() override {
        auto& registry = configuredRegistry();
        std::lock_guard lock(registry.mutex);
        // Expired entries are pruned along with this source.
        std::erase_if(registry.sources, [this](const auto& weak) {
            auto held = weak.lock();
            return !held || held.get() == this;
        });
        scanner_.reset();
    }

    // Posts the difference between two lists to the scanner, on the main queue, as found and lost.
    void report(const std::vector<DevicePtr>& before, const std::vector<DevicePtr>& after) {
        std::weak_ptr<ConfiguredDeviceSource> weak = weak_from_this();
        DispatchQueue::main()->async([weak, before, after] {
            auto self = weak.lock();
            auto scanner = self ? self->scanner_.lock() : nullptr;
            if (!scanner) return;
            for (const auto& gone : before) {
                const bool kept = std::any_of(after.begin(), after.end(), [&](const auto& d) { return d->isSameDeviceAs(*gone); });
                if (!kept) scanner->sourceLostDevice(gone->deviceID());
            }
            // Kept devices are reported found again; the scanner treats a device it already lists
            // as a change.
            for (const auto& device : after) scanner->sourceFoundDevice(device);
        });
    }

private:
    std::weak_ptr<DeviceScanner> scanner_;
};

}  // namespace

void setConfiguredDevices(std::vector<DevicePtr> devices) {
    auto& registry = configuredRegistry();
    std::vector<DevicePtr> before;
    std::vector<std::shared_ptr<ConfiguredDeviceSource>> sources;
    {
        std::lock_guard lock(registry.mutex);
        before = std::exchange(registry.devices, devices);
        for (const auto& weak : registry.sources)
            if (auto held = weak.lock()) sources.push_back(std::move(held));
    }
    // Reporting outside the lock means a report never runs while the registry mutex is held.
    for (const auto& source : sources) source->report(before, devices);
}

std::vector<DevicePtr> configuredDevices() {
    auto& registry = configuredRegistry();
    std::lock_guard lock(registry.mutex);
    return registry.devices;
}

std::shared_ptr<DeviceSource> makeDeviceSource() {
    // The Avahi source is used whenever one is made; otherwise the configured list is used.
    if (auto avahi = makeAvahiDeviceSource()) return avahi;
    return std::make_shared<ConfiguredDeviceSource>();
}

}  // namespace platform::cast
