// Scroll views: observable offset and size, limits, scripted drags and flings with the delegate's
// calls in order, paging, scrollRectToVisible and scroll-to-top.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Platform/Dispatch/RunLoop.hpp"
#include "Platform/UIKit/ScrollView.hpp"
#include "Platform/UIKit/Slider.hpp"
#include "Platform/UIKit/TouchInput.hpp"
#include "Platform/UIKit/Window.hpp"

namespace platform::ui {
namespace {

// RecordingDelegate merges back-to-back didScroll calls into one entry, so expected sequences do
// not depend on how many scroll steps a gesture takes. It records whether dragging was ever true
// during a scroll, keeps the release velocity and proposed target, and overwrites the target with
// replaceTarget when that is set.
class RecordingDelegate : public ScrollViewDelegate {
public:
    std::vector<std::string> calls;
    Point velocity;
    Point proposedTarget;
    std::optional<Point> replaceTarget;
    bool draggingDuringScroll = false;

    void scrollViewDidScroll(ScrollView& view) override {
        if (calls.empty() || calls.back() != "didScroll") calls.push_back("didScroll");
        draggingDuringScroll = draggingDuringScroll || view.isDragging();
    }
    void scrollViewWillBeginDragging(ScrollView&) override { calls.push_back("willBeginDragging"); }
    void scrollViewWillEndDragging(ScrollView&, Point releaseVelocity, Point& target) override {
        calls.push_back("willEndDragging");
        velocity = releaseVelocity;
        proposedTarget = target;
        if (replaceTarget) target = *replaceTarget;
    }
    void scrollViewDidEndDragging(ScrollView&, bool decelerate) override {
        calls.push_back(decelerate ? "didEndDragging decelerating" : "didEndDragging");
    }
    void scrollViewWillBeginDecelerating(ScrollView&) override { calls.push_back("willBeginDecelerating"); }
    void scrollViewDidEndDecelerating(ScrollView&) override { calls.push_back("didEndDecelerating"); }
    void scrollViewDidEndScrollingAnimation(ScrollView&) override { calls.push_back("didEndScrollingAnimation"); }
};

class ScrollViewTest : public ::testing::Test {
protected:
    // The scroll view fills the 320×480 window with 2000-tall content, so the largest vertical
    // offset is 2000 − 480 = 1520.
    void SetUp() override {
        window = std::make_shared<Window>(Rect(0, 0, 320, 480));
        window->makeKeyAndVisible();
        scroll = std::make_shared<ScrollView>(Rect(0, 0, 320, 480));
        scroll->setContentSize({320, 2000});
        delegate = std::make_shared<RecordingDelegate>();
        scroll->setScrollDelegate(delegate);
        window->addSubview(scroll);
    }

    VirtualTimeScope time;
    std::shared_ptr<Window> window;
    std::shared_ptr<ScrollView> scroll;
    std::shared_ptr<RecordingDelegate> delegate;
};

TEST_F(ScrollViewTest, OffsetAndSizeAreObservable) {
    std::vector<Point> offsets;
    std::vector<Size> sizes;
    auto offsetWatch = scroll->contentOffsetSignal().subscribe([&](const Point& offset) { offsets.push_back(offset); });
    auto sizeWatch = scroll->contentSizeSignal().subscribe([&](const Size& size) { sizes.push_back(size); });
    scroll->setContentOffset({0, 100});
    scroll->setContentSize({320, 3000});
    // Each signal sends its current value when subscribed and then every change, which is why the
    // first entries are the starting values.
    EXPECT_EQ(offsets, (std::vector<Point>{{0, 0}, {0, 100}}));
    EXPECT_EQ(sizes, (std::vector<Size>{{320, 2000}, {320, 3000}}));
    // The content offset is the scroll view's bounds origin.
    EXPECT_EQ(scroll->bounds().origin, (Point{0, 100}));
}

TEST_F(ScrollViewTest, ADragFollowsTheFingerAndComesToRestWhereReleased) {
    TouchInput::drag(*scroll, {160, 400}, {0, -300});
    EXPECT_EQ(scroll->contentOffset(), (Point{0, 300}));
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"willBeginDragging", "didScroll", "willEndDragging", "didEndDragging"}));
    EXPECT_TRUE(delegate->draggingDuringScroll);
    EXPECT_FALSE(scroll->isDragging());
    // A drag from y 400 by −300 moves the content up 300; it ends without velocity, so there is no
    // deceleration phase.
    EXPECT_EQ(delegate->velocity, (Point{0, 0}));
}

TEST_F(ScrollViewTest, AFlingDeceleratesToTheTargetTheDelegateMayChange) {
    delegate->replaceTarget = Point{0, 700};
    TouchInput::fling(*scroll, {160, 400}, {0, -200}, {0, -1000});
    // The finger's upward −1000 reaches the delegate as a positive y of 1.
    EXPECT_DOUBLE_EQ(delegate->velocity.y, 1);
    // The proposed target is the 200 already dragged plus the fixed deceleration distance, and the
    // delegate's 700 replaces it as the resting offset.
    EXPECT_NEAR(delegate->proposedTarget.y, 200 + ScrollView::kDecelerationDistance, 1e-9);
    EXPECT_EQ(scroll->contentOffset(), (Point{0, 700}));
    EXPECT_EQ(delegate->calls,
              (std::vector<std::string>{"willBeginDragging", "didScroll", "willEndDragging", "didEndDragging decelerating",
                                        "willBeginDecelerating", "didScroll", "didEndDecelerating"}));
}

