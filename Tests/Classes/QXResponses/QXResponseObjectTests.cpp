// The record root's class-level hooks and the registry of record classes.

#include <set>

#include <gtest/gtest.h>

#include "Classes/Pellick/PellickResponseClasses.hpp"
#include "Classes/QXResponses/QXResponseClasses.hpp"
#include "Classes/QXResponses/QXResponseFactory.hpp"

namespace nqv {
namespace {

// The root class is the identity case for all three class-level hooks. Every key, the empty one
// included, maps to itself and has no list-element kind and no field kind, so any rename or kind a
// subclass reports comes from that subclass's own tables or a base between it and the root.
TEST(QXResponseObjectTests, TheRootNamesEveryKeyItsOwnFieldAndKnowsNoListElements) {
    // "@id" is included because a subclass renames it, and the empty key shows that no input is
    // special at the root.
    for (const char* key : {"description", "@id", "anything", ""}) {
        EXPECT_EQ(QXResponseObject::mapPropertyNamed(key), key);
        EXPECT_FALSE(QXResponseObject::classForArrayPropertyNamed(key));
        EXPECT_FALSE(QXResponseObject::classForPropertyNamed(key));
    }
}

// Rename lookups search the class and then its bases. QXImageResponse gets "description" →
// "_description" without declaring it, because QXMediaResponse does.
TEST(QXResponseObjectTests, RenamesAccumulateDownTheTreeButNeverApplyToABase) {
    EXPECT_EQ(QXMediaResponse::mapPropertyNamed("description"), "_description");
    EXPECT_EQ(QXImageResponse::mapPropertyNamed("description"), "_description");  // inherited
    // A class with no "description" rename in its own chain keeps the key as it is.
    EXPECT_EQ(QXAbstractCatalogResponse::mapPropertyNamed("description"), "description");
    EXPECT_EQ(QXNavigationMenu::mapPropertyNamed("@id"), "menuId");
    // Keys match exactly, so "@ID" misses the "@id" → "menuId" entry and falls through unchanged.
    EXPECT_EQ(QXNavigationMenu::mapPropertyNamed("@ID"), "@ID");  // case-sensitive
    EXPECT_EQ(QXCRatingResponse::mapPropertyNamed("description"), "description");
}

// classForArrayPropertyNamed maps a reply key to the kind of the elements of that list. The kind
// can be a record class, an untyped dictionary or text, and the lookup walks the bases in the same
// way as renames.
TEST(QXResponseObjectTests, ListElementKindsAreFoundByReplyKeyThroughTheBases) {
    EXPECT_EQ(QXFeatureInfoResponse::classForArrayPropertyNamed("previousEpisodes"), QXKind::record<QXFeatureResponse>());
    EXPECT_EQ(QXFeatureInfoResponse::classForArrayPropertyNamed("cast"), QXKind::record<QXPartyResponse>());
    EXPECT_EQ(QXFeatureInfoResponse::classForArrayPropertyNamed("videoResponses"), QXKind::record<QXVideoResponse>());
    EXPECT_EQ(QXFeatureInfoResponse::classForArrayPropertyNamed("assetTagResponses"), QXKind::dictionary());
    EXPECT_EQ(QXFeatureInfoResponse::classForArrayPropertyNamed("categoryNames"), QXKind::text());
    EXPECT_EQ(QXAdminPackageLandingResponse::classForArrayPropertyNamed("videoClipResponses"),
              QXKind::record<QXAdminVideoClipResponse>());
    // This class has a list field named "bitrate", yet the lookup gives no kind. The table-wide
    // tests below allow this as the single exception.
    EXPECT_FALSE(QXAdaptiveVideoResponse::classForArrayPropertyNamed("bitrate"));
    // Matching is case-sensitive, so a capitalised key finds nothing.
    EXPECT_FALSE(QXFeatureInfoResponse::classForArrayPropertyNamed("PreviousEpisodes"));
}

// classForPropertyNamed is keyed by member name, not by reply key. A caller must rename first:
// "_description" has a kind, but "description" has none.
TEST(QXResponseObjectTests, FieldKindsAreFoundThroughTheBasesAndTheUntypedBodyHasNone) {
    EXPECT_EQ(QXUserProfileResponse::classForPropertyNamed("responseType"), QXKind::text());
    EXPECT_EQ(QXUserProfileResponse::classForPropertyNamed("returnCode"), QXKind::number());
    // The envelope's "body" has no fixed kind on any envelope class. The support helpers pass the
    // body kind explicitly to responseFromDictionary instead.
    EXPECT_FALSE(QXUserProfileResponse::classForPropertyNamed("body"));
    EXPECT_FALSE(QXResponse::classForPropertyNamed("body"));
    EXPECT_EQ(QXFeatureResponse::classForPropertyNamed("creditStartTime"), QXKind::timeCode());
    // A field can be typed with the root kind rather than with one record class.
    EXPECT_EQ(QXCollectionCatalogResponse::classForPropertyNamed("featuredResponse"), QXKind::root());
    EXPECT_EQ(QXProductBrowseResponse::classForPropertyNamed("productResponses"), QXKind::record<QXProductResponses>());
    EXPECT_EQ(QXMediaResponse::classForPropertyNamed("_description"), QXKind::text());
    EXPECT_FALSE(QXMediaResponse::classForPropertyNamed("description"));
    // A list field reports only QXKind::list() here. Its element kind is found through
    // classForArrayPropertyNamed.
    EXPECT_EQ(QXAssetResponse::classForPropertyNamed("imageResponses"), QXKind::list());
}

// This checks the array table against the field descriptors in both directions. Every List field
// must get the same element kind from the table as the one its member declares. Every table entry
// must, after renaming, name a real field, so an entry with a misspelled key fails.
TEST(QXResponseObjectTests, EveryListTableAgreesWithTheMembersItFills) {
    for (const QXClass* recordClass : responseClasses()) {
        for (const auto& field : recordClass->fields()) {
            // Only list fields take part in the first direction.
            if (field.kind.word != QXKind::Word::List) continue;
            auto tableKind = recordClass->classForArrayPropertyNamed(field.name);
            if (recordClass->name() == "QXAdaptiveVideoResponse" && field.name == "bitrate") {
                EXPECT_FALSE(tableKind);
                continue;
            }
            ASSERT_TRUE(tableKind) << recordClass->name() << "." << field.name;
            // The dereference relies on every List field carrying a member element kind.
            EXPECT_EQ(*tableKind, *field.memberElementKind) << recordClass->name() << "." << field.name;
        }
        for (const auto& entry : recordClass->listElements()) {
            // Table keys are reply keys while fields carry member names, so the key is renamed
            // before fieldNamed is called.
            EXPECT_TRUE(recordClass->fieldNamed(recordClass->mapPropertyNamed(entry.key)))
                << recordClass->name() << " lists " << entry.key;
        }
    }
}

// This is the complement of the previous test. A table entry that only repeats its member's
// element kind is rejected. Collecting every remaining entry as "Class.key" and comparing the
// result with a one-element vector shows that the service and Pellick classes together hold
// exactly one exception.
TEST(QXResponseObjectTests, ListTablesHoldOnlyTheExceptionsToTheMemberTypes) {
    // The Pellick classes must be registered before pellickResponseClasses is read. Several tests
    // and every manifest lookup call this, so the tests depend on repeated registration being
    // harmless.
    registerPellickResponseClasses();
    auto classes = responseClasses();
    classes.insert(classes.end(), pellickResponseClasses().begin(), pellickResponseClasses().end());
    std::vector<std::string> exceptions;
    for (const QXClass* recordClass : classes) {
        for (const auto& entry : recordClass->listElements()) {
            const QXFieldDescriptor* field = recordClass->fieldNamed(recordClass->mapPropertyNamed(entry.key));
            ASSERT_TRUE(field) << recordClass->name() << " lists " << entry.key;
            // Entries are compared as whole kinds, so an entry is kept only when it differs from
            // what the member type already says.
            EXPECT_NE(entry.elementKind, field->memberElementKind)
                << recordClass->name() << " lists " << entry.key << " as its member type already says";
            exceptions.push_back(std::string(recordClass->name()) + "." + std::string(entry.key));
        }
    }
    EXPECT_EQ(exceptions, std::vector<std::string>{"QXAdaptiveVideoResponse.bitrate"});
}

TEST(QXResponseObjectTests, EveryRecordClassIsRegisteredByNameAndCreatesItsOwnKind) {
    // The resume point's record registers from its own area, above the service's records.
    registerPellickResponseClasses();
    // The service registry alone holds 88 classes.
    auto classes = responseClasses();
    EXPECT_EQ(classes.size(), 88u);
    classes.insert(classes.end(), pellickResponseClasses().begin(), pellickResponseClasses().end());
    EXPECT_EQ(classes.size(), 89u);  // the root and its 88 record classes; casting adds its own two
    // insert().second is false for a name already seen, so a duplicate class name fails the test
    // with that name.
    std::set<std::string_view> names;
    for (const QXClass* recordClass : classes) {
        EXPECT_TRUE(names.insert(recordClass->name()).second) << recordClass->name();
        // The lookup must return the same registered descriptor, compared by address.
        EXPECT_EQ(QXClass::classNamed(recordClass->name()), recordClass);
        // Every class, the root included, must be able to create an instance whose class is that
        // exact descriptor and that counts as a kind of the root.
        auto record = recordClass->makeInstance();
        ASSERT_TRUE(record);
        EXPECT_EQ(&record->recordClass(), recordClass);
        EXPECT_TRUE(record->isKindOfClass(QXResponseObject::staticClass()));
    }
    // An unknown name gives null rather than a fallback class.
    EXPECT_FALSE(QXClass::classNamed("QXNoSuchResponse"));
    EXPECT_TRUE(QXAbstractProfileResponse::staticClass().isSubclassOfClass(QXResponse::staticClass()));
}

// classForXSIType maps the reply's xsi type names to record classes. The expected class name is
// built by capitalising the first letter and adding the "QX" prefix, so "featureResponse" gives
// "QXFeatureResponse". The one irregular entry, "adminPackageResponse", maps to
// QXAdminPackageLandingResponse.
TEST(QXResponseObjectTests, TheXSITableNamesTwentySevenTypes) {
    const char* names[] = {"productBrowseResponse", "adminAssetResponse", "featureResponse", "landingResponse",
                           "featureInfoResponse", "adminPackageLandingResponse", "categoryBrowseResponse",
                           "promotionResponse", "bundleResponse", "adminPackageElementResponse", "adminCategoryResponse",
                           "bundleCategoryResponse", "collectionCatalogResponse", "adminPackageResponse",
                           "registerDeviceTokenResponse", "errorResponse", "videoPlaybackInfoResponse", "trayInfoResponse",
                           "seriesPassInfoResponse", "userProfileResponse", "affiliateVideoInfoResponse",
                           "searchQueryResponse", "adaptiveVideoResponse", "quicklinkResponse", "seriesPasslistResponse",
                           "trayItemResponse", "watchlistResponse"};
    for (std::string name : names) {
        const QXClass* recordClass = QXResponseFactory::classForXSIType(name);
        ASSERT_TRUE(recordClass) << name;
        std::string expected = name == "adminPackageResponse" ? "QXAdminPackageLandingResponse"
                                                              : "QX" + std::string(1, char(std::toupper(name[0]))) + name.substr(1);
        EXPECT_EQ(recordClass->name(), expected);
    }
    // These are rejected: the empty type, a capitalised type (matching is case-sensitive), a class
    // name used as a type, and "navigationMenu", which has a record class but no entry in this
    // table.
    for (const char* unknown : {"", "FeatureResponse", "assetResponse", "QXFeatureResponse", "navigationMenu"}) {
        EXPECT_FALSE(QXResponseFactory::classForXSIType(unknown)) << unknown;
    }
}

// description() of the envelope starts with the class name and writes its metadata as JSON-like
// pairs. An empty body shows "type":null; once a QXFeatureResponse is stored, "type" carries that
// class name. returnCode is written as a quoted decimal string, cacheExpiration uses the UTC date
// text, and an unset responseType stays null.
TEST(QXResponseObjectTests, TheEnvelopeDescriptionShowsTheBodyTypeAndMetadata) {
    QXResponse envelope;
    EXPECT_NE(envelope.description().find("<QXResponse: "), std::string::npos);
    EXPECT_NE(envelope.description().find(R"("type":null)"), std::string::npos);
    // The record goes into the body as a QXValue wrapping a shared QXResponseObjectPtr.
    envelope.body = QXValue::of(QXResponseObjectPtr(std::make_shared<QXFeatureResponse>()));
    envelope.returnCode = Number::integer(0);
    envelope.cacheExpiration = platform::dateWithTimeIntervalSince1970(1398945600);
    std::string description = envelope.description();
    EXPECT_NE(description.find(R"("type":"QXFeatureResponse")"), std::string::npos) << description;
    EXPECT_NE(description.find(R"("returnCode":"0")"), std::string::npos) << description;
    EXPECT_NE(description.find(R"("cacheExpiration":"2014-05-01 12:00:00 +0000")"), std::string::npos) << description;
    EXPECT_NE(description.find(R"("responseType":null)"), std::string::npos) << description;
}

}  // namespace
}  // namespace nqv
