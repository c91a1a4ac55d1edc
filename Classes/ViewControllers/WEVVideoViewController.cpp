/*
 * Runs the player screen from load to close. viewDidLoad builds the controls, makes the playback
 * view model and starts a promise chain: it loads the asset view model, shows the titles and gets
 * a viewer session unless previewing. It then loads the play record, makes the protected player
 * item off the main queue and starts the player. Once playback starts, observers rebuild the video
 * view when the player wrapper changes and set the time labels, while a display link moves the
 * seek bar at a frame interval chosen at layout. Closing and finishing go through stopVideo, and
 * each callback holds the screen weakly, so a released screen makes later steps do nothing.
 */
#include "Classes/ViewControllers/WEVVideoViewController.hpp"

#include <algorithm>
#include <cmath>

#include "Categories/NSError+NQV.hpp"
#include "Classes/Configuration/PlatformUtilities.hpp"
#include "Classes/Context/ApplicationContext.hpp"
#include "Classes/Context/ApplicationPlaybackContext.hpp"
#include "Classes/Context/ApplicationVideoMetricsContext.hpp"
#include "Classes/DataModels/EpisodeDataModel.hpp"
#include "Classes/DataModels/FeatureDataModel.hpp"
#include "Classes/DataModels/ItemIdentifier.hpp"
#include "Classes/DataModels/VideoAssetDataModel.hpp"
#include "Classes/Video/FPSViewModel.hpp"
#include "Classes/Video/NQVAVVideoPlayer.hpp"
#include "Classes/Video/NQVFPSPlayerItem.hpp"
#include "Classes/Video/VideoAssetViewModel.hpp"
#include "Classes/Video/VideoMetricsRecorder.hpp"
#include "Classes/ViewControllers/WEVAudioOptionsMenu.hpp"
#include "Classes/ViewControllers/WEVPhoneVideoViewController.hpp"
#include "Classes/ViewControllers/WEVTabletVideoViewController.hpp"
#include "Classes/Views/NQVLabel.hpp"
#include "Classes/Views/NQVVideoView.hpp"
#include "Classes/Views/VolumeView+AirPlay.hpp"
#include "Platform/Dispatch/DispatchQueue.hpp"
#include "Platform/Dispatch/Timer.hpp"
#include "Platform/Foundation/Precondition.hpp"
#include "Platform/Foundation/StringTable.hpp"
#include "Platform/Foundation/TextFormat.hpp"
#include "Platform/UIKit/AlertView.hpp"
#include "Platform/UIKit/Animation.hpp"
#include "Platform/UIKit/AutoLayout.hpp"
#include "Platform/UIKit/Button.hpp"
#include "Platform/UIKit/ControlEvents.hpp"
#include "Platform/UIKit/DisplayLink.hpp"
#include "Platform/UIKit/Slider.hpp"
#include "Platform/UIKit/TapGestureRecognizer.hpp"
#include "Platform/UIKit/VolumeView.hpp"

namespace nqv {

namespace ui = platform::ui;
using platform::DispatchQueue;

namespace {

const EpisodeDataModel* episodeOf(const VideoAssetDataModel* model) {
    // Returns non-null only when the item says it is an episode and the object really is an
    // EpisodeDataModel.
    if (!model || !model->item() || !model->item()->isEpisode()) return nullptr;
    return dynamic_cast<const EpisodeDataModel*>(model);
}

// What the item and the preview flag ask for, once the chain has the asset view model.
struct PlayerItemAndRecord {
    // Carries the item and the record together from the background step to the main-queue step, so
    // the record is stored on the screen only on main.
    NQVFPSPlayerItemPtr item;
    NQVFPSVideoDataModelPtr record;
};

}  // namespace

std::shared_ptr<WEVVideoViewController> WEVVideoViewController::videoViewControllerForDevice(
    platform::UserInterfaceIdiom idiom) {
    // Phone and pad get their layouts; Unspecified fails a precondition.
    switch (idiom) {
        case platform::UserInterfaceIdiom::Phone:
            return std::make_shared<WEVPhoneVideoViewController>();
        case platform::UserInterfaceIdiom::Pad:
            return std::make_shared<WEVTabletVideoViewController>();
        case platform::UserInterfaceIdiom::Unspecified:
            platform::preconditionFailure("You must supply a valid device type");
    }
    return nullptr;
}

WEVVideoViewController::~WEVVideoViewController() {
    // The run loop keeps a running timer and display link; they end with the screen.
    if (hideControlsTimer_) hideControlsTimer_->invalidate();
    if (displayLink_) displayLink_->invalidate();
    // Stops metrics sampling and cancels the pending requests, so no chain step runs for a
    // destroyed screen.
    if (metricsModel_) metricsModel_->stopSampling();
    if (videoRequest_) videoRequest_->cancel();
    if (titlesRequest_) titlesRequest_->cancel();
}

// The player screen only supports landscape.
unsigned WEVVideoViewController::supportedInterfaceOrientations() const { return ui::InterfaceOrientationMask::kLandscape; }

// A timer that has fired or been invalidated counts as not running, even while it is still held.
bool WEVVideoViewController::isHideControlsTimerRunning() const { return hideControlsTimer_ && hideControlsTimer_->isValid(); }

// ---- loading -----------------------------------------------------------------------------------

void WEVVideoViewController::viewDidLoad() {
    WEVViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::black());
    buildControls();

