/*
 * Holds the registration form and sends its request through the session. registrationRequest
 * assembles the request from the form, the provider and the account token. registerUser raises the
 * busy flag, then either publishes the new viewer's model or shows an alert, lowering the flag on
 * both paths. Both reply handlers run on the main queue.
 */
#include "Classes/ViewControllers/UserProfile/RegistrationViewModel.hpp"

#include "Categories/NSError+NQV.hpp"
#include "Classes/Context/AlertViewPresenter.hpp"
#include "Classes/QXResponses/QXAffiliateResponses.hpp"
#include "Classes/QXResponses/QXProfileResponses.hpp"
#include "Classes/Session/QXSession.hpp"
#include "Classes/Session/ViewerProfileRequest.hpp"
#include "Platform/Dispatch/DispatchQueue.hpp"
#include "Platform/Foundation/StringTable.hpp"
#include "Platform/Foundation/TextFormat.hpp"

namespace nqv {

RegistrationViewModel::RegistrationViewModel()
    : form_(std::make_shared<RegistrationForm>()), alertPresenter_(std::make_shared<AlertViewPresenter>()) {}

void RegistrationViewModel::setSelectedCountry(std::shared_ptr<QXCountry> country) {
    selectedCountry_ = std::move(country);
    // A cleared country, or one with no name, leaves the form's country row empty. That fails the
    // button's rule when the region requires a country.
    form_->country.set(selectedCountry_ ? selectedCountry_->name.value_or(std::string()) : std::string());
}

nlohmann::json RegistrationViewModel::registrationRequest() const {
    ViewerProfileRequest::Registration source;
    source.affiliateToken = affiliateToken_;
    // Without a provider, the code is left unset. The token is sent as stored, whether or not a
    // provider is chosen.
    source.affiliateCode = affiliate_ ? affiliate_->code() : std::nullopt;
    source.username = form_->username.value();
    source.email = form_->email.value();
    source.newsletterOptIn = form_->newsletterOptIn.value();
    source.masterUserTkey = masterUserTkey_;
    return ViewerProfileRequest::registration(source);
}

Promise<UserDataModelPtr> RegistrationViewModel::registerUser(const nlohmann::json& request) {
    auto session = session_.lock();
    // With no session, the promise is rejected as canceled at once, with no alert and no change to
    // the busy flag.
    if (!session) return Promise<UserDataModelPtr>::rejected(nqvErrorCanceled());
    showBusy_.set(true);
    std::weak_ptr<RegistrationViewModel> weak = weak_from_this();
    return session->registerUser(request).then(
        [weak](const QXResponseObjectPtr& reply) -> Outcome<UserDataModelPtr> {
            auto self = weak.lock();
            // If the model is gone, the reply is treated as canceled and nothing is published.
            if (!self) return nqvErrorCanceled();
            self->showBusy_.set(false);
            // A reply of another type, or one the profile model cannot be built from, becomes an
            // error shown in an alert.
            auto profile = std::dynamic_pointer_cast<QXUserProfileResponse>(reply);
            auto user = profile ? UserDataModel::initWithProfileResponse(*profile) : nullptr;
            if (!user) {
                auto error = nqvExceptionWithReason("The registration reply is not a viewer profile.");
                self->alertPresenter_->showAlert(platform::localizedString("ERROR"), error->localizedDescription(),
                                                 platform::localizedString("OK"));
                return error;
            }
            // A profile without a provider takes the flow's provider. Whichever provider results
            // then gets the reply's account token.
            if (!user->affiliate()) user->setAffiliate(self->affiliate_);
            if (user->affiliate()) user->affiliate()->setToken(profile->affiliateToken);
            self->createdUser_.set(user);
            return user;
        },
        [weak](const platform::ErrorPtr& error) -> Outcome<UserDataModelPtr> {
            auto self = weak.lock();
            if (!self) return error;
            self->showBusy_.set(false);
            std::string code;
            // The service's code may be a string or another JSON value; other values are written
            // out as JSON, so 42 becomes "42". Without a code, the alert shows it empty.
            if (error && error->userInfo.is_object() && error->userInfo.contains(kNQVErrorResponseCode)) {
                const auto& value = error->userInfo[kNQVErrorResponseCode];
                code = value.is_string() ? value.get<std::string>() : value.dump();
            }
            const std::string message = error ? error->localizedDescription() : std::string();
            self->alertPresenter_->showAlert(
                platform::localizedString("ERROR"),
                platform::formatText(platform::localizedString("An unexpected error occurred.\nError code %@: %@"), {code, message}),
                platform::localizedString("OK"));
            // The original error is passed on, so callers such as the screen can react to the
            // failure as well.
            return error;
        },
        platform::DispatchQueue::main());
}

}  // namespace nqv
