// The reply parser's rules: envelope, value, record, list and fill, with their reports.

#include <thread>

#include <gtest/gtest.h>

#include "Classes/QXResponses/QXResponseClasses.hpp"
#include "Classes/QXResponses/QXResponseFactory.hpp"
#include "Platform/Foundation/SystemLog.hpp"
#include "Tests/Classes/QXResponses/ResponseTestSupport.hpp"

namespace nqv {
namespace {

using Json = nlohmann::json;

// Keeps only the report lines from a capture. It drops the "@property" lines, which the factory
// writes as dumps of dictionary values and of keys it cannot match.
std::vector<std::string> reports(const platform::ScopedLogCapture& capture) {
    std::vector<std::string> result;
    for (const auto& line : capture.lines()) {
        if (!line.starts_with("@property")) result.push_back(line);
    }
    return result;
}

// --- envelope rule ---------------------------------------------------------------------------------

TEST(QXResponseFactoryEnvelopeTests, AJSONReplyGivesTheEnvelopeWithItsTypedBody) {
    // The JSON form: the envelope fields sit under "response", and the body names its record class
    // with "@xsi.type".
    Json reply = {{"response", {{"responseType", "OK"}, {"returnCode", 0}, {"serverVersion", 3},
                                {"body", {{"@xsi.type", "featureInfoResponse"}, {"title", "The Crossing"}}}}}};
    platform::ScopedLogCapture capture;
    auto envelope = QXResponseFactory::responseFromDictionary(reply);
    ASSERT_TRUE(envelope);
    EXPECT_TRUE(capture.lines().empty());
    // bodyRecord<T> gives the body as the requested class. cacheExpiration stays absent because
    // the reply has no such key.
    auto feature = envelope->bodyRecord<QXFeatureInfoResponse>();
    ASSERT_TRUE(feature);
    EXPECT_EQ(feature->className(), "QXFeatureInfoResponse");
    EXPECT_EQ(feature->title, "The Crossing");
    EXPECT_EQ(envelope->responseType, "OK");
    EXPECT_EQ(envelope->returnCode, Number::integer(0));
    EXPECT_EQ(envelope->serverVersion, Number::integer(3));
    EXPECT_FALSE(envelope->cacheExpiration);
}

TEST(QXResponseFactoryEnvelopeTests, AnXMLReplyIsReadFromItsRootNamedResponse) {
    // The XML form: the root's name is in "__name", the type name is in "_xsi:type", and the list
    // of errors arrives as a wrapper object "errors" around one "errorInfo" element.
    Json reply = {{"__name", "response"}, {"responseType", "OK"}, {"returnCode", "0"},
                  {"body", {{"_xsi:type", "errorResponse"}, {"errors", {{"errorInfo", {{"code", "1"}, {"message", "m"}}}}}}}};
    auto envelope = QXResponseFactory::responseFromDictionary(reply);
    ASSERT_TRUE(envelope);
    EXPECT_EQ(envelope->responseType, "OK");
    EXPECT_FALSE(envelope->returnCode);  // an XML value is a text, and a text is no number
    auto error = envelope->bodyRecord<QXErrorResponse>();
    ASSERT_TRUE(error && error->errors);
    // The wrapper is unwrapped into a list whose first element carries the message.
    EXPECT_EQ(error->errors->at(0).get()->message, "m");
}

TEST(QXResponseFactoryEnvelopeTests, AReplyWithoutAResponseRootGivesNoEnvelope) {
    // Each case pairs a reply with the exact reports in order. A reply that is not an object logs
    // "Expected a dictionary" first, then the missing-root report. An object logs only the latter.
    const std::pair<Json, std::vector<std::string>> cases[] = {
        {Json{{"body", 1}}, {"Expected a 'response' body"}},
        {Json{{"__name", "envelope"}}, {"Expected a 'response' body"}},
        {Json::array({1}), {"Expected a dictionary", "Expected a 'response' body"}},
        {Json("response"), {"Expected a dictionary", "Expected a 'response' body"}},
        {Json(nullptr), {"Expected a dictionary", "Expected a 'response' body"}},
    };
    for (const auto& [reply, expected] : cases) {
        platform::ScopedLogCapture capture;
        EXPECT_FALSE(QXResponseFactory::responseFromDictionary(reply)) << reply.dump();
        EXPECT_EQ(capture.lines(), expected) << reply.dump();
    }
}

TEST(QXResponseFactoryEnvelopeTests, TheBodyTypeNameChoosesTheRecordClass) {
    // Builds an envelope around the given body and returns the body's class name, or "absent" when
    // no record was made.
    auto bodyClassOf = [](Json body) {
        auto envelope = QXResponseFactory::responseFromDictionary(Json{{"response", {{"body", std::move(body)}}}});
        auto record = envelope ? envelope->body.record() : nullptr;
        return record ? std::string(record->className()) : std::string("absent");
    };
    // Both type names lead to the same record class.
    EXPECT_EQ(bodyClassOf({{"@xsi.type", "adminPackageResponse"}}), "QXAdminPackageLandingResponse");
    EXPECT_EQ(bodyClassOf({{"@xsi.type", "adminPackageLandingResponse"}}), "QXAdminPackageLandingResponse");
    {
        platform::ScopedLogCapture capture;
        // A body with no type name is silently absent. An unknown type name is also absent, but
        // only after a report naming it.
        EXPECT_EQ(bodyClassOf({{"title", "untyped"}}), "absent");
        EXPECT_TRUE(capture.lines().empty());
    }
    {
        platform::ScopedLogCapture capture;
        EXPECT_EQ(bodyClassOf({{"@xsi.type", "fooResponse"}}), "absent");
        EXPECT_EQ(capture.lines(), std::vector<std::string>{"Unknown XSI Type fooResponse"});
    }
    platform::ScopedLogCapture capture;
    // An envelope with no "body" key is still made, with an absent body and no report.
    auto envelope = QXResponseFactory::responseFromDictionary(Json{{"response", Json::object()}});
    ASSERT_TRUE(envelope);
    EXPECT_TRUE(envelope->body.isAbsent());
    EXPECT_TRUE(capture.lines().empty());
}

TEST(QXResponseFactoryEnvelopeTests, ATextBodyIsConvertedAfterAReportWhenItIsNoText) {
    {
        platform::ScopedLogCapture capture;
        // The caller expects text. The number 42 is reported as not being text, then converted to
        // "42". A real text body passes with no report.
        auto envelope = QXResponseFactory::responseFromDictionary(Json{{"response", {{"body", 42}}}}, QXKind::text());
        ASSERT_TRUE(envelope && envelope->body.text());
        EXPECT_EQ(*envelope->body.text(), "42");
        EXPECT_EQ(capture.lines(), std::vector<std::string>{"Expected a string but got something else"});
    }
    platform::ScopedLogCapture capture;
    auto envelope = QXResponseFactory::responseFromDictionary(Json{{"response", {{"body", "TOKEN"}}}}, QXKind::text());
    EXPECT_EQ(*envelope->body.text(), "TOKEN");
    EXPECT_TRUE(capture.lines().empty());
}

TEST(QXResponseFactoryEnvelopeTests, AListBodyNeedsAnElementKind) {
    // The list body is a wrapper object around an array, and each element is built as QXAffiliate.
    // The second element has only a code.
    Json reply = {{"response", {{"body", {{"affiliate", Json::array({{{"code", "A"}, {"name", "a"}}, {{"code", "B"}}})}}}}}};
    auto envelope = QXResponseFactory::responseFromDictionary(reply, QXKind::list(), QXKind::record<QXAffiliate>());
    ASSERT_TRUE(envelope && envelope->body.list());
    ASSERT_EQ(envelope->body.list()->size(), 2u);
    EXPECT_EQ(std::dynamic_pointer_cast<QXAffiliate>(envelope->body.list()->at(1).record())->code, "B");

    platform::ScopedLogCapture capture;
    // Without an element kind, the list itself exists but every element is absent and left out, so
    // it is empty. One report explains why.
    envelope = QXResponseFactory::responseFromDictionary(Json{{"response", {{"body", Json::array({{{"code", "A"}}})}}}},
                                                         QXKind::list());
    ASSERT_TRUE(envelope && envelope->body.list());
    EXPECT_TRUE(envelope->body.list()->empty());  // every element comes out absent
    EXPECT_EQ(capture.lines(), std::vector<std::string>{"Need to specify an element class if parsing an array response"});
}

TEST(QXResponseFactoryEnvelopeTests, AnotherExpectedKindLeavesTheBodyAbsent) {
    platform::ScopedLogCapture capture;
    // For the number kind the body is not read: it stays absent with this report, while the other
    // envelope fields are still filled.
    auto envelope = QXResponseFactory::responseFromDictionary(Json{{"response", {{"body", 1}, {"responseType", "OK"}}}},
                                                              QXKind::number());
    ASSERT_TRUE(envelope);
    EXPECT_TRUE(envelope->body.isAbsent());
    EXPECT_EQ(envelope->responseType, "OK");
    EXPECT_EQ(capture.lines(), std::vector<std::string>{"Unexpected - TODO IMPLEMENT"});
}

// --- value and record rules ---------------------------------------------------------------------------

TEST(QXResponseFactoryValueTests, NullIsAbsentForEveryKind) {
    // A decoded null gives an absent value for every kind listed, including a record kind, and
    // logs nothing.
    for (const QXKind& kind : {QXKind::text(), QXKind::number(), QXKind::date(), QXKind::url(), QXKind::timeCode(),
                               QXKind::dictionary(), QXKind::root(), QXKind::record<QXCountry>()}) {
        platform::ScopedLogCapture capture;
        EXPECT_TRUE(QXResponseFactory::instanceOfClass(kind, Json(nullptr)).isAbsent()) << describeKind(kind);
        EXPECT_TRUE(capture.lines().empty());
    }
}

TEST(QXResponseFactoryValueTests, TheRootKindTakesTheClassFromTheTypeName) {
    // The root kind picks the class from the type name alone. No type name, a list, or nullptr
    // gives absent without a report. A type name that is not text, here 7, is reported by its
    // dump.
    EXPECT_EQ(QXResponseFactory::instanceOfClass(QXKind::root(), Json{{"@xsi.type", "bundleResponse"}}).record()->className(),
              "QXBundleResponse");
    EXPECT_TRUE(QXResponseFactory::instanceOfClass(QXKind::root(), Json{{"title", "x"}}).isAbsent());
    EXPECT_TRUE(QXResponseFactory::instanceOfClass(QXKind::root(), Json::array({{{"@xsi.type", "bundleResponse"}}})).isAbsent());
    EXPECT_TRUE(QXResponseFactory::instanceOfClass(QXKind::root(), nullptr).isAbsent());
    platform::ScopedLogCapture capture;
    EXPECT_TRUE(QXResponseFactory::instanceOfClass(QXKind::root(), Json{{"@xsi.type", 7}}).isAbsent());
    EXPECT_EQ(capture.lines(), std::vector<std::string>{"Unknown XSI Type 7"});
}

TEST(QXResponseFactoryValueTests, ARecordFieldKeepsTheRecordThatTheTypeNameNames) {
    // The type name inside the value overrides the field's declared class. Here the promotion
    // record is still readable through get() as the declared class.
    auto holder = QXResponseFactory::instanceOfClass<QXTrayItemResponse>(
        Json{{"assetResponse", {{"@xsi.type", "promotionResponse"}, {"title", "Trailer"}}}});
    ASSERT_TRUE(holder);
    ASSERT_TRUE(holder->assetResponse.get());
    EXPECT_EQ(holder->assetResponse.record()->className(), "QXPromotionResponse");
    EXPECT_EQ(holder->assetResponse.get()->title, "Trailer");

    // An unrelated class is kept too; reading it as the declared class gives nothing.
    holder = QXResponseFactory::instanceOfClass<QXTrayItemResponse>(
        Json{{"assetResponse", {{"@xsi.type", "watchlistResponse"}, {"notFound", Json::array({"A1"})}}}});
    ASSERT_TRUE(holder->assetResponse);
    EXPECT_FALSE(holder->assetResponse.get());
    auto watchlist = std::dynamic_pointer_cast<QXWatchlistResponse>(holder->assetResponse.record());
    ASSERT_TRUE(watchlist);
    EXPECT_EQ(watchlist->notFound(), std::vector<std::string>{"A1"});
}

TEST(QXResponseFactoryValueTests, ARecordFieldReadsOneElementListsAndRefusesOtherShapes) {
    const Json country = {{"code", "US"}, {"name", "United States"}};
    struct Case {
        Json value;
        // The comment on expectedCode describes three outcomes. Case by case: a two-element list
        // keeps the first element and reports. An empty list gives a record with no code, plus a
        // report. A nested list is refused with a report. Texts and numbers give no record
        // silently.
        const char* expectedCode;  // nullptr: no record; "": a record with no field stored
        std::vector<std::string> reports;
    };
    const Case cases[] = {
        {country, "US", {}},
        {Json::array({country}), "US", {}},
        {Json::array({country, {{"code", "BR"}}}), "US", {"Expected a single member array"}},
        {Json::array(), "", {"Expected a single member array"}},
        {Json::array({Json::array({country})}), nullptr, {"Expected a dictionary but got an object"}},
        {Json(""), nullptr, {}},
        {Json("US"), nullptr, {}},
        {Json(3), nullptr, {}},
    };
    for (const auto& item : cases) {
        platform::ScopedLogCapture capture;
        auto affiliate = QXResponseFactory::instanceOfClass<QXAffiliate>(Json{{"country", item.value}});
        ASSERT_TRUE(affiliate);
        auto record = affiliate->country.get();
        if (!item.expectedCode) {
            EXPECT_FALSE(affiliate->country) << item.value.dump();
        } else {
            ASSERT_TRUE(record) << item.value.dump();
            EXPECT_EQ(record->code.value_or(""), item.expectedCode) << item.value.dump();
        }
        EXPECT_EQ(capture.lines(), item.reports) << item.value.dump();
    }
    // A direct call without a value gives a record with no field stored.
    auto empty = QXResponseFactory::instanceOfClass(QXKind::record<QXCountry>(), nullptr).record();
    ASSERT_TRUE(empty);
    EXPECT_FALSE(std::dynamic_pointer_cast<QXCountry>(empty)->code);
}

TEST(QXResponseFactoryValueTests, TimeCodesAndDictionaries) {
    {
        platform::ScopedLogCapture capture;
        // A time code given as a number is refused with a report, and the field stays absent.
        auto feature = QXResponseFactory::instanceOfClass<QXFeatureResponse>(Json{{"creditStartTime", 2490}});
        EXPECT_FALSE(feature->creditStartTime);
        EXPECT_EQ(capture.lines(), std::vector<std::string>{"Expected credits time to be a string"});
    }
    auto feature = QXResponseFactory::instanceOfClass<QXFeatureResponse>(Json{{"creditStartTime", "00:41:30:12"}});
    ASSERT_TRUE(feature->creditStartTime);
    // "00:41:30:12" gives 41 × 60 + 30 = 2490 seconds. The final field adds nothing to the
    // position in seconds.
    EXPECT_EQ(feature->creditStartTime->positionInSeconds(), 2490.0);

    platform::ScopedLogCapture capture;
    // A dictionary field keeps the list exactly as decoded, mixed element types included. The only
    // line logged is the dump for the object element's "tag" key.
    Json tags = Json::array({{{"tag", "new"}}, "plain", 7});
    auto asset = QXResponseFactory::instanceOfClass<QXAssetResponse>(Json{{"assetTagResponses", tags}});
    ASSERT_TRUE(asset->assetTagResponses);
    EXPECT_EQ(Json(*asset->assetTagResponses), tags);  // kept exactly as decoded
    EXPECT_EQ(capture.lines(), std::vector<std::string>{"@property (nonatomic, readonly) NSString *tag;"});
}

// --- list rule -----------------------------------------------------------------------------------------

std::optional<std::vector<std::string>> codesOfCDNs(const Json& cdns) {
    // Returns nullopt when the cdns field is absent. Otherwise it lists each element's code, with
    // "-" for an element that has none.
    auto affiliate = QXResponseFactory::instanceOfClass<QXVideoAffiliate>(Json{{"cdns", cdns}});
    if (!affiliate->cdns) return std::nullopt;
    std::vector<std::string> codes;
    for (const auto& cdn : *affiliate->cdns) codes.push_back(cdn.get()->code.value_or("-"));
    return codes;
}

TEST(QXResponseFactoryListTests, ReadsListsInTheirJSONAndXMLShapes) {
    const Json a = {{"code", "A"}}, b = {{"code", "B"}}, twoEntries = {{"code", "C"}, {"extra", "x"}};
    using Codes = std::vector<std::string>;
    EXPECT_EQ(codesOfCDNs(Json::array({a, b})), (Codes{"A", "B"}));
    EXPECT_EQ(codesOfCDNs(Json{{"cdn", Json::array({a, b})}}), (Codes{"A", "B"}));  // wrapper around repeated elements
    EXPECT_EQ(codesOfCDNs(Json{{"cdn", a}}), (Codes{"A"}));                         // wrapper around one element
    // Null elements are dropped rather than kept as gaps.
    EXPECT_EQ(codesOfCDNs(Json::array({a, nullptr, b})), (Codes{"A", "B"}));
    // An empty list and an empty text both leave the field absent.
    EXPECT_EQ(codesOfCDNs(Json::array()), std::nullopt);
    EXPECT_EQ(codesOfCDNs(Json("")), std::nullopt);
    EXPECT_EQ(codesOfCDNs(Json::array({"text", 5})), Codes{});  // elements that come out absent are left out
    // A single element of one entry is taken for a wrapper: its text value makes no record.
    EXPECT_EQ(codesOfCDNs(a), std::nullopt);
    platform::ScopedLogCapture capture;
    // An object with two entries is not a wrapper. It becomes one element, and the key that names
    // no field is reported.
    EXPECT_EQ(codesOfCDNs(twoEntries), (Codes{"C"}));  // one element built from the object
    EXPECT_TRUE(capture.contains("Unable to find property extra in class QXCDN"));
}

TEST(QXResponseFactoryListTests, OtherValuesAreAbsentAfterAReport) {
    // A text, a number or null in a list field is absent after exactly this one report.
    for (const Json& value : {Json("text"), Json(5), Json(nullptr)}) {
        platform::ScopedLogCapture capture;
        EXPECT_EQ(codesOfCDNs(value), std::nullopt) << value.dump();
        EXPECT_EQ(capture.lines(), std::vector<std::string>{"Unexpected Dictionary Format"}) << value.dump();
    }
}

TEST(QXResponseFactoryListTests, AListWithoutElementKindKeepsNoElement) {
    platform::ScopedLogCapture capture;
    // The field has no element kind, so the list is present but empty. The report names both the
    // class and the property.
    auto video = QXResponseFactory::instanceOfClass<QXAdaptiveVideoResponse>(Json{{"bitrate", Json::array({800, 1600})}});
    ASSERT_TRUE(video->bitrate);
    EXPECT_TRUE(video->bitrate->empty());
    EXPECT_EQ(capture.lines(),
              std::vector<std::string>{"Class QXAdaptiveVideoResponse did not define an array element class type for property bitrate"});
    Json list = Json::array({1, "a"});
    // With no kind, instancesOfClass still returns a list, not absent, and the list holds no
    // element.
    auto elements = QXResponseFactory::instancesOfClass(std::nullopt, &list);
    ASSERT_TRUE(elements);
    EXPECT_TRUE(elements->empty());
}

// --- fill rule -------------------------------------------------------------------------------------------

TEST(QXResponseFactoryFillTests, AnUnmatchedKeyLosesOnlyThatKeyAfterTwoDumpsAndAReport) {
    platform::ScopedLogCapture capture;
    // An unmatched key logs three lines in order: the dump of the whole object, the dump of the
    // key alone, then the report. The matched keys are still stored.
    auto error = QXResponseFactory::instanceOfClass<QXErrorResponseInfo>(Json{{"code", "1001"}, {"hint", 5}, {"message", "m"}});
    EXPECT_EQ(error->code, "1001");
    EXPECT_EQ(error->message, "m");
    EXPECT_EQ(capture.lines(), (std::vector<std::string>{
                                   "@property (nonatomic, readonly) NSString *code;\n"
                                   "@property (nonatomic, readonly) NSNumber *hint;\n"
                                   "@property (nonatomic, readonly) NSString *message;",
                                   "@property (nonatomic, readonly) NSNumber *hint;",
                                   "Unable to find property hint in class QXErrorResponseInfo",
                               }));
}

TEST(QXResponseFactoryFillTests, TypeNamesAreSkippedAndUntypedOrUnknownKeysReported) {
    platform::ScopedLogCapture capture;
    // "@xsi.type" is skipped without a report. "returnCode" fills the inherited field. "body" is
    // reported as unmatched and the body stays absent.
    auto token = QXResponseFactory::instanceOfClass<QXRegisterDeviceTokenResponse>(
        Json{{"@xsi.type", "registerDeviceTokenResponse"}, {"token", "T"}, {"returnCode", 0}, {"body", "x"}});
    EXPECT_EQ(token->token, "T");
    EXPECT_EQ(token->returnCode, Number::integer(0));  // the inherited envelope field
    EXPECT_TRUE(token->body.isAbsent());
    EXPECT_EQ(reports(capture), std::vector<std::string>{"Unable to find property body in class QXRegisterDeviceTokenResponse"});
}

TEST(QXResponseFactoryFillTests, KeysThatLeadToOneFieldLetTheLaterOneDecide) {
    // The decoder keeps an object's keys in text order: "_description" comes before "description".
    auto clip = QXResponseFactory::instanceOfClass<QXAdminVideoClipResponse>(Json{{"_description", "a"}, {"description", "b"}});
    // Both keys reach the same field, and the later one in key order wins. With only
    // "_description" present, its value stays.
    EXPECT_EQ(clip->_description, "b");
    clip = QXResponseFactory::instanceOfClass<QXAdminVideoClipResponse>(Json{{"_description", "a"}});
    EXPECT_EQ(clip->_description, "a");
    // A later key whose value comes out absent clears the field.
    auto policy = QXResponseFactory::instanceOfClass<QXPrivacyPolicy>(Json{{"@service", "NQV"}, {"service", nullptr}});
    EXPECT_FALSE(policy->service);
}

TEST(QXResponseFactoryFillTests, XMLAttributesAreReadAsTheirAtForms) {
    // With the XML encoding, "_id" and "_version" fill the attribute fields. The "_xmlns:xsi"
    // declaration produces no report.
    Json menu = {{"_id", "ROOT"}, {"_version", "2"}, {"_xmlns:xsi", "http://www.w3.org/2001/XMLSchema-instance"},
                 {"navElements", {{"_node", "ROOT"}, {"navElement", {{"_pcCode", "PC1"}, {"displayText", "Home"}}}}}};
    platform::ScopedLogCapture capture;
    auto fromXML = QXResponseFactory::instanceOfClass<QXNavigationMenu>(menu, QXReplyEncoding::XML);
    EXPECT_TRUE(capture.lines().empty());
    EXPECT_EQ(fromXML->menuId, "ROOT");
    EXPECT_EQ(fromXML->version, "2");
    auto level = fromXML->navElements.get();
    ASSERT_TRUE(level && level->navElement);
    EXPECT_EQ(level->node, "ROOT");
    EXPECT_EQ(level->navElement->at(0).get()->pcCode, "PC1");

    // In a JSON reply the same keys name no field.
    auto fromJSON = QXResponseFactory::instanceOfClass<QXNavigationMenu>(Json{{"_id", "ROOT"}});
    EXPECT_FALSE(fromJSON->menuId);
    EXPECT_TRUE(capture.contains("Unable to find property _id in class QXNavigationMenu"));

    // A field named with a leading "_" is still reached by its own key, and "_xsi:type" picks the class.
    auto slot = QXResponseFactory::instanceOfClass<QXSectionContentResponse>(
        Json{{"adminProxyContentResponse", {{"_xsi:type", "adminAssetResponse"}, {"typeCode", "ASSET"}}}}, QXReplyEncoding::XML);
    EXPECT_EQ(slot->adminProxyContentResponse.record()->className(), "QXAdminAssetResponse");
    auto image = QXResponseFactory::instanceOfClass<QXImageResponse>(Json{{"_description", "d"}}, QXReplyEncoding::XML);
    EXPECT_EQ(image->_description, "d");
}

TEST(QXResponseFactoryFillTests, TheDumpNamesEachValueType) {
    // One key of each decoded type. Numbers and booleans both dump as NSNumber, null dumps as
    // NSNull, and the lines follow the key order, joined by newlines.
    Json object = {{"a", Json::object()}, {"b", Json::array()}, {"c", "t"}, {"d", 1}, {"e", true}, {"f", nullptr}};
    EXPECT_EQ(QXResponseFactory::generatePropertiesForJSON(object),
              "@property (nonatomic, readonly) NSDictionary *a;\n"
              "@property (nonatomic, readonly) NSArray *b;\n"
              "@property (nonatomic, readonly) NSString *c;\n"
              "@property (nonatomic, readonly) NSNumber *d;\n"
              "@property (nonatomic, readonly) NSNumber *e;\n"
              "@property (nonatomic, readonly) NSNull *f;");
}

TEST(QXResponseFactoryTests, ParsesOnManyThreadsAtOnce) {
    Json reply = testing::readJSONFixture("ProductInfoService-Feature.json");
    // One parse on this thread gives the reference. Four threads then parse the same shared reply
    // at once, and each result must equal the reference.
    QXValue expected = QXValue::of(QXResponseObjectPtr(QXResponseFactory::responseFromDictionary(reply)));
    // The vector is sized before any thread starts, so it never reallocates. Each thread writes
    // only its own element.
    std::vector<QXValue> results(4);
    std::vector<std::thread> threads;
    for (auto& result : results) {
        threads.emplace_back([&] { result = QXValue::of(QXResponseObjectPtr(QXResponseFactory::responseFromDictionary(reply))); });
    }
    // Every thread is joined before the results are read.
    for (auto& thread : threads) thread.join();
    for (const auto& result : results) {
        std::string difference;
        EXPECT_TRUE(testing::valuesEqual(result, expected, &difference)) << difference;
    }
}

}  // namespace
}  // namespace nqv

namespace nqv {
namespace {

TEST(QXResponseFactoryTests, TextsThatAreNotUTF8AreReportedWithoutFailing) {
    // The XML reader passes bytes through; a report or a description must still be written.
    std::string bytes = "\xFF\xFE broken";
    platform::ScopedLogCapture capture;
    auto envelope = QXResponseFactory::responseFromDictionary(
        Json{{"__name", "response"}, {"responseType", bytes}, {"cacheExpiration", Json::array({bytes})},
             {"body", {{"_xsi:type", bytes}}}});
    ASSERT_TRUE(envelope);
    // The envelope is still built and described. The date list and the type name still write their
    // reports.
    EXPECT_FALSE(envelope->description().empty());
    EXPECT_TRUE(capture.contains("Failed to parse date: "));
    EXPECT_TRUE(capture.contains("Unknown XSI Type"));
}

}  // namespace
}  // namespace nqv
