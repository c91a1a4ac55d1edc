// The sign-in flow against the stand-in: the chain of steps on the root screen's form sheet,
// the provider's login page in the web view, and each result the page can give.

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "Categories/NSError+NQV.hpp"
#include "Classes/Login/LoginTaskManager.hpp"
#include "Classes/QXResponses/QXAffiliateResponses.hpp"
#include "Classes/QXResponses/QXCountry+Extensions.hpp"
#include "Classes/Session/QXSession.hpp"
#include "Classes/Session/ProviderLoginCredentials.hpp"
#include "Classes/ViewControllers/SignIn/SignInSteps.hpp"
#include "Classes/ViewControllers/UserProfile/AffiliateSelectionViewModel.hpp"
#include "Classes/ViewControllers/UserProfile/AffiliatesViewController.hpp"
#include "Classes/ViewControllers/UserProfile/CountrySelectionViewController.hpp"
#include "Classes/ViewControllers/UserProfile/LoginIntroViewController.hpp"
#include "Classes/ViewControllers/UserProfile/GetNewVerificationPINViewController.hpp"
#include "Classes/ViewControllers/UserProfile/LoginWebViewController.hpp"
#include "Classes/ViewControllers/UserProfile/RegistrationSuccessViewController.hpp"
#include "Classes/ViewControllers/UserProfile/RegistrationViewController.hpp"
#include "Classes/ViewControllers/UserProfile/VerificationViewController.hpp"
#include "Tools/StandIn/SessionServices.hpp"
#include "Tools/StandIn/StandInServer.hpp"
#include "Platform/Foundation/FileLocations.hpp"
#include "Platform/Foundation/SecureStore.hpp"
#include "Platform/Foundation/SystemLog.hpp"
#include "Platform/Foundation/UserDefaults.hpp"
#include "Platform/UIKit/NavigationController.hpp"
#include "Platform/UIKit/NavigationItem.hpp"
#include "Platform/UIKit/ProgressOverlay.hpp"
#include "Tests/Classes/ViewControllers/ShellHarness.hpp"

namespace nqv {
namespace {

using testing::ShellHarness;

class SignInFlowTest : public ::testing::Test {
protected:
    // Runs after `shell` is built, since members are constructed before the constructor body. The
    // flow is therefore installed against a harness that is already on screen.
    SignInFlowTest() { installSignInFlow(); }
    ~SignInFlowTest() override {
        // A flow a test leaves open is cancelled, so that its screens let go of the context.
        if (auto flow = shell.context->loginTaskQueue(); flow && !flow->isFinished()) flow->cancel();
        shell.settle();
        // The step factory and presenter are static settings. They are cleared so no later test
        // inherits them; `shell` itself is destroyed only after this body.
        LoginTaskManager::setStepFactory(nullptr);
        LoginTaskManager::setPresenter(nullptr);
    }

    // Runs the main queue until the condition holds (pages come over loopback).
    void settleUntil(const std::function<bool()>& condition) {
        // runUntil keeps polling the lambda, and each poll settles the shell before testing the
        // condition. The test fails if the condition is still false after 20 (the same limit the
        // harness uses for requests); a final settle lets the work the last poll started finish.
        ASSERT_TRUE(platform::RunLoop::main().runUntil([&] {
            shell.settle();
            return condition();
        }, 20));
        shell.settle();
    }

    // The flow's screens sit on a navigation controller presented over the root. The result is
    // null when nothing, or something else, is presented.
    std::shared_ptr<platform::ui::NavigationController> formSheet() const {
        return std::dynamic_pointer_cast<platform::ui::NavigationController>(shell.root->presentedViewController());
    }
    template <typename Screen>
    std::shared_ptr<Screen> top() const {
        auto sheet = formSheet();
        return sheet ? std::dynamic_pointer_cast<Screen>(sheet->topViewController()) : nullptr;
    }

    // Starts a flow and waits for its first screen.
    void start(bool intro) {
        // With the introduction the flow comes from requireUser, and the first screen is
        // LoginIntroViewController. Without it the flow comes from signIn and starts at country
        // selection.
        auto promise = intro ? shell.context->requireUser() : shell.context->signIn();
        // The outcome is stored in `delivered` or `failure`, which the tests poll and then check.
        promise.done([this](const QXSessionPtr& session) { delivered = session; },
                     [this](const platform::ErrorPtr& error) { failure = error; });
        settleUntil([&] { return formSheet() != nullptr; });
    }