TEST_F(ScrollViewTest, TheOffsetStaysWithinTheContent) {
    TouchInput::drag(*scroll, {160, 100}, {0, 300});
    // Dragging down at the top clamps the offset at 0.
    EXPECT_EQ(scroll->contentOffset(), (Point{0, 0}));
    scroll->setContentInset({64, 0, 0, 0});
    EXPECT_EQ(scroll->minimumContentOffset(), (Point{0, -64}));
    // A top inset of 64 allows −64 as the minimum, and the maximum stays 2000 − 480 = 1520.
    EXPECT_EQ(scroll->maximumContentOffset(), (Point{0, 2000 - 480}));
}

TEST_F(ScrollViewTest, PagingMovesOnePageInTheFlicksDirection) {
    scroll->setContentSize({320 * 5, 480});
    scroll->setPagingEnabled(true);
    // Fingers move over the window: the content moves under them.
    TouchInput::fling(*window, {300, 240}, {-40, 0}, {-200, 0});
    // Five pages 320 wide: the fling moves only 40 points, yet its velocity advances it one full
    // page to 320.
    EXPECT_EQ(scroll->contentOffset(), (Point{320, 0}));
    TouchInput::drag(*window, {300, 240}, {-100, 0});
    // A 100-point drag is less than half the 320 page, so it snaps back to the same page.
    EXPECT_EQ(scroll->contentOffset(), (Point{320, 0}));
    TouchInput::drag(*window, {300, 240}, {-200, 0});
    // A 200-point drag passes the halfway point, so the view moves on to 640.
    EXPECT_EQ(scroll->contentOffset(), (Point{640, 0}));
}

TEST_F(ScrollViewTest, ScrollRectToVisibleMovesTheLeastDistance) {
    scroll->scrollRectToVisible(Rect(0, 1000, 320, 100), Animated::No);
    // To show 1000 to 1100, the bottom edge must meet the view's bottom: 1100 − 480 = 620.
    EXPECT_EQ(scroll->contentOffset(), (Point{0, 620}));
    scroll->scrollRectToVisible(Rect(0, 700, 320, 100), Animated::No);
    // 700 to 800 already lies inside the visible 620 to 1100, so the offset does not move.
    EXPECT_EQ(scroll->contentOffset(), (Point{0, 620}));
    scroll->scrollRectToVisible(Rect(0, 100, 320, 10), Animated::No);
    // A rectangle above the visible area is shown by aligning its top, 100, with the view's top.
    EXPECT_EQ(scroll->contentOffset(), (Point{0, 100}));
}

TEST_F(ScrollViewTest, AnimatedScrollsEndOnTheClock) {
    scroll->setContentOffset({0, 500}, Animated::Yes);
    // The animated offset reads as the target at once, and the delegate sees a single didScroll.
    EXPECT_EQ(scroll->contentOffset(), (Point{0, 500}));
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"didScroll"}));
    time.advance(ScrollView::kScrollAnimationDuration);
    EXPECT_EQ(delegate->calls.back(), "didEndScrollingAnimation");
    // scrollToTop returns true when it scrolls, and false once scrollsToTop is off.
    EXPECT_TRUE(scroll->scrollToTop());
    EXPECT_EQ(scroll->contentOffset(), (Point{0, 0}));
    scroll->setScrollsToTop(false);
    EXPECT_FALSE(scroll->scrollToTop());
}

TEST_F(ScrollViewTest, ADisabledScrollViewIgnoresDrags) {
    scroll->setScrollEnabled(false);
    TouchInput::drag(*scroll, {160, 400}, {0, -300});
    EXPECT_EQ(scroll->contentOffset(), (Point{0, 0}));
    // A disabled scroll view neither moves nor sends any delegate call.
    EXPECT_TRUE(delegate->calls.empty());
}

// A finger on a slider's thumb drags the thumb and the page stays; one on the slider's track away
// from the thumb scrolls the page.
TEST_F(ScrollViewTest, ASliderThumbKeepsItsDragFromTheScrollView) {
    auto slider = std::make_shared<Slider>(Rect(20, 100, 280, 31));
    scroll->addSubview(slider);
    // The thumb's centre at value 0 is converted into the scroll view's coordinates so the drag
    // starts on it.
    const Point thumb = slider->convertPointTo(slider->thumbCenterForValue(0), scroll.get());
    TouchInput::drag(*scroll, thumb, {140, -40});
    EXPECT_EQ(scroll->contentOffset(), (Point{0, 0}));
    EXPECT_GT(slider->value(), 0.3);

    slider->setValue(0);
    // At value 0 the thumb sits at the left end of the slider, so (260, 15) is on the track away
    // from it, and a vertical drag there scrolls the page by 100.
    TouchInput::drag(*scroll, slider->convertPointTo({260, 15}, scroll.get()), {0, -100});
    EXPECT_EQ(slider->value(), 0);
    EXPECT_EQ(scroll->contentOffset(), (Point{0, 100}));
}

}  // namespace
}  // namespace platform::ui
