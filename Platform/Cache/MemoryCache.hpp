#pragma once
// An in-memory cache of objects by string key, with no cost or age limit. It empties itself when
// the process warns of low memory and when the application enters the background (notifications
// on the default notification centre), so it relies on those signals to shed its entries.
//
// Any thread. Asynchronous lookups and stores run in order on the cache's own serial queue and
// call their completions there; the synchronous operations take the cache's lock and return at
// once. A key that is empty or a value that is empty stores nothing. Values are kept as
// std::any; the reader checks the type it expects.

#include <any>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "Platform/Dispatch/DispatchQueue.hpp"
#include "Platform/Reactive/ApplicationNotifications.hpp"
#include "Platform/Reactive/Subscription.hpp"

namespace platform {

class MemoryCache : public std::enable_shared_from_this<MemoryCache> {
public:
    // The completion of a lookup: the cache, the key and the object (empty when absent).
    using LookupCompletion = std::function<void(MemoryCache&, const std::string&, const std::any&)>;
    using StoreCompletion = std::function<void(MemoryCache&, const std::string&, const std::any&)>;

    // A new cache, subscribed to the low-memory and enter-background notifications.
    static std::shared_ptr<MemoryCache> make(std::string name = "MemoryCache");
    ~MemoryCache();
    MemoryCache(const MemoryCache&) = delete;
    MemoryCache& operator=(const MemoryCache&) = delete;

    // Looks the key up on the cache's queue and calls the completion there.
    void objectForKey(const std::string& key, LookupCompletion completion);
    // Stores on the cache's queue, then calls the completion (if any) there.
    void setObject(const std::string& key, std::any object, StoreCompletion completion = {});
    // Stores at once.
    void setObjectSynchronously(const std::string& key, std::any object);
    // The object under the key now, empty when absent.
    std::any objectForKeySynchronously(const std::string& key) const;
    void removeObjectForKey(const std::string& key);
    void removeAllObjects();
    std::size_t count() const;

    const DispatchQueuePtr& queue() const { return queue_; }
    const std::string& name() const { return name_; }

private:
    explicit MemoryCache(std::string name);
    void subscribeToMemorySignals();

    std::string name_;
    DispatchQueuePtr queue_;
    mutable std::mutex mutex_;
    std::unordered_map<std::string, std::any> objects_;  // guarded by mutex_
    SubscriptionBag subscriptions_;
};

using MemoryCachePtr = std::shared_ptr<MemoryCache>;

}  // namespace platform
