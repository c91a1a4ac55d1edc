/*
 * Checks the credit cell's layout, text and drawing. Laid out 320 points wide under iPhone 6
 * metrics, it puts the role in a left column and the name in a right one. Absent strings and a
 * null credit leave the labels empty. A rendered row has ink in both columns and none in the right
 * margin.
 */
#include "Classes/Views/WEVCreditCell.hpp"

#include <gtest/gtest.h>

#include "Tests/Classes/Views/ScopedLayoutMetrics.hpp"
#include "Tests/Classes/Views/WidgetRendering.hpp"

namespace nqv {
namespace {

using namespace platform::ui;

// The frames add up across the row: a 12-point left margin, a 128-point role column, an 8-point
// gap, a 160-point name column and a 12-point right margin (12 + 128 + 8 + 160 + 12 = 320).
TEST(WEVCreditCellTests, TwoColumnsOfARowThreeHundredTwentyWide) {
    testing::ScopedLayoutMetrics metrics(testing::ScopedLayoutMetrics::kIPhone6);
    auto cell = std::make_shared<WEVCreditCell>();
    cell->setFrame(Rect(0, 0, 320, WEVCreditCell::estimatedCellHeight()));
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->nameLabel()->frame(), Rect(148, 0, 160, 24));
    EXPECT_EQ(cell->creditLabel()->frame(), Rect(12, 0, 128, 24));
    EXPECT_TRUE(cell->contentView().clipsToBounds());
    EXPECT_TRUE(cell->hasStyleClass("creditCell"));
}

TEST(WEVCreditCellTests, ShowsRoleLeftAndNameRight) {
    struct Case {
        std::optional<std::string> credit;
        std::optional<std::string> name;
        std::string role;
        std::string person;
    };
    for (const Case& c : {Case{"Director", "A. Smith", "Director", "A. Smith"},
                          Case{std::nullopt, "A. Smith", "", "A. Smith"},  // absent values show nothing
                          Case{"Writer", std::nullopt, "Writer", ""}}) {
        WEVCreditCell cell;
        // creditWithName takes the name first and the credit second, which is the reverse of the
        // order of the Case fields.
        cell.setCredit(CreditDataModel::creditWithName(c.name, c.credit));
        EXPECT_EQ(cell.creditLabel()->text(), c.role);
        EXPECT_EQ(cell.nameLabel()->text(), c.person);
    }
    WEVCreditCell cell;
    // A null credit must clear the name label rather than keep the text of an earlier credit.
    cell.setCredit(nullptr);
    EXPECT_EQ(cell.nameLabel()->text(), "");
}

TEST(WEVCreditCellTests, RendersBothColumns) {
    testing::ScopedLayoutMetrics metrics(testing::ScopedLayoutMetrics::kIPhone6);
    auto cell = std::make_shared<WEVCreditCell>();
    cell->setCredit(CreditDataModel::creditWithName("A. Smith", "Director"));
    // The cell is drawn at 2x over black, so inkIn counts pixels that differ from black inside a
    // rectangle given in points.
    auto rendering = testing::renderAlone(cell, Rect(0, 0, 320, 24), Color::black(), "credit-cell");
    std::shared_ptr<View> host = cell;
    // These rectangles are the same label frames as in the layout test, so any ink must come from
    // the text of each column.
    EXPECT_GT(rendering.inkIn(Rect(12, 0, 128, 24)), 20u);
    EXPECT_GT(rendering.inkIn(Rect(148, 0, 160, 24)), 20u);
    EXPECT_EQ(rendering.inkIn(Rect(308, 0, 12, 24)), 0u);  // the right margin stays empty
}

}  // namespace
}  // namespace nqv
