/*
 * Runs the verification requests for the screens that share this model. Each request first reloads
 * the profile through getUserProfile, which drives showBusy and stores the user in currentUser_.
 * It then posts to a service found through QXUrlRegistry, sending the TKEY of that profile and the
 * service code. Two helpers read the replies: verificationResponseType takes the string
 * responseType of the JSON body, and verificationReplyText digs out a message. Every callback runs
 * on the main queue and holds the model weakly, so a model dropped mid-request ends quietly.
 */
#include "Classes/ViewControllers/UserProfile/VerificationViewModel.hpp"

#include "Categories/NSError+NQV.hpp"
#include "Classes/Configuration/AppConfiguration.hpp"
#include "Classes/Configuration/QXUrlRegistry.hpp"
#include "Classes/Context/AlertViewPresenter.hpp"
#include "Classes/NQVNetworking/NQVNetworking.hpp"
#include "Classes/Session/QXSession.hpp"
#include "Platform/Dispatch/DispatchQueue.hpp"
#include "Platform/Foundation/Precondition.hpp"
#include "Platform/Foundation/StringTable.hpp"
#include "Platform/Foundation/SystemLog.hpp"

namespace nqv {
namespace {

// Follows the first key present in the order message, body, errors, errorInfo, and the first
// element of an array: {"errors":[{"message":"Bad PIN"},{"message":"x"}]} gives "Bad PIN". Only
// the first key present is tried, so {"message":5,"body":"text"} gives empty; numbers, booleans
// and null also give empty.
std::string verificationReplyText(const nlohmann::json& node) {
    if (node.is_string()) return node.get<std::string>();
    if (node.is_object()) {
        for (const char* key : {"message", "body", "errors", "errorInfo"}) {
            if (node.contains(key)) return verificationReplyText(node[key]);
        }
    }
    // Several error records: the first one speaks for them.
    if (node.is_array() && !node.empty()) return verificationReplyText(node.front());
    return {};
}

// Empty for a missing response or body, a body that is not an object, or a responseType that is
// absent or not a string, so callers treat all of these as a failed verdict.
std::string verificationResponseType(const NQVNetworkingResponsePtr& response) {
    const auto* body = response ? response->bodyJSON() : nullptr;
    if (!body || !body->is_object() || !body->contains("responseType") || !(*body)["responseType"].is_string()) return {};
    return (*body)["responseType"].get<std::string>();
}

}  // namespace

VerificationViewModel::VerificationViewModel()
    : form_(std::make_shared<VerificationForm>()), alertPresenter_(std::make_shared<AlertViewPresenter>()) {}

void VerificationViewModel::showAlert(const std::string& title, const std::string& message) {
    if (alertPresenter_) alertPresenter_->showAlert(title, message, platform::localizedString("OK"));
}

Promise<UserDataModelPtr> VerificationViewModel::getUserProfile() {
    auto session = session_.lock();
    // With no session, busy is never set and the rejection is a cancellation, which
    // submitVerificationCode passes over silently.
    if (!session) return Promise<UserDataModelPtr>::rejected(nqvErrorCanceled());
    showBusy_.set(true);
    std::weak_ptr<VerificationViewModel> weak = weak_from_this();
    // The load itself is returned, so a caller chaining on it gets the same user or error as these
    // handlers.
    auto load = session->loadUser();
    load.done(
        [weak](const UserDataModelPtr& user) {
            auto self = weak.lock();
            if (!self) return;
            self->currentUser_ = user;
            self->showBusy_.set(false);
        },
        [weak](const platform::ErrorPtr& error) {
            auto self = weak.lock();
            if (!self) return;
            platform::logMessage(fmt::format("VerificationViewModel :: the profile did not load: {}",
                                             error ? error->localizedDescription() : std::string()));
            self->showBusy_.set(false);
            self->showAlert(platform::localizedString("ERROR"), platform::localizedString("Sorry, an error occurred."));
        },
        platform::DispatchQueue::main());
    return load;
}

void VerificationViewModel::submitVerificationCode() {
    // The affiliate must be set before submitting, though the request below does not send it.
    platform::requireParameter(selectedAffiliate_ != nullptr, "self.selectedAffiliate");
    // The PIN is copied now, so edits during the profile reload do not change what is sent.
    const std::string pin = form_->verificationCode.value();
    std::weak_ptr<VerificationViewModel> weak = weak_from_this();
    // Set once the check itself is sent: a failed profile load has already shown its alert.
    auto checkSent = std::make_shared<bool>(false);
    getUserProfile()
        .then(
            [weak, pin, checkSent](const UserDataModelPtr&) -> Promise<NQVNetworkingResponsePtr> {
                auto self = weak.lock();
                auto session = self ? self->session() : nullptr;
                if (!self || !session) return Promise<NQVNetworkingResponsePtr>::rejected(nqvErrorCanceled());
                // No profile, or a profile without a tkey, sends an empty TKEY.
                const std::string tkey = self->currentUser_ ? self->currentUser_->tkey().value_or(std::string()) : std::string();
                const nlohmann::json parameters = {
                    {"TKEY", tkey}, {"VERIFICATION_PIN", pin}, {"SERVICE_CODE", AppConfiguration::serviceCode()}};
                // The same three values fill both the URL template and the POST body.
                QXUrlRegistry::Parameters template_ = {
                    {"TKEY", tkey}, {"VERIFICATION_PIN", pin}, {"SERVICE_CODE", AppConfiguration::serviceCode()}};
                self->showBusy_.set(true);
                *checkSent = true;
                return session->networking()->POST(QXUrlRegistry::urlStringForService("ProfileVerifyRegistrationPin", template_),
                                                   parameters, NQVResponseTypeXML);
            },
            platform::DispatchQueue::main())
        .done(
            [weak](const NQVNetworkingResponsePtr& response) {
                auto self = weak.lock();
                if (!self) return;
                self->showBusy_.set(false);
                // Only "OK" and "SUCCESS" pass. An "ERROR" verdict shows the body's own text, and
                // any other verdict, or none, gets the generic message.
                const auto verdict = verificationResponseType(response);
                if (verdict != "OK" && verdict != "SUCCESS") {
                    // The dereference holds here: an "ERROR" verdict can only come from a response
                    // that has a body.
                    std::string message = verdict == "ERROR" ? verificationReplyText(*response->bodyJSON()) : std::string();
                    if (message.empty()) message = platform::localizedString("Sorry, an error occurred.");
                    self->showAlert(platform::localizedString("ERROR"), message);
                    return;
                }
                auto session = self->session();
                if (!session) return;
                // A second load fetches the now-verified user, sets it as the session's current
                // user and then runs the complete command. If this load fails or yields a null
                // user, the flow ends with no alert and no command. The session is held strongly
                // until the reply arrives.
                session->loadUser().done(
                    [weak, session](const UserDataModelPtr& user) {
                        auto self = weak.lock();
                        if (!self || !user) return;
                        session->setCurrentUser(user);
                        if (self->completeCommand_) self->completeCommand_->execute();
                    },
                    [](const platform::ErrorPtr&) {}, platform::DispatchQueue::main());
            },
            [weak, checkSent](const platform::ErrorPtr& error) {
                auto self = weak.lock();
                // A canceled error stays silent and leaves the busy flag as it is.
                if (!self || nqv_wasCanceled(error)) return;
                self->showBusy_.set(false);
                if (*checkSent) {
                    self->showAlert(platform::localizedString("ERROR"), platform::localizedString("Sorry, an error occurred."));
                }
            },
            platform::DispatchQueue::main());
}

void VerificationViewModel::submitGetNewCode(const std::string& email) {
    std::weak_ptr<VerificationViewModel> weak = weak_from_this();
    // A failed profile reload shows its own alert; the handlers below only log.
    auto load = getUserProfile();
    showBusy_.set(true);
    load.then(
            [weak, email](const UserDataModelPtr&) -> Promise<NQVNetworkingResponsePtr> {
                auto self = weak.lock();
                auto session = self ? self->session() : nullptr;
                if (!self || !session) return Promise<NQVNetworkingResponsePtr>::rejected(nqvErrorCanceled());
                const std::string tkey = self->currentUser_ ? self->currentUser_->tkey().value_or(std::string()) : std::string();
                const nlohmann::json parameters = {{"TKEY", tkey}, {"EMAIL", email}, {"SERVICE_CODE", AppConfiguration::serviceCode()}};
                QXUrlRegistry::Parameters template_ = {{"TKEY", tkey}, {"EMAIL", email}, {"SERVICE_CODE", AppConfiguration::serviceCode()}};
                return session->networking()->POST(QXUrlRegistry::urlStringForService("ProfileGenerateNewPin", template_),
                                                   parameters, NQVResponseTypeXML);
            },
            platform::DispatchQueue::main())
        .done(
            [weak](const NQVNetworkingResponsePtr& response) {
                auto self = weak.lock();
                // Only "OK" shows the alert; "SUCCESS", an "ERROR" message or no verdict pass
                // without a word.
                if (!self || verificationResponseType(response) != "OK") return;
                if (self->alertPresenter_) {
                    self->alertPresenter_->showAlert(
                        platform::localizedString("NEW CODE SENT"),
                        platform::localizedString("A new verification code has been sent to the email address you just provided"),
                        platform::localizedString("OK"));
                }
            },
            [](const platform::ErrorPtr& error) {
                // Addresses are not logged; the failure's own text does not carry one.
                platform::logMessage(fmt::format("VerificationViewModel :: a new PIN was not sent: {}",
                                                 error ? error->localizedDescription() : std::string()));
            },
            platform::DispatchQueue::main());
}

}  // namespace nqv
