/*
 * Decides what the sign-in web page may do and acts on the sign-in result read from it.
 * processClientLoginRequest branches on loginStatus: success loads the user through the session
 * and then stores token, user and status; register or verify store only token and status; every
 * other status may alert and then drops the registration cookie. The static checks compare a URL
 * with the configured LOGIN_URL's scheme, host and port and with fixed profile-service paths.
 * credentialFillScripts turns the stored credentials into script calls for the page.
 */
#include "Classes/ViewControllers/UserProfile/LoginWebViewModel.hpp"

#include "Categories/NSError+NQV.hpp"
#include "Classes/Configuration/QXUrlRegistry.hpp"
#include "Classes/Context/AlertViewPresenter.hpp"
#include "Classes/Login/LoginTask.hpp"
#include "Classes/NQVNetworking/NQVCookieManager.hpp"
#include "Classes/QXResponses/QXProfileResponses.hpp"
#include "Classes/Session/ProviderLoginCredentials.hpp"
#include "Classes/Session/QXSession.hpp"
#include "Platform/Foundation/StringTable.hpp"
#include "Platform/Foundation/SystemLog.hpp"
#include "Platform/Foundation/UserDefaults.hpp"

namespace nqv {
namespace {

// Loopback names: the only hosts on which plain http can count as the service's login host.
bool isThisMachine(const std::string& host) { return host == "127.0.0.1" || host == "localhost" || host == "::1"; }

int effectivePort(const platform::URL& url) {
    if (url.port()) return *url.port();
    return url.scheme() == "https" ? 443 : 80;
}

}  // namespace

LoginWebViewModel::LoginWebViewModel() : alertPresenter_(std::make_shared<AlertViewPresenter>()) {}

void LoginWebViewModel::showAlert(const std::string& title, const std::string& message, const std::string& button) {
    if (alertPresenter_) alertPresenter_->showAlert(title, message, button);
}

void LoginWebViewModel::processClientLoginRequest(const QXClientLoginRequest& request) {
    // A missing status becomes empty, matches no branch, and ends in deleting the registration
    // cookie.
    const std::string status = request.loginStatus.value_or(std::string());
    platform::logMessage(fmt::format("LoginWebViewModel :: processClientLoginRequest, loginStatus is \"{}\"", status));
    if (status == kLoginStatusSuccess) {
        auto session = this->session();
        if (!session) return;
        // The result's account id is copied now: a later page must not change what this result said.
        const auto accountId = request.affiliateAccountId;
        // Weak: the flow may end while the viewer loads.
        std::weak_ptr<LoginWebViewModel> weak = weak_from_this();
        session->loadUser().done(
            [weak, accountId, status](const UserDataModelPtr& user) {
                auto self = weak.lock();
                if (!self || !user) return;
                // The user's own affiliate wins; the model's affiliate is only a fallback, and the
                // token goes to whichever affiliate the user ends with.
                if (!user->affiliate()) user->setAffiliate(self->affiliate_);
                self->affiliateToken_ = accountId;
                if (user->affiliate()) user->affiliate()->setToken(accountId);
                self->loggedInUser_ = user;
                // Status is published after the user and token are stored, so observers of
                // loginStatus find them already set.
                self->loginStatus_.set(status);
                auto& defaults = platform::UserDefaults::standard();
                defaults.setBool(kUserDefaultsKeyHasLoggedInOnce, true);
                if (user->affiliate() && user->affiliate()->code()) {
                    defaults.setString(kUserDefaultsKeyAffiliateCode, *user->affiliate()->code());
                }
                // The flag and the affiliate code are flushed together; a user without an
                // affiliate code leaves any earlier stored code.
                defaults.synchronize();
            },
            [weak](const platform::ErrorPtr& error) {
                auto self = weak.lock();
                // A cancelled load stays silent; any other failure alerts.
                if (!self || nqv_wasCanceled(error)) return;
                self->showAlert("Failed to load user", error ? error->localizedDescription() : std::string(), ":(");
            });
        return;
    }
    // Register and verify skip loading the user and keep the registration cookie.
    if (status == kLoginStatusRegister || status == kLoginStatusVerify) {
        affiliateToken_ = request.affiliateAccountId;
        loginStatus_.set(status);
        return;
    }
    // Error code "X" with no message alerts "X :: An unknown error occurred"; then, like an
    // unknown status, it falls through to the cookie deletion.
    if (status == kLoginStatusErrorWithMessage) {
        const auto message = fmt::format("{} :: {}", request.affiliateErrorCode.value_or(std::string()),
                                         request.affiliateErrorMessage.value_or(platform::localizedString("An unknown error occurred")));
        showAlert(platform::localizedString("ERROR"), message, platform::localizedString("OK"));
    }
    // Reached only by statuses other than success, register and verify, which all return earlier.
    NQVCookieManager::deleteRegistrationCookie();
}

void LoginWebViewModel::cancel() {
    auto& defaults = platform::UserDefaults::standard();
    // The stored affiliate code is forgotten even when there is no task to step back from.
    defaults.removeObjectForKey(kUserDefaultsKeyAffiliateCode);
    defaults.synchronize();
    auto task = this->task();
    if (!task) return;
    // Asks the task's manager to move to the step before this task; with no manager nothing moves.
    if (auto manager = task->taskManager()) manager->previous(task.get());
}

bool LoginWebViewModel::hideDocumentWithURLFromUser(const std::string& path) {
    // Substring test: a path containing either fragment anywhere matches.
    return path.find("/apps/profile/rest/profileService/afflogin") != std::string::npos ||
           path.find("/apps/profile/rest/profileService/ssologin") != std::string::npos;
}

bool LoginWebViewModel::isVIPLoginURLString(const std::string& path) {
    // Exact comparisons: a trailing slash or an extra segment does not match.
    return path == "/apps/acm/login/acmLogin" || path == "/apps/acm/login/acmAuthn" ||
           path == "/apps/acm/j_spring_security_check";
}

bool LoginWebViewModel::isServiceLoginHost(const platform::URL& url) {
    auto configured = QXUrlRegistry::domainValue("LOGIN_URL");
    if (!configured) return false;
    auto login = platform::URL::parse(*configured);
    if (!login || login->host().empty()) return false;
    if (url.scheme() != login->scheme() || url.host() != login->host() || effectivePort(url) != effectivePort(*login)) {
        return false;
    }
    // Even a matching http URL is refused unless its host is a loopback name.
    return url.scheme() == "https" || (url.scheme() == "http" && isThisMachine(url.host()));
}

bool LoginWebViewModel::mayFillCredentialsInto(const platform::URL& url) const {
    // Needs a VIP affiliate, the service login host and one of the exact login paths.
    return affiliate_ && affiliate_->isVIP() && isServiceLoginHost(url) && isVIPLoginURLString(url.path());
}

bool LoginWebViewModel::mayReadSignInResultFrom(const platform::URL& url) {
    // Static: no affiliate condition, only the service login host and a profile-service login
    // path.
    return isServiceLoginHost(url) && hideDocumentWithURLFromUser(url.path());
}

std::vector<std::string> LoginWebViewModel::credentialFillScripts() {
    std::vector<std::string> scripts;
    auto stored = ProviderLoginCredentials::load();
    if (!stored) return scripts;
    // JSON string literals are valid script string literals: no value can end the literal early.
    if (!stored->userName.empty()) scripts.push_back("setNQVName(" + nlohmann::json(stored->userName).dump() + ")");
    // The name call is added only for a non-empty name and goes first; the password call is always
    // added, even for an empty password.
    scripts.push_back("setNQVPass(" + nlohmann::json(stored->password).dump() + ")");
    return scripts;
}

}  // namespace nqv