    player_ = FPSViewModel::make();
    // isPreview_ must be set before the view loads; it is read here and again in the viewer and
    // record steps.
    player_->setIsPreview(isPreview_);
    // Fails a precondition unless an item or a ready asset view model was given.
    platform::requireParameter(item() || videoAssetViewModel_, "self.item || self.videoAssetViewModel");
    // Runs after buildControls, so the titles step finds its labels.
    startLoading();
}

void WEVVideoViewController::startLoading() {
    auto weak = weakScreen();
    auto main = DispatchQueue::main();
    // Steps that find the screen or context gone reject with a canceled error, which the final
    // handler checks with nqv_wasCanceled before alerting.
    auto gone = [] { return nqvErrorCanceled(); };

    // A: the asset view model.
    Promise<std::shared_ptr<VideoAssetViewModel>> asset;
    // A preset asset view model is used as is; otherwise the item's feature is loaded and wrapped.
    // With no context, the chain is rejected and every later step is skipped.
    if (videoAssetViewModel_) {
        asset = Promise<std::shared_ptr<VideoAssetViewModel>>::fulfilled(videoAssetViewModel_);
    } else if (context()) {
        asset = context()->loadFeature(item()).then(
            [](const std::shared_ptr<const FeatureDataModel>& feature) { return std::make_shared<VideoAssetViewModel>(feature); },
            main);
    } else {
        asset = Promise<std::shared_ptr<VideoAssetViewModel>>::rejected(nqvErrorCanceled());
    }

    // B: the titles, before the video has loaded.
    titlesRequest_ = asset.done(
        [weak](const std::shared_ptr<VideoAssetViewModel>& model) {
            auto self = weak.lock();
            if (!self) return;
            self->player_->setAssetViewModel(model);
            // A null model gives an empty primary title and no secondary title.
            const VideoAssetDataModel* data = model ? model->assetDataModel().get() : nullptr;
            self->transitionInAssetPrimaryTitle(primaryDisplayTextForModel(data), secondaryDisplayTextForDataModel(data));
        },
        main);

    // C: the viewer (none for a preview).
    auto viewer = asset.then(
        [weak, gone](const std::shared_ptr<VideoAssetViewModel>&) -> Promise<QXSessionPtr> {
            auto self = weak.lock();
            if (!self || !self->context()) return Promise<QXSessionPtr>::rejected(gone());
            // A preview continues with a null session and never asks for a user.
            if (self->isPreview_) return Promise<QXSessionPtr>::fulfilled(nullptr);
            return self->context()->requireUser().then(
                [weak](const QXSessionPtr& session) {
                    // The session and playback context are set only while the screen exists; the
                    // session is passed on either way.
                    if (auto self = weak.lock()) {
                        self->player_->setSession(session);
                        self->player_->setContext(std::make_shared<ApplicationPlaybackContext>(self->context()));
                    }
                    return session;
                },
                DispatchQueue::main());
        },
        main);

    // D: the play session's record.
    auto record = viewer.then(
        [weak, gone](const QXSessionPtr&) -> Promise<NQVFPSVideoDataModelPtr> {
            auto self = weak.lock();
            const auto& model = self ? self->player_->assetViewModel() : nullptr;
            if (!self || !self->context() || !model) return Promise<NQVFPSVideoDataModelPtr>::rejected(gone());
            // An asset view model without a feature has nothing to play.
            if (!model->assetDataModel()) return Promise<NQVFPSVideoDataModelPtr>::rejected(platform::makeError("NQV", 0));
            // The preview flag also selects which record is loaded.
            return self->context()->loadFPSVideo(model->assetDataModel(), self->isPreview_);
        },
        main);

    // E: the protected item, made off the main queue; it touches nothing of the screen.
    std::shared_ptr<PlaybackContext> itemContext =
        context() ? std::make_shared<ApplicationPlaybackContext>(context()) : nullptr;
    auto playerItem = record.then(
        [itemContext](const NQVFPSVideoDataModelPtr& dataModel) -> Outcome<PlayerItemAndRecord> {
            auto item = NQVFPSPlayerItem::initWithDataModel(dataModel);
            // A failed item becomes an error outcome, which rejects the rest of the chain.
            if (!item) return Outcome<PlayerItemAndRecord>(platform::makeError("NQV", 0));
            item->setContext(itemContext);
            return PlayerItemAndRecord{item, dataModel};
        },
        DispatchQueue::global(platform::QueuePriority::Default));

    // F: the start; the record is written here, on the main queue.
    auto started = playerItem.then(
        [weak, gone](const PlayerItemAndRecord& made) -> Promise<platform::av::PlayerPtr> {
            auto self = weak.lock();
            if (!self) return Promise<platform::av::PlayerPtr>::rejected(gone());
            self->player_->setDataModel(made.record);
            self->player_->setItem(made.item);
            // The observation is kept in observations_ for the screen's lifetime; when the player
            // reports finished, finishVideo stops playback and dismisses.
            self->observations_.push_back(self->player_->finished().observe([weak](const bool& finished) {
                auto self = weak.lock();
                if (self && finished) self->finishVideo();
            }));
            // The start promise settles the final step below.
            return self->player_->start();
        },
        main);

    // G: playing; or the error alert.
    videoRequest_ = started.done(
        [weak](const platform::av::PlayerPtr&) {
            if (auto self = weak.lock()) self->playbackStarted();
        },
        [weak](const platform::ErrorPtr& error) {
            // No alert is shown when the screen is gone or the error was a cancel.
            if (weak.expired() || nqv_wasCanceled(error)) return;
            // The alert does not refer to the screen.
            auto alert = ui::AlertView::make(platform::localizedString("Video Playback Error"),
                                             error ? error->localizedDescription() : std::string(), nullptr,
                                             platform::localizedString("OK"));
            alert->show();
        },
        main);
}

