#include "Tools/StandIn/CastReceiverStandIn.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

#include "Platform/Cast/DeviceManager.hpp"
#include "Platform/Dispatch/RunLoop.hpp"
#include "Platform/Foundation/SystemLog.hpp"

namespace nqv::standin {

using platform::cast::CastMessage;
using nlohmann::json;

// `receiverPeers` hold senders connected to the device itself, while `applicationPeers` hold those
// connected to the running application's transport id.
struct CastReceiverStandIn::Connection {
    platform::cast::CastTransportPtr transport;
    // Sender ids with a virtual connection to the device and to the application's transport.
    std::set<std::string> receiverPeers;
    std::set<std::string> applicationPeers;

    void send(const std::string& source, const std::string& destination, const std::string& nameSpace, const json& payload) {
        transport->send({source, destination, nameSpace, payload.dump(), false});
    }
};

CastReceiverStandIn::CastReceiverStandIn() : CastReceiverStandIn(Options{}) {}
CastReceiverStandIn::CastReceiverStandIn(Options options) : options_(std::move(options)) {}
CastReceiverStandIn::~CastReceiverStandIn() { stop(); }

bool CastReceiverStandIn::start() {
    // Calling `start` while already listening leaves everything as it is and reports success.
    if (listener_ >= 0) return true;
    identity_ = platform::cast::TLSIdentity::makeSelfSigned(options_.friendlyName);
    if (!identity_) return false;
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener_ < 0) return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(options_.port));
    inet_pton(AF_INET, options_.host.c_str(), &address.sin_addr);
    if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(listener_, 8) != 0) {
        ::close(listener_);
        listener_ = -1;
        return false;
    }
    // The eventfd exists only to wake the accept thread's `poll` when `stop` is called.
    wakeup_ = eventfd(0, EFD_CLOEXEC);
    if (wakeup_ < 0) {
        ::close(listener_);
        listener_ = -1;
        return false;
    }
    socklen_t length = sizeof address;
    // Reads back the bound port, so a port of 0 in the options reports the one the system chose.
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    {
        std::lock_guard lock(mutex_);
        stopping_ = false;
    }
    acceptThread_ = std::thread([this] { acceptLoop(); });
    return true;
}

void CastReceiverStandIn::stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    // `stopping_` is set before the eventfd is signalled, so the woken accept loop sees it and
    // returns. The thread is joined before the listener closes, so it never polls a closed
    // descriptor. A second `stop` finds nothing left to close.
    if (wakeup_ >= 0) eventfd_write(wakeup_, 1);
    if (acceptThread_.joinable()) acceptThread_.join();
    if (listener_ >= 0) ::close(listener_);
    listener_ = -1;
    if (wakeup_ >= 0) ::close(wakeup_);
    wakeup_ = -1;
    dropConnections();
}

void CastReceiverStandIn::acceptLoop() {
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (stopping_) return;
        }
        pollfd waiting[2] = {{listener_, POLLIN, 0}, {wakeup_, POLLIN, 0}};
        // A wakeup or a poll error goes back to the `stopping_` check. Only a readable listener
        // leads to `accept4`.
        if (poll(waiting, 2, -1) < 1 || !(waiting[0].revents & POLLIN)) continue;
        const int socket = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (socket < 0) continue;
        platform::ErrorPtr error;
        // Completes the TLS handshake, with a limit of 5.0. A connection whose handshake fails is
        // simply not kept.
        auto transport = platform::cast::CastTransport::accept(socket, *identity_, 5.0, error);
        if (!transport) continue;
        auto connection = std::make_shared<Connection>();
        connection->transport = transport;
        // The transport's callbacks hold only a weak pointer, so a connection removed from
        // `connections_` is no longer handled.
        std::weak_ptr<Connection> weak = connection;
        {
            std::lock_guard lock(mutex_);
            connections_.push_back(connection);
        }
        transport->start(
            [this, weak](const CastMessage& message) {
                if (auto held = weak.lock()) handle(held, message);
            },
            [this, weak](platform::ErrorPtr) {
                std::lock_guard lock(mutex_);
                std::erase_if(connections_, [&](const auto& c) { return c == weak.lock(); });
            });
    }
}

const std::string& CastReceiverStandIn::certificateFingerprint() const {
    // Before `start` there is no identity, and the fingerprint is empty.
    static const std::string none;
    return identity_ ? identity_->fingerprint() : none;
}

// Describes this receiver as a discoverable device, using the port read back in `start`.
platform::cast::DevicePtr CastReceiverStandIn::device() const {
    return std::make_shared<platform::cast::Device>(options_.deviceID, options_.friendlyName, options_.modelName,
                                                    options_.host, port_, certificateFingerprint());
}

