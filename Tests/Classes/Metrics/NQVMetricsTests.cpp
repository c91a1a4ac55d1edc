// The analytics facade: the tracking call's layers, milestones and ping on the virtual clock,
// campaign, registration points and the preconditions.

#include <functional>

#include <gtest/gtest.h>

#include "Classes/Context/ApplicationContext.hpp"
#include "Classes/Session/QXSession.hpp"
#include "Classes/Metrics/BusinessIntelligenceMetrics.hpp"
#include "Classes/Metrics/MinimumTimeMetricRecorder.hpp"
#include "Classes/Metrics/NQVMetrics.hpp"
#include "Platform/Dispatch/RunLoop.hpp"
#include "Platform/Foundation/Precondition.hpp"
#include "Platform/Foundation/SystemLog.hpp"
#include "Tests/Classes/Metrics/MetricsTestSupport.hpp"
#include "Tests/Support/OtherThread.hpp"
#include "Tests/Support/ProcessState.hpp"

namespace nqv {
namespace {

using platform::analytics::AnalyticsTracker;
using testing::lastTracked;
using testing::makeEpisode;
using testing::makeMovie;
using testing::trackedEvents;
using Events = std::vector<std::pair<std::string, std::string>>;

class NQVMetricsTests : public ::testing::Test {
protected:
    void SetUp() override {
        // Resetting before creating the facade means the tracker's configuration and shared data
        // come from this fresh facade.
        testing::ProcessState::resetAll();
        metrics = NQVMetrics::make({});
    }
    void TearDown() override { testing::ProcessState::resetAll(); }