void WEVVideoViewController::playbackStarted() {
    auto weak = weakScreen();
    // The metrics recorder is made only here, so until playback starts the null checks skip all
    // metrics calls.
    metricsContext_ = std::make_shared<ApplicationVideoMetricsContext>(context());
    metricsModel_ = VideoMetricsRecorder::make(metricsContext_, metricsDetails_, player_);
    observations_.push_back(player_->videoPlayer().observe([weak](const NQVAVVideoPlayerPtr&) {
        if (auto self = weak.lock()) self->rebuildVideoView();
    }));
    observations_.push_back(player_->formattedPlaybackPosition().observe([weak](const std::string& text) {
        if (auto self = weak.lock()) self->currentTimeLabel_->setText(text);
    }));
    observations_.push_back(player_->formattedRemainingTime().observe([weak](const std::string& text) {
        if (auto self = weak.lock()) self->remainingTimeLabel_->setText(text);
    }));
    displayLink_ = ui::DisplayLink::make([weak](ui::DisplayLink&) {
        if (auto self = weak.lock()) self->updateTimes();
    });
    displayLink_->addToRunLoop();
    // If a finger is holding the seek bar when playback starts, the new link starts paused to keep
    // the lock rule.
    if (seekLockCount_ != 0) displayLink_->setPaused(true);
    // The layout pass calls viewDidLayoutSubviews, which sets the new link's frame interval now
    // that the link exists.
    view()->setNeedsLayout();
}

void WEVVideoViewController::rebuildVideoView() {
    auto wrapper = player_->videoPlayer().value();
    // A null wrapper leaves the current video view as it is.
    if (!wrapper) return;
    if (videoView_) videoView_->removeFromSuperview();
    videoView_ = ui::makeAutoLayoutView<NQVVideoView>();
    view()->addSubview(videoView_);
    // The new video view goes to the back, so the controls, underlays and menu stay on top of it.
    view()->sendSubviewToBack(videoView_.get());
    ui::pinEdgesToSuperviewEdges(*videoView_);
    videoView_->setPlayer(wrapper->player());
    // The hide timer is not restarted while closedCaptioningMenu_ is set.
    if (!closedCaptioningMenu_) resetHideControlsTimer();
    player_->play();
    // Playback is resumed here, so the button shows the pause image.
    updatePlayPauseButtonState(true);
    videoView_->setNeedsLayout();
}

// ---- stopping ----------------------------------------------------------------------------------

Promise<None> WEVVideoViewController::stopVideo() {
    if (metricsModel_) metricsModel_->endPlaybackPressed();
    // Invalidated rather than paused, so the seek bar stops updating for good.
    if (displayLink_) displayLink_->invalidate();
    if (!player_) return Promise<None>::fulfilled(None{});
    return player_->stop();
}

