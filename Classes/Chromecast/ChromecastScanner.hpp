#pragma once
// One active scan at a time per call: a fresh device scanner runs for kScanDuration seconds of the
// run loop's clock, then the scan fulfils with the scanner's device list at that moment. Withdrawn
// before then (every consumer cancelled), it stops its scanner and timer.
//
// Main thread only. Each scan keeps its own context (scanner and promise), held by its timer. A
// scanner that goes away ends its pending scans at once with what they found so far, so that no
// scan is left waiting on a timer that will never fire for it.

#include <memory>
#include <vector>

#include "Classes/Chromecast/ChromecastDevice.hpp"
#include "Classes/NQVPromise/Promise.hpp"
#include "Platform/Cast/DeviceScanner.hpp"

namespace nqv {

class ChromecastScanner : public platform::cast::DeviceScannerListener,
                          public std::enable_shared_from_this<ChromecastScanner> {
public:
    static constexpr double kScanDuration = 15.0;

    ChromecastScanner() = default;
    ChromecastScanner(const ChromecastScanner&) = delete;
    ChromecastScanner& operator=(const ChromecastScanner&) = delete;
    ~ChromecastScanner() override;

    Promise<std::vector<ChromecastDevicePtr>> scan();

    void deviceDidComeOnline(const platform::cast::DevicePtr& device) override;
    void deviceDidGoOffline(const platform::cast::DevicePtr& device) override;
    void deviceDidChange(const platform::cast::DevicePtr& device) override;

    struct ScanContext;

private:
    std::vector<std::weak_ptr<ScanContext>> pending_;
};

}  // namespace nqv
