// The watchlist cache on its queue, and its published snapshot under concurrent use (also run
// under ThreadSanitizer: WEVWatchlistCacheStress).

#include "Classes/Cache/WEVWatchlistCache.hpp"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <future>
#include <set>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "Classes/DataModels/ItemDataModel.hpp"
#include "Classes/QXResponses/QXCatalogAssetResponses.hpp"
#include "Classes/QXResponses/QXResponseFactory.hpp"
#include "Classes/QXResponses/QXTrayResponses.hpp"
#include "Platform/Foundation/Precondition.hpp"

namespace nqv {
namespace {

using nlohmann::json;

// The stand-in's movie record under another offering key.
std::shared_ptr<QXAssetResponse> assetWithKey(const std::string& key) {
    // The record is parsed from the session assets file only on the first call and kept; each call
    // copies it before changing its key.
    static const json asset = [] {
        std::ifstream file(std::filesystem::path(NQV_STANDIN_DATA_DIR) / "session" / "assets.json");
        std::stringstream text;
        text << file.rdbuf();
        return json::parse(text.str())["assets"]["OM500"];
    }();
    json record = asset;
    record["offeringTkey"] = key;
    // The factory can return null, which itemWithKey passes on as a null item.
    return QXResponseFactory::instanceOfClass<QXAssetResponse>(record);
}

std::shared_ptr<const ItemDataModel> itemWithKey(const std::string& key) {
    auto response = assetWithKey(key);
    // A null response gives a null item; the first test asserts that "K1" builds one before
    // relying on it.
    return response ? ItemDataModel::dataModelWithQXAssetResponse(*response, nullptr, nullptr) : nullptr;
}

// Runs the work on the cache's queue and waits for it.
template <typename Work>
auto onCacheQueue(Work work) {
    // cacheQueue() is static, so this helper posts to the one queue every cache instance uses, and
    // blocks until the work has run there.
    std::packaged_task<decltype(work())()> task(std::move(work));
    auto result = task.get_future();
    WEVWatchlistCache::cacheQueue()->async([&task] { task(); });
    return result.get();
}

TEST(WEVWatchlistCacheTest, KeysAreExactAndNeverDoubled) {
    ASSERT_TRUE(itemWithKey("K1"));
    WEVWatchlistCache cache;
    auto keys = onCacheQueue([&] {
        cache.addAsset(itemWithKey("K1"));
        // The second "K1" is ignored, while "k1" is kept as a separate key: matching is case
        // sensitive, unlike the playback marker cache.
        cache.addAsset(itemWithKey("K1"));
        cache.addAsset(itemWithKey("k1"));
        cache.addAsset(itemWithKey("K2"));
        // Removing a key that was never added changes nothing.
        cache.removeAssetForTKey("K9");
        cache.removeAssetForTKey("K2");
        return cache.cachedWatchlistOfferingTkeys();
    });
    EXPECT_EQ(keys, (std::vector<std::string>{"K1", "k1"}));
    // snapshotContains is called from the test thread, off the queue; it reads the published
    // snapshot, which already reflects the queued changes once they have finished.
    EXPECT_TRUE(cache.snapshotContains("K1"));
    EXPECT_FALSE(cache.snapshotContains("K2"));
}

TEST(WEVWatchlistCacheTest, ResetTakesTheReplyAsItComes) {
    WEVWatchlistCache cache;
    auto tray = std::make_shared<QXTrayInfoResponse>();
    // trayItems is optional; emplace creates the empty list before entries are appended.
    tray->trayItems.emplace();
    for (const char* key : {"A", "B", "A"}) {
        auto entry = std::make_shared<QXTrayItemResponse>();
        entry->assetResponse = RecordRef<QXAssetResponse>(assetWithKey(key));
        tray->trayItems->emplace_back(QXResponseObjectPtr(entry));
    }
    // An entry with no asset response carries no key, so the reset leaves it out.
    tray->trayItems->emplace_back(QXResponseObjectPtr(std::make_shared<QXTrayItemResponse>()));  // no asset: skipped
    auto keys = onCacheQueue([&] {
        cache.addAsset(itemWithKey("OLD"));
        // The reset replaces the whole list, so "OLD" is gone. It keeps the reply's order and its
        // duplicates, which addAsset on its own would refuse.
        cache.resetWithResponse(*tray, nullptr);
        return cache.cachedWatchlistOfferingTkeys();
    });
    EXPECT_EQ(keys, (std::vector<std::string>{"A", "B", "A"})) << "duplicates of a reply stay";
    EXPECT_FALSE(cache.snapshotContains("OLD"));
}

TEST(WEVWatchlistCacheTest, WorkOffItsQueueIsRefused) {
    WEVWatchlistCache cache;
    // addAsset called off the queue fails its precondition.
    EXPECT_THROW(cache.addAsset(itemWithKey("K1")), platform::PreconditionFailure);
    EXPECT_EQ(WEVWatchlistCache::cacheQueue(), WEVWatchlistCache::cacheQueue());
    EXPECT_EQ(WEVWatchlistCache::cacheQueue()->label(), "com.nqv.watchlistQueue");
}

// Adds, removes and snapshots from many threads at once; every change goes through the queue,
// every read from outside through the snapshot.
TEST(WEVWatchlistCacheStress, ConcurrentAddsRemovesAndReads) {
    // Held by shared_ptr so each queued block keeps its own reference to the cache.
    auto cache = std::make_shared<WEVWatchlistCache>();
    std::vector<std::shared_ptr<const ItemDataModel>> items;
    for (int index = 0; index < 16; ++index) items.push_back(itemWithKey("S" + std::to_string(index)));
    std::atomic<int> pending{0};
    std::atomic<bool> writing{true};
    std::vector<std::thread> writers;
    for (int thread = 0; thread < 4; ++thread) {
        writers.emplace_back([&, thread] {
            for (int round = 0; round < 200; ++round) {
                // The offset of 5 per thread makes the four writers start at different items;
                // modulo 16, each thread still cycles through all 16 items, so they overlap on the
                // same keys.
                auto item = items[(thread * 5 + round) % items.size()];
                // The key is taken on the writer thread before posting; every item built here has
                // a key, so dereferencing it holds.
                auto key = *WEVWatchlistCache::offeringTkeyOf(*item);
                // Counted before posting, so a block's decrement can never come before its
                // increment.
                ++pending;
                WEVWatchlistCache::cacheQueue()->async([cache, item, key, round, &pending] {
                    // Rounds 2, 5, 8 and so on remove the key, the others add the item, and each
                    // block then reads the full list while still on the queue.
                    if (round % 3 == 2) cache->removeAssetForTKey(key);
                    else cache->addAsset(item);
                    (void)cache->cachedWatchlistItems();
                    --pending;
                });
            }
        });
    }
    std::vector<std::thread> readers;
    std::atomic<long> hits{0};
    for (int thread = 0; thread < 3; ++thread) {
        readers.emplace_back([&] {
            // Readers keep going until all writes are done, and touch the cache only through the
            // snapshot.
            while (writing) {
                for (int index = 0; index < 16; ++index) hits += cache->snapshotContains("S" + std::to_string(index));
            }
        });
    }
    for (auto& writer : writers) writer.join();
    while (pending > 0) std::this_thread::yield();
    // Readers are stopped only after every write has landed, so they overlap the whole write
    // phase.
    writing = false;
    for (auto& reader : readers) reader.join();

    // The final list is read on the queue; it must hold no key twice, and each of its keys must
    // also be visible in the snapshot.
    auto keys = onCacheQueue([&] { return cache->cachedWatchlistOfferingTkeys(); });
    std::set<std::string> unique(keys.begin(), keys.end());
    EXPECT_EQ(unique.size(), keys.size()) << "no key twice";
    for (const auto& key : keys) EXPECT_TRUE(cache->snapshotContains(key));
}

}  // namespace
}  // namespace nqv
