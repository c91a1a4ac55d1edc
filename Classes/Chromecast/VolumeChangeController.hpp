#pragma once
// While a cast device is connected, the hardware volume buttons drive the cast device instead of
// the phone: the controller watches the system volume, puts it straight back to its reference
// after each press and tells its delegate whether the press went up or down. The reference is the
// system volume at capture, moved off the ends (1.0 -> 0.95, 0.0 -> 0.05) so that both buttons
// always register. A hidden system volume view sits above the first window while captured; the
// audio session is active then. Resigning active releases the capture and becoming active again
// captures afresh.
//
// Main thread only. The delegate is held weakly. The volume notification is observed from 0.1 s
// after a capture and after each handled press; a release withdraws that delayed re-enabling.

#include <memory>

#include "Platform/Dispatch/RunLoop.hpp"
#include "Platform/Reactive/NotificationCenter.hpp"
#include "Platform/UIKit/VolumeView.hpp"

namespace nqv {

class VolumeChangeControllerDelegate {
public:
    virtual ~VolumeChangeControllerDelegate() = default;
    virtual void didChangeVolumeUp() {}
    virtual void didChangeVolumeDown() {}
};

class VolumeChangeController : public std::enable_shared_from_this<VolumeChangeController> {
public:
    static constexpr double kNotificationDelay = 0.1;

    static std::shared_ptr<VolumeChangeController> make();
    ~VolumeChangeController();
    VolumeChangeController(const VolumeChangeController&) = delete;
    VolumeChangeController& operator=(const VolumeChangeController&) = delete;

    std::shared_ptr<VolumeChangeControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<VolumeChangeControllerDelegate> delegate) { delegate_ = std::move(delegate); }

    void captureVolumeButtons();
    void releaseVolumeButtons();
    void volumeChanged(const platform::Notification& notification);
    void enableVolumeChangeNotifications();
    void disableVolumeChangeNotifications();
    void pauseCapturingVolumeButtons();
    void resumeCapturingVolumeButtons();

    bool isAppActive() const { return isAppActive_; }
    bool capturedVolumeButtons() const { return capturedVolumeButtons_; }
    float initialVolume() const { return initialVolume_; }
    bool observesVolumeChanges() const { return volumeObservation_.isActive(); }
    const std::shared_ptr<platform::ui::VolumeView>& volumeView() const { return volumeView_; }

private:
    VolumeChangeController() = default;
    void enableVolumeChangeNotificationsLater();
    void cancelPendingEnable();

    bool isAppActive_ = true;
    std::weak_ptr<VolumeChangeControllerDelegate> delegate_;
    bool capturedVolumeButtons_ = false;
    std::shared_ptr<platform::ui::VolumeView> volumeView_;
    float initialVolume_ = 0;
    platform::Subscription volumeObservation_;
    platform::Subscription resignActiveObservation_;
    platform::Subscription becomeActiveObservation_;
    platform::RunLoop::TimerToken pendingEnable_ = 0;
};

}  // namespace nqv
