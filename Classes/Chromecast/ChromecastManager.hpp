#pragma once
// The cast manager: made by the application delegate and stored in the context's `chromecast`.
// Keeps the devices on the network (a passive scan for the life of the process, active scans of
// 15 seconds for the device list), connects to one device at a time, carries the viewer's
// commands (load, pause, resume, seek, volume) to the connection and keeps the observable cast
// state from the receiver's messages.
//
// The status goes back to 0 (and the device, the connection and the state are cleared) when the
// device drops the connection, a connection fails or the viewer disconnects; when the receiver
// application ends, the state is cleared and the connection stays (a load relaunches it). The
// hardware volume buttons step the device's volume while a device is connected.
//
// Main queue only. Holds the context weakly (the context owns the manager).

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Classes/Chromecast/ChromecastDevice.hpp"
#include "Classes/Chromecast/ChromecastDeviceConnection.hpp"
#include "Classes/Chromecast/ChromecastMessages.hpp"
#include "Classes/Chromecast/ChromecastScanner.hpp"
#include "Classes/Chromecast/VolumeChangeController.hpp"
#include "Classes/Chromecast/WEVChromecastPlayer.hpp"
#include "Classes/NQVPromise/Promise.hpp"
#include "Platform/Cast/DeviceScanner.hpp"
#include "Platform/Reactive/Property.hpp"

namespace nqv {

class ApplicationContext;
class ChromecastMediaDataModel;
class ItemIdentifier;

// The connection status: 0 not connected, 1 connecting, 2 connected.
inline constexpr unsigned kChromecastStatusDisconnected = 0;
inline constexpr unsigned kChromecastStatusConnecting = 1;
inline constexpr unsigned kChromecastStatusConnected = 2;

// The receiver's state as the screens read it.
struct ChromecastStateDataModel {
    // The receiver plays or buffers media.
    bool playing = false;
    // The receiver has media loaded (paused, playing or buffering).
    bool casting = false;
    std::optional<std::string> title;
    std::optional<std::string> subtitle;
    std::shared_ptr<const ItemIdentifier> item;
    // The receiver application waits for media, or its media ended.
    bool ready = false;
    bool operator==(const ChromecastStateDataModel&) const = default;

    // The flags for a receiver state string (item, title and subtitle untouched).
    ChromecastStateDataModel updatedWithPlayerState(const std::optional<std::string>& playerState) const;
};

// How the manager turns a programme key into the item and its titles; installed by the
// application, which knows the catalogue and the item view models.
struct ChromecastItemResolver {
    std::function<Promise<std::shared_ptr<const ItemIdentifier>>(const std::string& featureTkey)> loadItem;
    std::function<Promise<std::pair<std::optional<std::string>, std::optional<std::string>>>(
        const std::shared_ptr<const ItemIdentifier>& item)>
        loadTitles;
};

class ChromecastManager : public platform::cast::DeviceScannerListener,
                          public ChromecastStateDelegate,
                          public VolumeChangeControllerDelegate,
                          public std::enable_shared_from_this<ChromecastManager> {
public:
    // Starts the passive scan.
    static std::shared_ptr<ChromecastManager> make();
    ~ChromecastManager() override;

    const ChromecastDevicePtr& device() const { return device_; }
    const ChromecastDeviceConnectionPtr& connection() const { return connection_; }
    bool isConnected() const { return connectionStatus_.value() == kChromecastStatusConnected; }

    // YES while the device set holds at least one device.
    platform::Property<bool>& devicesAvailable() { return devicesAvailable_; }
    const platform::Property<bool>& devicesAvailable() const { return devicesAvailable_; }
    platform::Property<unsigned>& connectionStatus() { return connectionStatus_; }
    const platform::Property<unsigned>& connectionStatus() const { return connectionStatus_; }
    platform::Property<ChromecastStateDataModel>& state() { return state_; }
    const platform::Property<ChromecastStateDataModel>& state() const { return state_; }

    std::shared_ptr<ApplicationContext> context() const { return context_.lock(); }
    void setContext(std::weak_ptr<ApplicationContext> context) { context_ = std::move(context); }
    void setItemResolver(ChromecastItemResolver resolver) { itemResolver_ = std::move(resolver); }

    Promise<std::vector<ChromecastDevicePtr>> scan();
    Promise<std::vector<ChromecastDevicePtr>> loadChromecastDeviceList();
    const std::vector<ChromecastDevicePtr>& devices() const { return devices_; }

    Promise<ChromecastDeviceConnectionPtr> connectToDevice(const ChromecastDevicePtr& device);
    void disconnect();
    void loadMedia(const std::shared_ptr<ChromecastMediaDataModel>& media);
    void pause();
    void resume();
    std::optional<Promise<None>> seekToPosition(double seconds);
    double normalizedPosition() const;
    double duration() const;
    // A player for the remote-control screen on the current connection (none: its times read 0).
    std::shared_ptr<WEVChromecastPlayer> createPlayer() const;
    float volume() const;
    void setVolume(float volume);
    void changeVolumeIncrease(bool up);
    // The volume after one step from `volume` (up or down by 0.1, kept within 0 and 1).
    static float steppedVolume(float volume, bool up);

    void deviceDidComeOnline(const platform::cast::DevicePtr& device) override;
    void deviceDidGoOffline(const platform::cast::DevicePtr& device) override;
    void playerStateDidChange(const ChromecastPlayerState& state) override;
    void assetDetailsDidChange(const ChromecastAssetDetails& details) override;
    void didChangeVolumeUp() override { changeVolumeIncrease(true); }
    void didChangeVolumeDown() override { changeVolumeIncrease(false); }
    // Captures the hardware volume buttons while a device is connected.
    const std::shared_ptr<VolumeChangeController>& volumeChangeController() const { return volumeChangeController_; }

private:
    ChromecastManager() = default;
    void setDevices(std::vector<ChromecastDevicePtr> devices);
    void connectionLost(const ChromecastDeviceConnectionPtr& connection, ChromecastDeviceConnection::Loss loss);
    void resetConnection();

    std::vector<ChromecastDevicePtr> devices_;
    platform::Property<bool> devicesAvailable_{false};
    ChromecastDeviceConnectionPtr connection_;
    ChromecastDeviceConnectionPtr pendingConnection_;
    platform::Property<unsigned> connectionStatus_{kChromecastStatusDisconnected};
    ChromecastDevicePtr device_;
    std::weak_ptr<ApplicationContext> context_;
    platform::Property<ChromecastStateDataModel> state_;
    std::shared_ptr<ChromecastScanner> scanner_ = std::make_shared<ChromecastScanner>();
    platform::cast::DeviceScannerPtr passiveScanner_;
    std::shared_ptr<VolumeChangeController> volumeChangeController_ = VolumeChangeController::make();
    ChromecastItemResolver itemResolver_;
    std::uint64_t connectGeneration_ = 0;
};

using ChromecastManagerPtr = std::shared_ptr<ChromecastManager>;

}  // namespace nqv