void CastReceiverStandIn::setApplicationIDs(std::set<std::string> ids) {
    std::lock_guard lock(mutex_);
    options_.applicationIDs = std::move(ids);
}

void CastReceiverStandIn::handle(const std::shared_ptr<Connection>& connection, const CastMessage& message) {
    if (message.isBinary) return;
    const std::string& source = message.sourceID;
    // Custom-namespace text goes on unparsed, because `handleCustom` records it as received.
    if (message.nameSpace == CastReceiverStandIn::kCustomNamespace) {
        handleCustom(connection, source, message.payload);
        return;
    }
    // Parses without exceptions. Malformed text becomes a discarded value, fails the object check
    // and is dropped silently.
    const auto payload = json::parse(message.payload, nullptr, false);
    if (!payload.is_object()) return;
    const std::string type = payload.value("type", "");
    if (message.nameSpace == platform::cast::kHeartbeatNamespace) {
        if (type == "PING") connection->send(message.destinationID, source, platform::cast::kHeartbeatNamespace, {{"type", "PONG"}});
        return;
    }
    if (message.nameSpace == platform::cast::kConnectionNamespace) {
        std::lock_guard lock(mutex_);
        // A CONNECT or CLOSE addressed to the current transport id changes the application peers.
        // Any other destination changes the device peers.
        const bool toApplication = !transportID_.empty() && message.destinationID == transportID_;
        auto& peers = toApplication ? connection->applicationPeers : connection->receiverPeers;
        if (type == "CONNECT") peers.insert(source);
        if (type == "CLOSE") peers.erase(source);
        return;
    }
    if (message.nameSpace == platform::cast::kReceiverNamespace && message.destinationID == platform::cast::kReceiverDestination) {
        handleReceiver(connection, source, payload);
        return;
    }
    if (message.nameSpace == platform::cast::kMediaNamespace) {
        // The lock is released before `handleMedia`, which takes `mutex_` itself.
        std::unique_lock lock(mutex_);
        const bool toApplication = !transportID_.empty() && message.destinationID == transportID_;
        lock.unlock();
        if (toApplication) handleMedia(connection, source, payload);
    }
}

// The applications array is empty while nothing runs. Broadcasts pass requestId 0 because they
// answer no request.
json CastReceiverStandIn::receiverStatusLocked(std::int64_t requestID) const {
    json applications = json::array();
    if (!applicationID_.empty()) {
        applications.push_back({{"appId", applicationID_},
                                {"displayName", "NQV QX"},
                                {"sessionId", sessionID_},
                                {"transportId", transportID_},
                                {"statusText", "NQV QX"},
                                {"namespaces", json::array({{{"name", kCustomNamespace}}, {{"name", platform::cast::kMediaNamespace}}})}});
    }
    return {{"type", "RECEIVER_STATUS"},
            {"requestId", requestID},
            {"status", {{"applications", applications}, {"volume", {{"level", volume_}, {"muted", false}}}}}};
}

void CastReceiverStandIn::broadcastReceiverStatusLocked() {
    const json status = receiverStatusLocked(0);
    for (const auto& connection : connections_)
        for (const auto& peer : connection->receiverPeers)
            connection->send(platform::cast::kReceiverDestination, peer, platform::cast::kReceiverNamespace, status);
}

void CastReceiverStandIn::broadcastToApplicationLocked(const std::string& nameSpace, const json& payload) {
    for (const auto& connection : connections_)
        for (const auto& peer : connection->applicationPeers) connection->send(transportID_, peer, nameSpace, payload);
}

