#pragma once
// The state the steps of one sign-in flow share: chosen country and provider, the provider
// account token, the viewer's profile, the provider login's status and three flags. No behaviour
// of its own. Main queue (the sign-in steps); the flags are atomic.

#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include "Classes/Session/UserDataModel.hpp"
#include "Classes/DataModels/AffiliateDataModel.hpp"

namespace nqv {

class QXCountry;

class LoginModel {
public:
    LoginModel() = default;

    const std::shared_ptr<QXCountry>& selectedCountry() const { return selectedCountry_; }
    void setSelectedCountry(std::shared_ptr<QXCountry> country) { selectedCountry_ = std::move(country); }
    const AffiliateDataModelPtr& selectedAffiliate() const { return selectedAffiliate_; }
    void setSelectedAffiliate(AffiliateDataModelPtr affiliate) { selectedAffiliate_ = std::move(affiliate); }
    const std::optional<std::string>& affiliateToken() const { return affiliateToken_; }
    void setAffiliateToken(std::optional<std::string> token) { affiliateToken_ = std::move(token); }
    const UserDataModelPtr& user() const { return user_; }
    void setUser(UserDataModelPtr user) { user_ = std::move(user); }
    // "success", "register", "verify" or "error_with_message".
    const std::optional<std::string>& loginStatus() const { return loginStatus_; }
    void setLoginStatus(std::optional<std::string> status) { loginStatus_ = std::move(status); }

    bool playbackPending() const { return playbackPending_.load(); }
    void setPlaybackPending(bool value) { playbackPending_.store(value); }
    bool userOptedToSetParentalControls() const { return userOptedToSetParentalControls_.load(); }
    void setUserOptedToSetParentalControls(bool value) { userOptedToSetParentalControls_.store(value); }
    bool justRegistered() const { return justRegistered_.load(); }
    void setJustRegistered(bool value) { justRegistered_.store(value); }

private:
    std::shared_ptr<QXCountry> selectedCountry_;
    AffiliateDataModelPtr selectedAffiliate_;
    std::optional<std::string> affiliateToken_;
    UserDataModelPtr user_;
    std::optional<std::string> loginStatus_;
    std::atomic<bool> playbackPending_{false};
    std::atomic<bool> userOptedToSetParentalControls_{false};
    std::atomic<bool> justRegistered_{false};
};

using LoginModelPtr = std::shared_ptr<LoginModel>;

}  // namespace nqv
