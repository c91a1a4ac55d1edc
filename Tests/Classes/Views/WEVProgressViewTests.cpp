/*
 * Checks the progress bar a programme row shows. Until a marker has progress, the bar is hidden
 * with zero height. Below 0.95 it is a 5-point bar showing the watched fraction in a blue tint;
 * above 0.95 it shows full progress in the green tint. It hides when a finished marker comes with
 * the second argument false, or when there is no marker. markerAt builds a marker at a fraction,
 * and the tests read shouldBeShown, alpha, intrinsicContentSize and the tint, lay the bar out in
 * Auto Layout and render it.
 */
#include "Classes/Views/WEVProgressView.hpp"

#include <gtest/gtest.h>

#include "Platform/UIKit/AutoLayout.hpp"
#include "Tests/Classes/Views/PlaybackMarkers.hpp"
#include "Tests/Classes/Views/WidgetRendering.hpp"

namespace nqv {
namespace {

using namespace platform::ui;
using testing::markerAt;

TEST(WEVProgressViewTests, StartsCollapsedAtFullAlpha) {
    WEVProgressView bar;
    EXPECT_FALSE(bar.shouldBeShown());
    EXPECT_EQ(bar.alpha(), 1);
    // A width of kNoIntrinsicMetric leaves the width to constraints, while a height of 0 collapses
    // the bar.
    EXPECT_EQ(bar.intrinsicContentSize(), (Size{kNoIntrinsicMetric, 0}));
    EXPECT_EQ(bar.style(), ProgressViewStyle::Bar);
    EXPECT_EQ(bar.progressTintColor(), WEVProgressView::unfinishedTintColor());
    EXPECT_EQ(bar.trackTintColor(), Color::gray());
}

TEST(WEVProgressViewTests, FractionsOfTheOneArgumentForm) {
    struct Case {
        double fraction;
        bool shown;
        double progress;
        Color tint;
    };
    const Color blue = WEVProgressView::unfinishedTintColor(), green = WEVProgressView::finishedTintColor();
    // 0.95 still counts as unfinished and keeps its own progress, while 0.951 snaps to 1 and turns
    // green, so the threshold lies between the two.
    for (const Case& c : {Case{0, false, 0, blue}, Case{0.01, true, 0.01, blue}, Case{0.5, true, 0.5, blue},
                          Case{0.95, true, 0.95, blue},  // not finished yet
                          Case{0.951, true, 1, green}}) {
        WEVProgressView bar;
        bar.configureForPlaybackMarker(markerAt(c.fraction));
        EXPECT_EQ(bar.shouldBeShown(), c.shown) << c.fraction;
        // Alpha follows visibility: 1 when shown, 0 when hidden.
        EXPECT_EQ(bar.alpha(), c.shown ? 1 : 0) << c.fraction;
        EXPECT_EQ(bar.intrinsicContentSize().height, c.shown ? 5 : 0) << c.fraction;
        if (c.shown) {
            EXPECT_NEAR(bar.progress(), c.progress, 1e-6) << c.fraction;
            EXPECT_EQ(bar.progressTintColor(), c.tint) << c.fraction;
        }
    }
}

TEST(WEVProgressViewTests, EachConfigurationTakesItsTintFromItsOwnMarker) {
    WEVProgressView bar;
    // The green tint from the finished marker must not carry over into the next configuration.
    bar.configureForPlaybackMarker(markerAt(0.97));
    EXPECT_EQ(bar.progressTintColor(), WEVProgressView::finishedTintColor());
    bar.configureForPlaybackMarker(markerAt(0.3));
    EXPECT_NEAR(bar.progress(), 0.3, 1e-6);
    EXPECT_EQ(bar.progressTintColor(), WEVProgressView::unfinishedTintColor());
}

TEST(WEVProgressViewTests, FinishedWithoutShowIfCompleteOrNoMarkerHides) {
    WEVProgressView bar;
    bar.configureForPlaybackMarker(markerAt(0.5));
    bar.configureForPlaybackMarker(markerAt(0.99), false);
    EXPECT_FALSE(bar.shouldBeShown());
    bar.configureForPlaybackMarker(markerAt(0.5));
    bar.configureForPlaybackMarker(nullptr);
    EXPECT_FALSE(bar.shouldBeShown());
    // A marker without a running time reads as not started.
    bar.configureForPlaybackMarker(
        PlaybackMarker::initWithPlaybackMarkerDataModel(PlaybackMarkerDataModel("cut", 300, std::nullopt)));
    EXPECT_FALSE(bar.shouldBeShown());
}

TEST(WEVProgressViewTests, AHiddenBarCollapsesInAutoLayout) {
    auto root = std::make_shared<View>(Rect(0, 0, 200, 100));
    auto bar = makeAutoLayoutView<WEVProgressView>();
    root->addSubview(bar);
    pinEdgeToSuperviewEdge(*bar, Edge::Left);
    pinEdgeToSuperviewEdge(*bar, Edge::Right);
    pinEdgeToSuperviewEdge(*bar, Edge::Bottom);
    // Only the left, right and bottom edges are pinned, so the height comes from the intrinsic
    // size: 0 while hidden, then 5, which puts the bar at y = 100 − 5 = 95.
    root->layoutIfNeeded();
    EXPECT_EQ(bar->frame().height(), 0);
    bar->configureForPlaybackMarker(markerAt(0.5));
    root->layoutIfNeeded();
    EXPECT_EQ(bar->frame(), Rect(0, 95, 200, 5));
}

TEST(WEVProgressViewTests, RendersTheWatchedPartInTheTint) {
    auto bar = std::make_shared<WEVProgressView>();
    bar->configureForPlaybackMarker(markerAt(0.5));
    // At 2x the 200 × 5 bar becomes 400 × 10 pixels.
    auto rendering = testing::renderAlone(bar, Rect(0, 0, 200, 5), Color::whiteColor(), "progress-view");
    // 95 points stays inside the watched half of 200.
    EXPECT_GT(rendering.inkIn(Rect(0, 0, 95, 5)), 300u);
    ASSERT_TRUE(rendering.image);
    // The left half is blue, the right half the grey track.
    const auto& pixels = rendering.image->pixels();
    // Takes pixel coordinates over the image's four-byte pixels in row-major order; at(50, 5) is
    // point (25, 2.5) in the watched half, and at(350, 5) is point 175 in the track.
    auto at = [&](int x, int y) { return &pixels[(static_cast<std::size_t>(y) * rendering.image->pixelWidth() + x) * 4]; };
    EXPECT_GT(at(50, 5)[2], 200);
    EXPECT_LT(at(50, 5)[0], 60);
    // Grey puts the first channel near the middle of its range.
    EXPECT_NEAR(at(350, 5)[0], 128, 30);
}

}  // namespace
}  // namespace nqv
