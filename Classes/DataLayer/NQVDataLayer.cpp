#include "Classes/DataLayer/NQVDataLayer.hpp"

#include <mutex>

#include "Classes/Configuration/QXUrlRegistry.hpp"

namespace nqv {

NQVDataLayer::NQVDataLayer()
    : networking_(std::make_shared<NQVNetworking>()), cache_(platform::MemoryCache::make("com.nqv.datalayer.cache")) {
    // The client sits below the URL registry, so the registry's filler is handed down from here,
    // where both are known, before any service client can fetch a mock document.
    static std::once_flag once;
    std::call_once(once, [] {
        NQVNetworking::setDefaultResourceVariableFiller(
            [](const std::string& text) { return QXUrlRegistry::replaceVariablesInString(text); });
    });
}

NQVDataLayer::~NQVDataLayer() = default;

std::string NQVDataLayer::networkCode() { return NQVNetworking::isOnCellular() ? "3G" : "WIFI"; }

Promise<std::any> NQVDataLayer::cacheLookup(const std::string& key, Provider provider,
                                            std::function<bool(const std::any&)> accepts) {
    PromiseProvider<std::any> lookup;
    // Without a key there is nothing to look up or store: load and hand the value on.
    if (key.empty()) {
        lookup.when(provider());
        return lookup.promise();
    }
    auto cache = cache_;
    cache->objectForKey(key, [lookup, provider = std::move(provider), accepts](
                                 platform::MemoryCache& cache, const std::string& key, const std::any& object) {
        if (object.has_value() && (!accepts || accepts(object))) {
            lookup.fulfill(object);
            return;
        }
        // A caller that withdrew before the cache answered wants no request.
        if (lookup.canceled()) return;
        auto loaded = provider();
        // The observer stores on the cache's own queue; it holds the cache weakly so that a
        // request outliving its data layer stores nothing.
        std::weak_ptr<platform::MemoryCache> weakCache = cache.shared_from_this();
        loaded.observe([weakCache, key, accepts](const std::any& value) {
            if (!value.has_value() || (accepts && !accepts(value))) return;
            if (auto strongCache = weakCache.lock()) strongCache->setObject(key, value);
        });
        lookup.when(loaded);
    });
    return lookup.promise();
}

void NQVDataLayer::addToCache(const std::string& key, std::any value) {
    if (key.empty() || !value.has_value()) return;
    std::weak_ptr<platform::MemoryCache> weakCache = cache_;
    platform::DispatchQueue::global(platform::QueuePriority::High)->async([weakCache, key, value = std::move(value)] {
        if (auto cache = weakCache.lock()) cache->setObjectSynchronously(key, value);
    });
}

}  // namespace nqv
