#pragma once
// The full-screen player. The root presents it for every play request that is not cast, giving
// it, in order, its video delegate and delegate, the context, then either the item and the
// preview flag, or the preview flag and an asset view model, and last the metrics details; setters
// only store. When its view loads it builds its controls and runs the load chain by itself: the
// asset view model (the feature loaded for the item when none was given), the titles, the viewer
// (none for a preview), the play session's record, the protected item, then the playback view
// model's start; after that it shows the player in a video view, follows the model's times, moves
// the seek bar on a display link and records the playback's metrics. Any failure of the chain
// shows "Video Playback Error" with the error's description and leaves the screen open.
//
// The controls: a tap toggles them, a one-shot 3 s timer hides them; the seek bar takes a lock per
// touch and per seek, and the display link moves it only while no lock is held; the skip buttons
// move 10 s; the option-menu button pauses and opens the option menu over everything. The phone
// and tablet layouts (the two subclasses the factory makes) create the dimming views and place
// the controls.
//
// Main thread only. Owns the playback view model, the metrics recorder, the video view, the
// display link, the hide timer and the option menu; the timer, the display link, the observations
// and every promise step hold the screen weakly, and the timer and display link end with it. The
// video delegate is held weakly. Landscape only, with the light status bar.

#include <memory>
#include <optional>
#include <string>

#include "Classes/NQVPromise/Promise.hpp"
#include "Classes/ViewControllers/WEVViewController.hpp"
#include "Platform/Foundation/Device.hpp"
#include "Platform/Reactive/Property.hpp"

namespace platform {
class Timer;
}
namespace platform::ui {
class Button;
class DisplayLink;
class GestureRecognizerDelegate;
class Slider;
class VolumeView;
}  // namespace platform::ui

namespace nqv {

class FPSViewModel;
class NQVLabel;
class NQVVideoView;
class VideoAssetDataModel;
class VideoAssetViewModel;
class VideoMetricsContext;
class VideoMetricsDetails;
class VideoMetricsRecorder;
class WEVAudioOptionsMenu;

// The owner of a presented video screen.
class WEVVideoViewControllerDelegate {
public:
    virtual ~WEVVideoViewControllerDelegate() = default;
    virtual void dismissVideo() = 0;
};

class WEVVideoViewController : public WEVViewController {
public:
    static constexpr double kHideControlsDelay = 3.0;
    static constexpr double kControlsFadeDuration = 0.3;
    static constexpr double kTitleFadeDuration = 0.2;
    static constexpr double kSkipSeconds = 10.0;

    // The phone or the tablet layout; an unspecified idiom fails "You must supply a valid device type".
    static std::shared_ptr<WEVVideoViewController> videoViewControllerForDevice(platform::UserInterfaceIdiom idiom);
    ~WEVVideoViewController() override;

    std::string className() const override { return "WEVVideoViewController"; }

    std::shared_ptr<WEVVideoViewControllerDelegate> videoDelegate() const { return videoDelegate_.lock(); }
    void setVideoDelegate(std::weak_ptr<WEVVideoViewControllerDelegate> delegate) { videoDelegate_ = std::move(delegate); }
    bool isPreview() const { return isPreview_; }
    void setIsPreview(bool preview) { isPreview_ = preview; }
    const std::shared_ptr<VideoMetricsDetails>& metricsDetails() const { return metricsDetails_; }
    void setMetricsDetails(std::shared_ptr<VideoMetricsDetails> details) { metricsDetails_ = std::move(details); }
    const std::shared_ptr<VideoAssetViewModel>& videoAssetViewModel() const { return videoAssetViewModel_; }
    void setVideoAssetViewModel(std::shared_ptr<VideoAssetViewModel> model) { videoAssetViewModel_ = std::move(model); }

    // ---- what the screen holds (read by the layouts and by tests) ---------------------------
    const std::shared_ptr<FPSViewModel>& player() const { return player_; }
    const std::shared_ptr<VideoMetricsRecorder>& metricsModel() const { return metricsModel_; }
    const std::shared_ptr<NQVVideoView>& videoView() const { return videoView_; }
    const std::shared_ptr<platform::ui::DisplayLink>& displayLink() const { return displayLink_; }
    bool isHideControlsTimerRunning() const;
    unsigned seekLockCount() const { return seekLockCount_; }
    const std::shared_ptr<platform::ui::View>& controlsLayer() const { return controlsLayer_; }
    const std::shared_ptr<platform::ui::View>& controlsUnderlayView() const { return controlsUnderlayView_; }
    const std::shared_ptr<platform::ui::View>& closedCaptionUnderlayView() const { return closedCaptionUnderlayView_; }
    const std::shared_ptr<platform::ui::Button>& closedCaptioningButton() const { return closedCaptioningButton_; }
    const std::shared_ptr<platform::ui::Button>& rewindButton() const { return rewindButton_; }
    const std::shared_ptr<platform::ui::Button>& forwardButton() const { return forwardButton_; }
    const std::shared_ptr<platform::ui::Button>& pauseButton() const { return pauseButton_; }
    const std::shared_ptr<platform::ui::Button>& closeButton() const { return closeButton_; }
    const std::shared_ptr<platform::ui::Button>& chromecastButton() const { return chromecastButton_; }
    const std::shared_ptr<platform::ui::Slider>& seekbar() const { return seekbar_; }
    const std::shared_ptr<NQVLabel>& currentTimeLabel() const { return currentTimeLabel_; }
    const std::shared_ptr<NQVLabel>& remainingTimeLabel() const { return remainingTimeLabel_; }
    const std::shared_ptr<NQVLabel>& assetPrimaryTitle() const { return assetPrimaryTitle_; }
    const std::shared_ptr<NQVLabel>& assetSecondaryTitle() const { return assetSecondaryTitle_; }
    const std::shared_ptr<platform::ui::View>& airPlayContainer() const { return airPlayContainer_; }
    const std::shared_ptr<platform::ui::VolumeView>& airPlayButton() const { return airPlayButton_; }
    const std::shared_ptr<platform::ui::VolumeView>& volumeControl() const { return volumeControl_; }
    const std::shared_ptr<WEVAudioOptionsMenu>& closedCaptioningMenu() const { return closedCaptioningMenu_; }

