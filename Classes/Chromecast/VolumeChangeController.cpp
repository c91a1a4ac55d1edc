/*
 * Turns hardware volume presses into up and down calls on a weakly held delegate.
 * captureVolumeButtons activates the audio session, adds the hidden volume view, records the
 * reference volume and schedules the volume observation. Each observed change resets the system
 * volume, mutes observation for kNotificationDelay and reports which way the press went.
 * releaseVolumeButtons undoes all of this, and the app's resign-active and become-active
 * notifications drive the pause and resume of the capture.
 */
#include "Classes/Chromecast/VolumeChangeController.hpp"

#include "Platform/AV/AudioSession.hpp"
#include "Platform/AV/SystemVolume.hpp"
#include "Platform/Reactive/ApplicationNotifications.hpp"
#include "Platform/UIKit/Application.hpp"
#include "Platform/UIKit/Window.hpp"

namespace nqv {

namespace ui = platform::ui;

std::shared_ptr<VolumeChangeController> VolumeChangeController::make() {
    // Built with new because the constructor is private.
    return std::shared_ptr<VolumeChangeController>(new VolumeChangeController());
}

VolumeChangeController::~VolumeChangeController() { releaseVolumeButtons(); }

void VolumeChangeController::captureVolumeButtons() {
    // A second capture while already captured does nothing.
    if (capturedVolumeButtons_) return;
    platform::av::AudioSession::shared().setActive(true);
    // Out of sight above the top edge; its presence keeps the system's volume overlay away.
    volumeView_ = std::make_shared<ui::VolumeView>(ui::Rect(0, -100, 10, 0));
    volumeView_->sizeToFit();
    if (auto* window = ui::Application::shared().keyWindow()) window->addSubview(volumeView_);
    initialVolume_ = platform::av::SystemVolume::shared().volume();
    // Example: a capture at 1.0 uses 0.95 as the reference, so an up press that lands back at 1.0
    // still reads as above the reference.
    if (initialVolume_ == 1.0f) initialVolume_ = 0.95f;
    else if (initialVolume_ == 0.0f) initialVolume_ = 0.05f;
    enableVolumeChangeNotificationsLater();
    capturedVolumeButtons_ = true;
    // Only a capture made while active subscribes to the app-state notifications.
    // resumeCapturingVolumeButtons captures while isAppActive_ is still false, so the pair kept
    // from before is not added a second time.
    if (isAppActive_) {
        std::weak_ptr<VolumeChangeController> weak = weak_from_this();
        auto& center = platform::NotificationCenter::defaultCenter();
        resignActiveObservation_ = center.addObserver(platform::kApplicationWillResignActiveNotification, [weak](const platform::Notification&) {
            if (auto self = weak.lock()) self->pauseCapturingVolumeButtons();
        });
        becomeActiveObservation_ = center.addObserver(platform::kApplicationDidBecomeActiveNotification, [weak](const platform::Notification&) {
            if (auto self = weak.lock()) self->resumeCapturingVolumeButtons();
        });
    }
}

void VolumeChangeController::releaseVolumeButtons() {
    if (!capturedVolumeButtons_) return;
    disableVolumeChangeNotifications();
    cancelPendingEnable();
    // pauseCapturingVolumeButtons clears isAppActive_ before calling here, so a release on
    // resigning active keeps the subscriptions that later resume the capture. Only a direct
    // release while active drops them.
    if (isAppActive_) {
        resignActiveObservation_.dispose();
        becomeActiveObservation_.dispose();
    }
    platform::av::AudioSession::shared().setActive(false);
    if (volumeView_) volumeView_->removeFromSuperview();
    volumeView_.reset();
    capturedVolumeButtons_ = false;
}

void VolumeChangeController::volumeChanged(const platform::Notification& notification) {
    // A notification without a numeric volume reads as 0. That is below any reference, which is at
    // least 0.05, so it counts as a down press.
    float volume = 0;
    const auto& info = notification.userInfo;
    if (info.is_object() && info.contains(platform::av::kAudioVolumeNotificationParameter) &&
        info[platform::av::kAudioVolumeNotificationParameter].is_number()) {
        volume = info[platform::av::kAudioVolumeNotificationParameter].get<float>();
    }
    // The reset below is not a press.
    disableVolumeChangeNotifications();
    // Restoring the reference keeps the next press measurable in either direction.
    platform::av::SystemVolume::shared().setVolume(initialVolume_);
    enableVolumeChangeNotificationsLater();
    auto delegate = this->delegate();
    if (!delegate) return;
    // A volume equal to the reference reports nothing.
    if (volume > initialVolume_) delegate->didChangeVolumeUp();
    else if (volume < initialVolume_) delegate->didChangeVolumeDown();
}

void VolumeChangeController::enableVolumeChangeNotifications() {
    std::weak_ptr<VolumeChangeController> weak = weak_from_this();
    volumeObservation_ = platform::NotificationCenter::defaultCenter().addObserver(
        platform::av::kSystemVolumeDidChangeNotification, [weak](const platform::Notification& notification) {
            if (auto self = weak.lock()) self->volumeChanged(notification);
        });
}

void VolumeChangeController::disableVolumeChangeNotifications() { volumeObservation_.dispose(); }

void VolumeChangeController::enableVolumeChangeNotificationsLater() {
    // Cancelling first keeps at most one delayed enable pending.
    cancelPendingEnable();
    std::weak_ptr<VolumeChangeController> weak = weak_from_this();
    pendingEnable_ = platform::RunLoop::main().schedule(kNotificationDelay, [weak] {
        auto self = weak.lock();
        if (!self) return;
        self->pendingEnable_ = 0;
        // If the buttons were released during the delay, the controller stays unsubscribed.
        if (self->capturedVolumeButtons_) self->enableVolumeChangeNotifications();
    });
}

void VolumeChangeController::cancelPendingEnable() {
    // A token of 0 means no enable is pending.
    if (pendingEnable_ != 0) platform::RunLoop::main().cancelScheduled(pendingEnable_);
    pendingEnable_ = 0;
}

void VolumeChangeController::pauseCapturingVolumeButtons() {
    if (!capturedVolumeButtons_) return;
    isAppActive_ = false;
    releaseVolumeButtons();
}

void VolumeChangeController::resumeCapturingVolumeButtons() {
    if (!capturedVolumeButtons_) captureVolumeButtons();
    isAppActive_ = true;
}

}  // namespace nqv
