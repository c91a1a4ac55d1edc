// The session's automatic sign-in, profile and device registration against the stand-in.

#include <gtest/gtest.h>

#include "Categories/NSString+AffiliateErrorCode.hpp"
#include "Classes/Context/AlertViewPresenter.hpp"
#include "Classes/QXResponses/QXProfileResponses.hpp"
#include "Platform/Foundation/SystemLog.hpp"
#include "Tests/Classes/Session/SessionTestEnvironment.hpp"

namespace nqv::session_testing {
namespace {

// Fixture on the shared session environment. Its two helpers give each test a fresh alert
// presenter and a canned login reply, so the provider-error cases can vary only the error code and
// the message.
class QXSessionSignInTest : public SessionTest {
protected:
    // The alerts the application shows: the context's presenter of the UI kit's alert views.
    static AlertPresenterPtr alerts() { return std::make_shared<AlertViewPresenter>(); }
    // Builds the login reply with the given provider error fields. Its remember-me token is
    // "DEVREG-9", not the "DEVREG-1" that the unmodified reply stores, so a test can tell which
    // reply was taken.
    static std::string loginReply(const std::string& errorCode, const std::string& message) {
        nlohmann::json login = {{"affiliateErrorCode", errorCode},
                                {"affiliateErrorMessage", message},
                                {"affiliateAccountId", "ACC-9"},
                                {"affiliateCode", "CABLECO"},
                                {"rememberMeToken",
                                 {{"userTkey", "U1"}, {"authnDataElement", "A9"}, {"token", "DEVREG-9"},
                                  {"expirationTime", 1893456000}}}};
        // The fields sit under "clientLoginRequest". UnusableLoginRepliesSignNobodyIn shows that a
        // reply without that key fails the sign-in.
        return nlohmann::json{{"clientLoginRequest", login}}.dump();
    }
};

// With no registration token saved, attemptAutoLogin's result tests false and no request reaches
// the server, so there is nothing to settle.
TEST_F(QXSessionSignInTest, WithoutAStoredTokenNothingIsSent) {
    EXPECT_FALSE(QXSession::attemptAutoLogin(alerts()));
    EXPECT_EQ(server->requestCount(), 0u);
}

// The full path: a stored token leads to a mobile login POST, then a profile GET, in that order
// and with no other request.
TEST_F(QXSessionSignInTest, AutomaticSignInStoresTheRememberMeTokenAndSetsTheViewer) {
    installProviders();
    QXSessionUtils::saveDeviceRegistrationToken(storedToken());
    // The capture starts before the sign-in so that the "loadUser done" line written during it can
    // be checked.
    platform::ScopedLogCapture log;
    auto result = settle(QXSession::attemptAutoLogin(alerts()));
    ASSERT_FALSE(result.error) << result.error->userInfo.dump();
    ASSERT_TRUE(result.value && result.value->currentUser());
    auto user = result.value->currentUser();
    EXPECT_EQ(user->tkey(), "U1");
    ASSERT_TRUE(user->affiliate());
    // The viewer's provider carries the reply's "ACC-1" token, while the CABLECO entry in the
    // shared affiliate list still has none.
    EXPECT_EQ(user->affiliate()->token(), "ACC-1");
    EXPECT_FALSE(UserDataModel::getAffiliateList()->affiliateForCode("CABLECO")->token()) << "the shared list is untouched";
    EXPECT_TRUE(log.contains("QXSession :: loadUser done"));

    auto stored = QXSessionUtils::loadRegisterDeviceToken();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->token, "DEVREG-1") << "the reply's token replaces the one sent";
    EXPECT_EQ(stored->affiliateCode, "CABLECO");

    // Exactly two requests are expected. Any extra call, such as a device activation, would fail
    // the size check.
    auto requests = server->requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].path, "/qx/NQV/login/mobile/CABLECO");
    // The login body is XML built from the stored token: the old token, user key and authn
    // element, the expiry written as UTC text in the stringForDate form, and a udid element whose
    // value is not checked.
    for (const char* part : {"<mobileLoginRequest>", "<token>DEVREG-OLD</token>", "<userTkey>U1</userTkey>",
                             "<expirationTime>2015-05-01T12:00:00Z</expirationTime>", "<authnDataElement>AUTHN-OLD</authnDataElement>",
                             "<udid>"}) {
        EXPECT_NE(requests[0].body.find(part), std::string::npos) << part << " in " << requests[0].body;
    }
    EXPECT_EQ(requests[1].path, "/qx/NQV/profile/get/IPHONE");
    EXPECT_EQ(requests[1].query, "") << "service and device code travel in the path";
}

