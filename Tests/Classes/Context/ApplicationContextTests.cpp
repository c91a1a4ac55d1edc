// The context against the stand-in on loopback: its creation, the observable signed-in flag,
// the one device-session request shared by every caller, and the page and playback loads.

#include <gtest/gtest.h>

#include "Classes/Context/ApplicationContext.hpp"
#include "Classes/DataLayer/QXCatalog.hpp"
#include "Classes/DataModels/ItemIdentifier.hpp"
#include "Classes/DataModels/LandingDataModel.hpp"
#include "Classes/DataModels/MovieDataModel.hpp"
#include "Classes/Session/NQVDevice.hpp"
#include "Classes/DataModels/ProductBrowseDataModel.hpp"
#include "Classes/QXResponses/QXProfileResponses.hpp"
#include "Classes/Video/NQVFPSVideoDataModel.hpp"
#include "Tests/Support/Settle.hpp"
#include "Tests/Support/StandInFixture.hpp"

namespace nqv {
namespace {

using testing::StandInFixture;
using testing::settle;

// Device session route for the default region: service code NQV and platform code MOBILE.
constexpr const char* kDeviceSessionPath = "/qx/NQV/device/session/MOBILE";

// `context` is declared after `standIn`, so it is destroyed first, while the loopback server is
// still running.
class ApplicationContextTests : public ::testing::Test {
protected:
    void SetUp() override { context = ApplicationContext::make(); }

    // Builds an item with the given data type and no identifier, whose URL points at the path on
    // the loopback server.
    std::shared_ptr<ItemIdentifier> page(const char* dataType, const std::string& path) {
        auto item = ItemIdentifier::itemIdentifierWithDataType(dataType, std::nullopt);
        item->setUrl(platform::URL::fromString(standIn.urlFor(path)));
        return item;
    }

    StandInFixture standIn;
    std::shared_ptr<ApplicationContext> context;
};

TEST_F(ApplicationContextTests, CreationMakesItsPartsButNoSession) {
    EXPECT_NE(context->catalog(), nullptr);
    EXPECT_NE(context->metrics(), nullptr);
    EXPECT_NE(context->videoQualityMonitor(), nullptr);
    // The context uses the shared device object of this process, not its own copy.
    EXPECT_EQ(context->device(), NQVDevice::thisDevice());
    EXPECT_EQ(context->device()->dataType(), std::optional<std::string>("device"));
    EXPECT_EQ(context->session(), nullptr);
    EXPECT_FALSE(context->isSignedIn());
    // Creating the context sends no requests; the device session waits for its first caller.
    EXPECT_EQ(standIn.server().requestCount(), 0u);
}

TEST_F(ApplicationContextTests, SignedInIsObservable) {
    std::vector<bool> seen;
    auto subscription = context->signedIn().signal().subscribe([&](const bool& value) { seen.push_back(value); });
    context->setSignedIn(true);
    context->setSignedIn(false);
    // Subscribing delivers the current value (false) first, then each set, which gives three
    // values for two calls.
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false}));
}

// Two callers share one request and receive the same session object. The request body holds the
// client name and version, the device model and the OS version as a string.
TEST_F(ApplicationContextTests, DeviceSessionIsRequestedOnceWithItsBody) {
    auto first = settle(context->deviceSession());
    auto second = settle(context->deviceSession());
    ASSERT_NE(first.value, nullptr);
    EXPECT_EQ(first.value, second.value);
    EXPECT_EQ(first.value->sessionId, std::optional<std::string>("DS-1"));
    auto requests = standIn.server().requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].path, kDeviceSessionPath);
    auto body = nlohmann::json::parse(requests[0].body);
    EXPECT_EQ(body["client"], (nlohmann::json{{"name", "ios"}, {"version", "3.0.0.0"}}));
    EXPECT_EQ(body["model"], context->device()->model());
    EXPECT_TRUE(body["os"]["version"].is_string());
}

