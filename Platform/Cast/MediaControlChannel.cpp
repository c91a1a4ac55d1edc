/*
 * Builds the JSON for media loads and commands, sends it on the media namespace, and merges the
 * receiver's MEDIA_STATUS replies into one cached status. Each sent request's id stays in
 * pendingLoads_ or pendingCommands_ until a reply with that id arrives or the session closes, so
 * the delegate hears each outcome once. Commands carry the cached status's mediaSessionId, so only
 * loadMedia can be sent before the first status arrives. didReceiveTextMessage applies the status
 * before it matches the request, so a completed load reports the new session id.
 */
#include "Platform/Cast/MediaControlChannel.hpp"

#include "Platform/Cast/CastFrame.hpp"
#include "Platform/Cast/DeviceManager.hpp"
#include "Platform/Dispatch/RunLoop.hpp"

namespace platform::cast {

nlohmann::json MediaInformation::toJSON() const {
    // The metadata strings sit beside metadataType in one object, so a string keyed "metadataType"
    // would replace the number.
    nlohmann::json metadataJSON = {{"metadataType", metadata.metadataType}};
    for (const auto& [key, value] : metadata.strings) metadataJSON[key] = value;
    // Indexed by the enum's value: None 0, Buffered 1, Live 2.
    static const char* streamTypes[] = {"NONE", "BUFFERED", "LIVE"};
    nlohmann::json media = {{"contentId", contentID},
                            {"streamType", streamTypes[static_cast<int>(streamType)]},
                            {"contentType", contentType},
                            {"metadata", metadataJSON}};
    // Duration and customData are left out when unknown, that is 0 or less, or null.
    if (streamDuration > 0) media["duration"] = streamDuration;
    if (!customData.is_null()) media["customData"] = customData;
    return media;
}

// Each field is taken only when it is present with the right JSON type; otherwise the default
// stays, so an empty object still yields a record with empty ids and None.
std::optional<MediaInformation> MediaInformation::fromJSON(const nlohmann::json& value) {
    if (!value.is_object()) return std::nullopt;
    MediaInformation media;
    if (value.contains("contentId") && value["contentId"].is_string()) media.contentID = value["contentId"].get<std::string>();
    if (value.contains("contentType") && value["contentType"].is_string()) media.contentType = value["contentType"].get<std::string>();
    const std::string streamType = value.contains("streamType") && value["streamType"].is_string() ? value["streamType"].get<std::string>() : "";
    // Any other value, such as "VOD", and a missing value both map to None.
    media.streamType = streamType == "BUFFERED" ? MediaStreamType::Buffered : streamType == "LIVE" ? MediaStreamType::Live : MediaStreamType::None;
    if (value.contains("duration") && value["duration"].is_number()) media.streamDuration = value["duration"].get<double>();
    if (value.contains("metadata") && value["metadata"].is_object()) {
        const auto& metadata = value["metadata"];
        if (metadata.contains("metadataType") && metadata["metadataType"].is_number_integer())
            media.metadata.metadataType = metadata["metadataType"].get<int>();
        // Every string entry is kept whatever its key, and numbers or nested objects are skipped.
        for (const auto& [key, entry] : metadata.items())
            if (entry.is_string()) media.metadata.setString(key, entry.get<std::string>());
    }
    // Copied whatever its JSON type.
    if (value.contains("customData")) media.customData = value["customData"];
    return media;
}

MediaControlChannel::MediaControlChannel() : CastChannel(kMediaNamespace) {}

std::int64_t MediaControlChannel::loadMedia(const MediaInformation& media, bool autoplay, double playPosition,
                                            const nlohmann::json& customData) {
    if (!isConnected()) return kInvalidRequestID;
    const auto requestID = generateRequestID();
    nlohmann::json message = {{"type", "LOAD"}, {"requestId", requestID}, {"media", media.toJSON()},
                              {"autoplay", autoplay}, {"currentTime", playPosition}};
    if (!customData.is_null()) message["customData"] = customData;
    // The id is recorded only after the send succeeds, so a failed send leaves nothing pending.
    if (!sendTextMessage(message.dump())) return kInvalidRequestID;
    pendingLoads_.insert(requestID);
    return requestID;
}

std::int64_t MediaControlChannel::sendCommand(const std::string& type, nlohmann::json extra) {
    // Without a cached status there is no mediaSessionId to address, so the command is refused.
    if (!isConnected() || !mediaStatus_) return kInvalidRequestID;
    const auto requestID = generateRequestID();
    extra["type"] = type;
    extra["requestId"] = requestID;
    extra["mediaSessionId"] = mediaStatus_->mediaSessionID;
    if (!sendTextMessage(extra.dump())) return kInvalidRequestID;
    pendingCommands_.insert(requestID);
    return requestID;
}

std::int64_t MediaControlChannel::play() { return sendCommand("PLAY"); }
std::int64_t MediaControlChannel::pause() { return sendCommand("PAUSE"); }
std::int64_t MediaControlChannel::stop() { return sendCommand("STOP"); }
std::int64_t MediaControlChannel::seekToTimeInterval(double position) {
    return sendCommand("SEEK", {{"currentTime", position}});
}

// Only PLAYING moves the position on. For example, 10 s reported at clock 100 with rate 1.5, read
// at 103, gives 14.5; the result is capped at a known duration and never goes below 0.
double MediaControlChannel::approximateStreamPosition() const {
    if (!mediaStatus_) return 0;
    double position = mediaStatus_->streamPosition;
    if (mediaStatus_->playerState == "PLAYING")
        position += (RunLoop::main().now() - mediaStatus_->receivedAt) * mediaStatus_->playbackRate;
    if (mediaStatus_->mediaInformation && mediaStatus_->mediaInformation->streamDuration > 0)
        position = std::min(position, mediaStatus_->mediaInformation->streamDuration);
    return std::max(position, 0.0);
}

// Merges into the previous status, so a field that is missing or of the wrong type keeps its last
// value. The delegate hears of every status, changed or not, and of metadata only when a media
// object parsed.
void MediaControlChannel::updateStatus(const nlohmann::json& status) {
    if (!status.is_object()) return;
    MediaStatus updated = mediaStatus_.value_or(MediaStatus{});
    if (status.contains("mediaSessionId") && status["mediaSessionId"].is_number_integer())
        updated.mediaSessionID = status["mediaSessionId"].get<std::int64_t>();
    if (status.contains("playerState") && status["playerState"].is_string()) updated.playerState = status["playerState"].get<std::string>();
    if (status.contains("currentTime") && status["currentTime"].is_number()) updated.streamPosition = status["currentTime"].get<double>();
    if (status.contains("playbackRate") && status["playbackRate"].is_number()) updated.playbackRate = status["playbackRate"].get<double>();
    bool metadataChanged = false;
    if (status.contains("media")) {
        if (auto media = MediaInformation::fromJSON(status["media"])) {
            updated.mediaInformation = std::move(media);
            metadataChanged = true;
        }
    }
    // The receipt time is the base that approximateStreamPosition extrapolates from.
    updated.receivedAt = RunLoop::main().now();
    mediaStatus_ = std::move(updated);
    if (auto delegate = delegate_.lock()) {
        delegate->mediaControlChannelDidUpdateStatus(*this);
        if (metadataChanged) delegate->mediaControlChannelDidUpdateMetadata(*this);
    }
}

void MediaControlChannel::didReceiveTextMessage(const std::string& message) {
    // Parsing without exceptions yields a discarded value on bad text, which then fails the object
    // test.
    const auto payload = nlohmann::json::parse(message, nullptr, false);
    if (!payload.is_object()) return;
    const std::string type = payload.value("type", "");
    const std::int64_t requestID =
        payload.contains("requestId") && payload["requestId"].is_number_integer() ? payload["requestId"].get<std::int64_t>() : 0;
    if (type == "MEDIA_STATUS" && payload.contains("status") && payload["status"].is_array()) {
        // The receiver may report no media session (an empty list): the session is over.
        if (payload["status"].empty()) mediaStatus_.reset();
        // Every entry is merged into the one cached status, so with several entries the last one
        // wins field by field.
        for (const auto& status : payload["status"]) updateStatus(status);
    }
    auto delegate = delegate_.lock();
    const bool failed = type == "LOAD_FAILED" || type == "LOAD_CANCELLED" || type == "INVALID_REQUEST" ||
                        type == "INVALID_PLAYER_STATE";
    // Status is applied even for unsolicited messages; only the request matching stops here.
    if (requestID == 0) return;
    // erase reports whether the id was pending, so each request is answered once and unknown ids
    // are ignored.
    if (pendingLoads_.erase(requestID)) {
        if (!delegate) return;
        if (failed) {
            const std::string reason = payload.value("reason", type);
            delegate->mediaControlChannelDidFailToLoad(*this, makeCastError(kCastErrorRequestFailed, "the receiver refused the load: " + reason));
        } else if (type == "MEDIA_STATUS") {
            // The session id is 0 when the status list was empty.
            delegate->mediaControlChannelDidCompleteLoad(*this, mediaStatus_ ? mediaStatus_->mediaSessionID : 0);
        }
    } else if (pendingCommands_.erase(requestID)) {
        if (!delegate) return;
        if (failed) {
            const std::string reason = payload.value("reason", type);
            delegate->mediaControlChannelRequestDidFail(*this, requestID, makeCastError(kCastErrorRequestFailed, "the receiver refused the request: " + reason));
        } else {
            delegate->mediaControlChannelRequestDidComplete(*this, requestID);
        }
    }
}

// The sets are emptied and the status dropped before the delegate is called, so callbacks see a
// closed channel. Load failures carry no id, so the delegate gets one failure per pending load:
// two loads give two failures.
void MediaControlChannel::didDisconnect() {
    // Requests on their way get no answer from a closed session.
    auto loads = std::exchange(pendingLoads_, {});
    auto commands = std::exchange(pendingCommands_, {});
    mediaStatus_.reset();
    auto delegate = delegate_.lock();
    if (!delegate) return;
    for (std::size_t i = 0; i < loads.size(); ++i)
        delegate->mediaControlChannelDidFailToLoad(*this, makeCastError(kCastErrorClosed, "the receiver session closed before the load was answered"));
    for (auto requestID : commands)
        delegate->mediaControlChannelRequestDidFail(*this, requestID, makeCastError(kCastErrorClosed, "the receiver session closed before the request was answered"));
}

}  // namespace platform::cast
