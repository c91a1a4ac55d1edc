/*
 * Defines the sign-in flow's steps and the chain they run in. Each step's `execute` runs the base
 * step first. It then either finishes at once with `onComplete` when the context shows there is
 * nothing to do, or it makes its screen once through `ensureViewController` and waits on its view
 * model's property or command, which writes the result into the context and completes. The context
 * carries the results from step to step: country, provider, login status and token, viewer, and
 * the just-registered flag. `installSignInFlow` registers the chain and the presenter with the
 * task manager.
 */
#include "Classes/ViewControllers/SignIn/SignInSteps.hpp"

#include "Classes/DataModels/WEVNavigationMenuItem.hpp"
#include "Classes/Login/LoginTaskManager.hpp"
#include "Classes/NQVPromise/Promise.hpp"
#include "Classes/QXResponses/QXCountry+Extensions.hpp"
#include "Classes/Session/QXSession.hpp"
#include "Classes/ViewControllers/ItemSelectionDelegate.hpp"
#include "Classes/ViewControllers/SignIn/SignInFlowPresenter.hpp"
#include "Classes/ViewControllers/UserProfile/AffiliateSelectionViewModel.hpp"
#include "Classes/ViewControllers/UserProfile/AffiliatesViewController.hpp"
#include "Classes/ViewControllers/UserProfile/CountrySelectionViewController.hpp"
#include "Classes/ViewControllers/UserProfile/CountrySelectionViewModel.hpp"
#include "Classes/ViewControllers/UserProfile/LoginIntroViewController.hpp"
#include "Classes/ViewControllers/UserProfile/LoginWebViewController.hpp"
#include "Classes/ViewControllers/UserProfile/LoginWebViewModel.hpp"
#include "Classes/ViewControllers/UserProfile/RegistrationSuccessViewController.hpp"
#include "Classes/ViewControllers/UserProfile/RegistrationViewController.hpp"
#include "Classes/ViewControllers/UserProfile/RegistrationViewModel.hpp"
#include "Classes/ViewControllers/UserProfile/VerificationViewController.hpp"
#include "Classes/ViewControllers/UserProfile/VerificationViewModel.hpp"
#include "Platform/Foundation/UserDefaults.hpp"
#include "Platform/Reactive/Command.hpp"
#include "Platform/UIKit/NavigationItem.hpp"
#include "Platform/Dispatch/DispatchQueue.hpp"
#include "Platform/Foundation/Precondition.hpp"
#include "Platform/Foundation/SystemLog.hpp"

