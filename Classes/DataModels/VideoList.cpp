/*
 * Answers lookups over a VideoList's videos by linear scans in list order: all videos of a type,
 * the first video of a type and media version, and the distinct media versions. An absent list, or
 * an absent type, gives an empty result or null.
 */
#include "Classes/DataModels/VideoList.hpp"

#include <algorithm>

namespace nqv {

NQV_MODEL_IMPLEMENTATION(VideoList)

std::shared_ptr<const VideoList> VideoList::videoListWithVideos(std::optional<Videos> videos) {
    auto list = ModelAccess::make<VideoList>();
    list->videos_ = std::move(videos);
    return list;
}

VideoList::Videos VideoList::allAssetsOfType(const std::optional<std::string>& type) const {
    Videos found;
    if (!videos_ || !type) return found;
    for (const auto& video : *videos_) {
        // Types must be exactly equal as strings; a video whose type is absent is skipped.
        if (video->type() && *video->type() == *type) found.push_back(video);
    }
    return found;
}

std::shared_ptr<const VideoAsset> VideoList::assetOfType(const std::optional<std::string>& type,
                                                         std::int64_t mediaVersion) const {
    if (!videos_ || !type) return nullptr;
    for (const auto& video : *videos_) {
        // The first match wins, so if two videos share a type and version, the later one is never
        // returned.
        if (video->type() && *video->type() == *type && video->mediaVersion() == mediaVersion) return video;
    }
    return nullptr;
}

std::vector<std::int64_t> VideoList::mediaVersions() const {
    std::vector<std::int64_t> versions;
    if (!videos_) return versions;
    for (const auto& video : *videos_) {
        // The linear find keeps first-occurrence order: versions 1, 0, 1 give [1, 0].
        if (std::find(versions.begin(), versions.end(), video->mediaVersion()) == versions.end()) {
            versions.push_back(video->mediaVersion());
        }
    }
    return versions;
}

}  // namespace nqv
