// Business-intelligence events posted to the stand-in on loopback: which events go out when,
// the rollback of a failed post, the body's values and the device cookie before every post.

#include <algorithm>

#include <gtest/gtest.h>

#include "Classes/Configuration/AppConfiguration.hpp"
#include "Classes/Metrics/BusinessIntelligenceMetrics.hpp"
#include "Classes/NQVNetworking/NQVCookieManager.hpp"
#include "Classes/NQVNetworking/NQVNetworking.hpp"
#include "Classes/Configuration/PlatformUtilities.hpp"
#include "Platform/Dispatch/RunLoop.hpp"
#include "Platform/Foundation/Precondition.hpp"
#include "Platform/Net/CookieJar.hpp"
#include "Tests/Classes/Metrics/MetricsTestSupport.hpp"
#include "Tests/Support/StandInFixture.hpp"
#include "Tools/StandIn/StandInServer.hpp"

namespace nqv {
namespace {

using testing::elementText;
using testing::makeMovie;
using testing::makeViewer;

constexpr const char* kEventPath = "/qx/NQV/bi/event";

// Path of every post; logger() posts to it and refusePosts() replaces its reply, so a refusal set
// here applies to each post the metrics object makes until the route is cleared.
class BusinessIntelligenceMetricsTests : public ::testing::Test {
protected:
    // The server pointer is static and set once for the suite, while the per-test standIn member
    // gives each test empty routes, recorded requests and cookies on that same server.
    static void SetUpTestSuite() { server = &testing::StandInFixture::server(); }

    // Posts as the catalogue does (XML body, XML reply) and notes whether the device cookie was
    // already in the jar at each post.
    BusinessIntelligenceMetrics::LogMetric logger() {
        return [this](const std::string& body) {
            // The check runs when the metrics object calls the logger, before the POST is issued,
            // so entry i records whether the "qxst" cookie existed at the moment of the i-th post,
            // in call order.
            cookieBeforePost.push_back(NQVCookieManager::getCookieForUrlString(std::nullopt, "qxst") != nullptr);
            // The returned promise is what the metrics object waits on; when the route answers 500
            // it is rejected, which FailedPostsRollTheMarkerBack relies on.
            return networking.POSTXML(server->urlFor(kEventPath), nlohmann::json::object(), body, NQVResponseTypeXML);
        };
    }
    // Waits for every post so far to reach the stand-in and for its answer to be handled.
    void settle(std::size_t expectedRequests) {
        // The request count is cumulative for the whole test, so callers pass the running total;
        // FailedPostsRollTheMarkerBack passes 2 and then 4. The second argument is the limit given
        // to runUntil.
        platform::RunLoop::main().runUntil([&] { return server->requestCount() >= expectedRequests; }, 20);
        // Reaching the count only shows the requests arrived; draining the run loop afterwards
        // lets the reply handlers run, so lastIntervalSent and the cookie jar reflect the answers.
        platform::RunLoop::main().runUntilIdle();
    }
    // (event type, seconds) of every body the stand-in received, sorted: posts made back to back
    // travel on parallel connections and may arrive in either order.
    std::vector<std::pair<std::string, std::string>> received() const {
        std::vector<std::pair<std::string, std::string>> events;
        for (const auto& request : server->requests()) {
            // A body without one of the elements gives "<missing>" from elementText, so a
            // malformed post still appears as a visibly wrong pair instead of being dropped.
            events.emplace_back(elementText(request.body, "eventType"), elementText(request.body, "secondsPlayed"));
        }
        // Pairs sort by text: ("2","300") comes before ("2","600") because '3' < '6', and
        // ("1","0") comes before any type "2".
        std::sort(events.begin(), events.end());
        return events;
    }

    // The endpoint answers every post with a server error, so the post's promise is rejected.
    static void refusePosts() {
        standin::CannedReply refusal;
        refusal.status = 500;
        refusal.contentType = "text/plain";
        refusal.body = "unavailable";
        // Stays on the shared server until clearRoutes() or the next test's fixture reset, so
        // every later post in the test is refused too.
        server->setReply("POST", kEventPath, std::move(refusal));
    }

