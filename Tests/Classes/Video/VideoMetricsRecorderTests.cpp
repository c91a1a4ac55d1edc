// The playback metrics recorder on the virtual clock: a scripted playback gives exactly the
// analytics and business-intelligence calls of its samples, its modes and its end.

#include <gtest/gtest.h>

#include "Classes/Video/VideoMetricsRecorder.hpp"
#include "Classes/Metrics/VideoMetricsDetails.hpp"
#include "Platform/Dispatch/RunLoop.hpp"
#include "Platform/Reactive/ApplicationNotifications.hpp"
#include "Platform/Reactive/NotificationCenter.hpp"
#include "Tests/Classes/Metrics/MetricsTestSupport.hpp"
#include "Tests/Support/ProcessState.hpp"

namespace nqv {
namespace {

using platform::analytics::AnalyticsTracker;
using testing::elementText;
using testing::FakeMetricsContext;
using testing::FakePlayback;
using testing::lastTracked;
using testing::makeMovie;

// Drives a VideoMetricsRecorder against fake playback and metrics context on the virtual clock,
// reading tracked analytics states and posted business-intelligence bodies.
class VideoMetricsRecorderTests : public ::testing::Test {
protected:
    void SetUp() override {
        // Process-wide state is reset before and after each test so tracked states and
        // notifications do not leak between tests.
        testing::ProcessState::resetAll();
        // The current item's duration is 100 s, the base for the percentage markers and the
        // seconds posted.
        playback->controls().setCurrentItem("https://cdn.example/m1.m3u8", 100);
    }
    void TearDown() override { testing::ProcessState::resetAll(); }

    // Builds the recorder for the Movies|Drama page at the browse-grid location, then clears
    // whatever creating it tracked, so tests see only what their script causes.
    std::shared_ptr<VideoMetricsRecorder> start(bool preview = false) {
        auto details = VideoMetricsDetails::make(PageNameParts{"Movies", "Drama"}, NQVMetricsVideoLocationBrowseGrid,
                                                 preview);
        auto recorder = VideoMetricsRecorder::make(context, details, playback);
        time.runUntilIdle();
        AnalyticsTracker::shared().clearTrackedStates();
        return recorder;
    }
    // The event codes tracked since the last call.
    std::vector<std::string> newEvents() {
        std::vector<std::string> events;
        const auto& states = AnalyticsTracker::shared().trackedStates();
        for (std::size_t index = seen; index < states.size(); ++index) {
            events.push_back(states[index].contextData.value("events", ""));
        }
        seen = states.size();
        return events;
    }
    // Pairs each posted body's eventType with its secondsPlayed, in posting order.
    std::vector<std::pair<std::string, std::string>> businessIntelligence() const {
        std::vector<std::pair<std::string, std::string>> events;
        for (const auto& body : *context->postedBodies) {
            events.emplace_back(elementText(body, "eventType"), elementText(body, "secondsPlayed"));
        }
        return events;
    }

