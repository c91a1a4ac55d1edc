/*
 * Loads the signed-in viewer through the context and fills a new profile form from the user's
 * stored details. canSave is kept in step with validation rules that run again whenever a checked
 * field changes. updateUser builds a profile update request from the form and sends it through the
 * session. Busy is raised while the request runs and lowered on either outcome. On success the
 * session's current user is replaced, and on a phone exit is set. Closures hold the model weakly
 * and run on the main queue, and outcomes are shown through the alert presenter.
 */
#include "Classes/ViewControllers/Settings/ProfileViewModel.hpp"

#include "Categories/NSError+NQV.hpp"
#include "Categories/NSString+Additions.hpp"
#include "Classes/Configuration/AppConfiguration.hpp"
#include "Classes/Configuration/PlatformUtilities.hpp"
#include "Classes/Configuration/ValidationUtils.hpp"
#include "Classes/Context/AlertViewPresenter.hpp"
#include "Classes/Context/ApplicationContext.hpp"
#include "Classes/QXResponses/QXAffiliateResponses.hpp"
#include "Classes/QXResponses/QXProfileResponses.hpp"
#include "Classes/Session/QXSession.hpp"
#include "Classes/Session/UserDataModel.hpp"
#include "Classes/Session/ViewerProfileRequest.hpp"
#include "Platform/Dispatch/DispatchQueue.hpp"
#include "Platform/Foundation/StringTable.hpp"
#include "Platform/Foundation/SystemLog.hpp"
#include "Platform/Foundation/TextFormat.hpp"