    static standin::StandInServer* server;
    // A clean stand-in (routes, recorded requests, cookies) for each test.
    testing::StandInFixture standIn;
    NQVNetworking networking;
    std::vector<bool> cookieBeforePost;
};

standin::StandInServer* BusinessIntelligenceMetricsTests::server = nullptr;

using Received = std::vector<std::pair<std::string, std::string>>;

TEST_F(BusinessIntelligenceMetricsTests, FullProgrammeSendsStartStillWatchingAndEnd) {
    auto movie = makeMovie();
    auto metrics = BusinessIntelligenceMetrics::make(logger(), makeViewer("T-1", "ACME", "Acme", "US"),
                                                     movie->videoAsset(), false, 3600);
    metrics->videoStartedPlaybackTime();
    // Feeds every second from 1 to 619, yet only two type-2 bodies are expected, at 300 and 600:
    // one per 300-second interval crossed, not one per call.
    for (std::int64_t seconds = 1; seconds < 620; ++seconds) metrics->videoPlayingForSecondsPlaying(seconds);
    metrics->videoEndedPlaybackAfterSecondsPlaying(620);
    // Four posts: the start, the intervals at 300 and 600, and the end at 620.
    settle(4);
    EXPECT_EQ(received(), (Received{{"1", "0"}, {"2", "300"}, {"2", "600"}, {"3", "620"}}));
    EXPECT_EQ(cookieBeforePost, std::vector<bool>(4, true));

    auto requests = server->requests();
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].path, kEventPath);
    for (const auto& request : requests) {
        // Every body carries the first body's playId, so the id stays fixed for one metrics object
        // across all its events.
        EXPECT_EQ(elementText(request.body, "playId"), elementText(requests[0].body, "playId"));
    }
    const auto& body = requests[0].body;
    // With makeMovie's default key "M1", the full video is "V-M1", its asset "A-M1" and its
    // offering "O-" plus the asset, "O-A-M1".
    EXPECT_EQ(elementText(body, "assetTkey"), "A-M1");
    EXPECT_EQ(elementText(body, "offeringTkey"), "O-A-M1");
    EXPECT_EQ(elementText(body, "mediaTkey"), "V-M1");
    EXPECT_EQ(elementText(body, "userTkey"), "T-1");
    EXPECT_EQ(elementText(body, "affiliateCode"), "ACME");
    EXPECT_EQ(elementText(body, "duration"), "3600");
    EXPECT_EQ(elementText(body, "serviceCode"), AppConfiguration::serviceCode());
    EXPECT_EQ(elementText(body, "deviceCode"), PlatformUtilities::deviceCode());
    EXPECT_EQ(elementText(body, "platformCode"), "MOBILE");

    auto cookie = NQVCookieManager::getCookieForUrlString(std::nullopt, "qxst");
    ASSERT_TRUE(cookie);
    // The cookie is checked after all four posts; its value is the device identifier, with ""
    // compared when there is none, and its path is the root.
    EXPECT_EQ(cookie->value(), PlatformUtilities::deviceIdentifier().value_or(""));
    EXPECT_EQ(cookie->path(), "/");
}

TEST_F(BusinessIntelligenceMetricsTests, PreviewSendsOnlyStartAndEnd) {
    // Preview flag set and no viewer. No start call is made, yet a type-1 event at 0 seconds is
    // expected, and no type-2 event, although the loop passes 300 and 600.
    auto metrics = BusinessIntelligenceMetrics::make(logger(), nullptr, makeMovie()->previewViewAsset(), true, 3600);
    for (std::int64_t seconds = 0; seconds < 620; ++seconds) metrics->videoPlayingForSecondsPlaying(seconds);
    metrics->videoEndedPlaybackAfterSecondsPlaying(620);
    settle(2);
    EXPECT_EQ(received(), (Received{{"1", "0"}, {"3", "620"}}));
    auto body = server->requests().front().body;
    // With a null viewer, both viewer fields carry the text "User Not Logged In".
    EXPECT_EQ(elementText(body, "userTkey"), "User Not Logged In");
    EXPECT_EQ(elementText(body, "affiliateCode"), "User Not Logged In");
}

