#include "Classes/Chromecast/ChromecastScanner.hpp"

#include "Platform/Dispatch/RunLoop.hpp"
#include "Platform/Foundation/SystemLog.hpp"

namespace nqv {

namespace {

struct ScanContext {
    platform::cast::DeviceScannerPtr deviceScanner;
    std::optional<PromiseProvider<std::vector<ChromecastDevicePtr>>> promise;
    platform::RunLoop::TimerToken timer = 0;
};

}  // namespace

Promise<std::vector<ChromecastDevicePtr>> ChromecastScanner::scan() {
    auto context = std::make_shared<ScanContext>();
    context->deviceScanner = platform::cast::DeviceScanner::make();
    context->deviceScanner->addListener(weak_from_this());
    PromiseProvider<std::vector<ChromecastDevicePtr>> provider;
    context->promise = provider;
    // The timer holds the context until the scan expires.
    context->timer = platform::RunLoop::main().schedule(kScanDuration, [context] {
        context->timer = 0;
        if (!context->promise || !context->deviceScanner) return;
        auto promise = std::move(*context->promise);
        auto devices = context->deviceScanner->devices();
        context->deviceScanner->stopScan();
        context->deviceScanner.reset();
        context->promise.reset();
        promise.fulfill(std::move(devices));
    });
    std::weak_ptr<ScanContext> weakContext = context;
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