TEST_F(ApplicationContextTests, CancellingOneWaitLeavesTheOthers) {
    // The stalled route holds the request open, so both waits are pending on the same request at
    // once.
    standIn.server().stallRoute("POST", kDeviceSessionPath);
    auto withdrawn = context->deviceSession();
    auto handle = withdrawn.done([](const QXDeviceSessionPtr&) {}, platform::DispatchQueue::main());
    auto kept = context->deviceSession();
    // Waits until the request has reached the server, so the cancel happens while it is in flight.
    ASSERT_TRUE(testing::runUntil([&] { return standIn.server().stalledRequestCount() == 1; }));
    // Cancelling one caller's handle withdraws only that wait. The shared request goes on, and the
    // other caller still gets the session.
    handle->cancel();
    platform::RunLoop::main().runUntilIdle();
    standIn.server().releaseStalledRequests();
    auto result = settle(kept);
    EXPECT_NE(result.value, nullptr);
    // Withdrawing one wait did not abandon the request, and no second request was made.
    EXPECT_EQ(standIn.server().abandonedRequestCount(), 0u);
    EXPECT_EQ(standIn.server().requestCount(), 1u);
}

// A failed request is not kept: after the route works again, the next caller sends a new request.
TEST_F(ApplicationContextTests, AFailedDeviceSessionIsAskedForAgain) {
    standIn.server().failRoute("POST", kDeviceSessionPath);
    auto failed = settle(context->deviceSession());
    ASSERT_NE(failed.error, nullptr);
    standIn.server().clearRoutes();
    // The failure is forgotten as it settles; a later caller starts a new request.
    ASSERT_TRUE(testing::runUntil([&] {
        platform::RunLoop::main().runUntilIdle();
        return true;
    }));
    auto retried = settle(context->deviceSession());
    EXPECT_NE(retried.value, nullptr);
    EXPECT_EQ(standIn.requestsFor(kDeviceSessionPath), 2u);
}

// Each landing load requests its page again, so pages are not cached, but both loads share one
// device session request. The value arrives on the main thread.
TEST_F(ApplicationContextTests, PageLoadsBuildModelsAndShareTheDeviceSession) {
    auto landing = page("landingResponse", "/qx/NQV/catalog/landing/W");
    auto first = settle(context->loadLandingDataModel(landing));
    ASSERT_NE(first.value, nullptr) << (first.error ? first.error->localizedDescription() : "");
    EXPECT_TRUE(first.value->sections() && !first.value->sections()->empty());
    EXPECT_TRUE(first.onMainThread);
    settle(context->loadLandingDataModel(landing));
    EXPECT_EQ(standIn.requestsFor("/qx/NQV/catalog/landing/W"), 2u);
    EXPECT_EQ(standIn.requestsFor(kDeviceSessionPath), 1u);

    auto browse = settle(context->loadProductBrowseDataModel(
        page("productBrowseResponse", "/qx/NQV/catalog/productbrowse/category/MOVIES")));
    EXPECT_NE(browse.value, nullptr);
}

TEST_F(ApplicationContextTests, FeatureLoadGivesTheMovieModel) {
    // A `movie` item with identifier M500 loads as a `MovieDataModel` behind the feature
    // interface.
    auto item = ItemIdentifier::itemIdentifierWithDataType("movie", "M500");
    auto feature = settle(context->loadFeature(item));
    ASSERT_NE(feature.value, nullptr) << (feature.error ? feature.error->localizedDescription() : "");
    EXPECT_NE(std::dynamic_pointer_cast<const MovieDataModel>(feature.value), nullptr);
}

TEST_F(ApplicationContextTests, PlaybackWithoutAVideoRejectsAtOnce) {
    // A null feature rejects with domain NQV and code 0 before any request is sent.
    auto result = settle(context->loadFPSVideo(nullptr, true));
    ASSERT_NE(result.error, nullptr);
    EXPECT_EQ(result.error->domain, "NQV");
    EXPECT_EQ(result.error->code, 0);
    EXPECT_EQ(standIn.server().requestCount(), 0u);
}

}  // namespace
}  // namespace nqv
