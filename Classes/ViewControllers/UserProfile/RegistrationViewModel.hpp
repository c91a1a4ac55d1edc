#pragma once
// The registration screen's state and request: the form, the chosen provider and its account
// token, the chosen country, and the request through the flow's session. A successful reply
// becomes the new viewer's profile model, published as `createdUser` (the registration step
// watches it); a failure shows the "ERROR" alert with the service's code and message. Main
// thread only; the session is held weakly.

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "Classes/DataModels/AffiliateDataModel.hpp"
#include "Classes/NQVPromise/Promise.hpp"
#include "Classes/Session/AlertPresenter.hpp"
#include "Classes/Session/UserDataModel.hpp"
#include "Classes/ViewControllers/UserProfile/RegistrationForm.hpp"
#include "Platform/Reactive/Property.hpp"

namespace nqv {

class QXCountry;
class QXSession;

class RegistrationViewModel : public std::enable_shared_from_this<RegistrationViewModel> {
public:
    RegistrationViewModel();

    std::shared_ptr<QXSession> session() const { return session_.lock(); }
    void setSession(std::weak_ptr<QXSession> session) { session_ = std::move(session); }
    const std::shared_ptr<RegistrationForm>& form() const { return form_; }
    const AffiliateDataModelPtr& affiliate() const { return affiliate_; }
    void setAffiliate(AffiliateDataModelPtr affiliate) { affiliate_ = std::move(affiliate); }
    const std::optional<std::string>& affiliateToken() const { return affiliateToken_; }
    void setAffiliateToken(std::optional<std::string> token) { affiliateToken_ = std::move(token); }
    const std::shared_ptr<QXCountry>& selectedCountry() const { return selectedCountry_; }
    // Also shows the country's name in the form.
    void setSelectedCountry(std::shared_ptr<QXCountry> country);
    // A master account's key; nothing sets it, so the request carries "".
    const std::optional<std::string>& masterUserTkey() const { return masterUserTkey_; }
    platform::Property<UserDataModelPtr>& createdUser() { return createdUser_; }
    platform::Property<bool>& showBusy() { return showBusy_; }
    void setAlertPresenter(AlertPresenterPtr presenter) { alertPresenter_ = std::move(presenter); }

    // The "userRequest" record from what the viewer typed and the flow's provider.
    nlohmann::json registrationRequest() const;
    // Sends the request; yields the created viewer or rejects with the session's error (after the
    // "ERROR" alert).
    Promise<UserDataModelPtr> registerUser(const nlohmann::json& request);

private:
    std::weak_ptr<QXSession> session_;
    std::shared_ptr<RegistrationForm> form_;
    AffiliateDataModelPtr affiliate_;
    std::optional<std::string> affiliateToken_;
    std::shared_ptr<QXCountry> selectedCountry_;
    std::optional<std::string> masterUserTkey_;
    platform::Property<UserDataModelPtr> createdUser_{nullptr};
    platform::Property<bool> showBusy_{false};
    AlertPresenterPtr alertPresenter_;
};

}  // namespace nqv
