/*
 * Measures one playback by sampling the player once a second and turning the counts into analytics
 * and business-intelligence events. `make` builds the recorder and starts measuring. `sample` runs
 * off the repeating timer: it sends the first-play event, the per-second playing events and the
 * watching progress, and moves each of the three modes (casting, external playback, captions)
 * through `stepMode`, which sends a start on entry and a stop with the mode's seconds on exit.
 * `endPlaybackPressed` stops the timer and sends the end reports from the same counters. All page
 * events go through `pageMetrics`, so a request with no page parts sends none of them; the
 * business-intelligence events do not depend on it.
 */
#include "Classes/Video/VideoMetricsRecorder.hpp"

#include <algorithm>
#include <cmath>

#include "Classes/Metrics/BusinessIntelligenceMetrics.hpp"
#include "Classes/DataModels/VideoAsset.hpp"
#include "Classes/DataModels/VideoAssetDataModel.hpp"
#include "Classes/Video/VideoMetricsContext.hpp"
#include "Classes/Video/VideoMetricsPlayback.hpp"
#include "Classes/Metrics/VideoMetricsDetails.hpp"
#include "Platform/AV/PlayerObservable.hpp"
#include "Platform/Dispatch/DispatchQueue.hpp"
#include "Platform/Dispatch/QueueChecks.hpp"
#include "Platform/Dispatch/Timer.hpp"
#include "Platform/Reactive/ApplicationNotifications.hpp"
#include "Platform/Reactive/NotificationCenter.hpp"

