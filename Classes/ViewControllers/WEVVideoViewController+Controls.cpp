// The player screen's controls: building them, their looks (shown, hidden, option menu open and
// closed), the hide timer, the seek bar's locks, the skip and play/pause buttons, the option menu,
// the volume slider's touches and the cast button.

#include <cmath>

#include "Classes/Configuration/PlatformUtilities.hpp"
#include "Classes/Video/FPSViewModel.hpp"
#include "Classes/Video/VideoMetricsRecorder.hpp"
#include "Classes/ViewControllers/WEVAudioOptionsMenu.hpp"
#include "Classes/ViewControllers/WEVVideoViewController.hpp"
#include "Classes/Views/NQVLabel.hpp"
#include "Classes/Views/VolumeView+AirPlay.hpp"
#include "Platform/Dispatch/DispatchQueue.hpp"
#include "Platform/Dispatch/Timer.hpp"
#include "Platform/Foundation/Precondition.hpp"
#include "Platform/UIKit/AlertView.hpp"
#include "Platform/UIKit/Animation.hpp"
#include "Platform/UIKit/AutoLayout.hpp"
#include "Platform/UIKit/Button.hpp"
#include "Platform/UIKit/ControlEvents.hpp"
#include "Platform/UIKit/DisplayLink.hpp"
#include "Platform/UIKit/Slider.hpp"
#include "Platform/UIKit/TapGestureRecognizer.hpp"
#include "Platform/UIKit/Touch.hpp"
#include "Platform/UIKit/VolumeView.hpp"

