/*
 * Drives playback of one item for the player screen. `start` loads a player wrapper for the item,
 * publishes it in `videoPlayer_`, and then starts quality monitoring and current-item observation.
 * Play, pause, stop and seek forward to the wrapper, and each of them saves a resume marker
 * through the session. A repeating timer refreshes the formatted position and remaining-time
 * texts. `switchToType` stops playback, reloads the record for another version, builds a new item
 * and player, and then restarts the same observers. Every asynchronous step captures a weak
 * reference and runs on the main queue.
 */
#include "Classes/Video/FPSViewModel.hpp"

#include <cmath>
#include <cstdio>

#include "Categories/NSError+NQV.hpp"
#include "Classes/DataModels/FeatureDataModel.hpp"
#include "Classes/Session/QXSession.hpp"
#include "Classes/Video/VideoQualityMonitor.hpp"
#include "Platform/Dispatch/QueueChecks.hpp"
#include "Platform/Dispatch/Timer.hpp"
#include "Platform/Foundation/Precondition.hpp"
#include "Platform/Foundation/StringTable.hpp"
#include "Platform/Foundation/SystemLog.hpp"

namespace nqv {

using platform::av::MediaCharacteristic;
using platform::av::MediaType;
using platform::av::PlayerPtr;

namespace {

// These localized labels are both what the menus show and what `updateClosedCaptioningToOption`
// compares against. Callers must therefore pass back the same strings.
std::string onText() { return platform::localizedString("On"); }
std::string offText() { return platform::localizedString("Off"); }

// The error of a switch asked for where there is no signed-in context (a preview).
platform::ErrorPtr noPlaybackError() { return platform::makeError("NQV", 0); }

}  // namespace

// Shared ownership is required because every callback captures `weak_from_this()`. Without a
// `shared_ptr` owner the weak pointer is empty and those callbacks do nothing.
std::shared_ptr<FPSViewModel> FPSViewModel::make() { return std::shared_ptr<FPSViewModel>(new FPSViewModel()); }

FPSViewModel::~FPSViewModel() { stopProgressTimer(); }

void FPSViewModel::setItem(NQVFPSPlayerItemPtr item) {
    item_ = std::move(item);
    // The old subscription is dropped before a new one is made. A null item leaves none, and
    // `finished_` keeps its last value.
    itemFinishedObservation_.dispose();
    if (!item_) return;
    std::weak_ptr<FPSViewModel> weakSelf = weak_from_this();
    itemFinishedObservation_ = item_->finished().observe([weakSelf](const bool& finished) {
        // `finished_` mirrors the item's finished flag for as long as the model lives.
        if (auto self = weakSelf.lock()) self->finished_.set(finished);
    });
}

void FPSViewModel::setDataModel(NQVFPSVideoDataModelPtr dataModel) {
    // `switchToType` calls this from a continuation that runs on the main queue, which satisfies
    // the check.
    platform::requireMainThread();
    dataModel_ = std::move(dataModel);
}

bool FPSViewModel::isProgressTimerRunning() const { return playbackProgressTimer_ && playbackProgressTimer_->isValid(); }

Promise<PlayerPtr> FPSViewModel::start() {
    if (!item_) return Promise<PlayerPtr>::rejected(noPlaybackError());
    std::weak_ptr<FPSViewModel> weakSelf = weak_from_this();
    return NQVAVVideoPlayer::loadVideoWithItem(item_).then(
        [weakSelf](const NQVAVVideoPlayerPtr& wrapper) -> Outcome<PlayerPtr> {
            auto self = weakSelf.lock();
            // If the model is gone when loading ends, the chain ends with a cancel error instead
            // of handing out a player nobody owns.
            if (!self) return nqvErrorCanceled();
            self->videoPlayer_.set(wrapper);
            // Observers start only after `videoPlayer_` holds the wrapper.
            self->startPlaybackObservers(wrapper->player());
            return wrapper->player();
        },
        platform::DispatchQueue::main());
}

void FPSViewModel::startPlaybackObservers(const PlayerPtr& player) {
    auto monitor = context_ ? context_->videoQualityMonitor() : nullptr;
    // Monitoring needs both the context's monitor and an asset view model. The cast gives null
    // when the asset is not a `FeatureDataModel`, and that null is passed on.
    if (monitor && assetViewModel_) {
        auto feature = std::dynamic_pointer_cast<const FeatureDataModel>(assetViewModel_->assetDataModel());
        std::shared_ptr<const UserDataModel> user = session_ ? session_->currentUser() : nullptr;
        monitor->startMonitoringSession(player, feature, assetViewModel_->videoAsset(), user, isPreview_);
    }
    startCurrentItemObservation(player);
}

Promise<None> FPSViewModel::play() {
    // Always fulfilled at once; the wrapper's play is not awaited. With no wrapper, the timer
    // still starts and a marker is still attempted.
    if (auto wrapper = videoPlayer_.value()) wrapper->play();
    startProgressTimer();
    savePlaybackMarker();
    return Promise<None>::fulfilled(None{});
}

Promise<None> FPSViewModel::resume() { return play(); }

Promise<None> FPSViewModel::pause() {
    if (auto wrapper = videoPlayer_.value()) wrapper->pause();
    // Stopping the timer freezes the position texts at the paused time.
    stopProgressTimer();
    savePlaybackMarker();
    return Promise<None>::fulfilled(None{});
}

Promise<None> FPSViewModel::stop() {
    auto wrapper = videoPlayer_.value();
    // The position is read before anything stops.
    if (wrapper && wrapper->player()) savePlaybackMarker();
    if (wrapper) wrapper->stop();
    if (auto monitor = context_ ? context_->videoQualityMonitor() : nullptr) monitor->stopMonitoringSession();
    stopProgressTimer();
    endCurrentItemObservation();
    // Without a session, without a data model, or when `stopSession` gives an empty promise,
    // stopping finishes immediately.
    if (!session_ || !dataModel_) return Promise<None>::fulfilled(None{});
    auto stopping = dataModel_->stopSession();
    if (!stopping) return Promise<None>::fulfilled(None{});
    return stopping.then([](const QXResponseObjectPtr&) { return None{}; }, platform::DispatchQueue::main());
}

Promise<None> FPSViewModel::seekToProgress(double progress) {
    auto wrapper = videoPlayer_.value();
    // Before any player exists, a seek is reported as cancelled.
    if (!wrapper) return Promise<None>::rejected(nqvErrorCanceled());
    std::weak_ptr<FPSViewModel> weakSelf = weak_from_this();
    return wrapper->seekToNormalizedPosition(progress).then(
        [weakSelf](const None&) {
            // The marker is saved after the seek completes, so the stored position is the new one.
            if (auto self = weakSelf.lock()) self->savePlaybackMarker();
            return None{};
        },
        platform::DispatchQueue::main());
}

Promise<None> FPSViewModel::scrubSeconds(double seconds) {
    auto wrapper = videoPlayer_.value();
    if (!wrapper) return Promise<None>::rejected(nqvErrorCanceled());
    // Worked example: at progress 0.5 of a 600 s video, +30 s gives 0.55. A zero or NaN duration
    // makes the target non-finite, and the seek is refused.
    double target = wrapper->normalizedPosition() + seconds / wrapper->duration();
    if (!std::isfinite(target)) return Promise<None>::rejected(nqvErrorCanceled());
    // Scrubbing past either end lands on the end: 0.98 + 0.05 gives 1.0.
    return seekToProgress(std::clamp(target, 0.0, 1.0));
}

double FPSViewModel::progress() const {
    auto wrapper = videoPlayer_.value();
    // NaN when there is no player; `position` and the time texts inherit that NaN.
    return wrapper ? wrapper->normalizedPosition() : std::numeric_limits<double>::quiet_NaN();
}

double FPSViewModel::position() const { return progress() * duration(); }

double FPSViewModel::duration() const {
    if (auto wrapper = videoPlayer_.value()) return wrapper->duration();
    // Before a player exists, the item's own duration is used.
    return item_ ? item_->duration() : std::numeric_limits<double>::quiet_NaN();
}

bool FPSViewModel::playing() const {
    auto wrapper = videoPlayer_.value();
    return wrapper && wrapper->rate() != 0;
}

void FPSViewModel::startProgressTimer() {
    // Stopping first means repeated `play` calls never leave two timers running.
    stopProgressTimer();
    std::weak_ptr<FPSViewModel> weakSelf = weak_from_this();
    playbackProgressTimer_ = platform::Timer::scheduled(kProgressInterval, platform::Timer::Repeats::Yes,
                                                        [weakSelf](platform::Timer&) {
                                                            if (auto self = weakSelf.lock()) self->progressTick();
                                                        });
}

void FPSViewModel::stopProgressTimer() {
    if (auto timer = std::move(playbackProgressTimer_)) timer->invalidate();
    playbackProgressTimer_.reset();
}

void FPSViewModel::progressTick() {
    // Position is read once so that both texts agree. For example, 125 s of 600 s gives "02:05"
    // and "07:55".
    const double now = position();
    formattedPlaybackPosition_.set(stringFromSeconds(now));
    formattedRemainingTime_.set(stringFromSeconds(duration() - now));
}

void FPSViewModel::savePlaybackMarker() {
    if (!session_ || !assetViewModel_) return;
    const double seconds = position();
    // An unknown duration gives no position; it must not overwrite the resume point.
    if (!std::isfinite(seconds) || seconds < 0) return;
    // A fractional position is truncated: 125.9 s is saved as 125.
    session_->savePlaybackMarker(static_cast<std::uint64_t>(seconds), assetViewModel_->assetDataModel());
}

// Examples: NaN gives "--:--", 59.9 gives "00:59" and 3725 gives "01:02:05". Hours wrap each day,
// so 90000 gives "01:00:00".
std::string FPSViewModel::stringFromSeconds(double seconds) {
    if (std::isnan(seconds)) return "--:--";
    if (seconds < 0) return "00:00";
    // The cap keeps the cast to `long long` in range. Since hours stay below 24, the 16-byte
    // buffer always fits.
    if (seconds > 1e15) seconds = 1e15;
    const auto whole = static_cast<long long>(seconds);
    // Laid onto a day by arithmetic, not the calendar, so that a daylight-saving day changes nothing.
    const long long ofDay = whole % 86400;
    char text[16];
    if (whole >= 3600) {
        std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", ofDay / 3600, ofDay / 60 % 60, ofDay % 60);
    } else {
        std::snprintf(text, sizeof text, "%02lld:%02lld", ofDay / 60 % 60, ofDay % 60);
    }
    return text;
}

// ---- captions, subtitles, audio versions -----------------------------------------------------

platform::av::MediaSelectionGroupPtr FPSViewModel::legibleGroup() const {
    // With no item there is no group. Captions then offer only "Off", and subtitle selection
    // applies nothing.
    if (!item_) return nullptr;
    return item_->asset()->mediaSelectionGroupForMediaCharacteristic(MediaCharacteristic::Legible);
}

std::vector<std::string> FPSViewModel::closedCaptioningOptions() const {
    if (auto group = legibleGroup()) {
        for (const auto& option : group->options) {
            // "On" is offered only when at least one option is a closed-caption track. "Off" is
            // always listed first.
            if (option->mediaType == MediaType::ClosedCaption) return {offText(), onText()};
        }
    }
    return {offText()};
}

std::string FPSViewModel::currentClosedCaptioningSetting() const {
    auto wrapper = videoPlayer_.value();
    auto player = wrapper ? wrapper->player() : nullptr;
    return player && player->isClosedCaptionDisplayEnabled() ? onText() : offText();
}

void FPSViewModel::updateClosedCaptioningToOption(const std::string& option) {
    auto wrapper = videoPlayer_.value();
    // Any text other than the localized "On" turns captions off.
    if (auto player = wrapper ? wrapper->player() : nullptr) player->setClosedCaptionDisplayEnabled(option == onText());
}

std::vector<std::string> FPSViewModel::avaliableSubtitleOptionsForCurrentAsset() const {
    std::vector<std::string> names;
    for (const auto& option : subtitleOptions_) names.push_back(option->displayName);
    // Subtitle names keep their stream order, with "Off" appended last.
    names.push_back(offText());
    return names;
}

std::string FPSViewModel::currentSubtitleSetting() const {
    return currentSubtitleOption_ ? currentSubtitleOption_->displayName : offText();
}

void FPSViewModel::updateAssetToShowSubtitleWithName(const std::string& name) {
    platform::av::MediaSelectionOptionPtr found;
    int matches = 0;
    for (const auto& option : subtitleOptions_) {
        if (option->displayName != name) continue;
        // The first option with a matching name is kept. With no match, `found` stays empty and
        // `currentSubtitleSetting` reports "Off".
        if (!found) found = option;
        ++matches;
    }
    // Two tracks of one name are the stream's fault; the first is shown.
    if (matches > 1) platform::logMessage(platform::LogLevel::Error, "expected zero or one match");
    auto group = legibleGroup();
    currentSubtitleOption_ = found;
    auto wrapper = videoPlayer_.value();
    auto player = wrapper ? wrapper->player() : nullptr;
    // The remembered option is updated in any case. It is applied only when the player has a
    // current item and the asset has a legible group.
    if (auto current = player ? player->currentItem().value() : nullptr; current && group) {
        current->selectMediaOption(found, group);
    }
}

void FPSViewModel::startCurrentItemObservation(const PlayerPtr& player) {
    endCurrentItemObservation();
    if (!player) return;
    std::weak_ptr<FPSViewModel> weakSelf = weak_from_this();
    // Each change of current item rebuilds the subtitle list. The list is read from `item_`'s
    // asset, not from the item the callback receives.
    videoItemObserver_ = player->currentItem().observe([weakSelf](const platform::av::PlayerItemPtr&) {
        auto self = weakSelf.lock();
        if (!self) return;
        self->subtitleOptions_.clear();
        if (auto group = self->legibleGroup()) {
            for (const auto& option : group->options) {
                if (option->mediaType == MediaType::Subtitle) self->subtitleOptions_.push_back(option);
            }
        }
    });
    currentSubtitleOption_.reset();
}

void FPSViewModel::endCurrentItemObservation() {
    videoItemObserver_.dispose();
    // After stopping, the subtitle menu offers only "Off".
    subtitleOptions_.clear();
    currentSubtitleOption_.reset();
}

std::vector<std::string> FPSViewModel::avaliableMediaVersionDisplayNamesForAssetType(
    const std::optional<std::string>& type) const {
    NQV_REQUIRE_PARAMETER(this->assetViewModel_);
    return assetViewModel_->avaliableMediaVersionDisplayNamesForAssetType(type);
}

std::int64_t FPSViewModel::mediaVersionForDisplayValue(const std::string& displayName) const {
    NQV_REQUIRE_PARAMETER(this->assetViewModel_);
    // This is a class-level lookup; the instance's asset view model is only required by the
    // precondition.
    return VideoAssetViewModel::mediaVersionForDisplayValue(displayName);
}

Promise<PlayerPtr> FPSViewModel::switchToType(const std::optional<std::string>& type, std::int64_t mediaVersion) {
    std::weak_ptr<FPSViewModel> weakSelf = weak_from_this();
    auto main = platform::DispatchQueue::main();
    // Stopping first saves the old position and ends monitoring before anything reloads.
    return stop()
        .then(
            [weakSelf, type, mediaVersion](const None&) -> Outcome<NQVFPSVideoDataModelPtr> {
                auto self = weakSelf.lock();
                if (!self) return nqvErrorCanceled();
                // A preview has no signed-in context to ask for a full programme's record.
                if (!self->context_ || !self->assetViewModel_) return noPlaybackError();
                // The asset view model switches versions before its asset data model is read for
                // the load.
                self->assetViewModel_->setVideoForType(type, mediaVersion);
                return self->context_->loadFPSVideo(self->assetViewModel_->assetDataModel(), false);
            },
            main)
        .then(
            [weakSelf](const NQVFPSVideoDataModelPtr& record) -> Outcome<NQVAVVideoPlayerPtr> {
                auto self = weakSelf.lock();
                if (!self) return nqvErrorCanceled();
                // The data model is replaced before the item is built. If building the item fails,
                // the model already holds the new record.
                self->setDataModel(record);
                auto item = NQVFPSPlayerItem::initWithDataModel(record);
                if (!item) return noPlaybackError();
                item->setContext(self->context_);
                // `pendingItem_` carries the new item across the asynchronous load; `item_` stays
                // the old one until the last step.
                self->pendingItem_ = item;
                return NQVAVVideoPlayer::loadVideoWithItem(item);
            },
            main)
        .then(
            [weakSelf](const NQVAVVideoPlayerPtr& wrapper) -> Outcome<PlayerPtr> {
                auto self = weakSelf.lock();
                if (!self) return nqvErrorCanceled();
                // `setItem` moves the pending item in and re-subscribes to its finished flag.
                self->setItem(std::move(self->pendingItem_));
                self->videoPlayer_.set(wrapper);
                // As at the first start: subtitles and monitoring follow the new player.
                self->startPlaybackObservers(wrapper->player());
                return wrapper->player();
            },
            main);
}

// ---- VideoMetricsPlayback --------------------------------------------------------------------

std::shared_ptr<platform::av::PlayerObservable> FPSViewModel::player() const {
    // Null until `start` or `switchToType` has published a wrapper.
    auto wrapper = videoPlayer_.value();
    return wrapper ? wrapper->player() : nullptr;
}

std::shared_ptr<const VideoAssetDataModel> FPSViewModel::assetDataModel() const {
    return assetViewModel_ ? assetViewModel_->assetDataModel() : nullptr;
}

std::shared_ptr<const VideoAsset> FPSViewModel::videoAsset() const {
    return assetViewModel_ ? assetViewModel_->videoAsset() : nullptr;
}

std::shared_ptr<const VideoAsset> FPSViewModel::previewViewAsset() const {
    return assetViewModel_ ? assetViewModel_->previewViewAsset() : nullptr;
}

}  // namespace nqv
