#pragma once
// The row under the connected device in the cast device list: what the receiver is casting (the
// thumbnail with a play or pause icon over it, the title and subtitle), "Ready to cast videos from
// this app." while the receiver waits for media, and a "Disconnect" button along the bottom. It
// shows the cast state as it was when configured; the list reconfigures it when it reloads.
//
// Main thread only. The cell delegate (the list) is weak.

#include <memory>
#include <string>

#include "Classes/Chromecast/ChromecastDevice.hpp"
#include "Classes/Chromecast/ChromecastManager.hpp"
#include "Classes/ViewControllers/Chromecast/WEVChromecastCellDelegate.hpp"
#include "Classes/Views/NQVLabel.hpp"
#include "Platform/UIKit/Button.hpp"
#include "Platform/UIKit/ImageView.hpp"
#include "Platform/UIKit/RemoteImageView.hpp"
#include "Platform/UIKit/TableViewCell.hpp"

namespace nqv {

inline constexpr const char* kImageName_CastPauseButton = "pauseButton";
inline constexpr const char* kImageName_CastPlayButton = "playButton";

class WEVChromecastConnectedDeviceViewCell : public platform::ui::TableViewCell {
public:
    static double cellHeight() { return 140; }

    WEVChromecastConnectedDeviceViewCell();
    std::string className() const override { return "WEVChromecastConnectedDeviceViewCell"; }

    const ChromecastDevicePtr& device() const { return device_; }
    void setDevice(ChromecastDevicePtr device) { device_ = std::move(device); }
    const ChromecastStateDataModel& chromecastState() const { return chromecastState_; }
    void setChromecastState(const ChromecastStateDataModel& state);
    std::shared_ptr<WEVChromecastCellDelegate> cellDelegate() const { return cellDelegate_.lock(); }
    void setCellDelegate(std::weak_ptr<WEVChromecastCellDelegate> delegate) { cellDelegate_ = std::move(delegate); }
    bool isPauseIcon() const { return isPauseIcon_; }

    // The play icon's tap and the button's touch down.
    void playPressed();
    void disconnectPressed();
    void prepareForReuse() override;

    const std::shared_ptr<NQVLabel>& readyLabel() const { return readyLabel_; }
    const std::shared_ptr<NQVLabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<NQVLabel>& subtitleLabel() const { return subtitleLabel_; }
    const std::shared_ptr<platform::ui::Button>& disconnectButton() const { return disconnectButton_; }
    const std::shared_ptr<platform::ui::RemoteImageView>& thumbView() const { return thumbView_; }
    const std::shared_ptr<platform::ui::ImageView>& playIcon() const { return playIcon_; }

private:
    // The handlers hold the cell weakly, so they wait until the cell is shared.
    void installActions();

    ChromecastDevicePtr device_;
    ChromecastStateDataModel chromecastState_;
    std::weak_ptr<WEVChromecastCellDelegate> cellDelegate_;
    std::shared_ptr<NQVLabel> readyLabel_;
    std::shared_ptr<NQVLabel> titleLabel_;
    std::shared_ptr<NQVLabel> subtitleLabel_;
    std::shared_ptr<platform::ui::Button> disconnectButton_;
    std::shared_ptr<platform::ui::RemoteImageView> thumbView_;
    std::shared_ptr<platform::ui::ImageView> playIcon_;
    bool isPauseIcon_ = false;
    bool actionsInstalled_ = false;
};

}  // namespace nqv
