#pragma once
// The receiver application's messages on the custom namespace: the request types, the receiver
// states, and the two records a reply or report becomes. A member of the wrong JSON type reads as
// absent. Plain values.

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace nqv {

inline constexpr const char* kNQVCastNamespace = "urn:x-cast:nqvqx";
inline constexpr const char* NQVCKMessageTypeAssetDetails = "ASSET_DETAILS";
inline constexpr const char* NQVCKMessageTypePlayerState = "PLAYERSTATE";
inline constexpr const char* NQVCKMessageTypeClosedCaptions = "CLOSED_CAPTIONS";

inline constexpr const char* kPlayerStateMediaPaused = "MEDIA_PAUSED";
inline constexpr const char* kPlayerStateMediaPlaying = "MEDIA_PLAYING";
inline constexpr const char* kPlayerStateMediaBuffering = "MEDIA_BUFFERING";
inline constexpr const char* kPlayerStateMediaEnded = "MEDIA_ENDED";
inline constexpr const char* kPlayerStateMediaError = "MEDIA_ERROR";
inline constexpr const char* kPlayerStateApplicationLoading = "APPLICATION_LOADING";
inline constexpr const char* kPlayerStateApplicationWaiting = "APPLICATION_WAITING";
inline constexpr const char* kPlayerStateApplicationError = "APPLICATION_ERROR";

struct ChromecastPlayerState {
    std::optional<double> success;
    std::optional<double> isPrerolling;
    std::optional<double> closedCaptionsVisible;
    std::optional<std::string> playerState;
    std::optional<std::string> type;

    static ChromecastPlayerState fromJSON(const nlohmann::json& object);
    virtual ~ChromecastPlayerState() = default;
};

struct ChromecastAssetDetails : ChromecastPlayerState {
    std::optional<std::string> episodeInSeasonDisp;
    std::optional<std::string> featureTkey;
    std::optional<std::string> imageUrl;
    std::optional<double> closed_captions;
    std::optional<double> closedCaptionsAvailable;
    std::optional<std::string> title;
    std::optional<double> closed_captions_visible;
    std::optional<std::string> summary;
    std::optional<double> duration;
    std::optional<std::string> season;
    std::optional<double> requestID;

    static ChromecastAssetDetails fromJSON(const nlohmann::json& object);
};

// Receives the receiver's records (the cast manager). Main thread.
class ChromecastStateDelegate {
public:
    virtual ~ChromecastStateDelegate() = default;
    virtual void playerStateDidChange(const ChromecastPlayerState& state) = 0;
    virtual void assetDetailsDidChange(const ChromecastAssetDetails& details) = 0;
};

}  // namespace nqv
