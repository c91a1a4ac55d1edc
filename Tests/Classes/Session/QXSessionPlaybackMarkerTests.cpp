// Resume points against the stand-in, which keeps each viewer's markers in memory.

#include <future>

#include <gtest/gtest.h>

#include "Classes/Context/ApplicationContext.hpp"
#include "Classes/Session/PlaybackMarker.hpp"
#include "Classes/DataModels/VideoAsset.hpp"
#include "Classes/DataModels/VideoAssetDataModel.hpp"
#include "Classes/QXResponses/QXTrayResponses.hpp"
#include "Tests/Classes/Session/SessionTestEnvironment.hpp"

namespace nqv::session_testing {
namespace {

// Adds helpers for reading the session's marker cache and for finding the test movie on the
// watchlist.
class QXSessionPlaybackMarkerTest : public SessionTest {
protected:
    // The position the session's marker cache holds now, read on the cache's own queue.
    static std::optional<double> cachedPosition(const QXSessionPtr& session, const std::string& cutId) {
        auto cache = session->playbackMarkerCache();
        std::promise<std::optional<double>> answer;
        cache->cacheQueue()->async([&] {
            auto marker = cache->markerForIdentifier(cutId);
            // positionInSeconds is optional, so a marker without a position also gives nullopt.
            answer.set_value(marker ? marker->positionInSeconds() : std::nullopt);
        });
        return answer.get_future().get();
    }

