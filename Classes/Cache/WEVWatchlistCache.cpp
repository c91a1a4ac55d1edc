/*
 * Holds the watchlist as a vector of shared immutable models, guarded by one serial queue. It
 * mirrors the offering keys into a separate immutable vector behind a mutex. Each mutation ends
 * with publish, which rebuilds that key vector. So snapshotContains, from any thread, sees the
 * list as of the last change.
 */
#include "Classes/Cache/WEVWatchlistCache.hpp"

#include <algorithm>

#include "Classes/DataModels/ItemDataModel.hpp"
#include "Classes/DataModels/VideoAssetDataModel.hpp"
#include "Classes/QXResponses/QXCatalogAssetResponses.hpp"
#include "Classes/QXResponses/QXTrayResponses.hpp"
#include "Platform/Dispatch/QueueChecks.hpp"

namespace nqv {

// The snapshot starts as an empty key list, so snapshotContains can dereference it before the
// first publish.
WEVWatchlistCache::WEVWatchlistCache() : snapshot_(std::make_shared<const std::vector<std::string>>()) {}

platform::DispatchQueuePtr WEVWatchlistCache::cacheQueue() {
    // Shared by the caches of successive sessions and never released.
    static const platform::DispatchQueuePtr queue = platform::DispatchQueue::makeSerial("com.nqv.watchlistQueue");
    return queue;
}

void WEVWatchlistCache::requireQueue() const {
    platform::requireQueue(cacheQueue(), "[DispatchQueue current] == [WEVWatchlistCache cacheQueue]");
}

std::optional<std::string> WEVWatchlistCache::offeringTkeyOf(const ItemDataModel& item) {
    // Only video asset models carry an offering key; any other model yields none and never matches
    // a key.
    if (auto video = dynamic_cast<const VideoAssetDataModel*>(&item)) return video->offeringTkey();
    return std::nullopt;
}

bool WEVWatchlistCache::watchlistContains(const std::string& offeringTkey) const {
    requireQueue();
    return std::any_of(cachedItemsArray_.begin(), cachedItemsArray_.end(), [&](const auto& item) {
        auto key = item ? offeringTkeyOf(*item) : std::nullopt;
        return key && *key == offeringTkey;
    });
}

void WEVWatchlistCache::addAsset(std::shared_ptr<const ItemDataModel> item) {
    requireQueue();
    if (!item) return;
    auto key = offeringTkeyOf(*item);
    // A model without a key cannot be matched, so it is appended every time, duplicates included.
    if (key && watchlistContains(*key)) return;
    cachedItemsArray_.push_back(std::move(item));
    publish();
}

void WEVWatchlistCache::removeAssetForTKey(const std::string& offeringTkey) {
    requireQueue();
    auto found = std::find_if(cachedItemsArray_.begin(), cachedItemsArray_.end(), [&](const auto& item) {
        auto key = item ? offeringTkeyOf(*item) : std::nullopt;
        return key && *key == offeringTkey;
    });
    // No match leaves both the list and the published snapshot untouched.
    if (found == cachedItemsArray_.end()) return;
    cachedItemsArray_.erase(found);
    publish();
}

std::vector<std::string> WEVWatchlistCache::cachedWatchlistOfferingTkeys() const {
    requireQueue();
    std::vector<std::string> keys;
    for (const auto& item : cachedItemsArray_) {
        if (!item) continue;
        if (auto key = offeringTkeyOf(*item)) keys.push_back(*key);
    }
    return keys;
}

WatchlistItems WEVWatchlistCache::cachedWatchlistItems() const {
    requireQueue();
    return cachedItemsArray_;
}

void WEVWatchlistCache::resetWithResponse(const QXTrayInfoResponse& response, const QXDeviceSession* deviceSession) {
    requireQueue();
    WatchlistItems items;
    if (response.trayItems) {
        for (const auto& reference : *response.trayItems) {
            auto entry = reference.get();
            if (!entry) continue;
            auto asset = entry->assetResponse.get();
            if (!asset) continue;
            auto model = ItemDataModel::dataModelWithQXAssetResponse(*asset, nullptr, deviceSession);
            if (model) items.push_back(std::move(model));
        }
    }
    // A reply without tray items empties the list.
    cachedItemsArray_ = std::move(items);
    publish();
}

bool WEVWatchlistCache::snapshotContains(const std::string& offeringTkey) const {
    std::shared_ptr<const std::vector<std::string>> keys;
    {
        std::lock_guard lock(snapshotMutex_);
        // Only the pointer copy happens under the lock. The vector it points to is never changed,
        // so the search afterwards needs no lock, even if publish swaps in a new vector meanwhile.
        keys = snapshot_;
    }
    return std::find(keys->begin(), keys->end(), offeringTkey) != keys->end();
}

void WEVWatchlistCache::publish() {
    std::vector<std::string> keys;
    for (const auto& item : cachedItemsArray_) {
        if (!item) continue;
        if (auto key = offeringTkeyOf(*item)) keys.push_back(*key);
    }
    // The key list is built before the lock is taken, so the lock guards only the pointer swap and
    // readers wait as briefly as possible.
    auto published = std::make_shared<const std::vector<std::string>>(std::move(keys));
    std::lock_guard lock(snapshotMutex_);
    snapshot_ = std::move(published);
}

}  // namespace nqv
