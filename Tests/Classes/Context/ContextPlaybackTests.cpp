// The context's playback load for a signed-in viewer: device registration, the device session
// and play start in that order, then keep-alives on the run loop's clock until stopped.

#include <gtest/gtest.h>

#include "Classes/Context/ApplicationContext.hpp"
#include "Classes/Chromecast/ChromecastMediaDataModel.hpp"
#include "Classes/NQVNetworking/NQVCookieManager.hpp"
#include "Platform/Net/HTTPCookie.hpp"
#include "Classes/DataModels/FeatureDataModel.hpp"
#include "Classes/DataModels/ItemIdentifier.hpp"
#include "Classes/DataModels/VideoAsset.hpp"
#include "Classes/Video/NQVFPSVideoDataModel.hpp"
#include "Platform/Dispatch/RunLoop.hpp"
#include "Tests/Classes/Session/SessionTestEnvironment.hpp"

namespace nqv::session_testing {
namespace {

class ContextPlaybackTest : public SessionTest {};

// Virtual time lets the test move the run loop's clock in exact steps, so keep-alive timing is
// checked without real waiting.
TEST_F(ContextPlaybackTest, AFullPlayRegistersThenAsksTheDeviceSessionThenStartsAndKeepsAlive) {
    platform::VirtualTimeScope time;
    auto context = ApplicationContext::make();
    // The first context loads the feature and its video asset. The requests are then cleared, so
    // only the second context's play is recorded.
    auto feature = settle(context->loadFeature(ItemIdentifier::itemIdentifierWithDataType("movie", "M500")));
    ASSERT_TRUE(feature.value) << (feature.error ? feature.error->localizedDescription() : "");
    ASSERT_TRUE(feature.value->videoAsset());
    const auto videoKey = feature.value->videoAsset()->identifier().value_or("");
    server->clearRequests();

    // A second context has not asked for its device session yet: the play must wait for it.
    auto fresh = ApplicationContext::make();
    // The fresh context has a signed-in session but has never asked for a device session, so the
    // play must register, activate and get the device session before starting.
    fresh->setSession(signedInSession());
    auto playback = settle(fresh->loadFPSVideo(feature.value, false));
    ASSERT_TRUE(playback.value) << (playback.error ? playback.error->localizedDescription() : "");

    // Paths must match exactly and in this order. The start path carries the affiliate CABLECO,
    // the user U1 and the asset's identifier.
    std::vector<std::string> paths;
    for (const auto& request : server->requests()) paths.push_back(request.path);
    EXPECT_EQ(paths, (std::vector<std::string>{"/qx/NQV/device/registertoken", "/qx/NQV/device/activate",
                                               "/qx/NQV/device/session/MOBILE",
                                               "/qx/NQV/playback/start/CABLECO/U1/" + videoKey}));

    // The first keep-alive goes when the interval is over, not before.
    platform::RunLoop::main().runUntilIdle();
    // The keep-alive is scheduled once the loop is idle after the play starts.
    EXPECT_TRUE(playback.value->isKeepAliveScheduled());
    // One unit before the interval ends, no keep-alive has gone out.
    time.advance(NQVFPSVideoDataModel::kKeepAliveInterval - 1);
    EXPECT_TRUE(requestsTo("/qx/NQV/playback/keepalive").empty());
    // The final unit reaches the interval, and exactly one keep-alive follows.
    time.advance(1);
    platform::RunLoop::main().runUntil([&] { return requestsTo("/qx/NQV/playback/keepalive").size() == 1; }, 20);
    EXPECT_EQ(requestsTo("/qx/NQV/playback/keepalive").size(), 1u);

    // Once stopped, no more keep-alives.
    platform::RunLoop::main().runUntilIdle();
    // Stopping drops the schedule: advancing two more intervals adds no request.
    playback.value->stopKeepAlive();
    platform::RunLoop::main().runUntilIdle();
    time.advance(NQVFPSVideoDataModel::kKeepAliveInterval * 2);
    platform::RunLoop::main().runUntilIdle();
    EXPECT_EQ(requestsTo("/qx/NQV/playback/keepalive").size(), 1u);
}

TEST_F(ContextPlaybackTest, AFailedRegistrationStartsNoPlay) {
    auto context = ApplicationContext::make();
    auto feature = settle(context->loadFeature(ItemIdentifier::itemIdentifierWithDataType("movie", "M500")));
    ASSERT_TRUE(feature.value);
    server->clearRequests();
    // The `*` method fails registration however it is sent, so the play rejects before any start
    // request.
    server->failRoute("*", "/qx/NQV/device/registertoken");
    context->setSession(signedInSession());
    auto playback = settle(context->loadFPSVideo(feature.value, false));
    EXPECT_TRUE(playback.error);
    EXPECT_TRUE(requestsTo("/playback/start/CABLECO/U1/" +
                           feature.value->videoAsset()->identifier().value_or("")).empty());
}

}  // namespace
}  // namespace nqv::session_testing

namespace nqv::session_testing {
namespace {

class ContextCastMediaTest : public SessionTest {};

// Cast media is built whether or not a viewer is signed in. The viewer's key and the cookie values
// are added only when they exist.
TEST_F(ContextCastMediaTest, IsBuiltForAnyViewerWithWhateverSignInCookiesThereAre) {
    auto context = ApplicationContext::make();
    auto item = ItemIdentifier::itemIdentifierWithDataType("movie", "M500");

    // Signed out, no cookies: still built, without a viewer or cookie values.
    auto signedOut = settle(context->loadChromecastMedia(item, nullptr));
    // Signed out, the media still names the feature M500 but has no user key, SAML value or auth
    // cookie.
    ASSERT_TRUE(signedOut.value) << (signedOut.error ? signedOut.error->localizedDescription() : "");
    EXPECT_FALSE(signedOut.value->userTkey());
    EXPECT_FALSE(signedOut.value->saml());
    EXPECT_FALSE(signedOut.value->authCookie());
    EXPECT_EQ(signedOut.value->featureTkey(), std::optional<std::string>("M500"));

    // Signed in with the profile site's cookies.
    context->setSession(signedInSession());
    // The cookies are set for the loopback host and root path, under the names `saml` and `auth`
    // that the media reads.
    const auto site = "127.0.0.1";
    for (const auto& [name, value] : {std::pair{"saml", "SAML-1"}, std::pair{"auth", "AUTH-1"}}) {
        NQVCookieManager::setCookieWithDict({{platform::net::kHTTPCookieDomain, site},
                                             {platform::net::kHTTPCookiePath, "/"},
                                             {platform::net::kHTTPCookieName, name},
                                             {platform::net::kHTTPCookieValue, value}});
    }
    auto signedIn = settle(context->loadChromecastMedia(item, nullptr));
    ASSERT_TRUE(signedIn.value);
    EXPECT_EQ(signedIn.value->userTkey(), std::optional<std::string>("U1"));
    EXPECT_EQ(signedIn.value->saml(), std::optional<std::string>("SAML-1"));
    EXPECT_EQ(signedIn.value->authCookie(), std::optional<std::string>("AUTH-1"));
    // Cast media never asks for a device session, even when the viewer is signed in.
    EXPECT_TRUE(requestsTo("/device/session/MOBILE").empty()) << "cast media needs no device session";
}

}  // namespace
}  // namespace nqv::session_testing
