/*
 * Holds the viewer's profile as plain fields. Each field has a getter that returns a const
 * reference and a setter that takes its value and moves it in. The one factory fills most fields
 * from a reply; nothing else here computes or checks them. The provider-list pair is static and
 * backed by one process-wide holder, so every model shares it rather than storing it.
 */
#pragma once
// The signed-in viewer's profile as the rest of the application reads it, built from one
// "UserProfileService" reply: keys, provider, country, rating limits, PIN state and contact fields.
// Not thread-safe: a model is built on one queue and then belongs to the session, which replaces
// it whole (profile refresh, edits); readers on other queues read it after it was handed over.
//
// The provider record is a copy of the process-wide list's record, so that setting the viewer's
// provider token never changes the shared provider list.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/DataModels/AffiliateDataModel.hpp"
#include "Classes/DataModels/AffiliateListDataModel.hpp"

namespace nqv {

// These are only declared, because the model keeps these records by shared pointer and needs none
// of their definitions here.
class QXCountry;
class QXDeviceActivationResponse;
class QXParentalControl;
class QXPrivacyPolicy;
class QXUserProfileResponse;
class QXUserServiceLinkResponse;

class UserDataModel {
public:
    // Every field starts absent, null, empty or false. A model made this way and filled through
    // setters skips the factory's provider lookup and copy.
    UserDataModel() = default;

    // Null (with the precondition text logged) when the provider list is not loaded yet; a
    // provider code the list lacks leaves `affiliate` null.
    static std::shared_ptr<UserDataModel> initWithProfileResponse(const QXUserProfileResponse& response);

    // DataAccess: the process-wide provider list (any thread; installed whole).
    static void setAffiliateList(AffiliateListDataModelPtr list);
    // Gives the list installed last, or null before any install; the caller keeps that list even
    // if a later set replaces it.
    static AffiliateListDataModelPtr getAffiliateList();

