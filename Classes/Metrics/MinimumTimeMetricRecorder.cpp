/*
 * Delays a page-view report until the page has stayed on screen long enough. make checks both
 * inputs. start replaces any pending timer with a one-shot timer that calls
 * recordViewForCurrentPage, and both stop and record invalidate it. The timer's block holds the
 * recorder strongly, so the recorder lives until the timer fires or is invalidated; the destructor
 * invalidates a timer that is still held.
 */
#include "Classes/Metrics/MinimumTimeMetricRecorder.hpp"

#include "Platform/Dispatch/QueueChecks.hpp"
#include "Platform/Dispatch/Timer.hpp"
#include "Platform/Foundation/Precondition.hpp"

namespace nqv {

MinimumTimeMetricRecorder::MinimumTimeMetricRecorder(std::shared_ptr<NQVMetrics> metrics, OnPageBlock onPageBlock)
    : metrics_(std::move(metrics)), onPageBlock_(std::move(onPageBlock)) {}

MinimumTimeMetricRecorder::~MinimumTimeMetricRecorder() {
    if (delayedReportingTimer_) delayedReportingTimer_->invalidate();
}

std::shared_ptr<MinimumTimeMetricRecorder> MinimumTimeMetricRecorder::make(std::shared_ptr<NQVMetrics> metrics,
                                                                           OnPageBlock onPageBlock) {
    platform::requireParameter(metrics != nullptr, "metrics");
    platform::requireParameter(static_cast<bool>(onPageBlock), "onPageBlock");
    return std::shared_ptr<MinimumTimeMetricRecorder>(
        new MinimumTimeMetricRecorder(std::move(metrics), std::move(onPageBlock)));
}

void MinimumTimeMetricRecorder::startDelayTimerForRecordingCurrentPage() {
    platform::requireMainThread();
    // Stopping first means that repeated starts restart the 3-second wait instead of piling up
    // several reports.
    stopDelayTimerForRecordingCurrentPage();
    // The timer keeps the recorder alive until it fires or is invalidated, so a screen that lets
    // go of the recorder early still gets its page view.
    auto self = shared_from_this();
    delayedReportingTimer_ = platform::Timer::scheduled(kMinimumTimeOnPageSeconds, platform::Timer::Repeats::No,
                                                        [self](platform::Timer&) { self->recordViewForCurrentPage(); });
}

void MinimumTimeMetricRecorder::stopDelayTimerForRecordingCurrentPage() {
    platform::requireMainThread();
    // The pointer is moved out before invalidating, so the member is already empty if releasing
    // the timer's block also releases the last hold on the recorder.
    if (auto timer = std::move(delayedReportingTimer_)) timer->invalidate();
}

void MinimumTimeMetricRecorder::recordViewForCurrentPage() {
    platform::requireMainThread();
    // When the timer fires, this clears the fired timer and with it the block's strong hold on the
    // recorder.
    stopDelayTimerForRecordingCurrentPage();
    // The path is asked for only now, so it names the page that is showing when the view is
    // reported.
    metrics_->onPage(onPageBlock_());
}

bool MinimumTimeMetricRecorder::isWaiting() const {
    // A fired or invalidated timer counts as not waiting.
    return delayedReportingTimer_ && delayedReportingTimer_->isValid();
}

}  // namespace nqv
