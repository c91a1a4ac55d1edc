#pragma once
// The common base of the service clients (QXCatalog, QXSession): each has its own HTTP client
// object and its own in-memory cache of content models by content key, with a lookup that
// answers from the cache or loads and remembers. Also tells which network code the service
// calls send ("3G" or "WIFI").
//
// Any thread: the networking object and the cache are safe to use from any queue. The cache
// lookup's provider runs on the cache's own queue; stores made through addToCache run on the
// global high-priority queue. Owns its networking object and its cache.

#include <any>
#include <functional>
#include <memory>
#include <string>

#include "Classes/NQVNetworking/NQVNetworking.hpp"
#include "Classes/NQVPromise/Promise.hpp"
#include "Platform/Cache/MemoryCache.hpp"

namespace nqv {

class NQVDataLayer : public std::enable_shared_from_this<NQVDataLayer> {
public:
    using Provider = std::function<Promise<std::any>()>;

    NQVDataLayer();
    virtual ~NQVDataLayer();
    NQVDataLayer(const NQVDataLayer&) = delete;
    NQVDataLayer& operator=(const NQVDataLayer&) = delete;

    const NQVNetworkingPtr& networking() const { return networking_; }
    const platform::MemoryCachePtr& cache() const { return cache_; }
    void setCache(platform::MemoryCachePtr cache) { cache_ = std::move(cache); }

    // "3G" while on a cellular connection, otherwise (Wi-Fi, none, unknown) "WIFI"; asked afresh
    // at every call.
    static std::string networkCode();

    // The value cached under the key when it holds an object the `accepts` test takes; otherwise
    // the provider's promise (called on the cache's queue), whose value is stored under the key
    // when it fulfils with one that test takes. A rejected, cancelled or empty result stores nothing. An empty
    // key calls the provider and caches nothing. Cancelling the returned promise before the
    // cache answers calls no provider; afterwards it cancels the provider's promise.
    Promise<std::any> cacheLookup(const std::string& key, Provider provider,
                                  std::function<bool(const std::any&)> accepts = {});

    // Typed lookup: a cached object of another type than T counts as a miss, so that models
    // sharing one key space never answer for each other; a null model is neither served nor stored.
    template <typename T>
    Promise<T> cacheLookup(const std::string& key, std::function<Promise<T>()> provider) {
        auto untypedProvider = [provider = std::move(provider)]() -> Promise<std::any> {
            return Promise<std::any>(provider().core());
        };
        auto accepts = [](const std::any& object) {
            const T* value = std::any_cast<T>(&object);
            if constexpr (requires { value->get(); }) {
                return value != nullptr && value->get() != nullptr;
            } else {
                return value != nullptr;
            }
        };
        return Promise<T>(cacheLookup(key, std::move(untypedProvider), std::move(accepts)).core());
    }

    // Stores the value under the key on the global high-priority queue, replacing any earlier
    // value; no completion. An empty key or value stores nothing.
    void addToCache(const std::string& key, std::any value);

private:
    NQVNetworkingPtr networking_;
    platform::MemoryCachePtr cache_;
};

using NQVDataLayerPtr = std::shared_ptr<NQVDataLayer>;

}  // namespace nqv