    platform::VirtualTimeScope time;
    std::shared_ptr<NQVMetrics> metrics;
    std::shared_ptr<const MovieDataModel> movie = makeMovie();
};

TEST_F(NQVMetricsTests, CreationPointsTheLibraryAtItsConfigurationAndStartsSignedOut) {
    ASSERT_TRUE(AnalyticsTracker::shared().configurationPath());
    EXPECT_TRUE(AnalyticsTracker::shared().isConfigured());
    // The shared context data starts signed out, with platform and service set and no UserID key.
    EXPECT_EQ(metrics->sharedContextData().at("LoggedInOut"), "Logged-Out");
    EXPECT_EQ(metrics->sharedContextData().at("Platform"), "Mobile");
    EXPECT_EQ(metrics->sharedContextData().at("Service"), "NQV");
    EXPECT_EQ(metrics->sharedContextData().count("UserID"), 0u);
    EXPECT_TRUE(trackedEvents().empty());
}

TEST_F(NQVMetricsTests, PagePathGivesPageNameCategoryAndSubCategory) {
    // A one-part path sets PageName, hier1 and Category to that part and leaves SubCategory out.
    metrics->onPage({"Movies"});
    auto one = lastTracked("event1");
    EXPECT_EQ(one["PageName"], "Movies");
    EXPECT_EQ(one["hier1"], "Movies");
    EXPECT_EQ(one["Category"], "Movies");
    EXPECT_FALSE(one.contains("SubCategory"));

    // Parts are joined with "|" for PageName; Category is the first part and SubCategory the
    // second, while the third appears only in PageName.
    metrics->onPage({"Movies", "Drama", "Classics"});
    auto three = lastTracked("event1");
    EXPECT_EQ(three["PageName"], "Movies|Drama|Classics");
    EXPECT_EQ(three["Category"], "Movies");
    EXPECT_EQ(three["SubCategory"], "Drama");
    EXPECT_EQ(three["LoggedInOut"], "Logged-Out");
    // The tracked state name equals the full PageName.
    EXPECT_EQ(AnalyticsTracker::shared().trackedStates().back().state, "Movies|Drama|Classics");
}

TEST_F(NQVMetricsTests, PropertiesReplaceEarlierValuesForThatCallOnly) {
    metrics->onCollectionPage({"Packages", "Platform"});
    // "collection" is the last part; a property named like a shared key wins for the call.
    EXPECT_EQ(lastTracked("event1")["collection"], "Platform");
    metrics->viewFaqQuestion("Mobile");
    auto faq = lastTracked("event1");
    EXPECT_EQ(faq["PageName"], "Settings|FAQ|Mobile");
    EXPECT_EQ(faq["FAQ"], "Mobile");
    // The call-specific property did not change the shared context data; "Platform" is still
    // "Mobile" after both calls.
    EXPECT_EQ(metrics->sharedContextData().at("Platform"), "Mobile");
}

TEST_F(NQVMetricsTests, CampaignTravelsWithTheNextCallOnly) {
    struct Case {
        std::optional<std::string> url;
        std::optional<std::string> campaign;
    };
    // Only a non-empty "camp" parameter sets a campaign; another parameter name, an empty value or
    // no URL leaves none.
    for (const auto& [url, campaign] : std::vector<Case>{{"nqvqx://open?camp=spring", "spring"},
                                                        {"nqvqx://open?campaign=x", std::nullopt},
                                                        {"nqvqx://open?camp=", std::nullopt},
                                                        {std::nullopt, std::nullopt}}) {
        metrics->extractCampaignFromURL(url);
        metrics->searchStarted();
        auto data = lastTracked("event20");
        if (campaign) {
            EXPECT_EQ(data["CampaignValue"], *campaign);
        } else {
            EXPECT_FALSE(data.contains("CampaignValue")) << url.value_or("(none)");
        }
        // The campaign is consumed by the first tracked call, so the next searchStarted carries
        // none.
        metrics->searchStarted();
        EXPECT_FALSE(lastTracked("event20").contains("CampaignValue"));
    }
}

TEST_F(NQVMetricsTests, MilestonesTakenAlone) {
    struct Case {
        std::int64_t percent;
        std::optional<std::string> event;
    };
    for (const auto& [percent, event] : std::vector<Case>{
             {5, std::nullopt}, {6, "event6"}, {25, "event6"}, {26, "event7"}, {95, "event9"}, {96, "event10"}}) {
        AnalyticsTracker::shared().clearTrackedStates();
        auto fresh = NQVMetrics::make({});
        // Reporting a page first puts the watching call within 1200 seconds of a report, so no
        // event22 ping is added to the expected list.
        fresh->onPage({"Movies"});  // a recent report: no ping
        fresh->watching(movie, false, NQVMetricsVideoLocationBrowseGrid, percent, {"Movies"});
        Events expected = {{"event1", "Movies"}};
        if (event) expected.emplace_back(*event, "Movies");
        EXPECT_EQ(trackedEvents(), expected) << percent;
    }
}

TEST_F(NQVMetricsTests, OnlyTheHighestMilestonePassedIsSentAndRewindingSendsAgain) {
    metrics->onPage({"Movies"});
    // 10 sends event6, then 60 jumps straight to event8 without event7. 70 and 74 stay in the same
    // band and send nothing. Rewinding to 30 sends event7, and 60 sends event8 again.
    for (std::int64_t percent : {10, 60, 70, 74, 30, 60}) {
        metrics->watching(movie, false, NQVMetricsVideoLocationCarousel, percent, {"Movies"});
    }
    Events expected = {{"event1", "Movies"}, {"event6", "Movies"}, {"event8", "Movies"},
                       {"event7", "Movies"}, {"event8", "Movies"}};
    EXPECT_EQ(trackedEvents(), expected);
    auto data = lastTracked("event8");
    EXPECT_EQ(data["PlayLocation"], "carousel");
    EXPECT_EQ(data["VideoType"], "Full Length");
    // The movie's language "English" is reported as "ENG".
    EXPECT_EQ(data["VideoLanguage"], "ENG");
    EXPECT_EQ(data["VideoTitle"], "The Movie");
    EXPECT_EQ(data["FullVideoTitle"], "The Movie");
    EXPECT_EQ(data["VideoMPAARating"], "PG-13");
    EXPECT_EQ(data["AssetID"], "A-M1");
    EXPECT_EQ(data["PageViewedBeforeStream"], "Movies");
}

TEST_F(NQVMetricsTests, SwitchingToThePreviewChangesTheAssetAndClearsTheMilestone) {
    metrics->onPage({"Movies"});
    metrics->watching(movie, false, NQVMetricsVideoLocationBrowseGrid, 30, {"Movies"});
    metrics->watching(movie, true, NQVMetricsVideoLocationBrowseGrid, 30, {"Movies"});
    // The preview switch changes the asset to the preview's "PA-M1" and clears the milestone. So
    // 30 percent sends event7 again: page, full-video event7 and preview event7 make three.
    EXPECT_EQ(metrics->watchingAssetID(), "PA-M1");
    auto preview = lastTracked("event7");
    EXPECT_EQ(preview["VideoType"], "Preview");
    EXPECT_EQ(preview["AssetID"], "PA-M1");
    EXPECT_EQ(trackedEvents().size(), 3u);
}

TEST_F(NQVMetricsTests, PingGoesAfterStrictlyMoreThan1200SecondsWithoutAReport) {
    metrics->watching(movie, false, NQVMetricsVideoLocationBrowseGrid, 0, {"Player"});
    // With no earlier report, the first watching call pings at once; 0 percent adds no milestone.
    EXPECT_EQ(trackedEvents(), (Events{{"event22", "Player"}}));  // nothing tracked before
    time.advance(1200);
    metrics->watching(movie, false, NQVMetricsVideoLocationBrowseGrid, 0, {"Player"});
    // Exactly 1200 seconds since the last report is not enough for a ping.
    EXPECT_EQ(trackedEvents().size(), 1u);
    time.advance(0.5);
    metrics->watching(movie, false, NQVMetricsVideoLocationBrowseGrid, 0, {"Player"});
    // At 1200.5 seconds the second ping goes out; pings carry none of the video fields.
    EXPECT_EQ(trackedEvents(), (Events{{"event22", "Player"}, {"event22", "Player"}}));
    auto ping = lastTracked("event22");
    EXPECT_FALSE(ping.contains("AssetID"));
    EXPECT_FALSE(ping.contains("VideoTitle"));
    EXPECT_EQ(ping["LoggedInOut"], "Logged-Out");
}

TEST_F(NQVMetricsTests, EpisodeFullTitleAndSpanishVersion) {
    auto episode = makeEpisode("E3", "Pilot", 3, 1, "The Show", "Season 1");
    metrics->startedVideo(episode, false, NQVMetricsVideoLocationProductInfo, {"Series"});
    auto data = lastTracked("event5");
    // The episode's full title is "Episode <number> - <title>", here number 3 and title "Pilot";
    // the short title is the title alone.
    EXPECT_EQ(data["FullVideoTitle"], "Episode 3 - Pilot");
    EXPECT_EQ(data["VideoTitle"], "Pilot");
    EXPECT_EQ(data["PlayLocation"], "productInfo");

    testing::MovieOptions spanish;
    spanish.mediaVersion = "SPN";
    spanish.key = "M2";
    metrics->finishedVideo(makeMovie(spanish), false, NQVMetricsVideoLocationBrowseGrid, {"Movies"});
    // The chosen video is version 0; a Spanish-only programme has none chosen and reports ENG.
    EXPECT_EQ(lastTracked("event11")["VideoLanguage"], "ENG");
}

TEST_F(NQVMetricsTests, ModeStopEventsCarryTheirProductsValue) {
    metrics->airplayStopForVideo(movie, {"Player"}, 37);
    // Stop events carry the duration in "&&products" as ";;;;eventNN=value", with their own event
    // number.
    EXPECT_EQ(lastTracked("event44")["&&products"], ";;;;event44=37");
    EXPECT_EQ(lastTracked("event44")["VideoTitle"], "The Movie");
    metrics->closedCaptioningStopForVideo(movie, {"Player"}, 12);
    EXPECT_EQ(lastTracked("event36")["&&products"], ";;;;event36=12");
    metrics->chromecastStopForVideo(movie, {"Player"}, 5);
    EXPECT_EQ(lastTracked("event48")["&&products"], ";;;;event48=5");
    metrics->airplayStartForVideo(movie, {"Player"});
    // Start events carry no "&&products" value.
    EXPECT_FALSE(lastTracked("event43").contains("&&products"));
}

TEST_F(NQVMetricsTests, RegistrationPointsAndTheirPreconditions) {
    platform::ScopedLogCapture log;
    metrics->onPage({"Sign In"}, NQVMetricsRegistrationPointProviderIFrame, "Acme Cable");
    // The provider iFrame point appends " iFrame" to the provider name. The not-authorized point,
    // at 706, puts the name before "_Not Authorized Page".
    EXPECT_EQ(lastTracked("event1")["RegistrationPoints"], "Acme Cable iFrame");
    metrics->onPage({"Sign In"}, NQVMetricsRegistrationPointSignInPage);
    EXPECT_EQ(lastTracked("event1")["RegistrationPoints"], "Sign In Page");
    // A provider name that looks like a format is only data.
    metrics->onPage({"Sign In"}, NQVMetricsRegistrationPointNotAuthorizedPage, "%@%d");
    EXPECT_EQ(lastTracked("event1")["RegistrationPoints"], "%@%d_Not Authorized Page");

    // A point that needs a provider name throws without one, and a point that takes none throws
    // when given one; each logs its reason.
    EXPECT_THROW(metrics->onPage({"Sign In"}, NQVMetricsRegistrationPointProviderIFrame), platform::PreconditionFailure);
    EXPECT_TRUE(log.contains("called registrationPoint with point needing affiliate name but without one"));
    EXPECT_THROW(metrics->onPage({"Sign In"}, NQVMetricsRegistrationPointSignInPage, "Acme"),
                 platform::PreconditionFailure);
    EXPECT_TRUE(log.contains("called registrationPoint with point NOT needing affiliate name but with one"));
    // Values outside the known registration points and video locations fail a precondition, 21 and
    // 3 among them.
    EXPECT_THROW(NQVMetrics::stringForRegistrationPoint(21), platform::PreconditionFailure);
    EXPECT_THROW(NQVMetrics::stringForVideoLocation(3), platform::PreconditionFailure);
    EXPECT_TRUE(log.contains("unknown location type"));
}

TEST_F(NQVMetricsTests, CallPreconditions) {
    platform::ScopedLogCapture log;
    // Each of these four calls throws before tracking, so the record stays empty at 727.
    EXPECT_THROW(metrics->onPage(PageNameParts{}), platform::PreconditionFailure);
    EXPECT_TRUE(log.contains("Invalid parameter not satisfying: pageNameParts.count > 0"));
    EXPECT_THROW(metrics->addedToWatchListAssetId(std::nullopt), platform::PreconditionFailure);
    EXPECT_TRUE(log.contains("Invalid parameter not satisfying: assetId"));
    auto item = movie->item();
    EXPECT_THROW(metrics->searchResultSelected(item, std::nullopt, "x"), platform::PreconditionFailure);
    EXPECT_THROW(metrics->searchResultSelected(nullptr, "x", "x"), platform::PreconditionFailure);
    EXPECT_TRUE(trackedEvents().empty());

    metrics->searchResultSelected(item, "Über Drama", "The MOVIE");
    auto data = lastTracked("event18");
    // Both search terms are lowercased, including the non-ASCII "Ü".
    EXPECT_EQ(data["SearchTermTyped"], "über drama");
    EXPECT_EQ(data["SearchTermClicked"], "the movie");
    EXPECT_EQ(data["PageName"], "Search");
    metrics->selectedItem(item, 4, {"Home"});
    // AssetPosition is stored as a number, and AssetID is the item's identifier.
    EXPECT_EQ(lastTracked("event1")["AssetPosition"], 4);
    EXPECT_EQ(lastTracked("event1")["AssetID"], *item->identifier());
}

TEST_F(NQVMetricsTests, RecordersRefuseCallsFromOtherThreadsAndReportNothing) {
    // Recorder and reporter are made here on the main thread; only their calls are sent to another
    // thread.
    auto recorder = MinimumTimeMetricRecorder::make(metrics, [] { return PageNameParts{"Movies"}; });
    std::vector<std::string> bodies;
    auto reporter = BusinessIntelligenceMetrics::make(
        [&bodies](const std::string& body) {
            bodies.push_back(body);
            return Promise<NQVNetworkingResponsePtr>::fulfilled(nullptr);
        },
        nullptr, movie->videoAsset(), false, 3600);
    struct Case {
        const char* name;
        std::function<void()> call;
    };
    const Case cases[] = {
        {"onPage", [&] { metrics->onPage({"Movies"}); }},
        {"startedVideo", [&] { metrics->startedVideo(movie, false, NQVMetricsVideoLocationCarousel, {"Movies"}); }},
        {"searchStarted", [&] { metrics->searchStarted(); }},
        {"extractCampaignFromURL", [&] { metrics->extractCampaignFromURL("nqv://open?camp=spring"); }},
        {"refreshSharedProperties", [&] { metrics->refreshSharedProperties(false); }},
        {"startDelayTimer", [&] { recorder->startDelayTimerForRecordingCurrentPage(); }},
        {"recordViewForCurrentPage", [&] { recorder->recordViewForCurrentPage(); }},
        {"videoStartedPlaybackTime", [&] { reporter->videoStartedPlaybackTime(); }},
        {"videoEnded", [&] { reporter->videoEndedPlaybackAfterSecondsPlaying(10); }},
    };
    platform::ScopedLogCapture log;
    for (const auto& each : cases) {
        // Each call fails the main-thread precondition on the other thread, and the test reads the
        // message it produced.
        EXPECT_EQ(testing::preconditionFailureOnAnotherThread(each.call), "Invalid parameter not satisfying: isMainThread()")
            << each.name;
    }
    // Running pending work first means any timer or post queued by a refused call would show up in
    // the checks below.
    time.runUntilIdle();
    EXPECT_TRUE(trackedEvents().empty());
    EXPECT_FALSE(recorder->isWaiting());
    EXPECT_TRUE(bodies.empty());
    // The refused extractCampaignFromURL left no campaign behind.
    EXPECT_FALSE(metrics->campaignId());

    // The same calls on the main thread go through.
    metrics->onPage({"Movies"});
    reporter->videoStartedPlaybackTime();
    EXPECT_EQ(trackedEvents().size(), 1u);
    EXPECT_EQ(bodies.size(), 1u);
}

TEST_F(NQVMetricsTests, EverySignInReportsTheMonthlySignInWithTheViewerData) {
    auto context = ApplicationContext::make();
    auto facade = context->metrics();
    ASSERT_TRUE(facade);
    // Clearing after the context is built keeps out anything tracked while it was set up, so only
    // the sign-in is counted.
    AnalyticsTracker::shared().clearTrackedStates();
    auto session = QXSession::make();
    session->setCurrentUser(testing::makeViewer("T-42", "NQV_DIRECT", "NQV Direct", "US"));
    context->setSession(session);

    context->setSignedIn(true);
    time.runUntilIdle();
    // Signing in with the viewer's session tracks event14 once, with the state "Monthly Unique
    // Sign In".
    EXPECT_EQ(trackedEvents(), (Events{{"event14", "Monthly Unique Sign In"}}));
    auto data = lastTracked("event14");
    EXPECT_EQ(data["LoggedInOut"], "Logged-In");
    EXPECT_EQ(data["UserID"], "T-42");
    EXPECT_EQ(data["SubscriptionType"], "NQV Qx");
    EXPECT_EQ(data["NewsletterSubscriber"], "Not Subscriber");
    // AffiliateID carries the affiliate's name "NQV Direct", not its code "NQV_DIRECT".
    EXPECT_EQ(data["AffiliateID"], "NQV Direct");

    context->setSignedIn(true);
    time.runUntilIdle();
    // A second sign-in reports again, so event14 is sent on every sign-in.
    EXPECT_EQ(trackedEvents().size(), 2u);

    context->setSession(nullptr);
    context->setSignedIn(false);
    time.runUntilIdle();
    // Signing out with no session tracks nothing new, but resets the shared data to Logged-Out and
    // removes UserID.
    EXPECT_EQ(trackedEvents().size(), 2u);
    EXPECT_EQ(facade->sharedContextData().at("LoggedInOut"), "Logged-Out");
    EXPECT_EQ(facade->sharedContextData().count("UserID"), 0u);
}

}  // namespace
}  // namespace nqv
