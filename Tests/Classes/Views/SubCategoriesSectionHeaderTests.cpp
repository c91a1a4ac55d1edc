// The category page's sub-category strip: titles, untitled entries and an equal menu.

#include "Classes/Views/SubCategoriesSectionHeader.hpp"

#include <gtest/gtest.h>

#include "Tests/Classes/DataModels/ContentModelTestSupport.hpp"

namespace nqv {
namespace {

using testing::makeRecord;

// Builds a one-level menu under the node "ROOT" with one element per title, in the given order. A
// nullopt title becomes an element with no display text. Each element gets the landing code and
// URI C1, C2 and so on by its position, counting untitled elements too.
std::shared_ptr<const NavigationMenuDataModel> subCategoryMenu(const std::vector<std::optional<std::string>>& titles) {
    std::vector<RecordRef<QXNavElementType>> references;
    int index = 0;
    for (const auto& title : titles) {
        auto record = makeRecord<QXNavElementType>();
        record->displayText = title;
        // The pre-increment makes the first element C1. The URI on the next line reuses the same
        // index, so each element's code and URI match.
        record->landingTypeCode = "C" + std::to_string(++index);
        record->returnDataType = "productBrowseResponse";
        record->viewType = "category";
        record->uri = platform::URL::fromString("mock:C" + std::to_string(index));
        references.emplace_back(record);
    }
    auto level = makeRecord<QXNavElementsType>();
    level->node = "ROOT";
    level->navElement = references;
    auto menu = makeRecord<QXNavigationMenu>();
    menu->navElements = RecordRef<QXNavElementsType>(level);
    return NavigationMenuDataModel::initWithQXNavigationMenu(*menu, false);
}

// The untitled middle entry gets no segment and no entry, so "Comedy" moves to index 1 in both
// lists. The segment titles are uppercased, while the entries keep the original case.
TEST(SubCategoriesSectionHeaderTest, TitledEntriesMakeUppercasedSegmentsInMenuOrder) {
    SubCategoriesSectionHeader header;
    header.setModel(subCategoryMenu({"Drama", std::nullopt, "Comedy"}));
    EXPECT_EQ(header.segmentedControl()->sectionTitles(), (std::vector<std::string>{"DRAMA", "COMEDY"}));
    ASSERT_EQ(header.titledEntries().size(), 2u);
    EXPECT_EQ(header.titledEntries()[1]->title(), "Comedy") << "segment 1 names the entry it shows";
}

// A menu equal to the current one leaves the strip as it is, so a selection made on it survives. A
// different menu replaces the segment titles.
TEST(SubCategoriesSectionHeaderTest, AnEqualMenuKeepsTheStripAndADifferentOneReplacesIt) {
    SubCategoriesSectionHeader header;
    header.setModel(subCategoryMenu({"Drama", "Comedy"}));
    // Selecting segment 1 by hand means a rebuilt strip would show up as a selection reset to
    // another index.
    header.segmentedControl()->setSelectedSegmentIndex(1, false, false);
    header.setModel(subCategoryMenu({"Drama", "Comedy"}));
    EXPECT_EQ(header.segmentedControl()->selectedSegmentIndex(), 1);
    header.setModel(subCategoryMenu({"Kids"}));
    EXPECT_EQ(header.segmentedControl()->sectionTitles(), std::vector<std::string>{"KIDS"});
}

}  // namespace
}  // namespace nqv