namespace nqv {

namespace {

// Whole seconds of a player time; 0 when the time is not a finite number.
std::int64_t wholeSeconds(double seconds) {
    if (!std::isfinite(seconds)) return 0;
    // Clamping before the cast keeps the value inside the int64 range; an infinite or NaN time has
    // already returned 0.
    return static_cast<std::int64_t>(std::clamp(seconds, -1e12, 1e12));
}

// The percentage watched, truncated; 0 when either time is unknown or the duration is not above 0.
std::int64_t percentComplete(const platform::av::PlayerObservable* player) {
    if (!player || !player->hasCurrentItem()) return 0;
    double current = player->currentTime();
    double duration = player->duration();
    if (!std::isfinite(current) || !std::isfinite(duration) || duration <= 0) return 0;
    // E.g. 30 s into a 120 s item gives 25.0, so 25; 119.9 s gives 99.
    return wholeSeconds(current / duration * 100);
}

}  // namespace

VideoMetricsRecorder::VideoMetricsRecorder(std::weak_ptr<VideoMetricsContext> context,
                                           std::shared_ptr<VideoMetricsDetails> details,
                                           std::weak_ptr<VideoMetricsPlayback> videoViewModel)
    : context_(std::move(context)), metricDetails_(std::move(details)), videoViewModel_(std::move(videoViewModel)) {}

VideoMetricsRecorder::~VideoMetricsRecorder() {
    if (updateTimer_) updateTimer_->invalidate();
}

std::shared_ptr<VideoMetricsRecorder> VideoMetricsRecorder::make(std::weak_ptr<VideoMetricsContext> context,
                                                                 std::shared_ptr<VideoMetricsDetails> details,
                                                                 std::weak_ptr<VideoMetricsPlayback> videoViewModel) {
    platform::requireMainThread();
    // It uses new rather than make_shared because the constructor is private. Measuring starts
    // only once a shared_ptr owns the recorder, because shared_from_this inside the constructor
    // would throw.
    auto recorder = std::shared_ptr<VideoMetricsRecorder>(
        new VideoMetricsRecorder(std::move(context), std::move(details), std::move(videoViewModel)));
    recorder->startMeasuring();
    return recorder;
}

void VideoMetricsRecorder::startMeasuring() {
    auto self = shared_from_this();
    // The timer keeps the recorder alive until the measurement ends (it is invalidated then).
    updateTimer_ = platform::Timer::scheduled(kSampleIntervalSeconds, platform::Timer::Repeats::Yes,
                                              [self](platform::Timer&) { self->sample(); });

    if (auto context = context_.lock()) {
        // The pending load keeps the recorder alive until the viewer is known.
        context->loadCurrentUser().done(
            [self](const std::shared_ptr<const UserDataModel>& user) {
                auto viewModel = self->videoViewModel_.lock();
                auto context = self->context_.lock();
                if (!viewModel || !context) return;
                bool preview = self->metricDetails_ && self->metricDetails_->isPreview();
                auto video = preview ? viewModel->previewViewAsset() : viewModel->videoAsset();
                // Without a chosen video there is nothing the business-intelligence events could name.
                if (!video) return;
                auto player = viewModel->player();
                // The duration is read once, when the viewer arrives; with no current item it is
                // 0.
                std::int64_t duration = player && player->hasCurrentItem() ? wholeSeconds(player->duration()) : 0;
                // The reporter exists only from this point on, so samples before the viewer is
                // known send no business-intelligence events.
                self->businessIntelligenceMetrics_ = BusinessIntelligenceMetrics::make(
                    context->businessIntelligenceLogger(), user, video, preview, duration);
            },
            platform::DispatchQueue::main());
    }

    std::weak_ptr<VideoMetricsRecorder> weakSelf = self;
    // The observer captures the recorder weakly, so the notification does not keep it alive; going
    // to the background ends the measurement the same way the close button does.
    backgroundSubscription_ = platform::NotificationCenter::defaultCenter().addObserver(
        platform::kApplicationDidEnterBackgroundNotification, [weakSelf](const platform::Notification&) {
            if (auto recorder = weakSelf.lock()) recorder->endPlaybackPressed();
        });
}

bool VideoMetricsRecorder::isMeasuring() const { return updateTimer_ && updateTimer_->isValid(); }

std::shared_ptr<NQVMetrics> VideoMetricsRecorder::pageMetrics(const VideoMetricsContext* context) const {
    // Every page event names its page; a play request that names none (a list that has no page
    // path of its own) is played without them rather than failing the event's precondition.
    if (!context || pageParts().empty()) return nullptr;
    return context->metrics();
}

PageNameParts VideoMetricsRecorder::pageParts() const {
    return metricDetails_ && metricDetails_->pathParts() ? *metricDetails_->pathParts() : PageNameParts{};
}

void VideoMetricsRecorder::sample() {
    auto context = context_.lock();
    auto viewModel = videoViewModel_.lock();
    if (!context || !viewModel) return;
    auto metrics = pageMetrics(context.get());
    auto player = viewModel->player();
    auto asset = viewModel->assetDataModel();
    bool preview = metricDetails_ && metricDetails_->isPreview();
    // Without details, the play location falls back to the browse grid.
    auto location = metricDetails_ ? metricDetails_->playLocation() : NQVMetricsVideoLocationBrowseGrid;
    auto parts = pageParts();
    float rate = player ? player->rate() : 0;
    bool playing = rate > 0;

    // The first sample with a positive rate sends the start event. The flag is set even when there
    // are no page metrics, so the event is never sent late.
    if (!playMetricSent_ && rate > 0) {
        if (metrics) metrics->startedVideo(asset, preview, location, parts);
        playMetricSent_ = true;
    }

    if (playing) {
        if (businessIntelligenceMetrics_) {
            // The first playing second reports the start time; later ones report the count so far,
            // e.g. the third playing sample reports 2.
            if (secondsPlaying_ == 0) {
                businessIntelligenceMetrics_->videoStartedPlaybackTime();
            } else {
                businessIntelligenceMetrics_->videoPlayingForSecondsPlaying(secondsPlaying_);
            }
        }
        // Only samples with a positive rate are counted, so paused time is left out.
        ++secondsPlaying_;
    }

    // Every mode is stepped on each sample, and not playing counts as leaving the mode, so a pause
    // ends a casting or caption span.
    stepMode(Mode::Casting, playing && context->isCastPlaying());
    stepMode(Mode::AirPlay, playing && player && player->isExternalPlaybackActive());
    stepMode(Mode::Captions, playing && player && player->isClosedCaptionDisplayEnabled());

    // Progress goes out on each playing sample, with the percentage from percentComplete.
    if (playing && metrics) metrics->watching(asset, preview, location, percentComplete(player.get()), parts);
}

std::int64_t& VideoMetricsRecorder::counterForMode(Mode mode) {
    switch (mode) {
        case Mode::Casting: return secondsPlayingChromecast_;
        case Mode::AirPlay: return secondsPlayingAirplay_;
        case Mode::Captions: break;
    }
    // Captions breaks out of the switch to reach this return, so every path returns a counter
    // reference.
    return secondsPlayingWithClosedCaptioning_;
}

void VideoMetricsRecorder::stepMode(Mode mode, bool isInMode) {
    auto& counter = counterForMode(mode);
    if (isInMode) {
        // The start event goes out only on the first second in a mode. E.g. three casting samples
        // followed by one that is not: the start is sent, the counter reaches 3, and the stop
        // reports 3 before the counter goes back to 0.
        if (counter == 0) {
            auto context = context_.lock();
            auto viewModel = videoViewModel_.lock();
            auto metrics = pageMetrics(context.get());
            if (metrics && viewModel) {
                auto asset = viewModel->assetDataModel();
                switch (mode) {
                    case Mode::Casting: metrics->chromecastStartForVideo(asset, pageParts()); break;
                    case Mode::AirPlay: metrics->airplayStartForVideo(asset, pageParts()); break;
                    case Mode::Captions: metrics->closedCaptioningStartForVideo(asset, pageParts()); break;
                }
            }
        }
        ++counter;
    } else if (counter != 0) {
        // The stop is sent before the reset because sendStop reads the seconds from the counter.
        sendStop(mode);
        counter = 0;
    }
}

void VideoMetricsRecorder::sendStop(Mode mode) {
    auto context = context_.lock();
    auto viewModel = videoViewModel_.lock();
    auto metrics = pageMetrics(context.get());
    if (!metrics || !viewModel) return;
    auto asset = viewModel->assetDataModel();
    // A copy of the mode's accumulated seconds, taken before the event calls.
    auto seconds = counterForMode(mode);
    switch (mode) {
        case Mode::Casting: metrics->chromecastStopForVideo(asset, pageParts(), seconds); break;
        case Mode::AirPlay: metrics->airplayStopForVideo(asset, pageParts(), seconds); break;
        case Mode::Captions: metrics->closedCaptioningStopForVideo(asset, pageParts(), seconds); break;
    }
}

void VideoMetricsRecorder::rewind10SecondsPressed() {
    platform::requireMainThread();
    auto context = context_.lock();
    if (auto metrics = pageMetrics(context.get())) metrics->tenSecondRewindPressedOnPage(pageParts());
}

void VideoMetricsRecorder::stopSampling() {
    // Only the timer is stopped; no end reports are sent and the counters keep their values.
    if (updateTimer_) updateTimer_->invalidate();
}

void VideoMetricsRecorder::endPlaybackPressed() {
    platform::requireMainThread();
    // Keep the recorder alive through the end even when the timer held the last reference.
    auto self = shared_from_this();
    if (updateTimer_) updateTimer_->invalidate();

    // The business-intelligence end event carries the total playing seconds.
    if (businessIntelligenceMetrics_) businessIntelligenceMetrics_->videoEndedPlaybackAfterSecondsPlaying(secondsPlaying_);

    for (Mode mode : {Mode::Casting, Mode::AirPlay, Mode::Captions}) {
        // Only modes still counting at the end get a stop. Counters are not reset here, so a
        // second call reports them again.
        if (counterForMode(mode) > 0) sendStop(mode);
    }

    auto context = context_.lock();
    auto viewModel = videoViewModel_.lock();
    auto metrics = pageMetrics(context.get());
    if (metrics && viewModel) {
        bool preview = metricDetails_ && metricDetails_->isPreview();
        auto location = metricDetails_ ? metricDetails_->playLocation() : NQVMetricsVideoLocationBrowseGrid;
        // The finished event is the last report, sent after the mode stops.
        metrics->finishedVideo(viewModel->assetDataModel(), preview, location, pageParts());
    }
}

}  // namespace nqv
