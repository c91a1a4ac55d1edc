#pragma once
// The one record with which registration, the PIN check, the PIN creation, the parental-controls
// save and the profile update tell the service about the viewer's account, wrapped under
// "userRequest". Every value is text except "masterPin", a whole number (a PIN typed as 0427
// travels as 427). Each builder reads its sources when called; absent texts become "". Stateless.

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace nqv {

class UserDataModel;

class ViewerProfileRequest {
public:
    ViewerProfileRequest() = delete;

    struct Registration {
        std::optional<std::string> affiliateToken;
        std::optional<std::string> affiliateCode;
        std::optional<std::string> username;
        std::optional<std::string> email;
        bool newsletterOptIn = false;
        std::optional<std::string> masterUserTkey;
    };
    struct ProfileForm {
        std::optional<std::string> username;
        std::optional<std::string> email;
        std::optional<std::string> mobilePhone;
        std::optional<std::string> zipcode;
        bool newsletterOptIn = false;
        // Sent (as "city") only where the form collects it.
        std::optional<std::string> city;
    };
    struct Ratings {
        std::string masterTV;
        std::string masterTheatrical;
        std::string subAccountTV;
        std::string subAccountTheatrical;
    };

    static nlohmann::json registration(const Registration& source);
    static nlohmann::json pinCheck(const UserDataModel& user, std::int64_t pin);
    // The four limits are the configuration's highest default ratings.
    static nlohmann::json pinCreation(const UserDataModel& user, std::int64_t pin);
    // The PIN is the one the viewer proved during this run; none fails the precondition.
    static nlohmann::json parentalSave(const UserDataModel& user, const Ratings& ratings);
    // The postal code goes without its "-".
    static nlohmann::json profileUpdate(const UserDataModel& user, const ProfileForm& form);

    // The device's offset from GMT in hours ("-5", "5.5").
    static std::string timezone();
};

}  // namespace nqv
