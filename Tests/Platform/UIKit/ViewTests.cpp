/*
 * Exercises View through its public calls alone: frame, bounds, center and transform kept in step,
 * the ordering of subviews, superview and window notifications, point conversion, hit testing,
 * layout passes, autoresizing and tint inheritance. RecordingView overrides the notification and
 * layout hooks to log what the base class calls and in what order. order() snapshots a parent's
 * subviews as raw pointers so each ordering can be compared in one expectation. Views are held by
 * shared_ptr because addSubview takes one.
 */
#include "Platform/UIKit/View.hpp"

#include <cmath>

#include <gtest/gtest.h>

#include "Platform/UIKit/ImageView.hpp"
#include "Platform/UIKit/Window.hpp"

namespace platform::ui {
namespace {

// Each hook logs a word chosen by its argument or by the link's state when it runs, so the log
// shows both the order of calls and whether the view was attached at each step; layouts counts the
// passes that actually ran.
class RecordingView : public View {
public:
    using View::View;
    void willMoveToSuperview(View* newSuperview) override { events.push_back(newSuperview ? "willMove" : "willLeave"); }
    // The did-hooks read superview() and window() after the change, so the same hook logs a leave
    // when the link has just been cleared.
    void didMoveToSuperview() override { events.push_back(superview() ? "didMove" : "didLeave"); }
    void willMoveToWindow(Window* window) override { events.push_back(window ? "willEnterWindow" : "willLeaveWindow"); }
    void didMoveToWindow() override { events.push_back(window() ? "didEnterWindow" : "didLeaveWindow"); }
    void layoutSubviews() override {
        // Calls the base first so whatever the base pass does still runs under the override, then
        // counts the pass.
        View::layoutSubviews();
        ++layouts;
    }
    std::vector<std::string> events;
    int layouts = 0;
};

// Keeps the order subviews() stores, where the first entry is the backmost view.
std::vector<View*> order(const View& parent) {
    std::vector<View*> result;
    for (const auto& child : parent.subviews()) result.push_back(child.get());
    return result;
}

TEST(ViewTests, FrameBoundsAndCenterStayConsistent) {
    View view(Rect(10, 20, 100, 50));
    EXPECT_EQ(view.bounds(), Rect(0, 0, 100, 50));
    // Frame (10,20,100,50) has center (10+50, 20+25) = (60,45); moving the center to the origin
    // shifts the frame by half its size.
    EXPECT_EQ(view.center(), (Point{60, 45}));
    view.setCenter({0, 0});
    EXPECT_EQ(view.frame(), Rect(-50, -25, 100, 50));
    // New bounds of 20×10 keep the center at (0,0), giving a frame of (−10,−5,20,10); the bounds
    // origin (5,5) does not move the frame.
    view.setBounds(Rect(5, 5, 20, 10));
    EXPECT_EQ(view.frame(), Rect(-10, -5, 20, 10));
    // A 2× scale doubles the frame to 40×20 about the same center, while the bounds keep their
    // 20×10.
    view.setTransform(AffineTransform::scale(2, 2));
    EXPECT_EQ(view.frame(), Rect(-20, -10, 40, 20));
    EXPECT_EQ(view.bounds().size, (Size{20, 10}));
}

TEST(ViewTests, CenterIsObservable) {
    auto view = std::make_shared<View>(Rect(0, 0, 10, 10));
    std::vector<Point> centers;
    auto subscription = view->centerSignal().subscribe([&](const Point& point) { centers.push_back(point); });
    view->setFrame(Rect(10, 0, 10, 10));
    view->setCenter({15, 5});
    // The signal emits the current center on subscription and then after each setter, even an
    // unchanged value: (5,5) at subscribe, (15,5) from setFrame, (15,5) again from setCenter.
    EXPECT_EQ(centers, (std::vector<Point>{{5, 5}, {15, 5}, {15, 5}}));
}

TEST(ViewTests, SubviewsAreOrderedAndMovable) {
    auto parent = std::make_shared<View>();
    auto a = std::make_shared<View>();
    auto b = std::make_shared<View>();
    auto c = std::make_shared<View>();
    parent->addSubview(a);
    parent->addSubview(b);
    parent->insertSubviewBelow(c, a.get());
    EXPECT_EQ(order(*parent), (std::vector<View*>{c.get(), a.get(), b.get()}));
    // Inserting c below a gave c,a,b; re-inserting an existing subview moves it rather than adding
    // a second entry, so c above b gives a,b,c, and index 0 puts c first again.
    parent->insertSubviewAbove(c, b.get());
    EXPECT_EQ(order(*parent), (std::vector<View*>{a.get(), b.get(), c.get()}));
    parent->insertSubview(c, 0);
    EXPECT_EQ(order(*parent), (std::vector<View*>{c.get(), a.get(), b.get()}));
    // Front moves c to the end (a,b,c), then back moves b to the start (b,a,c).
    parent->bringSubviewToFront(c.get());
    parent->sendSubviewToBack(b.get());
    EXPECT_EQ(order(*parent), (std::vector<View*>{b.get(), a.get(), c.get()}));
    a->addSubview(parent);  // a cycle is refused
    EXPECT_TRUE(a->subviews().empty());
    b->setTag(7);
    // viewWithTag searches below the receiver: b is a child of parent, not parent itself.
    EXPECT_EQ(parent->viewWithTag(7), b.get());
}

// Entering and leaving a window each run will-superview, will-window, did-superview, then
// did-window, so the window hooks nest inside the superview pair.
TEST(ViewTests, MovingNotifiesInThePlatformOrder) {
    Window window(Rect(0, 0, 100, 100));
    auto view = std::make_shared<RecordingView>();
    window.addSubview(view);
    view->removeFromSuperview();
    EXPECT_EQ(view->events, (std::vector<std::string>{"willMove", "willEnterWindow", "didMove", "didEnterWindow",
                                                      "willLeave", "willLeaveWindow", "didLeave", "didLeaveWindow"}));
}

// The child outlives its parent: once the parent's scope ends, the superview link reads null
// rather than pointing at freed memory. link() gives a handle that also turns null once the last
// owner of the child is gone.
TEST(ViewTests, TheSuperviewLinkNeverDangles) {
    auto child = std::make_shared<View>();
    {
        auto parent = std::make_shared<View>();
        parent->addSubview(child);
        EXPECT_EQ(child->superview(), parent.get());
    }
    EXPECT_EQ(child->superview(), nullptr);
    auto link = child->link();
    EXPECT_EQ(link.get(), child.get());
    child.reset();
    EXPECT_EQ(link.get(), nullptr);
}

TEST(ViewTests, ConvertsPointsThroughOffsetsBoundsAndTransforms) {
    auto root = std::make_shared<View>(Rect(0, 0, 400, 400));
    auto outer = std::make_shared<View>(Rect(100, 100, 200, 200));
    auto inner = std::make_shared<View>(Rect(10, 20, 50, 50));
    root->addSubview(outer);
    outer->addSubview(inner);
    // Inner's origin sits at (10,20) in outer, and outer sits at (100,100) in root, giving
    // (110,120); the reverse conversion maps that point back to (0,0).
    EXPECT_EQ(inner->convertPointTo({0, 0}, root.get()), (Point{110, 120}));
    EXPECT_EQ(root->convertPointTo({110, 120}, inner.get()), (Point{0, 0}));
    outer->setBounds(Rect(0, 50, 200, 200));  // scrolled down by 50
    // A bounds origin of (0,50) moves outer's content up by 50, so 120−50 = 70. A null target
    // converts to the top of the hierarchy; root sits at (0,0), so this matches a conversion to
    // root.
    EXPECT_EQ(inner->convertPointTo({0, 0}, nullptr), (Point{110, 70}));
    // Once outer is scaled, only the round trip is checked, within a tolerance.
    outer->setTransform(AffineTransform::scale(2, 2));
    Point mapped = inner->convertPointTo({0, 0}, root.get());
    Point back = inner->convertPointFrom(mapped, root.get());
    EXPECT_NEAR(back.x, 0, 1e-9);
    EXPECT_NEAR(back.y, 0, 1e-9);
    // Converting to the direct superview lands in outer's bounds space, where inner's frame lives,
    // so neither outer's scroll offset nor its transform enters the result.
    EXPECT_EQ(inner->convertRectTo(Rect(0, 0, 10, 10), outer.get()), Rect(10, 20, 10, 10));
}

TEST(ViewTests, HitTestingFindsTheDeepestVisibleInteractiveView) {
    auto root = std::make_shared<View>(Rect(0, 0, 100, 100));
    auto panel = std::make_shared<View>(Rect(10, 10, 50, 50));
    auto button = std::make_shared<View>(Rect(5, 5, 20, 20));
    auto cover = std::make_shared<View>(Rect(0, 0, 100, 100));
    root->addSubview(panel);
    panel->addSubview(button);
    // (20,20) is (10,10) in panel, inside button's 5..25 square, so button wins as the deepest
    // hit. (50,50) is (40,40) in panel, outside button, so panel is returned. A point outside root
    // gives null.
    EXPECT_EQ(root->hitTest({20, 20}), button.get());
    EXPECT_EQ(root->hitTest({50, 50}), panel.get());
    EXPECT_EQ(root->hitTest({200, 200}), nullptr);
    // A hidden view and a view with interaction turned off are both skipped, and the search falls
    // back to the parent.
    button->setHidden(true);
    EXPECT_EQ(root->hitTest({20, 20}), panel.get());
    button->setHidden(false);
    button->setUserInteractionEnabled(false);
    EXPECT_EQ(root->hitTest({20, 20}), panel.get());
    button->setUserInteractionEnabled(true);
    // Added last, cover is frontmost and is tried first, so it shadows everything beneath it; at
    // alpha 0 it is skipped like a hidden view.
    root->addSubview(cover);
    EXPECT_EQ(root->hitTest({20, 20}), cover.get());
    cover->setAlpha(0);
    EXPECT_EQ(root->hitTest({20, 20}), button.get());
    auto image = std::make_shared<ImageView>(Rect(0, 0, 100, 100));
    root->addSubview(image);  // image views take no touches
    EXPECT_EQ(root->hitTest({20, 20}), button.get());
}

TEST(ViewTests, LayoutRunsOnlyWhereNeededAndResizingRelaysOut) {
    auto root = std::make_shared<RecordingView>(Rect(0, 0, 100, 100));
    auto child = std::make_shared<RecordingView>(Rect(0, 0, 10, 10));
    root->addSubview(child);
    // The first pass lays out both root and the child added to it; a second call with nothing
    // dirty runs no pass.
    root->layoutIfNeeded();
    EXPECT_EQ(root->layouts, 1);
    EXPECT_EQ(child->layouts, 1);
    root->layoutIfNeeded();
    EXPECT_EQ(root->layouts, 1);
    // Resizing the child marks only the child: root's count stays at 1, while layoutIfNeeded on
    // root still reaches the dirty child.
    child->setFrame(Rect(0, 0, 20, 20));
    root->layoutIfNeeded();
    EXPECT_EQ(root->layouts, 1);
    EXPECT_EQ(child->layouts, 2);
}

TEST(ViewTests, AutoresizingFollowsTheSuperviewsSize) {
    auto root = std::make_shared<View>(Rect(0, 0, 100, 100));
    auto stretch = std::make_shared<View>(Rect(10, 10, 80, 80));
    stretch->setAutoresizingMask(AutoresizingMask::kFlexibleWidth | AutoresizingMask::kFlexibleHeight);
    auto pinnedRight = std::make_shared<View>(Rect(80, 0, 20, 20));
    pinnedRight->setAutoresizingMask(AutoresizingMask::kFlexibleLeftMargin);
    root->addSubview(stretch);
    root->addSubview(pinnedRight);
    // Root grows by 100 in width and 50 in height. Flexible width and height put each change into
    // the size: 80+100 = 180 and 80+50 = 130. A flexible left margin alone takes the whole width
    // change: x = 80+100 = 180.
    root->setFrame(Rect(0, 0, 200, 150));
    EXPECT_EQ(stretch->frame(), Rect(10, 10, 180, 130));
    EXPECT_EQ(pinnedRight->frame(), Rect(180, 0, 20, 20));
}

TEST(ViewTests, AutoresizingSharesAChangeBetweenFlexiblePartsByTheirSizes) {
    constexpr unsigned kLeft = AutoresizingMask::kFlexibleLeftMargin;
    constexpr unsigned kWidth = AutoresizingMask::kFlexibleWidth;
    constexpr unsigned kRight = AutoresizingMask::kFlexibleRightMargin;
    struct Case {
        unsigned mask;
        Rect before;  // in a 300-point-wide superview that grows by 60
        Rect after;
    };
    // Worked shares of the change of 60. Margins 50 and 150 give the left 60×50/200 = 15. Parts of
    // 50, 100 and 150 take 10, 20 and 30, giving x 60 and width 120. Width 100 against a right
    // margin of 200 takes 60×100/300 = 20. With left margin and width both 0, each takes 30.
    for (const Case& c : {
             // Margins of 50 and 150: the left one takes a quarter of the change.
             Case{kLeft | kRight, Rect(50, 0, 100, 10), Rect(65, 0, 100, 10)},
             // 50, 100 and 150: a sixth, a third and a half.
             Case{kLeft | kWidth | kRight, Rect(50, 0, 100, 10), Rect(60, 0, 120, 10)},
             Case{kWidth | kRight, Rect(0, 0, 100, 10), Rect(0, 0, 120, 10)},
             // Nothing to weigh by: equal shares.
             Case{kLeft | kWidth, Rect(0, 0, 0, 10), Rect(30, 0, 30, 10)},
         }) {
        // Each case gets a fresh root that starts 300 wide and grows to 360.
        auto root = std::make_shared<View>(Rect(0, 0, 300, 100));
        auto child = std::make_shared<View>(c.before);
        child->setAutoresizingMask(c.mask);
        root->addSubview(child);
        root->setFrame(Rect(0, 0, 360, 100));
        EXPECT_EQ(child->frame(), c.after) << "mask " << c.mask;
    }
}

TEST(ViewTests, TintColourIsInherited) {
    auto parent = std::make_shared<View>();
    auto child = std::make_shared<View>();
    parent->addSubview(child);
    parent->setTintColor(Color::rgba(1, 0, 0));
    // An unset tint reads through to the parent's; setting the child's own tint then overrides it.
    EXPECT_EQ(child->tintColor(), Color::rgba(1, 0, 0));
    child->setTintColor(Color::black());
    EXPECT_EQ(child->tintColor(), Color::black());
}

}  // namespace
}  // namespace platform::ui
