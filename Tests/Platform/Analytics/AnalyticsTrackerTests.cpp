// The analytics library stand-ins: what they record, how they read their configuration, and the
// monitoring session's life.

#include <fstream>

#include <gtest/gtest.h>

#include "Platform/AV/ControllablePlayer.hpp"
#include "Platform/Analytics/AnalyticsTracker.hpp"
#include "Platform/Analytics/ReportPoster.hpp"
#include "Platform/Analytics/VideoQualityClient.hpp"
#include "Platform/Analytics/VideoQualitySession.hpp"
#include "Platform/Dispatch/RunLoop.hpp"
#include "Platform/Foundation/FileLocations.hpp"
#include "Platform/Foundation/SystemLog.hpp"

namespace platform::analytics {
namespace {

// Parent folders are created first. The ofstream is a temporary, so it is flushed and closed at
// the end of its statement, before the path is returned.
std::string writeFile(const std::string& name, const std::string& contents) {
    auto path = platform::dataDirectory() / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << contents;
    return path.string();
}

class AnalyticsTrackerTests : public ::testing::Test {
protected:
    // The tracker is a shared instance, so resetting it before and after keeps states and
    // configuration from leaking between tests.
    void SetUp() override { tracker.resetForTesting(); }
    void TearDown() override { tracker.resetForTesting(); }
    AnalyticsTracker& tracker = AnalyticsTracker::shared();
    VirtualTimeScope time;
};

TEST_F(AnalyticsTrackerTests, RecordsEveryStateWithItsDataAndTime) {
    tracker.trackState("Home", {{"events", "event1"}});
    time.advance(2.5);
    tracker.trackState("Search", {{"events", "event20"}});
    ASSERT_EQ(tracker.trackedStates().size(), 2u);
    EXPECT_EQ(tracker.trackedStates()[0].state, "Home");
    EXPECT_EQ(tracker.trackedStates()[1].contextData["events"], "event20");
    // Times come from the virtual clock, so the second state is stamped exactly 2.5.
    EXPECT_DOUBLE_EQ(tracker.trackedStates()[1].time, 2.5);
    // No configuration was loaded, so there is no poster.
    EXPECT_FALSE(tracker.poster());
}

TEST_F(AnalyticsTrackerTests, ConfigurationFileNamesTheEndpoint) {
    struct Case {
        std::string contents;
        bool configured;
        std::optional<std::string> endpoint;
    };
    // A string endpoint configures the tracker and yields a poster. An empty or non-string
    // endpoint still configures it, but gives no endpoint and no poster. A top-level array, or
    // text that is not JSON, leaves it unconfigured.
    for (const auto& [contents, configured, endpoint] : std::vector<Case>{
             {R"({"analytics": {"reportSuite": "s", "endpoint": "http://127.0.0.1:1/metrics/analytics"}})", true,
              "http://127.0.0.1:1/metrics/analytics"},
             {R"({"analytics": {"reportSuite": "s", "endpoint": ""}})", true, std::nullopt},
             {R"({"analytics": {"endpoint": 5}})", true, std::nullopt},
             {R"([1, 2])", false, std::nullopt},
             {"not json", false, std::nullopt}}) {
        platform::ScopedLogCapture log;
        tracker.overrideConfigPath(writeFile("analytics/config.json", contents));
        EXPECT_EQ(tracker.isConfigured(), configured) << contents;
        EXPECT_EQ(tracker.endpoint(), endpoint) << contents;
        EXPECT_EQ(tracker.poster() != nullptr, endpoint.has_value());
    }
    platform::ScopedLogCapture log;
    // A missing file leaves the tracker unconfigured, yet trackState still records the state.
    tracker.overrideConfigPath((platform::dataDirectory() / "missing.json").string());
    EXPECT_FALSE(tracker.isConfigured());
    tracker.trackState("Home", nlohmann::json::object());
    EXPECT_EQ(tracker.trackedStates().size(), 1u);
}

TEST(VideoQualityClient, SessionsNeedInitialisationAndEndOnce) {
    auto client = VideoQualityClient::make();
    auto player = std::make_shared<platform::av::ControllablePlayer>();
    platform::ScopedLogCapture log;
    // Before initialize, no session is created and no event is recorded.
    EXPECT_FALSE(client->createSession(player, VideoQualityContentInfo("Movie")));
    EXPECT_TRUE(client->events().empty());

    client->initialize("0123456789abcdef0123456789abcdef01234567");
    auto session = client->createSession(player, VideoQualityContentInfo("Movie"));
    ASSERT_TRUE(session);
    EXPECT_EQ(session->player(), player);
    EXPECT_EQ(session->contentInfo().assetName(), "Movie");
    session->pauseMonitoring();
    // cleanup is called twice, and afterwards no session is counted as open.
    session->cleanup();
    session->cleanup();
    EXPECT_EQ(client->openSessionCount(), 0);
    ASSERT_EQ(client->events().size(), 4u);
    // Index 1 is the event that carries the content info given to createSession.
    EXPECT_EQ(client->events()[1].details["contentInfo"]["assetName"], "Movie");
    // Trace output is off until turned on, and never carries the key.
    EXPECT_FALSE(log.contains("Video quality:"));
    client->setTraceEnabled(true);
    EXPECT_TRUE(log.contains("Video quality: setTrace"));
    // The trace output must not contain even the first 16 characters of the key passed to
    // initialize.
    EXPECT_FALSE(log.contains("0123456789abcdef"));
}

TEST(ControllablePlayer, HasNoTimesWithoutAnItem) {
    platform::av::ControllablePlayer player;
    EXPECT_TRUE(std::isnan(player.currentTime()));
    EXPECT_FALSE(player.currentItemURL());
    player.setCurrentItem("http://x/y.m3u8", 60);
    player.setCurrentTime(12);
    player.play();
    EXPECT_EQ(player.rate(), 1.0f);
    EXPECT_EQ(player.duration(), 60);
    EXPECT_EQ(player.currentTime(), 12);
    player.removeCurrentItem();
    // Removing the item brings the duration back to NaN.
    EXPECT_TRUE(std::isnan(player.duration()));
}

}  // namespace
}  // namespace platform::analytics
