#pragma once
// The profile screen's state: it loads the signed-in viewer into a new form, checks the entries
// as they change (`canSave`), saves them through the session's profile update (`showBusy`
// meanwhile), makes the reply the session's current viewer and says "SUCCESS", or shows "ERROR"
// with the service's code and message. On a phone a successful save (or Cancel) sets `exit`.
// Without a signed-in viewer no form is made and nothing can be saved.
//
// Main thread only. Holds the context and the session it found; the load and save callbacks hold
// the model weakly. E-mail addresses are never written to the log.

#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "Classes/NQVPromise/Promise.hpp"
#include "Classes/Session/AlertPresenter.hpp"
#include "Classes/ViewControllers/Settings/ProfileForm.hpp"
#include "Platform/Reactive/Property.hpp"

namespace nqv {

class ApplicationContext;
class QXCountry;
class QXSession;

class ProfileViewModel : public std::enable_shared_from_this<ProfileViewModel> {
public:
    // Keeps the context and starts the load (`promise`).
    static std::shared_ptr<ProfileViewModel> initWithContext(std::shared_ptr<ApplicationContext> context);

    const std::shared_ptr<ApplicationContext>& context() const { return context_; }
    const std::shared_ptr<QXSession>& session() const { return session_; }
    const std::shared_ptr<QXCountry>& country() const { return country_; }
    // None until the load has found a signed-in viewer.
    const std::shared_ptr<ProfileForm>& form() const { return form_; }
    // Fulfilled once the load has run (with or without a form).
    const Promise<None>& promise() const { return promise_; }
    platform::Property<bool>& showBusy() { return showBusy_; }
    platform::Property<bool>& canSave() { return canSave_; }
    platform::Property<bool>& exit() { return exit_; }
    void setAlertPresenter(AlertPresenterPtr presenter) { alertPresenter_ = std::move(presenter); }

    // The profile update's record from the form and the current viewer; null without either.
    nlohmann::json profileUpdateRequest() const;
    // Sends the form; settles after the reply has been handled. Rejects at once without a form.
    Promise<None> updateUser();

private:
    explicit ProfileViewModel(std::shared_ptr<ApplicationContext> context);
    void load();
    void fillForm();
    void setUpRules();
    void evaluateRules();

    std::shared_ptr<ApplicationContext> context_;
    std::shared_ptr<QXSession> session_;
    std::shared_ptr<QXCountry> country_;
    std::shared_ptr<ProfileForm> form_;
    Promise<None> promise_;
    platform::Property<bool> showBusy_{false};
    platform::Property<bool> canSave_{false};
    platform::Property<bool> exit_{false};
    AlertPresenterPtr alertPresenter_;
    std::vector<platform::Subscription> rules_;
};

}  // namespace nqv
