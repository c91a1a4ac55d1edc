#pragma once
// Measures one playback. Created by the player screen when its playback is ready; from then on it
// samples the player once a second on the main run loop and reports through the analytics facade
// (start, progress milestones and ping, casting, AirPlay and caption time, rewind, end) and
// through a business-intelligence reporter it creates once the viewer is known (start,
// still-watching, end). Entering the background ends the measurement like `endPlaybackPressed`.
//
// Main thread only. The context and the playback view model are held weakly; the details
// strongly. The sampling timer holds the recorder until the end, and the pending viewer load
// until it delivers.

#include <cstdint>
#include <memory>

#include "Classes/Metrics/NQVMetrics.hpp"
#include "Platform/Reactive/Subscription.hpp"

namespace platform {
class Timer;
}

namespace nqv {

class BusinessIntelligenceMetrics;
class VideoMetricsContext;
class VideoMetricsDetails;
class VideoMetricsPlayback;

class VideoMetricsRecorder : public std::enable_shared_from_this<VideoMetricsRecorder> {
public:
    static constexpr double kSampleIntervalSeconds = 1.0;

    // `initWith:details:fpsViewModel:`: stores the three and starts measuring at once.
    static std::shared_ptr<VideoMetricsRecorder> make(std::weak_ptr<VideoMetricsContext> context,
                                                      std::shared_ptr<VideoMetricsDetails> details,
                                                      std::weak_ptr<VideoMetricsPlayback> videoViewModel);
    ~VideoMetricsRecorder();

    void rewind10SecondsPressed();
    // Ends the measurement; called again, repeats the end reports with the same counts.
    void endPlaybackPressed();
    // Stops the sampling timer (which keeps the recorder alive) without sending the end reports:
    // for a screen that goes away without its close.
    void stopSampling();

    const std::shared_ptr<VideoMetricsDetails>& metricDetails() const { return metricDetails_; }
    const std::shared_ptr<BusinessIntelligenceMetrics>& businessIntelligenceMetrics() const {
        return businessIntelligenceMetrics_;
    }
    bool isMeasuring() const;
    bool playMetricSent() const { return playMetricSent_; }
    std::int64_t secondsPlaying() const { return secondsPlaying_; }
    std::int64_t secondsPlayingChromecast() const { return secondsPlayingChromecast_; }
    std::int64_t secondsPlayingAirplay() const { return secondsPlayingAirplay_; }
    std::int64_t secondsPlayingWithClosedCaptioning() const { return secondsPlayingWithClosedCaptioning_; }

private:
    enum class Mode { Casting, AirPlay, Captions };

    VideoMetricsRecorder(std::weak_ptr<VideoMetricsContext> context, std::shared_ptr<VideoMetricsDetails> details,
                         std::weak_ptr<VideoMetricsPlayback> videoViewModel);
    void startMeasuring();
    void sample();
    void stepMode(Mode mode, bool isInMode);
    void sendStop(Mode mode);
    std::int64_t& counterForMode(Mode mode);
    PageNameParts pageParts() const;
    // The analytics facade for page events, none when the play request named no page.
    std::shared_ptr<NQVMetrics> pageMetrics(const VideoMetricsContext* context) const;

    std::weak_ptr<VideoMetricsContext> context_;
    std::shared_ptr<VideoMetricsDetails> metricDetails_;
    std::weak_ptr<VideoMetricsPlayback> videoViewModel_;
    std::shared_ptr<BusinessIntelligenceMetrics> businessIntelligenceMetrics_;
    std::shared_ptr<platform::Timer> updateTimer_;
    platform::Subscription backgroundSubscription_;
    bool playMetricSent_ = false;
    std::int64_t secondsPlaying_ = 0;
    std::int64_t secondsPlayingChromecast_ = 0;
    std::int64_t secondsPlayingAirplay_ = 0;
    std::int64_t secondsPlayingWithClosedCaptioning_ = 0;
};

}  // namespace nqv
