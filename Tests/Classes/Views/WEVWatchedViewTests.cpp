/*
 * Checks the watched badge. With the second argument true, only a finished marker shows the badge,
 * reading "Watched". With it false, the badge shows for each fraction tested, reading "Watched" or
 * "Unwatched". A shown badge is 60 × 30, black, with centred 12-point text; a hidden one has zero
 * size and empty text. Rendering looks for light text pixels inside the black badge.
 */
#include "Classes/Views/WEVWatchedView.hpp"

#include <gtest/gtest.h>

#include "Tests/Classes/Views/PlaybackMarkers.hpp"
#include "Tests/Classes/Views/WidgetRendering.hpp"

namespace nqv {
namespace {

using namespace platform::ui;
using testing::markerAt;

TEST(WEVWatchedViewTests, BadgeByMarkerAndFlag) {
    struct Case {
        double fraction;
        bool showIfNotComplete;
        bool shown;
        std::string text;
    };
    // 0.99 counts as watched under either value of the flag.
    for (const Case& c : {Case{0.99, true, true, "Watched"}, Case{0.5, true, false, ""},
                          Case{0.5, false, true, "Unwatched"}, Case{0, false, true, "Unwatched"},
                          Case{0.99, false, true, "Watched"}}) {
        WEVWatchedView badge;
        badge.configureForPlaybackMarker(markerAt(c.fraction), c.showIfNotComplete);
        EXPECT_EQ(badge.shouldBeShown(), c.shown) << c.fraction << " " << c.showIfNotComplete;
        EXPECT_EQ(badge.intrinsicContentSize(), c.shown ? (Size{60, 30}) : (Size{0, 0}));
        EXPECT_EQ(badge.text(), c.text);
        if (c.shown) {
            EXPECT_EQ(badge.backgroundColor(), Color::black());
            EXPECT_EQ(badge.textAlignment(), TextAlignment::Center);
            EXPECT_EQ(badge.font().pointSize(), 12);
        }
    }
    // The one-argument form and no marker at all: an unfinished programme hides the badge.
    WEVWatchedView badge;
    badge.configureForPlaybackMarker(nullptr);
    EXPECT_FALSE(badge.shouldBeShown());
}

TEST(WEVWatchedViewTests, RendersItsText) {
    auto badge = std::make_shared<WEVWatchedView>();
    badge->configureForPlaybackMarker(markerAt(1));
    badge->setTextColor(Color::whiteColor());
    // The frame at (10, 10) makes the host 70 × 40 points, or 140 × 80 pixels at 2x.
    auto rendering = testing::renderAlone(badge, Rect(10, 10, 60, 30), Color::whiteColor(), "watched-view");
    // The black badge, and white text inside it.
    EXPECT_GT(rendering.inkIn(Rect(10, 10, 60, 30)), 3000u);
    ASSERT_TRUE(rendering.image);
    std::size_t light = 0;
    // Pixels 20 to 140 across and 20 to 80 down are the badge's area at 2x.
    for (int y = 20; y < 80; ++y) {
        for (int x = 20; x < 140; ++x) {
            // A first channel above 128 marks a light pixel, which on the black badge can only be
            // text.
            if (rendering.image->pixels()[(static_cast<std::size_t>(y) * rendering.image->pixelWidth() + x) * 4] > 128) ++light;
        }
    }
    EXPECT_GT(light, 30u);
}

}  // namespace
}  // namespace nqv