    // From the country list to the provider's page, which has loaded.
    std::shared_ptr<LoginWebViewController> openProviderPage(const std::string& countryCode, const std::string& providerCode) {
        // Each stage waits for its view model's list to load, then sets the selection whose code
        // matches; the selection, not a tap, moves the flow on. A code that is missing from the
        // list leaves the selection unset, so the next top<> check fails and nullptr is returned.
        auto countries = top<CountrySelectionViewController>();
        EXPECT_TRUE(countries);
        if (!countries) return nullptr;
        settleUntil([&] { return !countries->viewModel()->countries().empty(); });
        for (const auto& country : countries->viewModel()->countries()) {
            if (country->code == countryCode) countries->viewModel()->selectedCountry().set(country);
        }
        // Settling lets the provider list be pushed before it is looked up.
        shell.settle();
        auto providers = top<AffiliatesViewController>();
        EXPECT_TRUE(providers);
        if (!providers) return nullptr;
        settleUntil([&] { return !providers->viewModel()->affiliates().empty(); });
        for (const auto& affiliate : providers->viewModel()->affiliates()) {
            if (affiliate->code() == providerCode) providers->viewModel()->selectedAffiliate().set(affiliate);
        }
        auto web = top<LoginWebViewController>();
        EXPECT_TRUE(web);
        if (!web) return nullptr;
        // The page counts as ready once the web view has a document and is no longer loading.
        settleUntil([&] { return web->webView()->document() && !web->webView()->isLoading(); });
        return web;
    }

    void submit(LoginWebViewController& web, const std::string& user, const std::string& password) {
        // Fills the fields of the form named f and submits it by script. nlohmann::json dump turns
        // each value into a quoted script string: viewer becomes "viewer", and quotes or
        // backslashes inside are escaped.
        web.webView()->evaluateScript("document.f.j_username.value = " + nlohmann::json(user).dump() +
                                          "; document.f.j_password.value = " + nlohmann::json(password).dump() +
                                          "; document.f.submit();",
                                      nullptr);
        // A success ends the flow, which dismisses the form sheet and clears the page.
        settleUntil([&] { return delivered != nullptr || (!web.webView()->isLoading() && web.webView()->request() &&
                                 web.webView()->request()->url.find("afflogin") != std::string::npos); });
    }

