/*
 * Drives the PIN pad from its first keystroke to its outcome. make() asks the context for the
 * signed-in session, and on the main queue initializeForSession picks one of four states; setState
 * then refreshes the title and instruction texts the screen observes. Each keystroke passes
 * through onPasscodeTextInput, which keeps up to four digits and calls submitPasscode on the
 * fourth. That step either moves Create or Update to Confirm, or sends a check, creation or change
 * request whose reply clears the busy flag, sets feedback or shows an alert, and on success
 * remembers the PIN, sets hide and then settles the entry promise or informs the delegate.
 */
#include "Classes/ViewControllers/PasscodeViewModel.hpp"

#include "Categories/NSError+NQV.hpp"
#include "Classes/Context/ApplicationContext.hpp"
#include "Classes/DataModels/ItemIdentifier.hpp"
#include "Classes/Session/QXSession.hpp"
#include "Classes/Session/UserDataModel.hpp"
#include "Classes/Session/ViewerProfileRequest.hpp"
#include "Classes/ViewControllers/AccountServiceReply.hpp"
#include "Classes/ViewControllers/RootViewController.hpp"
#include "Platform/Dispatch/DispatchQueue.hpp"
#include "Platform/Foundation/Error.hpp"
#include "Platform/Foundation/StringTable.hpp"
#include "Platform/Foundation/SystemLog.hpp"
#include "Platform/Foundation/TextFormat.hpp"