// Only codes that isTimeoutError accepts exactly end the sign-in silently. " 30-35", with its
// leading space, is not a timeout, so it is expected to show an alert, the same as "AFF001".
TEST_F(QXSessionSignInTest, AProviderErrorEndsTheSignIn) {
    struct Case {
        const char* code;
        bool showsAlert;
    };
    // Each pass restores the token, clears the alert centre and the recorded requests, because all
    // three carry over from the previous case.
    for (const auto& c : {Case{"30-35", false}, Case{"30-33", false}, Case{"AFF001", true}, Case{" 30-35", true}}) {
        installProviders();
        QXSessionUtils::saveDeviceRegistrationToken(storedToken());
        platform::ui::AlertCenter::shared().resetForTesting();
        server->clearRequests();
        replyWith("POST", "/qx/NQV/login/mobile/CABLECO", loginReply(c.code, "Your provider refused."));

        auto result = settle(QXSession::attemptAutoLogin(alerts()));
        ASSERT_TRUE(result.error) << c.code;
        EXPECT_FALSE(result.value);
        // Every provider error deletes the stored token, whether or not an alert is shown.
        EXPECT_FALSE(QXSessionUtils::loadRegisterDeviceToken()) << "the token is deleted: " << c.code;
        EXPECT_EQ(requestsTo("/profile/get/IPHONE").size(), 0u) << "no viewer is signed in: " << c.code;
        auto& alerts = platform::ui::AlertCenter::shared();
        // The count of 1 or 0 proves that a timeout code raises no alert at all, not just a hidden
        // one.
        ASSERT_EQ(alerts.count(), c.showsAlert ? 1u : 0u) << c.code;
        if (c.showsAlert) {
            auto alert = alerts.visibleAlert();
            EXPECT_EQ(alert->title(), "ERROR");
            EXPECT_EQ(alert->message(), "Your provider refused.");
            EXPECT_EQ(alert->numberOfButtons(), 1);
            EXPECT_EQ(alert->buttonTitleAtIndex(0), "OK");
            // The alert has no delegate, so pressing its single OK button triggers nothing
            // further.
            EXPECT_FALSE(alert->delegate());
        }
    }
}

// A reply without "clientLoginRequest", one whose empty error code comes with no remember-me
// token, and a bare JSON array each fail the sign-in. Unlike provider errors, they leave the
// stored "DEVREG-OLD" token in place.
TEST_F(QXSessionSignInTest, UnusableLoginRepliesSignNobodyIn) {
    installProviders();
    for (const char* reply : {R"({"other":{}})", R"({"clientLoginRequest":{"affiliateErrorCode":""}})", "[1,2]"}) {
        QXSessionUtils::saveDeviceRegistrationToken(storedToken());
        replyWith("POST", "/qx/NQV/login/mobile/CABLECO", reply);
        auto result = settle(QXSession::attemptAutoLogin(alerts()));
        EXPECT_TRUE(result.error) << reply;
        EXPECT_EQ(QXSessionUtils::loadRegisterDeviceToken()->token, "DEVREG-OLD") << "nothing is stored: " << reply;
    }
    // Across all three replies the profile is never requested, because the sign-in stops at the
    // login step.
    EXPECT_EQ(requestsTo("/profile/get/IPHONE").size(), 0u);
}

// The profile names "GONECO", which the installed provider list lacks. The sign-in must end with
// an error and no session.
TEST_F(QXSessionSignInTest, AProfileWhoseProviderIsNotListedIsRefusedNotACrash) {
    installProviders();
    QXSessionUtils::saveDeviceRegistrationToken(storedToken());
    replyWith("GET", "/qx/NQV/profile/get/IPHONE",
              R"({"response":{"responseType":"OK","body":{"@xsi.type":"userProfileResponse","tkey":"U7",
                  "affiliateCode":"GONECO"}}})");
    auto result = settle(QXSession::attemptAutoLogin(alerts()));
    ASSERT_TRUE(result.error);
    EXPECT_FALSE(result.value);

    // And a profile load before the providers are known is an error, not a crash.
    UserDataModel::setAffiliateList(nullptr);
    // With the provider list cleared, loading the profile of an already signed-in session also
    // ends in an error.
    EXPECT_TRUE(settle(signedInSession()->loadUser()).error);
}

