// The data layer's memory cache: lookups and stores on its queue, emptied by the low-memory and
// enter-background notifications; the typed lookup of the data layer.

#include <gtest/gtest.h>

#include "Classes/DataLayer/NQVDataLayer.hpp"
#include "Platform/Dispatch/RunLoop.hpp"
#include "Platform/Foundation/MemoryCache.hpp"
#include "Platform/Reactive/NotificationCenter.hpp"
#include "Platform/UIKit/Application.hpp"

namespace nqv {
namespace {

bool waitUntil(const std::function<bool()>& condition) { return platform::RunLoop::main().runUntil(condition, 10); }

TEST(MemoryCacheTests, StoresAndLooksUpOnItsQueue) {
    auto cache = platform::MemoryCache::make("test");
    std::atomic<bool> stored{false};
    cache->setObject("key", std::string("value"), [&](platform::MemoryCache&, const std::string&, const std::any&) { stored = true; });
    ASSERT_TRUE(waitUntil([&] { return stored.load(); }));
    std::atomic<bool> found{false};
    cache->objectForKey("key", [&](platform::MemoryCache&, const std::string& key, const std::any& object) {
        found = key == "key" && std::any_cast<std::string>(&object) && std::any_cast<std::string>(object) == "value";
    });
    EXPECT_TRUE(waitUntil([&] { return found.load(); }));
    // No key or no value stores nothing.
    cache->setObjectSynchronously("", std::string("x"));
    cache->setObjectSynchronously("empty", std::any());
    EXPECT_EQ(cache->count(), 1u);
}

TEST(MemoryCacheTests, EmptiesOnLowMemoryAndOnEnteringTheBackground) {
    for (const auto& name : {platform::kLowMemoryNotification, platform::ui::kApplicationDidEnterBackgroundNotification}) {
        SCOPED_TRACE(name);
        auto cache = platform::MemoryCache::make("test");
        cache->setObjectSynchronously("a", 1);
        cache->setObjectSynchronously("b", 2);
        platform::NotificationCenter::defaultCenter().post(name);
        EXPECT_EQ(cache->count(), 0u);
    }
}

TEST(MemoryCacheTests, LookupWithoutAKeyLoadsWithoutCaching) {
    auto layer = std::make_shared<NQVDataLayer>();
    int calls = 0;
    auto provider = [&calls]() {
        ++calls;
        return Promise<int>::fulfilled(7);
    };
    std::atomic<int> value{0};
    layer->cacheLookup<int>("", provider).done([&](const int& v) { value = v; }, platform::DispatchQueue::main());
    ASSERT_TRUE(waitUntil([&] { return value.load() == 7; }));
    EXPECT_EQ(layer->cache()->count(), 0u);
}

TEST(MemoryCacheTests, ProviderWithoutValueStoresNothing) {
    auto layer = std::make_shared<NQVDataLayer>();
    std::atomic<int> calls{0};
    auto provider = [&calls]() {
        ++calls;
        return Promise<std::shared_ptr<int>>::fulfilled(nullptr);
    };
    for (int round = 1; round <= 2; ++round) {
        std::atomic<bool> settled{false};
        layer->cacheLookup<std::shared_ptr<int>>("k", provider)
            .finally([&] { settled = true; }, platform::DispatchQueue::main());
        ASSERT_TRUE(waitUntil([&] { return settled.load(); }));
    }
    EXPECT_EQ(calls.load(), 2);
    EXPECT_EQ(layer->cache()->count(), 0u);
}

}  // namespace
}  // namespace nqv
