// The model mechanism itself: equality by class and fields, hash, copy, and the keyed archive
// (class names, absent fields, malformed keys, nested models of a subclass).

#include <gtest/gtest.h>

#include "Classes/DataModels/CreditDataModel.hpp"
#include "Classes/DataModels/MovieDataModel.hpp"
#include "Classes/DataModels/RatingDataModel.hpp"
#include "Tests/Classes/DataModels/ContentModelTestSupport.hpp"

namespace nqv {
namespace {

// The archive is a JSON object whose "$class" key names the model class, and a field holding
// nullopt gets no key at all, so a credit named "A" with no credit value archives to exactly two
// keys.
TEST(ModelSerialization, ArchiveNamesTheClassAndLeavesOutAbsentFields) {
    auto credit = CreditDataModel::creditWithName("A", std::nullopt);
    auto archive = credit->archive();
    EXPECT_EQ(archive, (nlohmann::json{{"$class", "CreditDataModel"}, {"name", "A"}}));
    // ModelObject::unarchiveObject picks the class from "$class", and the cast confirms that a
    // CreditDataModel came back rather than some other model.
    auto restored = std::dynamic_pointer_cast<const CreditDataModel>(ModelObject::unarchiveObject(archive));
    ASSERT_TRUE(restored);
    EXPECT_FALSE(restored->credit());
    EXPECT_TRUE(restored->isEqual(*credit));
}

// A key whose JSON kind doesn't fit its field is skipped without failing the whole unarchive:
// "eleven" is not a number, so rating stays at 5, and 7 doesn't fill ratingDisplay, so it stays
// empty, while the well-formed ratingType still reads as "TV".
TEST(ModelSerialization, MalformedKeysKeepTheirDefaults) {
    auto restored = RatingDataModel::unarchive(
        {{"$class", "RatingDataModel"}, {"rating", "eleven"}, {"ratingDisplay", 7}, {"ratingType", "TV"}});
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->rating(), 5);
    EXPECT_FALSE(restored->ratingDisplay());
    EXPECT_EQ(restored->ratingType(), "TV");
    // Input that is not an object, or whose "$class" is not a string, yields no model at all.
    EXPECT_FALSE(RatingDataModel::unarchive(nlohmann::json::array()));
    EXPECT_FALSE(RatingDataModel::unarchive({{"$class", 3}}));
}

// A MovieDataModel and a FeatureDataModel built from one record hold the same fields yet compare
// unequal in both directions, because the class takes part in isEqual.
TEST(ModelSerialization, EqualityNeedsTheSameClass) {
    auto record = testing::makeRecord<QXFeatureResponse>();
    record->TKey = "K";
    record->productType = "FEATURE";
    auto movie = MovieDataModel::initWithQXFeatureResponse(*record, nullptr, nullptr);
    auto feature = FeatureDataModel::initWithQXFeatureResponse(*record, nullptr, nullptr);
    EXPECT_FALSE(movie->isEqual(*feature));
    EXPECT_FALSE(feature->isEqual(*movie));
    EXPECT_TRUE(movie->isEqual(*movie));
    // modelsEqual treats two nulls as equal and a model against null as unequal; a copy compares
    // equal and hashes the same.
    EXPECT_TRUE(modelsEqual(nullptr, nullptr));
    EXPECT_FALSE(modelsEqual(movie, nullptr));
    EXPECT_TRUE(modelsEqual(movie, copyModel(*movie)));
    EXPECT_EQ(movie->hash(), copyModel(*movie)->hash());
}

// A year given as the real 1999.5 must come back tagged Real rather than as an integer for the
// restored model to equal the original.
TEST(ModelSerialization, NumbersKeepTheirKindThroughTheArchive) {
    auto record = testing::makeRecord<QXFeatureResponse>();
    record->productType = "FEATURE";
    record->year = Number::real(1999.5);
    auto movie = MovieDataModel::initWithQXFeatureResponse(*record, nullptr, nullptr);
    auto restored = MovieDataModel::unarchive(movie->archive());
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->year()->type(), Number::Type::Real);
    EXPECT_TRUE(restored->isEqual(*movie));
}

// A date archives as an object whose "$date" key holds seconds since 1970; the dump and parse
// round trip checks that the fraction .25 survives text form.
TEST(ModelSerialization, DatesArchiveInTheirJSONFormAndOlderArchivesStillRead) {
    auto record = testing::makeRecord<QXFeatureResponse>();
    record->productType = "FEATURE";
    record->endDate = platform::dateWithTimeIntervalSince1970(1500000000.25);
    auto movie = MovieDataModel::initWithQXFeatureResponse(*record, nullptr, nullptr);
    auto archive = movie->archive();
    EXPECT_EQ(archive["expiration"], (nlohmann::json{{"$date", 1500000000.25}}));
    auto restored = MovieDataModel::unarchive(nlohmann::json::parse(archive.dump()));
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->expiration(), record->endDate);

    // Archives kept on the device from before hold the bare number of seconds.
    archive["expiration"] = 1500000000.25;
    auto older = MovieDataModel::unarchive(archive);
    ASSERT_TRUE(older);
    EXPECT_EQ(older->expiration(), record->endDate);
    EXPECT_TRUE(older->isEqual(*movie));
    // A string in neither form leaves expiration empty while the rest of the model still
    // unarchives.
    archive["expiration"] = "tomorrow";
    EXPECT_FALSE(MovieDataModel::unarchive(archive)->expiration());
}

}  // namespace
}  // namespace nqv
