// The data layer's typed lookup through its memory cache.

#include <atomic>

#include <gtest/gtest.h>

#include "Classes/DataLayer/NQVDataLayer.hpp"
#include "Platform/Dispatch/RunLoop.hpp"

namespace nqv {
namespace {

bool waitUntil(const std::function<bool()>& condition) { return platform::RunLoop::main().runUntil(condition, 10); }

TEST(NQVDataLayerTests, LookupWithoutAKeyLoadsWithoutCaching) {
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

TEST(NQVDataLayerTests, ProviderWithoutValueStoresNothing) {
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
