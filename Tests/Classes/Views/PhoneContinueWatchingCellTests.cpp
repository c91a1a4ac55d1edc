// The continue-watching row: its fixed views, the bar under a title of any length, the row's
// height, and the icon in the tint colour.

#include "Classes/Views/PhoneContinueWatchingCell.hpp"

#include <gtest/gtest.h>

#include "Tests/Classes/Views/WidgetRendering.hpp"

namespace nqv {
namespace {

using namespace platform::ui;

// Sets the title, 40% progress and a green tint, then renders the cell 320 wide and cellHeight
// tall on black. host is passed to renderAlone and is later used as the reference view for inkIn.
std::shared_ptr<PhoneContinueWatchingCell> laidOut(const std::string& title, std::shared_ptr<View>* host) {
    auto cell = std::make_shared<PhoneContinueWatchingCell>();
    cell->titleLabel()->setText(title);
    cell->progressView()->setProgress(0.4f);
    cell->setTintColor(Color::rgba(0, 1, 0, 1));
    testing::renderAlone(cell, Rect(0, 0, 320, PhoneContinueWatchingCell::cellHeight()), Color::black(), "continue-watching", host);
    return cell;
}

// An empty title still gives the fixed label text, a 20-point button at (8, 20) and a 100-point
// row.
TEST(PhoneContinueWatchingCell, TheBarSitsTwentyPointsUnderTheTitleWhateverItsLength) {
    std::shared_ptr<View> host;
    auto empty = laidOut("", &host);
    EXPECT_EQ(empty->continueWatchingLabel()->text(), "CONTINUE WATCHING");
    EXPECT_EQ(empty->playButton()->frame(), Rect(8, 20, 20, 20));
    EXPECT_EQ(PhoneContinueWatchingCell::cellHeight(), 100);

    auto shortTitle = laidOut("North Road", &host);
    auto longTitle = laidOut("A title long enough to need three lines in this narrow row of the home screen", &host);
    // The bar's top is the title's bottom plus 20. A three-line title therefore moves the bar
    // down, while the bar stays 5 × 320 and the row stays 100.
    EXPECT_DOUBLE_EQ(shortTitle->progressView()->frame().minY(), shortTitle->titleLabel()->frame().maxY() + 20);
    EXPECT_GT(longTitle->progressView()->frame().minY(), shortTitle->progressView()->frame().minY());
    EXPECT_EQ(longTitle->progressView()->frame().height(), 5);
    EXPECT_EQ(longTitle->progressView()->frame().width(), 320);
    EXPECT_EQ(longTitle->frame().height(), 100);
}

TEST(PhoneContinueWatchingCell, TheIconTakesTheTintColour) {
    std::shared_ptr<View> host;
    auto cell = std::make_shared<PhoneContinueWatchingCell>();
    cell->setTintColor(Color::rgba(0, 1, 0, 1));
    auto rendering = testing::renderAlone(cell, Rect(0, 0, 320, 100), Color::black(), "continue-watching-icon", &host);
    ASSERT_TRUE(cell->playButton()->image());
    EXPECT_GT(rendering.inkIn(*cell->playButton(), *host), 20u);
    // The middle of the icon, in pixels at scale 2: the tint's green, not the image's white.
    const auto* pixel = &rendering.image->pixels()[(static_cast<std::size_t>(60) * rendering.image->pixelWidth() + 34) * 4];
    EXPECT_LT(pixel[0], 40);
    EXPECT_GT(pixel[1], 200);
}

}  // namespace
}  // namespace nqv
