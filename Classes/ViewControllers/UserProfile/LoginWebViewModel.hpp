#pragma once
// The state of the provider's web login: the chosen provider, and what the sign-in result page
// reported. `loginStatus` is written last and only for "success" (after the viewer has loaded),
// "register" and "verify"; the sign-in step watches it. Also the rules for which pages of the web
// login are the service's own: only those get remembered credentials, and only their result pages
// may sign the viewer in. Main queue only. The session and the step are held weakly.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/Configuration/AppConfiguration.hpp"
#include "Classes/DataModels/AffiliateDataModel.hpp"
#include "Classes/Session/AlertPresenter.hpp"
#include "Classes/Session/UserDataModel.hpp"
#include "Platform/Foundation/URL.hpp"
#include "Platform/Reactive/Property.hpp"

namespace nqv {

class LoginTask;
class QXClientLoginRequest;
class QXSession;

inline constexpr const char* kLoginStatusSuccess = "success";
inline constexpr const char* kLoginStatusRegister = "register";
inline constexpr const char* kLoginStatusVerify = "verify";
inline constexpr const char* kLoginStatusErrorWithMessage = "error_with_message";
inline constexpr const char* kUserDefaultsKeyAffiliateCode = "affiliateCode";

inline constexpr const char* kJavascriptUsernameValue = "document.f.j_username.value";
inline constexpr const char* kJavascriptPasswordValue = "document.f.j_password.value";
inline constexpr const char* kJavascriptUsernameTypeAssignment = "document.f.j_username.type=\"email\";";
inline constexpr const char* kJavascriptFillFunctions =
    "function setNQVName(theValue) {document.f.j_username.value = theValue;}"
    "function setNQVPass(theValue) {document.f.j_password.value = theValue;}";
inline constexpr const char* kJavascriptAutocompleteOff =
    "document.f.j_username.elements[0].setAttribute(\"autocomplete\", \"off\");";
inline constexpr const char* kJavascriptPageText = "document.documentElement.textContent";

class LoginWebViewModel : public std::enable_shared_from_this<LoginWebViewModel> {
public:
    LoginWebViewModel();

    std::shared_ptr<QXSession> session() const { return session_.lock(); }
    void setSession(std::weak_ptr<QXSession> session) { session_ = std::move(session); }
    // Weak: the step owns this model.
    std::shared_ptr<LoginTask> task() const { return task_.lock(); }
    void setTask(std::weak_ptr<LoginTask> task) { task_ = std::move(task); }
    const AffiliateDataModelPtr& affiliate() const { return affiliate_; }
    void setAffiliate(AffiliateDataModelPtr affiliate) { affiliate_ = std::move(affiliate); }
    const std::optional<std::string>& affiliateToken() const { return affiliateToken_; }
    const UserDataModelPtr& loggedInUser() const { return loggedInUser_; }
    platform::Property<std::optional<std::string>>& loginStatus() { return loginStatus_; }
    void setAlertPresenter(AlertPresenterPtr presenter) { alertPresenter_ = std::move(presenter); }

    // A sign-in result read from one of the service's result pages.
    void processClientLoginRequest(const QXClientLoginRequest& request);
    // Forgets the remembered provider and goes back to the provider list.
    void cancel();

    // Pages of the service's profile service the viewer does not see (the result pages).
    static bool hideDocumentWithURLFromUser(const std::string& path);
    // The service's own login pages, whose submitted credentials are remembered.
    static bool isVIPLoginURLString(const std::string& path);
    // A page of the configured login host ("LOGIN_URL": same scheme, host and port), over https
    // unless that host is this machine (the stand-in).
    static bool isServiceLoginHost(const platform::URL& url);
    // Remembered credentials go only into the service's own login pages of the service's provider.
    bool mayFillCredentialsInto(const platform::URL& url) const;
    // Only the service's own result pages may carry the sign-in result.
    static bool mayReadSignInResultFrom(const platform::URL& url);
    // The scripts that fill the remembered credentials, each value as a JSON string literal.
    static std::vector<std::string> credentialFillScripts();

private:
    void showAlert(const std::string& title, const std::string& message, const std::string& button);

    std::weak_ptr<QXSession> session_;
    std::weak_ptr<LoginTask> task_;
    AffiliateDataModelPtr affiliate_;
    std::optional<std::string> affiliateToken_;
    UserDataModelPtr loggedInUser_;
    platform::Property<std::optional<std::string>> loginStatus_{std::nullopt};
    AlertPresenterPtr alertPresenter_;
};

}  // namespace nqv