namespace nqv {

// ---- introduction ------------------------------------------------------------------------------

void IntroTask::execute() {
    LoginTask::execute();
    ensureViewController();
}

void IntroTask::ensureViewController() {
    // Screens are made once per step; a later run keeps the same screen and model.
    if (viewController()) return;
    auto model = std::make_shared<LoginIntroViewModel>();
    // The model gets the step as a weak reference, so it does not keep the step alive.
    model->setTask(weak_from_this());
    auto screen = std::make_shared<LoginIntroViewController>();
    screen->setViewModel(model);
    setViewController(screen);
}

// ---- country -----------------------------------------------------------------------------------

void CountrySelectionTask::execute() {
    LoginTask::execute();
    auto registry = QXCountryExtensions::countries();
    // A registry with exactly one country chooses it without asking, so this step completes at
    // once.
    if (registry.size() == 1) context()->setSelectedCountry(registry.front());
    // A country that is already set, from an earlier run or the line above, skips the screen.
    if (context()->selectedCountry()) {
        onComplete();
        return;
    }
    // Reaching the screen clears any provider chosen before.
    context()->setSelectedAffiliate(nullptr);
    ensureViewController();
}

void CountrySelectionTask::ensureViewController() {
    if (viewController()) return;
    countryViewModel_ = std::make_shared<CountrySelectionViewModel>();
    std::weak_ptr<LoginTask> weak = weak_from_this();
    // Null values are ignored, so only an actual choice stores the country and completes the step.
    selection_ = countryViewModel_->selectedCountry().observe([weak](const std::shared_ptr<QXCountry>& country) {
        auto self = weak.lock();
        if (!self || !country) return;
        self->context()->setSelectedCountry(country);
        self->onComplete();
    });
    auto screen = std::make_shared<CountrySelectionViewController>();
    screen->setViewModel(countryViewModel_);
    setViewController(screen);
}

// ---- provider ----------------------------------------------------------------------------------

void AffiliateSelectionTask::execute() {
    LoginTask::execute();
    platform::requireParameter(context() != nullptr, "self.context");
    // On a re-run the model's earlier choice is cleared, so the screen starts with nothing chosen.
    if (affiliatesViewModel_) affiliatesViewModel_->selectedAffiliate().set(nullptr);
    context()->setSelectedAffiliate(nullptr);
    ensureViewController();
    // Set after `ensureViewController`, because on the first run the model only exists from there
    // on; the country may differ between runs.
    affiliatesViewModel_->setSelectedCountry(context()->selectedCountry());
}

void AffiliateSelectionTask::ensureViewController() {
    if (viewController()) return;
    affiliatesViewModel_ = std::make_shared<AffiliateSelectionViewModel>();
    std::weak_ptr<LoginTask> weak = weak_from_this();
    selection_ = affiliatesViewModel_->selectedAffiliate().observe([weak](const AffiliateDataModelPtr& affiliate) {
        auto self = weak.lock();
        if (!self || !affiliate) return;
        platform::logMessage(fmt::format("USER SELECTED AN AFFILIATE :: {}", affiliate->name().value_or(std::string())));
        self->context()->setSelectedAffiliate(affiliate);
        self->onComplete();
    });
    auto screen = std::make_shared<AffiliatesViewController>();
    screen->setViewModel(affiliatesViewModel_);
    setViewController(screen);
}

// ---- provider login ----------------------------------------------------------------------------

void AffiliateLoginTask::execute() {
    LoginTask::execute();
    platform::requireParameter(context() != nullptr, "self.context");
    // Both the context and a chosen provider are required; the provider step stores it.
    platform::requireParameter(context()->selectedAffiliate() != nullptr, "self.context.selectedAffiliate");
    ensureViewController();
    // Passed again on each run, because the provider may differ from the one the screen was made
    // with.
    loginWebViewModel_->setAffiliate(context()->selectedAffiliate());
    // The login status is observed once; later runs reuse that observation.
    if (isWatchingLoginStatus_) return;
    isWatchingLoginStatus_ = true;
    std::weak_ptr<LoginTask> weak = weak_from_this();
    std::weak_ptr<LoginWebViewModel> weakModel = loginWebViewModel_;
    loggedInSignal_ = loginWebViewModel_->loginStatus().observe([weak, weakModel](const std::optional<std::string>& status) {
        auto self = weak.lock();
        auto model = weakModel.lock();
        // A null status is ignored. Any other status completes the step, and the viewer is stored
        // only when one came back.
        if (!self || !model || !status) return;
        if (model->loggedInUser()) {
            self->context()->setUser(model->loggedInUser());
            if (auto session = self->session()) session->setCurrentUser(model->loggedInUser());
        }
        // The token and status stay in the context for the registration and verification steps.
        self->context()->setAffiliateToken(model->affiliateToken());
        self->context()->setLoginStatus(status);
        self->onComplete();
    });
}

void AffiliateLoginTask::ensureViewController() {
    if (viewController()) return;
    loginWebViewModel_ = std::make_shared<LoginWebViewModel>();
    loginWebViewModel_->setSession(session());
    loginWebViewModel_->setTask(weak_from_this());
    loginWebViewModel_->setAffiliate(context()->selectedAffiliate());
    auto screen = std::make_shared<LoginWebViewController>();
    screen->setViewModel(loginWebViewModel_);
    setViewController(screen);
}

// ---- registration ------------------------------------------------------------------------------

void RegistrationTask::execute() {
    LoginTask::execute();
    platform::requireParameter(context() != nullptr, "self.context");
    // Only a status equal to `kLoginStatusRegister` needs this screen; any other status, or none,
    // passes on.
    if (context()->loginStatus() != std::optional<std::string>(kLoginStatusRegister)) {
        onComplete();
        return;
    }
    ensureViewController();
    // The country is passed on each run, since it may have changed.
    registrationViewModel_->setSelectedCountry(context()->selectedCountry());
}

void RegistrationTask::ensureViewController() {
    if (viewController()) return;
    registrationViewModel_ = std::make_shared<RegistrationViewModel>();
    registrationViewModel_->setSession(session());
    registrationViewModel_->setAffiliate(context()->selectedAffiliate());
    // A result page without an account id leaves the token empty; the service then refuses the
    // registration with its own error, which the screen shows.
    registrationViewModel_->setAffiliateToken(context()->affiliateToken());
    std::weak_ptr<LoginTask> weak = weak_from_this();
    // A created user first triggers a load of the session's viewer. Only when that load succeeds
    // does the step go on; a failed load leaves it on this screen.
    createdUser_ = registrationViewModel_->createdUser().observe([weak](const UserDataModelPtr& created) {
        auto self = weak.lock();
        auto session = self ? self->session() : nullptr;
        if (!self || !created || !session) return;
        session->loadUser().done(
            [weak, created](const UserDataModelPtr& loaded) {
                auto self = weak.lock();
                auto session = self ? self->session() : nullptr;
                if (!self || !session) return;
                // The created user, not the loaded one, becomes current; the loaded one only
                // supplies the affiliate code.
                session->setCurrentUser(created);
                self->context()->setUser(created);
                self->context()->setJustRegistered(true);
                auto& defaults = platform::UserDefaults::standard();
                // Records that a login has happened and, when known, the viewer's affiliate code,
                // then writes the defaults out.
                defaults.setBool(kUserDefaultsKeyHasLoggedInOnce, true);
                if (loaded && loaded->affiliate() && loaded->affiliate()->code()) {
                    defaults.setString(kUserDefaultsKeyAffiliateCode, *loaded->affiliate()->code());
                }
                defaults.synchronize();
                self->onComplete();
            },
            [](const platform::ErrorPtr&) {}, platform::DispatchQueue::main());
    });
    auto screen = std::make_shared<RegistrationViewController>();
    // Hidden back button: registration is not left by stepping back to the provider login.
    screen->navigationItem().setHidesBackButton(true);
    screen->setViewModel(registrationViewModel_);
    setViewController(screen);
}

// ---- e-mail verification -----------------------------------------------------------------------

void VerificationTask::execute() {
    LoginTask::execute();
    platform::requireParameter(context() != nullptr, "self.context");
    auto user = context()->user();
    // A viewer whose registration state is anything other than "VERIFY" skips the screen; no
    // viewer at all shows it.
    if (user && user->registrationState() != std::optional<std::string>("VERIFY")) {
        onComplete();
        return;
    }
    ensureViewController();
}

void VerificationTask::ensureViewController() {
    if (viewController()) return;
    verificationViewModel_ = std::make_shared<VerificationViewModel>();
    verificationViewModel_->setSession(session());
    verificationViewModel_->setSelectedAffiliate(context()->selectedAffiliate());
    std::weak_ptr<LoginTask> weak = weak_from_this();
    // The verification model runs this command; it returns an empty signal, so the caller receives
    // no values.
    verificationViewModel_->setCompleteCommand(std::make_shared<platform::Command<>>([weak](const platform::Unit&) {
        if (auto self = weak.lock()) {
            // The verified viewer is the flow's viewer from now on (a "verify" result brought none).
            if (auto session = self->session(); session && session->currentUser()) self->context()->setUser(session->currentUser());
            self->onComplete();
        }
        return platform::Signal<platform::Unit>::empty();
    }));
    auto screen = std::make_shared<VerificationViewController>();
    screen->setViewModel(verificationViewModel_);
    setViewController(screen);
}

// ---- registration success ----------------------------------------------------------------------

void RegistrationSuccessTask::execute() {
    LoginTask::execute();
    // Shown only when the registration step set the just-registered flag.
    if (!context()->justRegistered()) {
        onComplete();
        return;
    }
    ensureViewController();
}

void RegistrationSuccessTask::ensureViewController() {
    if (viewController()) return;
    auto model = std::make_shared<RegistrationSuccessViewModel>();
    model->setTask(weak_from_this());
    auto screen = std::make_shared<RegistrationSuccessViewController>();
    screen->setViewModel(model);
    setViewController(screen);
}

// ---- parental controls offer -------------------------------------------------------------------

void SetParentalControlsTask::execute() {
    LoginTask::execute();
    auto user = context()->user();
    // A "verify" result puts no viewer into the login model; there is nothing to offer then.
    if (!user || user->masterPinIsSet() || !context()->userOptedToSetParentalControls()) {
        onComplete();
        return;
    }
    // Held until the hand-over has run: the flow may be dropped once it has ended.
    auto manager = std::dynamic_pointer_cast<LoginTaskManager>(taskManager());
    onComplete();
    if (!manager) return;
    // A play waiting on this flow goes on with the new viewer; the PIN screen follows on the main
    // queue, after the context has taken the session (its continuation was registered first).
    PromiseProvider<None> handOver;
    handOver.promise().done(
        [manager](const None&) {
            auto delegate = manager->delegate();
            if (!delegate) return;
            // A settings item whose default item is the passcode entry, so opening it goes on to
            // that entry.
            auto passcode = std::make_shared<WEVNavigationMenuItem>();
            passcode->setViewType(std::string("passcode"));
            auto settings = std::make_shared<WEVNavigationMenuItem>();
            settings->setViewType(std::string("settings"));
            settings->setDataType(std::string("navigationMenuResponse"));
            settings->setUrl(platform::URL::fromString("mock:Settings-iPad.json"));
            settings->setDefaultItem(passcode);
            // Handed over with no parent item.
            delegate->itemSelected(settings, nullptr);
        },
        platform::DispatchQueue::main());
    handOver.fulfill();
}

// ---- the chain ---------------------------------------------------------------------------------

std::vector<LoginTaskPtr> makeSignInSteps(bool useIntroScreen) {
    // The order matters: each step reads what earlier ones stored in the context, such as the
    // country before the provider, the provider before its login, and the login status before
    // registration.
    std::vector<LoginTaskPtr> steps;
    // The introduction is the only optional step.
    if (useIntroScreen) steps.push_back(std::make_shared<IntroTask>());
    steps.push_back(std::make_shared<CountrySelectionTask>());
    steps.push_back(std::make_shared<AffiliateSelectionTask>());
    steps.push_back(std::make_shared<AffiliateLoginTask>());
    steps.push_back(std::make_shared<RegistrationTask>());
    steps.push_back(std::make_shared<VerificationTask>());
    steps.push_back(std::make_shared<RegistrationSuccessTask>());
    steps.push_back(std::make_shared<SetParentalControlsTask>());
    return steps;
}

void installSignInFlow() {
    // Both are set on the task manager's class, so flows started after this call use these steps
    // and this presenter.
    LoginTaskManager::setStepFactory(makeSignInSteps);
    LoginTaskManager::setPresenter(std::make_shared<SignInFlowPresenter>());
}

}  // namespace nqv
