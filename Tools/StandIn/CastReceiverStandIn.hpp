#pragma once
// The stand-in of a cast device running the service's receiver application: a TLS server on
// loopback with a certificate it makes at start, speaking the cast protocol (connection,
// heartbeat, receiver and media namespaces and the application's "urn:x-cast:nqvqx"). It launches
// the application by the ids it is given, answers "ASSET_DETAILS" and "PLAYERSTATE" requests,
// reports "PLAYERSTATE" and "ASSET_DETAILS" of its own accord when its state or programme changes,
// accepts media loads with the application's custom data, answers pause, play and seek, and moves
// the stream position on the main run loop's clock (virtual in tests).
//
// Each sender connection is served on its transport's thread; every public operation is safe from
// any thread. It keeps the custom data of the last load for tests but never writes it to the log.

#include <cstdint>
#include <functional>
#include <optional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "Platform/Cast/CastDevice.hpp"
#include "Platform/Cast/CastTransport.hpp"

namespace nqv::standin {

class CastReceiverStandIn {
public:
    struct Options {
        std::string host = "127.0.0.1";
        int port = 0;
        std::string deviceID = "nqvqx-standin-receiver";
        std::string friendlyName = "Stand-in Receiver";
        std::string modelName = "NQV QX Cast Stand-in";
        // The receiver application ids it launches; any other id fails with "NOT_FOUND".
        std::set<std::string> applicationIDs;
        // Length of every programme, in seconds, unless the catalogue's runtime is given: then a
        // programme is as long as its stream, and one it does not know cannot be loaded.
        double programmeDuration = 2700;
        std::function<std::optional<double>(const std::string& programme)> programmeRuntime;
    };

    static constexpr const char* kCustomNamespace = "urn:x-cast:nqvqx";

    CastReceiverStandIn();
    explicit CastReceiverStandIn(Options options);
    ~CastReceiverStandIn();
    CastReceiverStandIn(const CastReceiverStandIn&) = delete;
    CastReceiverStandIn& operator=(const CastReceiverStandIn&) = delete;

    bool start();
    void stop();
    int port() const { return port_; }
    const std::string& certificateFingerprint() const;
    // The device record a sender connects to (address, port and pinned fingerprint).
    platform::cast::DevicePtr device() const;
    void setApplicationIDs(std::set<std::string> ids);

    // What happened, for tests.
    std::string runningApplicationID() const;
    std::size_t launchCount() const;
    std::size_t loadCount() const;
    nlohmann::json lastLoad() const;
    std::vector<std::string> customMessagesReceived() const;
    float volume() const;
    std::size_t connectionCount() const;
    std::string playerState() const;
    double streamPosition() const;

    // Refuse the next loads (LOAD_FAILED), or leave them unanswered.
    void setRefusesLoads(bool refuses);
    void setIgnoresLoads(bool ignores);
    // Leave requests on the custom namespace unanswered.
    void setIgnoresCustomRequests(bool ignores);
    // The device drops every sender connection at once (as when it loses the network).
    void dropConnections();
    // The receiver application ends on the device.
    void endApplication();

private:
    struct Connection;
    void acceptLoop();
    void handle(const std::shared_ptr<Connection>& connection, const platform::cast::CastMessage& message);
    void handleReceiver(const std::shared_ptr<Connection>& connection, const std::string& source, const nlohmann::json& request);
    void handleMedia(const std::shared_ptr<Connection>& connection, const std::string& source, const nlohmann::json& request);
    void handleCustom(const std::shared_ptr<Connection>& connection, const std::string& source, const std::string& text);
    // With the mutex held.
    nlohmann::json receiverStatusLocked(std::int64_t requestID) const;
    nlohmann::json mediaStatusLocked(std::int64_t requestID) const;
    nlohmann::json playerStateMessageLocked() const;
    nlohmann::json assetDetailsLocked() const;
    double positionLocked() const;
    void broadcastToApplicationLocked(const std::string& nameSpace, const nlohmann::json& payload);
    void broadcastReceiverStatusLocked();
    void setPlayerStateLocked(const std::string& state);

    Options options_;
    std::shared_ptr<platform::cast::TLSIdentity> identity_;
    int listener_ = -1;
    // Written by stop() to end the accept loop's wait.
    int wakeup_ = -1;
    int port_ = 0;
    std::thread acceptThread_;

    mutable std::mutex mutex_;
    bool stopping_ = false;
    std::vector<std::shared_ptr<Connection>> connections_;
    std::string applicationID_;
    std::string sessionID_;
    std::string transportID_;
    std::int64_t sessionCounter_ = 0;
    std::size_t launches_ = 0;
    float volume_ = 0.5f;
    // The media session (0: none).
    std::int64_t mediaSessionID_ = 0;
    std::string contentID_;
    std::string title_;
    std::string mediaState_ = "IDLE";
    std::string playerState_ = "APPLICATION_LOADING";
    // Length of the programme loaded.
    double duration_ = 0;
    double anchorPosition_ = 0;
    double anchorClock_ = 0;
    nlohmann::json lastLoad_;
    std::size_t loads_ = 0;
    std::vector<std::string> customMessages_;
    bool refusesLoads_ = false;
    bool ignoresLoads_ = false;
    bool ignoresCustomRequests_ = false;
};

}  // namespace nqv::standin
