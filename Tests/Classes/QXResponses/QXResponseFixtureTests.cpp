// Every sample reply parses as its caller parses it, without a report; together the samples fill
// every field of every record class that a reply can build; the XML and JSON forms of one
// document give equal records.

#include <set>

#include <gtest/gtest.h>

#include "Classes/Pellick/PellickResponseClasses.hpp"
#include "Classes/QXResponses/QXResponseClasses.hpp"
#include "Platform/Foundation/SystemLog.hpp"
#include "Tests/Classes/QXResponses/ResponseTestSupport.hpp"

namespace nqv {
namespace {

using testing::manifestEntries;
using testing::parseAsCaller;
using testing::readJSONFixture;
using testing::readXMLFixture;

// The log lines that are reports (dumps of dictionary fields are not).
std::vector<std::string> reportsIn(const platform::ScopedLogCapture& capture) {
    std::vector<std::string> reports;
    for (const auto& line : capture.lines()) {
        if (!line.starts_with("@property")) reports.push_back(line);
    }
    return reports;
}

// Gives the envelope's body when the parsed record is a QXResponse, and an absent value otherwise.
QXValue bodyOf(const QXValue& parsed) {
    auto envelope = std::dynamic_pointer_cast<QXResponse>(parsed.record());
    return envelope ? envelope->body : QXValue();
}

void expectShape(const nlohmann::json& entry, const QXValue& parsed) {
    const std::string file = entry.at("file");
    // The manifest entry's "read" field decides the check. Anything other than "envelope" compares
    // the top record's class with "class".
    if (entry.at("read") != "envelope") {
        ASSERT_TRUE(parsed.record()) << file;
        EXPECT_EQ(parsed.record()->className(), entry.at("class").get<std::string>()) << file;
        return;
    }
    QXValue body = bodyOf(parsed);
    const std::string kind = entry.at("body");
    // For an envelope, "body" chooses the check. A record is compared with "bodyClass". A list
    // must be non-empty with every element of "elementClass". Any other kind needs a text body.
    if (kind == "record") {
        ASSERT_TRUE(body.record()) << file;
        EXPECT_EQ(body.record()->className(), entry.at("bodyClass").get<std::string>()) << file;
    } else if (kind == "list") {
        ASSERT_TRUE(body.list()) << file;
        ASSERT_FALSE(body.list()->empty()) << file;
        for (const auto& element : *body.list()) {
            ASSERT_TRUE(element.record()) << file;
            EXPECT_EQ(element.record()->className(), entry.at("elementClass").get<std::string>()) << file;
        }
    } else {
        ASSERT_TRUE(body.text()) << file;
    }
}

TEST(QXResponseFixtureTests, EverySampleParsesAsItsCallerExpectsWithoutAReport) {
    for (const auto& entry : manifestEntries("manifest.json")) {
        const std::string file = entry.at("file");
        platform::ScopedLogCapture capture;
        QXValue parsed = parseAsCaller(entry, readJSONFixture(file));
        // The streamed message is only evaluated when the check fails, so front() is never called
        // on an empty list of reports.
        EXPECT_TRUE(reportsIn(capture).empty()) << file << ": " << reportsIn(capture).front();
        expectShape(entry, parsed);
    }
}

TEST(QXResponseFixtureTests, TheSamplesFillEveryFieldThatARecordCanHold) {
    // Gathers, across all samples, every field descriptor that holds a non-absent value in any
    // record that forEachRecord reaches.
    std::set<const QXFieldDescriptor*> filled;
    for (const auto& entry : manifestEntries("manifest.json")) {
        testing::forEachRecord(parseAsCaller(entry, readJSONFixture(entry.at("file"))), [&](const QXResponseObject& record) {
            for (const QXFieldDescriptor* field : record.recordClass().allFields()) {
                if (!field->load(record).isAbsent()) filled.insert(field);
            }
        });
    }
    // No reply builds these (no field, list or type name leads to them); `bitrate` has no element kind.
    const std::set<std::string_view> unreachable = {"QXMarker", "QXPRatingResponse"};
    auto classes = responseClasses();
    classes.insert(classes.end(), pellickResponseClasses().begin(), pellickResponseClasses().end());
    // Every field of every class from both class lists must be among the gathered descriptors,
    // matched by address, apart from the excluded classes and bitrate.
    for (const QXClass* recordClass : classes) {
        if (unreachable.contains(recordClass->name())) continue;
        for (const auto& field : recordClass->fields()) {
            if (recordClass->name() == "QXAdaptiveVideoResponse" && field.name == "bitrate") continue;
            EXPECT_TRUE(filled.contains(&field)) << recordClass->name() << "." << field.name << " is in no sample";
        }
    }
}

TEST(QXResponseFixtureTests, TheXMLAndJSONFormsOfOneDocumentGiveEqualRecords) {
    for (const auto& entry : manifestEntries("XML/manifest.json")) {
        const std::string name = entry.at("file");
        platform::ScopedLogCapture capture;
        // The XML sample must decode to an object. It is then parsed with the XML encoding, and
        // its JSON twin is parsed as usual.
        nlohmann::json xml = readXMLFixture("XML/" + name + ".xml");
        ASSERT_TRUE(xml.is_object()) << name;
        QXValue fromXML = parseAsCaller(entry, xml, QXReplyEncoding::XML);
        QXValue fromJSON = parseAsCaller(entry, readJSONFixture("XML/" + name + ".json"));
        EXPECT_TRUE(reportsIn(capture).empty()) << name << ": " << reportsIn(capture).front();
        expectShape(entry, fromXML);
        std::string difference;
        // valuesEqual fills in the difference text, which is shown when the two records differ.
        EXPECT_TRUE(testing::valuesEqual(fromXML, fromJSON, &difference)) << name << ": " << difference;
    }
}

TEST(QXResponseFixtureTests, AnXMLReplyKeepsItsAttributesAndTypes) {
    // Reads the XML sample through the envelope path, then checks attribute values on the second
    // privacy policy.
    auto envelope = QXResponseFactory::responseFromDictionary(readXMLFixture("XML/UserProfileService.xml"));
    ASSERT_TRUE(envelope);
    auto profile = envelope->bodyRecord<QXUserProfileResponse>();
    ASSERT_TRUE(profile);
    ASSERT_TRUE(profile->privacyPolicies);
    ASSERT_EQ(profile->privacyPolicies->size(), 2u);
    auto policy = profile->privacyPolicies->at(1).get();
    ASSERT_TRUE(policy);
    EXPECT_EQ(policy->service, "PARTNER");
    EXPECT_EQ(policy->version, "1");
    // The date is compared as 1401624000 seconds since 1970.
    EXPECT_EQ(policy->acceptDate, platform::dateWithTimeIntervalSince1970(1401624000));
    // A single pair in XML comes as one object of two entries, still a list of one.
    ASSERT_TRUE(profile->parentalControls.get());
    ASSERT_TRUE(profile->parentalControls.get()->allResponses);
    EXPECT_EQ(profile->parentalControls.get()->allResponses->size(), 1u);
    // Every XML value is a text: the number fields of an XML reply stay absent.
    auto menuDocument = readXMLFixture("XML/MenuService.xml");
    // The menu record sits under "navigationMenu" in the document and is read with the XML
    // encoding. Its text fields, menuId and node, still come through.
    auto menu = QXResponseFactory::instanceOfClass<QXNavigationMenu>(menuDocument.at("navigationMenu"), QXReplyEncoding::XML);
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->menuId, "ROOT");
    ASSERT_TRUE(menu->navElements.get());
    EXPECT_EQ(menu->navElements.get()->node, "ROOT");
}

}  // namespace
}  // namespace nqv