    ShellHarness shell;
    QXSessionPtr delivered;
    platform::ErrorPtr failure;
};

TEST(SignInStepsTest, TheChainHasItsStepsInOrder) {
    std::vector<std::string> names;
    // With the introduction the chain has eight steps in this order. Without it the introduction
    // step is dropped and the chain starts at country selection.
    for (const auto& step : makeSignInSteps(true)) names.push_back(step->name());
    EXPECT_EQ(names, (std::vector<std::string>{"INTRODUCTION", "COUNTRY_SELECTION", "AFFILIATE_SELECTION",
                                               "AFFILIATE_LOGIN", "REGISTRATION", "VERIFICATION",
                                               "REGISTRATION SUCCESS", "SET PARENTAL CONTROLS"}));
    EXPECT_EQ(makeSignInSteps(false).front()->name(), "COUNTRY_SELECTION");
}

TEST_F(SignInFlowTest, TheFormSheetOpensWithTheFirstScreen) {
    start(true);
    auto sheet = formSheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->modalPresentationStyle(), platform::ui::ModalPresentationStyle::FormSheet);
    // The sheet asks for 500 by 500 points as its preferred content size.
    EXPECT_EQ(sheet->preferredContentSize().width, 500);
    EXPECT_EQ(sheet->preferredContentSize().height, 500);
    auto intro = top<LoginIntroViewController>();
    ASSERT_TRUE(intro);
    intro->signInPressed();
    shell.settle();
    EXPECT_TRUE(top<CountrySelectionViewController>());
    // Pressing Sign In pushes country selection above the intro, so the stack holds two screens.
    EXPECT_EQ(sheet->viewControllers().size(), 2u);
}

TEST_F(SignInFlowTest, SuccessSignsTheViewerIn) {
    start(false);
    auto web = openProviderPage("US", "CABLECO");
    ASSERT_TRUE(web);
    EXPECT_NE(web->webView()->pageText().find("CABLECO sign-in"), std::string::npos);
    submit(*web, "viewer", "secret");
    settleUntil([&] { return delivered != nullptr || failure != nullptr; });
    // gtest only evaluates the streamed message when the assertion fails, that is, when `failure`
    // is set. The dereference therefore never sees null.
    ASSERT_FALSE(failure) << failure->localizedDescription();
    EXPECT_TRUE(shell.context->isSignedIn());
    ASSERT_TRUE(delivered->currentUser());
    ASSERT_TRUE(delivered->currentUser()->affiliate());
    // The provider's account token from the sign-in must reach the session's current user.
    EXPECT_EQ(delivered->currentUser()->affiliate()->token(), std::optional<std::string>("ACC-CABLECO-1"));
    EXPECT_FALSE(formSheet()) << "the form sheet is dismissed";
    // A successful sign-in also sets the hasLoggedInOnce flag in user defaults.
    EXPECT_TRUE(platform::UserDefaults::standard().boolForKey("hasLoggedInOnce"));
}

TEST_F(SignInFlowTest, ProviderErrorsStayOnThePageWithTheirAlert) {
    struct Case {
        const char* user;
        const char* message;
    } cases[] = {{"error", "SI-401 :: The user name or password is not correct."}, {"fail", " :: An unknown error occurred"}};
    start(false);
    auto web = openProviderPage("US", "CABLECO");
    ASSERT_TRUE(web);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.user);
        // Alerts are reset for each case, so visibleAlert shows only the alert from this
        // submission.
        platform::ui::AlertCenter::shared().resetForTesting();
        // viewWillAppear is called as if the screen came back, and the page is waited on until it
        // has loaded again before the next submission.
        web->viewWillAppear(false);
        settleUntil([&] { return !web->webView()->isLoading() && web->webView()->document(); });
        submit(*web, c.user, "pw");
        auto alert = platform::ui::AlertCenter::shared().visibleAlert();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->title(), "ERROR");
        EXPECT_EQ(alert->message(), c.message);
        EXPECT_EQ(top<LoginWebViewController>(), web);
        EXPECT_FALSE(delivered);
        // After an error, the login status stays false and the web screen stays on top.
        EXPECT_FALSE(web->viewModel()->loginStatus().value());
    }
}

TEST_F(SignInFlowTest, CancelAtEachScreenRejectsWithTheCancellation) {
    // Rounds 0 to 3 cancel on the intro, the country list, the provider list (reached by going
    // back from the page) and the provider page. Each round starts a new flow and clears the
    // results from the last one.
    for (int screen = 0; screen < 4; ++screen) {
        SCOPED_TRACE(screen);
        delivered = nullptr;
        failure = nullptr;
        start(true);
        std::shared_ptr<WEVLoginViewController> current = top<LoginIntroViewController>();
        if (screen >= 1) {
            top<LoginIntroViewController>()->signInPressed();
            shell.settle();
            current = top<CountrySelectionViewController>();
        }
        // Rounds 2 and 3 both open the provider page. Round 2 then steps back to the provider
        // list.
        if (screen >= 2) current = openProviderPage("US", "CABLECO");
        if (screen == 2) {
            // Back to the provider list from the page.
            std::static_pointer_cast<LoginWebViewController>(current)->chooseProviderPressed();
            shell.settle();
            current = top<AffiliatesViewController>();
        }
        ASSERT_TRUE(current);
        current->cancelPressed();
        shell.settle();
        ASSERT_TRUE(failure);
        // The rejection must be a cancellation, the sheet must be gone and nobody may be signed
        // in.
        EXPECT_TRUE(nqv_wasCanceled(failure));
        EXPECT_FALSE(formSheet());
        EXPECT_FALSE(shell.context->isSignedIn());
    }
}