void CastReceiverStandIn::handleReceiver(const std::shared_ptr<Connection>& connection, const std::string& source, const json& request) {
    const std::string type = request.value("type", "");
    // A missing or non-integer requestId counts as 0, which also keeps unknown commands from being
    // answered.
    const std::int64_t requestID = request.contains("requestId") && request["requestId"].is_number_integer()
                                       ? request["requestId"].get<std::int64_t>() : 0;
    std::lock_guard lock(mutex_);
    const std::string device = platform::cast::kReceiverDestination;
    if (type == "GET_STATUS") {
        connection->send(device, source, platform::cast::kReceiverNamespace, receiverStatusLocked(requestID));
    } else if (type == "LAUNCH") {
        const std::string appID = request.value("appId", "");
        // Only ids in `options_.applicationIDs`, which `setApplicationIDs` can replace, can be
        // launched.
        if (!options_.applicationIDs.count(appID)) {
            connection->send(device, source, platform::cast::kReceiverNamespace,
                             {{"type", "LAUNCH_ERROR"}, {"requestId", requestID}, {"reason", "NOT_FOUND"}});
            return;
        }
        // Relaunching the running application keeps its session. A different id starts a new one
        // numbered by the counter: the first launch gives `session-1` and `web-1`, and the next
        // gives `session-2` and `web-2`. The media state is reset each time.
        if (applicationID_ != appID) {
            ++sessionCounter_;
            ++launches_;
            applicationID_ = appID;
            sessionID_ = "session-" + std::to_string(sessionCounter_);
            transportID_ = "web-" + std::to_string(sessionCounter_);
            mediaSessionID_ = 0;
            mediaState_ = "IDLE";
            contentID_.clear();
            title_.clear();
            playerState_ = "APPLICATION_WAITING";
        }
        // The requester gets its own requestId. Every other device peer is told with requestId 0.
        connection->send(device, source, platform::cast::kReceiverNamespace, receiverStatusLocked(requestID));
        for (const auto& other : connections_)
            for (const auto& peer : other->receiverPeers)
                if (other != connection || peer != source)
                    other->send(device, peer, platform::cast::kReceiverNamespace, receiverStatusLocked(0));
    } else if (type == "STOP") {
        // The application stops only when the sessionId matches. The status is answered either
        // way.
        if (!applicationID_.empty() && request.value("sessionId", "") == sessionID_) {
            for (const auto& other : connections_) {
                for (const auto& peer : other->applicationPeers)
                    other->send(transportID_, peer, platform::cast::kConnectionNamespace, {{"type", "CLOSE"}});
                other->applicationPeers.clear();
            }
            applicationID_.clear();
            sessionID_.clear();
            transportID_.clear();
            mediaSessionID_ = 0;
        }
        connection->send(device, source, platform::cast::kReceiverNamespace, receiverStatusLocked(requestID));
    } else if (type == "SET_VOLUME") {
        // The level is clamped, so 1.7 becomes 1.0. A missing or non-numeric level leaves the
        // volume unchanged but still gets a status reply.
        if (request.contains("volume") && request["volume"].is_object() && request["volume"].contains("level") &&
            request["volume"]["level"].is_number())
            volume_ = std::clamp(request["volume"]["level"].get<float>(), 0.0f, 1.0f);
        connection->send(device, source, platform::cast::kReceiverNamespace, receiverStatusLocked(requestID));
        for (const auto& other : connections_)
            for (const auto& peer : other->receiverPeers)
                if (other != connection || peer != source)
                    other->send(device, peer, platform::cast::kReceiverNamespace, receiverStatusLocked(0));
    } else if (requestID != 0) {
        connection->send(device, source, platform::cast::kReceiverNamespace,
                         {{"type", "INVALID_REQUEST"}, {"requestId", requestID}, {"reason", "INVALID_COMMAND"}});
    }
}

// The position is an anchor plus the time since the anchor while playing, clamped to the duration.
// With an anchor at 10, playback running and 5 seconds gone, it is 15. With a duration of 12 it is
// 12.
double CastReceiverStandIn::positionLocked() const {
    double position = anchorPosition_;
    if (mediaState_ == "PLAYING") position += platform::RunLoop::main().now() - anchorClock_;
    return std::clamp(position, 0.0, duration_);
}

json CastReceiverStandIn::mediaStatusLocked(std::int64_t requestID) const {
    json statuses = json::array();
    // Without a media session the status array is empty.
    if (mediaSessionID_ != 0) {
        statuses.push_back({{"mediaSessionId", mediaSessionID_},
                            {"playerState", mediaState_},
                            {"currentTime", positionLocked()},
                            {"playbackRate", 1},
                            {"supportedMediaCommands", 15},
                            {"media",
                             {{"contentId", contentID_},
                              {"streamType", "BUFFERED"},
                              {"contentType", "video/mp4"},
                              {"duration", duration_},
                              {"metadata", {{"metadataType", 1}, {"title", title_}}}}}});
    }
    return {{"type", "MEDIA_STATUS"}, {"requestId", requestID}, {"status", statuses}};
}

json CastReceiverStandIn::playerStateMessageLocked() const {
    return {{"type", "PLAYERSTATE"}, {"playerState", playerState_}, {"success", 1}, {"isPrerolling", 0}, {"closedCaptionsVisible", 0}};
}

