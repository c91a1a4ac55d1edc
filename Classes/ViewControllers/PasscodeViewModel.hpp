#pragma once
// The PIN pad's model: one four-digit pad that creates the viewer's first PIN (then asks for it
// again), checks the current PIN before the parental controls open, or changes the PIN. The screen
// hands it every keystroke; it decides which request to send, reads the service's "responseType"
// (only "OK" succeeds) and tells the outcome through `passcodeEntryPromise` (a PIN checked or
// created), or, after a change of PIN, by handing its delegate a parental-controls item.
//
// The PIN the viewer proved or set is remembered on the session's current user model
// (`parentalControlsPIN`) for the parental-controls save; a profile reloaded after a creation keeps
// it. PINs travel as numbers (0427 is 427) and are never logged.
//
// Main queue only. Made with make(); holds the context strongly and the delegate weakly (the
// delegate, the root or the tablet settings screen, keeps this model); alerts hold it weakly.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Classes/NQVNetworking/NQVNetworkingResponse.hpp"
#include "Classes/NQVPromise/Promise.hpp"
#include "Classes/ViewControllers/ItemSelectionDelegate.hpp"
#include "Platform/Reactive/Property.hpp"
#include "Platform/UIKit/AlertView.hpp"

namespace nqv {

class ApplicationContext;
class QXSession;
class UserDataModel;

// The pad's states.
inline constexpr std::uint64_t kPasscodeStateCreate = 1;
inline constexpr std::uint64_t kPasscodeStateConfirm = 2;
inline constexpr std::uint64_t kPasscodeStateEnter = 3;
inline constexpr std::uint64_t kPasscodeStateUpdate = 4;

class PasscodeViewModel : public std::enable_shared_from_this<PasscodeViewModel>, public platform::ui::AlertViewDelegate {
public:
    static constexpr std::size_t kPasscodeLength = 4;

    // Asks the context for the signed-in session at once; `promise` settles once the start state is
    // chosen (rejected when nobody is signed in, and `passcodeEntryPromise` with it).
    static std::shared_ptr<PasscodeViewModel> make(std::shared_ptr<ApplicationContext> context,
                                                   std::weak_ptr<ItemSelectionDelegate> delegate);
    ~PasscodeViewModel() override = default;

    // ---- set by the creator right after make() ------------------------------------------
    bool isUpdate() const { return isUpdate_; }
    void setIsUpdate(bool isUpdate) { isUpdate_ = isUpdate; }

    // ---- outputs ----------------------------------------------------------------------------
    const std::shared_ptr<ApplicationContext>& context() const { return context_; }
    std::shared_ptr<ItemSelectionDelegate> delegate() const { return delegate_.lock(); }
    const Promise<None>& promise() const { return promise_; }
    const PromiseProvider<None>& passcodeEntryPromise() const { return passcodeEntryPromise_; }
    std::uint64_t state() const { return state_.value(); }
    const platform::Property<std::uint64_t>& stateProperty() const { return state_; }
    const platform::Property<std::string>& title() const { return title_; }
    const platform::Property<std::string>& instructions() const { return instructions_; }
    const platform::Property<std::string>& feedback() const { return feedback_; }
    const platform::Property<std::string>& passcodeDisplayString() const { return passcodeDisplayString_; }
    const platform::Property<bool>& showBusy() const { return showBusy_; }
    const platform::Property<bool>& hide() const { return hide_; }
    const std::shared_ptr<QXSession>& session() const { return session_; }
    const std::shared_ptr<UserDataModel>& user() const { return user_; }
    const std::string& passcodeString() const { return passcodeString_; }

    // ---- inputs -------------------------------------------------------------------------------
    // One change of the hidden field: the replacement text, empty for the delete key. Answers
    // whether the field may take it.
    bool onPasscodeTextInput(const std::string& replacement);
    // The "Forgot PIN" button: asks before mailing the PIN.
    void forgotPasscode();
    // Four digits typed: the step of the current state. The promise of the request it started,
    // or a fulfilled one when it started none.
    Promise<None> submitPasscode(std::int64_t passcode);
    // The viewer closed the pad: the entry promise is rejected with the cancellation error.
    void cancel();

    void clickedButtonAtIndex(platform::ui::AlertView& alert, long buttonIndex) override;

    // The marks for a count of typed digits: "●" per digit, "-" for the rest ("●●--").
    static std::string passcodeDisplayFor(std::size_t typedDigits);

private:
    PasscodeViewModel(std::shared_ptr<ApplicationContext> context, std::weak_ptr<ItemSelectionDelegate> delegate);

    void setState(std::uint64_t state);
    Outcome<None> initializeForSession(const std::shared_ptr<QXSession>& session);
    void updatePropertiesForState();
    void updatePasscodeDisplay();
    void resetPasscodeString();
    Promise<None> verifyExistingPasscode(std::int64_t passcode);
    Promise<None> sendCreatePasscode(std::int64_t passcode);
    Promise<None> sendUpdatePasscode(std::int64_t passcode);
    void sendForgotPasscode();
    void passcodeValidated(std::int64_t passcode);
    // Remembers the PIN on the user the pad opened with and on the session's current user.
    void rememberPasscode(std::optional<std::int64_t> passcode);
    static void showErrorAlert(const std::string& message);
    void showAlert(const std::string& title, const std::string& message);

    std::shared_ptr<ApplicationContext> context_;
    std::weak_ptr<ItemSelectionDelegate> delegate_;
    bool isUpdate_ = false;
    Promise<None> promise_;
    PromiseProvider<None> passcodeEntryPromise_;
    platform::Property<std::uint64_t> state_{0};
    platform::Property<std::string> title_;
    platform::Property<std::string> instructions_;
    platform::Property<std::string> feedback_;
    platform::Property<std::string> passcodeDisplayString_;
    platform::Property<bool> showBusy_{false};
    platform::Property<bool> hide_{false};
    std::shared_ptr<QXSession> session_;
    std::shared_ptr<UserDataModel> user_;
    // The new PIN between its entry and its confirmation.
    std::optional<std::int64_t> passcode_;
    std::string passcodeString_;
};

}  // namespace nqv