// Every registerDevice call fetches a token, but one session activates the device only once. Both
// calls resolve to the same value.
TEST_F(QXSessionSignInTest, TwoRegistrationsActivateOnce) {
    auto session = signedInSession();
    auto first = settle(session->registerDevice());
    auto second = settle(session->registerDevice());
    ASSERT_FALSE(first.error);
    ASSERT_TRUE(first.value);
    EXPECT_EQ(first.value, second.value);
    EXPECT_EQ(requestsTo("/qx/NQV/device/registertoken").size(), 2u);
    auto activations = requestsTo("/qx/NQV/device/activate");
    ASSERT_EQ(activations.size(), 1u);
    // Only the presence of the model and serial number keys is checked, since their values depend
    // on the machine.
    for (const char* part : {"serviceCode=NQV", "deviceCode=IPHONE", "deviceModel=", "deviceSerialNumber="}) {
        EXPECT_NE(activations[0].query.find(part), std::string::npos) << part;
    }
    // A new session (the next sign-in) activates again.
    settle(signedInSession()->registerDevice());
    // The count is cumulative: one activation from the first session and one from the new session.
    EXPECT_EQ(requestsTo("/qx/NQV/device/activate").size(), 2u);
}

// A failed token call neither activates the device nor marks activation as done, so the next
// successful call still activates.
TEST_F(QXSessionSignInTest, AFailedTokenCallLeavesTheActivationForLater) {
    auto session = signedInSession();
    server->failRoute("GET", "/qx/NQV/device/registertoken");
    EXPECT_TRUE(settle(session->registerDevice()).error);
    EXPECT_EQ(requestsTo("/device/activate").size(), 0u);
    // Once the failing route is cleared, the same session's next call succeeds and sends the one
    // activation.
    server->clearRoutes();
    EXPECT_FALSE(settle(session->registerDevice()).error);
    EXPECT_EQ(requestsTo("/device/activate").size(), 1u);
}

// Any stored token stops the check, even one for "SATCO" while the viewer's provider is CABLECO.
TEST_F(QXSessionSignInTest, RegistrationCheckStoresATokenOnlyWhenNoneIsStored) {
    auto session = signedInSession();
    QXSessionUtils::saveDeviceRegistrationToken(storedToken("SATCO"));
    session->doDeviceRegistrationCheck();
    // doDeviceRegistrationCheck returns nothing to settle, so the main run loop is drained before
    // the request count is read.
    platform::RunLoop::main().runUntilIdle();
    EXPECT_EQ(server->requestCount(), 0u);

    QXSessionUtils::deleteDeviceRegistrationToken();
    session->doDeviceRegistrationCheck();
    platform::RunLoop::main().runUntil([] {
        // The store writes field by field: wait for the last one.
        auto stored = QXSessionUtils::loadRegisterDeviceToken();
        return stored && stored->affiliateCode;
    });
    auto stored = QXSessionUtils::loadRegisterDeviceToken();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->token, "DEVREG-1");
    EXPECT_EQ(stored->affiliateCode, "CABLECO") << "the viewer's provider code";
    // at(0) throws if no token request was recorded, which fails the test instead of reading past
    // the end.
    auto request = requestsTo("/qx/NQV/device/registertoken").at(0);
    EXPECT_NE(request.query.find("deviceCode=IPHONE"), std::string::npos);
    EXPECT_NE(request.query.find("udid="), std::string::npos);

    // Without a provider the check is skipped, not a crash.
    QXSessionUtils::deleteDeviceRegistrationToken();
    server->clearRequests();
    auto noProvider = signedInSession();
    // With the viewer's provider removed, the check sends nothing.
    noProvider->currentUser()->setAffiliate(nullptr);
    noProvider->doDeviceRegistrationCheck();
    EXPECT_EQ(server->requestCount(), 0u);
}

// Matching is exact: a leading or trailing space, a missing digit, an extra digit or an empty code
// is not a timeout.
TEST(AffiliateErrorCodeTest, OnlyTheFourExactCodesAreTimeOuts) {
    for (const char* code : {"30-33", "30-34", "30-35", "30-38"}) EXPECT_TRUE(isTimeoutError(code)) << code;
    for (const char* code : {"30-36", " 30-33", "30-3", "30-335", "", "30-33 "}) EXPECT_FALSE(isTimeoutError(code)) << code;
}

}  // namespace
}  // namespace nqv::session_testing
