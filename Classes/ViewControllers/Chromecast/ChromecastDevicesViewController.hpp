#pragma once
// The cast device list, shown in a popover from the root's cast button: the connected device and
// what it casts (with pause or play and "Disconnect") when a device is connected, then "Connect
// To:" and every device known. Setting the context shows the devices the cast manager knows, then
// starts one 15-second scan and shows its result when it ends. A tap on a device connects to it
// (also the connected one); a tap on the connected section opens the item on the receiver.
//
// Main thread only. The item-selection delegate (the root) is weak; the pending list and scan
// callbacks hold the list weakly, so a closed list is let go at once (the scan itself runs on and
// still updates the cast manager).

#include <limits>
#include <memory>
#include <vector>

#include "Classes/Chromecast/ChromecastDevice.hpp"
#include "Classes/ViewControllers/Chromecast/WEVChromecastCellDelegate.hpp"
#include "Classes/ViewControllers/WEVViewController.hpp"
#include "Platform/UIKit/TableView.hpp"

namespace nqv {

class ChromecastManager;

class ChromecastDevicesViewController : public WEVViewController,
                                        public platform::ui::TableViewDataSource,
                                        public platform::ui::TableViewDelegate,
                                        public WEVChromecastCellDelegate {
public:
    static constexpr unsigned long kSectionNotFound = std::numeric_limits<unsigned long>::max();
    static constexpr const char* kDeviceCellIdentifier = "WEVChromecastDeviceViewCell";
    static constexpr const char* kConnectedCellIdentifier = "WEVChromecastConnectedDeviceViewCell";

    ChromecastDevicesViewController();
    std::string className() const override { return "ChromecastDevicesViewController"; }

    void viewDidLoad() override;
    void setContext(std::shared_ptr<ApplicationContext> context) override;

    const std::shared_ptr<platform::ui::TableView>& tableView() const { return tableView_; }
    const std::vector<ChromecastDevicePtr>& devices() const { return devices_; }
    unsigned long sectionForConnectedDevice() const { return sectionForConnectedDevice_; }
    unsigned long sectionForDevices() const { return sectionForDevices_; }

    long numberOfSectionsInTableView(platform::ui::TableView&) override;
    long numberOfRowsInSection(platform::ui::TableView&, long section) override;
    std::shared_ptr<platform::ui::TableViewCell> cellForRowAtIndexPath(platform::ui::TableView&,
                                                                     const platform::ui::IndexPath& indexPath) override;
    std::optional<std::string> titleForHeaderInSection(platform::ui::TableView&, long section) override;
    std::optional<double> heightForRowAtIndexPath(platform::ui::TableView&, const platform::ui::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(platform::ui::TableView&, const platform::ui::IndexPath& indexPath) override;

    void disconnectFromDevice(const ChromecastDevicePtr& device) override;
    void didTapAssetDetails() override {}
    void didPause() override;
    void didResume() override;

private:
    std::shared_ptr<ChromecastManager> chromecast() const;
    void showDevices(std::vector<ChromecastDevicePtr> devices);

    std::shared_ptr<platform::ui::TableView> tableView_;
    std::vector<ChromecastDevicePtr> devices_;
    unsigned long sectionForConnectedDevice_ = kSectionNotFound;
    unsigned long sectionForDevices_ = 0;
};

}  // namespace nqv
