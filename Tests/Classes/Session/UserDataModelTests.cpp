// The viewer's profile model built from profile replies, and the rating lookup.

#include "Classes/Session/UserDataModel.hpp"

#include <gtest/gtest.h>

#include "Classes/QXResponses/QXCountry+Extensions.hpp"
#include "Classes/Configuration/QXParentalControl.hpp"
#include "Classes/QXResponses/QXAffiliateResponses.hpp"
#include "Classes/QXResponses/QXProfileResponses.hpp"
#include "Classes/QXResponses/QXResponseFactory.hpp"

namespace nqv {
namespace {

using nlohmann::json;

class UserDataModelTest : public ::testing::Test {
protected:
    // Each test starts with a one-entry provider list (CABLECO in US) and the same US country
    // registered with QXCountryExtensions, which is what profile replies resolve against.
    void SetUp() override {
        auto country = std::make_shared<QXCountry>();
        country->name = "United States";
        country->code = "US";
        auto provider = std::make_shared<QXAffiliate>();
        provider->code = "CABLECO";
        provider->name = "Cable Co";
        provider->country = RecordRef<QXCountry>(country);
        auto list = std::make_shared<AffiliateListDataModel>();
        list->setQXAffiliates({provider});
        UserDataModel::setAffiliateList(list);
        QXCountryExtensions::setCountries({country});
    }
    void TearDown() override {
        // Both process-wide holders are cleared so neither the list nor the country carries over
        // into the next test.
        UserDataModel::setAffiliateList(nullptr);
        QXCountryExtensions::resetForTesting();
    }

