#pragma once
// One monitoring session of the video-quality library: it watches one player with one content
// description from its creation until it is cleaned up. Pausing stops the measurement; cleaning
// up ends the session for good. Made by VideoQualityClient, which reports each step. Holds the
// player weakly (the playback owns it). Main thread only.

#include <cstdint>
#include <memory>

#include "Platform/Analytics/VideoQualityContentInfo.hpp"

namespace platform::av {
class PlayerObservable;
}

namespace platform::analytics {

class VideoQualityClient;

class VideoQualitySession {
public:
    VideoQualitySession(std::int64_t identifier, std::weak_ptr<VideoQualityClient> client,
                        std::weak_ptr<platform::av::PlayerObservable> player, VideoQualityContentInfo contentInfo)
        : identifier_(identifier), client_(std::move(client)), player_(std::move(player)),
          contentInfo_(std::move(contentInfo)) {}

    std::int64_t identifier() const { return identifier_; }
    const VideoQualityContentInfo& contentInfo() const { return contentInfo_; }
    std::shared_ptr<platform::av::PlayerObservable> player() const { return player_.lock(); }
    bool isPaused() const { return paused_; }
    bool isCleanedUp() const { return cleanedUp_; }

    void pauseMonitoring();
    // Ends the session; later calls do nothing.
    void cleanup();

private:
    std::int64_t identifier_;
    std::weak_ptr<VideoQualityClient> client_;
    std::weak_ptr<platform::av::PlayerObservable> player_;
    VideoQualityContentInfo contentInfo_;
    bool paused_ = false;
    bool cleanedUp_ = false;
};

}  // namespace platform::analytics