    platform::VirtualTimeScope time;
    std::shared_ptr<NQVMetrics> metrics = NQVMetrics::make({});
    std::shared_ptr<FakeMetricsContext> context = std::make_shared<FakeMetricsContext>(metrics);
    std::shared_ptr<FakePlayback> playback = std::make_shared<FakePlayback>(makeMovie());
    // Index of the first tracked state not yet returned by newEvents.
    std::size_t seen = 0;
};

using Strings = std::vector<std::string>;

TEST_F(VideoMetricsRecorderTests, ScriptedPlaybackGivesExactlyItsReports) {
    auto recorder = start();
    auto& player = playback->controls();
    player.play();

    time.advance(1);  // first sample: start, no milestone at 0 %, no ping right after event5
    EXPECT_EQ(newEvents(), (Strings{"event5"}));

    player.setClosedCaptionDisplayEnabled(true);
    // Captions on for 2 s bring event35.
    time.advance(2);
    EXPECT_EQ(newEvents(), (Strings{"event35"}));

    player.setClosedCaptionDisplayEnabled(false);
    // Captions off report event36 with the 2 s they were on; moving to 10 of 100 s brings event6
    // in the same sample.
    player.setCurrentTime(10);
    time.advance(1);
    EXPECT_EQ(newEvents(), (Strings{"event36", "event6"}));
    EXPECT_EQ(lastTracked("event36")["&&products"], ";;;;event36=2");

    player.setExternalPlaybackActive(true);
    // Over 37 s of external playback only event43 appears; turning it off brings event44 with 37 s
    // in its products string and the page name joined by a bar.
    time.advance(37);
    EXPECT_EQ(newEvents(), (Strings{"event43"}));
    player.setExternalPlaybackActive(false);
    time.advance(1);
    EXPECT_EQ(newEvents(), (Strings{"event44"}));
    EXPECT_EQ(lastTracked("event44")["&&products"], ";;;;event44=37");
    EXPECT_EQ(lastTracked("event44")["PageName"], "Movies|Drama");

    // One second of casting brings event47, and ending it brings event48 with 1 s.
    context->castPlaying = true;
    time.advance(1);
    context->castPlaying = false;
    time.advance(1);
    EXPECT_EQ(newEvents(), (Strings{"event47", "event48"}));
    EXPECT_EQ(lastTracked("event48")["&&products"], ";;;;event48=1");
    // 1 + 2 + 1 + 37 + 1 + 1 + 1 = 44 s on the clock.
    double lastReport = time.now();  // 44

    player.pause();
    // One paused second, after which playback resumes.
    time.advance(1);
    player.play();
    // The ping comes at the first sample more than 1200 s after the last report.
    time.advance(1199);
    EXPECT_EQ(newEvents(), Strings{});
    time.advance(1);
    // The ping lands at 44 + 1201 = 1245 s, the first sample more than 1200 s after the last
    // report.
    EXPECT_EQ(newEvents(), (Strings{"event22"}));
    EXPECT_DOUBLE_EQ(AnalyticsTracker::shared().trackedStates().back().time, lastReport + 1201);

    player.setClosedCaptionDisplayEnabled(true);
    time.advance(30);
    EXPECT_EQ(newEvents(), (Strings{"event35"}));
    recorder->endPlaybackPressed();
    // Ending while captions are on closes the caption span first (event36 with 30 s), then reports
    // the end (event11), and measuring stops.
    EXPECT_EQ(newEvents(), (Strings{"event36", "event11"}));
    EXPECT_EQ(lastTracked("event36")["&&products"], ";;;;event36=30");
    EXPECT_FALSE(recorder->isMeasuring());

    // 44 playing samples before the pause, 1230 after it.
    EXPECT_EQ(recorder->secondsPlaying(), 1274);
    time.advance(5);
    // Once ended, five more seconds track nothing.
    EXPECT_EQ(newEvents(), Strings{});
    recorder->endPlaybackPressed();
    // A second end press tracks the caption close and the end again.
    EXPECT_EQ(newEvents(), (Strings{"event36", "event11"}));
    recorder->rewind10SecondsPressed();
    EXPECT_EQ(newEvents(), (Strings{"event15"}));

    using Pairs = std::vector<std::pair<std::string, std::string>>;
    // The player's duration (100 s) bounds the seconds sent.
    EXPECT_EQ(businessIntelligence(), (Pairs{{"1", "0"}, {"2", "100"}, {"2", "100"}, {"2", "100"}, {"2", "100"},
                                             {"3", "100"}, {"3", "100"}}));
}

// With no play at all, only the end is tracked and one body is posted: type 3 with 0 s played.
TEST_F(VideoMetricsRecorderTests, NeverPlayedSendsOnlyTheEnd) {
    auto recorder = start();
    time.advance(5);
    recorder->endPlaybackPressed();
    EXPECT_EQ(newEvents(), (Strings{"event11"}));
    ASSERT_EQ(context->postedBodies->size(), 1u);
    EXPECT_EQ(elementText(context->postedBodies->front(), "eventType"), "3");
    EXPECT_EQ(elementText(context->postedBodies->front(), "secondsPlayed"), "0");
}

// Entering the background ends the playback; the explicit end afterwards is tracked again.
TEST_F(VideoMetricsRecorderTests, EnteringTheBackgroundEndsThePlaybackOnce) {
    auto recorder = start();
    playback->controls().play();
    playback->controls().setExternalPlaybackActive(true);
    time.advance(3);
    EXPECT_EQ(newEvents(), (Strings{"event5", "event43"}));
    // The notification is posted synchronously, so the end events are there on the next read
    // without advancing the clock.
    platform::NotificationCenter::defaultCenter().post(platform::kApplicationDidEnterBackgroundNotification);
    EXPECT_EQ(newEvents(), (Strings{"event44", "event11"}));
    EXPECT_EQ(lastTracked("event44")["&&products"], ";;;;event44=3");
    time.advance(3);
    EXPECT_EQ(newEvents(), Strings{});
    recorder->endPlaybackPressed();
    EXPECT_EQ(newEvents(), (Strings{"event44", "event11"}));
    // Three seconds were spent under external playback before the background ended the playback.
    EXPECT_EQ(recorder->secondsPlayingAirplay(), 3);
}

TEST_F(VideoMetricsRecorderTests, UnknownDurationSendsZeroPercent) {
    // A NaN duration stands for an unknown length, so no percentage can be worked out.
    playback->controls().setCurrentItem("https://cdn.example/live.m3u8", std::numeric_limits<double>::quiet_NaN());
    auto recorder = start();
    playback->controls().play();
    playback->controls().setCurrentTime(50);
    time.advance(10);
    EXPECT_EQ(newEvents(), (Strings{"event5"}));
    // Even at 50 s played, no progress marker is sent when the duration is NaN.
    EXPECT_FALSE(metrics->lastProgressMarkerSent());
    recorder->endPlaybackPressed();
}

TEST_F(VideoMetricsRecorderTests, PreviewReportsThePreviewVideo) {
    auto recorder = start(true);
    playback->controls().play();
    playback->controls().setCurrentTime(30);
    time.advance(1);
    // At 30 of 100 s the preview gets event7, tracked under the preview asset's id with video type
    // "Preview".
    EXPECT_EQ(newEvents(), (Strings{"event5", "event7"}));
    EXPECT_EQ(lastTracked("event7")["AssetID"], "PA-M1");
    EXPECT_EQ(lastTracked("event7")["VideoType"], "Preview");
    ASSERT_TRUE(recorder->businessIntelligenceMetrics());
    EXPECT_TRUE(recorder->businessIntelligenceMetrics()->isPreview());
    // The business-intelligence metrics also carry the preview flag and the preview asset's
    // identifier.
    EXPECT_EQ(*recorder->businessIntelligenceMetrics()->videoAsset()->identifier(), "P-M1");
    recorder->endPlaybackPressed();
}

}  // namespace
}  // namespace nqv