TEST_F(SignInFlowTest, APageOnAnotherHostCannotSignTheViewerIn) {
    start(false);
    auto web = openProviderPage("US", "CABLECO");
    ASSERT_TRUE(web);
    // The same server under another name: not the configured login host.
    auto elsewhere = shell.standIn.server().urlFor("/apps/profile/rest/profileService/afflogin?result=success");
    const auto at = elsewhere.find("127.0.0.1");
    ASSERT_NE(at, std::string::npos);
    elsewhere.replace(at, 9, "localhost");
    platform::net::URLRequest request;
    request.url = elsewhere;
    web->webView()->loadRequest(request);
    // The page text is polled for a marker, so the loaded result page really arrived before the
    // checks run.
    settleUntil([&] { return !web->webView()->isLoading() && web->webView()->pageText().find("clientLoginRequest") != std::string::npos; });
    EXPECT_FALSE(delivered);
    // Even a success result from that host signs nobody in, and the page stays on top.
    EXPECT_FALSE(web->viewModel()->loginStatus().value());
    EXPECT_EQ(top<LoginWebViewController>(), web);
}

TEST(LoginWebViewModelTest, PagesOfTheServiceAndOthers) {
    testing::FreshProcess process;
    testing::StandInFixture standIn;
    // The base URL ends with "/", so the paths below are appended without a leading slash.
    const auto base = standIn.server().urlFor("/");
    auto url = [](const std::string& text) { return *platform::URL::parse(text); };
    auto vip = std::make_shared<AffiliateDataModel>();
    vip->setCode(std::string("NQV"));
    LoginWebViewModel model;
    model.setAffiliate(vip);
    // Credentials may only be filled into the exact login path on the configured host. An extra
    // path segment, another host name or another server is refused.
    EXPECT_TRUE(model.mayFillCredentialsInto(url(base + "apps/acm/login/acmLogin")));
    EXPECT_FALSE(model.mayFillCredentialsInto(url(base + "apps/acm/login/acmLogin/extra")));
    std::string otherHost = base;
    otherHost.replace(otherHost.find("127.0.0.1"), 9, "localhost");
    EXPECT_FALSE(model.mayFillCredentialsInto(url(otherHost + "apps/acm/login/acmLogin")));
    EXPECT_FALSE(model.mayFillCredentialsInto(url("https://login.elsewhere.example/apps/acm/login/acmLogin")));
    // Sign-in results are read from any path that holds the afflogin path on the configured host,
    // even with text before and after it. Other hosts and other paths are refused.
    EXPECT_TRUE(LoginWebViewModel::mayReadSignInResultFrom(url(base + "x/apps/profile/rest/profileService/afflogin/y")));
    EXPECT_FALSE(LoginWebViewModel::mayReadSignInResultFrom(url(otherHost + "apps/profile/rest/profileService/afflogin")));
    EXPECT_FALSE(LoginWebViewModel::mayReadSignInResultFrom(url(base + "web/welcome.html")));

    auto other = std::make_shared<AffiliateDataModel>();
    other->setCode(std::string("nqv"));
    model.setAffiliate(other);
    // The provider code is compared case by case: the lower-case code counts as a different
    // provider.
    EXPECT_FALSE(model.mayFillCredentialsInto(url(base + "apps/acm/login/acmLogin"))) << "not the service's provider";
}

TEST(LoginWebViewModelTest, RememberedCredentialsGoIntoScriptsAsStringLiterals) {
    testing::FreshProcess process;
    // The saved name holds both quote kinds, and the password ends in a backslash. Each script
    // must wrap its value in double quotes, escape the double quote as \", leave single quotes as
    // they are and double the backslash, so the value cannot end the string literal early.
    ProviderLoginCredentials::save({"a'b\"c", "p');alert(1);//\\"});
    auto scripts = LoginWebViewModel::credentialFillScripts();
    ASSERT_EQ(scripts.size(), 2u);
    EXPECT_EQ(scripts[0], "setNQVName(\"a'b\\\"c\")");
    EXPECT_EQ(scripts[1], "setNQVPass(\"p');alert(1);//\\\\\")");
    ProviderLoginCredentials::remove();
    // With the credentials removed, no fill scripts are produced at all.
    EXPECT_TRUE(LoginWebViewModel::credentialFillScripts().empty());
}

