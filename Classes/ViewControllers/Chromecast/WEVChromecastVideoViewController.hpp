#pragma once
// The cast remote-control screen, shown by a details page in place of its hero image while the
// receiver has the page's item loaded: the titles of the programme on the receiver, play/pause,
// "-10", the elapsed and remaining time, a seek bar that follows the receiver's position (refreshed
// by a display link about once per half pixel of thumb travel) and seeks when moved, and a volume
// bar for the device.
//
// Main thread only. Reaches the cast manager through the context. The display link and the
// player's timer hold the screen and the player weakly and stop when the screen goes.

#include <memory>
#include <string>

#include "Classes/Chromecast/WEVChromecastPlayer.hpp"
#include "Classes/ViewControllers/WEVViewController.hpp"
#include "Classes/Views/NQVLabel.hpp"
#include "Platform/Reactive/Subscription.hpp"
#include "Platform/UIKit/Button.hpp"
#include "Platform/UIKit/DisplayLink.hpp"
#include "Platform/UIKit/Slider.hpp"

namespace nqv {

class ChromecastManager;

inline constexpr double kChromecastRewindSeconds = 10;

class WEVChromecastVideoViewController : public WEVViewController {
public:
    WEVChromecastVideoViewController() = default;
    ~WEVChromecastVideoViewController() override;
    std::string className() const override { return "WEVChromecastVideoViewController"; }

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    void transitionInAssetPrimaryTitle(const std::string& primary, const std::string& secondary);
    void pausePressed();
    void rewindPressed();
    void updatePlayPauseButtonState(bool playing);
    void didChangeVolume();
    void didSeek();
    void lockSeekbar();
    void unlockSeekbar();
    void updateTimes();
    // The display link's frame interval for a seek bar of `width` points, a programme of
    // `duration` seconds and a screen of `scale`: about one refresh per half pixel of travel,
    // between every frame and once a second.
    static int frameIntervalFor(double width, double duration, double scale);

    const WEVChromecastPlayerPtr& player() const { return player_; }
    unsigned seekLockCount() const { return seekLockCount_; }
    const std::shared_ptr<platform::ui::Slider>& seekbar() const { return seekbar_; }
    const std::shared_ptr<platform::ui::Slider>& volumeBar() const { return volumeBar_; }
    const std::shared_ptr<platform::ui::DisplayLink>& displayLink() const { return displayLink_; }
    const std::shared_ptr<platform::ui::Button>& rewindButton() const { return rewindButton_; }
    const std::shared_ptr<platform::ui::Button>& pauseButton() const { return pauseButton_; }
    const std::shared_ptr<NQVLabel>& assetPrimaryTitle() const { return assetPrimaryTitle_; }
    const std::shared_ptr<NQVLabel>& assetSecondaryTitle() const { return assetSecondaryTitle_; }
    const std::shared_ptr<NQVLabel>& currentTimeLabel() const { return currentTimeLabel_; }
    const std::shared_ptr<NQVLabel>& remainingTimeLabel() const { return remainingTimeLabel_; }

private:
    std::shared_ptr<ChromecastManager> chromecast() const;
    void addAction(platform::ui::Control& control, unsigned events, void (WEVChromecastVideoViewController::*action)());

    WEVChromecastPlayerPtr player_;
    unsigned seekLockCount_ = 0;
    std::shared_ptr<platform::ui::Slider> seekbar_;
    std::shared_ptr<platform::ui::Slider> volumeBar_;
    std::shared_ptr<platform::ui::DisplayLink> displayLink_;
    std::shared_ptr<platform::ui::Button> rewindButton_;
    std::shared_ptr<platform::ui::Button> pauseButton_;
    std::shared_ptr<NQVLabel> assetSecondaryTitle_;
    std::shared_ptr<NQVLabel> assetPrimaryTitle_;
    std::shared_ptr<NQVLabel> currentTimeLabel_;
    std::shared_ptr<NQVLabel> remainingTimeLabel_;
    platform::SubscriptionBag bindings_;
};

}  // namespace nqv