namespace nqv {

namespace {

// Required addresses must be well formed; optional ones may also be empty.
bool profileEmailIsValid(const std::string& text) {
    // When an address is not required, "" is valid. When it is required, "" goes to isValidEmail
    // like any other text.
    if (!AppConfiguration::requiresEmailForRegistration() && text.empty()) return true;
    return ValidationUtils::isValidEmail(text);
}

// The code and message of the service error a failure carries (the transport's own otherwise).
std::pair<std::string, std::string> profileErrorParts(const platform::ErrorPtr& error) {
    std::string code;
    // A service code in userInfo wins, and a code that is not a string shows as its JSON text, so
    // the number 401 becomes "401". Otherwise the error's numeric code is used. A null error gives
    // two empty strings.
    if (error && error->userInfo.is_object() && error->userInfo.contains(kNQVErrorResponseCode)) {
        const auto& value = error->userInfo[kNQVErrorResponseCode];
        code = value.is_string() ? value.get<std::string>() : value.dump();
    } else if (error) {
        code = std::to_string(error->code);
    }
    return {code, error ? error->localizedDescription() : std::string()};
}

}  // namespace

std::shared_ptr<ProfileViewModel> ProfileViewModel::initWithContext(std::shared_ptr<ApplicationContext> context) {
    std::shared_ptr<ProfileViewModel> model(new ProfileViewModel(std::move(context)));
    // load uses weak_from_this, so it can only run once the shared_ptr owns the model. Called from
    // the constructor, it would get an empty weak pointer.
    model->load();
    return model;
}

ProfileViewModel::ProfileViewModel(std::shared_ptr<ApplicationContext> context)
    : context_(std::move(context)), alertPresenter_(std::make_shared<AlertViewPresenter>()) {}

void ProfileViewModel::load() {
    // Without a context the promise is fulfilled at once with no form, so the screen shows
    // nothing.
    if (!context_) {
        promise_ = Promise<None>::fulfilled(None{});
        return;
    }
    std::weak_ptr<ProfileViewModel> weak = weak_from_this();
    promise_ = context_->loadUser().then(
        [weak](const QXSessionPtr& session) -> None {
            auto self = weak.lock();
            // A missing session or user also fulfils with None and leaves the form null.
            if (!self || !session || !session->currentUser()) return {};
            self->session_ = session;
            self->fillForm();
            self->setUpRules();
            return {};
        },
        platform::DispatchQueue::main());
}

void ProfileViewModel::fillForm() {
    // Assumes session_ has a current user; load calls this only after checking that.
    auto user = session_->currentUser();
    country_ = user->country();
    form_ = std::make_shared<ProfileForm>();
    form_->username.set(user->username().value_or(""));
    form_->email.set(user->emailAddress().value_or(""));
    // The confirmation starts equal to the address, so the pair matches until one of them is
    // edited.
    form_->confirmEmail.set(user->emailAddress().value_or(""));
    form_->newsletterOptIn.set(user->newsletterOptIn());
    // The stored city is shown too: the city is saved with the rest, so an empty field would
    // clear it.
    form_->city.set(user->city().value_or(""));
    form_->mobilePhone.set(user->mobilePhoneNumber().value_or(""));
    form_->zipcode.set(user->zipCode().value_or(""));
}

void ProfileViewModel::setUpRules() {
    std::weak_ptr<ProfileViewModel> weak = weak_from_this();
    // Only the username, both addresses, the city and the postal code are observed. Phone and
    // newsletter changes do not run the rules again.
    auto recheck = [weak](const auto&) {
        if (auto self = weak.lock()) self->evaluateRules();
    };
    rules_.push_back(form_->username.observe(recheck));
    rules_.push_back(form_->email.observe(recheck));
    rules_.push_back(form_->confirmEmail.observe(recheck));
    rules_.push_back(form_->city.observe(recheck));
    rules_.push_back(form_->zipcode.observe(recheck));
}

void ProfileViewModel::evaluateRules() {
    if (!form_) return;
    const bool username = ValidationUtils::isValidUsername(form_->username.value());
    const bool emails = profileEmailIsValid(form_->email.value()) && profileEmailIsValid(form_->confirmEmail.value()) &&
                        form_->emailsEqual();
    // The city is required only when the configuration says so; otherwise any value passes.
    const bool city = !AppConfiguration::requiresCityForRegistration() || !form_->city.value().empty();
    bool zipcode = true;
    // An empty postal code always passes, and so does any code when the region does not collect
    // one.
    if (AppConfiguration::collectsZipCodeForRegistration() && !form_->zipcode.value().empty()) {
        const auto code = country_ ? country_->code : std::nullopt;
        // A country without a code has no pattern to break.
        zipcode = isEmptyOrNull(code) || ValidationUtils::isValidZipCode(form_->zipcode.value(), code);
    }
    const bool valid = username && emails && city && zipcode;
    platform::logFormat(platform::LogLevel::Debug, "can save? {}", valid ? "YES" : "NO");
    canSave_.set(valid);
}

nlohmann::json ProfileViewModel::profileUpdateRequest() const {
    auto user = session_ ? session_->currentUser() : nullptr;
    // A null JSON means there is nothing to send. updateUser turns it into a cancelled rejection
    // without raising busy.
    if (!form_ || !user) return nullptr;
    ViewerProfileRequest::ProfileForm source;
    source.username = form_->username.value();
    source.email = form_->email.value();
    source.mobilePhone = form_->mobilePhone.value();
    source.zipcode = form_->zipcode.value();
    source.newsletterOptIn = form_->newsletterOptIn.value();
    // The city is sent only when it is collected. The other fields are sent regardless of the
    // configuration.
    if (AppConfiguration::collectsCityForRegistration()) source.city = form_->city.value();
    return ViewerProfileRequest::profileUpdate(*user, source);
}

Promise<None> ProfileViewModel::updateUser() {
    auto request = profileUpdateRequest();
    if (request.is_null()) return Promise<None>::rejected(nqvErrorCanceled());
    showBusy_.set(true);
    // The session is captured by value, so the reply is applied to the session that sent the
    // request even if session_ changes.
    auto session = session_;
    std::weak_ptr<ProfileViewModel> weak = weak_from_this();
    return session->updateUserProfile(request).then(
        [weak, session](const QXResponseObjectPtr& reply) -> Outcome<None> {
            auto self = weak.lock();
            // If the model is gone before the reply, the result is a cancellation and no alert is
            // raised.
            if (!self) return nqvErrorCanceled();
            self->showBusy_.set(false);
            auto profile = std::dynamic_pointer_cast<QXUserProfileResponse>(reply);
            auto user = profile ? UserDataModel::initWithProfileResponse(*profile) : nullptr;
            if (!user) {
                // Keep the current viewer: a reply that is not a profile says nothing about it.
                auto error = nqvExceptionWithReason("The profile reply is not a viewer profile.");
                self->alertPresenter_->showAlert(platform::localizedString("ERROR"), error->localizedDescription(),
                                                 platform::localizedString("OK"));
                return error;
            }
            // exit is set before the user is stored and the alert shown, so on a phone the screen
            // starts closing as the success alert appears.
            if (PlatformUtilities::isPhone()) self->exit_.set(true);
            // When the new user has an affiliate, the reply's affiliate token is copied onto it
            // before the user becomes current.
            if (user->affiliate()) user->affiliate()->setToken(profile->affiliateToken);
            session->setCurrentUser(user);
            self->alertPresenter_->showAlert(platform::localizedString("SUCCESS"),
                                             platform::localizedString("Your profile settings are now updated for NQV QX."),
                                             platform::localizedString("OK"));
            return None{};
        },
        [weak](const platform::ErrorPtr& error) -> Outcome<None> {
            auto self = weak.lock();
            if (!self) return error;
            self->showBusy_.set(false);
            auto [code, message] = profileErrorParts(error);
            self->alertPresenter_->showAlert(
                platform::localizedString("ERROR"),
                platform::formatText(platform::localizedString("An unexpected error occurred.\nError code %@: %@"), {code, message}),
                platform::localizedString("OK"));
            // The same error is returned, so any chain on the returned promise also rejects.
            return error;
        },
        platform::DispatchQueue::main());
}

}  // namespace nqv
