#pragma once
// One row of the cast device list: the cast icon (on for the connected device), the device's
// friendly name and, under it, its model name. Row height 44. Main thread only.

#include <memory>
#include <string>

#include "Classes/Chromecast/ChromecastDevice.hpp"
#include "Classes/Views/NQVLabel.hpp"
#include "Platform/UIKit/ImageView.hpp"
#include "Platform/UIKit/TableViewCell.hpp"

namespace nqv {

class WEVChromecastDeviceViewCell : public platform::ui::TableViewCell {
public:
    static constexpr double kCellHeight = 44;

    WEVChromecastDeviceViewCell();
    std::string className() const override { return "WEVChromecastDeviceViewCell"; }

    const ChromecastDevicePtr& device() const { return device_; }
    void setDevice(ChromecastDevicePtr device);
    bool connected() const { return connected_; }
    void setConnected(bool connected);
    void prepareForReuse() override;

    const std::shared_ptr<NQVLabel>& deviceNameLabel() const { return deviceNameLabel_; }
    const std::shared_ptr<NQVLabel>& deviceModelLabel() const { return deviceModelLabel_; }
    const std::shared_ptr<platform::ui::ImageView>& iconView() const { return iconView_; }

private:
    ChromecastDevicePtr device_;
    bool connected_ = false;
    std::shared_ptr<NQVLabel> deviceNameLabel_;
    std::shared_ptr<NQVLabel> deviceModelLabel_;
    std::shared_ptr<platform::ui::ImageView> iconView_;
};

}  // namespace nqv
