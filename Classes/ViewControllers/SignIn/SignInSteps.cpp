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
    if (viewController()) return;
    auto model = std::make_shared<LoginIntroViewModel>();
    model->setTask(weak_from_this());
    auto screen = std::make_shared<LoginIntroViewController>();
    screen->setViewModel(model);
    setViewController(screen);
}

// ---- country -----------------------------------------------------------------------------------

void CountrySelectionTask::execute() {
    LoginTask::execute();
    auto registry = QXCountryExtensions::countries();
    if (registry.size() == 1) context()->setSelectedCountry(registry.front());
    if (context()->selectedCountry()) {
        onComplete();
        return;
    }
    context()->setSelectedAffiliate(nullptr);
    ensureViewController();
}

void CountrySelectionTask::ensureViewController() {
    if (viewController()) return;
    countryViewModel_ = std::make_shared<CountrySelectionViewModel>();
    std::weak_ptr<LoginTask> weak = weak_from_this();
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
    if (affiliatesViewModel_) affiliatesViewModel_->selectedAffiliate().set(nullptr);
    context()->setSelectedAffiliate(nullptr);
    ensureViewController();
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
    platform::requireParameter(context()->selectedAffiliate() != nullptr, "self.context.selectedAffiliate");
    ensureViewController();
    loginWebViewModel_->setAffiliate(context()->selectedAffiliate());
    if (isWatchingLoginStatus_) return;
    isWatchingLoginStatus_ = true;
    std::weak_ptr<LoginTask> weak = weak_from_this();
    std::weak_ptr<LoginWebViewModel> weakModel = loginWebViewModel_;
    loggedInSignal_ = loginWebViewModel_->loginStatus().observe([weak, weakModel](const std::optional<std::string>& status) {
        auto self = weak.lock();
        auto model = weakModel.lock();
        if (!self || !model || !status) return;
        if (model->loggedInUser()) {
            self->context()->setUser(model->loggedInUser());
            if (auto session = self->session()) session->setCurrentUser(model->loggedInUser());
        }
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

// ---- registration success ----------------------------------------------------------------------

void RegistrationSuccessTask::execute() {
    LoginTask::execute();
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
            auto passcode = std::make_shared<WEVNavigationMenuItem>();
            passcode->setViewType(std::string("passcode"));
            auto settings = std::make_shared<WEVNavigationMenuItem>();
            settings->setViewType(std::string("settings"));
            settings->setDataType(std::string("navigationMenuResponse"));
            settings->setUrl(platform::URL::fromString("mock:Settings-iPad.json"));
            settings->setDefaultItem(passcode);
            delegate->itemSelected(settings, nullptr);
        },
        platform::DispatchQueue::main());
    handOver.fulfill();
}

// ---- the chain ---------------------------------------------------------------------------------

std::vector<LoginTaskPtr> makeSignInSteps(bool useIntroScreen) {
    std::vector<LoginTaskPtr> steps;
    if (useIntroScreen) steps.push_back(std::make_shared<IntroTask>());
    steps.push_back(std::make_shared<CountrySelectionTask>());
    steps.push_back(std::make_shared<AffiliateSelectionTask>());
    steps.push_back(std::make_shared<AffiliateLoginTask>());
    steps.push_back(std::make_shared<RegistrationSuccessTask>());
    steps.push_back(std::make_shared<SetParentalControlsTask>());
    return steps;
}

void installSignInFlow() {
    LoginTaskManager::setStepFactory(makeSignInSteps);
    LoginTaskManager::setPresenter(std::make_shared<SignInFlowPresenter>());
}

}  // namespace nqv
