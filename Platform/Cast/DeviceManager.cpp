/*
 * Connects to one cast device, checks its certificate, and then keeps the connection alive with
 * heartbeats. It tracks the receiver's status to launch, join or lose an application and passes
 * the application's messages to the matching channels. connect does the blocking handshake on a
 * global queue and hands the transport back on the main queue to transportOpened. That method
 * installs callbacks for messages, close and periodic ticks, each posting back to the main queue
 * through weak pointers. state_, transport_, application_ and the pending launch fields are
 * touched only from the main thread, and the delegate hears every change.
 */
#include "Platform/Cast/DeviceManager.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <mutex>

#include "Platform/Dispatch/DispatchQueue.hpp"
#include "Platform/Foundation/SystemLog.hpp"

namespace platform::cast {

namespace {

// Fingerprints seen per device id, for devices whose fingerprint is not configured.
struct CastPinnedCertificates {
    std::mutex mutex;
    // Maps a device id to the first fingerprint seen for it in this process.
    std::map<std::string, std::string> byDevice;
};

CastPinnedCertificates& castPinnedCertificates() {
    static CastPinnedCertificates pins;
    return pins;
}

// The certificate check: the configured fingerprint when there is one, else the one this process
// saw first for the device.
bool castCertificateIsTrusted(const Device& device, const std::string& fingerprint) {
    // An empty fingerprint is never trusted.
    if (fingerprint.empty()) return false;
    if (!device.certificateFingerprint().empty()) return device.certificateFingerprint() == fingerprint;
    auto& pins = castPinnedCertificates();
    std::lock_guard lock(pins.mutex);
    // emplace never overwrites, so the first fingerprint sticks: the first sighting of "A" adds it
    // and passes; a later "B" finds "A" and fails.
    auto [entry, added] = pins.byDevice.emplace(device.deviceID(), fingerprint);
    return added || entry->second == fingerprint;
}

// A steady clock, so wall-clock changes do not shorten or stretch heartbeat intervals.
std::int64_t castSteadyMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

struct CastHeartbeat {
    // Both start at the creation time, so a new connection gets the full timeout before its first
    // message. They are atomics because they are read and written from the transport's callbacks
    // rather than the main thread.
    std::atomic<std::int64_t> lastHeard{castSteadyMilliseconds()};
    std::atomic<std::int64_t> lastPing{castSteadyMilliseconds()};
};

}  // namespace

bool CastChannel::sendTextMessage(const std::string& message) {
    auto manager = deviceManager_.lock();
    // False when not connected, when the manager is gone, or when the send fails.
    return connected_ && manager && manager->sendToApplication(namespace_, message);
}

std::int64_t CastChannel::generateRequestID() {
    auto manager = deviceManager_.lock();
    return manager ? manager->generateRequestID() : kInvalidRequestID;
}

void CastChannel::setConnected(bool connected) {
    // Repeating the same state is a no-op, so didConnect and didDisconnect fire only on a change.
    if (connected_ == connected) return;
    connected_ = connected;
    if (connected) didConnect();
    else didDisconnect();
}

std::shared_ptr<DeviceManager> DeviceManager::make(DevicePtr device, std::string clientPackageName) {
    // The constructor is private, so every manager is owned by a shared_ptr, which weak_from_this
    // needs.
    return std::shared_ptr<DeviceManager>(new DeviceManager(std::move(device), std::move(clientPackageName)));
}

DeviceManager::DeviceManager(DevicePtr device, std::string clientPackageName)
    : device_(std::move(device)), clientPackageName_(std::move(clientPackageName)) {
    static std::atomic<int> senders{0};
    // A process-wide counter gives each manager its own source id ("sender-1", "sender-2", ...);
    // it marks outgoing messages and filters incoming ones by destination.
    sourceID_ = "sender-" + std::to_string(++senders);
}

DeviceManager::~DeviceManager() {
    if (transport_) transport_->close();
}

void DeviceManager::connect() {
    // Only a disconnected manager with a device starts a connection; calls made while connecting
    // or connected are ignored.
    if (state_ != State::Disconnected || !device_) return;
    state_ = State::Connecting;
    std::weak_ptr<DeviceManager> weak = weak_from_this();
    // The device is copied into the task so the background work never touches the manager itself.
    DevicePtr device = device_;
    // The handshake blocks; it runs off the main thread and reports back there.
    DispatchQueue::global()->async([weak, device] {
        ErrorPtr error;
        auto transport = CastTransport::connect(device->host(), device->port(), kConnectTimeout, error);
        // The certificate is checked before the transport reaches the main thread; a mismatch
        // closes it and turns into a connect error.
        if (transport && !castCertificateIsTrusted(*device, transport->peerCertificateFingerprint())) {
            transport->close();
            transport.reset();
            error = makeCastError(kCastErrorCertificateMismatch,
                                  "the certificate of cast device " + device->deviceID() + " is not the one pinned for it");
        }
        DispatchQueue::main()->async([weak, transport, error] {
            // When the manager is gone by then, the transport is closed rather than left open.
            if (auto self = weak.lock()) self->transportOpened(transport, error);
            else if (transport) transport->close();
        });
    });
}

void DeviceManager::transportOpened(const CastTransportPtr& transport, const ErrorPtr& error) {
    // A disconnect during the handshake has reset the state, so the late transport is closed and
    // nothing is reported.
    if (state_ != State::Connecting) {
        if (transport) transport->close();
        return;
    }
    if (!transport) {
        state_ = State::Disconnected;
        if (auto d = delegate()) d->deviceManagerDidFailToConnect(*this, error);
        return;
    }
    transport_ = transport;
    std::weak_ptr<DeviceManager> weak = weak_from_this();
    std::weak_ptr<CastTransport> weakTransport = transport;
    auto heartbeat = std::make_shared<CastHeartbeat>();
    const std::string sourceID = sourceID_;
    // The three callbacks handle messages, close and periodic ticks. The message callback stamps
    // lastHeard for every message, binary ones included, and posts only text messages to the main
    // queue.
    transport->start(
        [weak, heartbeat](const CastMessage& message) {
            heartbeat->lastHeard = castSteadyMilliseconds();
            if (message.isBinary) return;
            DispatchQueue::main()->async([weak, message] {
                if (auto self = weak.lock()) self->handleMessage(message);
            });
        },
        [weak, weakTransport](ErrorPtr closeError) {
            DispatchQueue::main()->async([weak, weakTransport, closeError] {
                if (auto self = weak.lock()) self->transportClosed(weakTransport.lock(), closeError);
            });
        },
        [weakTransport, heartbeat, sourceID] {
            // The tick holds the transport only weakly, so it never keeps the transport alive.
            auto held = weakTransport.lock();
            if (!held) return;
            const auto now = castSteadyMilliseconds();
            // With a 20-second timeout, 20000 ms without any message closes the transport with a
            // heartbeat error; with a 5-second interval a PING goes out at most every 5000 ms.
            if (now - heartbeat->lastHeard > static_cast<std::int64_t>(kHeartbeatTimeout * 1000)) {
                held->close(makeCastError(kCastErrorHeartbeatTimeout, "the cast device stopped answering heartbeats"));
                return;
            }
            if (now - heartbeat->lastPing >= static_cast<std::int64_t>(kHeartbeatInterval * 1000)) {
                heartbeat->lastPing = now;
                held->send({sourceID, kReceiverDestination, kHeartbeatNamespace, R"({"type":"PING"})", false});
            }
        });
    // Set before the sends below, because sendJSON refuses anything but Connected.
    state_ = State::Connected;
    sendJSON(kConnectionNamespace, kReceiverDestination,
             {{"type", "CONNECT"}, {"origin", nlohmann::json::object()}, {"package", clientPackageName_}});
    // The receiver's answer to this status request goes through handleReceiverMessage and can
    // rejoin or report an application.
    sendJSON(kReceiverNamespace, kReceiverDestination, {{"type", "GET_STATUS"}, {"requestId", generateRequestID()}});
    if (auto d = delegate()) d->deviceManagerDidConnect(*this);
}

bool DeviceManager::sendJSON(const std::string& nameSpace, const std::string& destination, const nlohmann::json& payload) {
    if (!transport_ || state_ != State::Connected) return false;
    return transport_->send({sourceID_, destination, nameSpace, payload.dump(), false});
}

bool DeviceManager::sendToApplication(const std::string& nameSpace, const std::string& text) {
    if (!transport_ || state_ != State::Connected || application_.transportID.empty()) return false;
    return transport_->send({sourceID_, application_.transportID, nameSpace, text, false});
}

void DeviceManager::handleMessage(const CastMessage& message) {
    // Only messages addressed to this sender, or to everyone ("*"), are handled.
    if (message.destinationID != sourceID_ && message.destinationID != "*") return;
    if (message.nameSpace == kHeartbeatNamespace) {
        // Parsing with exceptions off yields a discarded value on bad JSON, which fails is_object.
        const auto payload = nlohmann::json::parse(message.payload, nullptr, false);
        if (payload.is_object() && payload.value("type", "") == "PING")
            transport_->send({sourceID_, message.sourceID, kHeartbeatNamespace, R"({"type":"PONG"})", false});
        return;
    }
    if (message.nameSpace == kConnectionNamespace) {
        const auto payload = nlohmann::json::parse(message.payload, nullptr, false);
        if (!payload.is_object() || payload.value("type", "") != "CLOSE") return;
        // A CLOSE from the receiver ends the whole transport; a CLOSE from the application's
        // transport ends only the application session.
        if (message.sourceID == kReceiverDestination) {
            if (transport_) transport_->close(makeCastError(kCastErrorClosed, "the cast device closed the connection"));
        } else if (message.sourceID == application_.transportID) {
            applicationLost(makeCastError(kCastErrorClosed, "the receiver application closed its session"));
        }
        return;
    }
    if (message.nameSpace == kReceiverNamespace && message.sourceID == kReceiverDestination) {
        const auto payload = nlohmann::json::parse(message.payload, nullptr, false);
        if (payload.is_object()) handleReceiverMessage(payload);
        else logMessage(LogLevel::Warning, "cast: dropped a receiver message that is not a JSON object");
        return;
    }
    // Any other namespace is accepted only from the current application's transport; an empty
    // transport id means there is no application.
    if (message.sourceID != application_.transportID || application_.transportID.empty()) return;
    // A copy: a channel's report may remove channels.
    const auto channels = channels_;
    for (const auto& channel : channels)
        if (channel->protocolNamespace() == message.nameSpace) channel->didReceiveTextMessage(message.payload);
}

void DeviceManager::handleReceiverMessage(const nlohmann::json& payload) {
    const std::string type = payload.value("type", "");
    // A missing or non-integer requestId counts as kInvalidRequestID.
    const auto requestID = payload.contains("requestId") && payload["requestId"].is_number_integer()
                               ? payload["requestId"].get<std::int64_t>()
                               : kInvalidRequestID;
    // The launch fails on a LAUNCH_ERROR that has no id or carries the pending launch id, or on an
    // INVALID_REQUEST answering the pending launch. A LAUNCH_ERROR for another request is ignored
    // by the next line.
    if (type == "LAUNCH_ERROR" || (type == "INVALID_REQUEST" && requestID == launchRequestID_ && requestID != kInvalidRequestID)) {
        if (requestID != launchRequestID_ && requestID != kInvalidRequestID) return;
        launchRequestID_ = kInvalidRequestID;
        launchingApplicationID_.clear();
        const std::string reason = payload.value("reason", "");
        if (auto d = delegate())
            d->deviceManagerDidFailToConnectToApplication(
                *this, makeCastError(kCastErrorLaunchFailed, "the receiver application could not be launched" +
                                                                 (reason.empty() ? std::string() : ": " + reason)));
        return;
    }
    if (type != "RECEIVER_STATUS") return;
    // A missing or malformed status is treated as an empty object, so the checks below simply find
    // nothing.
    const auto& status = payload.contains("status") && payload["status"].is_object() ? payload["status"] : nlohmann::json::object();
    if (status.contains("volume") && status["volume"].is_object()) {
        const auto& volume = status["volume"];
        // The level is clamped, so 1.3 becomes 1.0; the delegate is told whenever a volume object
        // arrives, even if nothing changed.
        if (volume.contains("level") && volume["level"].is_number()) volume_ = std::clamp(volume["level"].get<float>(), 0.0f, 1.0f);
        if (volume.contains("muted") && volume["muted"].is_boolean()) muted_ = volume["muted"].get<bool>();
        if (auto d = delegate()) d->deviceManagerVolumeDidChange(*this, volume_, muted_);
    }
    std::optional<ApplicationMetadata> running;
    // The pending launch id wins over the current application's id; when both are empty, no
    // application matches.
    const std::string wanted = !launchingApplicationID_.empty() ? launchingApplicationID_ : application_.applicationID;
    if (status.contains("applications") && status["applications"].is_array()) {
        for (const auto& app : status["applications"]) {
            if (!app.is_object() || wanted.empty() || app.value("appId", "") != wanted) continue;
            ApplicationMetadata metadata;
            metadata.applicationID = app.value("appId", "");
            metadata.applicationName = app.value("displayName", "");
            metadata.sessionID = app.value("sessionId", "");
            metadata.transportID = app.value("transportId", "");
            if (app.contains("namespaces") && app["namespaces"].is_array())
                for (const auto& entry : app["namespaces"])
                    if (entry.is_object() && entry.contains("name") && entry["name"].is_string())
                        metadata.namespaces.push_back(entry["name"].get<std::string>());
            // Entries without a transport id are skipped; when several entries match, the last one
            // wins.
            if (!metadata.transportID.empty()) running = std::move(metadata);
        }
    }
    if (!launchingApplicationID_.empty()) {
        // Only the answer to the launch (or a later status showing the application) ends it.
        if (!running) {
            // A status without the application ends the launch only if it answers the launch
            // request itself; any other status leaves the launch pending.
            if (requestID == launchRequestID_ && requestID != kInvalidRequestID) {
                launchRequestID_ = kInvalidRequestID;
                launchingApplicationID_.clear();
                if (auto d = delegate())
                    d->deviceManagerDidFailToConnectToApplication(
                        *this, makeCastError(kCastErrorLaunchFailed, "the receiver application did not start"));
            }
            return;
        }
        // False when an unrequested status showed the application before the launch was answered.
        const bool launched = requestID == launchRequestID_;
        launchRequestID_ = kInvalidRequestID;
        launchingApplicationID_.clear();
        // Rejoining the same session that is already joined skips the second CONNECT to the
        // application.
        const bool rejoin = running->sessionID == application_.sessionID && isConnectedToApplication();
        application_ = *running;
        if (!rejoin) sendJSON(kConnectionNamespace, application_.transportID,
                              {{"type", "CONNECT"}, {"origin", nlohmann::json::object()}, {"package", clientPackageName_}});
        setChannelsConnected(true);
        if (auto d = delegate()) d->deviceManagerDidConnectToApplication(*this, application_, application_.sessionID, launched);
        return;
    }
    // When joined, a status that no longer shows the same session means the application is gone,
    // with no error.
    if (!isConnectedToApplication()) return;
    if (!running || running->sessionID != application_.sessionID) {
        applicationLost(nullptr);
        return;
    }
    if (auto d = delegate()) d->deviceManagerDidReceiveStatusForApplication(*this, *running);
}

void DeviceManager::applicationLost(const ErrorPtr& error) {
    // The guard means disconnect and transportClosed can call this even when no application was
    // joined.
    if (!isConnectedToApplication()) return;
    application_ = {};
    // application_ is cleared first, so channels that check the connection during the callbacks
    // already see it gone.
    setChannelsConnected(false);
    if (auto d = delegate()) d->deviceManagerDidDisconnectFromApplication(*this, error);
}

void DeviceManager::setChannelsConnected(bool connected) {
    // A copy, because a channel's callback may add or remove channels.
    const auto channels = channels_;
    for (const auto& channel : channels) channel->setConnected(connected);
}

std::int64_t DeviceManager::launchApplication(const std::string& applicationID) {
    if (state_ != State::Connected || applicationID.empty()) return kInvalidRequestID;
    const auto requestID = generateRequestID();
    if (!sendJSON(kReceiverNamespace, kReceiverDestination, {{"type", "LAUNCH"}, {"appId", applicationID}, {"requestId", requestID}}))
        return kInvalidRequestID;
    // The launch is recorded as pending only after the request is sent.
    launchingApplicationID_ = applicationID;
    launchRequestID_ = requestID;
    return requestID;
}

std::int64_t DeviceManager::stopApplication() {
    if (!isConnectedToApplication()) return kInvalidRequestID;
    const auto requestID = generateRequestID();
    if (!sendJSON(kReceiverNamespace, kReceiverDestination,
                  {{"type", "STOP"}, {"sessionId", application_.sessionID}, {"requestId", requestID}})) {
        // Unlike a failed launch request, a failed stop request is also reported to the delegate.
        if (auto d = delegate()) d->deviceManagerDidFailToStopApplication(*this, makeCastError(kCastErrorClosed, "cannot send the stop request"));
        return kInvalidRequestID;
    }
    stopRequestID_ = requestID;
    return requestID;
}

std::int64_t DeviceManager::setVolume(float volume) {
    if (state_ != State::Connected) return kInvalidRequestID;
    const auto requestID = generateRequestID();
    if (!sendJSON(kReceiverNamespace, kReceiverDestination,
                  {{"type", "SET_VOLUME"}, {"volume", {{"level", std::clamp(volume, 0.0f, 1.0f)}}}, {"requestId", requestID}}))
        return kInvalidRequestID;
    return requestID;
}

void DeviceManager::addChannel(const CastChannelPtr& channel) {
    // Null and already-added channels are ignored.
    if (!channel || std::find(channels_.begin(), channels_.end(), channel) != channels_.end()) return;
    channels_.push_back(channel);
    channel->attach(weak_from_this());
    // A channel added while an application is joined is connected at once.
    if (isConnectedToApplication()) channel->setConnected(true);
}

void DeviceManager::removeChannel(const CastChannelPtr& channel) {
    auto found = std::find(channels_.begin(), channels_.end(), channel);
    if (found == channels_.end()) return;
    channels_.erase(found);
    // The channel is disconnected before it is detached, so its disconnect callback still sees the
    // manager.
    channel->setConnected(false);
    channel->attach({});
}

void DeviceManager::disconnect(ApplicationOnDisconnect application) {
    if (state_ == State::Disconnected) return;
    if (state_ == State::Connected) {
        if (isConnectedToApplication()) {
            // With Stop, the STOP request goes out before the CLOSE to the application; the CLOSE
            // messages are sent only while connected.
            if (application == ApplicationOnDisconnect::Stop) stopApplication();
            sendJSON(kConnectionNamespace, application_.transportID, {{"type", "CLOSE"}});
        }
        sendJSON(kConnectionNamespace, kReceiverDestination, {{"type", "CLOSE"}});
    }
    // A connect that is cancelled while still connecting reports no didDisconnect, and the late
    // transport is closed by transportOpened.
    const bool wasConnected = state_ == State::Connected;
    state_ = State::Disconnected;
    // transport_ is cleared before close, so any close report for it fails the identity check in
    // transportClosed.
    auto transport = std::exchange(transport_, nullptr);
    if (transport) transport->close();
    applicationLost(nullptr);
    if (wasConnected) {
        if (auto d = delegate()) d->deviceManagerDidDisconnect(*this, nullptr);
    }
}

void DeviceManager::transportClosed(const CastTransportPtr& transport, const ErrorPtr& error) {
    // A report of a transport already dropped (by disconnect) changes nothing.
    if (!transport || transport != transport_) return;
    // A remote close also drops the application, passing along the close error.
    transport_.reset();
    state_ = State::Disconnected;
    applicationLost(error);
    if (auto d = delegate()) d->deviceManagerDidDisconnect(*this, error);
}

}  // namespace platform::cast
