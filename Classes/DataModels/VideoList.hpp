#pragma once
// The video files of a playable asset, in the records' order, with the three questions asked of
// them: the videos of a type, the video of a type and media version, and the media versions
// offered. Immutable once built and shared as std::shared_ptr<const VideoList>; any thread may
// read it. Equality, hash, copy and archiving come from the model mechanism.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/DataModels/ModelSerialization.hpp"
#include "Classes/DataModels/VideoAsset.hpp"
#include "Classes/QXResponses/QXResponseObject.hpp"

namespace nqv {

class QXVideoResponse;

class VideoList : public ModelObject {
    NQV_MODEL_CLASS(VideoList, ModelObject)
public:
    using Videos = std::vector<std::shared_ptr<const VideoAsset>>;
    using VideoResponses = std::vector<RecordRef<QXVideoResponse>>;

    // One video per video record, in order; absent records give a list without videos.
    static std::shared_ptr<const VideoList> initWithVideoResponses(const std::optional<VideoResponses>& records);
    static std::shared_ptr<const VideoList> videoListWithVideos(std::optional<Videos> videos);

    // Absent counts as empty.
    const std::optional<Videos>& videos() const { return videos_; }

    // Every video of the type, in order (empty when none; a video without type never matches).
    Videos allAssetsOfType(const std::optional<std::string>& type) const;
    // The first video of the type and media version; no fallback to another of either.
    std::shared_ptr<const VideoAsset> assetOfType(const std::optional<std::string>& type, std::int64_t mediaVersion) const;
    // Each media version that occurs, once, in order of first occurrence.
    std::vector<std::int64_t> mediaVersions() const;

protected:
    VideoList() = default;
    VideoList(const VideoList&) = default;

private:
    std::optional<Videos> videos_;

    NQV_MODEL_FIELDS(NQV_MODEL_FIELD("videos", videos_))
};

using VideoListPtr = std::shared_ptr<const VideoList>;

}  // namespace nqv
