// The section index strip: direction from the frame, label frames, touches and an empty strip.

#include <gtest/gtest.h>

#include "Classes/Views/TavikCollectionIndexView.hpp"
#include "Platform/UIKit/IndexedCollation.hpp"
#include "Platform/UIKit/Layer.hpp"

namespace nqv {
namespace {

using namespace platform::ui;

// The current collation's section titles; the tests below expect 27 of them.
std::vector<std::string> collationTitles() { return IndexedCollation::current().sectionIndexTitles(); }

// A frame taller than wide gives a vertical strip and a wider one a horizontal strip. An empty
// frame falls to vertical.
TEST(TavikCollectionIndexView, TheDirectionFollowsTheCreationFrame) {
    EXPECT_EQ(TavikCollectionIndexView(Rect(0, 0, 44, 300), std::nullopt).direction(), TavikCollectionIndexViewDirectionVertical);
    EXPECT_EQ(TavikCollectionIndexView(Rect(0, 0, 300, 44), std::nullopt).direction(), TavikCollectionIndexViewDirectionHorizontal);
    EXPECT_EQ(TavikCollectionIndexView(Rect(), std::nullopt).direction(), TavikCollectionIndexViewDirectionVertical);
}

// On a 44 × 300 strip the 27 labels are each 44 × 10, the first at y 2. Twenty-six steps of 10 put
// the last at 262, ending at 272. Layout also sets the touch view's corner radius from 0 to 16.
TEST(TavikCollectionIndexView, TwentySevenTitlesShareTheLengthBetweenTheEndPaddings) {
    auto strip = TavikCollectionIndexView::indexViewWithFrame(Rect(0, 0, 44, 300), collationTitles());
    EXPECT_EQ(strip->touchStatusView()->layer().cornerRadius(), 0);
    strip->layoutIfNeeded();
    EXPECT_EQ(strip->theDimension(), 44);
    ASSERT_EQ(strip->indexLabels().size(), 27u);
    EXPECT_EQ(strip->indexLabels().front()->frame(), Rect(0, 2, 44, 10));
    EXPECT_EQ(strip->indexLabels().back()->frame(), Rect(0, 262, 44, 10));
    EXPECT_EQ(strip->touchStatusView()->layer().cornerRadius(), 16);

    int reports = 0;
    // The delegate fires only when a touch changes the current index, so the count tracks index
    // changes.
    strip->setTapDelegate([&] { ++reports; });
    // Each row gives the touch y, the expected index and the running report count. For example, y
    // 25 gives (25 − 2) / 10 = 2.3, so index 2 (C), and y 267 gives 26.5, so index 26. Touches at
    // 280, past 272, and at 1, in the top padding, leave the index alone. y 5 is index 0 again, so
    // it makes no report.
    const std::vector<std::tuple<double, std::uint64_t, int>> touches = {
        {5, 0, 0},     // the first title is already current
        {25, 2, 1},    // C
        {280, 2, 1},   // past the last label: nothing
        {1, 2, 1},     // the end padding: nothing
        {267, 26, 2},  // "#"
        {3, 0, 3},     // back to A
    };
    for (const auto& [y, index, reported] : touches) {
        strip->setNewIndexForPoint(Point{20, y});
        EXPECT_EQ(strip->currentIndex(), index) << y;
        EXPECT_EQ(reports, reported) << y;
    }
    // The last touch went back to index 0, whose title is "A".
    EXPECT_EQ(strip->currentIndexTitle(), "A");
}

TEST(TavikCollectionIndexView, EqualTitlesKeepTheLabelsAndAnEmptyStripReportsNothing) {
    auto strip = TavikCollectionIndexView::indexViewWithFrame(Rect(0, 0, 44, 300), collationTitles());
    auto first = strip->indexLabels().front();
    // Setting titles equal to the current ones keeps the same label objects instead of building
    // new ones.
    strip->setIndexTitles(collationTitles());
    EXPECT_EQ(strip->indexLabels().front(), first);

    auto empty = TavikCollectionIndexView::indexViewWithFrame(Rect(0, 0, 44, 300), std::vector<std::string>{});
    int reports = 0;
    empty->setTapDelegate([&] { ++reports; });
    empty->layoutIfNeeded();
    // With no titles there are no labels to hit, so the touch changes nothing and reports nothing.
    empty->setNewIndexForPoint(Point{20, 100});
    EXPECT_TRUE(empty->indexLabels().empty());
    EXPECT_EQ(reports, 0);
    // An empty strip has no current title at all, rather than an empty one.
    EXPECT_FALSE(empty->currentIndexTitle());
}

}  // namespace
}  // namespace nqv
