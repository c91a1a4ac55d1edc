// Play sessions, account, parental-control and PIN calls against the stand-in.

#include <gtest/gtest.h>

#include "Classes/Context/ApplicationContext.hpp"
#include "Classes/QXResponses/QXProfileResponses.hpp"
#include "Classes/QXResponses/QXVideoPlaybackResponses.hpp"
#include "Tests/Classes/Session/SessionTestEnvironment.hpp"

namespace nqv::session_testing {
namespace {

// Shares the session test setup, with no members of its own.
class QXSessionPlaybackAndAccountTest : public SessionTest {};

// The value under a path of nested entries of a document reply, or null.
nlohmann::json entryAt(const NQVNetworkingResponsePtr& response, std::initializer_list<const char*> path) {
    // A null response, or a body with no JSON form, yields null.
    const nlohmann::json* node = response ? response->bodyJSON() : nullptr;
    for (const char* key : path) {
        // Any missing step or non-object node yields JSON null, so callers can compare with a
        // string without checking first. For {"body":"x"} and the path body, errors, the result is
        // null.
        if (!node || !node->is_object() || !node->contains(key)) return nullptr;
        node = &(*node)[key];
    }
    // With an empty path, the whole body is returned.
    return node ? *node : nlohmann::json();
}

// The chain resolves only if each step does, and the recorded paths prove the order of the four
// requests: token registration, activation, the MOBILE device session, then the start for
// affiliate CABLECO, user U1 and the video.
TEST_F(QXSessionPlaybackAndAccountTest, AFullPlayRegistersTheDeviceThenTheDeviceSessionThenStarts) {
    auto context = ApplicationContext::make();
    auto session = signedInSession();
    auto play = session->registerDevice()
                    .then([context](const std::shared_ptr<QXUserProfileResponse>&) { return context->deviceSession(); })
                    .then([session](const QXDeviceSessionPtr&) { return session->startVideo("VK-E201"); });
    auto result = settle(play);
    ASSERT_FALSE(result.error);
    ASSERT_TRUE(result.value);

    std::vector<std::string> paths;
    for (const auto& request : server->requests()) paths.push_back(request.path);
    EXPECT_EQ(paths, (std::vector<std::string>{"/qx/NQV/device/registertoken", "/qx/NQV/device/activate",
                                               "/qx/NQV/device/session/MOBILE", "/qx/NQV/playback/start/CABLECO/U1/VK-E201"}));
    auto start = requestsTo("/playback/start/CABLECO/U1/VK-E201").at(0);
    // Only the presence of each parameter is checked, so "networkCode=" and "deviceSerialNumber="
    // may carry empty values.
    for (const char* part : {"serviceCode=NQV", "cdn=LEVEL3", "networkCode=", "deviceCode=IPHONE", "deviceSerialNumber="}) {
        EXPECT_NE(start.query.find(part), std::string::npos) << part << " in " << start.query;
    }
}

// Without an affiliate, and then without any user, each call is rejected before anything is sent.
// requestCount stays zero across all four calls.
TEST_F(QXSessionPlaybackAndAccountTest, StartWithoutAProviderIsRefusedWithoutARequest) {
    auto session = signedInSession();
    session->currentUser()->setAffiliate(nullptr);
    EXPECT_TRUE(settle(session->startVideo("VK")).error);
    session->setCurrentUser(nullptr);
    EXPECT_TRUE(settle(session->startVideo("VK")).error);
    EXPECT_TRUE(settle(session->changePin(1, 2)).error);
    EXPECT_TRUE(settle(session->forgotPin()).error);
    EXPECT_EQ(server->requestCount(), 0u);
}

TEST_F(QXSessionPlaybackAndAccountTest, KeepAliveAndStop) {
    auto session = signedInSession();
    // keepalive is a POST with an empty body. stop is a GET whose query carries the service,
    // device and serial number.
    EXPECT_FALSE(settle(session->qxstKeepAlive()).error);
    EXPECT_FALSE(settle(session->stopVideo()).error);
    auto keepAlive = requestsTo("/qx/NQV/playback/keepalive").at(0);
    EXPECT_EQ(keepAlive.method, "POST");
    EXPECT_EQ(keepAlive.body, "");
    auto stop = requestsTo("/qx/NQV/playback/stop").at(0);
    EXPECT_EQ(stop.method, "GET");
    for (const char* part : {"serviceCode=NQV", "deviceCode=IPHONE", "deviceSerialNumber="}) {
        EXPECT_NE(stop.query.find(part), std::string::npos) << part;
    }
    // A service error rejects the typed calls.
    replyWith("POST", "/qx/NQV/playback/keepalive",
              R"({"response":{"responseType":"ERROR","body":{"@xsi.type":"errorResponse",
                  "errors":{"errorInfo":{"code":"7","message":"Session over."}}}}})");
    // An ERROR reply with an errorResponse body rejects this typed call instead of resolving with
    // the document.
    auto refused = settle(session->qxstKeepAlive());
    ASSERT_TRUE(refused.error);
    EXPECT_EQ(refused.error->code, 2125121001);
}