namespace nqv {
namespace {

using platform::localizedString;

constexpr const char* kPasscodeMark = "\xE2\x97\x8F";  // U+25CF
// Domain of the error made when no viewer is signed in, with code 1.
constexpr const char* kPasscodeErrorDomain = "com.nqv.passcode";

// A null error gives an empty text, so the alert then shows only its title.
std::string errorText(const platform::ErrorPtr& error) { return error ? error->localizedDescription() : std::string(); }

}  // namespace

PasscodeViewModel::PasscodeViewModel(std::shared_ptr<ApplicationContext> context, std::weak_ptr<ItemSelectionDelegate> delegate)
    : context_(std::move(context)), delegate_(std::move(delegate)) {}

// The pending session load captures the model weakly, so it does not keep the model alive; if the
// model is released before the answer comes, the answer becomes the cancellation error.
std::shared_ptr<PasscodeViewModel> PasscodeViewModel::make(std::shared_ptr<ApplicationContext> context,
                                                           std::weak_ptr<ItemSelectionDelegate> delegate) {
    auto model = std::shared_ptr<PasscodeViewModel>(new PasscodeViewModel(std::move(context), std::move(delegate)));
    std::weak_ptr<PasscodeViewModel> weak = model;
    // Without a context the answer is a fulfilled null session, which initializeForSession turns
    // into the no-viewer rejection.
    auto answer = model->context_ ? model->context_->loadUser() : Promise<QXSessionPtr>::fulfilled(nullptr);
    // The answer is handled on a later turn of the main queue, after the creator set `isUpdate`.
    model->promise_ = answer.then(
        [weak](const QXSessionPtr& session) -> Outcome<None> {
            auto self = weak.lock();
            if (!self) return nqvErrorCanceled();
            return self->initializeForSession(session);
        },
        platform::DispatchQueue::main());
    return model;
}

// Chooses the start state from the session's current user. Example: if a PIN is set and one is
// remembered from an earlier check, a pad made with isUpdate starts in Update. A pad made without
// isUpdate clears the remembered PIN first and starts in Enter. A user whose PIN is not set starts
// in Create either way.
Outcome<None> PasscodeViewModel::initializeForSession(const std::shared_ptr<QXSession>& session) {
    if (!session || !session->currentUser()) {
        // Nobody to check a PIN for: the pad cannot choose a state, so it ends as if cancelled.
        auto error = platform::makeError(kPasscodeErrorDomain, 1,
                                         {{platform::kLocalizedDescriptionKey, "There is no signed-in viewer."}});
        // Both promises fail: the entry promise here, and `promise` through the returned error.
        passcodeEntryPromise_.reject(error);
        return error;
    }
    session_ = session;
    user_ = session->currentUser();
    // Only a change starts from the PIN proved earlier; everything else asks for it again.
    if (!isUpdate_ && user_->parentalControlsPIN()) user_->setParentalControlsPIN(std::nullopt);
    // Called before setState because setState clears the digits only when entering Confirm.
    resetPasscodeString();
    if (!user_->masterPinIsSet()) {
        setState(kPasscodeStateCreate);
    } else if (user_->parentalControlsPIN()) {
        setState(kPasscodeStateUpdate);
    } else {
        setState(kPasscodeStateEnter);
    }
    return None{};
}

// updatePropertiesForState reads the state back through state_, so the state must be stored before
// the texts are refreshed.
void PasscodeViewModel::setState(std::uint64_t state) {
    state_.set(state);
    updatePropertiesForState();
    // Confirm always starts from an empty pad, so the four digits of the new PIN do not stay on
    // screen.
    if (state == kPasscodeStateConfirm) resetPasscodeString();
}

// Any value outside the four states leaves the previous title and instructions unchanged.
void PasscodeViewModel::updatePropertiesForState() {
    switch (state_.value()) {
    case kPasscodeStateCreate:
        title_.set(localizedString("Create a PIN"));
        instructions_.set(localizedString("Enter a Parental Control PIN"));
        break;
    case kPasscodeStateConfirm:
        title_.set(localizedString("Confirm PIN"));
        instructions_.set(localizedString("Confirm your new Parental Control PIN"));
        break;
    case kPasscodeStateEnter:
        title_.set(localizedString("Enter PIN"));
        instructions_.set(localizedString("Enter your current Parental Control PIN"));
        break;
    case kPasscodeStateUpdate:
        title_.set(localizedString("Update PIN"));
        instructions_.set(localizedString("Enter your new Parental Control PIN"));
        break;
    default:
        break;
    }
}

std::string PasscodeViewModel::passcodeDisplayFor(std::size_t typedDigits) {
    std::string marks;
    // Always kPasscodeLength characters wide. Zero digits give four dashes, four give four marks,
    // and a count above four still gives four marks.
    for (std::size_t position = 0; position < kPasscodeLength; ++position) marks += position < typedDigits ? kPasscodeMark : "-";
    return marks;
}

void PasscodeViewModel::updatePasscodeDisplay() { passcodeDisplayString_.set(passcodeDisplayFor(passcodeString_.size())); }

void PasscodeViewModel::resetPasscodeString() {
    passcodeString_.clear();
    updatePasscodeDisplay();
}

bool PasscodeViewModel::onPasscodeTextInput(const std::string& replacement) {
    const bool isDelete = replacement.empty();
    // The delete removes its digit before the acceptance check, so the string is shorter even when
    // the field is told to refuse the change.
    if (isDelete && !passcodeString_.empty()) passcodeString_.pop_back();
    std::string digits;
    for (char character : replacement) {
        if (character >= '0' && character <= '9') digits += character;
    }
    // Accepted means a delete, or text made only of digits, while fewer than four are held.
    // Example: "7" with two held leaves three, and "7a" is refused. "12" with three held is taken
    // whole and leaves five. A delete with nothing held is accepted and changes nothing.
    const bool accepted = (isDelete || digits == replacement) && passcodeString_.size() < kPasscodeLength;
    if (!accepted) {
        // A delete that was refused still took its digit away; the marks show it.
        if (isDelete) updatePasscodeDisplay();
        return false;
    }
    passcodeString_ += digits;
    updatePasscodeDisplay();
    // A pasted run longer than the pad waits for the viewer to delete down to four.
    if (passcodeString_.size() == kPasscodeLength) submitPasscode(std::stoll(passcodeString_));
    return true;
}

// The feedback line is cleared on every submission, so an earlier "did not match" or "incorrect"
// text disappears as the next step starts.
Promise<None> PasscodeViewModel::submitPasscode(std::int64_t passcode) {
    feedback_.set(std::string());
    switch (state_.value()) {
    case kPasscodeStateCreate:
    case kPasscodeStateUpdate:
        // The first entry is held in passcode_ until the confirmation is compared against it.
        passcode_ = passcode;
        setState(kPasscodeStateConfirm);
        break;
    case kPasscodeStateConfirm:
        if (passcode_ && *passcode_ == passcode) {
            // A user whose PIN is already set gets the change request, which sends the remembered
            // old PIN with the new one; otherwise the PIN is created.
            if (user_ && user_->masterPinIsSet()) return sendUpdatePasscode(passcode);
            return sendCreatePasscode(passcode);
        }
        // A mismatch keeps the state at Confirm and keeps passcode_, so only the confirmation is
        // typed again.
        feedback_.set(localizedString("Passcodes did not match. Try again."));
        resetPasscodeString();
        break;
    case kPasscodeStateEnter:
        return verifyExistingPasscode(passcode);
    default:
        break;
    }
    return Promise<None>::fulfilled(None{});
}

// Shows the busy overlay and a waiting text, sends the PIN check, and handles the reply on the
// main queue. Without a session or user it sends nothing and returns a fulfilled promise.
Promise<None> PasscodeViewModel::verifyExistingPasscode(std::int64_t passcode) {
    if (!session_ || !user_) return Promise<None>::fulfilled(None{});
    showBusy_.set(true);
    feedback_.set(localizedString("Verifying your passcode..."));
    std::weak_ptr<PasscodeViewModel> weak = weak_from_this();
    return session_->saveParentalControls(ViewerProfileRequest::pinCheck(*user_, passcode))
        .then(
            [weak, passcode](const NQVNetworkingResponsePtr& response) -> None {
                auto self = weak.lock();
                if (!self) return None{};
                self->showBusy_.set(false);
                // Only a reply whose type is "OK" proves the PIN; any other reply clears the
                // digits for another try.
                if (AccountServiceReply::isOK(response)) {
                    self->passcodeValidated(passcode);
                } else {
                    self->feedback_.set(localizedString("Incorrect passcode. Try again."));
                    self->resetPasscodeString();
                }
                return None{};
            },
            [weak](const platform::ErrorPtr& error) -> None {
                auto self = weak.lock();
                if (!self) return None{};
                self->showBusy_.set(false);
                self->resetPasscodeString();
                showErrorAlert(errorText(error));
                return None{};
            },
            platform::DispatchQueue::main());
}

// Creation sends the new PIN. On "OK" it marks the PIN as set, fulfils the entry promise through
// passcodeValidated and reloads the profile.
Promise<None> PasscodeViewModel::sendCreatePasscode(std::int64_t passcode) {
    if (!session_ || !user_) return Promise<None>::fulfilled(None{});
    showBusy_.set(true);
    std::weak_ptr<PasscodeViewModel> weak = weak_from_this();
    return session_->saveParentalControls(ViewerProfileRequest::pinCreation(*user_, passcode))
        .then(
            [weak, passcode](const NQVNetworkingResponsePtr& response) -> None {
                auto self = weak.lock();
                if (!self) return None{};
                self->showBusy_.set(false);
                if (!AccountServiceReply::isOK(response)) {
                    // The four marks stay: the viewer deletes before typing again.
                    showErrorAlert(localizedString("An unexpected error occurred"));
                    return None{};
                }
                self->showAlert(localizedString("SUCCESS"), localizedString("You have successfully activated parental controls."));
                // Set before passcodeValidated, so the user model already reports a set PIN when
                // the entry promise settles.
                self->user_->setMasterPinIsSet(true);
                self->passcodeValidated(passcode);
                // The fresh profile carries the new PIN's flag; the PIN itself only this run knows,
                // and the parental-controls save needs it.
                auto session = self->session_;
                // The load captures the session, not the model, so the new profile still gets the
                // PIN after the pad is gone. A failed load is ignored and leaves the current user
                // in place.
                session->loadUser().done(
                    [session, passcode](const UserDataModelPtr& user) {
                        if (!user) return;
                        user->setParentalControlsPIN(passcode);
                        session->setCurrentUser(user);
                    },
                    [](const platform::ErrorPtr&) {}, platform::DispatchQueue::main());
                return None{};
            },
            [weak](const platform::ErrorPtr& error) -> None {
                auto self = weak.lock();
                if (!self) return None{};
                self->showBusy_.set(false);
                // A cancelled request ends quietly; any other failure shows its description.
                if (!nqv_wasCanceled(error)) showErrorAlert(errorText(error));
                return None{};
            },
            platform::DispatchQueue::main());
}

// Change sends the remembered old PIN and the new one. Unlike creation it does not settle the
// entry promise; on "OK" it hides the pad and hands the delegate an item whose view type is
// parental controls.
Promise<None> PasscodeViewModel::sendUpdatePasscode(std::int64_t passcode) {
    if (!session_ || !user_) return Promise<None>::fulfilled(None{});
    showBusy_.set(true);
    std::weak_ptr<PasscodeViewModel> weak = weak_from_this();
    return session_->changePin(user_->parentalControlsPIN(), passcode)
        .then(
            [weak, passcode](const NQVNetworkingResponsePtr& response) -> None {
                auto self = weak.lock();
                if (!self) return None{};
                self->showBusy_.set(false);
                // There are three outcomes. "OK" succeeds. "ERROR" shows the service message and
                // returns to Update. Any other type only clears the busy flag, which leaves the
                // pad in Confirm with its digits.
                const auto type = AccountServiceReply::responseType(response);
                if (type == "OK") {
                    self->rememberPasscode(passcode);
                    self->showAlert(localizedString("SUCCESS"), localizedString("Your new PIN has been saved."));
                    self->hide_.set(true);
                    if (auto delegate = self->delegate()) {
                        auto parentalControls = std::make_shared<ItemIdentifier>();
                        parentalControls->setViewType(std::string(kViewTypeParentalControls));
                        delegate->itemSelected(parentalControls, nullptr);
                    }
                } else if (type == "ERROR") {
                    showErrorAlert(platform::formatText(localizedString("Error saving passcode:  %@"),
                                                        {AccountServiceReply::errorMessage(response)}));
                    // setState(Update) does not clear the digits itself, so the reset follows. The
                    // next four digits then replace passcode_ before a new confirmation.
                    self->setState(kPasscodeStateUpdate);
                    self->resetPasscodeString();
                }
                return None{};
            },
            [weak](const platform::ErrorPtr& error) -> None {
                auto self = weak.lock();
                if (!self) return None{};
                self->showBusy_.set(false);
                self->resetPasscodeString();
                // After a transport failure the pad stays in Confirm and passcode_ is kept, so
                // typing the confirmation again sends the change once more.
                showErrorAlert(platform::formatText(localizedString("Error saving passcode:  %@"), {errorText(error)}));
                return None{};
            },
            platform::DispatchQueue::main());
}

// The PIN is stored on the user models and hide is set before the entry promise is fulfilled.
void PasscodeViewModel::passcodeValidated(std::int64_t passcode) {
    rememberPasscode(passcode);
    hide_.set(true);
    passcodeEntryPromise_.fulfill();
}

void PasscodeViewModel::rememberPasscode(std::optional<std::int64_t> passcode) {
    if (user_) user_->setParentalControlsPIN(passcode);
    // The session may have a newer profile model than the one the pad opened with.
    auto current = session_ ? session_->currentUser() : nullptr;
    if (current && current != user_) current->setParentalControlsPIN(passcode);
}

// Only the entry promise is rejected; requests already sent are not stopped.
void PasscodeViewModel::cancel() { passcodeEntryPromise_.reject(nqvErrorCanceled()); }

void PasscodeViewModel::forgotPasscode() {
    // The model is the alert's delegate, so the "Send" button comes back through
    // clickedButtonAtIndex.
    auto alert = platform::ui::AlertView::make(localizedString("Retrieve Parental Controls PIN"),
                                               localizedString("Your PIN will be sent to your account email address."),
                                               shared_from_this(), localizedString("Cancel"), {localizedString("Send")});
    alert->show();
}

void PasscodeViewModel::clickedButtonAtIndex(platform::ui::AlertView& alert, long buttonIndex) {
    // Only the reminder's question has a button besides the cancel button.
    if (buttonIndex != alert.cancelButtonIndex()) sendForgotPasscode();
}

void PasscodeViewModel::sendForgotPasscode() {
    // Without a session no reminder is sent and nothing is shown.
    if (!session_) return;
    std::weak_ptr<PasscodeViewModel> weak = weak_from_this();
    // A reminder the service refused, or one that never arrived, says so: the viewer would
    // otherwise wait for a mail that is not coming.
    session_->forgotPin().done(
        [weak](const NQVNetworkingResponsePtr& response) {
            auto self = weak.lock();
            if (!self) return;
            const auto type = AccountServiceReply::responseType(response);
            if (type == "OK") {
                self->showAlert(localizedString("Success"), localizedString("Your PIN has been sent to your account email address."));
                return;
            }
            // An "ERROR" reply shows the service's message. Any other type that is not "OK", or an
            // empty message, shows the generic text.
            auto message = type == "ERROR" ? AccountServiceReply::errorMessage(response) : std::string();
            showErrorAlert(message.empty() ? localizedString("An unexpected error occurred") : message);
        },
        [weak](const platform::ErrorPtr& error) {
            // The failure is shown only while the model still exists and the request was not
            // cancelled.
            if (!weak.lock() || nqv_wasCanceled(error)) return;
            showErrorAlert(errorText(error));
        },
        platform::DispatchQueue::main());
}

// The alert has no delegate, so its single button reaches no model. Being static, it can be shown
// from any callback.
void PasscodeViewModel::showErrorAlert(const std::string& message) {
    platform::ui::AlertView::make(localizedString("ERROR"), message, nullptr, localizedString("OK"))->show();
}

void PasscodeViewModel::showAlert(const std::string& title, const std::string& message) {
    // The model is the delegate of its confirmations too; their one button starts nothing.
    platform::ui::AlertView::make(title, message, shared_from_this(), localizedString("OK"))->show();
}

}  // namespace nqv
