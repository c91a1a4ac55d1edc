// The video-quality monitoring session: the customer key from configuration, one open session at
// a time, the content information and tags, and the reports posted to the stand-in.

#include <gtest/gtest.h>

#include "Classes/Configuration/AppConfiguration.hpp"
#include "Classes/NQVNetworking/NQVNetworking.hpp"
#include "Classes/Video/VideoQualityMonitor.hpp"
#include "Platform/AV/ControllablePlayer.hpp"
#include "Platform/Analytics/AnalyticsTracker.hpp"
#include "Platform/Analytics/ReportPoster.hpp"
#include "Platform/Analytics/VideoQualityClient.hpp"
#include "Platform/Analytics/VideoQualitySession.hpp"
#include "Platform/Dispatch/RunLoop.hpp"
#include "Platform/Net/Reachability.hpp"
#include "Tests/Classes/Metrics/MetricsTestSupport.hpp"
#include "Tests/Support/StandInFixture.hpp"
#include "Tools/StandIn/StandInServer.hpp"

namespace nqv {
namespace {

using platform::analytics::VideoQualityClient;
using testing::makeEpisode;
using testing::makeMovie;
using testing::makeViewer;

// Builds a monitor on a recording client, so each call the monitor makes shows up as a named event
// in `client->events()`.
class VideoQualityMonitorTests : public ::testing::Test {
protected:
    void SetUp() override {
        // The item's URL carries credentials, a port, a query and a fragment, all of which the
        // content information must strip.
        player->setCurrentItem("https://user:pw@cdn.example.com:8443/vod/m1/master.m3u8?token=secret#t=5", 100);
        monitor->initializeVideoAnalytics();
    }
    // Shortcut to the tags of the content information for an asset's main video asset.
    VideoQualityMonitor::Tags tagsFor(const std::shared_ptr<const FeatureDataModel>& asset,
                                      const std::shared_ptr<const UserDataModel>& user, bool preview) {
        return monitor->contentInfoForPlayer(player, asset, asset->videoAsset(), user, preview)->tags();
    }

