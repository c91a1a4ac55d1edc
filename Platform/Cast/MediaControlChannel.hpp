#pragma once
// The standard media channel ("urn:x-cast:com.google.cast.media"): load a programme, play, pause,
// stop and seek the media session on the receiver, and follow its media status. Each command
// returns its request id, or kInvalidRequestID when it cannot be sent (no session, no media).
// Answers are matched by request id: MEDIA_STATUS completes a request, LOAD_FAILED,
// LOAD_CANCELLED, INVALID_REQUEST and INVALID_PLAYER_STATE fail it.
//
// Main thread only; the delegate is held weakly and called on the main thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <set>

#include "Platform/Cast/CastChannel.hpp"
#include "Platform/Cast/MediaInformation.hpp"
#include "Platform/Foundation/Error.hpp"

namespace platform::cast {

class MediaControlChannel;

class MediaControlChannelDelegate {
public:
    virtual ~MediaControlChannelDelegate() = default;
    virtual void mediaControlChannelDidCompleteLoad(MediaControlChannel&, std::int64_t /*mediaSessionID*/) {}
    virtual void mediaControlChannelDidFailToLoad(MediaControlChannel&, const ErrorPtr&) {}
    virtual void mediaControlChannelRequestDidComplete(MediaControlChannel&, std::int64_t /*requestID*/) {}
    virtual void mediaControlChannelRequestDidFail(MediaControlChannel&, std::int64_t /*requestID*/, const ErrorPtr&) {}
    virtual void mediaControlChannelDidUpdateStatus(MediaControlChannel&) {}
    virtual void mediaControlChannelDidUpdateMetadata(MediaControlChannel&) {}
};

class MediaControlChannel : public CastChannel {
public:
    MediaControlChannel();

    void setDelegate(std::weak_ptr<MediaControlChannelDelegate> delegate) { delegate_ = std::move(delegate); }

    std::int64_t loadMedia(const MediaInformation& media, bool autoplay, double playPosition, const nlohmann::json& customData);
    std::int64_t play();
    std::int64_t pause();
    std::int64_t stop();
    std::int64_t seekToTimeInterval(double position);

    const std::optional<MediaStatus>& mediaStatus() const { return mediaStatus_; }
    // The last reported position moved on by the time since, while playing (main run loop's clock).
    double approximateStreamPosition() const;

    void didReceiveTextMessage(const std::string& message) override;
    void didDisconnect() override;

private:
    std::int64_t sendCommand(const std::string& type, nlohmann::json extra = nlohmann::json::object());
    void updateStatus(const nlohmann::json& status);

    std::weak_ptr<MediaControlChannelDelegate> delegate_;
    std::optional<MediaStatus> mediaStatus_;
    std::set<std::int64_t> pendingLoads_;
    std::set<std::int64_t> pendingCommands_;
};

}  // namespace platform::cast
