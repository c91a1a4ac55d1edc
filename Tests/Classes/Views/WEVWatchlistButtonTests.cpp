/*
 * Checks the watchlist button's title change. setInWatchlist records the new state at once. An
 * animated change fades the title out over 0.25 s, sets the new title and fades it back in over
 * another 0.25 s. An unanimated change makes only zero-length fades, a repeat of the current state
 * does nothing, and a reversed call mid-fade ends on the last title. The pending fade also keeps
 * the button alive. titleFades gathers the AnimationCenter records that touch the title's opacity;
 * the fixture clears those records and runs virtual time.
 */
#include "Classes/Views/WEVWatchlistButton.hpp"

#include <gtest/gtest.h>

#include "Platform/Dispatch/RunLoop.hpp"
#include "Platform/UIKit/Animation.hpp"
#include "Tests/Classes/Views/WidgetRendering.hpp"

namespace nqv {
namespace {

using namespace platform::ui;

// A record is added once for each opacity property it has on the title layer, so one record can
// appear more than once.
std::vector<AnimationRecord> titleFades(const WEVWatchlistButton& button) {
    std::vector<AnimationRecord> fades;
    for (const auto& record : AnimationCenter::shared().records()) {
        for (const auto& property : record.properties) {
            if (property.object == button.titleLabel().layer().identifier() && property.key == "opacity") {
                fades.push_back(record);
            }
        }
    }
    return fades;
}

class WEVWatchlistButtonTests : public ::testing::Test {
protected:
    // Clearing the records keeps fades from an earlier test out of titleFades.
    void SetUp() override { AnimationCenter::shared().resetForTesting(); }
    platform::VirtualTimeScope time;
};

TEST_F(WEVWatchlistButtonTests, ANewButtonOffersToAdd) {
    auto button = std::make_shared<WEVWatchlistButton>();
    EXPECT_FALSE(button->showingAdded());
    EXPECT_EQ(button->currentTitle(), "ADD TO WATCHLIST");
    // The button already shows the not-added state, so an animated call with that state must
    // record no fade.
    button->setInWatchlist(false, true);
    EXPECT_TRUE(titleFades(*button).empty());
}

TEST_F(WEVWatchlistButtonTests, AnAnimatedChangeFadesOutChangesTheTitleAndFadesIn) {
    auto button = std::make_shared<WEVWatchlistButton>();
    button->setInWatchlist(true, true);
    EXPECT_TRUE(button->showingAdded());
    // The state changes at once and the title fades out, but the old title stays until the first
    // 0.25 s fade ends.
    EXPECT_EQ(button->titleLabel().alpha(), 0);
    EXPECT_EQ(button->currentTitle(), "ADD TO WATCHLIST");
    // 0.249 is just short of the fade's end, so the title must not have changed yet.
    time.advance(0.249);
    EXPECT_EQ(button->currentTitle(), "ADD TO WATCHLIST");
    time.advance(0.001);
    time.runUntilIdle();
    EXPECT_EQ(button->currentTitle(), "REMOVE FROM WATCHLIST");
    EXPECT_EQ(button->titleLabel().alpha(), 1);
    auto fades = titleFades(*button);
    ASSERT_EQ(fades.size(), 2u);
    EXPECT_DOUBLE_EQ(fades[0].duration, 0.25);
    EXPECT_DOUBLE_EQ(fades[1].duration, 0.25);
    // The fade in starts exactly when the fade out ends.
    EXPECT_DOUBLE_EQ(fades[1].startTime, fades[0].startTime + 0.25);

    // The same state again: nothing at all.
    button->setInWatchlist(true, true);
    // Still two records: repeating the state adds no fade.
    EXPECT_EQ(titleFades(*button).size(), 2u);
}

TEST_F(WEVWatchlistButtonTests, AnUnanimatedChangeHasNoVisibleFade) {
    auto button = std::make_shared<WEVWatchlistButton>();
    button->setInWatchlist(true, false);
    time.runUntilIdle();
    EXPECT_EQ(button->currentTitle(), "REMOVE FROM WATCHLIST");
    // Any fade that is recorded must be zero length, so nothing is seen to move.
    for (const auto& fade : titleFades(*button)) EXPECT_EQ(fade.duration, 0);
}

TEST_F(WEVWatchlistButtonTests, QuickOppositeCallsEndWithTheLastTitle) {
    auto button = std::make_shared<WEVWatchlistButton>();
    button->setInWatchlist(true, true);
    // This call arrives 0.1 s into the fade out, before the title has changed.
    time.advance(0.1);
    button->setInWatchlist(false, true);
    EXPECT_FALSE(button->showingAdded());
    time.advance(1);
    time.runUntilIdle();
    EXPECT_EQ(button->currentTitle(), "ADD TO WATCHLIST");
    EXPECT_EQ(button->titleLabel().alpha(), 1);
}

TEST_F(WEVWatchlistButtonTests, TheFadeKeepsTheButtonUntilItsTitleIsSet) {
    auto button = std::make_shared<WEVWatchlistButton>();
    std::weak_ptr<WEVWatchlistButton> watched = button;
    button->setInWatchlist(true, true);
    // After this reset, only the pending fade holds the button.
    button.reset();
    EXPECT_FALSE(watched.expired());
    time.advance(1);
    time.runUntilIdle();
    EXPECT_TRUE(watched.expired());
}

TEST_F(WEVWatchlistButtonTests, RendersItsTitle) {
    auto button = std::make_shared<WEVWatchlistButton>();
    button->setTitleColor(Color::black());
    std::shared_ptr<View> host;
    // The host is passed back so the title label's rectangle can be mapped into the rendered
    // image.
    auto rendering = testing::renderAlone(button, Rect(0, 0, 240, 44), Color::whiteColor(), "watchlist-button", &host);
    EXPECT_GT(rendering.inkIn(button->titleLabel(), *host), 50u);
}

}  // namespace
}  // namespace nqv