TEST_F(SignInFlowTest, ThePasswordIsRememberedOnlyInTheSecureStore) {
    // The password is unusual, so any copy of it found in a log line or a file comes from this
    // run.
    const std::string password = "Pa55-unique-7731";
    platform::ScopedLogCapture log;
    start(false);
    auto web = openProviderPage("US", "CABLECO");
    ASSERT_TRUE(web);
    // The service's own provider, on the service's own login page.
    web->viewModel()->affiliate()->setCode(std::string("NQV"));
    submit(*web, "viewer", password);
    // The credentials are already stored by the time submit returns.
    auto stored = ProviderLoginCredentials::load();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->password, password);
    // No captured log line may contain the password.
    for (const auto& line : log.lines()) EXPECT_EQ(line.find(password), std::string::npos) << line;
    const auto secureStore = platform::SecureStore::defaultDirectory();
    // Walks every regular file under the data directory. rfind(prefix, 0) == 0 is a starts-with
    // test, so files inside the secure store's directory are skipped and every other file must not
    // contain the password.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(platform::dataDirectory())) {
        if (!entry.is_regular_file()) continue;
        if (entry.path().string().rfind(secureStore.string(), 0) == 0) continue;
        std::ifstream file(entry.path(), std::ios::binary);
        std::stringstream contents;
        contents << file.rdbuf();
        EXPECT_EQ(contents.str().find(password), std::string::npos) << entry.path();
    }
    settleUntil([&] { return delivered != nullptr || failure != nullptr; });
    ASSERT_FALSE(failure) << failure->localizedDescription();
    // Once the flow has delivered, signing out has to remove the stored credentials.
    shell.context->signOut();
    EXPECT_FALSE(ProviderLoginCredentials::load()) << "signing out forgets them";
}

// ---- registration and verification -------------------------------------------------------------

class SignInRegistrationTest : public SignInFlowTest {
protected:
    // Signs in at the provider as a viewer the service does not know and waits for registration.
    std::shared_ptr<RegistrationViewController> openRegistration() {
        // The user name "register" gives a result for a viewer the service does not know, so the
        // flow moves to the registration screen. submitOnly does not wait for the afflogin page,
        // because that screen goes away.
        start(false);
        auto web = openProviderPage("US", "CABLECO");
        if (!web) return nullptr;
        submitOnly(*web, "register");
        settleUntil([&] { return top<RegistrationViewController>() != nullptr; });
        return top<RegistrationViewController>();
    }

    static void fill(RegistrationForm& form, const std::string& username, const std::string& email,
                     const std::string& confirmation, bool terms) {
        // The four form fields are set directly on the view model's form, not typed into the
        // screen.
        form.username.set(username);
        form.email.set(email);
        form.confirmEmail.set(confirmation);
        form.agreeToTerms.set(terms);
    }

    // The page goes away with its screen once the result moves the flow on.
    static void submitOnly(LoginWebViewController& web, const std::string& user) {
        // Only the user name changes between calls; the password is always "pw".
        web.webView()->evaluateScript("document.f.j_username.value = " + nlohmann::json(user).dump() +
                                          "; document.f.j_password.value = \"pw\"; document.f.submit();",
                                      nullptr);
    }

    standin::SessionServices& services() { return shell.standIn.server().sessionServices(); }
};

TEST_F(SignInRegistrationTest, TheCreateButtonFollowsTheFormRules) {
    auto screen = openRegistration();
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->navigationItem().hidesBackButton());
    auto& form = *screen->viewModel()->form();
    struct Case {
        const char* username;
        const char* email;
        const char* confirmation;
        bool terms;
        bool enabled;
    } cases[] = {
        {"ab", "a@b.com", "a@b.com", true, false},
        {"abc", "a@b.com", "a@b.com", true, true},
        {"abcdefghijklmn", "a@b.museum", "a@b.museum", true, true},
        {"abcdefghijklmno", "a@b.com", "a@b.com", true, false},
        {"viewer", "a@b.com", "A@b.com", true, false},
        {"viewer", "a@b", "a@b", true, false},
        {"viewer", "a@b.com", "a@b.com", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.username + std::string(" ") + c.confirmation);
        fill(form, c.username, c.email, c.confirmation, c.terms);
        EXPECT_EQ(screen->createButton()->isEnabled(), c.enabled);
    }
    // The country field is filled with the name of the country chosen earlier, here the one with
    // code US.
    EXPECT_EQ(form.country.value(), "United States") << "the chosen country's name";
}