json CastReceiverStandIn::assetDetailsLocked() const {
    return {{"type", "ASSET_DETAILS"},
            {"playerState", playerState_},
            {"featureTkey", contentID_},
            {"title", title_},
            {"duration", mediaSessionID_ ? duration_ : 0},
            {"success", 1},
            {"isPrerolling", 0},
            {"closedCaptionsVisible", 0},
            {"closedCaptionsAvailable", 0},
            {"closed_captions", 0},
            {"closed_captions_visible", 0},
            {"summary", ""},
            {"season", ""},
            {"episodeInSeasonDisp", ""}};
}

// Application peers hear a player state only when it changes.
void CastReceiverStandIn::setPlayerStateLocked(const std::string& state) {
    if (playerState_ == state) return;
    playerState_ = state;
    broadcastToApplicationLocked(kCustomNamespace, playerStateMessageLocked());
}

void CastReceiverStandIn::handleMedia(const std::shared_ptr<Connection>& connection, const std::string& source, const json& request) {
    const std::string type = request.value("type", "");
    const std::int64_t requestID = request.contains("requestId") && request["requestId"].is_number_integer()
                                       ? request["requestId"].get<std::int64_t>() : 0;
    std::lock_guard lock(mutex_);
    const auto reply = [&](const json& payload) { connection->send(transportID_, source, platform::cast::kMediaNamespace, payload); };
    if (type == "GET_STATUS") {
        reply(mediaStatusLocked(requestID));
        return;
    }
    if (type == "LOAD") {
        // An ignored LOAD gets no reply at all, unlike a refused one.
        if (ignoresLoads_) return;
        const json& custom = request.contains("customData") ? request["customData"] : json();
        const json& media = request.contains("media") ? request["media"] : json();
        const bool complete = custom.is_object() && media.is_object() && media.value("contentId", "") != "" &&
                              custom.contains("featureTkey") && custom["featureTkey"].is_string() &&
                              custom.contains("deviceId") && custom["deviceId"].is_string();
        // The programme plays its own stream: as long as the catalogue's runtime, unknown ones refused.
        std::optional<double> runtime = options_.programmeDuration;
        if (complete && options_.programmeRuntime) runtime = options_.programmeRuntime(media.value("contentId", ""));
        if (refusesLoads_ || !complete || !runtime) {
            reply({{"type", "LOAD_FAILED"},
                   {"requestId", requestID},
                   {"reason", !complete ? "INVALID_CUSTOM_DATA" : runtime ? "REFUSED" : "NOT_FOUND"}});
            return;
        }
        duration_ = *runtime;
        ++loads_;
        lastLoad_ = request;
        const bool programmeChanged = contentID_ != media.value("contentId", "");
        contentID_ = media.value("contentId", "");
        title_ = media.contains("metadata") && media["metadata"].is_object() ? media["metadata"].value("title", "") : "";
        // Each load gets a new media session id, so commands carrying the previous id are
        // rejected.
        ++mediaSessionID_;
        // Playback starts at customData's `position`, else 0. `autoplay` defaults to true.
        anchorPosition_ = custom.contains("position") && custom["position"].is_number() ? custom["position"].get<double>() : 0.0;
        anchorClock_ = platform::RunLoop::main().now();
        mediaState_ = request.value("autoplay", true) ? "PLAYING" : "PAUSED";
        reply(mediaStatusLocked(requestID));
        setPlayerStateLocked(mediaState_ == "PLAYING" ? "MEDIA_PLAYING" : "MEDIA_PAUSED");
        // Asset details go out only when the content id changed, so reloading the same programme
        // sends just the status and player state.
        if (programmeChanged) broadcastToApplicationLocked(kCustomNamespace, assetDetailsLocked());
        return;
    }
    // Every command below GET_STATUS and LOAD must name the current media session.
    const bool knownSession = mediaSessionID_ != 0 && request.contains("mediaSessionId") &&
                              request["mediaSessionId"].is_number_integer() &&
                              request["mediaSessionId"].get<std::int64_t>() == mediaSessionID_;
    if (!knownSession) {
        reply({{"type", "INVALID_REQUEST"}, {"requestId", requestID}, {"reason", "INVALID_MEDIA_SESSION_ID"}});
        return;
    }
    if (type == "PAUSE" || type == "PLAY") {
        // The anchor moves to the current position, so a pause freezes the position and a resumed
        // play counts on from it.
        anchorPosition_ = positionLocked();
        anchorClock_ = platform::RunLoop::main().now();
        mediaState_ = type == "PAUSE" ? "PAUSED" : "PLAYING";
        reply(mediaStatusLocked(requestID));
        setPlayerStateLocked(type == "PAUSE" ? "MEDIA_PAUSED" : "MEDIA_PLAYING");
    } else if (type == "SEEK") {
        if (!request.contains("currentTime") || !request["currentTime"].is_number()) {
            reply({{"type", "INVALID_REQUEST"}, {"requestId", requestID}, {"reason", "INVALID_PARAMS"}});
            return;
        }
        // A seek past either end is clamped to 0 or the duration.
        anchorPosition_ = std::clamp(request["currentTime"].get<double>(), 0.0, duration_);
        anchorClock_ = platform::RunLoop::main().now();
        reply(mediaStatusLocked(requestID));
    } else if (type == "STOP") {
        mediaSessionID_ = 0;
        mediaState_ = "IDLE";
        reply(mediaStatusLocked(requestID));
        setPlayerStateLocked("APPLICATION_WAITING");
    } else {
        reply({{"type", "INVALID_REQUEST"}, {"requestId", requestID}, {"reason", "INVALID_COMMAND"}});
    }
}

