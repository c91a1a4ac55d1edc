/*
 * Runs timed active scans. Each scan call makes a context holding a new device scanner and the
 * promise, starts a timer that ends it after kScanDuration, and records the context weakly in
 * pending_ so the destructor can end it early. finish ends a scan from the timer or the
 * destructor, while cancellation stops the scanner without fulfilling.
 */
#include "Classes/Chromecast/ChromecastScanner.hpp"

#include "Platform/Dispatch/RunLoop.hpp"
#include "Platform/Foundation/SystemLog.hpp"

namespace nqv {

struct ChromecastScanner::ScanContext {
    platform::cast::DeviceScannerPtr deviceScanner;
    std::optional<PromiseProvider<std::vector<ChromecastDevicePtr>>> promise;
    platform::RunLoop::TimerToken timer = 0;

    // Stops the scanner and fulfils with what it found; nothing when already ended.
    void finish() {
        if (timer) platform::RunLoop::main().cancelScheduled(timer);
        timer = 0;
        if (!promise || !deviceScanner) return;
        // The promise is moved out and the fields reset before fulfilling, so anything the
        // fulfilment triggers sees the scan already ended, and a repeated finish returns at the
        // check above.
        auto ending = std::move(*promise);
        auto devices = deviceScanner->devices();
        deviceScanner->stopScan();
        deviceScanner.reset();
        promise.reset();
        ending.fulfill(std::move(devices));
    }
};

ChromecastScanner::~ChromecastScanner() {
    for (const auto& weakContext : pending_) {
        if (auto context = weakContext.lock()) context->finish();
    }
}

Promise<std::vector<ChromecastDevicePtr>> ChromecastScanner::scan() {
    auto context = std::make_shared<ScanContext>();
    context->deviceScanner = platform::cast::DeviceScanner::make();
    context->deviceScanner->addListener(weak_from_this());
    PromiseProvider<std::vector<ChromecastDevicePtr>> provider;
    context->promise = provider;
    // The timer holds the context until the scan expires.
    context->timer = platform::RunLoop::main().schedule(kScanDuration, [context] {
        context->timer = 0;
        context->finish();
    });
    // Drops entries whose contexts are already released, so the list does not grow with each scan.
    std::erase_if(pending_, [](const auto& weakContext) { return weakContext.expired(); });
    pending_.push_back(context);
    std::weak_ptr<ScanContext> weakContext = context;
    // Holds the context weakly so cancellation never keeps it alive; it stops the scan and
    // discards the promise without fulfilling it.
    provider.cancelled([weakContext] {
        auto held = weakContext.lock();
        if (!held) return;
        if (held->timer) platform::RunLoop::main().cancelScheduled(held->timer);
        held->timer = 0;
        if (held->deviceScanner) held->deviceScanner->stopScan();
        held->deviceScanner.reset();
        held->promise.reset();
    });
    context->deviceScanner->startScan();
    return provider.promise();
}

void ChromecastScanner::deviceDidComeOnline(const platform::cast::DevicePtr& device) {
    platform::logFormat(platform::LogLevel::Debug, "Scanner: device came online: {}", device->friendlyName());
}

void ChromecastScanner::deviceDidGoOffline(const platform::cast::DevicePtr& device) {
    platform::logFormat(platform::LogLevel::Debug, "Scanner: device went offline: {}", device->friendlyName());
}

void ChromecastScanner::deviceDidChange(const platform::cast::DevicePtr& device) {
    platform::logFormat(platform::LogLevel::Debug, "Scanner: device changed: {}", device->friendlyName());
}

}  // namespace nqv
