// The stand-in's memory of profile changes: a save is what the profile service reads back for
// that viewer, a record that is not a profile update is refused, and a save told to fail fails
// with the service error until told otherwise.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Tools/StandIn/ViewerProfiles.hpp"

namespace nqv::standin {
namespace {

using nlohmann::json;

// Wraps a record in the `userRequest` object that `save` expects.
std::string viewerProfilesUpdate(const json& record) { return json{{"userRequest", record}}.dump(); }

TEST(ViewerProfilesTests, ASaveIsReadBackForThatViewerOnly) {
    ViewerProfiles profiles;
    // The save is remembered under the record's tkey.
    auto result = profiles.save(viewerProfilesUpdate({{"tkey", "U1"},
                                                      {"displayName", "harbour"},
                                                      {"emailAddress", "h@mail.example"},
                                                      {"mobilePhoneNumber", ""},
                                                      {"zipCode", "123456789"},
                                                      {"marketingOptIn", "false"}}));
    EXPECT_FALSE(result.failure);
    json body = {{"tkey", "U1"},
                 {"displayName", "viewer1"},
                 {"city", "Springfield"},
                 {"preferences", {{"allResponses", json::array({{{"name", "MARKETING_OPT_IN"}, {"value", "true"}},
                                                                {{"name", "LANGUAGE"}, {"value", "en"}}})}}}};
    // `applyTo` overlays the saved fields onto a body with the same tkey, and fields that were not
    // sent keep their values. `marketingOptIn` replaces the `MARKETING_OPT_IN` preference, which
    // then follows LANGUAGE.
    profiles.applyTo(body);
    EXPECT_EQ(body["displayName"], "harbour");
    EXPECT_EQ(body["zipCode"], "123456789");
    EXPECT_EQ(body["city"], "Springfield") << "a city that was not sent stays";
    EXPECT_EQ(body["preferences"]["allResponses"],
              json::array({{{"name", "LANGUAGE"}, {"value", "en"}}, {{"name", "MARKETING_OPT_IN"}, {"value", "false"}}}));

    // A body for another viewer is left unchanged.
    json other = {{"tkey", "U2"}, {"displayName", "someone"}};
    profiles.applyTo(other);
    EXPECT_EQ(other["displayName"], "someone");
}

TEST(ViewerProfilesTests, RefusedAndFailedSavesKeepNothing) {
    ViewerProfiles profiles;
    // Each of these is refused with SI-400: text that is not JSON, a `userRequest` that is not an
    // object, a record without a tkey, and a record with a tkey and nothing to change.
    for (const char* body : {"not json", "{\"userRequest\": 3}", "{\"userRequest\": {\"displayName\": \"x\"}}",
                             "{\"userRequest\": {\"tkey\": \"U1\"}}"}) {
        auto result = profiles.save(body);
        ASSERT_TRUE(result.failure) << body;
        EXPECT_EQ(result.failure->code, "SI-400");
    }
    // While a save failure is set, every save returns it and nothing is stored. Clearing it with
    // `nullopt` lets saves store again, and `reset` forgets saved profiles.
    profiles.setSaveFailure(ViewerProfiles::Failure{"SI-503", "Read-only."});
    auto failed = profiles.save(viewerProfilesUpdate({{"tkey", "U1"}, {"displayName", "harbour"}}));
    ASSERT_TRUE(failed.failure);
    EXPECT_EQ(failed.failure->code, "SI-503");
    EXPECT_FALSE(profiles.savedProfile("U1"));
    profiles.setSaveFailure(std::nullopt);
    EXPECT_FALSE(profiles.save(viewerProfilesUpdate({{"tkey", "U1"}, {"displayName", "harbour"}})).failure);
    EXPECT_TRUE(profiles.savedProfile("U1"));
    profiles.reset();
    EXPECT_FALSE(profiles.savedProfile("U1"));
}

}  // namespace
}  // namespace nqv::standin
