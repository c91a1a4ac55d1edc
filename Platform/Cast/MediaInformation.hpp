#pragma once
// Records of the media namespace: the metadata and information of a programme as a load sends
// them, and the media status the receiver reports. Plain values.

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace platform::cast {

inline constexpr int kMediaMetadataTypeGeneric = 0;
inline constexpr int kMediaMetadataTypeMovie = 1;
inline constexpr const char* kMetadataKeyTitle = "title";

enum class MediaStreamType { None = 0, Buffered = 1, Live = 2 };

struct MediaMetadata {
    int metadataType = kMediaMetadataTypeGeneric;
    std::map<std::string, std::string> strings;

    void setString(const std::string& key, std::string value) { strings[key] = std::move(value); }
    std::string string(const std::string& key) const {
        auto found = strings.find(key);
        return found == strings.end() ? std::string() : found->second;
    }
};

struct MediaInformation {
    std::string contentID;
    MediaStreamType streamType = MediaStreamType::None;
    std::string contentType;
    MediaMetadata metadata;
    // Seconds; 0 when unknown.
    double streamDuration = 0;
    nlohmann::json customData;

    nlohmann::json toJSON() const;
    // Nullopt when the value is not a media object.
    static std::optional<MediaInformation> fromJSON(const nlohmann::json& value);
};

struct MediaStatus {
    std::int64_t mediaSessionID = 0;
    // "IDLE", "PLAYING", "PAUSED", "BUFFERING".
    std::string playerState;
    double streamPosition = 0;
    double playbackRate = 1;
    std::optional<MediaInformation> mediaInformation;
    // On the main run loop's clock, when the status arrived.
    double receivedAt = 0;
};

}  // namespace platform::cast