void WEVVideoViewController::closeVideo() {
    // Dismisses at once without waiting for the stop, unlike finishVideo.
    stopVideo();
    if (auto owner = videoDelegate()) owner->dismissVideo();
}

void WEVVideoViewController::finishVideo() {
    // Dismisses only after the stop promise is fulfilled, through a weak copy of the delegate.
    std::weak_ptr<WEVVideoViewControllerDelegate> owner = videoDelegate_;
    // A rejected stop leaves the screen open.
    stopVideo().done(
        [owner](const None&) {
            if (auto delegate = owner.lock()) delegate->dismissVideo();
        },
        DispatchQueue::main());
}

void WEVVideoViewController::viewDidDisappear(bool animated) {
    WEVViewController::viewDidDisappear(animated);
    if (videoRequest_) videoRequest_->cancel();
    if (titlesRequest_) titlesRequest_->cancel();
    // The stop's result is ignored here.
    if (player_) player_->stop();
    // The hide timer has nothing left to hide.
    if (hideControlsTimer_) hideControlsTimer_->invalidate();
}

// ---- titles and times --------------------------------------------------------------------------

std::string WEVVideoViewController::primaryDisplayTextForModel(const VideoAssetDataModel* model) {
    if (!model) return "";
    // For an episode, the primary title is its series name; otherwise it is the asset's name, and
    // a missing name gives "".
    if (auto episode = episodeOf(model)) return episode->seriesName().value_or("");
    return model->name().value_or("");
}

std::optional<std::string> WEVVideoViewController::secondaryDisplayTextForDataModel(const VideoAssetDataModel* model) {
    auto episode = episodeOf(model);
    if (!episode) return std::nullopt;
    // Season 2, episode 5 fills the localized format as "Sn 2 Ep 5" when the string is
    // untranslated.
    return platform::formatText(platform::localizedString("Sn %lu Ep %lu"),
                                {static_cast<std::int64_t>(episode->seasonNumber()),
                                 static_cast<std::int64_t>(episode->episodeNumber())});
}

void WEVVideoViewController::transitionInAssetPrimaryTitle(const std::string& primary,
                                                          const std::optional<std::string>& secondary) {
    // Both labels are hidden, given their new text, then faded in. The animation captures the
    // labels, not the screen.
    assetPrimaryTitle_->setAlpha(0);
    assetSecondaryTitle_->setAlpha(0);
    assetPrimaryTitle_->setText(primary);
    assetSecondaryTitle_->setText(secondary.value_or(""));
    auto primaryLabel = assetPrimaryTitle_;
    auto secondaryLabel = assetSecondaryTitle_;
    ui::animate(kTitleFadeDuration, [primaryLabel, secondaryLabel] {
        primaryLabel->setAlpha(1);
        secondaryLabel->setAlpha(1);
    });
}

void WEVVideoViewController::updateTimes() {
    // The display link is paused while the bar is locked, so a call during a lock fails a
    // precondition.
    if (seekLockCount_ != 0) platform::preconditionFailure("Updating seekbar value even though it's locked");
    const double progress = player_ ? player_->progress() : NAN;
    // Before the duration is known the bar stays where it is.
    if (std::isfinite(progress)) seekbar_->setValue(progress);
}

// Picks how many display frames to wait between seek bar updates, so the thumb moves about half a
// pixel per update. A zero, non-finite or negative input gives 60. For example, 580 points, 60 s
// and scale 2 give 38.67 half-pixels per second, and ceil(60 / 38.67) = 2. For a one-hour video,
// 0.64 gives 94, which is clamped to 60.
int WEVVideoViewController::frameIntervalFor(double seekbarWidth, double duration, double scale) {
    if (duration == 0 || !std::isfinite(duration) || !std::isfinite(seekbarWidth)) return 60;
    const double halfPixelsPerSecond = seekbarWidth / duration * scale * 2;
    if (!(halfPixelsPerSecond > 0)) return 60;
    const double interval = std::ceil(60.0 / halfPixelsPerSecond);
    return static_cast<int>(std::clamp(interval, 1.0, 60.0));
}

void WEVVideoViewController::viewDidLayoutSubviews() {
    WEVViewController::viewDidLayoutSubviews();
    if (!displayLink_ || !player_) return;
    // Recomputed at each layout pass from the bar's width, the duration and the screen scale; it
    // is skipped until both the link and the player exist.
    displayLink_->setFrameInterval(frameIntervalFor(seekbar_->bounds().width(), player_->duration(),
                                                    platform::Device::current().identity().scale));
}

}  // namespace nqv