    static std::shared_ptr<UserDataModel> userFrom(json profile) {
        // The type tag makes the factory build a QXUserProfileResponse; a failed parse records a
        // non-fatal failure and yields null instead of aborting the test.
        profile["@xsi.type"] = "userProfileResponse";
        auto record = QXResponseFactory::instanceOfClass<QXUserProfileResponse>(profile);
        EXPECT_TRUE(record);
        return record ? UserDataModel::initWithProfileResponse(*record) : nullptr;
    }
    // Builds the {"allResponses": [{"name", "value"}, ...]} shape used by both preferences and
    // parentalControls; repeated names stay as separate entries in the given order.
    static json pairs(std::initializer_list<std::pair<const char*, const char*>> entries) {
        json list = json::array();
        for (const auto& [name, value] : entries) list.push_back({{"name", name}, {"value", value}});
        return json{{"allResponses", list}};
    }
};

TEST_F(UserDataModelTest, CopiesAndResolvesTheReply) {
    auto user = userFrom({{"displayName", "viewer1"}, {"tkey", "U1"}, {"masterTkey", "M1"}, {"affiliateCode", "CABLECO"},
                          {"country", "United States"}, {"city", "Springfield"}, {"defaultSubAccountTVRating", "TVPG"}});
    ASSERT_TRUE(user);
    EXPECT_EQ(user->username(), "viewer1");
    EXPECT_EQ(user->tkey(), "U1");
    EXPECT_EQ(user->masterTkey(), "M1");
    EXPECT_EQ(user->city(), "Springfield");
    EXPECT_EQ(user->defaultSubAccountTVRatingCode(), "TVPG");
    ASSERT_TRUE(user->affiliate());
    EXPECT_TRUE(user->country());
    EXPECT_FALSE(user->parentalControlsPIN());
    // Changing the viewer's provider after creation is what shows initWithProfileResponse copied
    // the list entry instead of sharing it.
    user->affiliate()->setToken(std::string("ACC"));
    EXPECT_FALSE(UserDataModel::getAffiliateList()->affiliateForCode("CABLECO")->token()) << "the viewer has a copy";

    // GONECO is absent from the list, so affiliate() is null rather than a made-up record; the
    // country differs from the registered one only by letter case.
    auto elsewhere = userFrom({{"affiliateCode", "GONECO"}, {"country", "united states"}});
    ASSERT_TRUE(elsewhere);
    EXPECT_FALSE(elsewhere->affiliate());
    EXPECT_FALSE(elsewhere->country()) << "the country lookup is exact";
}

TEST_F(UserDataModelTest, TruthValuesOfPinAndNewsletter) {
    struct Case {
        json masterPin;
        json preferences;
        bool pinIsSet;
        bool optIn;
    };
    // masterPin is read as a truth value: 0 or a missing key is unset, while 1, 7 and true are
    // set. MARKETING_OPT_IN accepts "true" and "Y" as on, an empty list is off, and with two
    // entries the later one ("no") decides.
    for (const auto& c : {Case{0, pairs({{"MARKETING_OPT_IN", "true"}}), false, true},
                          Case{1, pairs({{"MARKETING_OPT_IN", "false"}}), true, false},
                          Case{7, pairs({{"MARKETING_OPT_IN", "Y"}, {"LANGUAGE", "en"}}), true, true},
                          Case{true, pairs({{"MARKETING_OPT_IN", "Y"}, {"MARKETING_OPT_IN", "no"}}), true, false},
                          Case{nullptr, pairs({}), false, false}}) {
        json profile = {{"tkey", "U1"}, {"preferences", c.preferences}};
        // A null masterPin means the key is left out of the reply entirely, not sent as JSON null.
        if (!c.masterPin.is_null()) profile["masterPin"] = c.masterPin;
        auto user = userFrom(profile);
        ASSERT_TRUE(user);
        EXPECT_EQ(user->masterPinIsSet(), c.pinIsSet) << c.masterPin;
        EXPECT_EQ(user->newsletterOptIn(), c.optIn) << c.preferences;
    }
}

TEST_F(UserDataModelTest, RatingLimitsByType) {
    // Entries are matched by type name: TV and TH are read, the XX type is ignored, and the second
    // TV entry replaces the first.
    auto user = userFrom({{"parentalControls", pairs({{"TV", "TVG"}, {"TH", "PG13"}, {"XX", "TVMA"}, {"TV", "TV14"}})}});
    ASSERT_TRUE(user && user->parentalControlTV() && user->parentalControlTheatrical());
    EXPECT_EQ(user->parentalControlTV()->code(), "TV14") << "the later entry wins";
    EXPECT_EQ(user->parentalControlTheatrical()->code(), "PG13");

    // A code missing from the rating table gives no rating rather than a default, and a reply with
    // no parentalControls gives none either.
    auto unknown = userFrom({{"parentalControls", pairs({{"TV", "NOPE"}})}});
    EXPECT_FALSE(unknown->parentalControlTV());
    EXPECT_FALSE(userFrom({{"tkey", "U1"}})->parentalControlTheatrical());
}

TEST_F(UserDataModelTest, NoProviderListGivesNoModel) {
    // Without a provider list, initWithProfileResponse returns null even for an empty reply, so
    // the list must be installed before any profile is turned into a model.
    UserDataModel::setAffiliateList(nullptr);
    QXUserProfileResponse profile;
    EXPECT_FALSE(UserDataModel::initWithProfileResponse(profile));
}

TEST(QXParentalControlLookupTest, CodesAndDefaults) {
    // An empty or absent code falls back to TVMA for TV and NC17 for theatrical, while an unknown
    // non-empty code such as ZZ gives null.
    EXPECT_EQ(QXParentalControl::getParentalControlForCode(std::string(""), kParentalControlTypeTV)->code(), "TVMA");
    EXPECT_EQ(QXParentalControl::getParentalControlForCode(std::nullopt, kParentalControlTypeTheatrical)->code(), "NC17");
    EXPECT_EQ(QXParentalControl::getParentalControlForCode(std::string("TVPG"), kParentalControlTypeTV)->code(), "TVPG");
    EXPECT_FALSE(QXParentalControl::getParentalControlForCode(std::string("ZZ"), kParentalControlTypeTV));
}

}  // namespace
}  // namespace nqv
