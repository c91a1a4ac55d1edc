/*
 * Keeps resume markers in a map keyed by the upper-cased cut id. Bulk updates, single-marker
 * updates and lookups all go through normalizeKey. Each operation first checks that it runs on the
 * serial queue, which is made lazily.
 */
#include "Classes/Cache/WEVPlaybackMarkerCache.hpp"

#include "Platform/Dispatch/QueueChecks.hpp"
#include "Platform/Foundation/Text.hpp"

namespace nqv {

platform::DispatchQueuePtr WEVPlaybackMarkerCache::cacheQueue() {
    // call_once makes the queue exactly once, even when two threads ask for it first at the same
    // moment.
    std::call_once(onceToken_, [this] {
        playbackCacheSerialQueue_ = platform::DispatchQueue::makeSerial("com.nqv.playbackmarkerCache");
    });
    return playbackCacheSerialQueue_;
}

void WEVPlaybackMarkerCache::requireQueue() const {
    // Before the queue is made no caller can be on it (the current queue is never null).
    platform::requireQueue(playbackCacheSerialQueue_, "[DispatchQueue current] == [WEVPlaybackMarkerCache cacheQueue]");
}

std::string WEVPlaybackMarkerCache::normalizeKey(const std::string& key) {
    return platform::unicode::uppercased(key);
}

void WEVPlaybackMarkerCache::updateWithPlaybackMarkers(const std::vector<PlaybackMarkerDataModel>& markers) {
    requireQueue();
    for (const auto& marker : markers) {
        if (!marker.cutId()) continue;
        // A later marker whose cut id normalises to the same key overwrites the earlier one: "ab1"
        // followed by "AB1" leaves only the second.
        cache_[normalizeKey(*marker.cutId())] = marker;
    }
}

bool WEVPlaybackMarkerCache::hasMarkerForIdentifier(const std::string& cutId) const {
    requireQueue();
    return cache_.count(normalizeKey(cutId)) > 0;
}

PlaybackMarkerDataModelPtr WEVPlaybackMarkerCache::markerForIdentifier(const std::string& cutId) const {
    requireQueue();
    auto found = cache_.find(normalizeKey(cutId));
    if (found == cache_.end()) return nullptr;
    return std::make_shared<const PlaybackMarkerDataModel>(found->second);
}

void WEVPlaybackMarkerCache::updateMarkerForIdentifier(const std::string& cutId, double time, std::optional<double> runtime) {
    requireQueue();
    auto key = normalizeKey(cutId);
    auto found = cache_.find(key);
    // An existing marker keeps its runtime, so the runtime argument counts only for a new marker.
    // That new marker stores the cut id in its original case, while its map key is upper-cased.
    if (found != cache_.end()) {
        found->second.setPositionInSeconds(time);
        return;
    }
    cache_[key] = PlaybackMarkerDataModel(cutId, time, runtime);
}

}  // namespace nqv
