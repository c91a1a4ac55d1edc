// Minimum-time page views on the virtual clock, and the play request's metrics details.

#include <gtest/gtest.h>

#include "Classes/Metrics/MinimumTimeMetricRecorder.hpp"
#include "Classes/Metrics/VideoMetricsDetails.hpp"
#include "Platform/Dispatch/RunLoop.hpp"
#include "Platform/Foundation/Precondition.hpp"
#include "Platform/Foundation/SystemLog.hpp"
#include "Tests/Classes/Metrics/MetricsTestSupport.hpp"
#include "Tests/Support/ProcessState.hpp"

namespace nqv {
namespace {

using platform::analytics::AnalyticsTracker;
using testing::trackedEvents;
using Events = std::vector<std::pair<std::string, std::string>>;

class MinimumTimeMetricRecorderTests : public ::testing::Test {
protected:
    // Process-wide state, including the shared analytics record, is reset both before and after
    // each test, so events from other tests never appear in trackedEvents().
    void SetUp() override { testing::ProcessState::resetAll(); }
    void TearDown() override { testing::ProcessState::resetAll(); }

    // Time moves only on advance(), so the three-second delay fires at exact, repeatable moments.
    platform::VirtualTimeScope time;
    std::shared_ptr<NQVMetrics> metrics = NQVMetrics::make({});
    std::string page = "Movies";
    // The callback reads `page` when it runs, not when the recorder is made, so a test can change
    // the page while the delay is pending.
    std::shared_ptr<MinimumTimeMetricRecorder> recorder =
        MinimumTimeMetricRecorder::make(metrics, [this] { return PageNameParts{page}; });
};

TEST_F(MinimumTimeMetricRecorderTests, StoppedBeforeThreeSecondsReportsNothing) {
    recorder->startDelayTimerForRecordingCurrentPage();
    // 2.9 seconds is below the three-second threshold, so stopping here cancels the report.
    time.advance(2.9);
    recorder->stopDelayTimerForRecordingCurrentPage();
    time.advance(10);
    EXPECT_TRUE(trackedEvents().empty());
}

TEST_F(MinimumTimeMetricRecorderTests, ThreeSecondsOnScreenReportsThePageOfThatMoment) {
    recorder->startDelayTimerForRecordingCurrentPage();
    time.advance(2.999);
    EXPECT_TRUE(trackedEvents().empty());
    page = "Series";
    // Reaching exactly 3.0 seconds fires the report, named after the page at that moment,
    // "Series", not "Movies" from the start.
    time.advance(0.001);
    EXPECT_EQ(trackedEvents(), (Events{{"event1", "Series"}}));
    time.advance(10);
    EXPECT_EQ(trackedEvents().size(), 1u);
}

TEST_F(MinimumTimeMetricRecorderTests, StartedTwiceReportsOnceThreeSecondsAfterTheSecondStart) {
    recorder->startDelayTimerForRecordingCurrentPage();
    time.advance(2);
    // The second start restarts the wait instead of adding a report: it fires at 2 + 3 = 5
    // seconds, which the tracked time confirms.
    recorder->startDelayTimerForRecordingCurrentPage();
    time.advance(2.9);
    EXPECT_TRUE(trackedEvents().empty());
    time.advance(0.1);
    EXPECT_EQ(trackedEvents(), (Events{{"event1", "Movies"}}));
    EXPECT_DOUBLE_EQ(AnalyticsTracker::shared().trackedStates().back().time, 5.0);
    time.advance(10);
    EXPECT_EQ(trackedEvents().size(), 1u);
}

TEST_F(MinimumTimeMetricRecorderTests, RecordingWhileWaitingReportsOnceAtOnce) {
    recorder->startDelayTimerForRecordingCurrentPage();
    time.advance(1);
    // Recording directly ends the pending wait and reports at once, so the timer adds nothing at
    // what would have been 3 seconds.
    recorder->recordViewForCurrentPage();
    EXPECT_EQ(trackedEvents().size(), 1u);
    EXPECT_FALSE(recorder->isWaiting());
    time.advance(5);
    EXPECT_EQ(trackedEvents().size(), 1u);
}

TEST_F(MinimumTimeMetricRecorderTests, APendingDelayKeepsTheRecorderAlive) {
    std::weak_ptr<MinimumTimeMetricRecorder> weak = recorder;
    recorder->startDelayTimerForRecordingCurrentPage();
    // After the test drops its pointer, the pending delay still holds the recorder; it is released
    // only after the delay fires and reports.
    recorder.reset();
    EXPECT_FALSE(weak.expired());
    time.advance(3);
    EXPECT_EQ(trackedEvents().size(), 1u);
    EXPECT_TRUE(weak.expired());
}

TEST_F(MinimumTimeMetricRecorderTests, FacadeAndCallbackAreRequired) {
    platform::ScopedLogCapture log;
    EXPECT_THROW(MinimumTimeMetricRecorder::make(nullptr, [] { return PageNameParts{"x"}; }),
                 platform::PreconditionFailure);
    // The failed precondition is logged before the throw, naming the null parameter.
    EXPECT_TRUE(log.contains("Invalid parameter not satisfying: metrics"));
    EXPECT_THROW(MinimumTimeMetricRecorder::make(metrics, nullptr), platform::PreconditionFailure);
    EXPECT_TRUE(log.contains("Invalid parameter not satisfying: onPageBlock"));
}

TEST(VideoMetricsDetails, ThreeArgumentFormIsNotLastPlayedAndHostsFillInTheirPath) {
    auto details = VideoMetricsDetails::make(std::nullopt, NQVMetricsVideoLocationCarousel, true);
    // The three-argument form leaves isLastPlayed false.
    EXPECT_FALSE(details->isLastPlayed());
    auto lastPlayed = VideoMetricsDetails::make(std::nullopt, NQVMetricsVideoLocationCarousel, true, true);
    // Filling applies only when the details have no path. The result takes the host path, keeps
    // location and preview, and has isLastPlayed false even though the input had it true.
    auto filled = VideoMetricsDetails::detailsFilledWithHostPath(lastPlayed, {"Packages", "Platform"});
    ASSERT_TRUE(filled->pathParts());
    EXPECT_EQ(*filled->pathParts(), (PageNameParts{"Packages", "Platform"}));
    EXPECT_EQ(filled->playLocation(), NQVMetricsVideoLocationCarousel);
    EXPECT_TRUE(filled->isPreview());
    EXPECT_FALSE(filled->isLastPlayed());
    auto withPath = VideoMetricsDetails::make(PageNameParts{"Home"}, NQVMetricsVideoLocationBrowseGrid, false);
    // Details that already have a path come back as the same pointer, not a copy.
    EXPECT_EQ(VideoMetricsDetails::detailsFilledWithHostPath(withPath, {"Packages"}), withPath);
}

}  // namespace
}  // namespace nqv