    // Takes the video whose offering key is OM500 from a forced watchlist load. It gives nullptr
    // and records a failure if none exists, so callers must check the result.
    std::shared_ptr<const VideoAssetDataModel> movie(const QXSessionPtr& session) {
        // The device session chooses each programme's video, and with it the running time.
        auto deviceSession = settle(ApplicationContext::make()->deviceSession()).value;
        auto items = settle(session->loadWatchlistWithDeviceSession(deviceSession, WatchlistLoad::Force)).value;
        for (const auto& item : items) {
            auto video = std::dynamic_pointer_cast<const VideoAssetDataModel>(item);
            if (video && video->offeringTkey() == "OM500") return video;
        }
        ADD_FAILURE() << "no movie OM500 on the stand-in's watchlist";
        return nullptr;
    }
};

// With no cut id, the load resolves empty and sends nothing.
TEST_F(QXSessionPlaybackMarkerTest, NoCutIdAnswersNothingWithoutARequest) {
    auto session = signedInSession();
    auto result = settle(session->loadPlaybackMarkerV2(std::nullopt));
    EXPECT_FALSE(result.error);
    EXPECT_FALSE(result.value);
    EXPECT_EQ(server->requestCount(), 0u);
}

// The save sends cutId, position and the asset's duration as runtime, and sets lastPlayed with
// progress position / duration (1290 / duration). A second session loads "om500" in lowercase: the
// path keeps the lowercase form, and the server still finds the marker saved as OM500.
TEST_F(QXSessionPlaybackMarkerTest, WhatIsSavedIsReadBackAndCutIdCaseIsIgnored) {
    auto session = signedInSession();
    auto item = movie(session);
    ASSERT_TRUE(item && item->videoAsset() && item->videoAsset()->duration());
    double duration = item->videoAsset()->duration()->doubleValue();

    ASSERT_FALSE(settle(session->savePlaybackMarker(1290, item)).error);
    auto saved = requestsTo("/qx/NQV/marker/save").at(0);
    EXPECT_EQ(nlohmann::json::parse(saved.body),
              (nlohmann::json{{"cutId", "OM500"}, {"position", 1290}, {"runtime", duration}}));
    ASSERT_TRUE(session->lastPlayed());
    EXPECT_FLOAT_EQ(static_cast<float>(session->lastPlayed()->progress()), 1290.0f / static_cast<float>(duration));

    // A fresh session has an empty cache: the marker comes from the stand-in.
    auto other = signedInSession();
    auto loaded = settle(other->loadPlaybackMarkerV2(std::string("om500")));
    ASSERT_FALSE(loaded.error);
    ASSERT_TRUE(loaded.value);
    EXPECT_EQ(loaded.value->positionInSeconds(), 1290);
    EXPECT_EQ(loaded.value->durationInSeconds(), duration);
    EXPECT_EQ(requestsTo("/marker/get/om500").size(), 1u);

    // The save filled the first session's cache: held back, the refresh cannot answer first.
    server->stallRoute("GET", "/qx/NQV/marker/get/OM500");
    auto cached = settle(session->loadPlaybackMarkerV2(std::string("OM500")));
    ASSERT_TRUE(cached.value);
    EXPECT_EQ(cached.value->positionInSeconds(), 1290);
    EXPECT_EQ(cached.value->durationInSeconds(), duration);
    // Releasing the held request keeps it from outliving the test.
    server->releaseStalledRequests();
}

// The first load fills the cache with 120. The second answers 120 from the cache while its request
// fetches 300.
TEST_F(QXSessionPlaybackMarkerTest, ACachedMarkerAnswersFirstAndTheReplyRefreshesIt) {
    auto session = signedInSession();
    replyWith("GET", "/qx/NQV/marker/get/X1", R"({"cutId":"X1","position":120,"runtime":3600})");
    EXPECT_EQ(settle(session->loadPlaybackMarkerV2(std::string("X1"))).value->positionInSeconds(), 120);

    replyWith("GET", "/qx/NQV/marker/get/X1", R"({"cutId":"X1","position":300,"runtime":3600})");
    auto first = settle(session->loadPlaybackMarkerV2(std::string("X1")));
    EXPECT_EQ(first.value->positionInSeconds(), 120) << "answered from the cache";
    // The reply of that load's request refreshes the cache.
    EXPECT_TRUE(platform::RunLoop::main().runUntil([&] { return cachedPosition(session, "x1") == 300; }));
    EXPECT_EQ(settle(session->loadPlaybackMarkerV2(std::string("X1"))).value->positionInSeconds(), 300);
}

TEST_F(QXSessionPlaybackMarkerTest, UnknownRuntimeAndEmptyRepliesAndFailures) {
    auto session = signedInSession();
    // With this runtime the marker carries no duration, so completion is 0 and neither watching
    // flag is set.
    replyWith("GET", "/qx/NQV/marker/get/X1", R"({"cutId":"X1","position":120,"runtime":99999998})");
    auto unknown = settle(session->loadPlaybackMarkerV2(std::string("X1")));
    ASSERT_TRUE(unknown.value);
    EXPECT_FALSE(unknown.value->durationInSeconds());
    PlaybackMarker marker(*unknown.value);
    EXPECT_EQ(marker.completionDecimal(), 0);
    EXPECT_FALSE(marker.startedWatching());
    EXPECT_FALSE(marker.finishedWatching());

    // The stand-in knows no marker for X2 and answers with an empty body.
    auto none = settle(session->loadPlaybackMarkerV2(std::string("X2")));
    ASSERT_TRUE(none.error);
    EXPECT_EQ(none.error->domain, "com.nqv.playmarker");
    EXPECT_EQ(none.error->code, 0);

    server->failRoute("GET", "/qx/NQV/marker/get/X3");
    auto failed = settle(session->loadPlaybackMarkerV2(std::string("X3")));
    ASSERT_TRUE(failed.error);
    EXPECT_NE(failed.error->domain, "com.nqv.playmarker");
}

// A save with no item resolves without error, sends nothing and leaves lastPlayed as it was.
TEST_F(QXSessionPlaybackMarkerTest, SavesWithoutAKeyOrThatFail) {
    auto session = signedInSession();
    auto item = movie(session);
    auto before = session->lastPlayed();
    EXPECT_FALSE(settle(session->savePlaybackMarker(10, nullptr)).error);
    EXPECT_EQ(requestsTo("/marker/save").size(), 0u);
    EXPECT_EQ(settle(session->loadLastPlayed()).value, before) << "no key: last played unchanged";

    // A failed save rejects, yet lastPlayed has already been set to the item.
    server->failRoute("POST", "/qx/NQV/marker/save");
    EXPECT_TRUE(settle(session->savePlaybackMarker(600, item)).error);
    auto lastPlayed = settle(session->loadLastPlayed()).value;
    ASSERT_TRUE(lastPlayed);
    EXPECT_EQ(lastPlayed->asset(), item) << "last played is set whatever the save's outcome";
    server->stallRoute("GET", "/qx/NQV/marker/get/OM500");
    auto cached = session->loadPlaybackMarkerV2(std::string("OM500"));
    platform::RunLoop::main().runUntil([] { return server->stalledRequestCount() == 1; });
    // The state is read only after the request has stalled, so the load has had its chance to
    // answer from a cached marker.
    EXPECT_EQ(cached.promiseState(), 0) << "a failed save leaves the cache without a marker";
    // The load is cancelled before the held request is released.
    cached.cancel();
    server->releaseStalledRequests();
}

// completion = position / duration, and started means completion above zero. 0.95 is not yet
// finished but 0.96 is. A missing or zero duration, or a missing position, gives 0 with neither
// flag set.
TEST_F(QXSessionPlaybackMarkerTest, CompletionOfAMarker) {
    struct Case {
        std::optional<double> position;
        std::optional<double> duration;
        double completion;
        bool started;
        bool finished;
    };
    for (const auto& c : {Case{1800, 3600, 0.5, true, false}, Case{95, 100, 0.95, true, false},
                          Case{96, 100, 0.96, true, true}, Case{0, 100, 0, false, false},
                          Case{50, std::nullopt, 0, false, false}, Case{50, 0, 0, false, false},
                          Case{std::nullopt, 100, 0, false, false}}) {
        PlaybackMarker marker(PlaybackMarkerDataModel("C", c.position, c.duration));
        EXPECT_DOUBLE_EQ(marker.completionDecimal(), c.completion);
        EXPECT_EQ(marker.startedWatching(), c.started) << c.completion;
        EXPECT_EQ(marker.finishedWatching(), c.finished) << c.completion;
        EXPECT_EQ(marker.identifier(), "C");
    }
}

// After a 100-second marker for OM500, the continue-watching tray holds exactly that programme.
TEST_F(QXSessionPlaybackMarkerTest, ContinueWatchingListsStartedProgrammes) {
    auto session = signedInSession();
    auto item = movie(session);
    settle(session->savePlaybackMarker(100, item));
    auto reply = settle(session->loadContinueWatching());
    ASSERT_FALSE(reply.error);
    auto tray = std::dynamic_pointer_cast<QXTrayInfoResponse>(reply.value);
    ASSERT_TRUE(tray && tray->trayItems);
    ASSERT_EQ(tray->trayItems->size(), 1u);
    EXPECT_EQ(tray->trayItems->front().get()->offeringTkey, "OM500");
}

}  // namespace
}  // namespace nqv::session_testing
