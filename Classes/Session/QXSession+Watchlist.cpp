// The session's watchlist: loads, additions and removals run on the process-wide watchlist queue,
// where the cache lives; `assetInWatchList` reads the cache's published snapshot.

#include "Classes/Session/QXSession.hpp"

#include "Categories/NSString+Additions.hpp"
#include "Classes/DataLayer/NQVNetworking+QXResponse.hpp"
#include "Classes/DataModels/ItemDataModel.hpp"
#include "Classes/Session/QXSession+Internal.hpp"
#include "Classes/DataModels/VideoAssetDataModel.hpp"
#include "Classes/QXResponses/QXCatalogAssetResponses.hpp"
#include "Classes/QXResponses/QXProfileResponses.hpp"
#include "Classes/QXResponses/QXTrayResponses.hpp"
#include "Classes/Configuration/QXUrlRegistry.hpp"
#include "Classes/Session/NQVDevice.hpp"

namespace nqv {

using namespace session_detail;
using nlohmann::json;

namespace {

// The offering keys a watchlist update echoes (joined by commas for a removal).
std::optional<std::string> echoedOfferingTkey(const QXResponseObjectPtr& record) {
    // Tray items and assets both carry the key. Any other record type echoes nothing, so a removal
    // then leaves the cache as it is.
    if (auto item = std::dynamic_pointer_cast<QXTrayItemResponse>(record)) return item->offeringTkey;
    if (auto asset = std::dynamic_pointer_cast<QXAssetResponse>(record)) return asset->offeringTkey;
    return std::nullopt;
}

// Empty pieces are kept: "a,,b" gives a, an empty piece and b; "" gives one empty piece; a
// trailing comma adds an empty last piece.
std::vector<std::string> splitAtCommas(const std::string& text) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (true) {
        auto comma = text.find(',', start);
        // When there is no further comma, npos as the length takes the rest of the text.
        pieces.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return pieces;
}

}  // namespace

// Runs on the watchlist cache queue, so the cache check, the request and the cache reset all
// happen where the cache lives. The provider is settled from there.
Promise<WatchlistItems> QXSession::loadWatchlistWithDeviceSession(std::shared_ptr<QXDeviceSession> deviceSession,
                                                                  WatchlistLoad load) {
    PromiseProvider<WatchlistItems> provider;
    auto queue = WEVWatchlistCache::cacheQueue();
    auto weak = weakSelf();
    queue->async([weak, provider, deviceSession, load, queue] {
        auto self = weak.lock();
        if (!self) {
            provider.reject(sessionError(kSessionErrorSessionGone, "The session has ended."));
            return;
        }
        auto cache = self->watchlistCache_;
        // UseCache answers from the cache only when it holds at least one key. An empty cached
        // list always goes to the service.
        if (load == WatchlistLoad::UseCache && !cache->cachedWatchlistOfferingTkeys().empty()) {
            provider.fulfill(cache->cachedWatchlistItems());
            return;
        }
        // The viewer is read when the queued step runs, not when the load was requested.
        auto user = self->currentUser();
        if (!user || isEmptyOrNull(user->tkey())) {
            provider.reject(sessionError(kSessionErrorNoViewer, "The watchlist needs a signed-in viewer."));
            return;
        }
        auto url = QXUrlRegistry::urlStringForService("GetWatchlist", {{"USER_TKEY", *user->tkey()}});
        // The device code goes as the request's parameters. The reply handler below also runs on
        // the watchlist queue.
        auto reply = QXResponseFromURL(*self->networking(), url, json{{"deviceCode", self->device_->code()}},
                                       NQVResponseTypeJSON);
        provider.when(reply.then(
            [weak, cache, deviceSession](const QXResponseObjectPtr& record) -> Outcome<WatchlistItems> {
                auto tray = std::dynamic_pointer_cast<QXTrayInfoResponse>(record);
                if (!tray) return sessionError(kSessionErrorUnexpectedReply, "The watchlist reply is not a tray.");
                // The cache is reset to the service's list before the items are read back from it,
                // so the delivered list is the cache's own view.
                cache->resetWithResponse(*tray, deviceSession.get());
                // Stays null when the tray has no last-played entry; null is then published, which
                // clears any earlier record.
                LastPlayedDataModelPtr lastPlayed;
                if (auto entry = tray->lastPlayed.get()) {
                    lastPlayed = LastPlayedDataModel::initWithQXTrayItemResponse(*entry, deviceSession.get());
                }
                auto items = cache->cachedWatchlistItems();
                auto self = weak.lock();
                // If the session has been released, the items are still delivered but no
                // last-played record is published.
                if (!self) return items;
                // `lastPlayed` is written on the marker queue only; the list is handed out once
                // that write is done, so whoever gets the list sees the new record.
                PromiseProvider<WatchlistItems> written;
                self->playbackMarkerCache_->cacheQueue()->async([weak, lastPlayed, items, written] {
                    if (auto owner = weak.lock()) owner->publishLastPlayed(lastPlayed);
                    written.fulfill(items);
                });
                // Returning the inner promise makes the outer step wait for the write on the
                // marker queue.
                return written.promise();
            },
            queue));
    });
    return provider.promise();
}

Promise<QXResponseObjectPtr> QXSession::updateWatchlist(const std::string& operationType, const std::string& offeringTkey,
                                                        std::shared_ptr<const ItemDataModel> addedItem) {
    // The viewer check happens on the calling thread, before anything is queued.
    auto user = currentUser();
    if (!user || isEmptyOrNull(user->tkey())) {
        return Promise<QXResponseObjectPtr>::rejected(
            sessionError(kSessionErrorNoViewer, "The watchlist needs a signed-in viewer."));
    }
    auto url = QXUrlRegistry::urlStringForService("UpdateWatchlist", {{"USER_TKEY", *user->tkey()}});
    // Each call sends a single offering key, wrapped in the offeringTkeys object.
    json body = {{"updateWatchlistRequest",
                  {{"userTkey", *user->tkey()},
                   {"operationType", operationType},
                   {"offeringTkeys", {{"offeringTkey", offeringTkey}}},
                   {"sortOrderType", "USER_DEFINED"},
                   {"serviceCode", serviceCode_}}}};
    PromiseProvider<QXResponseObjectPtr> provider;
    auto queue = WEVWatchlistCache::cacheQueue();
    auto cache = watchlistCache_;
    auto networking = this->networking();
    queue->async([provider, queue, cache, networking, url, body, addedItem] {
        // The request starts on the watchlist queue and its reply is handled there too, so the
        // cache change follows the service's answer.
        auto reply = QXResponseFromPOSTXML(*networking, url, body, NQVResponseTypeJSON);
        provider.when(reply.then(
            [cache, addedItem](const QXResponseObjectPtr& record) -> QXResponseObjectPtr {
                // An addition caches the item the caller passed, not what the service echoes. A
                // removal, which has no item, uses only the echoed keys.
                if (addedItem) {
                    cache->addAsset(addedItem);
                    return record;
                }
                // Only the keys the service echoes leave the cache.
                auto echoed = echoedOfferingTkey(record);
                if (!echoed) return record;
                for (const auto& key : splitAtCommas(*echoed)) {
                    // Keys the cache does not hold are skipped. The service's record is returned
                    // whether or not any key was removed.
                    if (cache->watchlistContains(key)) cache->removeAssetForTKey(key);
                }
                return record;
            },
            queue));
    });
    return provider.promise();
}

Promise<QXResponseObjectPtr> QXSession::addToWatchlist(const std::shared_ptr<const VideoAssetDataModel>& item) {
    // A missing item or offering key rejects without a request, using the unexpected-reply code.
    if (!item || isEmptyOrNull(item->offeringTkey())) {
        return Promise<QXResponseObjectPtr>::rejected(
            sessionError(kSessionErrorUnexpectedReply, "A watchlist entry needs an offering key."));
    }
    return updateWatchlist("add", *item->offeringTkey(), item);
}

Promise<QXResponseObjectPtr> QXSession::deleteFromWatchlist(const std::shared_ptr<const VideoAssetDataModel>& item) {
    if (!item || isEmptyOrNull(item->offeringTkey())) {
        return Promise<QXResponseObjectPtr>::rejected(
            sessionError(kSessionErrorUnexpectedReply, "A watchlist entry needs an offering key."));
    }
    return updateWatchlist("delete", *item->offeringTkey(), nullptr);
}

Promise<QXResponseObjectPtr> QXSession::deleteFromWatchlistTKey(const std::string& offeringTkey) {
    if (offeringTkey.empty()) {
        return Promise<QXResponseObjectPtr>::rejected(
            sessionError(kSessionErrorUnexpectedReply, "A watchlist entry needs an offering key."));
    }
    return updateWatchlist("delete", offeringTkey, nullptr);
}

// An item without an offering key counts as not in the list. Otherwise the answer comes from the
// cache's published snapshot.
bool QXSession::assetInWatchList(const ItemDataModel& item) const {
    auto key = WEVWatchlistCache::offeringTkeyOf(item);
    return key && watchlistCache_->snapshotContains(*key);
}

}  // namespace nqv