namespace nqv {

namespace ui = platform::ui;

namespace {

// Chooses the phone or tablet asset name on each call, from the current device idiom.
std::shared_ptr<const ui::Image> videoControlImage(const char* phone, const char* tablet) {
    return ui::Image::named(PlatformUtilities::isPhone() ? phone : tablet);
}

// Runs a screen action for a control event, holding the screen weakly.
void onVideoControlEvent(ui::Control& control, unsigned events, std::weak_ptr<WEVVideoViewController> weak,
                         void (WEVVideoViewController::*action)()) {
    // The action holds the screen weakly, so a control does not keep the screen alive; events that
    // arrive after the screen is gone do nothing.
    ui::addControlAction(control, events, [weak, action](ui::Control&) {
        if (auto self = weak.lock()) ((*self).*action)();
    });
}

// The screen's tap toggles the controls only for touches on the picture: a control keeps its own
// touches, and the option menu closes itself.
class VideoBackgroundTapFilter : public ui::GestureRecognizerDelegate {
public:
    explicit VideoBackgroundTapFilter(std::weak_ptr<WEVVideoViewController> screen) : screen_(std::move(screen)) {}
    // Walks up from the touched view to the screen's root. A control or the caption menu on that
    // path rejects the touch, so tapping a button or the menu does not also toggle the controls. A
    // gone screen rejects every touch.
    bool shouldReceiveTouch(ui::GestureRecognizer&, const ui::Touch& touch) override {
        auto screen = screen_.lock();
        if (!screen) return false;
        for (ui::View* view = touch.view.get(); view && view != screen->view().get(); view = view->superview()) {
            if (dynamic_cast<ui::Control*>(view) || view == screen->closedCaptioningMenu().get()) return false;
        }
        return true;
    }

private:
    std::weak_ptr<WEVVideoViewController> screen_;
};

// Any of the three events counts as a touch end, so each touch down on a slider is matched by
// exactly one end; the seek bar's lock count depends on that pairing.
constexpr unsigned kTouchEnds = ui::ControlEvent::kTouchUpInside | ui::ControlEvent::kTouchUpOutside |
                                ui::ControlEvent::kTouchCancel;

}  // namespace

// Builds each control once, adding all but the caption button to the controls layer, which the
// looks fade and enable as a whole. This must run before anything reads the control members.
void WEVVideoViewController::buildControls() {
    auto weak = weakScreen();
    auto& root = *view();

    controlsLayer_ = ui::makeAutoLayoutView<ui::View>();
    controlsLayer_->setBackgroundColor(ui::Color::clear());
    root.addSubview(controlsLayer_);

    auto backgroundTap = std::make_shared<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer&) {
        if (auto self = weak.lock()) self->toggleControlsVisibility();
    });
    // The filter is kept on the screen and set as the background tap's delegate. It holds the
    // screen weakly, as the tap's handler does.
    backgroundTapFilter_ = std::make_shared<VideoBackgroundTapFilter>(weak);
    backgroundTap->setDelegate(backgroundTapFilter_);
    ui::addGestureRecognizer(root, backgroundTap);

    closedCaptioningButton_ = ui::makeAutoLayoutView<ui::Button>();
    closedCaptioningButton_->setImage(ui::Image::named("closedCaptionMenu"), ui::ControlState::kNormal);
    closedCaptioningButton_->setImage(ui::Image::named("closedCaptionMenu_selected"), ui::ControlState::kSelected);
    closedCaptioningButton_->setImageEdgeInsets(ui::EdgeInsets{4, 0, 0, 0});
    // Fires on touch down, so the menu opens as soon as the finger lands.
    onVideoControlEvent(*closedCaptioningButton_, ui::ControlEvent::kTouchDown, weak,
                        &WEVVideoViewController::toggleClosedCaptioningMenu);
    // Added to the root view, so the caption button stays outside the controls layer's alpha and
    // interaction switch.
    root.addSubview(closedCaptioningButton_);

    // Layouts place and size this container; the route button inside it gets no constraints here.
    airPlayContainer_ = ui::makeAutoLayoutView<ui::View>();
    controlsLayer_->addSubview(airPlayContainer_);

    currentTimeLabel_ = ui::makeAutoLayoutView<NQVLabel>();
    currentTimeLabel_->setStyleClass("playerTimeLabel");
    currentTimeLabel_->setTextAlignment(ui::TextAlignment::Center);
    controlsLayer_->addSubview(currentTimeLabel_);

    remainingTimeLabel_ = ui::makeAutoLayoutView<NQVLabel>();
    remainingTimeLabel_->setStyleClass("playerTimeLabel");
    remainingTimeLabel_->setTextAlignment(ui::TextAlignment::Center);
    controlsLayer_->addSubview(remainingTimeLabel_);

    seekbar_ = ui::makeAutoLayoutView<ui::Slider>();
    seekbar_->setThumbImage(videoControlImage("seekBarThumb_phone", "seekBarThumb_tablet"));
    seekbar_->setMinimumTrackImage(ui::Image::named("seekTrackMinimum"));
    seekbar_->setMaximumTrackImage(ui::Image::named("seekTrackMaximum"));
    seekbar_->setMinimumTrackTintColor(ui::Color::rgba(30.0 / 255, 144.0 / 255, 1));
    // Touch down locks the bar and any touch end unlocks it. A value change seeks, and the seek
    // takes its own lock until it settles.
    onVideoControlEvent(*seekbar_, ui::ControlEvent::kTouchDown, weak, &WEVVideoViewController::lockSeekbar);
    onVideoControlEvent(*seekbar_, kTouchEnds, weak, &WEVVideoViewController::unlockSeekbar);
    onVideoControlEvent(*seekbar_, ui::ControlEvent::kValueChanged, weak, &WEVVideoViewController::didSeek);
    controlsLayer_->addSubview(seekbar_);

    // Made with an empty frame and autoresizing constraints turned off, so only auto layout sizes
    // it.
    airPlayButton_ = airPlayButtonWithFrame(ui::Rect());
    airPlayButton_->setRouteButtonImage(ui::Image::named("airplay"));
    airPlayButton_->setTranslatesAutoresizingMaskIntoConstraints(false);
    airPlayContainer_->addSubview(airPlayButton_);

    rewindButton_ = ui::makeAutoLayoutView<ui::Button>();
    rewindButton_->setImage(videoControlImage("skipBackButton_phone", "skipBackButton_tablet"));
    onVideoControlEvent(*rewindButton_, ui::ControlEvent::kTouchUpInside, weak, &WEVVideoViewController::rewindPressed);
    controlsLayer_->addSubview(rewindButton_);

    forwardButton_ = ui::makeAutoLayoutView<ui::Button>();
    forwardButton_->setImage(videoControlImage("skipForwardButton_phone", "skipForwardButton_tablet"));
    onVideoControlEvent(*forwardButton_, ui::ControlEvent::kTouchUpInside, weak, &WEVVideoViewController::forwardPressed);
    controlsLayer_->addSubview(forwardButton_);

    pauseButton_ = ui::makeAutoLayoutView<ui::Button>();
    // Starts on the play image, since nothing is playing yet.
    updatePlayPauseButtonState(false);
    onVideoControlEvent(*pauseButton_, ui::ControlEvent::kTouchUpInside, weak, &WEVVideoViewController::pausePressed);
    controlsLayer_->addSubview(pauseButton_);

    closeButton_ = ui::makeAutoLayoutView<ui::Button>();
    closeButton_->setImage(ui::Image::named("arrowLeft"));
    onVideoControlEvent(*closeButton_, ui::ControlEvent::kTouchUpInside, weak, &WEVVideoViewController::closeVideo);
    controlsLayer_->addSubview(closeButton_);

    chromecastButton_ = ui::makeAutoLayoutView<ui::Button>();
    chromecastButton_->setImage(ui::Image::named("ic_menu_cast_off"));
    onVideoControlEvent(*chromecastButton_, ui::ControlEvent::kTouchUpInside, weak,
                        &WEVVideoViewController::chromecastPressed);
    controlsLayer_->addSubview(chromecastButton_);

    assetSecondaryTitle_ = ui::makeAutoLayoutView<NQVLabel>();
    assetSecondaryTitle_->setStyleClass("playerSecondaryTitleLabel");
    assetSecondaryTitle_->setTextAlignment(ui::TextAlignment::Left);
    controlsLayer_->addSubview(assetSecondaryTitle_);

    assetPrimaryTitle_ = ui::makeAutoLayoutView<NQVLabel>();
    assetPrimaryTitle_->setStyleClass("playerPrimaryTitleLabel");
    controlsLayer_->addSubview(assetPrimaryTitle_);
}

