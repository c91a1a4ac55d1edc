// Video lists built from the video records of replies.

#include "Classes/DataModels/VideoList.hpp"
#include "Classes/QXResponses/QXMediaResponses.hpp"

namespace nqv {

std::shared_ptr<const VideoList> VideoList::initWithVideoResponses(const std::optional<VideoResponses>& records) {
    if (!records) return videoListWithVideos(std::nullopt);
    Videos videos;
    videos.reserve(records->size());
    for (const auto& reference : *records) {
        // A record of another class in the list has no video fields to read.
        if (auto record = reference.get()) videos.push_back(VideoAsset::initWithQXVideoResponse(*record));
    }
    return videoListWithVideos(std::move(videos));
}

}  // namespace nqv
