// Rating codes and credit section titles.

#include <gtest/gtest.h>

#include "Classes/DataModels/CreditDataModel.hpp"
#include "Classes/DataModels/RatingDataModel.hpp"
#include "Platform/Foundation/SystemLog.hpp"
#include "Tests/Classes/DataModels/ContentModelTestSupport.hpp"

namespace nqv {
namespace {

// Exact upper-case strings map to 0–4 and 6–11. Anything unmatched maps to 5, including lower-case
// "tvma", hyphenated "PG-13", the empty string and an absent rating.
TEST(RatingDataModel, RatingCodes) {
    struct Case {
        std::optional<std::string> rating;
        std::int64_t code;
    };
    const Case cases[] = {
        {"G", 0},    {"PG", 1},    {"PG13", 2}, {"R", 3},     {"NC17", 4},  {"TVY", 6},  {"TVY7", 7}, {"TVG", 8},
        {"TVPG", 9}, {"TV14", 10}, {"TVMA", 11}, {"tvma", 5}, {"PG-13", 5}, {"", 5},     {std::nullopt, 5},
    };
    for (const auto& [rating, code] : cases) {
        // value_or labels the absent case in the failure message, since an empty optional cannot
        // be streamed.
        EXPECT_EQ(RatingDataModel::ratingForRatingString(rating), code) << rating.value_or("(absent)");
    }
    // Capture starts only here, so the check sees the message logged for "X" and confirms that it
    // names the unmatched string.
    platform::ScopedLogCapture log;
    RatingDataModel::ratingForRatingString("X");
    EXPECT_TRUE(log.contains("Unknown rating: X"));
}

TEST(RatingDataModel, FromARecordOrNone) {
    auto record = testing::makeRecord<QXCRatingResponse>();
    record->rating = "TVMA";
    record->ratingDisplay = "TV-MA";
    record->ratingType = "TV";
    auto rating = RatingDataModel::initWithQXRatingResponse(record.get());
    EXPECT_EQ(rating->rating(), 11);
    EXPECT_EQ(rating->ratingDisplay(), "TV-MA");
    EXPECT_EQ(rating->ratingType(), "TV");

    // A null record still yields a model, with the fallback code 5 and no display text or type.
    auto none = RatingDataModel::initWithQXRatingResponse(nullptr);
    ASSERT_TRUE(none);
    EXPECT_EQ(none->rating(), 5);
    EXPECT_FALSE(none->ratingDisplay());
    EXPECT_FALSE(none->ratingType());
}

// "Cast" has its own title; every other role gets an "s" appended, even lower-case "cast" →
// "casts".
TEST(CreditDataModel, SectionTitles) {
    struct Case {
        const char* role;
        const char* title;
    };
    const Case cases[] = {{"Cast", "Cast & Crew"},   {"Director", "Directors"},     {"Writer", "Writers"},
                          {"Producer", "Producers"}, {"Guest Star", "Guest Stars"}, {"cast", "casts"}};
    for (const auto& [role, title] : cases) EXPECT_EQ(CreditDataModel::displayTitleForCreditType(role), title) << role;
}

// Equality compares both name and credit, and comparing against a model of another class returns
// false instead of failing.
TEST(CreditDataModel, EqualityAndArchive) {
    auto credit = CreditDataModel::creditWithName("A", "Tony");
    EXPECT_TRUE(credit->isEqual(*CreditDataModel::creditWithName("A", "Tony")));
    EXPECT_FALSE(credit->isEqual(*CreditDataModel::creditWithName("A", std::nullopt)));
    EXPECT_FALSE(credit->isEqual(*RatingDataModel::initWithQXRatingResponse(nullptr)));
    // archive and unarchive round-trip both fields.
    auto restored = CreditDataModel::unarchive(credit->archive());
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->name(), "A");
    EXPECT_EQ(restored->credit(), "Tony");
    // An archive of another class does not read as a credit.
    EXPECT_FALSE(CreditDataModel::unarchive(RatingDataModel::initWithQXRatingResponse(nullptr)->archive()));
}

}  // namespace
}  // namespace nqv
