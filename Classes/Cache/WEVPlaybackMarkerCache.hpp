#pragma once
// A session's resume points by cut id. Every operation must run on `cacheQueue()`, this cache's
// own serial queue "com.nqv.playbackmarkerCache" (checked). Keys are upper-cased, so cut ids that
// differ only in letter case name one marker. Lookups hand out copies, never the stored record.

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Classes/DataModels/PlaybackMarkerDataModel.hpp"
#include "Platform/Dispatch/DispatchQueue.hpp"

namespace nqv {

class WEVPlaybackMarkerCache {
public:
    WEVPlaybackMarkerCache() = default;

    // Made on the first call, once per cache.
    platform::DispatchQueuePtr cacheQueue();

    static std::string normalizeKey(const std::string& key);
    // Stores each marker under its normalised cut id; markers without one are skipped.
    void updateWithPlaybackMarkers(const std::vector<PlaybackMarkerDataModel>& markers);
    bool hasMarkerForIdentifier(const std::string& cutId) const;
    // A copy of the stored marker, or null.
    PlaybackMarkerDataModelPtr markerForIdentifier(const std::string& cutId) const;
    // Moves a stored marker to `time` (its duration stays); otherwise stores a new marker with the
    // cut id as given, `time` and `runtime`.
    void updateMarkerForIdentifier(const std::string& cutId, double time, std::optional<double> runtime);

private:
    void requireQueue() const;

    std::map<std::string, PlaybackMarkerDataModel> cache_;
    std::once_flag onceToken_;
    platform::DispatchQueuePtr playbackCacheSerialQueue_;
};

}  // namespace nqv
