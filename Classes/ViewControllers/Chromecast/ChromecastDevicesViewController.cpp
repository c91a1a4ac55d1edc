/*
 * Shows the cast device list as a table whose layout depends on whether the cast manager has a
 * connected device. With one, section 0 holds the device row and the now-playing row, and section
 * 1 holds the known devices; without one, section 0 holds only the devices.
 * numberOfSectionsInTableView records those section indexes and the other table callbacks compare
 * against them, so it must run first on each reload. Devices arrive asynchronously from setContext
 * through showDevices, and taps go back to the cast manager.
 */
#include "Classes/ViewControllers/Chromecast/ChromecastDevicesViewController.hpp"

#include "Classes/Chromecast/ChromecastManager.hpp"
#include "Classes/Context/ApplicationContext.hpp"
#include "Classes/ViewControllers/Chromecast/WEVChromecastConnectedDeviceViewCell.hpp"
#include "Classes/ViewControllers/Chromecast/WEVChromecastDeviceViewCell.hpp"
#include "Platform/Dispatch/DispatchQueue.hpp"
#include "Platform/Foundation/StringTable.hpp"
#include "Platform/UIKit/AutoLayout.hpp"
#include "Platform/UIKit/ViewClass.hpp"

namespace nqv {

namespace ui = platform::ui;

namespace {
// Wide enough for a device's name and the connected cell's titles beside the thumbnail.
constexpr ui::Size kDeviceListPopoverSize{320, 330};
}  // namespace

ChromecastDevicesViewController::ChromecastDevicesViewController() { setPreferredContentSize(kDeviceListPopoverSize); }

void ChromecastDevicesViewController::viewDidLoad() {
    WEVViewController::viewDidLoad();
    // No connected section exists until the table first asks for sections; kSectionNotFound
    // matches no real section index.
    sectionForConnectedDevice_ = kSectionNotFound;
    tableView_ = ui::makeAutoLayoutView<ui::TableView>(ui::TableViewStyle::Plain);
    tableView_->setBackgroundColor(chromecastListBackgroundColor());
    auto self = sharedAs<ChromecastDevicesViewController>();
    tableView_->setDelegate(self);
    tableView_->setDataSource(self);
    view()->addSubview(tableView_);
    ui::pinEdgesToSuperviewEdges(*tableView_);
    tableView_->registerClass(ui::ViewClass::of<WEVChromecastDeviceViewCell>(), kDeviceCellIdentifier);
    tableView_->registerClass(ui::ViewClass::of<WEVChromecastConnectedDeviceViewCell>(), kConnectedCellIdentifier);
}

// Null until a context is set, which is why every callback checks the manager before using it.
std::shared_ptr<ChromecastManager> ChromecastDevicesViewController::chromecast() const {
    return context() ? context()->chromecast() : nullptr;
}

void ChromecastDevicesViewController::setContext(std::shared_ptr<ApplicationContext> context) {
    WEVViewController::setContext(std::move(context));
    auto manager = chromecast();
    if (!manager) return;
    std::weak_ptr<ChromecastDevicesViewController> weak = sharedAs<ChromecastDevicesViewController>();
    std::weak_ptr<ChromecastManager> weakManager = manager;
    // The known devices first; the scan starts once they are shown.
    manager->loadChromecastDeviceList().done(
        [weak, weakManager](const std::vector<ChromecastDevicePtr>& known) {
            auto self = weak.lock();
            if (!self) return;
            self->showDevices(known);
            auto manager = weakManager.lock();
            if (!manager) return;
            manager->scan().done(
                [weak](const std::vector<ChromecastDevicePtr>& found) {
                    if (auto self = weak.lock()) self->showDevices(found);
                },
                platform::DispatchQueue::main());
        },
        platform::DispatchQueue::main());
}

void ChromecastDevicesViewController::showDevices(std::vector<ChromecastDevicePtr> devices) {
    devices_ = std::move(devices);
    // Devices can arrive before viewDidLoad has made the table; the table's first load then reads
    // devices_ itself.
    if (tableView_) tableView_->reloadData();
}

long ChromecastDevicesViewController::numberOfSectionsInTableView(ui::TableView&) {
    auto manager = chromecast();
    if (manager && manager->device()) {
        // For example, with a device connected and three known devices, section 0 has 2 rows and
        // section 1 has 3.
        sectionForConnectedDevice_ = 0;
        sectionForDevices_ = 1;
        return 2;
    }
    // sectionForConnectedDevice_ keeps its old value here, so the other callbacks also check
    // manager->device() before comparing against it.
    sectionForDevices_ = 0;
    return 1;
}

long ChromecastDevicesViewController::numberOfRowsInSection(ui::TableView&, long section) {
    auto manager = chromecast();
    if (manager && manager->device() && static_cast<unsigned long>(section) == sectionForConnectedDevice_) return 2;
    if (static_cast<unsigned long>(section) == sectionForDevices_) return static_cast<long>(devices_.size());
    return 0;
}

std::shared_ptr<ui::TableViewCell> ChromecastDevicesViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                       const ui::IndexPath& indexPath) {
    auto manager = chromecast();
    const auto connected = manager ? manager->device() : nullptr;
    const auto section = static_cast<unsigned long>(indexPath.section);
    // Row 1 of the connected section is the now-playing cell. It gets a snapshot of the manager's
    // current state, plus the list as its delegate for pause, resume and disconnect.
    if (connected && section == sectionForConnectedDevice_ && indexPath.row() == 1) {
        auto cell = std::dynamic_pointer_cast<WEVChromecastConnectedDeviceViewCell>(
            table.dequeueReusableCell(kConnectedCellIdentifier, indexPath));
        if (!cell) return nullptr;
        cell->setDevice(connected);
        cell->setChromecastState(manager->state().value());
        cell->setCellDelegate(sharedAs<ChromecastDevicesViewController>());
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<WEVChromecastDeviceViewCell>(table.dequeueReusableCell(kDeviceCellIdentifier, indexPath));
    if (!cell) return nullptr;
    // Row 0 of the connected section shows the connected device itself with the connected icon.
    if (connected && section == sectionForConnectedDevice_) {
        cell->setDevice(connected);
        cell->setConnected(true);
        return cell;
    }
    const auto row = static_cast<std::size_t>(indexPath.row());
    // A row beyond devices_ returns the dequeued cell as it was, rather than indexing out of
    // range.
    if (row >= devices_.size()) return cell;
    cell->setDevice(devices_[row]);
    // A listed device counts as connected when isSameDeviceAs matches it to the connected one, not
    // by pointer identity.
    cell->setConnected(connected && devices_[row]->isSameDeviceAs(*connected));
    return cell;
}

std::optional<std::string> ChromecastDevicesViewController::titleForHeaderInSection(ui::TableView&, long section) {
    if (static_cast<unsigned long>(section) == sectionForDevices_) return platform::localizedString("Connect To:");
    return std::nullopt;
}

std::optional<double> ChromecastDevicesViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    auto manager = chromecast();
    if (manager && manager->device() && static_cast<unsigned long>(indexPath.section) == sectionForConnectedDevice_ &&
        indexPath.row() == 1) {
        // Only the now-playing row is taller; every other row, including the connected device's
        // own row, uses the plain cell height.
        return WEVChromecastConnectedDeviceViewCell::cellHeight();
    }
    return WEVChromecastDeviceViewCell::kCellHeight;
}

void ChromecastDevicesViewController::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    auto manager = chromecast();
    if (!manager) return;
    const auto section = static_cast<unsigned long>(indexPath.section);
    // Any row of the connected section hands the cast item to the delegate instead of connecting.
    if (manager->device() && section == sectionForConnectedDevice_) {
        if (auto delegate = this->delegate()) delegate->itemSelected(manager->state().value().item, nullptr);
        return;
    }
    const auto row = static_cast<std::size_t>(indexPath.row());
    // connectToDevice is sent for any listed device, including one that is already connected.
    if (section == sectionForDevices_ && row < devices_.size()) manager->connectToDevice(devices_[row]);
}

// The cell passes its device, but the manager is simply told to disconnect whatever is connected.
void ChromecastDevicesViewController::disconnectFromDevice(const ChromecastDevicePtr&) {
    if (auto manager = chromecast()) manager->disconnect();
}

void ChromecastDevicesViewController::didPause() {
    if (auto manager = chromecast()) manager->pause();
}

void ChromecastDevicesViewController::didResume() {
    if (auto manager = chromecast()) manager->resume();
}

}  // namespace nqv
