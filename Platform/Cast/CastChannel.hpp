#pragma once
// A channel on one namespace of the cast protocol, bound to the receiver application's session
// once a device manager carries it: it sends text to the application and hears the application's
// text on its namespace. Subclasses override the three reports. Request ids come from the device
// manager (unique for one device connection, never 0).
//
// Main thread only: the device manager reports on the main thread. Holds its device manager
// weakly (the manager holds its channels).

#include <cstdint>
#include <memory>
#include <string>

namespace platform::cast {

class DeviceManager;

// The request id that means "not sent".
inline constexpr std::int64_t kInvalidRequestID = 0;

class CastChannel : public std::enable_shared_from_this<CastChannel> {
public:
    explicit CastChannel(std::string protocolNamespace) : namespace_(std::move(protocolNamespace)) {}
    virtual ~CastChannel() = default;

    const std::string& protocolNamespace() const { return namespace_; }
    // YES while the receiver application's session is open for this channel.
    bool isConnected() const { return connected_; }

    // False when the channel is not connected or the text cannot be written.
    bool sendTextMessage(const std::string& message);
    // The next request id of the device connection; kInvalidRequestID without a device manager.
    std::int64_t generateRequestID();

    virtual void didReceiveTextMessage(const std::string&) {}
    virtual void didConnect() {}
    virtual void didDisconnect() {}

private:
    friend class DeviceManager;
    void attach(std::weak_ptr<DeviceManager> manager) { deviceManager_ = std::move(manager); }
    void setConnected(bool connected);

    std::string namespace_;
    std::weak_ptr<DeviceManager> deviceManager_;
    bool connected_ = false;
};

using CastChannelPtr = std::shared_ptr<CastChannel>;

}  // namespace platform::cast
