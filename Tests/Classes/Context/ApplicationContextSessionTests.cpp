// The context's viewer operations against the stand-in: automatic sign-in at start, new
// sessions, sign-out, profile refresh and the provider and country loads.

#include <functional>

#include <gtest/gtest.h>

#include "Classes/Context/ApplicationContext.hpp"
#include "Classes/Login/LoginTaskManager.hpp"
#include "Platform/Foundation/Precondition.hpp"
#include "Platform/Foundation/SystemLog.hpp"
#include "Tests/Classes/Session/SessionTestEnvironment.hpp"
#include "Tests/Support/OtherThread.hpp"

namespace nqv::session_testing {
namespace {

// `TearDown` clears the step factory before the base teardown, so steps installed by one test
// never reach the next.
class ApplicationContextSessionTest : public SessionTest {
protected:
    void TearDown() override {
        LoginTaskManager::setStepFactory({});
        SessionTest::TearDown();
    }
};

// A sign-in step that signs the stand-in's viewer in at once (the real screens come later).
class SignInAsViewerStep : public LoginTask {
public:
    std::string name() const override { return "signInAsViewer"; }
    // Signs the viewer in as U1 with affiliate CABLECO, the affiliate used by the login and
    // registration paths in the tests below. The user is set on the context before `onComplete`
    // reports the step done.
    void execute() override {
        auto user = std::make_shared<UserDataModel>();
        user->setTkey(std::string("U1"));
        auto affiliate = std::make_shared<AffiliateDataModel>();
        affiliate->setCode(std::string("CABLECO"));
        user->setAffiliate(affiliate);
        context()->setUser(user);
        onComplete();
    }
};

// Cancels the whole task manager instead of completing. The flow then ends with the `com.nqv`
// error checked in `FlowsThatEndWithoutAViewer`.
class CancelStep : public LoginTask {
public:
    std::string name() const override { return "cancel"; }
    void execute() override { taskManager()->cancel(); }
};

TEST_F(ApplicationContextSessionTest, StartUpWithAStoredTokenSignsIn) {
    // The token is saved before the context is made, so auto sign-in finds it without registering
    // the device again.
    QXSessionUtils::saveDeviceRegistrationToken(storedToken());
    auto context = ApplicationContext::make();
    struct Seen {
        bool value;
        bool onMainThread;
        bool hadSession;
    };
    std::vector<Seen> seen;
    // The observer hears the current value first (false), then the change. It also records the
    // thread and whether the session was already set. The subscription must stay alive for the
    // whole test.
    auto subscription = context->signedIn().observe([&](bool value) {
        seen.push_back({value, platform::isMainThread(), context->session() != nullptr});
    });

    auto result = settle(context->attemptAutoLogin());
    ASSERT_FALSE(result.error);
    ASSERT_TRUE(result.value);
    EXPECT_EQ(context->session(), result.value);
    EXPECT_TRUE(context->isSignedIn());
    // Exactly two notifications: the initial false and one true, with no repeat.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_FALSE(seen[0].value);
    EXPECT_TRUE(seen[1].value);
    EXPECT_TRUE(seen[1].onMainThread);
    EXPECT_TRUE(seen[1].hadSession) << "the session is set before observers hear of it";

    // After the sign-in the watchlist is loaded with the device session.
    EXPECT_TRUE(platform::RunLoop::main().runUntil([] { return !requestsTo("/user/U1/watchlist").empty(); }));
    // Keeps only the six services of interest, in the order the server received them; other
    // requests are skipped. The expected order is error definitions, provider list, login,
    // profile, device session, then watchlist.
    std::vector<std::string> order;
    for (const auto& request : server->requests()) {
        for (const char* service : {"/affiliate/errordefinitions", "/affiliate/list/IPHONE", "/login/mobile/CABLECO",
                                    "/profile/get/IPHONE", "/device/session/MOBILE", "/user/U1/watchlist"}) {
            if (request.path.ends_with(service)) order.push_back(service);
        }
    }
    EXPECT_EQ(order, (std::vector<std::string>{"/affiliate/errordefinitions", "/affiliate/list/IPHONE",
                                               "/login/mobile/CABLECO", "/profile/get/IPHONE", "/device/session/MOBILE",
                                               "/user/U1/watchlist"}));
    EXPECT_TRUE(requestsTo("/device/registertoken").empty()) << "a stored token needs no new registration";

    // Signed in: a viewer is there at once, with no flow.
    EXPECT_EQ(settle(context->requireUser()).value, context->session());
    // No login flow ran, so no task queue was created.
    EXPECT_FALSE(context->loginTaskQueue());
}

TEST_F(ApplicationContextSessionTest, StartUpWithoutATokenStaysSignedOut) {
    auto context = ApplicationContext::make();
    // With no stored token the result has neither a value nor an error; nothing is tried.
    auto result = settle(context->attemptAutoLogin());
    EXPECT_FALSE(result.error);
    EXPECT_FALSE(result.value);
    EXPECT_FALSE(context->isSignedIn());
    EXPECT_TRUE(requestsTo("/login/mobile/CABLECO").empty());
}

TEST_F(ApplicationContextSessionTest, ARefusedStartUpSignInLeavesTheViewerSignedOut) {
    QXSessionUtils::saveDeviceRegistrationToken(storedToken());
    // A login reply that carries an affiliate error code counts as a refusal, even though the
    // request itself succeeds.
    replyWith("POST", "/qx/NQV/login/mobile/CABLECO",
              R"({"clientLoginRequest":{"affiliateErrorCode":"AFF001","affiliateErrorMessage":"Not authorised."}})");
    auto context = ApplicationContext::make();
    auto result = settle(context->attemptAutoLogin());
    EXPECT_TRUE(result.error);
    EXPECT_FALSE(context->isSignedIn());
    EXPECT_FALSE(context->session());
    // The refusal is shown to the viewer as exactly one alert.
    EXPECT_EQ(platform::ui::AlertCenter::shared().count(), 1u);
}

TEST_F(ApplicationContextSessionTest, SignInThroughTheFlowRegistersTheDevice) {
    // The factory receives a bool and returns the steps for each flow; here there is one step that
    // signs in at once.
    LoginTaskManager::setStepFactory([](bool) { return std::vector<LoginTaskPtr>{std::make_shared<SignInAsViewerStep>()}; });
    auto context = ApplicationContext::make();
    auto session = settle(context->requireUserForPlayback()).value;
    ASSERT_TRUE(session);
    EXPECT_TRUE(context->isSignedIn());
    ASSERT_TRUE(context->loginTaskQueue());
    // Signing in for playback marks playback as pending in the flow's login model and asks for the
    // intro screen.
    EXPECT_TRUE(context->loginTaskQueue()->loginModel()->playbackPending());
    EXPECT_TRUE(context->loginTaskQueue()->useIntroScreen());
    EXPECT_TRUE(platform::RunLoop::main().runUntil([] {
        // The store writes field by field: wait for the last one.
        auto stored = QXSessionUtils::loadRegisterDeviceToken();
        return stored && stored->affiliateCode;
    }));
    // The stored registration carries the affiliate code of the viewer who signed in.
    EXPECT_EQ(QXSessionUtils::loadRegisterDeviceToken()->affiliateCode, "CABLECO");
}

TEST_F(ApplicationContextSessionTest, FlowsThatEndWithoutAViewer) {
    auto context = ApplicationContext::make();
    LoginTaskManager::setStepFactory([](bool) { return std::vector<LoginTaskPtr>{std::make_shared<CancelStep>()}; });
    auto cancelled = settle(context->signIn());
    ASSERT_TRUE(cancelled.error);
    EXPECT_EQ(cancelled.error->domain, "com.nqv");
    // A cancelled flow rejects with this fixed domain and code. A plain `signIn` does not use the
    // intro screen, unlike `requireUserForPlayback`.
    EXPECT_EQ(cancelled.error->code, 2125121000);
    EXPECT_FALSE(context->loginTaskQueue()->useIntroScreen());

    // A flow with no steps ends with no viewer: nobody is signed in, nothing breaks.
    LoginTaskManager::setStepFactory({});
    auto empty = settle(context->requireUser());
    EXPECT_FALSE(empty.error);
    EXPECT_FALSE(empty.value);
    EXPECT_FALSE(context->isSignedIn());
}

TEST_F(ApplicationContextSessionTest, SignOutAndRefresh) {
    auto context = ApplicationContext::make();
    // While signed out, `signOut` succeeds with no effect, `refreshUser` fails, and `loadUser`
    // gives no viewer.
    EXPECT_FALSE(settle(context->signOut()).error) << "signing out when signed out does nothing";
    EXPECT_TRUE(settle(context->refreshUser()).error) << "no session to refresh";
    EXPECT_FALSE(settle(context->loadUser()).value);

    installProviders();
    auto session = signedInSession();
    session->currentUser()->setParentalControlsPIN(1234);
    // `processNewSession` takes an existing session, so no sign-in request is needed.
    context->processNewSession(session);
    EXPECT_EQ(settle(context->loadUser()).value, session);
    // The refresh reloads the profile from the server (username viewer1) but keeps the locally set
    // parental controls PIN.
    auto refreshed = settle(context->refreshUser());
    ASSERT_FALSE(refreshed.error);
    EXPECT_EQ(refreshed.value, session);
    EXPECT_EQ(session->currentUser()->parentalControlsPIN(), 1234) << "the PIN survives the reload";
    EXPECT_EQ(session->currentUser()->username(), "viewer1") << "the fresh profile";

    // The token is saved just before sign-out to show that sign-out removes it.
    QXSessionUtils::saveDeviceRegistrationToken(storedToken());
    EXPECT_FALSE(settle(context->signOut()).error);
    EXPECT_FALSE(context->isSignedIn());
    EXPECT_FALSE(context->session());
    EXPECT_FALSE(QXSessionUtils::loadRegisterDeviceToken());
}

TEST_F(ApplicationContextSessionTest, SignInOperationsRefuseOtherThreadsAndLeaveTheViewerAlone) {
    auto context = ApplicationContext::make();
    installProviders();
    auto session = signedInSession();
    // Signed in without the device check a new session starts: its reply would outlive the test.
    context->setSession(session);
    context->setSignedIn(true);
    struct Case {
        const char* name;
        std::function<void()> call;
    };
    // Every viewer operation is listed, including `processNewSession` and `attemptAutoLogin`,
    // which have their own tests above.
    const Case cases[] = {
        {"requireUser", [&] { context->requireUser(); }},
        {"signIn", [&] { context->signIn(); }},
        {"requireUserForPlayback", [&] { context->requireUserForPlayback(); }},
        {"processNewSession", [&] { context->processNewSession(signedInSession()); }},
        {"attemptAutoLogin", [&] { context->attemptAutoLogin(); }},
        {"refreshUser", [&] { context->refreshUser(); }},
        {"signOut", [&] { context->signOut(); }},
    };
    // Captures the precondition messages logged while each call runs off the main thread.
    platform::ScopedLogCapture log;
    for (const auto& each : cases) {
        // The helper runs the call on another thread and returns the precondition message. Each
        // call must fail on the `isMainThread()` check.
        EXPECT_EQ(nqv::testing::preconditionFailureOnAnotherThread(each.call), "Invalid parameter not satisfying: isMainThread()")
            << each.name;
    }
    // A refused call changes nothing: the same session and the signed-in flag remain.
    EXPECT_EQ(context->session(), session);
    EXPECT_TRUE(context->isSignedIn());
}

TEST_F(ApplicationContextSessionTest, ProvidersAndCountriesLoadOnce) {
    auto context = ApplicationContext::make();
    platform::ScopedLogCapture log;
    // Loading providers also loads the country list and the error definitions, so both can be read
    // synchronously below.
    auto providers = settle(context->loadAffiliates()).value;
    ASSERT_EQ(providers.size(), 2u);
    EXPECT_EQ(providers[0]->name(), "Cable Co");
    EXPECT_EQ(providers[1]->name(), "Sat Co");
    EXPECT_TRUE(log.contains("loadAffiliates complete."));
    auto countries = QXCountryExtensions::countries();
    ASSERT_EQ(countries.size(), 2u);
    EXPECT_EQ(countries[0]->name, "Brazil");
    EXPECT_EQ(AffiliateErrorListDataModel::errorForCode(std::string("AFF001"))->title(), "Not authorised");

    // Clearing the recorded requests makes the count below cover only the second loads.
    server->clearRequests();
    EXPECT_EQ(settle(context->loadAffiliates()).value.size(), 2u);
    EXPECT_EQ(settle(context->loadCountries()).value.size(), 2u);
    EXPECT_EQ(server->requestCount(), 0u) << "both lists are kept";
}

}  // namespace
}  // namespace nqv::session_testing