TEST_F(SignInRegistrationTest, ARefusedRegistrationShowsTheServiceErrorAndStays) {
    auto screen = openRegistration();
    ASSERT_TRUE(screen);
    platform::ui::AlertCenter::shared().resetForTesting();
    fill(*screen->viewModel()->form(), standin::SessionServices::kTakenUsername, "a@b.com", "a@b.com", true);
    screen->submitForm();
    shell.settle();
    auto alert = platform::ui::AlertCenter::shared().visibleAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "ERROR");
    EXPECT_EQ(alert->message(), "An unexpected error occurred.\nError code SI-409: That QX ID is already taken.");
    EXPECT_EQ(top<RegistrationViewController>(), screen);
    // After the error, the busy flag is off and no progress overlay is left on the screen.
    EXPECT_FALSE(screen->viewModel()->showBusy().value());
    EXPECT_EQ(platform::ui::ProgressOverlay::count(*screen->view()), 0u);
}

TEST_F(SignInRegistrationTest, RegisterVerifyThenTheSuccessScreenSignsTheNewViewerIn) {
    auto screen = openRegistration();
    ASSERT_TRUE(screen);
    fill(*screen->viewModel()->form(), "newviewer", "new@viewer.online", "new@viewer.online", true);
    screen->viewModel()->form()->newsletterOptIn.set(true);
    ASSERT_TRUE(screen->createButton()->isEnabled());
    screen->submitForm();
    settleUntil([&] { return top<VerificationViewController>() != nullptr; });

    // What was typed reached the request, in the record's nine keys.
    auto sent = shell.standIn.requestsEndingWith("/profile/register");
    ASSERT_EQ(sent.size(), 1u);
    auto record = nlohmann::json::parse(sent[0].body)["userRequest"];
    EXPECT_EQ(record.size(), 9u);
    EXPECT_EQ(record["displayName"], "newviewer");
    EXPECT_EQ(record["emailAddress"], "new@viewer.online");
    // The opt-in is sent as the string "true", not as a JSON boolean. The affiliate token is the
    // one from the provider sign-in, and masterTkey is an empty string.
    EXPECT_EQ(record["marketingOptIn"], "true");
    EXPECT_EQ(record["affiliateToken"], "ACC-CABLECO-1");
    EXPECT_EQ(record["masterTkey"], "");
    EXPECT_TRUE(platform::UserDefaults::standard().boolForKey("hasLoggedInOnce"));

    auto verification = top<VerificationViewController>();
    auto& form = *verification->viewModel()->form();
    // The submit button starts disabled. A code made of a single blank already enables it, whereas
    // an email that is not an address disables it again.
    EXPECT_FALSE(verification->submitButton()->isEnabled());
    form.verificationCode.set(" ");
    EXPECT_TRUE(verification->submitButton()->isEnabled()) << "blanks count as typed";
    form.email.set("not an address");
    EXPECT_FALSE(verification->submitButton()->isEnabled());
    // The email is cleared again so the submissions below go ahead with an empty email.
    form.email.set("");

    // A wrong PIN: the service's message, and the viewer stays unverified on the screen.
    platform::ui::AlertCenter::shared().resetForTesting();
    form.verificationCode.set("1111");
    verification->viewModel()->submitVerificationCode();
    shell.settle();
    auto alert = platform::ui::AlertCenter::shared().visibleAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "ERROR");
    EXPECT_EQ(alert->message(), "The verification PIN is not correct.");
    EXPECT_EQ(top<VerificationViewController>(), verification);
    EXPECT_EQ(services().registeredAccount()->value("registrationState", ""), "VERIFY");

    form.verificationCode.set(standin::SessionServices::kVerificationPIN);
    verification->viewModel()->submitVerificationCode();
    settleUntil([&] { return top<RegistrationSuccessViewController>() != nullptr; });
    // The right PIN activates the account and moves the flow to the success screen.
    EXPECT_EQ(services().registeredAccount()->value("registrationState", ""), "ACTIVE");

    // Cancel on the success screen ends the flow with the new viewer's session, not with a
    // cancellation.
    top<RegistrationSuccessViewController>()->cancelPressed();
    settleUntil([&] { return delivered != nullptr || failure != nullptr; });
    ASSERT_FALSE(failure);
    EXPECT_TRUE(shell.context->isSignedIn());
    EXPECT_EQ(delivered->currentUser()->username(), std::optional<std::string>("newviewer"));
    EXPECT_FALSE(formSheet());
}

