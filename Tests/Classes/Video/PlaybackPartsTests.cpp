// The parts of playback that need no whole road: the time texts, the asset view model's
// language versions, the player wrapper's load and seek rules, the key URL's content identifier
// and the certificate, and the metrics recorder reading a real player.

#include <gtest/gtest.h>

#include "Categories/NSError+NQV.hpp"
#include "Classes/DataModels/VideoList.hpp"
#include "Classes/Metrics/VideoMetricsDetails.hpp"
#include "Classes/Video/VideoMetricsRecorder.hpp"
#include "Platform/Foundation/Precondition.hpp"
#include "Tests/Classes/Metrics/MetricsTestSupport.hpp"
#include "Tests/Classes/Video/PlaybackTestSupport.hpp"

namespace nqv::playback_testing {
namespace {

TEST(FPSViewModelTimeTextTest, WholeSecondsAsClockTimeOfADay) {
    // Fractions are dropped (59.9 shows 00:59), hours appear only from 3600, and the clock wraps
    // at a day: 90000 s is 25 h and shows 01:00:00. Negative input shows 00:00 and NaN shows
    // --:--.
    const std::pair<double, const char*> cases[] = {
        {0, "00:00"},       {59.9, "00:59"},      {61, "01:01"},       {3599, "59:59"},
        {3600, "01:00:00"}, {3725, "01:02:05"},   {90000, "01:00:00"}, {86399, "23:59:59"},
        {-1, "00:00"},      {std::nan(""), "--:--"}};
    for (const auto& [seconds, text] : cases) EXPECT_EQ(FPSViewModel::stringFromSeconds(seconds), text) << seconds;
}

TEST(VideoAssetViewModelTest, DisplayNamesOfMediaVersions) {
    // Only "Spanish" maps to version 1; any other name, empty or unknown included, maps to 0. The
    // reverse lookup knows only 0 and 1 and fails a precondition on 2.
    EXPECT_EQ(VideoAssetViewModel::mediaVersionForDisplayValue("Spanish"), 1);
    for (const char* name : {"English", "", "French"}) EXPECT_EQ(VideoAssetViewModel::mediaVersionForDisplayValue(name), 0);
    EXPECT_EQ(VideoAssetViewModel::displayNameForMediaVersion(0), "English");
    EXPECT_EQ(VideoAssetViewModel::displayNameForMediaVersion(1), "Spanish");
    EXPECT_THROW(VideoAssetViewModel::displayNameForMediaVersion(2), platform::PreconditionFailure);
}

TEST(NQVFPSPlayerItemKeyTest, ContentIdentifierIsHostAndPath) {
    // The identifier is host plus path of an skd URL: the scheme matches regardless of case, and
    // query and fragment are dropped. Another scheme, an empty host or a URL without "//" gives
    // none.
    EXPECT_EQ(NQVFPSPlayerItem::contentIdentifierForKeyURL("skd://K1/cut/9"), "K1/cut/9");
    EXPECT_EQ(NQVFPSPlayerItem::contentIdentifierForKeyURL("skd://K1"), "K1");
    EXPECT_EQ(NQVFPSPlayerItem::contentIdentifierForKeyURL("SKD://K1/x?q#f"), "K1/x");
    for (const char* other : {"https://K1/cut/9", "skd://", "skd:K1", ""}) {
        EXPECT_FALSE(NQVFPSPlayerItem::contentIdentifierForKeyURL(other)) << other;
    }
    EXPECT_FALSE(NQVFPSPlayerItem::applicationCertificate().empty()) << "the test certificate ships in the bundle";
    // The second call does no further read, so the counter shows one read for both calls.
    NQVFPSPlayerItem::applicationCertificate();
    EXPECT_EQ(NQVFPSPlayerItem::certificateReadsForTesting(), 1);
}

// Names such as feature, playbackContext, time, recordForStream and makeViewModel used below come
// through PlaybackTest.
class PlaybackPartsTest : public PlaybackTest {};

TEST_F(PlaybackPartsTest, AssetViewModelOffersTheFeaturesVersionsAndSwitches) {
    auto type = feature->videoAsset()->type();
    VideoAssetViewModel model(feature);
    // Only English is offered for the feature's own asset type, and an unknown type offers
    // nothing.
    EXPECT_EQ(model.avaliableMediaVersionDisplayNamesForAssetType(type), std::vector<std::string>{"English"});
    EXPECT_TRUE(model.avaliableMediaVersionDisplayNamesForAssetType(std::string("NO-SUCH-TYPE")).empty());
    std::vector<std::shared_ptr<const VideoAsset>> seen;
    auto observation = model.videoAssetProperty().observe([&](const std::shared_ptr<const VideoAsset>& video) { seen.push_back(video); });
    // Switching to a version the feature lacks clears both the model's asset and its asset data
    // model's asset, without touching the feature.
    model.setVideoForType(type, kMediaVersionSpanish);
    EXPECT_FALSE(model.videoAsset()) << "the feature has no Spanish version";
    EXPECT_FALSE(model.assetDataModel()->videoAsset());
    EXPECT_TRUE(feature->videoAsset()) << "the loaded feature itself is unchanged";
    model.setVideoForType(type, kMediaVersionEnglish);
    // After switching to Spanish and back to English the observer has seen three values, the last
    // being the feature's own asset.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[2], feature->videoAsset());
    EXPECT_EQ(model.assetDataModel()->videoAsset(), feature->videoAsset());
    EXPECT_EQ(model.assetDataModel()->item()->identifier(), feature->item()->identifier());
}

TEST_F(PlaybackPartsTest, WrapperLoadsSeeksAndReportsRateRules) {
    // A null factory fails a precondition instead of making a wrapper.
    EXPECT_THROW(NQVAVVideoPlayer::initWithFactory(nullptr), platform::PreconditionFailure);

    auto item = NQVFPSPlayerItem::initWithDataModel(recordForStream("M500"));
    item->setContext(playbackContext);
    auto loaded = settle(NQVAVVideoPlayer::loadVideoWithItem(item));
    ASSERT_TRUE(loaded.value);
    auto wrapper = loaded.value;
    EXPECT_EQ(wrapper->player()->currentItem().value(), item);

    // Half the duration lands at 1290 s, so this stream is 2580 s long.
    auto seek = settle(wrapper->seekToNormalizedPosition(0.5));
    EXPECT_FALSE(seek.error);
    EXPECT_DOUBLE_EQ(wrapper->currentTime(), 1290);
    EXPECT_DOUBLE_EQ(wrapper->normalizedPosition(), 0.5);

    struct Case {
        float rate;
        bool playing;
    };
    // playing follows the rate: zero and negative rates count as not playing, any positive rate as
    // playing, and rate() returns the value set.
    for (const auto& test : {Case{0, false}, Case{-1, false}, Case{0.5f, true}, Case{2, true}}) {
        wrapper->player()->setRate(test.rate);
        EXPECT_EQ(wrapper->playing(), test.playing) << test.rate;
        EXPECT_EQ(wrapper->rate(), test.rate);
    }
    // Stopping twice is allowed; afterwards the player is gone, duration and position read NaN,
    // and a new seek is rejected as canceled.
    wrapper->stop();
    wrapper->stop();
    EXPECT_FALSE(wrapper->player());
    EXPECT_TRUE(std::isnan(wrapper->duration()));
    EXPECT_TRUE(std::isnan(wrapper->normalizedPosition()));
    EXPECT_TRUE(nqv_wasCanceled(settle(wrapper->seekToNormalizedPosition(0.5)).error));
}

TEST_F(PlaybackPartsTest, TheLoadSettlesOnceWhateverComesLater) {
    auto item = NQVFPSPlayerItem::initWithDataModel(recordForStream("M500"));
    item->setContext(playbackContext);
    auto wrapper = NQVAVVideoPlayer::initWithFactory(NQVAVPlayerFactory::sharedFactory());
    auto load = wrapper->loadItem(item);
    ASSERT_TRUE(settle(load).value);
    // Once the load has been fulfilled, a later player error leaves the promise fulfilled.
    wrapper->player()->setErrorForTesting(platform::makeError("test.player", 1));
    EXPECT_EQ(load.promiseState(), NQVPromise::Fulfilled);

    // A player error before readiness rejects with that error; readiness later changes nothing.
    auto failing = NQVFPSPlayerItem::initWithDataModel(recordForStream("M500"));
    failing->setContext(playbackContext);
    auto second = NQVAVVideoPlayer::initWithFactory(NQVAVPlayerFactory::sharedFactory());
    auto secondLoad = second->loadItem(failing);
    // Runs the main loop until the wrapper has made its player (limit 5), so the error is set
    // before the item becomes ready.
    platform::RunLoop::main().runUntil([&] { return second->player() != nullptr; }, 5);
    second->player()->setErrorForTesting(platform::makeError("test.player", 2));
    auto result = settle(secondLoad);
    ASSERT_TRUE(result.error);
    EXPECT_EQ(result.error->code, 2);
    // Then runs until the item leaves Unknown status, to show that a later change of item status
    // leaves the promise rejected.
    platform::RunLoop::main().runUntil([&] { return failing->status().value() != platform::av::PlayerItemStatus::Unknown; }, 20);
    EXPECT_EQ(secondLoad.promiseState(), NQVPromise::Rejected);
}

TEST_F(PlaybackPartsTest, AnItemStartsAtOrBeforeItsStartTimeAndFinishesOnce) {
    // A requested start of 605 begins playback at 600.
    auto item = NQVFPSPlayerItem::initWithDataModel(recordForStream("M500", 605));
    item->setContext(playbackContext);
    auto wrapper = settle(NQVAVVideoPlayer::loadVideoWithItem(item)).value;
    ASSERT_TRUE(wrapper);
    EXPECT_DOUBLE_EQ(wrapper->currentTime(), 600);
    std::vector<bool> finished;
    auto observation = item->finished().observe([&](const bool& value) { finished.push_back(value); });
    // The end is reached both by the seek to position 1 and by playing 2580 s from 0, yet the
    // finished property records one false and then a single true.
    settle(wrapper->seekToNormalizedPosition(1));
    wrapper->play();
    time.advance(1);
    wrapper->player()->seekToTime(0, 0, 0, nullptr);
    wrapper->play();
    time.advance(2580);
    EXPECT_EQ(finished, (std::vector<bool>{false, true}));
    EXPECT_EQ(NQVFPSPlayerItem::initWithDataModel(recordForStream("M500"))->dataModel()->vid(), "VK-M500");
    auto reply = std::make_shared<QXVideoPlaybackInfoResponse>();
    // A reply whose video URL is a local file yields no player item.
    reply->videoUrl = platform::URL::fromString("file:///etc/passwd");
    EXPECT_FALSE(NQVFPSPlayerItem::initWithDataModel(NQVFPSVideoDataModel::initWithQXVideoPlaybackInfoResponse(reply, feature)));
}

TEST_F(PlaybackPartsTest, TheMetricsRecorderReadsThePlayerOfThePlayback) {
    viewModel = makeViewModel(recordForStream("M500"));
    ASSERT_TRUE(settle(viewModel->start()).value);
    auto metrics = NQVMetrics::make({});
    auto metricsContext = std::make_shared<testing::FakeMetricsContext>(metrics);
    auto details = VideoMetricsDetails::make(PageNameParts{"Movies"}, NQVMetricsVideoLocationBrowseGrid, false);
    // The recorder is made only after start() has settled and reads the player of this same view
    // model.
    auto recorder = VideoMetricsRecorder::make(metricsContext, details, viewModel);
    platform::RunLoop::main().runUntilIdle();
    // The counters follow clock time advanced while playing: 3 s playing, then 2 s with captions
    // on adds to both counters, and 2 s paused adds nothing, giving 5.
    viewModel->play();
    time.advance(3);
    EXPECT_EQ(recorder->secondsPlaying(), 3);
    viewModel->updateClosedCaptioningToOption("On");
    time.advance(2);
    EXPECT_EQ(recorder->secondsPlayingWithClosedCaptioning(), 2);
    viewModel->pause();
    time.advance(2);
    EXPECT_EQ(recorder->secondsPlaying(), 5);
    recorder->endPlaybackPressed();
    settle(viewModel->stop());
}

}  // namespace
}  // namespace nqv::playback_testing
