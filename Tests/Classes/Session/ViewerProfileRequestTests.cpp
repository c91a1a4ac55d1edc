/*
 * Checks the JSON bodies ViewerProfileRequest builds for viewer profile operations: each body has
 * userRequest as its only top-level key, holding a fixed key set per operation. A FreshProcess
 * member resets configuration and device identity for each test, viewer() builds a minimal user
 * with provider CABLECO and token ACC-1, and keysOf reads the key names back. The other tests pin
 * down value formatting: booleans as strings, empty strings for absent fields, postal codes
 * without dashes, the device code, doubled rating defaults and the time-zone offset text.
 */
#include "Classes/Session/ViewerProfileRequest.hpp"

#include <set>

#include <gtest/gtest.h>

#include "Categories/NSTimeZone+Additions.hpp"
#include "Classes/Configuration/AppConfiguration.hpp"
#include "Classes/Session/UserDataModel.hpp"
#include "Tests/Classes/Utils/FreshProcess.hpp"
#include "Tests/Support/ScopedDevice.hpp"

namespace nqv {
namespace {

using nlohmann::json;

// Reads only the keys under userRequest; at() throws if that wrapper is missing, which fails the
// test.
std::set<std::string> keysOf(const json& request) {
    std::set<std::string> keys;
    for (const auto& [key, value] : request.at("userRequest").items()) keys.insert(key);
    return keys;
}

// Email, phone, postal code and newsletter choice are left unset so tests can see how absent
// values are written.
std::shared_ptr<UserDataModel> viewer() {
    auto user = std::make_shared<UserDataModel>();
    user->setTkey(std::string("U1"));
    user->setUsername(std::string("viewer"));
    auto affiliate = std::make_shared<AffiliateDataModel>();
    affiliate->setCode(std::string("CABLECO"));
    affiliate->setToken(std::string("ACC-1"));
    user->setAffiliate(affiliate);
    return user;
}

class ViewerProfileRequestTest : public ::testing::Test {
protected:
    // Held as a member, so each test starts from reset configuration, defaults and device
    // identity, and they are restored when the test ends.
    testing::FreshProcess process;
};

TEST_F(ViewerProfileRequestTest, EachOperationSendsItsKeys) {
    auto user = viewer();
    user->setParentalControlsPIN(427);
    const std::set<std::string> pinKeys{"tkey", "affiliateToken", "affiliateCode", "displayName", "emailAddress",
                                        "mobilePhoneNumber", "zipCode", "marketingOptIn", "timezone", "masterPin",
                                        "serviceCode"};
    // Rating operations send the PIN-check keys plus four rating keys: 11 + 4 = 15.
    auto ratingKeys = pinKeys;
    ratingKeys.insert({"masterTVRating", "masterTHEARating", "defaultSubAccountTVRating", "defaultSubAccountTHEARating"});
    // Registration drops tkey, mobilePhoneNumber, zipCode and masterPin but adds masterTkey and
    // deviceCode, giving 9 keys.
    const std::set<std::string> registrationKeys{"affiliateToken", "affiliateCode", "displayName", "emailAddress",
                                                 "marketingOptIn", "timezone", "masterTkey", "deviceCode", "serviceCode"};
    // A profile update is the PIN-check set without masterPin and with deviceCode, still 11 keys.
    const std::set<std::string> updateKeys{"tkey", "affiliateToken", "affiliateCode", "displayName", "emailAddress",
                                           "mobilePhoneNumber", "zipCode", "marketingOptIn", "timezone", "deviceCode",
                                           "serviceCode"};
    struct Case {
        const char* name;
        json request;
        std::set<std::string> keys;
    } cases[] = {
        {"registration", ViewerProfileRequest::registration({}), registrationKeys},
        {"pin check", ViewerProfileRequest::pinCheck(*user, 427), pinKeys},
        {"pin creation", ViewerProfileRequest::pinCreation(*user, 427), ratingKeys},
        {"parental save", ViewerProfileRequest::parentalSave(*user, {"TV-PG", "PG", "TV-Y", "G"}), ratingKeys},
        {"profile update", ViewerProfileRequest::profileUpdate(*user, {}), updateKeys},
    };
    // Expected sizes in case order, kept apart from the sets so a change to a set without its
    // count is caught.
    const std::size_t counts[] = {9, 11, 15, 15, 11};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(keysOf(cases[i].request), cases[i].keys);
        EXPECT_EQ(cases[i].request.at("userRequest").size(), counts[i]);
        EXPECT_EQ(cases[i].request.size(), 1u);
        // Every value must be a string except masterPin, which must equal the number 427 passed to
        // the builders.
        for (const auto& [key, value] : cases[i].request.at("userRequest").items()) {
            if (key == "masterPin") EXPECT_EQ(value, 427) << "the PIN travels as a number";
            else EXPECT_TRUE(value.is_string()) << key;
        }
    }
}

// Booleans are sent as "true" or "false", masterTkey is present but empty, and deviceCode follows
// the current device class.
TEST_F(ViewerProfileRequestTest, RegistrationCarriesTheTypedDataAndAnEmptyMasterKey) {
    ViewerProfileRequest::Registration source;
    source.affiliateToken = "ACC-9";
    source.affiliateCode = "CABLECO";
    source.username = "newviewer";
    source.email = "new@example.com";
    source.newsletterOptIn = true;
    auto record = ViewerProfileRequest::registration(source).at("userRequest");
    EXPECT_EQ(record["affiliateToken"], "ACC-9");
    EXPECT_EQ(record["displayName"], "newviewer");
    EXPECT_EQ(record["emailAddress"], "new@example.com");
    EXPECT_EQ(record["marketingOptIn"], "true");
    EXPECT_EQ(record["masterTkey"], "");
    EXPECT_EQ(record["serviceCode"], AppConfiguration::serviceCode());
    // The device class changes only for the rest of this scope, so the second build sees a tablet
    // while the first did not.
    testing::ScopedDevice tablet(platform::UserInterfaceIdiom::Pad);
    EXPECT_EQ(ViewerProfileRequest::registration(source)["userRequest"]["deviceCode"], "IPAD");
}

TEST_F(ViewerProfileRequestTest, AbsentTextsAreEmptyAndThePostalCodeLosesItsDashes) {
    auto user = viewer();
    // pinCheck sends an empty affiliateToken even though the viewer's provider holds ACC-1, while
    // profileUpdate below sends that token.
    auto pin = ViewerProfileRequest::pinCheck(*user, 1).at("userRequest");
    EXPECT_EQ(pin["mobilePhoneNumber"], "");
    EXPECT_EQ(pin["zipCode"], "");
    EXPECT_EQ(pin["marketingOptIn"], "false");
    EXPECT_EQ(pin["affiliateToken"], "");

    ViewerProfileRequest::ProfileForm form;
    // "12345-6789" becomes "123456789": the dash is removed and the digits keep their order.
    form.zipcode = "12345-6789";
    auto update = ViewerProfileRequest::profileUpdate(*user, form).at("userRequest");
    EXPECT_EQ(update["zipCode"], "123456789");
    EXPECT_EQ(update["affiliateToken"], "ACC-1");
    EXPECT_EQ(ViewerProfileRequest::profileUpdate(*user, {}).at("userRequest")["zipCode"], "");
    // With no city in the form the key is left out rather than sent empty, unlike the other text
    // fields.
    EXPECT_FALSE(update.contains("city"));
    // A city typed where the region collects it is sent too.
    form.city = "Recife";
    EXPECT_EQ(ViewerProfileRequest::profileUpdate(*user, form).at("userRequest")["city"], "Recife");
}

// The master and default sub-account fields get the same configured highest default for each type;
// value_or("?") makes a missing configured value fail the comparison instead of matching.
TEST_F(ViewerProfileRequestTest, PinCreationSendsTheHighestDefaultsTwice) {
    auto record = ViewerProfileRequest::pinCreation(*viewer(), 427).at("userRequest");
    EXPECT_EQ(record["masterTVRating"], record["defaultSubAccountTVRating"]);
    EXPECT_EQ(record["masterTHEARating"], record["defaultSubAccountTHEARating"]);
    EXPECT_EQ(record["masterTVRating"], AppConfiguration::highestDefaultTVRatingCode().value_or("?"));
    EXPECT_EQ(record["masterTHEARating"], AppConfiguration::highestDefaultTheatricalRatingCode().value_or("?"));
}

TEST_F(ViewerProfileRequestTest, TimeZoneTexts) {
    // Offsets in seconds become hours, with a fraction only when needed: -18000 is "-5", 19800 is
    // "5.5", 20700 is "5.75" and 0 is "0".
    for (auto [seconds, text] : {std::pair{-18000, "-5"}, {19800, "5.5"}, {20700, "5.75"}, {0, "0"}}) {
        EXPECT_EQ(timeZoneOffsetText(seconds), text);
    }
}

}  // namespace
}  // namespace nqv
