#pragma once
// One playback below the player screen: starts the system player on the protected item, plays,
// pauses, resumes and stops it, saves the viewer's resume point through the session at each of
// these steps and after every seek, seeks by normalized position or by seconds, publishes the
// position and remaining time as texts once a second, mirrors the item's `finished`, chooses
// captions, subtitles and audio (language) versions, and at the end stops the play session of
// the playback record. The playback metrics read it as their VideoMetricsPlayback.
//
// Main queue only. Owns the wrapper, the item and the record; holds the session and the context
// for a full programme (a preview has neither: it saves nothing, opens no monitoring session and
// has no play session to stop). Resume points are saved only for finite positions.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/NQVPromise/Promise.hpp"
#include "Classes/Video/NQVAVVideoPlayer.hpp"
#include "Classes/Video/NQVFPSPlayerItem.hpp"
#include "Classes/Video/NQVFPSVideoDataModel.hpp"
#include "Classes/Video/PlaybackContext.hpp"
#include "Classes/Video/VideoAssetViewModel.hpp"
#include "Classes/Video/VideoMetricsPlayback.hpp"
#include "Platform/Reactive/Property.hpp"

namespace platform {
class Timer;
}

namespace nqv {

class QXSession;

class FPSViewModel : public VideoMetricsPlayback, public std::enable_shared_from_this<FPSViewModel> {
public:
    static constexpr double kProgressInterval = 1.0;

    static std::shared_ptr<FPSViewModel> make();
    ~FPSViewModel() override;

    // ---- set by the player screen ----------------------------------------------------------
    const std::shared_ptr<QXSession>& session() const { return session_; }
    void setSession(std::shared_ptr<QXSession> session) { session_ = std::move(session); }
    const PlaybackContextPtr& context() const { return context_; }
    void setContext(PlaybackContextPtr context) { context_ = std::move(context); }
    const NQVFPSPlayerItemPtr& item() const { return item_; }
    // Also starts mirroring the item's `finished`.
    void setItem(NQVFPSPlayerItemPtr item);
    const NQVFPSVideoDataModelPtr& dataModel() const { return dataModel_; }
    // On the main queue, so that it never races with `stop`.
    void setDataModel(NQVFPSVideoDataModelPtr dataModel);
    const std::shared_ptr<VideoAssetViewModel>& assetViewModel() const { return assetViewModel_; }
    void setAssetViewModel(std::shared_ptr<VideoAssetViewModel> model) { assetViewModel_ = std::move(model); }
    bool isPreview() const { return isPreview_; }
    void setIsPreview(bool preview) { isPreview_ = preview; }

    // ---- outputs -----------------------------------------------------------------------------
    const platform::Property<NQVAVVideoPlayerPtr>& videoPlayer() const { return videoPlayer_; }
    const platform::Property<std::string>& formattedPlaybackPosition() const { return formattedPlaybackPosition_; }
    const platform::Property<std::string>& formattedRemainingTime() const { return formattedRemainingTime_; }
    const platform::Property<bool>& finished() const { return finished_; }
    const std::vector<platform::av::MediaSelectionOptionPtr>& subtitleOptions() const { return subtitleOptions_; }
    const platform::av::MediaSelectionOptionPtr& currentSubtitleOption() const { return currentSubtitleOption_; }
    bool isProgressTimerRunning() const;

    // ---- playback ----------------------------------------------------------------------------
    // The system player once the item is ready; rejected with the load's error.
    Promise<platform::av::PlayerPtr> start();
    Promise<None> play();
    Promise<None> resume();
    Promise<None> pause();
    // Saves the resume point, stops the player, the monitoring, the timer and the observation,
    // then stops the play session (fulfilled at once without a session).
    Promise<None> stop();
    // Rejected with the cancellation error when a later seek interrupts it.
    Promise<None> seekToProgress(double progress);
    Promise<None> scrubSeconds(double seconds);
    double progress() const;
    double position() const;
    double duration() const;
    bool playing() const;

    // ---- captions, subtitles, audio versions -------------------------------------------------
    std::vector<std::string> closedCaptioningOptions() const;
    std::string currentClosedCaptioningSetting() const;
    void updateClosedCaptioningToOption(const std::string& option);
    std::vector<std::string> avaliableSubtitleOptionsForCurrentAsset() const;
    std::string currentSubtitleSetting() const;
    void updateAssetToShowSubtitleWithName(const std::string& name);
    std::vector<std::string> avaliableMediaVersionDisplayNamesForAssetType(const std::optional<std::string>& type) const;
    std::int64_t mediaVersionForDisplayValue(const std::string& displayName) const;
    // Stops this playback and plays the given version with a new play session.
    Promise<platform::av::PlayerPtr> switchToType(const std::optional<std::string>& type, std::int64_t mediaVersion);

    // "mm:ss" below an hour, else "HH:mm:ss" (hours modulo 24); "--:--" for a value that is
    // not a number, "00:00" below zero.
    static std::string stringFromSeconds(double seconds);

    // ---- VideoMetricsPlayback ----------------------------------------------------------------
    std::shared_ptr<platform::av::PlayerObservable> player() const override;
    std::shared_ptr<const VideoAssetDataModel> assetDataModel() const override;
    std::shared_ptr<const VideoAsset> videoAsset() const override;
    std::shared_ptr<const VideoAsset> previewViewAsset() const override;

private:
    FPSViewModel() = default;
    void startPlaybackObservers(const platform::av::PlayerPtr& player);
    void startProgressTimer();
    void stopProgressTimer();
    void progressTick();
    void savePlaybackMarker();
    void startCurrentItemObservation(const platform::av::PlayerPtr& player);
    void endCurrentItemObservation();
    platform::av::MediaSelectionGroupPtr legibleGroup() const;

    std::shared_ptr<QXSession> session_;
    PlaybackContextPtr context_;
    NQVFPSPlayerItemPtr item_;
    // The item of a switch while its player loads.
    NQVFPSPlayerItemPtr pendingItem_;
    NQVFPSVideoDataModelPtr dataModel_;
    std::shared_ptr<VideoAssetViewModel> assetViewModel_;
    bool isPreview_ = false;

    platform::Property<NQVAVVideoPlayerPtr> videoPlayer_;
    platform::Property<std::string> formattedPlaybackPosition_;
    platform::Property<std::string> formattedRemainingTime_;
    platform::Property<bool> finished_{false};
    std::shared_ptr<platform::Timer> playbackProgressTimer_;
    platform::Subscription itemFinishedObservation_;
    platform::Subscription videoItemObserver_;
    std::vector<platform::av::MediaSelectionOptionPtr> subtitleOptions_;
    platform::av::MediaSelectionOptionPtr currentSubtitleOption_;
};

using FPSViewModelPtr = std::shared_ptr<FPSViewModel>;

}  // namespace nqv
