#pragma once
// The steps of the sign-in flow, in chain order: introduction, country, provider, the provider's
// web login, registration, e-mail verification, registration success, and the offer to set
// parental controls. Each makes its screen and view model once per flow, watches one output of the
// view model, copies the result into the flow's LoginModel and completes. Observations last as
// long as the step, so a choice made again after going back completes the step again. Main queue.

#include <memory>
#include <vector>

#include "Classes/Login/LoginTask.hpp"
#include "Platform/Reactive/Subscription.hpp"

namespace nqv {

class AffiliateSelectionViewModel;
class CountrySelectionViewModel;
class LoginWebViewModel;
class RegistrationViewModel;
class VerificationViewModel;

inline constexpr const char* kIntroTaskName = "INTRODUCTION";
inline constexpr const char* kCountrySelectionTaskName = "COUNTRY_SELECTION";
inline constexpr const char* kAffiliateSelectionTaskName = "AFFILIATE_SELECTION";
inline constexpr const char* kAffiliateLoginTaskName = "AFFILIATE_LOGIN";
inline constexpr const char* kRegistrationTaskName = "REGISTRATION";
inline constexpr const char* kVerificationTaskName = "VERIFICATION";
inline constexpr const char* kRegistrationSuccessTaskName = "REGISTRATION SUCCESS";
inline constexpr const char* kSetParentalControlsTaskName = "SET PARENTAL CONTROLS";

class IntroTask : public LoginTask {
public:
    IntroTask() : LoginTask(kIntroTaskName) {}
    void execute() override;
    void ensureViewController() override;
};

class CountrySelectionTask : public LoginTask {
public:
    CountrySelectionTask() : LoginTask(kCountrySelectionTaskName) {}
    void execute() override;
    void ensureViewController() override;
    const std::shared_ptr<CountrySelectionViewModel>& countryViewModel() const { return countryViewModel_; }

private:
    std::shared_ptr<CountrySelectionViewModel> countryViewModel_;
    platform::Subscription selection_;
};

class AffiliateSelectionTask : public LoginTask {
public:
    AffiliateSelectionTask() : LoginTask(kAffiliateSelectionTaskName) {}
    void execute() override;
    void ensureViewController() override;
    const std::shared_ptr<AffiliateSelectionViewModel>& affiliatesViewModel() const { return affiliatesViewModel_; }

private:
    std::shared_ptr<AffiliateSelectionViewModel> affiliatesViewModel_;
    platform::Subscription selection_;
};

class AffiliateLoginTask : public LoginTask {
public:
    AffiliateLoginTask() : LoginTask(kAffiliateLoginTaskName) {}
    void execute() override;
    void ensureViewController() override;
    const std::shared_ptr<LoginWebViewModel>& loginWebViewModel() const { return loginWebViewModel_; }

private:
    std::shared_ptr<LoginWebViewModel> loginWebViewModel_;
    // Watched once per flow, however often the step runs.
    platform::Subscription loggedInSignal_;
    bool isWatchingLoginStatus_ = false;
};

class RegistrationTask : public LoginTask {
public:
    RegistrationTask() : LoginTask(kRegistrationTaskName) {}
    void execute() override;
    void ensureViewController() override;
    const std::shared_ptr<RegistrationViewModel>& registrationViewModel() const { return registrationViewModel_; }

private:
    std::shared_ptr<RegistrationViewModel> registrationViewModel_;
    platform::Subscription createdUser_;
};

class VerificationTask : public LoginTask {
public:
    VerificationTask() : LoginTask(kVerificationTaskName) {}
    void execute() override;
    void ensureViewController() override;
    const std::shared_ptr<VerificationViewModel>& verificationViewModel() const { return verificationViewModel_; }

private:
    std::shared_ptr<VerificationViewModel> verificationViewModel_;
};

class RegistrationSuccessTask : public LoginTask {
public:
    RegistrationSuccessTask() : LoginTask(kRegistrationSuccessTaskName) {}
    void execute() override;
    void ensureViewController() override;
};

class SetParentalControlsTask : public LoginTask {
public:
    SetParentalControlsTask() : LoginTask(kSetParentalControlsTaskName) {}
    void execute() override;
};

// The chain of a new flow; the introduction only when asked for.
std::vector<LoginTaskPtr> makeSignInSteps(bool useIntroScreen);
// Installs the chain and the form-sheet presenter for every new flow.
void installSignInFlow();

}  // namespace nqv
