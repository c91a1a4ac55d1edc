/*
 * A named in-memory key-value store. The asynchronous lookup and store run on the cache's own
 * serial queue, the synchronous calls go straight to the map under a mutex, and low-memory or
 * entering-background notifications empty it. make must be used, since subscribing needs
 * weak_from_this on a shared-owned cache.
 */
#include "Platform/Cache/MemoryCache.hpp"

#include "Platform/Reactive/NotificationCenter.hpp"

namespace platform {

std::shared_ptr<MemoryCache> MemoryCache::make(std::string name) {
    std::shared_ptr<MemoryCache> cache(new MemoryCache(std::move(name)));
    // Subscribing happens after construction because weak_from_this is empty inside the
    // constructor.
    cache->subscribeToMemorySignals();
    return cache;
}

MemoryCache::MemoryCache(std::string name) : name_(std::move(name)), queue_(DispatchQueue::makeSerial(name_)) {}

MemoryCache::~MemoryCache() = default;

void MemoryCache::subscribeToMemorySignals() {
    // Observers hold the cache weakly: the notification centre outlives every cache.
    std::weak_ptr<MemoryCache> weakSelf = weak_from_this();
    auto empty = [weakSelf](const Notification&) {
        if (auto self = weakSelf.lock()) self->removeAllObjects();
    };
    auto& center = NotificationCenter::defaultCenter();
    subscriptions_.add(center.addObserver(kLowMemoryNotification, empty));
    subscriptions_.add(center.addObserver(kApplicationDidEnterBackgroundNotification, empty));
}

void MemoryCache::objectForKey(const std::string& key, LookupCompletion completion) {
    // The queued task keeps the cache alive until the completion has run.
    auto self = shared_from_this();
    // Runs after any store queued earlier on the same serial queue, so an async set followed by an
    // async get sees the value.
    queue_->async([self, key, completion = std::move(completion)] {
        auto object = self->objectForKeySynchronously(key);
        if (completion) completion(*self, key, object);
    });
}

void MemoryCache::setObject(const std::string& key, std::any object, StoreCompletion completion) {
    auto self = shared_from_this();
    queue_->async([self, key, object = std::move(object), completion = std::move(completion)] {
        self->setObjectSynchronously(key, object);
        if (completion) completion(*self, key, object);
    });
}

void MemoryCache::setObjectSynchronously(const std::string& key, std::any object) {
    // Empty keys and empty values are ignored; the async store still calls its completion with
    // that object.
    if (key.empty() || !object.has_value()) return;
    std::lock_guard lock(mutex_);
    objects_[key] = std::move(object);
}

std::any MemoryCache::objectForKeySynchronously(const std::string& key) const {
    std::lock_guard lock(mutex_);
    auto found = objects_.find(key);
    // A miss returns an empty std::any; a hit copies the stored value out while the lock is held.
    return found == objects_.end() ? std::any() : found->second;
}

void MemoryCache::removeObjectForKey(const std::string& key) {
    std::lock_guard lock(mutex_);
    objects_.erase(key);
}

void MemoryCache::removeAllObjects() {
    std::lock_guard lock(mutex_);
    objects_.clear();
}

std::size_t MemoryCache::count() const {
    std::lock_guard lock(mutex_);
    return objects_.size();
}

}  // namespace platform
