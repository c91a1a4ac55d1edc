#pragma once
// The link to one cast device: connects over TLS (pinning the device's certificate), keeps the
// connection alive with heartbeats, launches and joins a receiver application by id, reports and
// sets the device volume, and carries channels to the application's session.
//
// Namespaces spoken: connection ("urn:x-cast:com.google.cast.tp.connection"), heartbeat
// ("...tp.heartbeat"), receiver ("...receiver"); channels add their own.
//
// Main thread only; the delegate (held weakly) is called on the main thread. Network reads run on
// the transport's thread and are posted here. A device without a configured fingerprint is pinned
// on first use for the process: a later connection to the same device id must show the same
// certificate.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Platform/Cast/CastChannel.hpp"
#include "Platform/Cast/CastDevice.hpp"
#include "Platform/Cast/CastTransport.hpp"

namespace platform::cast {

inline constexpr const char* kConnectionNamespace = "urn:x-cast:com.google.cast.tp.connection";
inline constexpr const char* kHeartbeatNamespace = "urn:x-cast:com.google.cast.tp.heartbeat";
inline constexpr const char* kReceiverNamespace = "urn:x-cast:com.google.cast.receiver";
inline constexpr const char* kMediaNamespace = "urn:x-cast:com.google.cast.media";
inline constexpr const char* kReceiverDestination = "receiver-0";

struct ApplicationMetadata {
    std::string applicationID;
    std::string applicationName;
    std::string sessionID;
    std::string transportID;
    std::vector<std::string> namespaces;
};

class DeviceManager;

class DeviceManagerDelegate {
public:
    virtual ~DeviceManagerDelegate() = default;
    virtual void deviceManagerDidConnect(DeviceManager&) {}
    virtual void deviceManagerDidFailToConnect(DeviceManager&, const ErrorPtr&) {}
    virtual void deviceManagerDidDisconnect(DeviceManager&, const ErrorPtr&) {}
    virtual void deviceManagerDidSuspendConnection(DeviceManager&, int /*reason*/) {}
    virtual void deviceManagerDidResumeConnection(DeviceManager&, bool /*rejoinedApplication*/) {}
    virtual void deviceManagerDidConnectToApplication(DeviceManager&, const ApplicationMetadata&,
                                                      const std::string& /*sessionID*/, bool /*launchedApplication*/) {}
    virtual void deviceManagerDidFailToConnectToApplication(DeviceManager&, const ErrorPtr&) {}
    virtual void deviceManagerDidDisconnectFromApplication(DeviceManager&, const ErrorPtr&) {}
    virtual void deviceManagerDidFailToStopApplication(DeviceManager&, const ErrorPtr&) {}
    virtual void deviceManagerDidReceiveStatusForApplication(DeviceManager&, const ApplicationMetadata&) {}
    virtual void deviceManagerVolumeDidChange(DeviceManager&, float /*volume*/, bool /*muted*/) {}
    virtual void deviceManagerDidReceiveActiveInputStatus(DeviceManager&, int /*status*/) {}
};

enum class ApplicationOnDisconnect { Leave, Stop };

class DeviceManager : public std::enable_shared_from_this<DeviceManager> {
public:
    enum class State { Disconnected, Connecting, Connected };

    static std::shared_ptr<DeviceManager> make(DevicePtr device, std::string clientPackageName);
    ~DeviceManager();
    DeviceManager(const DeviceManager&) = delete;
    DeviceManager& operator=(const DeviceManager&) = delete;

    const DevicePtr& device() const { return device_; }
    const std::string& clientPackageName() const { return clientPackageName_; }
    void setDelegate(std::weak_ptr<DeviceManagerDelegate> delegate) { delegate_ = std::move(delegate); }

    void connect();
    // Leaves (or stops) the receiver application, closes the connection and reports it.
    void disconnect(ApplicationOnDisconnect application = ApplicationOnDisconnect::Leave);
    State state() const { return state_; }
    bool isConnected() const { return state_ == State::Connected; }
    bool isConnectedToApplication() const { return !application_.transportID.empty(); }
    const ApplicationMetadata& applicationMetadata() const { return application_; }

    // Asks the device to launch the application (or join it when it runs); kInvalidRequestID when
    // not connected or the request cannot be sent.
    std::int64_t launchApplication(const std::string& applicationID);
    std::int64_t stopApplication();

    // As the device last reported it.
    float deviceVolume() const { return volume_; }
    bool deviceMuted() const { return muted_; }
    std::int64_t setVolume(float volume);

    void addChannel(const CastChannelPtr& channel);
    void removeChannel(const CastChannelPtr& channel);
    std::int64_t generateRequestID() { return ++lastRequestID_; }

    // A channel's text to the application's session.
    bool sendToApplication(const std::string& nameSpace, const std::string& text);

    // Seconds between heartbeats, and of silence after which the device counts as gone (real time,
    // on the transport's thread).
    static constexpr double kHeartbeatInterval = 5.0;
    static constexpr double kHeartbeatTimeout = 20.0;
    static constexpr double kConnectTimeout = 10.0;

private:
    DeviceManager(DevicePtr device, std::string clientPackageName);
    std::shared_ptr<DeviceManagerDelegate> delegate() const { return delegate_.lock(); }
    bool sendJSON(const std::string& nameSpace, const std::string& destination, const nlohmann::json& payload);
    void transportOpened(const CastTransportPtr& transport, const ErrorPtr& error);
    void handleMessage(const CastMessage& message);
    void handleReceiverMessage(const nlohmann::json& payload);
    void transportClosed(const CastTransportPtr& transport, const ErrorPtr& error);
    void applicationLost(const ErrorPtr& error);
    void setChannelsConnected(bool connected);

    DevicePtr device_;
    std::string clientPackageName_;
    std::string sourceID_;
    std::weak_ptr<DeviceManagerDelegate> delegate_;
    State state_ = State::Disconnected;
    CastTransportPtr transport_;
    std::vector<CastChannelPtr> channels_;
    ApplicationMetadata application_;
    std::string launchingApplicationID_;
    std::int64_t launchRequestID_ = kInvalidRequestID;
    std::int64_t stopRequestID_ = kInvalidRequestID;
    std::int64_t lastRequestID_ = 0;
    float volume_ = 0;
    bool muted_ = false;
};

using DeviceManagerPtr = std::shared_ptr<DeviceManager>;

}  // namespace platform::cast
