// The series model's season positions, numbers and names.

#include "Classes/Views/SeriesViewModel.hpp"

#include <gtest/gtest.h>

#include "Classes/DataModels/SeasonDataModel.hpp"
#include "Tests/Classes/DataModels/ContentModelTestSupport.hpp"

namespace nqv {
namespace {

// Builds a bare response record with only the content key and the title set, then turns it into a
// season.
std::shared_ptr<const SeasonDataModel> seriesModelSeason(const std::string& key, const std::string& title) {
    auto element = testing::makeRecord<QXBundleCategoryElementResponse>();
    element->TKey = key;
    element->title = title;
    return SeasonDataModel::initWithQXBundleCategoryElementResponse(*element);
}

// Seasons are kept in the order given, so position 1 is the first pair.
std::shared_ptr<SeriesViewModel> seriesModelWith(std::vector<std::pair<std::string, std::string>> seasons) {
    auto model = std::make_shared<SeriesViewModel>();
    SeriesViewModel::Seasons list;
    for (const auto& [key, title] : seasons) list.push_back(seriesModelSeason(key, title));
    model->setSeasons(list);
    return model;
}

// Positions are 1-based, so 1 to 3 are valid and 0, 4 and -1 are not; position 2 is "B4". The name
// uses a no-break space before the number.
TEST(SeriesViewModelTest, PositionsAreOneBasedAndNumbersAreTheSeasonsOwn) {
    auto model = seriesModelWith({{"B3", "Season 3"}, {"B4", "Season 4"}, {"B5", "Season 5"}});
    EXPECT_EQ(model->numberOfSeasons(), 3);
    // The numbers come from the keys, as the next-but-one test shows: "B0" titled "Specials" gives
    // 0.
    EXPECT_EQ(model->seasonNumbers(), (std::vector<std::string>{"3", "4", "5"}));
    EXPECT_EQ(SeriesViewModel::defaultSeason(), 1);
    EXPECT_EQ(model->itemForSeasonIndex(2)->identifier(), "B4");
    EXPECT_EQ(model->displayNameForSeasonAtPosition(1), "Season\u00A03");
    const std::vector<std::pair<long, bool>> validity = {{0, false}, {1, true}, {3, true}, {4, false}, {-1, false}};
    for (const auto& [position, valid] : validity) EXPECT_EQ(model->isValidSeason(position), valid) << position;
    EXPECT_FALSE(model->itemForSeasonIndex(0));
    EXPECT_FALSE(model->itemForSeasonIndex(4));
    EXPECT_FALSE(model->itemForSeasonIndex(-2)) << "a negative position is no season";
}

// A lookup matches only the content key, whatever the data type. With "B1" twice the later one,
// position 3, wins. An unknown key falls back to position 1.
TEST(SeriesViewModelTest, ASeasonItemIsFoundByItsContentKeyTheLastMatchWinning) {
    auto model = seriesModelWith({{"B1", "Season 1"}, {"B2", "Season 2"}, {"B1", "Season 9"}});
    const std::vector<std::pair<std::shared_ptr<ItemIdentifier>, long>> cases = {
        {ItemIdentifier::itemIdentifierWithDataType("season", "B2"), 2},
        {ItemIdentifier::itemIdentifierWithDataType("bundle", "B2"), 2},
        {ItemIdentifier::itemIdentifierWithDataType("bundle", "B1"), 3},
        {ItemIdentifier::itemIdentifierWithDataType("bundle", "NOPE"), 1},
    };
    for (const auto& [item, position] : cases) EXPECT_EQ(model->seasonIndexForItem(*item), position) << *item->identifier();
}

// The title "Specials" is ignored; the name is built from the key's number, and season 0 is a
// valid name.
TEST(SeriesViewModelTest, NamesComeFromNumbersAndASeasonZeroIsValid) {
    auto model = seriesModelWith({{"B0", "Specials"}, {"B1", "Season 1"}});
    EXPECT_EQ(model->seasonDisplayNames(), (std::vector<std::string>{"Season\u00A00", "Season\u00A01"}));
    EXPECT_EQ(model->displayNameForSeasonAtPosition(2), "Season\u00A01");
    EXPECT_EQ(SeriesViewModel::displayNameForSeason(12), "Season\u00A012");
}

// Before setSeasons the numbers and names are absent, while an empty list gives an empty vector.
// Both report no seasons and no valid position, yet still answer a lookup with position 1.
TEST(SeriesViewModelTest, BeforeTheLoadAndWithoutSeasonsThereIsNoValidPosition) {
    auto unloaded = std::make_shared<SeriesViewModel>();
    EXPECT_FALSE(unloaded->seasonNumbers());
    EXPECT_FALSE(unloaded->seasonDisplayNames());
    auto empty = seriesModelWith({});
    for (const auto& model : {unloaded, empty}) {
        EXPECT_EQ(model->numberOfSeasons(), 0);
        EXPECT_FALSE(model->isValidSeason(1));
        EXPECT_EQ(model->seasonIndexForItem(*ItemIdentifier::itemIdentifierWithDataType("bundle", "B1")), 1);
    }
    EXPECT_EQ(empty->seasonNumbers(), std::vector<std::string>{});
}

}  // namespace
}  // namespace nqv