// ---- looks -------------------------------------------------------------------------------------

void WEVVideoViewController::applyLook(double controls, double underlay, double captionButton, double captionUnderlay,
                                       std::function<void()> after) {
    // Animates the four alphas together over kControlsFadeDuration, then runs `after` if the
    // screen still exists. Underlays a layout did not make are skipped.
    auto weak = weakScreen();
    ui::animate(
        kControlsFadeDuration,
        [weak, controls, underlay, captionButton, captionUnderlay] {
            auto self = weak.lock();
            if (!self) return;
            self->controlsLayer_->setAlpha(controls);
            if (self->controlsUnderlayView_) self->controlsUnderlayView_->setAlpha(underlay);
            self->closedCaptioningButton_->setAlpha(captionButton);
            if (self->closedCaptionUnderlayView_) self->closedCaptionUnderlayView_->setAlpha(captionUnderlay);
        },
        [weak, after = std::move(after)](bool) {
            // The completion flag is ignored, so `after` runs even when the animation was
            // interrupted.
            if (!weak.expired() && after) after();
        });
}

void WEVVideoViewController::toggleControlsVisibility() {
    // The layer's alpha serves as the state: only exactly 0 counts as hidden, so a tap during a
    // fade-in reads non-zero and hides.
    if (controlsLayer_->alpha() == 0) {
        showControls();
    } else {
        hideControls();
    }
}

void WEVVideoViewController::showControls() {
    auto weak = weakScreen();
    // Interaction is enabled and the hide timer is restarted only once the fade-in completes.
    applyLook(1, 1, 1, 0, [weak] {
        auto self = weak.lock();
        // applyLook runs this only while the screen exists, so the lock here yields the screen.
        self->controlsLayer_->setUserInteractionEnabled(true);
        self->resetHideControlsTimer();
    });
}

void WEVVideoViewController::hideControls() {
    if (hideControlsTimer_) hideControlsTimer_->invalidate();
    // Interaction is switched off at once, before the fade, so taps during the fade-out do not
    // reach the controls.
    controlsLayer_->setUserInteractionEnabled(false);
    auto weak = weakScreen();
    applyLook(0, 0, 0, 0, [weak] { weak.lock()->closedCaptioningButton_->setSelected(false); });
}

void WEVVideoViewController::showClosedCaptionMenu() {
    auto weak = weakScreen();
    // Menu look: controls layer hidden; the underlay, the caption button and the dimmed caption
    // underlay shown.
    applyLook(0, 1, 1, 1, [weak] { weak.lock()->closedCaptioningButton_->setSelected(true); });
}

void WEVVideoViewController::hideClosedCaptionMenu() {
    auto weak = weakScreen();
    // The same alphas as hideControls, but the timer and the layer's interaction are left as they
    // are.
    applyLook(0, 0, 0, 0, [weak] { weak.lock()->closedCaptioningButton_->setSelected(false); });
}

void WEVVideoViewController::resetHideControlsTimer() {
    if (hideControlsTimer_) hideControlsTimer_->invalidate();
    auto weak = weakScreen();
    // A one-shot timer; any earlier one is invalidated first, so at most one hide is pending.
    hideControlsTimer_ = platform::Timer::scheduled(kHideControlsDelay, platform::Timer::Repeats::No, [weak](platform::Timer&) {
        if (auto self = weak.lock()) self->hideControls();
    });
}

// Paired with stoppedInteractingWithMenuElement around slider touches, so the controls never hide
// under a finger; a touch end restarts the full delay.
void WEVVideoViewController::startedInteractingWithMenuElement() {
    if (hideControlsTimer_) hideControlsTimer_->invalidate();
}

void WEVVideoViewController::stoppedInteractingWithMenuElement() { resetHideControlsTimer(); }

// ---- seek bar ----------------------------------------------------------------------------------

