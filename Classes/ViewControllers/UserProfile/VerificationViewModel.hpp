#pragma once
// The state and requests of the e-mail verification screen and the new-PIN screen, which share
// one model: the verification form, the busy flag both screens show, the flow's provider, the
// viewer's profile as last loaded, and the command that completes the verification step. The PIN
// check counts only an "OK" (or "SUCCESS") reply as verified; an "ERROR" shows the service's
// message and anything else (no reply, a reply without a verdict) leaves the viewer unverified.
// Main thread only; the session is held weakly.

#include <memory>
#include <string>

#include "Classes/DataModels/AffiliateDataModel.hpp"
#include "Classes/NQVPromise/Promise.hpp"
#include "Classes/Session/AlertPresenter.hpp"
#include "Classes/Session/UserDataModel.hpp"
#include "Classes/ViewControllers/UserProfile/VerificationForm.hpp"
#include "Platform/Reactive/Command.hpp"
#include "Platform/Reactive/Property.hpp"

namespace nqv {

class QXSession;

class VerificationViewModel : public std::enable_shared_from_this<VerificationViewModel> {
public:
    VerificationViewModel();

    const std::shared_ptr<VerificationForm>& form() const { return form_; }
    platform::Property<bool>& showBusy() { return showBusy_; }
    const AffiliateDataModelPtr& selectedAffiliate() const { return selectedAffiliate_; }
    void setSelectedAffiliate(AffiliateDataModelPtr affiliate) { selectedAffiliate_ = std::move(affiliate); }
    const UserDataModelPtr& currentUser() const { return currentUser_; }
    const std::shared_ptr<platform::Command<>>& completeCommand() const { return completeCommand_; }
    void setCompleteCommand(std::shared_ptr<platform::Command<>> command) { completeCommand_ = std::move(command); }
    std::shared_ptr<QXSession> session() const { return session_.lock(); }
    void setSession(std::weak_ptr<QXSession> session) { session_ = std::move(session); }
    void setAlertPresenter(AlertPresenterPtr presenter) { alertPresenter_ = std::move(presenter); }

    // Reloads the viewer's profile into `currentUser` (busy meanwhile); a failure shows "Sorry,
    // an error occurred." once.
    Promise<UserDataModelPtr> getUserProfile();
    // Checks the PIN in the form's `verificationCode`.
    void submitVerificationCode();
    // Asks for a new PIN to be sent to the address; "NEW CODE SENT" on "OK".
    void submitGetNewCode(const std::string& email);

private:
    void showAlert(const std::string& title, const std::string& message);

    std::shared_ptr<VerificationForm> form_;
    platform::Property<bool> showBusy_{false};
    AffiliateDataModelPtr selectedAffiliate_;
    UserDataModelPtr currentUser_;
    std::shared_ptr<platform::Command<>> completeCommand_;
    std::weak_ptr<QXSession> session_;
    AlertPresenterPtr alertPresenter_;
};

}  // namespace nqv
