#pragma once
// Reports one playback (a full programme or a preview) to the network's business-intelligence
// endpoint: a start event when playback begins, a still-watching event for every further 300
// seconds of play (never for previews) and an end event. Each event is the "BusinessLogicEvent"
// XML template filled with fourteen values by typed placeholder substitution; values that come
// from replies or the viewer are XML-escaped first. Before each post the "qxst" device cookie is
// set for the service's domain. A failed start or still-watching post moves the progress marker
// back, so the next progress call sends it again; a failed end post is dropped.
//
// Main queue only (the recorder's timer); the failure callbacks run on the main queue. Owns its
// values; the catalogue's post operation is held for the playback's lifetime.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Classes/NQVNetworking/NQVNetworkingResponse.hpp"
#include "Classes/NQVPromise/Promise.hpp"

namespace nqv {

class UserDataModel;
class VideoAsset;

class BusinessIntelligenceMetrics {
public:
    // The catalogue's `logBusinessIntelligenceMetric:`: posts the body to "BusinessLogic".
    using LogMetric = std::function<Promise<NQVNetworkingResponsePtr>(const std::string& body)>;

    static constexpr std::int64_t lastIntervalUnsent = -1;
    static constexpr std::int64_t lastIntervalStartSent = 0;
    static constexpr std::int64_t reportStillWatchingIntervalInSeconds = 300;
    static constexpr const char* nqvNotLoggedInUserTkey = "User Not Logged In";
    static constexpr const char* nqvNotLoggedInAffiliateCode = "User Not Logged In";

    enum Event : std::int64_t { EventStart = 1, EventStillWatching = 2, EventEnd = 3 };

    // `initWithCatalog:user:videoAsset:preview:duration:`. The video is required ("videoAsset").
    static std::shared_ptr<BusinessIntelligenceMetrics> make(LogMetric catalog, std::shared_ptr<const UserDataModel> user,
                                                             std::shared_ptr<const VideoAsset> videoAsset, bool preview,
                                                             std::int64_t duration);

    void videoStartedPlaybackTime();
    void videoPlayingForSecondsPlaying(std::int64_t secondsPlaying);
    void videoEndedPlaybackAfterSecondsPlaying(std::int64_t secondsPlaying);

    // Sets the "qxst" cookie (the device identifier) for "." + the server name, path "/".
    void setCookieInManager() const;
    std::string generateRequestBodyForEvent(std::int64_t event, std::int64_t secondsPlaying);
    // Made at first use: "<seconds since 1970 with six decimals>-<random 0..2147483646>".
    const std::string& playId();

    bool isPreview() const { return preview_; }
    const std::shared_ptr<const UserDataModel>& userModel() const { return userModel_; }
    const std::shared_ptr<const VideoAsset>& videoAsset() const { return videoAsset_; }
    std::int64_t durationFromStream() const { return durationFromStream_; }
    std::int64_t lastIntervalSent() const { return lastIntervalSent_; }

private:
    BusinessIntelligenceMetrics() = default;
    // Sets the cookie, makes the body and posts it.
    Promise<NQVNetworkingResponsePtr> send(std::int64_t event, std::int64_t secondsPlaying);

    LogMetric catalog_;
    bool preview_ = false;
    std::shared_ptr<const UserDataModel> userModel_;
    std::shared_ptr<const VideoAsset> videoAsset_;
    std::int64_t durationFromStream_ = 0;
    std::optional<std::string> playId_;
    std::int64_t lastIntervalSent_ = lastIntervalUnsent;
    std::weak_ptr<BusinessIntelligenceMetrics> weakSelf_;
};

}  // namespace nqv
