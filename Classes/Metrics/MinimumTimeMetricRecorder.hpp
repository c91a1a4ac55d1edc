#pragma once
// Reports a page view either at once or only after the page has stayed on screen for 3 seconds,
// so that pages merely swiped past are not counted. The page path is asked of the callback when
// the view is recorded, not when the delay starts.
//
// Main thread only; the delay is a one-shot timer on the main run loop's clock. Holds the facade
// strongly; a pending timer keeps the recorder alive until it fires or is cancelled.

#include <functional>
#include <memory>

#include "Classes/Metrics/NQVMetrics.hpp"

namespace platform {
class Timer;
}

namespace nqv {

class MinimumTimeMetricRecorder : public std::enable_shared_from_this<MinimumTimeMetricRecorder> {
public:
    using OnPageBlock = std::function<PageNameParts()>;

    static constexpr double kMinimumTimeOnPageSeconds = 3.0;

    // `initWithMetrics:onPageBlock:`; both are required ("metrics", "onPageBlock").
    static std::shared_ptr<MinimumTimeMetricRecorder> make(std::shared_ptr<NQVMetrics> metrics, OnPageBlock onPageBlock);
    ~MinimumTimeMetricRecorder();

    // Cancels a pending delay and starts a new one of 3 seconds.
    void startDelayTimerForRecordingCurrentPage();
    // Cancels a pending delay; nothing is reported.
    void stopDelayTimerForRecordingCurrentPage();
    // Cancels a pending delay and reports one page view now.
    void recordViewForCurrentPage();

    bool isWaiting() const;

private:
    MinimumTimeMetricRecorder(std::shared_ptr<NQVMetrics> metrics, OnPageBlock onPageBlock);

    std::shared_ptr<NQVMetrics> metrics_;
    OnPageBlock onPageBlock_;
    std::shared_ptr<platform::Timer> delayedReportingTimer_;
};

}  // namespace nqv