    std::shared_ptr<VideoQualityClient> client = VideoQualityClient::make();
    std::shared_ptr<VideoQualityMonitor> monitor = VideoQualityMonitor::make(client);
    std::shared_ptr<platform::av::ControllablePlayer> player = std::make_shared<platform::av::ControllablePlayer>();
};

TEST_F(VideoQualityMonitorTests, CustomerKeyComesFromConfigurationAndTraceIsOff) {
    EXPECT_FALSE(AppConfiguration::videoQualityProduction());
    EXPECT_FALSE(AppConfiguration::videoQualityInternational());
    ASSERT_TRUE(AppConfiguration::videoQualityCustomerKey());
    EXPECT_EQ(monitor->customerId(), *AppConfiguration::videoQualityCustomerKey());
    // The customer key is 40 characters of lowercase hexadecimal, the same value the client was
    // initialised with.
    EXPECT_EQ(monitor->customerId().size(), 40u);
    EXPECT_EQ(monitor->customerId().find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(client->customerKey(), monitor->customerId());
    EXPECT_FALSE(client->isTraceEnabled());
    // No monitoring session exists until one is started.
    EXPECT_FALSE(monitor->monitoringSession());
}

TEST_F(VideoQualityMonitorTests, StartingAgainClosesTheOpenSessionFirst) {
    auto movie = makeMovie();
    monitor->startMonitoringSession(player, movie, movie->videoAsset(), nullptr, false);
    auto first = monitor->monitoringSession();
    ASSERT_TRUE(first);
    // Starting a second time pauses and cleans up the first session before creating the next, so
    // only one session is open at a time.
    monitor->startMonitoringSession(player, movie, movie->videoAsset(), nullptr, false);
    EXPECT_TRUE(first->isPaused());
    EXPECT_TRUE(first->isCleanedUp());
    EXPECT_EQ(client->openSessionCount(), 1);
    monitor->stopMonitoringSession();
    // The second stop has nothing left to close; the event list below shows no extra pause or
    // cleanup for it.
    monitor->stopMonitoringSession();
    EXPECT_FALSE(monitor->monitoringSession());
    EXPECT_EQ(client->openSessionCount(), 0);
    std::vector<std::string> names;
    for (const auto& event : client->events()) names.push_back(event.name);
    // initialize and setTrace come from the fixture's setup; each session then runs create, pause,
    // cleanup.
    EXPECT_EQ(names, (std::vector<std::string>{"initialize", "setTrace", "createSession", "pauseMonitoring",
                                               "cleanupSession", "createSession", "pauseMonitoring",
                                               "cleanupSession"}));
}

TEST_F(VideoQualityMonitorTests, ContentInformationOfAMovieForASignedInViewer) {
    auto movie = makeMovie();
    auto viewer = makeViewer("T-9", "ACME", "Acme", "MX");
    auto info = monitor->contentInfoForPlayer(player, movie, movie->videoAsset(), viewer, false);
    EXPECT_EQ(info->assetName(), "The Movie");
    EXPECT_EQ(info->viewerId(), "T-9");
    EXPECT_EQ(info->cdnName(), "LEVEL3");
    EXPECT_EQ(info->playerName(), "NQV QX");
    // Only scheme, host and path remain of the item's URL.
    EXPECT_EQ(info->streamUrl(), "https://cdn.example.com/vod/m1/master.m3u8");
    auto tags = info->tags();
    // A movie has no series, episode or season, so those tags read "N/A".
    for (const char* tag : {"series", "episode", "season"}) EXPECT_EQ(tags[tag], "N/A") << tag;
    EXPECT_EQ(tags["affiliate"], "ACME");
    EXPECT_EQ(tags["countryCode"], "MX");
    EXPECT_EQ(tags["viewerId"], "T-9");
    EXPECT_EQ(tags["assetTkey"], *movie->item()->identifier());
    EXPECT_EQ(tags["show"], "The Movie");
    EXPECT_EQ(tags["mediaTkey"], "V-M1");
    EXPECT_EQ(tags["language"], "English");
    EXPECT_EQ(tags["profile"], "HLS");
    EXPECT_EQ(tags["videoType"], "FEATURE");
    EXPECT_EQ(tags["playerType"], "iOS Player");
    EXPECT_EQ(tags["siteID"], "USA");
    EXPECT_EQ(tags["appName"], "NQV QX");
    // Both connection tags carry the same value.
    EXPECT_EQ(tags["c3.device.conn"], tags["connection"]);
}

TEST_F(VideoQualityMonitorTests, EpisodeNumbersOnlyWithAnEpisodeIdentity) {
    struct Case {
        std::int64_t episode, season;
        std::optional<std::string> seriesName, seasonName;
        const char* episodeTag;
        const char* seasonTag;
        const char* seriesTag;
    };
    // An episode number above 0 gives numeric episode and season tags; with 0 they are "N/A"
    // unless a season name is present, in which case "0" and "2" appear. The series tag needs a
    // series name.
    for (const auto& c : std::vector<Case>{{3, 2, "The Show", "Season 2", "3", "2", "The Show"},
                                           {3, 2, std::nullopt, std::nullopt, "3", "2", "N/A"},
                                           {0, 2, std::nullopt, std::nullopt, "N/A", "N/A", "N/A"},
                                           {0, 2, std::nullopt, "Season 2", "0", "2", "N/A"}}) {
        auto episode = makeEpisode("E1", "Pilot", c.episode, c.season, c.seriesName, c.seasonName);
        ASSERT_TRUE(episode);
        auto tags = tagsFor(episode, nullptr, false);
        EXPECT_EQ(tags["episode"], c.episodeTag) << c.episode;
        EXPECT_EQ(tags["season"], c.seasonTag) << c.episode;
        EXPECT_EQ(tags["series"], c.seriesTag) << c.episode;
    }
}

TEST_F(VideoQualityMonitorTests, PreviewWithoutViewer) {
    auto movie = makeMovie();
    auto info = monitor->contentInfoForPlayer(player, movie, movie->previewViewAsset(), nullptr, true);
    // With no viewer the viewer id is empty, and affiliate, country code and viewer id tags read
    // "N/A".
    EXPECT_FALSE(info->viewerId());
    auto tags = info->tags();
    EXPECT_EQ(tags["videoType"], "PREVIEW");
    for (const char* tag : {"affiliate", "countryCode", "viewerId"}) EXPECT_EQ(tags[tag], "N/A") << tag;
    EXPECT_EQ(tags["profile"], "HLS");  // "HLS_PREVIEW" up to its first "_"

    // A type with no underscore is used whole as the profile.
    auto noType = VideoAsset::videoAssetWithIdentifier("V", "A", "O", "PLAIN", 0, std::nullopt);
    EXPECT_EQ(monitor->contentInfoForPlayer(player, movie, noType, nullptr, true)->tags().at("profile"), "PLAIN");
    player->removeCurrentItem();
    // Once the player has no current item, the content information has no stream URL.
    EXPECT_FALSE(monitor->contentInfoForPlayer(player, movie, noType, nullptr, true)->streamUrl());
}

TEST_F(VideoQualityMonitorTests, ConnectionTagsFollowTheNetwork) {
    // The networking class reads the monitor only once it has started it.
    (void)NQVNetworking::hasConnection();
    auto& reachability = platform::net::Reachability::shared();
    // The forced status is restored after the cases so other tests see the network as before.
    auto previous = reachability.forcedStatus();
    struct Case {
        platform::net::ReachabilityStatus status;
        const char* text;
    };
    for (const auto& [status, text] :
         std::vector<Case>{{platform::net::ReachabilityStatus::ReachableViaWWAN, "3G"},
                           {platform::net::ReachabilityStatus::ReachableViaWiFi, "WiFi"},
                           {platform::net::ReachabilityStatus::NotReachable, "WiFi"}}) {
        reachability.setForcedStatus(status);
        // Lets the status change be delivered before the tags are read.
        platform::RunLoop::main().runUntilIdle();
        auto tags = tagsFor(makeMovie(), nullptr, false);
        EXPECT_EQ(tags["c3.device.conn"], text);
        EXPECT_EQ(tags["connection"], text);
    }
    reachability.setForcedStatus(previous);
    platform::RunLoop::main().runUntilIdle();
}

TEST(VideoQualityCleanURL, KeepsSchemeHostAndPathOnly) {
    // Credentials, port, query and fragment are dropped; a URL with no path gets "/" as its path,
    // and text that is not a URL gives no value.
    EXPECT_EQ(cleanURLString("http://a:b@host.example:8080/p/q.m3u8?x=1#f"), "http://host.example/p/q.m3u8");
    EXPECT_EQ(cleanURLString("https://host.example"), "https://host.example/");
    EXPECT_FALSE(cleanURLString("not a url"));
}

TEST(AnalyticsReports, AreAcceptedByTheStandInOnLoopback) {
    // A local server on loopback receives both kinds of report.
    testing::StandInFixture standIn;
    auto& server = standIn.server();
    auto& tracker = platform::analytics::AnalyticsTracker::shared();
    // The shared tracker is reset before and after so its endpoint and counts do not carry into
    // other tests.
    tracker.resetForTesting();
    tracker.setEndpoint(server.urlFor("/metrics/analytics"));
    tracker.trackState("Movies", {{"events", "event1"}, {"PageName", "Movies"}});

    auto client = VideoQualityClient::make();
    client->setEndpoint(server.urlFor("/metrics/videoquality"));
    // Initialising the client posts an "initialize" event to its endpoint.
    client->initialize("0123456789abcdef0123456789abcdef01234567");

    // Waits until each poster has delivered exactly one report.
    platform::RunLoop::main().runUntil(
        [&] { return tracker.poster()->deliveredCount() == 1 && client->poster()->deliveredCount() == 1; }, 20);
    EXPECT_EQ(tracker.poster()->deliveredCount(), 1);
    EXPECT_EQ(client->poster()->deliveredCount(), 1);
    auto requests = server.requests();
    // One request from each poster; every body must parse as JSON and be POSTed to its own path.
    ASSERT_EQ(requests.size(), 2u);
    for (const auto& request : requests) {
        EXPECT_EQ(request.method, "POST");
        auto body = nlohmann::json::parse(request.body, nullptr, false);
        ASSERT_FALSE(body.is_discarded());
        if (request.path == "/metrics/analytics") {
            EXPECT_EQ(body["state"], "Movies");
            EXPECT_EQ(body["contextData"]["events"], "event1");
        } else {
            EXPECT_EQ(request.path, "/metrics/videoquality");
            EXPECT_EQ(body["event"], "initialize");
        }
    }
    tracker.resetForTesting();
}

}  // namespace
}  // namespace nqv
