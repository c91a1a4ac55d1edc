#pragma once
// The parental-controls screen's model: refreshes the viewer's profile (the PIN proved on the pad
// survives the refresh), fills the form from it, and saves all four limits with the remembered
// PIN. Only a reply whose "responseType" is "OK" counts as saved; anything else, or a failure,
// shows an "ERROR" alert and leaves the viewer's choice in the form.
//
// Saves go out one at a time: a save asked for while another is outstanding waits for its reply
// and then sends the form as it is by then, so the service applies them in the order they were
// made and the last one carries the latest choice.
//
// Main queue only. Made with make(); holds the context strongly; request callbacks hold it weakly.

#include <cstddef>
#include <memory>
#include <string>

#include "Classes/Configuration/AppConfiguration.hpp"
#include "Classes/NQVPromise/Promise.hpp"
#include "Classes/ViewControllers/ParentalControlsForm.hpp"
#include "Platform/Reactive/Property.hpp"

namespace nqv {

class ApplicationContext;
class QXParentalControl;
class QXSession;
class UserDataModel;

class ParentalControlsViewModel : public std::enable_shared_from_this<ParentalControlsViewModel> {
public:
    static constexpr std::size_t kNotFound = static_cast<std::size_t>(-1);

    // Starts the profile refresh; `promise` is fulfilled once session, form and user are in place,
    // rejected when the refresh fails or nobody is signed in.
    static std::shared_ptr<ParentalControlsViewModel> make(std::shared_ptr<ApplicationContext> context);

    const platform::Property<bool>& showBusy() const { return showBusy_; }
    const std::shared_ptr<ParentalControlsForm>& form() const { return form_; }
    const Promise<None>& promise() const { return promise_; }
    const std::shared_ptr<ApplicationContext>& context() const { return context_; }
    const std::shared_ptr<QXSession>& session() const { return session_; }
    const std::shared_ptr<UserDataModel>& user() const { return user_; }

    // Sets the four positions from the user's limits (a missing code: the kind's highest default).
    void updateFormForUser();
    // Sends the four current limits (after the outstanding save, if there is one).
    void saveSettings();

    // The position of the option with the record's code, kNotFound when none has it.
    static std::size_t indexOfPC(const QXParentalControl& record, const ParentalControlList& list);
    // The code of the option at a position; empty outside the list.
    static std::string codeForParentalControlAtIndex(long index, const ParentalControlList& list);
    static void showErrorAlert(const std::string& message);

private:
    explicit ParentalControlsViewModel(std::shared_ptr<ApplicationContext> context);
    void sendSave();
    void saveEnded();

    std::shared_ptr<ApplicationContext> context_;
    platform::Property<bool> showBusy_{false};
    std::shared_ptr<ParentalControlsForm> form_;
    Promise<None> promise_;
    std::shared_ptr<QXSession> session_;
    std::shared_ptr<UserDataModel> user_;
    bool saving_ = false;
    bool savePending_ = false;
};

}  // namespace nqv