    // ---- operations ---------------------------------------------------------------------------
    // Ends the metrics and the display link, then stops the view model.
    Promise<None> stopVideo();
    // The close button: stops and asks the owner to dismiss at once.
    void closeVideo();
    // The end of the programme: stops, and asks the owner to dismiss once the stop succeeded.
    void finishVideo();
    // An episode's series name, else the model's name; "" when absent.
    static std::string primaryDisplayTextForModel(const VideoAssetDataModel* model);
    // "Sn 2 Ep 5" for an episode, else none.
    static std::optional<std::string> secondaryDisplayTextForDataModel(const VideoAssetDataModel* model);
    void transitionInAssetPrimaryTitle(const std::string& primary, const std::optional<std::string>& secondary);
    // The display link's step: the seek bar follows the view model's progress.
    void updateTimes();
    // Frames between seek-bar moves: about one per half pixel of movement, 1 to 60.
    static int frameIntervalFor(double seekbarWidth, double duration, double scale);

    // ---- controls -----------------------------------------------------------------------------
    void toggleControlsVisibility();
    void showControls();
    void hideControls();
    void showClosedCaptionMenu();
    void hideClosedCaptionMenu();
    void resetHideControlsTimer();
    void startedInteractingWithMenuElement();
    void stoppedInteractingWithMenuElement();
    void lockSeekbar();
    void unlockSeekbar();
    void didSeek();
    void rewindPressed();
    void forwardPressed();
    void pausePressed();
    void updatePlayPauseButtonState(bool playing);
    void toggleClosedCaptioningMenu();
    // Follows the touches of the volume control's slider; a volume view without one fails
    // "Unable to find the MPVolumeView's slider subview".
    void startRecievingVolumeSliderInteractions();
    void chromecastPressed();

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewDidDisappear(bool animated) override;
    unsigned supportedInterfaceOrientations() const override;
    bool shouldAutorotate() const override { return true; }
    platform::ui::StatusBarStyle preferredStatusBarStyle() const override { return platform::ui::StatusBarStyle::LightContent; }

protected:
    WEVVideoViewController() = default;

    std::shared_ptr<platform::ui::View> controlsLayer_;
    std::shared_ptr<platform::ui::View> controlsUnderlayView_;
    std::shared_ptr<platform::ui::View> closedCaptionUnderlayView_;
    std::shared_ptr<platform::ui::Button> closedCaptioningButton_;
    std::shared_ptr<platform::ui::Button> rewindButton_;
    std::shared_ptr<platform::ui::Button> forwardButton_;
    std::shared_ptr<platform::ui::Button> pauseButton_;
    std::shared_ptr<platform::ui::Button> closeButton_;
    std::shared_ptr<platform::ui::Button> chromecastButton_;
    std::shared_ptr<platform::ui::Slider> seekbar_;
    std::shared_ptr<NQVLabel> currentTimeLabel_;
    std::shared_ptr<NQVLabel> remainingTimeLabel_;
    std::shared_ptr<NQVLabel> assetPrimaryTitle_;
    std::shared_ptr<NQVLabel> assetSecondaryTitle_;
    std::shared_ptr<platform::ui::View> airPlayContainer_;
    std::shared_ptr<platform::ui::VolumeView> airPlayButton_;
    std::shared_ptr<platform::ui::VolumeView> volumeControl_;

private:
    std::weak_ptr<WEVVideoViewController> weakScreen() { return sharedAs<WEVVideoViewController>(); }
    void buildControls();
    void startLoading();
    void playbackStarted();
    void rebuildVideoView();
    // The four looks of the controls.
    void applyLook(double controls, double underlay, double captionButton, double captionUnderlay,
                   std::function<void()> after);

    std::weak_ptr<WEVVideoViewControllerDelegate> videoDelegate_;
    bool isPreview_ = false;
    std::shared_ptr<VideoMetricsDetails> metricsDetails_;
    std::shared_ptr<VideoAssetViewModel> videoAssetViewModel_;

    std::shared_ptr<FPSViewModel> player_;
    NQVPromiseCancelablePtr videoRequest_;
    NQVPromiseCancelablePtr titlesRequest_;
    std::shared_ptr<VideoMetricsContext> metricsContext_;
    std::shared_ptr<VideoMetricsRecorder> metricsModel_;
    std::shared_ptr<NQVVideoView> videoView_;
    std::shared_ptr<platform::ui::DisplayLink> displayLink_;
    std::shared_ptr<platform::Timer> hideControlsTimer_;
    unsigned seekLockCount_ = 0;
    std::shared_ptr<WEVAudioOptionsMenu> closedCaptioningMenu_;
    std::vector<platform::Subscription> observations_;
    // The delegate of the root's tap recogniser (which holds it weakly).
    std::shared_ptr<platform::ui::GestureRecognizerDelegate> backgroundTapFilter_;
};

}  // namespace nqv
