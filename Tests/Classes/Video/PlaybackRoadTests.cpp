// A protected programme played from start to stop against the stand-in, on the virtual clock:
// play session, key request, readiness at the start time, play, resume points, seeks, captions,
// subtitles, an audio switch, the end, and the stop; then the roads that fail.

#include <algorithm>

#include <gtest/gtest.h>

#include "Categories/NSError+NQV.hpp"
#include "Classes/Video/VideoQualityMonitor.hpp"
#include "Platform/Analytics/VideoQualityClient.hpp"
#include "Platform/Foundation/Base64.hpp"
#include "Tests/Classes/Video/PlaybackTestSupport.hpp"

namespace nqv::playback_testing {
namespace {

// Walks one full-programme session in order, so each step relies on the state the step before
// left: clock, position, saves and the requests recorded so far.
TEST_F(PlaybackTest, AProgrammePlaysFromItsStartTimeToItsEndAndStopsItsSession) {
    auto record = loadRecord();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->startTime(), 120);
    viewModel = makeViewModel(record);

    // settle drives the start promise to completion; on failure the error's description goes into
    // the assertion message rather than an empty value alone.
    auto started = settle(viewModel->start());
    ASSERT_TRUE(started.value) << (started.error ? started.error->localizedDescription() : "");
    // The promise resolves with the very player the view model's wrapper holds, not a separate
    // one.
    EXPECT_EQ(viewModel->videoPlayer().value()->player(), started.value);

    // One key request, with what the key service needs, in Base64.
    auto keyForms = formsTo("/drm/entitlement");
    // Exactly one form went to the entitlement path, so start asks for the key once.
    ASSERT_EQ(keyForms.size(), 1u);
    EXPECT_EQ(keyForms[0]["assetId"], "M500/key/1");
    EXPECT_EQ(keyForms[0]["vid"], "VK-M500");
    EXPECT_EQ(keyForms[0]["prd"], "M500");
    EXPECT_EQ(keyForms[0]["dvc"], "IPHONE");
    // The spc field travels Base64-encoded; decoding must succeed before its contents can be
    // checked.
    auto spc = platform::base64Decoded(keyForms[0]["spc"]);
    ASSERT_TRUE(spc);
    // rfind with position 0 only matches at the start, so this is a prefix test: the decoded
    // payload begins with the asset id followed by a bar.
    EXPECT_EQ(spc->rfind("SPC:M500/key/1|", 0), 0u);

    // Ready at the record's start time, with the stream's renditions on offer.
    EXPECT_DOUBLE_EQ(viewModel->position(), 120);
    // 2580 s is the programme's length (43:00), and the base for the progress fractions and
    // remaining time below.
    EXPECT_EQ(viewModel->duration(), 2580);
    EXPECT_EQ(viewModel->closedCaptioningOptions(), (std::vector<std::string>{"Off", "On"}));
    EXPECT_EQ(viewModel->avaliableSubtitleOptionsForCurrentAsset(), (std::vector<std::string>{"English", "Spanish", "Off"}));

    viewModel->play();
    waitForRequests("/marker/save", 1);
    // The save sent on play carries 120, the record's start time, not 0.
    EXPECT_EQ(savedPositions(), std::vector<double>{120}) << "the first save keeps the resume point";
    EXPECT_TRUE(viewModel->playing());
    // At 0.999 s no progress tick has fired yet, so the formatted position is still empty.
    time.advance(0.999);
    EXPECT_EQ(viewModel->formattedPlaybackPosition().value(), "") << "no tick before a second";
    time.advance(0.001);
    // At exactly 1 s the first tick shows 121 s as 02:01, and 2580 − 121 = 2459 s remaining shows
    // as 40:59.
    EXPECT_EQ(viewModel->formattedPlaybackPosition().value(), "02:01");
    EXPECT_EQ(viewModel->formattedRemainingTime().value(), "40:59");
    time.advance(9);
    // 120 + 1 + 9 = 130 s, shown as 02:10.
    EXPECT_EQ(viewModel->formattedPlaybackPosition().value(), "02:10");

