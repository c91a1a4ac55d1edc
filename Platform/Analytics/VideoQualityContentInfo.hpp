#pragma once
// The description of what a video-quality monitoring session watches: the asset name it is made
// with, then the viewer id, CDN name, player name, stream URL and free-form tags the caller sets.
// A plain value owned by whoever made it; main thread only.

#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace platform::analytics {

class VideoQualityContentInfo {
public:
    explicit VideoQualityContentInfo(std::optional<std::string> assetName) : assetName_(std::move(assetName)) {}

    const std::optional<std::string>& assetName() const { return assetName_; }
    const std::optional<std::string>& viewerId() const { return viewerId_; }
    void setViewerId(std::optional<std::string> viewerId) { viewerId_ = std::move(viewerId); }
    const std::optional<std::string>& cdnName() const { return cdnName_; }
    void setCdnName(std::optional<std::string> cdnName) { cdnName_ = std::move(cdnName); }
    const std::optional<std::string>& playerName() const { return playerName_; }
    void setPlayerName(std::optional<std::string> playerName) { playerName_ = std::move(playerName); }
    const std::optional<std::string>& streamUrl() const { return streamUrl_; }
    void setStreamUrl(std::optional<std::string> streamUrl) { streamUrl_ = std::move(streamUrl); }
    const std::map<std::string, std::string>& tags() const { return tags_; }
    void setTags(std::map<std::string, std::string> tags) { tags_ = std::move(tags); }

    // Absent values are left out.
    nlohmann::json toJSON() const {
        nlohmann::json json = nlohmann::json::object();
        if (assetName_) json["assetName"] = *assetName_;
        if (viewerId_) json["viewerId"] = *viewerId_;
        if (cdnName_) json["cdnName"] = *cdnName_;
        if (playerName_) json["playerName"] = *playerName_;
        if (streamUrl_) json["streamUrl"] = *streamUrl_;
        json["tags"] = tags_;
        return json;
    }

private:
    std::optional<std::string> assetName_;
    std::optional<std::string> viewerId_;
    std::optional<std::string> cdnName_;
    std::optional<std::string> playerName_;
    std::optional<std::string> streamUrl_;
    std::map<std::string, std::string> tags_;
};

}  // namespace platform::analytics
