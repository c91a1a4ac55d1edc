#pragma once
// One playback session of the protected stream: the video key, product, device code, stream URL
// and start time from the play-start (or free-preview) reply, and, for a full programme, the
// signed-in session that keeps it alive. A preview has no session and sends no keep-alive.
//
// Built on any queue (the context builds it on the global default queue). The keep-alive cycle
// runs on the main run loop: a one-shot timer of `qxstInterval` seconds calls the session's
// `qxstKeepAlive`; after each successful exchange the next one is scheduled, a failure ends the
// cycle with the alert "onQxstTimer Error". The timer holds the record weakly; the record owns its
// session.
//
// `stopSession` (main queue) ends the cycle and sends the stop once; a failed stop is tried again
// a few times on the run loop's clock, then logged and shown ("stopSession Error"). A full
// programme's record that is released without `stopSession` stops its session itself, so that a
// screen that goes away early leaves no play session open on the service. Alerts show only the
// error's localized description.

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "Classes/NQVPromise/Promise.hpp"
#include "Classes/QXResponses/QXResponseObject.hpp"
#include "Classes/Session/AlertPresenter.hpp"
#include "Platform/Foundation/URL.hpp"

namespace platform {
class Timer;
}

namespace nqv {

class QXSession;
class VideoAssetDataModel;

class NQVFPSVideoDataModel : public std::enable_shared_from_this<NQVFPSVideoDataModel> {
public:
    static constexpr double kKeepAliveInterval = 1200.0;
    // A failed stop is sent again after 5 s, then 10 s, then given up.
    static constexpr int kStopAttempts = 3;
    static constexpr double kStopRetryDelay = 5.0;

    // A preview session from the free-preview reply (an adaptive-video or playback-info record).
    static std::shared_ptr<NQVFPSVideoDataModel> initWithQXVideoPlaybackInfoResponse(
        const QXResponseObjectPtr& response, const std::shared_ptr<const VideoAssetDataModel>& asset);
    // A full-programme session from the play-start reply and the signed-in session.
    static std::shared_ptr<NQVFPSVideoDataModel> initWithQXVideoPlaybackInfoResponse(
        const QXResponseObjectPtr& response, std::shared_ptr<QXSession> session,
        const std::shared_ptr<const VideoAssetDataModel>& asset);
    ~NQVFPSVideoDataModel();

    const std::optional<std::string>& vid() const { return vid_; }
    const std::optional<std::string>& prd() const { return prd_; }
    const std::string& dvc() const { return dvc_; }
    const std::optional<platform::URL>& videoURL() const { return videoURL_; }
    // Whole seconds from which playback starts (0 for a preview).
    double startTime() const { return startTime_; }
    std::shared_ptr<QXSession> session() const;
    double qxstInterval() const { return qxstInterval_; }
    const std::shared_ptr<const VideoAssetDataModel>& asset() const { return asset_; }

    // Starts the keep-alive cycle on the main run loop (full programmes only; a preview ignores it).
    void startKeepAlive();
    // Ends the keep-alive cycle; no further exchange is scheduled.
    void stopKeepAlive();
    bool isKeepAliveScheduled() const;
    // Ends the keep-alive cycle and stops the play session on the service (sent once; later calls
    // give the same promise). An empty promise for a record without a session (a preview).
    Promise<QXResponseObjectPtr> stopSession();

    // Where the keep-alive and stop alerts go; none: they are only logged.
    void setAlertPresenter(AlertPresenterPtr alerts) { alerts_ = std::move(alerts); }

private:
    NQVFPSVideoDataModel() = default;
    void fill(const QXResponseObjectPtr& response, const std::shared_ptr<const VideoAssetDataModel>& asset,
              bool readsStartTime);
    // Main thread only.
    void scheduleKeepAlive();
    void onQxstTimer();

    std::optional<std::string> vid_;
    std::optional<std::string> prd_;
    std::string dvc_;
    std::optional<platform::URL> videoURL_;
    double startTime_ = 0;
    double qxstInterval_ = kKeepAliveInterval;
    std::shared_ptr<const VideoAssetDataModel> asset_;

    mutable std::mutex mutex_;
    std::shared_ptr<QXSession> session_;       // guarded by mutex_
    std::shared_ptr<platform::Timer> qxstTimer_;  // main thread only
    bool keepAliveStopped_ = false;             // guarded by mutex_
    Promise<QXResponseObjectPtr> stopPromise_;  // main thread only
    bool stopRequested_ = false;                // guarded by mutex_
    AlertPresenterPtr alerts_;
};

using NQVFPSVideoDataModelPtr = std::shared_ptr<NQVFPSVideoDataModel>;

}  // namespace nqv