TEST_F(SignInRegistrationTest, AVerifyResultAsksForThePinAndANewOneCanBeSent) {
    start(false);
    auto web = openProviderPage("US", "CABLECO");
    ASSERT_TRUE(web);
    // The user name "verify" leads straight to the verification screen, without registration.
    submitOnly(*web, "verify");
    settleUntil([&] { return top<VerificationViewController>() != nullptr; });
    auto verification = top<VerificationViewController>();
    ASSERT_TRUE(verification);
    verification->getNewPINPressed();
    shell.settle();
    auto newPIN = top<GetNewVerificationPINViewController>();
    ASSERT_TRUE(newPIN);
    auto& form = *newPIN->form();
    struct Case {
        const char* email;
        const char* confirmation;
        bool enabled;
    } cases[] = {{"", "", false}, {"me@home.com", "Me@home.com", false}, {"me@home.com", "me@home.com", true}};
    for (const auto& c : cases) {
        form.email.set(c.email);
        form.confirmEmail.set(c.confirmation);
        EXPECT_EQ(newPIN->submitGetNewCodeButton()->isEnabled(), c.enabled) << c.confirmation;
    }
    platform::ui::AlertCenter::shared().resetForTesting();
    newPIN->viewModel()->submitGetNewCode(form.email.value());
    shell.settle();
    auto alert = platform::ui::AlertCenter::shared().visibleAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "NEW CODE SENT");
    EXPECT_EQ(services().newPINRequests(), 1);
    EXPECT_EQ(top<GetNewVerificationPINViewController>(), newPIN) << "the screen stays";

    // Verified, the flow ends with the viewer, and the last step finds one.
    formSheet()->popViewController(platform::ui::Animated::No);
    shell.settle();
    verification->viewModel()->form()->verificationCode.set(standin::SessionServices::kVerificationPIN);
    verification->viewModel()->submitVerificationCode();
    settleUntil([&] { return delivered != nullptr || failure != nullptr; });
    ASSERT_FALSE(failure);
    EXPECT_TRUE(shell.context->isSignedIn());
}

TEST_F(SignInRegistrationTest, CancelOnRegistrationOrVerificationRejectsWithTheCancellation) {
    for (int screen = 0; screen < 2; ++screen) {
        SCOPED_TRACE(screen);
        delivered = nullptr;
        failure = nullptr;
        auto registration = openRegistration();
        ASSERT_TRUE(registration);
        std::shared_ptr<WEVLoginViewController> current = registration;
        if (screen == 1) {
            // Round 1 fills a user name and leaves both email fields empty, then calls submitForm
            // on the screen directly to reach verification.
            fill(*registration->viewModel()->form(), "viewer" + std::to_string(screen), "", "", true);
            registration->submitForm();
            settleUntil([&] { return top<VerificationViewController>() != nullptr; });
            current = top<VerificationViewController>();
        }
        current->cancelPressed();
        shell.settle();
        ASSERT_TRUE(failure);
        EXPECT_TRUE(nqv_wasCanceled(failure));
        EXPECT_FALSE(formSheet());
        EXPECT_FALSE(shell.context->isSignedIn());
    }
}

TEST(SignInFlowLifetimeTest, AFlowLeftOpenDoesNotKeepTheContextAlive) {
    std::weak_ptr<ApplicationContext> context;
    platform::ErrorPtr failure;
    {
        // The harness lives only inside this block. The flow is still open when it is destroyed.
        ShellHarness shell;
        // Installed after the harness is built, in the same order the fixture uses.
        installSignInFlow();
        context = shell.context;
        shell.context->signIn().done([](const QXSessionPtr&) {}, [&failure](const platform::ErrorPtr& error) { failure = error; });
        ASSERT_TRUE(platform::RunLoop::main().runUntil([&] {
            shell.settle();
            return shell.root->presentedViewController() != nullptr;
        }, 20));
    }
    // Lets the teardown work that was queued run before the context pointer is checked.
    platform::RunLoop::main().runUntilIdle();
    // The weak pointer expires, so the open flow held no strong reference to the context.
    EXPECT_TRUE(context.expired());
    ASSERT_TRUE(failure) << "whoever waited is told";
    // Whoever waited on the flow is told it was cancelled.
    EXPECT_TRUE(nqv_wasCanceled(failure));
    // No fixture destructor runs here, so the static hooks are cleared by hand.
    LoginTaskManager::setStepFactory(nullptr);
    LoginTaskManager::setPresenter(nullptr);
}

}  // namespace
}  // namespace nqv