    viewModel->pause();
    waitForRequests("/marker/save", 2);
    // Pausing sends a second save at the paused position, 130.
    EXPECT_EQ(savedPositions().back(), 130);
    EXPECT_FALSE(viewModel->isProgressTimerRunning());
    time.advance(30);
    // Thirty seconds of clock time while paused leave the position where it was.
    EXPECT_DOUBLE_EQ(viewModel->position(), 130) << "paused";
    viewModel->resume();
    EXPECT_TRUE(viewModel->isProgressTimerRunning());

    // A seek that a later one interrupts fails silently and saves nothing.
    auto first = viewModel->seekToProgress(0.25);
    auto second = viewModel->seekToProgress(0.5);
    // The first seek is settled only after the second has begun, so it ends with a cancellation
    // error.
    auto interrupted = settle(first);
    ASSERT_TRUE(interrupted.error);
    EXPECT_TRUE(nqv_wasCanceled(interrupted.error));
    EXPECT_FALSE(settle(second).error);
    // Waits until four saves in all have arrived before reading them.
    waitForRequests("/marker/save", 4);
    // Saves go out side by side, so the stand-in may record them in either order.
    auto saved = savedPositions();
    EXPECT_NE(std::find(saved.begin(), saved.end(), 1290), saved.end());
    EXPECT_EQ(std::find(saved.begin(), saved.end(), 645), saved.end()) << "the interrupted seek saves nothing";
    EXPECT_DOUBLE_EQ(viewModel->position(), 1290);
    // Scrubbing by −10 s from 1290 lands on 1280.
    EXPECT_FALSE(settle(viewModel->scrubSeconds(-10)).error);
    EXPECT_DOUBLE_EQ(viewModel->position(), 1280);

    // Captions and subtitles.
    viewModel->updateClosedCaptioningToOption("On");
    EXPECT_EQ(viewModel->currentClosedCaptioningSetting(), "On");
    EXPECT_TRUE(viewModel->player()->isClosedCaptionDisplayEnabled());
    // An option that is not on offer turns captions off rather than leaving them on.
    viewModel->updateClosedCaptioningToOption("Yes please");
    EXPECT_EQ(viewModel->currentClosedCaptioningSetting(), "Off");
    viewModel->updateAssetToShowSubtitleWithName("Spanish");
    EXPECT_EQ(viewModel->currentSubtitleSetting(), "Spanish");
    // The platform item is read directly to confirm the subtitle choice reached the asset's
    // legible media group, not just the view model's setting.
    auto item = viewModel->videoPlayer().value()->player()->currentItem().value();
    auto legible = item->asset()->mediaSelectionGroupForMediaCharacteristic(platform::av::MediaCharacteristic::Legible);
    EXPECT_EQ(item->selectedMediaOption(legible)->displayName, "Spanish");
    viewModel->updateAssetToShowSubtitleWithName("Off");
    EXPECT_EQ(viewModel->currentSubtitleSetting(), "Off");
    // Choosing "Off" leaves no legible option selected at all.
    EXPECT_FALSE(item->selectedMediaOption(legible));

    // To the end (the seek lands on the last key frame): `finished` once, the player stops.
    EXPECT_FALSE(settle(viewModel->seekToProgress(1)).error);
    EXPECT_DOUBLE_EQ(viewModel->position(), 2570);
    std::vector<bool> finishedValues;
    // The observation is kept in a local so it stays alive; every emitted value is recorded,
    // including the current one.
    auto finishedObservation = viewModel->finished().observe([&](const bool& value) { finishedValues.push_back(value); });
    viewModel->play();
    time.advance(9);
    // After 9 s playing from 2570 (2579) only the initial false has arrived.
    EXPECT_EQ(finishedValues, std::vector<bool>{false});
    time.advance(1);
    // The tenth second reaches 2580, the duration, and `finished` turns true exactly once.
    EXPECT_EQ(finishedValues, (std::vector<bool>{false, true}));
    EXPECT_FALSE(viewModel->playing());

