// The English indexed collation, and the progress overlay over a view.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Platform/Dispatch/RunLoop.hpp"
#include "Platform/UIKit/Button.hpp"
#include "Platform/UIKit/ControlEvents.hpp"
#include "Platform/UIKit/IndexedCollation.hpp"
#include "Platform/UIKit/ProgressOverlay.hpp"
#include "Platform/UIKit/TouchInput.hpp"
#include "Platform/UIKit/Window.hpp"

namespace platform::ui {
namespace {

// Expects 26 letter sections and then '#', the same titles for the index, a direct mapping for
// index 3, and index 40 clamped to the last section, 26.
TEST(IndexedCollationTest, EnglishTitlesAreTheLettersThenHash) {
    const auto& collation = IndexedCollation::current();
    ASSERT_EQ(collation.sectionTitles().size(), 27u);
    EXPECT_EQ(collation.sectionTitles().front(), "A");
    EXPECT_EQ(collation.sectionTitles()[25], "Z");
    EXPECT_EQ(collation.sectionTitles().back(), "#");
    EXPECT_EQ(collation.sectionIndexTitles(), collation.sectionTitles());
    EXPECT_EQ(collation.sectionForSectionIndexTitleAtIndex(3), 3);
    EXPECT_EQ(collation.sectionForSectionIndexTitleAtIndex(40), 26);
}

// Texts are filed by their first letter, in either case, with accents folded: É goes to E (4) and
// ñ to N (13). Digits, symbols, empty text and non-Latin letters such as Ω go to '#' (26).
TEST(IndexedCollationTest, TextsFallInTheSectionOfTheirFirstLetter) {
    struct Case {
        std::string text;
        long section;
    };
    const auto& collation = IndexedCollation::current();
    for (const auto& [text, section] : std::vector<Case>{{"Avatar", 0},
                                                        {"zombie", 25},
                                                        {"Éclair", 4},
                                                        {"ñandú", 13},
                                                        {"24", 26},
                                                        {"#hashtag", 26},
                                                        {"", 26},
                                                        {"Ωmega", 26}}) {
        EXPECT_EQ(collation.sectionForString(text), section) << text;
    }
}

// Puts a 320 by 480 window on screen with a single full-size `screen` view. Fades advance only
// when a test moves `time`.
class ProgressOverlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = std::make_shared<Window>(Rect(0, 0, 320, 480));
        window->makeKeyAndVisible();
        screen = std::make_shared<View>(Rect(0, 0, 320, 480));
        window->addSubview(screen);
    }

    VirtualTimeScope time;
    std::shared_ptr<Window> window;
    std::shared_ptr<View> screen;
};

TEST_F(ProgressOverlayTest, ShowsOverTheViewAndBlocksItsControls) {
    auto button = std::make_shared<Button>(Rect(10, 400, 300, 44));
    int presses = 0;
    addControlAction(*button, ControlEvent::kTouchUpInside, [&](Control&) { ++presses; });
    screen->addSubview(button);
    // The overlay fills the screen's bounds and covers the button, so the checked tap throws. An
    // unchecked tap at (160, 420), inside the button's frame, lands on the overlay and leaves the
    // press count at 0.
    auto overlay = ProgressOverlay::show(*screen, Animated::Yes, "Saving...");
    EXPECT_EQ(overlay->frame(), screen->bounds());
    EXPECT_EQ(overlay->labelText(), "Saving...");
    EXPECT_TRUE(overlay->indicator().isAnimating());
    EXPECT_EQ(ProgressOverlay::count(*screen), 1u);
    EXPECT_THROW(TouchInput::tap(*button), TouchInputFailure);
    TouchInput::tapAt(*screen, {160, 420});
    EXPECT_EQ(presses, 0);
}

TEST_F(ProgressOverlayTest, HideAllHidesEveryOverlayAndCountsThem) {
    ProgressOverlay::show(*screen, Animated::No, "Loading");
    ProgressOverlay::show(*screen, Animated::No);
    EXPECT_EQ(ProgressOverlay::count(*screen), 2u);
    // `hideAll` returns how many overlays it hid, and the count drops to 0 at once. The overlays
    // stay as subviews until the fade has run, and since fading overlays are no longer counted, a
    // second `hideAll` finds none.
    EXPECT_EQ(ProgressOverlay::hideAll(*screen, Animated::Yes), 2u);
    EXPECT_EQ(ProgressOverlay::count(*screen), 0u);
    EXPECT_EQ(screen->subviews().size(), 2u);  // fading out
    time.advance(ProgressOverlay::kFadeDuration);
    EXPECT_TRUE(screen->subviews().empty());
    EXPECT_EQ(ProgressOverlay::hideAll(*screen, Animated::Yes), 0u);
}

}  // namespace
}  // namespace platform::ui
