// The memory cache: lookups and stores on its queue, emptied by the low-memory and
// enter-background notifications.

#include <atomic>

#include <gtest/gtest.h>

#include "Platform/Cache/MemoryCache.hpp"
#include "Platform/Dispatch/RunLoop.hpp"
#include "Platform/Reactive/ApplicationNotifications.hpp"
#include "Platform/Reactive/NotificationCenter.hpp"

namespace platform {
namespace {

// Drives the main run loop until the condition holds or the limit of 10 runs out, and returns
// whether it held.
bool waitUntil(const std::function<bool()>& condition) { return RunLoop::main().runUntil(condition, 10); }

TEST(MemoryCacheTests, StoresAndLooksUpOnItsQueue) {
    auto cache = MemoryCache::make("test");
    // Atomic because the callbacks run on the cache's queue while the main thread polls.
    std::atomic<bool> stored{false};
    cache->setObject("key", std::string("value"), [&](MemoryCache&, const std::string&, const std::any&) { stored = true; });
    ASSERT_TRUE(waitUntil([&] { return stored.load(); }));
    std::atomic<bool> found{false};
    cache->objectForKey("key", [&](MemoryCache&, const std::string& key, const std::any& object) {
        // The pointer form of any_cast checks the stored type first, so the value cast after it
        // cannot throw.
        found = key == "key" && std::any_cast<std::string>(&object) && std::any_cast<std::string>(object) == "value";
    });
    EXPECT_TRUE(waitUntil([&] { return found.load(); }));
    // No key or no value stores nothing.
    cache->setObjectSynchronously("", std::string("x"));
    cache->setObjectSynchronously("empty", std::any());
    // Only "key" is stored; both the empty key and the empty value were refused.
    EXPECT_EQ(cache->count(), 1u);
}

TEST(MemoryCacheTests, EmptiesOnLowMemoryAndOnEnteringTheBackground) {
    for (const auto& name : {kLowMemoryNotification, kApplicationDidEnterBackgroundNotification}) {
        SCOPED_TRACE(name);
        auto cache = MemoryCache::make("test");
        cache->setObjectSynchronously("a", 1);
        cache->setObjectSynchronously("b", 2);
        // The count is read straight after the post, so the cache must empty within post itself.
        NotificationCenter::defaultCenter().post(name);
        EXPECT_EQ(cache->count(), 0u);
    }
}

}  // namespace
}  // namespace platform
