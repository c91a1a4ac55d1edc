/*
 * Builds a plain cast list row in code: on the left a square icon as wide as the row is high, and
 * to its right the device's name above its model name. setDevice fills the labels, setConnected
 * picks the lit or unlit icon, and prepareForReuse blanks them.
 */
#include "Classes/ViewControllers/Chromecast/WEVChromecastDeviceViewCell.hpp"

#include "Classes/ViewControllers/Chromecast/WEVChromecastCellDelegate.hpp"
#include "Classes/ViewControllers/RootViewController.hpp"
#include "Platform/UIKit/AutoLayout.hpp"

namespace nqv {

namespace ui = platform::ui;

WEVChromecastDeviceViewCell::WEVChromecastDeviceViewCell() {
    setBackgroundColor(chromecastListBackgroundColor());
    iconView_ = ui::makeAutoLayoutView<ui::ImageView>();
    iconView_->setContentMode(ui::ContentMode::ScaleAspectFit);
    contentView().addSubview(iconView_);
    ui::pinEdgeToSuperviewEdge(*iconView_, ui::Edge::Left, 0);
    ui::pinEdgeToSuperviewEdge(*iconView_, ui::Edge::Top, 0);
    ui::pinEdgeToSuperviewEdge(*iconView_, ui::Edge::Bottom, 0);
    // Width equals kCellHeight; with top and bottom pinned, the 44-point row gives a 44x44 icon
    // slot.
    ui::setDimension(*iconView_, ui::Dimension::Width, kCellHeight);

    deviceNameLabel_ = ui::makeAutoLayoutView<NQVLabel>();
    deviceNameLabel_->setLabelType(1);
    deviceNameLabel_->setTextColor(ui::Color::whiteColor());
    contentView().addSubview(deviceNameLabel_);
    ui::pinEdgeToSuperviewEdge(*deviceNameLabel_, ui::Edge::Top, 8);
    ui::pinEdgeToSuperviewEdge(*deviceNameLabel_, ui::Edge::Right, 8);
    ui::pinEdge(*deviceNameLabel_, ui::Edge::Left, ui::Edge::Right, *iconView_, 8);

    deviceModelLabel_ = ui::makeAutoLayoutView<NQVLabel>();
    deviceModelLabel_->setLabelType(2);
    deviceModelLabel_->setTextColor(ui::Color::lightGray());
    contentView().addSubview(deviceModelLabel_);
    ui::pinEdge(*deviceModelLabel_, ui::Edge::Top, ui::Edge::Bottom, *deviceNameLabel_, 8);
    ui::pinEdgeToSuperviewEdge(*deviceModelLabel_, ui::Edge::Right, 8);
    // The name pins to the top and the model to the bottom, so the pair fills the height between
    // the two 8-point margins.
    ui::pinEdgeToSuperviewEdge(*deviceModelLabel_, ui::Edge::Bottom, 8);
    ui::pinEdge(*deviceModelLabel_, ui::Edge::Left, ui::Edge::Right, *iconView_, 8);
}

void WEVChromecastDeviceViewCell::setDevice(ChromecastDevicePtr device) {
    device_ = std::move(device);
    // A null device shows empty labels rather than failing.
    deviceNameLabel_->setText(device_ ? device_->friendlyName() : "");
    deviceModelLabel_->setText(device_ ? device_->modelName() : "");
}

void WEVChromecastDeviceViewCell::setConnected(bool connected) {
    connected_ = connected;
    iconView_->setImage(ui::Image::named(connected ? kImageName_ChromecastMenuButtonConnected : kImageName_ChromecastMenuButton));
}

void WEVChromecastDeviceViewCell::prepareForReuse() {
    ui::TableViewCell::prepareForReuse();
    // connected_ and device_ are left as they were; only the visible icon and labels are blanked.
    iconView_->setImage(nullptr);
    deviceNameLabel_->setText("");
    deviceModelLabel_->setText("");
}

}  // namespace nqv
