/*
 * Builds the JSON bodies of the viewer-account requests. Each builder lays out a flat record of
 * profile fields and passes it to `wrapped`. The PIN check, PIN creation and parental save all
 * start from `pinRecord`, which reads the user model, and then add `masterPin` and any rating
 * limits. Registration and profile update build their own records from the structs the caller
 * fills. Values from the user, `AppConfiguration` and `PlatformUtilities` are read at call time.
 */
#include "Classes/Session/ViewerProfileRequest.hpp"

#include <algorithm>

#include "Categories/NSTimeZone+Additions.hpp"
#include "Classes/Configuration/AppConfiguration.hpp"
#include "Classes/Configuration/PlatformUtilities.hpp"
#include "Classes/Configuration/QXParentalControl.hpp"
#include "Classes/Session/UserDataModel.hpp"
#include "Platform/Foundation/Precondition.hpp"

namespace nqv {
namespace {

using nlohmann::json;

// An absent optional becomes "", so the key is still sent with a string value rather than left out
// or sent as null.
std::string orEmpty(const std::optional<std::string>& text) { return text.value_or(std::string()); }

// Gives "" both when the user has no affiliate and when the affiliate has no code.
std::string affiliateCodeOf(const UserDataModel& user) {
    return user.affiliate() ? orEmpty(user.affiliate()->code()) : std::string();
}

// The service takes the record one level down, as {"userRequest": {...}}.
json wrapped(json record) { return json{{"userRequest", std::move(record)}}; }

// The fields the three PIN and parental requests take from the viewer's profile.
json pinRecord(const UserDataModel& user) {
    // Here `affiliateToken` is always "" and `marketingOptIn` always "false", whatever the user's
    // settings, and no `deviceCode` is sent. `profileUpdate` sends the affiliate's real token
    // instead.
    return json{{"tkey", orEmpty(user.tkey())},
                {"affiliateToken", ""},
                {"affiliateCode", affiliateCodeOf(user)},
                {"displayName", orEmpty(user.username())},
                {"emailAddress", orEmpty(user.emailAddress())},
                {"mobilePhoneNumber", orEmpty(user.mobilePhoneNumber())},
                {"zipCode", orEmpty(user.zipCode())},
                {"marketingOptIn", "false"},
                {"timezone", ViewerProfileRequest::timezone()},
                {"serviceCode", AppConfiguration::serviceCode()}};
}

// Looks up the configuration's highest default rating for one kind and returns its code.
std::string highestDefaultCode(const std::string& kind) {
    auto rating = AppConfiguration::highestDefaultRating(kind);
    // A kind with no configured rating fails the precondition instead of producing an empty code.
    platform::requireParameter(rating != nullptr, "highestDefaultRating");
    return rating->code();
}

}  // namespace

std::string ViewerProfileRequest::timezone() { return timeZoneOffset(); }

// Unlike the other builders, this record has no `tkey`. It carries the caller's `masterTkey`
// instead, plus the device code.
json ViewerProfileRequest::registration(const Registration& source) {
    return wrapped(json{{"affiliateToken", orEmpty(source.affiliateToken)},
                        {"affiliateCode", orEmpty(source.affiliateCode)},
                        {"displayName", orEmpty(source.username)},
                        {"emailAddress", orEmpty(source.email)},
                        {"marketingOptIn", source.newsletterOptIn ? "true" : "false"},
                        {"timezone", timezone()},
                        {"masterTkey", orEmpty(source.masterUserTkey)},
                        {"deviceCode", PlatformUtilities::deviceCode()},
                        {"serviceCode", AppConfiguration::serviceCode()}});
}

json ViewerProfileRequest::pinCheck(const UserDataModel& user, std::int64_t pin) {
    auto record = pinRecord(user);
    // The PIN goes in as a JSON number, not text. `pinRecord` has no `masterPin` key, so this adds
    // the key rather than replacing one.
    record["masterPin"] = pin;
    return wrapped(std::move(record));
}

json ViewerProfileRequest::pinCreation(const UserDataModel& user, std::int64_t pin) {
    auto record = pinRecord(user);
    record["masterPin"] = pin;
    // Each code is looked up once. The master and the default sub-account limits then get the same
    // TV code and the same theatrical code.
    const auto tv = highestDefaultCode(kParentalControlTypeTV);
    const auto theatrical = highestDefaultCode(kParentalControlTypeTheatrical);
    record["masterTVRating"] = tv;
    record["masterTHEARating"] = theatrical;
    record["defaultSubAccountTVRating"] = tv;
    record["defaultSubAccountTHEARating"] = theatrical;
    return wrapped(std::move(record));
}

json ViewerProfileRequest::parentalSave(const UserDataModel& user, const Ratings& ratings) {
    platform::requireParameter(user.parentalControlsPIN().has_value(), "user.parentalControlsPIN");
    auto record = pinRecord(user);
    record["masterPin"] = *user.parentalControlsPIN();
    record["masterTVRating"] = ratings.masterTV;
    record["masterTHEARating"] = ratings.masterTheatrical;
    record["defaultSubAccountTVRating"] = ratings.subAccountTV;
    record["defaultSubAccountTHEARating"] = ratings.subAccountTheatrical;
    return wrapped(std::move(record));
}

json ViewerProfileRequest::profileUpdate(const UserDataModel& user, const ProfileForm& form) {
    auto zip = orEmpty(form.zipcode);
    // Erase-remove drops every hyphen and nothing else: "12345-6789" becomes "123456789", and
    // spaces stay.
    zip.erase(std::remove(zip.begin(), zip.end(), '-'), zip.end());
    // Only this builder sends the affiliate's token. No affiliate, or no token, gives "".
    const auto token = user.affiliate() ? orEmpty(user.affiliate()->token()) : std::string();
    json record{{"tkey", orEmpty(user.tkey())},
                {"affiliateToken", token},
                {"affiliateCode", affiliateCodeOf(user)},
                {"displayName", orEmpty(form.username)},
                {"emailAddress", orEmpty(form.email)},
                {"mobilePhoneNumber", orEmpty(form.mobilePhone)},
                {"zipCode", zip},
                {"marketingOptIn", form.newsletterOptIn ? "true" : "false"},
                {"timezone", timezone()},
                {"deviceCode", PlatformUtilities::deviceCode()},
                {"serviceCode", AppConfiguration::serviceCode()}};
    // Every field the viewer typed reaches the service.
    if (form.city) record["city"] = *form.city;
    // `city` is set only when the form has one; otherwise the key is absent from the record.
    return wrapped(std::move(record));
}

}  // namespace nqv
