// The data layer's own wiring: the HTTP client it owns fills mock documents from the URL registry
// without the application entry's help.

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "Classes/DataLayer/NQVDataLayer.hpp"
#include "Classes/Utils/QXUrlRegistry.hpp"
#include "Platform/Dispatch/RunLoop.hpp"

namespace nqv {
namespace {

TEST(NQVDataLayerTests, MockDocumentsAreFilledFromTheURLRegistryWithNoFillerSet) {
    NQVNetworking::setResourceVariableFiller(nullptr);
    auto layer = std::make_shared<NQVDataLayer>();
    auto body = std::make_shared<std::optional<nlohmann::json>>();
    layer->networking()
        ->GET("mock:TestMock.json", nullptr, NQVResponseTypeJSON)
        .done([body](const NQVNetworkingResponsePtr& response) {
            *body = response->bodyJSON() ? *response->bodyJSON() : nlohmann::json();
        }, platform::DispatchQueue::main());
    ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return body->has_value(); }, 20));
    auto serviceCode = QXUrlRegistry::replaceVariablesInString("${SERVICE_CODE}");
    EXPECT_NE(serviceCode, "${SERVICE_CODE}");
    EXPECT_EQ(**body, (nlohmann::json{{"service", serviceCode}, {"items", {1, 2}}}));
}

}  // namespace
}  // namespace nqv