void WEVVideoViewController::lockSeekbar() {
    startedInteractingWithMenuElement();
    // Only the first lock pauses the display link, so updateTimes cannot move the thumb. For
    // example, touch down goes 0→1 and pauses, a seek goes 1→2, touch up goes 2→1 and stays
    // paused, and the seek finishing goes 1→0 and resumes.
    if (seekLockCount_++ == 0 && displayLink_) displayLink_->setPaused(true);
}

void WEVVideoViewController::unlockSeekbar() {
    // An unlock with no lock outstanding fails a precondition.
    if (seekLockCount_ == 0) platform::preconditionFailure("Unlocked seekbar one too many times");
    stoppedInteractingWithMenuElement();
    if (--seekLockCount_ == 0 && displayLink_) displayLink_->setPaused(false);
}

void WEVVideoViewController::didSeek() {
    const double progress = seekbar_->value();
    // A non-finite value or a missing player neither seeks nor locks.
    if (!std::isfinite(progress) || !player_) return;
    lockSeekbar();
    auto weak = weakScreen();
    // finally runs on the main queue whether the seek succeeds or fails, so the lock is always
    // released.
    player_->seekToProgress(progress).finally(
        [weak] {
            if (auto self = weak.lock()) self->unlockSeekbar();
        },
        platform::DispatchQueue::main());
}

// ---- buttons -----------------------------------------------------------------------------------

void WEVVideoViewController::rewindPressed() {
    // Only rewind presses are reported to the metrics recorder, which exists only after playback
    // starts.
    if (metricsModel_) metricsModel_->rewind10SecondsPressed();
    if (player_) player_->scrubSeconds(-kSkipSeconds);
}

void WEVVideoViewController::forwardPressed() {
    if (player_) player_->scrubSeconds(kSkipSeconds);
}

void WEVVideoViewController::pausePressed() {
    if (!player_) return;
    // The state is read before toggling, so the button shows the new state: if the player was
    // playing, it pauses and shows the play image.
    const bool wasPlaying = player_->playing();
    if (wasPlaying) {
        player_->pause();
    } else {
        player_->resume();
    }
    updatePlayPauseButtonState(!wasPlaying);
}

void WEVVideoViewController::updatePlayPauseButtonState(bool playing) {
    pauseButton_->setImage(playing ? videoControlImage("pauseButton_phone", "pauseButton_tablet")
                                   : videoControlImage("playButton_phone", "playButton_tablet"),
                           ui::ControlState::kNormal);
}

// Each press pauses playback, stops the hide timer and builds a new menu. The menu's done block
// resumes playback and returns to the hidden look.
void WEVVideoViewController::toggleClosedCaptioningMenu() {
    if (!player_) return;
    if (hideControlsTimer_) hideControlsTimer_->invalidate();
    player_->pause();
    closedCaptioningMenu_ = WEVAudioOptionsMenu::initWithFPSViewModel(player_);
    closedCaptioningButton_->setSelected(true);
    auto weak = weakScreen();
    closedCaptioningMenu_->setDoneBlock([weak] {
        auto self = weak.lock();
        if (!self) return;
        self->player_->play();
        self->hideClosedCaptionMenu();
    });
    // The menu is added over everything and pinned to fill the root view; the background tap
    // filter ignores touches inside it.
    view()->addSubview(closedCaptioningMenu_);
    closedCaptioningMenu_->setTranslatesAutoresizingMaskIntoConstraints(false);
    ui::pinEdgesToSuperviewEdges(*closedCaptioningMenu_);
    closedCaptioningMenu_->animateIn();
    showClosedCaptionMenu();
}

void WEVVideoViewController::startRecievingVolumeSliderInteractions() {
    // Only direct subviews of the volume view are searched, and the first slider found is used.
    ui::Slider* slider = nullptr;
    if (volumeControl_) {
        for (const auto& subview : volumeControl_->subviews()) {
            if ((slider = dynamic_cast<ui::Slider*>(subview.get()))) break;
        }
    }
    if (!slider) platform::preconditionFailure("Unable to find the MPVolumeView's slider subview");
    auto weak = weakScreen();
    onVideoControlEvent(*slider, ui::ControlEvent::kTouchDown, weak, &WEVVideoViewController::startedInteractingWithMenuElement);
    onVideoControlEvent(*slider, kTouchEnds, weak, &WEVVideoViewController::stoppedInteractingWithMenuElement);
}

// Shows an alert with fixed text and no action; casting is not started.
void WEVVideoViewController::chromecastPressed() {
    auto alert = ui::AlertView::make("Chromecast not working yet", "\U0001F63F", nullptr,
                                     std::string("\u00AF\\_(\u30C4)_/\u00AF"));
    alert->show();
}

}  // namespace nqv
