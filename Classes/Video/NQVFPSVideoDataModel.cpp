/*
 * Holds the playback record built from a playback reply: the stream address, the key id, the
 * device code, the item identifier and, for a full programme, the start time and the session. With
 * a session, it keeps the play session alive through a one-shot main-queue timer that is
 * rescheduled after each successful keep-alive. `stopSession` cancels the timer and sends a single
 * stop with retries, and dropping the session when it succeeds. The destructor sends the stop
 * itself when no stop was requested. The mutex guards the session, the timer and the flags,
 * because the record may be built and read off the main queue.
 */
#include "Classes/Video/NQVFPSVideoDataModel.hpp"

#include <cmath>

#include "Classes/DataModels/ItemIdentifier.hpp"
#include "Classes/Session/QXSession.hpp"
#include "Classes/DataModels/VideoAssetDataModel.hpp"
#include "Classes/QXResponses/QXVideoPlaybackResponses.hpp"
#include "Classes/Configuration/PlatformUtilities.hpp"
#include "Platform/Dispatch/DispatchQueue.hpp"
#include "Platform/Dispatch/Timer.hpp"
#include "Platform/Foundation/SystemLog.hpp"

namespace nqv {

std::shared_ptr<NQVFPSVideoDataModel> NQVFPSVideoDataModel::initWithQXVideoPlaybackInfoResponse(
    const QXResponseObjectPtr& response, const std::shared_ptr<const VideoAssetDataModel>& asset) {
    std::shared_ptr<NQVFPSVideoDataModel> model(new NQVFPSVideoDataModel());
    // This overload leaves out the start time and the session, so `stopSession` and
    // `startKeepAlive` do nothing for such a record.
    model->fill(response, asset, false);
    return model;
}

std::shared_ptr<NQVFPSVideoDataModel> NQVFPSVideoDataModel::initWithQXVideoPlaybackInfoResponse(
    const QXResponseObjectPtr& response, std::shared_ptr<QXSession> session,
    const std::shared_ptr<const VideoAssetDataModel>& asset) {
    std::shared_ptr<NQVFPSVideoDataModel> model(new NQVFPSVideoDataModel());
    model->fill(response, asset, true);
    model->session_ = std::move(session);
    return model;
}

namespace {

// Sends the stop, again after a failure until the attempts are used up. Keeps the session on
// purpose: the stop must reach the service even when the record is gone.
void sendStop(std::shared_ptr<QXSession> session, int attempt, PromiseProvider<QXResponseObjectPtr> provider,
              AlertPresenterPtr alerts) {
    // A failed attempt is retried after `kStopRetryDelay` times the attempt number, so the wait
    // after attempt 1 is one delay and after attempt 2 is two. After the last attempt the error is
    // logged, shown when an alert presenter exists, and rejects the provider.
    session->stopVideo().done(
        [provider](const QXResponseObjectPtr& reply) { provider.fulfill(reply); },
        [session, attempt, provider, alerts](const platform::ErrorPtr& error) {
            if (attempt < NQVFPSVideoDataModel::kStopAttempts) {
                platform::DispatchQueue::main()->after(NQVFPSVideoDataModel::kStopRetryDelay * attempt,
                                                       [session, attempt, provider, alerts] {
                                                           sendStop(session, attempt + 1, provider, alerts);
                                                       });
                return;
            }
            auto description = error ? error->localizedDescription() : std::string("unknown");
            platform::logFormat(platform::LogLevel::Error, "stopSession Error: {}", description);
            if (alerts) alerts->showAlert("stopSession Error", description, "OK");
            provider.reject(error);
        },
        platform::DispatchQueue::main());
}

}  // namespace

NQVFPSVideoDataModel::~NQVFPSVideoDataModel() {
    // A pending timer holds the record weakly and does nothing once the record is gone.
    if (auto timer = std::move(qxstTimer_)) {
        // The timer was scheduled on the main queue, so it is invalidated there whichever queue
        // runs the destructor.
        platform::DispatchQueue::main()->async([timer] { timer->invalidate(); });
    }
    // Dropped without a stop: end the play session on the service all the same.
    if (session_ && !stopRequested_) {
        platform::DispatchQueue::main()->async([session = session_] {
            // A default provider and no alert presenter are passed, so this stop reports its
            // outcome to no one.
            sendStop(session, 1, PromiseProvider<QXResponseObjectPtr>(), nullptr);
        });
    }
}

Promise<QXResponseObjectPtr> NQVFPSVideoDataModel::stopSession() {
    // Keep-alive ends before anything else, so no keep-alive tick fires between the stop and the
    // dropping of the session.
    stopKeepAlive();
    // A repeated call returns the first stop's promise, so the stop is sent once.
    if (stopPromise_) return stopPromise_;
    auto currentSession = session();
    if (!currentSession) return {};
    {
        std::lock_guard lock(mutex_);
        // With the flag set, the destructor does not send a second stop even if this one is still
        // retrying.
        stopRequested_ = true;
    }
    PromiseProvider<QXResponseObjectPtr> provider;
    stopPromise_ = provider.promise();
    std::weak_ptr<NQVFPSVideoDataModel> weakSelf = weak_from_this();
    // The record is held weakly here, so it is not kept alive by its own stop promise. The session
    // is dropped only on success, and after that keep-alive ticks and `startKeepAlive` find no
    // session.
    stopPromise_.done(
        [weakSelf](const QXResponseObjectPtr&) {
            auto self = weakSelf.lock();
            if (!self) return;
            std::lock_guard lock(self->mutex_);
            self->session_.reset();
        },
        platform::DispatchQueue::main());
    // The session is captured strongly, so the stop goes out even if the record is released
    // meanwhile.
    platform::DispatchQueue::main()->async([currentSession, provider, alerts = alerts_] {
        sendStop(currentSession, 1, provider, alerts);
    });
    return stopPromise_;
}

void NQVFPSVideoDataModel::fill(const QXResponseObjectPtr& response,
                                const std::shared_ptr<const VideoAssetDataModel>& asset, bool readsStartTime) {
    asset_ = asset;
    dvc_ = PlatformUtilities::deviceCode();
    if (asset && asset->item()) prd_ = asset->item()->identifier();
    // The play-start reply and the free-preview reply carry the same stream fields.
    if (auto info = std::dynamic_pointer_cast<QXVideoPlaybackInfoResponse>(response)) {
        vid_ = info->TKey;
        videoURL_ = info->videoUrl;
        // The start time is floored to whole seconds, so 1290.7 becomes 1290.
        if (readsStartTime && info->time) startTime_ = std::floor(info->time->doubleValue());
    } else if (auto adaptive = std::dynamic_pointer_cast<QXAdaptiveVideoResponse>(response)) {
        vid_ = adaptive->TKey;
        videoURL_ = adaptive->videoUrl;
    } else if (response) {
        platform::logFormat(platform::LogLevel::Error, "Unexpected playback reply {}", response->className());
    }
}

std::shared_ptr<QXSession> NQVFPSVideoDataModel::session() const {
    std::lock_guard lock(mutex_);
    return session_;
}

void NQVFPSVideoDataModel::startKeepAlive() {
    if (!session()) return;
    {
        std::lock_guard lock(mutex_);
        // The stopped flag is cleared before scheduling is posted, so a `stopKeepAlive` called
        // after this wins when the posted scheduling runs.
        keepAliveStopped_ = false;
    }
    // Timers live on the main run loop, whichever queue builds the record.
    std::weak_ptr<NQVFPSVideoDataModel> weakSelf = weak_from_this();
    platform::DispatchQueue::main()->async([weakSelf] {
        if (auto self = weakSelf.lock()) self->scheduleKeepAlive();
    });
}

void NQVFPSVideoDataModel::stopKeepAlive() {
    {
        std::lock_guard lock(mutex_);
        // The flag is set at once under the lock, so a `scheduleKeepAlive` already posted to the
        // main queue returns without making a timer.
        keepAliveStopped_ = true;
    }
    std::weak_ptr<NQVFPSVideoDataModel> weakSelf = weak_from_this();
    platform::DispatchQueue::main()->async([weakSelf] {
        auto self = weakSelf.lock();
        if (!self) return;
        std::shared_ptr<platform::Timer> timer;
        {
            std::lock_guard lock(self->mutex_);
            timer = std::move(self->qxstTimer_);
        }
        if (timer) timer->invalidate();
    });
}

bool NQVFPSVideoDataModel::isKeepAliveScheduled() const {
    std::lock_guard lock(mutex_);
    // It reports true only while keep-alive is not stopped and a timer exists that has not yet
    // fired or been invalidated.
    return !keepAliveStopped_ && qxstTimer_ && qxstTimer_->isValid();
}

void NQVFPSVideoDataModel::scheduleKeepAlive() {
    {
        std::lock_guard lock(mutex_);
        if (keepAliveStopped_) return;
    }
    // Any earlier timer is invalidated first, so at most one keep-alive timer is pending.
    if (qxstTimer_) qxstTimer_->invalidate();
    std::weak_ptr<NQVFPSVideoDataModel> weakSelf = weak_from_this();
    // The timer is one-shot, so each keep-alive is sent `qxstInterval_` after the previous reply
    // rather than at a fixed rate.
    auto timer = platform::Timer::scheduled(qxstInterval_, platform::Timer::Repeats::No, [weakSelf](platform::Timer&) {
        if (auto self = weakSelf.lock()) self->onQxstTimer();
    });
    std::lock_guard lock(mutex_);
    qxstTimer_ = std::move(timer);
}

void NQVFPSVideoDataModel::onQxstTimer() {
    auto currentSession = session();
    if (!currentSession) return;
    std::weak_ptr<NQVFPSVideoDataModel> weakSelf = weak_from_this();
    currentSession->qxstKeepAlive().done(
        [weakSelf](const QXResponseObjectPtr&) {
            // The next tick is scheduled only after a successful reply.
            if (auto self = weakSelf.lock()) self->scheduleKeepAlive();
        },
        [alerts = alerts_](const platform::ErrorPtr& error) {
            // A failed keep-alive is logged and shown but schedules no next tick, so keep-alive
            // stays off until `startKeepAlive` runs again.
            auto description = error ? error->localizedDescription() : std::string("unknown");
            platform::logFormat(platform::LogLevel::Error, "onQxstTimer Error: {}", description);
            if (alerts) alerts->showAlert("onQxstTimer Error", description, "OK");
        },
        platform::DispatchQueue::main());
}

}  // namespace nqv