    // Earlier requests are cleared so the counts below belong to the stop alone.
    server->clearRequests();
    auto stopped = settle(viewModel->stop());
    EXPECT_FALSE(stopped.error);
    EXPECT_EQ(requestsTo("/playback/stop").size(), 1u);
    // Saves are not awaited, so earlier ones may still arrive; the stop's is the end.
    auto savedTheEnd = [] {
        auto positions = savedPositions();
        return std::find(positions.begin(), positions.end(), 2580.0) != positions.end();
    };
    // The main loop runs until the end position has been saved or the run's limit of 20 is
    // reached.
    platform::RunLoop::main().runUntil(savedTheEnd, 20);
    EXPECT_TRUE(savedTheEnd());
    EXPECT_FALSE(viewModel->videoPlayer().value()->player()) << "the wrapper let its player go";
    // A second stop on the same view model must not send another stop request.
    settle(viewModel->stop());
    EXPECT_EQ(requestsTo("/playback/stop").size(), 1u) << "one stop per play session";
    // Two keep-alive intervals pass after the stop; none may be sent, so the stop also ended the
    // keep-alive cycle.
    time.advance(NQVFPSVideoDataModel::kKeepAliveInterval * 2);
    platform::RunLoop::main().runUntilIdle();
    EXPECT_TRUE(requestsTo("/playback/keepalive").empty());
}

TEST_F(PlaybackTest, KeepAlivesGoEveryPeriodWhilePlaying) {
    viewModel = makeViewModel(loadRecord());
    ASSERT_TRUE(settle(viewModel->start()).value);
    viewModel->play();
    // Lets the work started by play finish before the virtual clock moves.
    platform::RunLoop::main().runUntilIdle();
    // One second short of the interval, no keep-alive has gone out yet.
    time.advance(NQVFPSVideoDataModel::kKeepAliveInterval - 1);
    EXPECT_TRUE(requestsTo("/playback/keepalive").empty());
    time.advance(1);
    waitForRequests("/playback/keepalive", 1);
    // The next one is counted from the end of this exchange.
    platform::RunLoop::main().runUntil([&] { return viewModel->dataModel()->isKeepAliveScheduled(); }, 20);
    time.advance(NQVFPSVideoDataModel::kKeepAliveInterval);
    waitForRequests("/playback/keepalive", 2);
    EXPECT_EQ(requestsTo("/playback/keepalive").size(), 2u);
    // Playback never paused, so the position has moved by the two intervals from the start time of
    // 120.
    EXPECT_DOUBLE_EQ(viewModel->position(), 120 + 2 * NQVFPSVideoDataModel::kKeepAliveInterval);
}

TEST_F(PlaybackTest, AnAudioSwitchStopsTheSessionAndStartsAnotherWithSubtitlesAndMonitoring) {
    viewModel = makeViewModel(loadRecord());
    ASSERT_TRUE(settle(viewModel->start()).value);
    // The first record and wrapper are kept so the switch can be shown to have replaced both.
    auto firstRecord = viewModel->dataModel();
    auto firstWrapper = viewModel->videoPlayer().value();
    viewModel->play();
    time.advance(5);
    // Cleared so the stop and start counted below are the switch's own.
    server->clearRequests();

    auto type = viewModel->assetViewModel()->videoAsset()->type();
    // Switches to the same asset type in the English version, which starts a new play session.
    auto switched = settle(viewModel->switchToType(type, kMediaVersionEnglish));
    ASSERT_TRUE(switched.value) << (switched.error ? switched.error->localizedDescription() : "");
    // The old session is stopped once and one new start goes to the start path for this account
    // and programme.
    EXPECT_EQ(requestsTo("/playback/stop").size(), 1u);
    EXPECT_EQ(requestsTo("/playback/start/CABLECO/U1/VIDM500").size(), 1u);
    EXPECT_NE(viewModel->dataModel(), firstRecord);
    EXPECT_NE(viewModel->videoPlayer().value(), firstWrapper);
    // The new item is built on the new record, the same one the view model now holds.
    EXPECT_EQ(viewModel->item()->dataModel(), viewModel->dataModel());
    EXPECT_EQ(viewModel->avaliableSubtitleOptionsForCurrentAsset(), (std::vector<std::string>{"English", "Spanish", "Off"}));
    // A monitoring session exists again after the switch, attached to the new player.
    ASSERT_TRUE(context->videoQualityMonitor()->monitoringSession()) << "monitoring follows the new player";
    EXPECT_DOUBLE_EQ(viewModel->position(), 120) << "the new record's start time";

    server->clearRequests();
    settle(viewModel->stop());
    EXPECT_EQ(requestsTo("/playback/stop").size(), 1u) << "the new session stops";
    // Stopping the new session also closes its monitoring.
    EXPECT_FALSE(context->videoQualityMonitor()->monitoringSession());
}

TEST_F(PlaybackTest, KeyServerRefusalsFailTheItemWithADescriptionFitForAnAlert) {
    struct Case {
        const char* programme;
        const char* description;
    };
    // REFUSED gets its own wording; an empty or garbled key reply both fall back to the generic
    // message.
    for (const auto& test : {Case{"REFUSED", "This programme may not be played."},
                             Case{"EMPTY", "The video could not be played."},
                             Case{"GARBLED", "The video could not be played."}}) {
        // Each case builds a record for the named stream with start time 0, so no play-start
        // request is involved.
        auto model = makeViewModel(recordForStream(test.programme));
        auto started = settle(model->start());
        ASSERT_TRUE(started.error) << test.programme;
        EXPECT_EQ(started.error->localizedDescription(), test.description) << test.programme;
        // A key failure marks the item Failed and leaves the view model without a player wrapper.
        EXPECT_EQ(model->item()->status().value(), platform::av::PlayerItemStatus::Failed);
        EXPECT_FALSE(model->videoPlayer().value());
        // Stopping each model ends its session before the next case starts.
        settle(model->stop());
    }
}

// Only the record is loaded, with no view model or play, yet one keep-alive interval later a
// keep-alive is due; this test makes it fail.
TEST_F(PlaybackTest, AKeepAliveFailureShowsItsAlertOnceAndEndsTheCycle) {
    auto record = loadRecord();
    // The route fails before the first keep-alive is sent, so that very first exchange fails.
    server->failRoute("POST", "/qx/NQV/playback/keepalive");
    platform::RunLoop::main().runUntilIdle();
    time.advance(NQVFPSVideoDataModel::kKeepAliveInterval);
    // Waits until an alert becomes visible.
    platform::RunLoop::main().runUntil([&] { return !visibleAlertTitle().empty(); }, 20);
    EXPECT_EQ(visibleAlertTitle(), "onQxstTimer Error");
    // The alert's message must not contain "http", so no request address reaches the viewer.
    EXPECT_EQ(visibleAlertMessage().find("http"), std::string::npos) << "no address in the alert";
    // Exactly one alert is shown for the failure.
    EXPECT_EQ(platform::ui::AlertCenter::shared().count(), 1u);
    // After the failure no further keep-alive is scheduled.
    EXPECT_FALSE(record->isKeepAliveScheduled());
}

TEST_F(PlaybackTest, ARecordDroppedBeforeItsStopStopsItsSession) {
    {
        auto record = loadRecord();
        ASSERT_TRUE(record);
    }
    // Releasing the record alone sends one stop request.
    waitForRequests("/playback/stop", 1);
    EXPECT_EQ(requestsTo("/playback/stop").size(), 1u);
    // No keep-alives follow once the dropped record's session has stopped.
    time.advance(NQVFPSVideoDataModel::kKeepAliveInterval * 2);
    platform::RunLoop::main().runUntilIdle();
    EXPECT_TRUE(requestsTo("/playback/keepalive").empty());
}

TEST_F(PlaybackTest, AFailedStopIsTriedAgainThenShown) {
    auto record = loadRecord();
    // Every stop request fails, so the record runs through its retries.
    server->failRoute("GET", "/qx/NQV/playback/stop");
    auto stopping = record->stopSession();
    bool settled = false;
    platform::ErrorPtr error;
    // Success and failure both set `settled`, and both callbacks run on the main queue the loop
    // below drives.
    stopping.done([&](const QXResponseObjectPtr&) { settled = true; },
                  [&](const platform::ErrorPtr& e) {
                      error = e;
                      settled = true;
                  },
                  platform::DispatchQueue::main());
    // Each round runs the loop briefly, then moves the clock by the delay times the attempt count
    // so pending retry delays elapse; ten rounds bound the wait.
    for (int round = 0; round < 10 && !settled; ++round) {
        platform::RunLoop::main().runUntil([&] { return settled; }, 1);
        time.advance(NQVFPSVideoDataModel::kStopRetryDelay * NQVFPSVideoDataModel::kStopAttempts);
    }
    ASSERT_TRUE(settled);
    EXPECT_TRUE(error);
    // At least one request per attempt reached the server before the failure settled.
    EXPECT_GE(requestsTo("/playback/stop").size(), std::size_t(NQVFPSVideoDataModel::kStopAttempts));
    // Once the retries are used up, the failure is shown as an alert.
    EXPECT_EQ(visibleAlertTitle(), "stopSession Error");
    const auto sent = requestsTo("/playback/stop").size();
    // Asking to stop again returns the same promise core instead of starting a new round of
    // attempts.
    EXPECT_EQ(record->stopSession().core(), stopping.core()) << "no new round";
    time.advance(60);
    platform::RunLoop::main().runUntilIdle();
    // Sixty more seconds bring no further stop requests.
    EXPECT_EQ(requestsTo("/playback/stop").size(), sent);
}

TEST_F(PlaybackTest, APreviewSavesNothingAndHasNoSessionToStop) {
    // A play-start reply built by hand with time 600 and passed without a session.
    auto reply = std::make_shared<QXVideoPlaybackInfoResponse>();
    reply->TKey = "VK-P300";
    reply->videoUrl = platform::URL::fromString(server->urlFor("/media/P300/master.m3u8"));
    reply->time = Number::real(600);
    auto preview = NQVFPSVideoDataModel::initWithQXVideoPlaybackInfoResponse(reply, feature);
    // Even with 600 in the reply, the preview's start time is 0.
    EXPECT_EQ(preview->startTime(), 0) << "a preview starts at the start";
    // With preview true the helper gives the view model no session or playback context.
    viewModel = makeViewModel(preview, true);
    ASSERT_TRUE(settle(viewModel->start()).value);
    // The preview stream offers only "Off" for subtitles and for captions.
    EXPECT_EQ(viewModel->avaliableSubtitleOptionsForCurrentAsset(), std::vector<std::string>{"Off"});
    EXPECT_EQ(viewModel->closedCaptioningOptions(), std::vector<std::string>{"Off"});
    viewModel->play();
    time.advance(3);
    viewModel->pause();
    EXPECT_FALSE(settle(viewModel->stop()).error);
    platform::RunLoop::main().runUntilIdle();
    // Playing, pausing and stopping the preview send no save and no stop, and open no monitoring.
    EXPECT_TRUE(requestsTo("/marker/save").empty());
    EXPECT_TRUE(requestsTo("/playback/stop").empty());
    EXPECT_FALSE(context->videoQualityMonitor()->monitoringSession());
    // Switching versions from a preview fails.
    auto switched = settle(viewModel->switchToType(std::nullopt, kMediaVersionSpanish));
    EXPECT_TRUE(switched.error) << "a preview has no full programme to switch to";
}

TEST_F(PlaybackTest, StopBeforeThePlayerExistsSavesNothingButEndsTheSession) {
    viewModel = makeViewModel(loadRecord());
    // Stop is called without start, so there is no player and no position to save.
    EXPECT_FALSE(settle(viewModel->stop()).error);
    EXPECT_TRUE(requestsTo("/marker/save").empty());
    // The session still ends with one stop request.
    EXPECT_EQ(requestsTo("/playback/stop").size(), 1u);
}

}  // namespace
}  // namespace nqv::playback_testing
