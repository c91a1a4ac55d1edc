// The data layer's typed lookup through its memory cache, and the HTTP client it owns, which fills
// mock documents from the URL registry without the application entry's help.

#include <atomic>
#include <memory>
#include <optional>

#include <gtest/gtest.h>

#include "Classes/Configuration/QXUrlRegistry.hpp"
#include "Classes/DataLayer/NQVDataLayer.hpp"
#include "Platform/Dispatch/RunLoop.hpp"

namespace nqv {
namespace {

// Pumps the main run loop until the condition holds or the limit given as 10 runs out, and returns
// false on timeout, which each ASSERT_TRUE turns into a failure; callbacks delivered on the main
// queue run only while this pumps.
bool waitUntil(const std::function<bool()>& condition) { return platform::RunLoop::main().runUntil(condition, 10); }

// With an empty key the lookup still calls the provider and passes its value on, but stores
// nothing, so the cache count stays 0 afterwards.
TEST(NQVDataLayerTests, LookupWithoutAKeyLoadsWithoutCaching) {
    auto layer = std::make_shared<NQVDataLayer>();
    int calls = 0;
    auto provider = [&calls]() {
        ++calls;
        return Promise<int>::fulfilled(7);
    };
    std::atomic<int> value{0};
    // The value starts at 0, so the wait can tell the provider's 7 apart from nothing being
    // delivered yet.
    layer->cacheLookup<int>("", provider).done([&](const int& v) { value = v; }, platform::DispatchQueue::main());
    ASSERT_TRUE(waitUntil([&] { return value.load() == 7; }));
    // A count of 0 proves the keyless lookup skipped the store step, not just that the value came
    // through.
    EXPECT_EQ(layer->cache()->count(), 0u);
}

// A provider that fulfils with a null pointer must leave the key empty, so a second lookup of the
// same key goes back to the provider.
TEST(NQVDataLayerTests, ProviderWithoutValueStoresNothing) {
    auto layer = std::make_shared<NQVDataLayer>();
    std::atomic<int> calls{0};
    auto provider = [&calls]() {
        ++calls;
        return Promise<std::shared_ptr<int>>::fulfilled(nullptr);
    };
    // Two rounds on the same key "k": if the first round had stored the null result, the second
    // would be answered from the cache and calls would stay at 1 instead of 2.
    for (int round = 1; round <= 2; ++round) {
        std::atomic<bool> settled{false};
        // finally rather than done, so the round counts as settled whether the lookup fulfils or
        // rejects.
        layer->cacheLookup<std::shared_ptr<int>>("k", provider)
            .finally([&] { settled = true; }, platform::DispatchQueue::main());
        ASSERT_TRUE(waitUntil([&] { return settled.load(); }));
    }
    EXPECT_EQ(calls.load(), 2);
    EXPECT_EQ(layer->cache()->count(), 0u);
}

// Clearing the filler first shows the networking object the layer owns expands ${...} variables in
// mock documents from the URL registry by itself.
TEST(NQVDataLayerTests, MockDocumentsAreFilledFromTheURLRegistryWithNoFillerSet) {
    // The setter is called on the class, not on an instance, so clearing it here also covers the
    // networking the layer creates on the next line.
    NQVNetworking::setResourceVariableFiller(nullptr);
    auto layer = std::make_shared<NQVDataLayer>();
    // The shared pointer lets the callback hold the slot by value; the optional tells "no reply
    // yet" from a reply, and a reply without a JSON body is stored as null JSON so the wait ends
    // and the comparison fails instead of timing out.
    auto body = std::make_shared<std::optional<nlohmann::json>>();
    layer->networking()
        ->GET("mock:TestMock.json", nullptr, NQVResponseTypeJSON)
        .done([body](const NQVNetworkingResponsePtr& response) {
            *body = response->bodyJSON() ? *response->bodyJSON() : nlohmann::json();
        }, platform::DispatchQueue::main());
    ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return body->has_value(); }, 20));
    // The registry is asked for the same expansion directly; checking that it differs from the raw
    // placeholder keeps the next comparison from passing just because neither side was replaced.
    auto serviceCode = QXUrlRegistry::replaceVariablesInString("${SERVICE_CODE}");
    EXPECT_NE(serviceCode, "${SERVICE_CODE}");
    EXPECT_EQ(**body, (nlohmann::json{{"service", serviceCode}, {"items", {1, 2}}}));
}

}  // namespace
}  // namespace nqv