    // Getters return references into the model, which stay valid only while the model lives and
    // until the matching setter replaces the field.
    const AffiliateDataModelPtr& affiliate() const { return affiliate_; }
    // Stores the record as given, without the copy the factory makes.
    void setAffiliate(AffiliateDataModelPtr affiliate) { affiliate_ = std::move(affiliate); }
    // The factory never sets the PIN, so it stays absent until setParentalControlsPIN is called.
    const std::optional<std::int64_t>& parentalControlsPIN() const { return parentalControlsPIN_; }
    void setParentalControlsPIN(std::optional<std::int64_t> pin) { parentalControlsPIN_ = pin; }
    const std::optional<std::string>& username() const { return username_; }
    void setUsername(std::optional<std::string> value) { username_ = std::move(value); }
    const std::optional<std::string>& tkey() const { return tkey_; }
    void setTkey(std::optional<std::string> value) { tkey_ = std::move(value); }
    const std::optional<std::string>& masterTkey() const { return masterTkey_; }
    void setMasterTkey(std::optional<std::string> value) { masterTkey_ = std::move(value); }
    const std::optional<std::string>& registrationWorkflow() const { return registrationWorkflow_; }
    void setRegistrationWorkflow(std::optional<std::string> value) { registrationWorkflow_ = std::move(value); }
    // False unless the reply carried a true master-PIN flag.
    bool masterPinIsSet() const { return masterPinIsSet_; }
    void setMasterPinIsSet(bool value) { masterPinIsSet_ = value; }
    // False unless a MARKETING_OPT_IN preference read as true.
    bool newsletterOptIn() const { return newsletterOptIn_; }
    void setNewsletterOptIn(bool value) { newsletterOptIn_ = value; }
    // When built by the factory, only records of the declared class are present; entries of
    // another class were left out.
    const std::vector<std::shared_ptr<QXDeviceActivationResponse>>& deviceActivations() const { return deviceActivations_; }
    void setDeviceActivations(std::vector<std::shared_ptr<QXDeviceActivationResponse>> value) {
        deviceActivations_ = std::move(value);
    }
    const std::vector<std::shared_ptr<QXUserServiceLinkResponse>>& services() const { return services_; }
    void setServices(std::vector<std::shared_ptr<QXUserServiceLinkResponse>> value) { services_ = std::move(value); }
    // These are records from the configuration, held as const so the model cannot alter them; null
    // when the reply lacked that rating type.
    const std::shared_ptr<const QXParentalControl>& parentalControlTV() const { return parentalControlTV_; }
    void setParentalControlTV(std::shared_ptr<const QXParentalControl> value) { parentalControlTV_ = std::move(value); }
    const std::shared_ptr<const QXParentalControl>& parentalControlTheatrical() const { return parentalControlTheatrical_; }
    void setParentalControlTheatrical(std::shared_ptr<const QXParentalControl> value) {
        parentalControlTheatrical_ = std::move(value);
    }
    const std::vector<std::shared_ptr<QXPrivacyPolicy>>& privacyPolicies() const { return privacyPolicies_; }
    void setPrivacyPolicies(std::vector<std::shared_ptr<QXPrivacyPolicy>> value) { privacyPolicies_ = std::move(value); }
    // Set only when the reply named a country; otherwise null.
    const std::shared_ptr<QXCountry>& country() const { return country_; }
    void setCountry(std::shared_ptr<QXCountry> value) { country_ = std::move(value); }
    // The registration state and status code are the reply's text as given; nothing here
    // interprets them.
    const std::optional<std::string>& registrationState() const { return registrationState_; }
    void setRegistrationState(std::optional<std::string> value) { registrationState_ = std::move(value); }
    const std::optional<std::string>& statusCode() const { return statusCode_; }
    void setStatusCode(std::optional<std::string> value) { statusCode_ = std::move(value); }
    const std::optional<std::string>& emailAddress() const { return emailAddress_; }
    void setEmailAddress(std::optional<std::string> value) { emailAddress_ = std::move(value); }
    const std::optional<std::string>& city() const { return city_; }
    void setCity(std::optional<std::string> value) { city_ = std::move(value); }
    const std::optional<std::string>& zipCode() const { return zipCode_; }
    void setZipCode(std::optional<std::string> value) { zipCode_ = std::move(value); }
    const std::optional<std::string>& mobilePhoneNumber() const { return mobilePhoneNumber_; }
    void setMobilePhoneNumber(std::optional<std::string> value) { mobilePhoneNumber_ = std::move(value); }
    // The reply's default sub-account rating codes as raw text, kept apart from the
    // parental-control records above.
    const std::optional<std::string>& defaultSubAccountTHEARatingCode() const { return defaultSubAccountTHEARatingCode_; }
    void setDefaultSubAccountTHEARatingCode(std::optional<std::string> value) {
        defaultSubAccountTHEARatingCode_ = std::move(value);
    }
    const std::optional<std::string>& defaultSubAccountTVRatingCode() const { return defaultSubAccountTVRatingCode_; }
    void setDefaultSubAccountTVRatingCode(std::optional<std::string> value) {
        defaultSubAccountTVRatingCode_ = std::move(value);
    }

private:
    // When built by the factory, this is a copy owned by this model.
    AffiliateDataModelPtr affiliate_;
    std::optional<std::int64_t> parentalControlsPIN_;
    std::optional<std::string> username_;
    std::optional<std::string> tkey_;
    std::optional<std::string> masterTkey_;
    std::optional<std::string> registrationWorkflow_;
    // Plain bools default to false, so a default-built model reports no master PIN and no opt-in.
    bool masterPinIsSet_ = false;
    bool newsletterOptIn_ = false;
    std::vector<std::shared_ptr<QXDeviceActivationResponse>> deviceActivations_;
    std::vector<std::shared_ptr<QXUserServiceLinkResponse>> services_;
    std::shared_ptr<const QXParentalControl> parentalControlTV_;
    std::shared_ptr<const QXParentalControl> parentalControlTheatrical_;
    std::vector<std::shared_ptr<QXPrivacyPolicy>> privacyPolicies_;
    std::shared_ptr<QXCountry> country_;
    std::optional<std::string> registrationState_;
    std::optional<std::string> statusCode_;
    std::optional<std::string> emailAddress_;
    std::optional<std::string> city_;
    std::optional<std::string> zipCode_;
    std::optional<std::string> mobilePhoneNumber_;
    std::optional<std::string> defaultSubAccountTHEARatingCode_;
    std::optional<std::string> defaultSubAccountTVRatingCode_;
};

using UserDataModelPtr = std::shared_ptr<UserDataModel>;

}  // namespace nqv