// changePin resolves with the reply document even when it says ERROR. The cases run in order
// against the server's stored PIN: a wrong old PIN fails, a missing new PIN fails, 1234 → 42
// succeeds, and 42 → 5678 succeeds only because the previous case changed the PIN.
TEST_F(QXSessionPlaybackAndAccountTest, ChangePinDeliversOkOrErrorDocuments) {
    auto session = signedInSession();
    struct Case {
        std::optional<std::int64_t> oldPin;
        std::optional<std::int64_t> newPin;
        const char* responseType;
    };
    // The stand-in's viewer starts with PIN 1234.
    for (const auto& c : {Case{1111, 5678, "ERROR"}, Case{1234, std::nullopt, "ERROR"}, Case{1234, 42, "OK"},
                          Case{42, 5678, "OK"}}) {
        auto result = settle(session->changePin(c.oldPin, c.newPin));
        ASSERT_FALSE(result.error) << "a refusal is a document, not a failure";
        EXPECT_EQ(entryAt(result.value, {"responseType"}), c.responseType);
        if (std::string(c.responseType) == "ERROR") {
            EXPECT_TRUE(entryAt(result.value, {"body", "errors", "errorInfo", "message"}).is_string());
        }
    }
    // Request index 2 is the 1234 → 42 case. Its body is XML under <root>, with uppercase element
    // names and the user key as TKEY.
    auto request = requestsTo("/qx/NQV/profile/pin/change/IPHONE").at(2);
    for (const char* part : {"<root>", "<OLD_PIN>1234</OLD_PIN>", "<NEW_PIN>42</NEW_PIN>", "<TKEY>U1</TKEY>",
                             "<SERVICE_CODE>NQV</SERVICE_CODE>", "<DEVICE_CODE>IPHONE</DEVICE_CODE>"}) {
        EXPECT_NE(request.body.find(part), std::string::npos) << part << " in " << request.body;
    }
    // Request index 1 is the case with no new PIN.
    EXPECT_NE(requestsTo("/qx/NQV/profile/pin/change/IPHONE").at(1).body.find("<NEW_PIN></NEW_PIN>"), std::string::npos)
        << "a missing PIN travels as the empty text";
}

TEST_F(QXSessionPlaybackAndAccountTest, ParentalControlsAndForgottenPin) {
    auto session = signedInSession();
    // The stand-in checks the viewer's PIN (1234 at first).
    auto saved = settle(session->saveParentalControls({{"userRequest", {{"tkey", "U1"}, {"masterPin", 1234}}}}));
    EXPECT_EQ(entryAt(saved.value, {"responseType"}), "OK");
    EXPECT_NE(requestsTo("/profile/parentalcontrols").at(0).body.find("<userRequest>"), std::string::npos);

    // The replacement reply is XML. entryAt still reads it by the same paths, so the XML reply is
    // decoded into the same JSON shape, and the refusal still arrives as a document.
    replyWith("POST", "/qx/NQV/profile/parentalcontrols",
              "<response><responseType>ERROR</responseType><body><errors><errorInfo><message>No.</message>"
              "</errorInfo></errors></body></response>",
              "text/xml");
    auto refused = settle(session->saveParentalControls({{"userRequest", {{"tvRating", "X"}}}}));
    ASSERT_FALSE(refused.error);
    EXPECT_EQ(entryAt(refused.value, {"responseType"}), "ERROR");
    EXPECT_EQ(entryAt(refused.value, {"body", "errors", "errorInfo", "message"}), "No.");

    // forgotPin sends a POST with the user key U1 in the path.
    auto forgot = settle(session->forgotPin());
    EXPECT_EQ(entryAt(forgot.value, {"responseType"}), "OK");
    auto request = requestsTo("/qx/NQV/profile/pin/forgot/U1").at(0);
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.body, "") << "the viewer and service travel in the URL only";
}

TEST_F(QXSessionPlaybackAndAccountTest, AccountCallsAndEntitlement) {
    auto session = signedInSession();
    const nlohmann::json registration = {
        {"userRequest", {{"displayName", "viewer2"}, {"emailAddress", "a@b.example"}, {"affiliateCode", "CABLECO"}, {"serviceCode", "NQV"}}}};
    // registerUser sends the given JSON unchanged, as the parsed request body shows, and resolves
    // with a QXUserProfileResponse.
    auto registered = settle(session->registerUser(registration));
    EXPECT_TRUE(std::dynamic_pointer_cast<QXUserProfileResponse>(registered.value));
    EXPECT_EQ(nlohmann::json::parse(requestsTo("/profile/register").at(0).body), registration);
    // A body without "userRequest" is rejected.
    EXPECT_TRUE(settle(session->registerUser({{"email", "a@b.example"}}))
                    .error) << "a body without a registration record is refused";
    EXPECT_FALSE(settle(session->updateUserProfile(
                             {{"userRequest", {{"tkey", "U1"}, {"displayName", "viewer1"}, {"city", "Springfield"}}}}))
                     .error);
    // updateUserProfile applies the same rule.
    EXPECT_TRUE(settle(session->updateUserProfile({{"city", "Springfield"}})).error)
        << "a body without the viewer's record is refused";

    // Entitlement is a static call with no session. Its parameters travel form-encoded
    // ("spc=abc"), and it resolves with the reply text as the token.
    auto entitlement = settle(QXSession::loadEntitlementWithParameters({{"spc", "abc"}}));
    ASSERT_FALSE(entitlement.error);
    EXPECT_EQ(entitlement.value, "ENTITLEMENT-TOKEN-1");
    EXPECT_EQ(requestsTo("/qx/NQV/drm/entitlement").at(0).body, "spc=abc");
}

}  // namespace
}  // namespace nqv::session_testing
