#pragma once
// The link to one Chromecast: owns the cast layer's device manager for the device, carries the
// custom channel and the media channel, connects at once, launches the receiver application of the
// cast environment and turns the device manager's reports into promises (the device connection,
// and the application's session while a launch is awaited). Media commands go to the media channel.
//
// Main thread only. Owned by the cast manager; holds the state delegate weakly. Drops of the device
// or the application are passed to the owner through `setLossHandler`, so that the cast state can
// reset; the connection itself only logs them.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Classes/Chromecast/ChromecastDevice.hpp"
#include "Classes/Chromecast/NQVCastChannel.hpp"
#include "Classes/Chromecast/NQVMediaChannel.hpp"
#include "Classes/NQVPromise/Promise.hpp"
#include "Platform/Cast/DeviceManager.hpp"

namespace nqv {

class ChromecastMediaDataModel;

// Receiver application ids per cast environment.
inline constexpr const char* kNQVChromecastID = "3C7A51E2";
inline constexpr const char* kNQVChromecastIDQA = "8B04D6F1";
inline constexpr const char* kNQVChromecastIDDev = "A1D5C0DE";

class ChromecastDeviceConnection : public platform::cast::DeviceManagerDelegate,
                                   public std::enable_shared_from_this<ChromecastDeviceConnection> {
public:
    using ConnectionPtr = std::shared_ptr<ChromecastDeviceConnection>;
    // What the owner hears of: the device gone (with why), or the application gone.
    enum class Loss { Device, Application };

    // Connects, then asks for the launch; fulfils once the device is connected and the launch asked.
    static Promise<ConnectionPtr> connectToDevice(const ChromecastDevicePtr& device);
    // The id for AppConfiguration's cast environment: "Prod", "Dev", "QA"; anything else production.
    static std::string chromecastAppID();
    static std::string chromecastAppIDForEnvironment(const std::string& environment);

    static ConnectionPtr initWithDevice(const ChromecastDevicePtr& device);

    Promise<ConnectionPtr> loadMedia(const std::shared_ptr<ChromecastMediaDataModel>& media);
    Promise<None> pause();
    Promise<None> resume();
    Promise<None> seekToPosition(double seconds);
    double normalizedPosition() const;
    double duration() const;

    void setStateDelegate(std::weak_ptr<ChromecastStateDelegate> delegate);
    void setLossHandler(std::function<void(Loss)> handler) { lossHandler_ = std::move(handler); }

    const platform::cast::DeviceManagerPtr& deviceManager() const { return deviceManager_; }
    const std::shared_ptr<NQVCastChannel>& nqvChannel() const { return nqvChannel_; }
    const std::shared_ptr<NQVMediaChannel>& mediaControlChannel() const { return mediaControlChannel_; }
    bool applicationRunning() const { return applicationRunning_; }

    void deviceManagerDidConnect(platform::cast::DeviceManager&) override;
    void deviceManagerDidFailToConnect(platform::cast::DeviceManager&, const platform::ErrorPtr&) override;
    void deviceManagerDidDisconnect(platform::cast::DeviceManager&, const platform::ErrorPtr&) override;
    void deviceManagerDidSuspendConnection(platform::cast::DeviceManager&, int) override;
    void deviceManagerDidResumeConnection(platform::cast::DeviceManager&, bool) override;
    void deviceManagerDidConnectToApplication(platform::cast::DeviceManager&, const platform::cast::ApplicationMetadata&,
                                              const std::string&, bool) override;
    void deviceManagerDidFailToConnectToApplication(platform::cast::DeviceManager&, const platform::ErrorPtr&) override;
    void deviceManagerDidDisconnectFromApplication(platform::cast::DeviceManager&, const platform::ErrorPtr&) override;
    void deviceManagerDidFailToStopApplication(platform::cast::DeviceManager&, const platform::ErrorPtr&) override;
    void deviceManagerDidReceiveStatusForApplication(platform::cast::DeviceManager&, const platform::cast::ApplicationMetadata&) override;

private:
    ChromecastDeviceConnection() = default;
    std::string deviceName() const;

    platform::cast::DeviceManagerPtr deviceManager_;
    std::weak_ptr<ChromecastStateDelegate> stateDelegate_;
    // Let go once settled: its value is this connection.
    std::optional<PromiseProvider<ConnectionPtr>> promise_{PromiseProvider<ConnectionPtr>()};
    std::optional<PromiseProvider<ConnectionPtr>> sessionPromise_;
    std::shared_ptr<NQVCastChannel> nqvChannel_;
    std::shared_ptr<NQVMediaChannel> mediaControlChannel_;
    bool applicationRunning_ = false;
    std::function<void(Loss)> lossHandler_;
};

using ChromecastDeviceConnectionPtr = std::shared_ptr<ChromecastDeviceConnection>;

}  // namespace nqv
