// The record classes as their tables declare them: the edge cases of each record family.

#include <gtest/gtest.h>

#include "Classes/Pellick/PellickPlaybackMarker.hpp"
#include "Classes/QXResponses/QXResponseClasses.hpp"
#include "Classes/QXResponses/QXResponseFactory.hpp"
#include "Platform/Foundation/SystemLog.hpp"

namespace nqv {
namespace {

using Json = nlohmann::json;

// Builds a Record from the object through the factory. EXPECT_TRUE records a failure but lets the
// test go on, so the returned pointer can still be null.
template <typename Record>
std::shared_ptr<Record> parse(const Json& object) {
    auto record = QXResponseFactory::instanceOfClass<Record>(object);
    EXPECT_TRUE(record);
    return record;
}

// The concrete class name of each list element, in list order. An absent list gives an empty
// vector.
template <typename Element>
std::vector<std::string> classNames(const fields::RecordList<Element>& list) {
    std::vector<std::string> names;
    if (list) {
        for (const auto& element : *list) names.emplace_back(element.record()->className());
    }
    return names;
}

using Names = std::vector<std::string>;

TEST(QXVideoPlaybackRecordTests, ThePlaybackMarkerIsTheWholeReply) {
    // The whole reply object is the marker: numbers stay integers, and created, in seconds,
    // becomes a date.
    auto marker = parse<PellickPlaybackMarker>({{"cutId", "X1"}, {"position", 120}, {"runtime", 99999998}, {"created", 1400000000}});
    EXPECT_EQ(marker->cutId(), "X1");
    EXPECT_EQ(marker->position(), Number::integer(120));
    EXPECT_EQ(marker->runtime(), Number::integer(99999998));
    EXPECT_EQ(marker->created(), platform::dateWithTimeIntervalSince1970(1400000000));
}

TEST(QXVideoPlaybackRecordTests, BothFreeVideoRecordsCarryTheStreamAndKeys) {
    for (const char* type : {"adaptiveVideoResponse", "videoPlaybackInfoResponse"}) {
        Json body = {{"@xsi.type", type}, {"videoUrl", "https://video.nqv.example/P/master.m3u8"}, {"TKey", "VK"}, {"offeringTkey", "OK"}};
        // Through the root kind, the "@xsi.type" key picks which record class is built.
        auto record = QXResponseFactory::instanceOfClass(QXKind::root(), body).record();
        ASSERT_TRUE(record) << type;
        for (const char* field : {"videoUrl", "TKey", "offeringTkey"}) {
            // Looks each field up in the record class's field table and loads it from the record,
            // so both classes must declare all three fields.
            EXPECT_FALSE(record->recordClass().fieldNamed(field)->load(*record).isAbsent()) << type << " " << field;
        }
    }
}

TEST(QXVideoPlaybackRecordTests, ProviderListsAndCaptions) {
    auto info = parse<QXAffiliateVideoInfoResponse>({{"bitrates", Json::array({800, 1600})}});
    EXPECT_EQ(info->bitrates, (std::vector<Number>{Number::integer(800), Number::integer(1600)}));
    platform::ScopedLogCapture capture;
    auto caption = parse<QXClosedCaption>({{"resourceUrl", "https://video.nqv.example/c.vtt"}, {"languages", Json::array({"en"})}});
    // The key "resourceUrl" does not match the field's spelling "resourceURl", so the field stays
    // absent and the key is reported.
    EXPECT_FALSE(caption->resourceURl);
    EXPECT_EQ(caption->languages, std::vector<std::string>{"en"});
    EXPECT_TRUE(capture.contains("Unable to find property resourceUrl in class QXClosedCaption"));
}

TEST(QXCatalogAssetRecordTests, ListsAreAnsweredByTheClassThatDeclaresThem) {
    auto info = parse<QXFeatureInfoResponse>({{"genres", Json::array({{{"name", "Drama"}}})},
                                              {"cast", Json::array({{{"name", "Ann"}}})},
                                              {"imageResponses", Json::array({{{"TKey", "I"}}})},
                                              {"previousEpisodes", Json::array({{{"TKey", "E0"}}})},
                                              {"productExtras", Json::array({{{"@xsi.type", "featureResponse"}}, {{"TKey", "P"}}})}});
    EXPECT_EQ(classNames(info->genres), Names{"QXGenreResponse"});
    EXPECT_EQ(classNames(info->cast), Names{"QXPartyResponse"});
    EXPECT_EQ(classNames(info->imageResponses), Names{"QXImageResponse"});
    EXPECT_EQ(classNames(info->previousEpisodes), Names{"QXFeatureResponse"});
    // An element that names "featureResponse" gets that class. An element with no type gets the
    // list's declared class, QXPromotionResponse.
    EXPECT_EQ(classNames(info->productExtras), (Names{"QXFeatureResponse", "QXPromotionResponse"}));
    EXPECT_FALSE(info->productExtras->at(0).get());  // not a promotion: a reader must check the class

    auto season = parse<QXBundleResponse>({{"featureResponses", Json::array({{{"@xsi.type", "featureResponse"}}, {{"TKey", "A"}}})}});
    // In a bundle, untyped elements default to QXAssetResponse instead.
    EXPECT_EQ(classNames(season->featureResponses), (Names{"QXFeatureResponse", "QXAssetResponse"}));
}

TEST(QXAssetDetailRecordTests, TheTwoSpellingsOfThePostDescriptionAreNotInterchangeable) {
    platform::ScopedLogCapture capture;
    // QXSocialResponse declares only the lower-case-d spelling. The other key is reported and
    // dropped, not merged into the field.
    auto social = parse<QXSocialResponse>({{"facebookPostdescription", "a"}, {"facebookPostDescription", "b"}});
    EXPECT_EQ(social->facebookPostdescription, "a");
    auto feature = parse<QXInteractiveFeatureResponse>({{"facebookPostDescription", "b"}, {"facebookPostdescription", "a"},
                                                        {"browseMetadataLocation", "https://m.example/1"},
                                                        {"browseMetadataLocations", Json::array({{{"type", "CAST"}}})}});
    // QXInteractiveFeatureResponse declares the opposite spelling, so "b" wins here and "a" is
    // reported.
    EXPECT_EQ(feature->facebookPostDescription, "b");
    EXPECT_TRUE(feature->browseMetadataLocation);
    EXPECT_EQ(classNames(feature->browseMetadataLocations), Names{"QXBrowseMetadataLocationResponse"});
    EXPECT_TRUE(capture.contains("Unable to find property facebookPostDescription in class QXSocialResponse"));
    EXPECT_TRUE(capture.contains("Unable to find property facebookPostdescription in class QXInteractiveFeatureResponse"));
}

TEST(QXMediaRecordTests, DescriptionFileNameAndRating) {
    auto image = parse<QXImageResponse>({{"description", "Key art"}, {"fileName", "a.jpg"}});
    // The JSON key "description" fills the field _description.
    EXPECT_EQ(image->_description, "Key art");
    EXPECT_EQ(image->fileName(), "a.jpg");
    // QXVideoResponse, by contrast, takes the key "_description" itself.
    EXPECT_EQ(parse<QXVideoResponse>({{"_description", "v"}})->_description, "v");
    EXPECT_EQ(parse<QXCRatingResponse>({{"rating", "TVMA"}})->rating, "TVMA");
}

TEST(QXCategoryRecordTests, ElementsTakeTheDeclaredClassUnlessTheyNameAnother) {
    auto browse = parse<QXCategoryBrowseResponse>({{"categoryResponses", Json::array({{{"TKey", "S1"}, {"title", "A"}}})}});
    // An untyped element of a browse list becomes QXBundleCategoryResponse.
    EXPECT_EQ(classNames(browse->categoryResponses), Names{"QXBundleCategoryResponse"});
    auto category = parse<QXCategoryResponse>(
        {{"children", Json::array({{{"TKey", "C1"}, {"title", "x"}}, {{"@xsi.type", "bundleCategoryResponse"}, {"TKey", "C2"}}})}});
    // Children default to QXCategoryResponse, and a named "@xsi.type" overrides that for the
    // second element.
    EXPECT_EQ(classNames(category->children), (Names{"QXCategoryResponse", "QXBundleCategoryResponse"}));
    auto catalog = parse<QXCollectionCatalogResponse>({{"featuredResponse", {{"@xsi.type", "categoryBrowseResponse"}}}});
    // A single nested object, not only list elements, takes the class its "@xsi.type" names.
    EXPECT_EQ(catalog->featuredResponse.record()->className(), "QXCategoryBrowseResponse");
}

TEST(QXNavigationMenuRecordTests, AttributeKeysAndPlainKeysFillTheSameFields) {
    // The attribute key "@id" and the plain key "menuId" fill the same field.
    EXPECT_EQ(parse<QXNavigationMenu>({{"@id", "ROOT"}})->menuId, "ROOT");
    EXPECT_EQ(parse<QXNavigationMenu>({{"menuId", "ROOT"}})->menuId, "ROOT");
    EXPECT_EQ(parse<QXNavElementType>({{"pcCode", "P"}})->pcCode, "P");
    EXPECT_EQ(parse<QXNavElementsType>({{"@level", 1}})->level, Number::integer(1));
    EXPECT_EQ(parse<QXNavElementsType>({{"level", 1}})->level, Number::integer(1));
    // Neither a plain "id" nor a differently cased "@ID" matches, so menuId stays absent and the
    // key is reported.
    for (const char* key : {"id", "@ID"}) {
        platform::ScopedLogCapture capture;
        EXPECT_FALSE(parse<QXNavigationMenu>({{key, "ROOT"}})->menuId) << key;
        EXPECT_TRUE(capture.contains(std::string("Unable to find property ") + key)) << key;
    }
    // Each navElements object wraps a navElement list whose entries can hold their own
    // navElements, two levels deep here.
    auto menu = parse<QXNavigationMenu>(
        {{"navElements", {{"navElement", Json::array({{{"displayText", "Series"},
                                                         {"navElements", {{"@node", "series"},
                                                                          {"navElement", Json::array({{{"displayText", "Drama"}}})}}}}})}}}});
    auto entry = menu->navElements.get()->navElement->at(0).get();
    EXPECT_EQ(entry->navElements.get()->navElement->at(0).get()->displayText, "Drama");
}

TEST(QXTrayAndAdminRecordTests, TrayProgressAndEditorialLists) {
    auto item = parse<QXTrayItemResponse>({{"percentComplete", 50}});
    // The stored 50 reads back as a number: 50 / 100 = 0.5.
    EXPECT_EQ(item->percentComplete->doubleValue() / 100, 0.5);
    auto asset = parse<QXAdminAssetResponse>({{"videoClipResponses", Json::array({{{"TKey", "C"}, {"description", "d"}}})}});
    EXPECT_EQ(classNames(asset->videoClipResponses), Names{"QXAdminVideoClipResponse"});
    EXPECT_EQ(asset->videoClipResponses->at(0).get()->_description, "d");
    auto slot = parse<QXSectionContentResponse>({{"adminProxyContentResponse", {{"typeCode", "X"}}}});
    EXPECT_EQ(slot->adminProxyContentResponse.record()->className(), "QXAdminProxyContentResponse");
}

TEST(QXSearchAndLandingRecordTests, MatchStringsAreTextsAndQuicklinksNest) {
    auto highlight = parse<QXSearchHighlightsResponse>({{"matchStrings", Json::array({"a", 7})}});
    // A number inside a text list is kept as its text, so 7 becomes "7".
    EXPECT_EQ(highlight->matchStrings, (std::vector<std::string>{"a", "7"}));
    auto landing = parse<QXLandingResponse>(
        {{"quicklinkElementResponse",
          {{"displayName", "1"}, {"quicklinkElements", Json::array({{{"displayName", "2"},
                                                                      {"quicklinkElements", Json::array({{{"displayName", "3"}}})}}})}}}});
    // Three levels of quicklinks. Each list entry can hold its own quicklinkElements list.
    auto third = landing->quicklinkElementResponse.get()->quicklinkElements->at(0).get()->quicklinkElements->at(0).get();
    ASSERT_TRUE(third);
    EXPECT_EQ(third->displayName, "3");
}

TEST(QXProfileRecordTests, RenamesTextsAndWrappers) {
    EXPECT_EQ(parse<QXDevice>({{"description", "d"}})->_description, "d");
    EXPECT_EQ(parse<QXDevice>({{"gridSortOrder", 3}})->gridSortOrder, Number::integer(3));
    {
        platform::ScopedLogCapture capture;
        // QXDeviceSession does not map "description" the way QXDevice does.
        parse<QXDeviceSession>({{"description", "d"}});
        EXPECT_TRUE(capture.contains("Unable to find property description in class QXDeviceSession"));
    }
    // Here the number 2 is stored as the text "2".
    EXPECT_EQ(parse<QXDeviceSession>({{"mobileStreamCount", 2}})->mobileStreamCount, "2");
    // In text order "@service" comes before "service", so the plain key decides.
    EXPECT_EQ(parse<QXPrivacyPolicy>({{"@service", "A"}, {"service", "B"}})->service, "B");
    platform::ScopedLogCapture capture;
    auto profile = parse<QXUserProfileResponse>(
        {{"returnCode", 0}, {"masterPin", "true"},
         {"preferences", {{"allResponses", {{"name", "MARKETING_OPT_IN"}, {"value", "true"}}}}},
         {"deviceActivations", {{"deviceActivation", Json::array({{{"name", "a"}}, {{"name", "b"}}})}}},
         {"services", {{"serviceCode", "NQV"}, {"authorized", true}}}});
    // No key in this body is reported as unknown.
    EXPECT_TRUE(capture.lines().empty());
    EXPECT_EQ(profile->returnCode, Number::integer(0));
    // The text "true" leaves masterPin absent.
    EXPECT_FALSE(profile->masterPin);
    EXPECT_EQ(classNames(profile->preferences.get()->allResponses), Names{"QXNameValuePair"});
    // The deviceActivations wrapper object yields its inner deviceActivation list directly.
    EXPECT_EQ(classNames(profile->deviceActivations), (Names{"QXDeviceActivationResponse", "QXDeviceActivationResponse"}));
    // A single services object becomes a list of one.
    EXPECT_EQ(classNames(profile->services), Names{"QXUserServiceLinkResponse"});

    auto login = parse<QXClientLoginRequest>({{"rememberMeToken", {{"token", "T"}, {"expirationTime", 1430481600}}}});
    // A nested token's expirationTime, given in seconds, becomes a date.
    EXPECT_EQ(login->rememberMeToken.get()->expirationTime, platform::dateWithTimeIntervalSince1970(1430481600));
}

TEST(QXAffiliateRecordTests, DeclaredKindsDecide) {
    platform::ScopedLogCapture capture;
    auto affiliate = parse<QXAffiliate>({{"gridSortOrder", 3}, {"country", "US"}, {"windowWidth", "500"}, {"affiliateCountry", "US"},
                                         {"affiliateType", {{"desc", "Cable"}, {"description", "x"}}},
                                         {"supportedDevices", {{"code", "IPHONE"}, {"commonName", "iPhone"}}}});
    // In QXAffiliate the number 3 is kept as the text "3". QXDevice keeps the same key as a
    // number.
    EXPECT_EQ(affiliate->gridSortOrder, "3");
    EXPECT_FALSE(affiliate->country);
    // "country" and "windowWidth" fill nothing here. The "affiliateCountry" key is what
    // affiliateCountry() returns.
    EXPECT_FALSE(affiliate->windowWidth);
    EXPECT_EQ(affiliate->affiliateCountry(), "US");
    EXPECT_EQ(affiliate->affiliateType.get()->desc, "Cable");
    EXPECT_EQ(classNames(affiliate->supportedDevices), Names{"QXDevice"});
    // "description" inside affiliateType is not a property there and is the last line reported.
    EXPECT_EQ(capture.lines().back(), "Unable to find property description in class QXAffiliateType");
}

TEST(QXErrorRecordTests, ErrorBodiesInTheirShapes) {
    // Builds an errorResponse body, with "errors" only when one is given, and lists each record's
    // code and message, using "-" for a missing one. It returns nullopt when no error record or no
    // errors list comes out.
    auto errorsOf = [](const Json& errors) {
        Json body = {{"@xsi.type", "errorResponse"}};
        if (!errors.is_null()) body["errors"] = errors;
        auto error = std::dynamic_pointer_cast<QXErrorResponse>(QXResponseFactory::instanceOfClass(QXKind::root(), body).record());
        std::vector<std::pair<std::string, std::string>> result;
        if (!error || !error->errors) return std::optional<decltype(result)>();
        for (const auto& info : *error->errors) result.emplace_back(info.get()->code.value_or("-"), info.get()->message.value_or("-"));
        return std::optional(result);
    };
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    // A single errorInfo object counts as a list of one.
    EXPECT_EQ(errorsOf({{"errorInfo", {{"code", "1001"}, {"message", "m"}}}}), (Pairs{{"1001", "m"}}));
    // A numeric code reads as text: 2 becomes "2".
    EXPECT_EQ(errorsOf({{"errorInfo", Json::array({{{"code", "1"}, {"message", "a"}}, {{"code", 2}, {"message", "b"}}})}}),
              (Pairs{{"1", "a"}, {"2", "b"}}));
    EXPECT_EQ(errorsOf(nullptr), std::nullopt);
    // An empty array where the errors wrapper is due leaves errors absent.
    EXPECT_EQ(errorsOf(Json::array()), std::nullopt);
    // imageResponses is a wrapper object around an imageResponse list, which flattens to two
    // images.
    auto alert = parse<QXAlertResponse>({{"description", "d"}, {"imageResponses", {{"imageResponse", Json::array({{{"TKey", "1"}}, {{"TKey", "2"}}})}}}});
    EXPECT_EQ(alert->_description, "d");
    EXPECT_EQ(classNames(alert->imageResponses), (Names{"QXImageResponse", "QXImageResponse"}));
}

TEST(QXSeriesPassRecordTests, SingularKeysHoldListsAndInheritedFieldsFill) {
    const Json offering = {{"TKey", "O1"}, {"isFree", false}};
    // The singular key "offeringResponse" holds a list. One object becomes a list of one, and an
    // array keeps every entry.
    EXPECT_EQ(classNames(parse<QXSeriesPassResponse>({{"offeringResponse", offering}})->offeringResponse), Names{"QXOfferingResponse"});
    auto pass = parse<QXSeriesPassResponse>({{"offeringResponse", Json::array({offering, {{"TKey", "O2"}, {"isFree", true}}})}, {"serviceType", "NQV"}});
    ASSERT_EQ(pass->offeringResponse->size(), 2u);
    EXPECT_EQ(pass->offeringResponse->at(1).get()->TKey, "O2");
    EXPECT_EQ(pass->serviceType, "NQV");
    // responseType is inherited from the envelope and still fills from the reply.
    EXPECT_EQ(parse<QXSeriesPassItemResponse>({{"responseType", "OK"}})->responseType, "OK");
    platform::ScopedLogCapture capture;
    auto watchlist = parse<QXWatchlistResponse>({{"notFound", Json::array({"A1", 42, nullptr})},
                                                  {"assets", Json::array({{{"@xsi.type", "featureResponse"}}})},
                                                  {"deviceType", "IPHONE"}, {"extra", 1}});
    // The null entry is dropped and 42 becomes "42".
    EXPECT_EQ(watchlist->notFound(), (std::vector<std::string>{"A1", "42"}));
    EXPECT_EQ(classNames(watchlist->assets()), Names{"QXFeatureResponse"});
    EXPECT_EQ(watchlist->deviceType, "IPHONE");
    // The unknown "extra" key is the last line reported.
    EXPECT_EQ(capture.lines().back(), "Unable to find property extra in class QXWatchlistResponse");
}

}  // namespace
}  // namespace nqv
