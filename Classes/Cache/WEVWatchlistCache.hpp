#pragma once
// The signed-in viewer's watchlist as item models, in the service's order followed by the
// entries added since. Every operation except `snapshotContains` must run on `cacheQueue()`, the
// one process-wide serial queue "com.nqv.watchlistQueue" (checked). After every change the cache
// publishes an immutable snapshot of its offering keys, which `snapshotContains` reads from any
// thread, so that a synchronous "is it on the watchlist?" never races with the queue.
// Entries whose model has no offering key take no part in key comparisons.

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Dispatch/DispatchQueue.hpp"

namespace nqv {

class ItemDataModel;
class QXDeviceSession;
class QXTrayInfoResponse;

using WatchlistItems = std::vector<std::shared_ptr<const ItemDataModel>>;

class WEVWatchlistCache {
public:
    WEVWatchlistCache();

    // The process-wide serial queue shared by every watchlist cache (made once, never released).
    static platform::DispatchQueuePtr cacheQueue();

    bool watchlistContains(const std::string& offeringTkey) const;
    // Appends the model unless its offering key is already there.
    void addAsset(std::shared_ptr<const ItemDataModel> item);
    // Removes the first entry with that key; nothing when there is none.
    void removeAssetForTKey(const std::string& offeringTkey);
    std::vector<std::string> cachedWatchlistOfferingTkeys() const;
    // A snapshot of the list (the models themselves are immutable and shared).
    WatchlistItems cachedWatchlistItems() const;
    // Replaces the whole list with the models of the reply's tray items, in reply order; tray
    // items that give no model are skipped.
    void resetWithResponse(const QXTrayInfoResponse& response, const QXDeviceSession* deviceSession);

    // Any thread: whether the last published state holds the key.
    bool snapshotContains(const std::string& offeringTkey) const;

    // The offering key of a watchlist entry, when its model has one.
    static std::optional<std::string> offeringTkeyOf(const ItemDataModel& item);

private:
    void requireQueue() const;
    void publish();

    WatchlistItems cachedItemsArray_;
    mutable std::mutex snapshotMutex_;
    std::shared_ptr<const std::vector<std::string>> snapshot_;
};

}  // namespace nqv