void CastReceiverStandIn::handleCustom(const std::shared_ptr<Connection>& connection, const std::string& source, const std::string& text) {
    std::lock_guard lock(mutex_);
    // Every custom message is recorded, even with no application running or requests ignored.
    customMessages_.push_back(text);
    if (applicationID_.empty() || ignoresCustomRequests_) return;
    const auto request = json::parse(text, nullptr, false);
    if (!request.is_object()) return;
    const std::string type = request.value("type", "");
    json answer;
    if (type == "ASSET_DETAILS") answer = assetDetailsLocked();
    else if (type == "PLAYERSTATE") answer = playerStateMessageLocked();
    else return;
    // The request number goes back as it came (number or text).
    if (request.contains("requestID")) answer["requestID"] = request["requestID"];
    connection->send(transportID_, source, kCustomNamespace, answer);
}

// Each accessor and setter takes `mutex_`, because the transport threads change this state.
std::string CastReceiverStandIn::runningApplicationID() const {
    std::lock_guard lock(mutex_);
    return applicationID_;
}
std::size_t CastReceiverStandIn::launchCount() const {
    std::lock_guard lock(mutex_);
    return launches_;
}
std::size_t CastReceiverStandIn::loadCount() const {
    std::lock_guard lock(mutex_);
    return loads_;
}
json CastReceiverStandIn::lastLoad() const {
    std::lock_guard lock(mutex_);
    return lastLoad_;
}
std::vector<std::string> CastReceiverStandIn::customMessagesReceived() const {
    std::lock_guard lock(mutex_);
    return customMessages_;
}
float CastReceiverStandIn::volume() const {
    std::lock_guard lock(mutex_);
    return volume_;
}
std::size_t CastReceiverStandIn::connectionCount() const {
    std::lock_guard lock(mutex_);
    return connections_.size();
}
std::string CastReceiverStandIn::playerState() const {
    std::lock_guard lock(mutex_);
    return playerState_;
}
double CastReceiverStandIn::streamPosition() const {
    std::lock_guard lock(mutex_);
    return positionLocked();
}
void CastReceiverStandIn::setRefusesLoads(bool refuses) {
    std::lock_guard lock(mutex_);
    refusesLoads_ = refuses;
}
void CastReceiverStandIn::setIgnoresLoads(bool ignores) {
    std::lock_guard lock(mutex_);
    ignoresLoads_ = ignores;
}

void CastReceiverStandIn::setIgnoresCustomRequests(bool ignores) {
    std::lock_guard lock(mutex_);
    ignoresCustomRequests_ = ignores;
}

void CastReceiverStandIn::dropConnections() {
    std::vector<std::shared_ptr<Connection>> dropped;
    {
        std::lock_guard lock(mutex_);
        // Connections are swapped out under the lock and closed after it is released. The error
        // callback set in `acceptLoop` takes `mutex_` itself.
        dropped.swap(connections_);
    }
    for (const auto& connection : dropped) connection->transport->close();
}

// Ends the application from the receiver side. It sends CLOSE to its peers, clears the ids and the
// media session, sets the player state to APPLICATION_LOADING, and tells every device peer the new
// status.
void CastReceiverStandIn::endApplication() {
    std::lock_guard lock(mutex_);
    if (applicationID_.empty()) return;
    for (const auto& connection : connections_) {
        for (const auto& peer : connection->applicationPeers)
            connection->send(transportID_, peer, platform::cast::kConnectionNamespace, {{"type", "CLOSE"}});
        connection->applicationPeers.clear();
    }
    applicationID_.clear();
    sessionID_.clear();
    transportID_.clear();
    mediaSessionID_ = 0;
    mediaState_ = "IDLE";
    playerState_ = "APPLICATION_LOADING";
    broadcastReceiverStatusLocked();
}

}  // namespace nqv::standin