TEST_F(BusinessIntelligenceMetricsTests, FailedPostsRollTheMarkerBack) {
    auto metrics = BusinessIntelligenceMetrics::make(logger(), nullptr, makeMovie()->videoAsset(), false, 3600);
    refusePosts();
    metrics->videoStartedPlaybackTime();
    // The marker moves to 0 as soon as the start is handed to the logger, before any reply
    // arrives.
    EXPECT_EQ(metrics->lastIntervalSent(), 0);
    // Once the 500 reply rejects the promise, the marker goes back to -1, its value before the
    // start.
    platform::RunLoop::main().runUntil([&] { return metrics->lastIntervalSent() == -1; }, 20);
    EXPECT_EQ(metrics->lastIntervalSent(), -1);

    server->clearRoutes();
    // With the route cleared and the marker at -1, progress at 5 seconds makes the start be sent
    // again; settle(2) counts the refused start plus this one.
    metrics->videoPlayingForSecondsPlaying(5);
    settle(2);
    EXPECT_EQ(metrics->lastIntervalSent(), 0);

    refusePosts();
    metrics->videoPlayingForSecondsPlaying(300);
    // At 300 seconds the marker moves to interval 1 at once, and the refusal moves it back to 0.
    EXPECT_EQ(metrics->lastIntervalSent(), 1);
    platform::RunLoop::main().runUntil([&] { return metrics->lastIntervalSent() == 0; }, 20);
    EXPECT_EQ(metrics->lastIntervalSent(), 0);
    server->clearRoutes();
    // At 301 seconds interval 1 is sent again, now with 301 as secondsPlayed; the running total is
    // 4 requests.
    metrics->videoPlayingForSecondsPlaying(301);
    settle(4);
    EXPECT_EQ(metrics->lastIntervalSent(), 1);
    auto events = received();
    ASSERT_EQ(events.size(), 4u);
    // Sorted, the four bodies are ("1","0") twice, then ("2","300") and ("2","301"), so index 1 is
    // the second start and index 3 the retried interval.
    EXPECT_EQ(events[1], (std::pair<std::string, std::string>{"1", "0"}));
    EXPECT_EQ(events[3], (std::pair<std::string, std::string>{"2", "301"}));
}

TEST_F(BusinessIntelligenceMetricsTests, DurationAndSecondsAreKeptInRange) {
    struct Case {
        std::int64_t duration, seconds;
        const char* sentDuration;
        const char* sentSeconds;
    };
    auto video = makeMovie()->videoAsset();
    for (const auto& [duration, seconds, sentDuration, sentSeconds] :
         std::vector<Case>{{0, 10, "0", "0"}, {-5, 10, "0", "0"}, {100, 250, "100", "100"}, {100, -3, "100", "0"}}) {
        // A null logger is enough here, because generateRequestBodyForEvent only builds the body
        // and nothing is posted.
        auto metrics = BusinessIntelligenceMetrics::make(nullptr, nullptr, video, false, duration);
        auto body = metrics->generateRequestBodyForEvent(3, seconds);
        EXPECT_EQ(elementText(body, "duration"), sentDuration) << duration;
        EXPECT_EQ(elementText(body, "secondsPlayed"), sentSeconds) << duration << "/" << seconds;
    }
}

TEST_F(BusinessIntelligenceMetricsTests, ValuesFromRepliesAreEscapedAndNeverReadAsFormat) {
    // Each value contains an XML special character or a printf-style specifier such as %@, %d, %s
    // or %n.
    auto video = VideoAsset::videoAssetWithIdentifier("V<1>", "A&B %@ %d", "O\"1'", "HLS", 0, std::nullopt);
    auto viewer = makeViewer("</userTkey><x>", "%s%n", "Acme", std::nullopt);
    auto metrics = BusinessIntelligenceMetrics::make(nullptr, viewer, video, false, 10);
    auto body = metrics->generateRequestBodyForEvent(1, 0);
    // The five XML special characters are sent as the entities &lt; &gt; &amp; &quot; &apos;;
    // format specifiers are sent as literal text.
    EXPECT_EQ(elementText(body, "mediaTkey"), "V&lt;1&gt;");
    EXPECT_EQ(elementText(body, "assetTkey"), "A&amp;B %@ %d");
    EXPECT_EQ(elementText(body, "offeringTkey"), "O&quot;1&apos;");
    EXPECT_EQ(elementText(body, "userTkey"), "&lt;/userTkey&gt;&lt;x&gt;");
    EXPECT_EQ(elementText(body, "affiliateCode"), "%s%n");
}

TEST_F(BusinessIntelligenceMetricsTests, PlayIdsDifferBetweenPlaybacksAndAVideoIsRequired) {
    auto video = makeMovie()->videoAsset();
    auto first = BusinessIntelligenceMetrics::make(nullptr, nullptr, video, false, 10);
    auto second = BusinessIntelligenceMetrics::make(nullptr, nullptr, video, false, 10);
    // Reading playId twice gives the same value, while a second object made from the same video
    // gets a different one.
    EXPECT_EQ(first->playId(), first->playId());
    EXPECT_NE(first->playId(), second->playId());
    // A null video fails the precondition in make and throws PreconditionFailure instead of
    // returning an object.
    EXPECT_THROW(BusinessIntelligenceMetrics::make(nullptr, nullptr, nullptr, false, 10), platform::PreconditionFailure);
}

}  // namespace
}  // namespace nqv
