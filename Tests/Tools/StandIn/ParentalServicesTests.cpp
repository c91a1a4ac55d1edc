// The stand-in's parental PIN and limits per viewer: the PIN check, the first PIN with its limits,
// the save of the limits, the PIN reminder, the profile that reports what was saved, and the
// answer it can be told to give instead.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "Tools/StandIn/SessionServices.hpp"
#include "Tools/StandIn/StandInServer.hpp"

namespace nqv::standin {
namespace {

using nlohmann::json;

// A parental-controls record as the application writes it; limits only when given.
std::string parentalRecordXML(const std::string& pin, bool withLimits, const std::string& tv = "TV14") {
    // Writes the record for U1. When `withLimits` is set, it adds four ratings: the master TV
    // rating (`tv`), a master theatrical R, and the sub-account defaults TVG and G. The PIN and
    // ratings are inserted without escaping.
    std::string xml = "<userRequest><tkey>U1</tkey><affiliateCode>CABLECO</affiliateCode><masterPin>" + pin +
                      "</masterPin><serviceCode>NQV</serviceCode>";
    if (withLimits) {
        xml += "<masterTVRating>" + tv +
               "</masterTVRating><masterTHEARating>R</masterTHEARating><defaultSubAccountTVRating>TVG</defaultSubAccountTVRating>"
               "<defaultSubAccountTHEARating>G</defaultSubAccountTHEARating>";
    }
    return xml + "</userRequest>";
}

// The response type and the first error message of a parental reply; absent nodes read as empty
// strings.
struct ParentalReply {
    std::string responseType;
    std::string message;
};

// Posts the body, expects an XML reply, and reads its response type and first error message. An
// unanswered request yields an empty `ParentalReply`.
ParentalReply parentalAnswer(SessionServices& services, const std::string& path, const std::string& body) {
    auto reply = services.answer(SessionRequest{"POST", path, "", body, ""});
    EXPECT_TRUE(reply.has_value()) << path;
    if (!reply) return {};
    EXPECT_EQ(reply->contentType, "text/xml");
    pugi::xml_document document;
    EXPECT_TRUE(document.load_string(reply->body.c_str()));
    auto root = document.child("response");
    return {root.child_value("responseType"), root.child("body").child("errors").child("errorInfo").child_value("message")};
}

ParentalReply saveParental(SessionServices& services, const std::string& body) {
    return parentalAnswer(services, "/qx/NQV/profile/parentalcontrols", body);
}

// Reads U1's profile as the default viewer, since no cookie is sent. A null JSON is returned when
// the request is not answered.
json profileBody(SessionServices& services) {
    auto reply = services.answer(SessionRequest{"GET", "/qx/NQV/profile/get/IPHONE", "", "", ""});
    EXPECT_TRUE(reply.has_value());
    return reply ? json::parse(reply->body)["response"]["body"] : json();
}

TEST(ParentalServicesTests, ThePINCheckAcceptsOnlyTheViewersPIN) {
    SessionServices services(StandInServer::defaultDataDirectory());
    struct Case {
        const char* pin;
        const char* responseType;
    };
    // PINs are compared as numbers, so 01234 matches 1234. An empty PIN or one containing a letter
    // fails, and every failure carries a message.
    for (const auto& c : {Case{"1234", "OK"}, Case{"01234", "OK"}, Case{"1111", "ERROR"}, Case{"", "ERROR"}, Case{"12a4", "ERROR"}}) {
        SCOPED_TRACE(c.pin);
        auto reply = saveParental(services, parentalRecordXML(c.pin, false));
        EXPECT_EQ(reply.responseType, c.responseType);
        if (reply.responseType == "ERROR") {
            EXPECT_FALSE(reply.message.empty());
        }
    }
    EXPECT_EQ(saveParental(services, "not xml").responseType, "ERROR");
}

TEST(ParentalServicesTests, AnAccountWithoutAPINGetsItsFirstWithItsLimitsAndTheProfileReportsThem) {
    SessionServices services(StandInServer::defaultDataDirectory());
    // With the PIN cleared, the profile reports `masterPin` false. A bare check and a PIN reminder
    // then fail, because there is nothing to check or to send.
    services.setParentalPIN("U1", "");
    EXPECT_EQ(profileBody(services)["masterPin"], false);
    EXPECT_EQ(saveParental(services, parentalRecordXML("427", false)).responseType, "ERROR") << "no PIN to check yet";
    EXPECT_EQ(parentalAnswer(services, "/qx/NQV/profile/pin/forgot/U1", "").responseType, "ERROR") << "no PIN to mail";

    // The first PIN is accepted only together with its limits. 0427 is stored as 427, and the
    // profile then lists TH before TV along with both sub-account defaults.
    EXPECT_EQ(saveParental(services, parentalRecordXML("0427", true)).responseType, "OK");
    EXPECT_EQ(services.parentalPINFor("U1"), "427");
    auto body = profileBody(services);
    EXPECT_EQ(body["masterPin"], true);
    EXPECT_EQ(body["parentalControls"]["allResponses"],
              json::parse(R"([{"name":"TH","value":"R"},{"name":"TV","value":"TV14"}])"));
    EXPECT_EQ(body["defaultSubAccountTVRating"], "TVG");
    EXPECT_EQ(body["defaultSubAccountTHEARating"], "G");
    // Once 427 is set, a check with 427 and a reminder both succeed, and the reminder is counted
    // once.
    EXPECT_EQ(saveParental(services, parentalRecordXML("427", false)).responseType, "OK");
    EXPECT_EQ(parentalAnswer(services, "/qx/NQV/profile/pin/forgot/U1", "").responseType, "OK");
    EXPECT_EQ(services.forgotPINRequests(), 1);
}

TEST(ParentalServicesTests, LimitsAreSavedOnlyWithTheViewersPINAndAllFourLimits) {
    SessionServices services(StandInServer::defaultDataDirectory());
    // A wrong PIN stores no limits.
    EXPECT_EQ(saveParental(services, parentalRecordXML("9999", true)).responseType, "ERROR");
    EXPECT_FALSE(services.parentalLevelsFor("U1"));
    // An empty TV rating is refused. A full set with TVY is stored without touching the PIN.
    EXPECT_EQ(saveParental(services, parentalRecordXML("1234", true, "")).responseType, "ERROR") << "an empty limit";
    EXPECT_EQ(saveParental(services, parentalRecordXML("1234", true, "TVY")).responseType, "OK");
    EXPECT_EQ(services.parentalLevelsFor("U1").value_or(json())["masterTVRating"], "TVY");
    EXPECT_EQ(services.parentalPINFor("U1"), "1234") << "a save keeps the PIN";
}

TEST(ParentalServicesTests, ToldAnswersReplaceEverySaveAndChangeNothingUntilReset) {
    SessionServices services(StandInServer::defaultDataDirectory());
    for (const char* type : {"ERROR", "SUCCESS"}) {
        // A told answer is returned in place of every save, and the limits stay unstored. `reset`
        // clears the told answer, so the same save then returns OK.
        services.setParentalControlsAnswer(std::string(type));
        EXPECT_EQ(saveParental(services, parentalRecordXML("1234", true, "TVY")).responseType, type);
        EXPECT_FALSE(services.parentalLevelsFor("U1"));
    }
    services.reset();
    EXPECT_EQ(saveParental(services, parentalRecordXML("1234", true, "TVY")).responseType, "OK");
}

TEST(ParentalServicesTests, ChangingThePINComparesNumbers) {
    SessionServices services(StandInServer::defaultDataDirectory());
    auto change = [&](const char* oldPin, const char* newPin) {
        return parentalAnswer(services, "/qx/NQV/profile/pin/change/IPHONE",
                              std::string("<root><TKEY>U1</TKEY><OLD_PIN>") + oldPin + "</OLD_PIN><NEW_PIN>" + newPin +
                                  "</NEW_PIN></root>")
            .responseType;
    };
    // The new PIN 0427 is stored as 427, and a later old PIN of 0427 still matches it as a number.
    // A one-digit new PIN such as 5 is accepted.
    EXPECT_EQ(change("1234", "0427"), "OK");
    EXPECT_EQ(services.parentalPINFor("U1"), "427");
    EXPECT_EQ(change("0427", "5"), "OK");
    services.setParentalPIN("U1", "");
    // Once the PIN is cleared, no change succeeds, even with an empty old PIN.
    EXPECT_EQ(change("", "1234"), "ERROR") << "an account without a PIN has nothing to change";
}

}  // namespace
}  // namespace nqv::standin
