#pragma once
// The process's video-quality wrapper: initialises the video-quality library once with the
// customer key of this build's configuration, opens one monitoring session per playback with a
// description of what is played (content information and tags), and closes it when playback
// stops. At most one session is open; starting a new one closes the old one first.
//
// Made by the application context, which calls `initializeVideoAnalytics` once right after.
// Main queue only; no locks. Owns the open session; the player is observed by the library.

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace platform::av {
class PlayerObservable;
}
namespace platform::analytics {
class VideoQualityClient;
class VideoQualityContentInfo;
class VideoQualitySession;
}

namespace nqv {

class FeatureDataModel;
class UserDataModel;
class VideoAsset;

// The stream address reported for a session: scheme, host and path only (no user, password,
// port, query or fragment); absent when the text is not an absolute URL.
std::optional<std::string> cleanURLString(const std::string& urlText);

class VideoQualityMonitor {
public:
    using Tags = std::map<std::string, std::string>;

    // Chooses the customer key by the configuration's production and international switches. Opens
    // no session and does not touch the library.
    static std::shared_ptr<VideoQualityMonitor> make();
    // For tests: a monitor on a library client of the caller's.
    static std::shared_ptr<VideoQualityMonitor> make(std::shared_ptr<platform::analytics::VideoQualityClient> client);

    VideoQualityMonitor(const VideoQualityMonitor&) = delete;
    VideoQualityMonitor& operator=(const VideoQualityMonitor&) = delete;
    ~VideoQualityMonitor();

    // Initialises the library with the customer key; its trace output follows the debug setting.
    void initializeVideoAnalytics();

    // Closes any open session, then opens one on `player` described by the content information.
    void startMonitoringSession(const std::shared_ptr<platform::av::PlayerObservable>& player,
                                const std::shared_ptr<const FeatureDataModel>& asset,
                                const std::shared_ptr<const VideoAsset>& video,
                                const std::shared_ptr<const UserDataModel>& user, bool preview);
    // Pauses and cleans up the open session; nothing when none is open.
    void stopMonitoringSession();

    std::shared_ptr<platform::analytics::VideoQualityContentInfo> contentInfoForPlayer(
        const std::shared_ptr<platform::av::PlayerObservable>& player,
        const std::shared_ptr<const FeatureDataModel>& asset, const std::shared_ptr<const VideoAsset>& video,
        const std::shared_ptr<const UserDataModel>& user, bool preview) const;

    const std::string& customerId() const { return customerId_; }
    void setCustomerId(std::string customerId) { customerId_ = std::move(customerId); }
    const std::shared_ptr<platform::analytics::VideoQualitySession>& monitoringSession() const {
        return monitoringSession_;
    }
    const std::shared_ptr<platform::analytics::VideoQualityClient>& client() const { return client_; }

private:
    explicit VideoQualityMonitor(std::shared_ptr<platform::analytics::VideoQualityClient> client);

    std::shared_ptr<platform::analytics::VideoQualityClient> client_;
    std::string customerId_;
    std::shared_ptr<platform::analytics::VideoQualitySession> monitoringSession_;
};

}  // namespace nqv
