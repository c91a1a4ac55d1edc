// The list model's groupings and the entries, on entries made by hand.

#include <gtest/gtest.h>

#include "Classes/AggregateCells/AssetCollectionViewModel.hpp"
#include "Classes/DataModels/ItemIdentifier.hpp"

namespace nqv {
namespace {

// Builds a row whose identifier has the "movie" data type and the title as its key, and gives it
// the same title, so each row here can be found again by its title alone.
AssetCollectionItemViewModelPtr entry(const std::string& title) {
    auto row = std::make_shared<AssetCollectionItemViewModel>(*ItemIdentifier::itemIdentifierWithDataType("movie", title));
    row->setTitle(title);
    return row;
}

std::vector<std::string> titlesOf(const AssetCollectionViewModel::Section& section) {
    std::vector<std::string> titles;
    for (const auto& row : section) titles.push_back(row->title().value_or("<none>"));
    return titles;
}

// Returns the index of the first section holding a row whose title equals the given one, or -1
// when no section does; the test treats -1 as a row lost by the grouping.
long sectionOf(const AssetCollectionViewModel& model, const std::string& title) {
    for (std::size_t index = 0; index < model.sections().size(); ++index) {
        for (const auto& row : model.sections()[index]) {
            if (row->title() == title) return static_cast<long>(index);
        }
    }
    return -1;
}

// Each case pairs a title with the heading it should land under: a leading "The " is skipped ("The
// Open Sea" goes under O), accents fold ("Émile" under E, "Ñandú" under N), leading spaces are
// ignored, and digits, punctuation and the empty title go under "#". "Theatre" checks that a word
// merely starting with those letters stays under T.
TEST(AssetCollectionGrouping, FilesEveryEntryUnderTheCollationTitleOfItsComparisonTitle) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"The Open Sea", "O"}, {"ocean floor", "O"}, {"Émile", "E"},     {"Zebra", "Z"},
        {"0 Hour", "#"},       {"9 Lives", "#"},     {"(Untitled)", "#"}, {"", "#"},
        {"  Apple", "A"},      {"Theatre", "T"},     {"Ñandú", "N"},
    };
    AssetCollectionViewModel model(*ItemIdentifier::itemIdentifierWithDataType("categoryBrowseResponse", "S"));
    AssetCollectionViewModel::Section mixed;
    for (const auto& [title, expected] : cases) mixed.push_back(entry(title));
    // The rows start in two separate sections, so the grouping has to gather rows across all
    // incoming sections, not regroup each one on its own.
    model.setSections({mixed, {entry("Beta")}});
    model.groupAlphabetically();

    ASSERT_TRUE(model.titles());
    // There are 27 headings, A to Z plus "#", with "#" last after Z.
    ASSERT_EQ(model.titles()->size(), 27u);
    EXPECT_EQ(model.titles()->front(), "A");
    EXPECT_EQ(model.titles()->back(), "#");
    // There is one section per heading, including letters with no rows.
    ASSERT_EQ(model.sections().size(), 27u);
    for (const auto& [title, expected] : cases) {
        long section = sectionOf(model, title);
        ASSERT_GE(section, 0) << "dropped: " << title;
        EXPECT_EQ((*model.titles())[section], expected) << title;
    }
    // Index 14 is "O" (A is 0). The input had "The Open Sea" before "ocean floor", so the reversed
    // order shows rows are sorted within a letter, here matching their comparison titles "ocean
    // floor" before "open sea".
    EXPECT_EQ(titlesOf(model.sections()[14]), (std::vector<std::string>{"ocean floor", "The Open Sea"}));
    // Index 3 is "D", which no case uses, yet its section is still present.
    EXPECT_TRUE(model.sections()[3].empty()) << "an empty letter keeps its section";
}

TEST(AssetCollectionGrouping, FlatMergesSeveralSectionsAndKeepsOneSectionsTitle) {
    AssetCollectionViewModel several(*ItemIdentifier::itemIdentifierWithDataType("productBrowseResponse", "P"));
    several.setSections({{entry("b"), entry("a")}, {entry("c")}});
    several.setTitles(std::vector<std::string>{"one", "two"});
    several.flatten();
    ASSERT_EQ(several.sections().size(), 1u);
    EXPECT_EQ(titlesOf(several.sections()[0]), (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_FALSE(several.titles());

    AssetCollectionViewModel one(*ItemIdentifier::itemIdentifierWithDataType("landingResponse", "W"));
    one.setSections({{entry("a")}});
    one.setTitles(std::vector<std::string>{"Featured"});
    one.flatten();
    EXPECT_EQ(one.titles(), (std::vector<std::string>{"Featured"}));
}

TEST(AssetCollectionEntry, CachesTheComparisonTitleUntilTheTitleChanges) {
    auto row = entry("The Open Sea");
    EXPECT_EQ(row->titleForComparison(), "open sea");
    row->setTitle("Émile");
    EXPECT_EQ(row->titleForComparison(), "emile");
    EXPECT_TRUE(row->showRating());
    EXPECT_FALSE(row->displayRating());
    auto bare = std::make_shared<AssetCollectionItemViewModel>(ItemIdentifier());
    EXPECT_FALSE(bare->titleForComparison());
    EXPECT_TRUE(bare->attributedStringForTitleWithFont(platform::ui::Font::named("GothamHTF-Book", 14)).isEmpty());
    auto text = row->attributedStringForTitleWithFont(platform::ui::Font::named("GothamHTF-Book", 14));
    ASSERT_TRUE(text.attributesAt(0).paragraphStyle);
    EXPECT_EQ(text.attributesAt(0).paragraphStyle->lineSpacing, 2);
}

}  // namespace
}  // namespace nqv
