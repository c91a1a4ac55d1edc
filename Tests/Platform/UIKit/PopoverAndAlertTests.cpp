// Popovers hanging from rectangles and bar items, closing on outside taps; alerts shown through
// the alert centre and answered by tapping their buttons.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Platform/Dispatch/RunLoop.hpp"
#include "Platform/UIKit/AlertCenter.hpp"
#include "Platform/UIKit/Application.hpp"
#include "Platform/UIKit/Popover.hpp"
#include "Platform/UIKit/TouchInput.hpp"
#include "Platform/UIKit/Toolbar.hpp"
#include "Platform/UIKit/Window.hpp"

namespace platform::ui {
namespace {

// DismissalDelegate counts how often the popover asks whether an outside tap may close it and how
// often it reports a close, and answers each question with allow, so a test can refuse one
// dismissal and then permit the next.
class DismissalDelegate : public PopoverDelegate {
public:
    bool allow = true;
    int asked = 0;
    int dismissed = 0;
    bool popoverControllerShouldDismissPopover(Popover&) override {
        // The question is counted before it is answered, so a test can tell a tap that never asked
        // (inside the panel) from one that asked and was refused.
        ++asked;
        return allow;
    }
    void popoverControllerDidDismissPopover(Popover&) override { ++dismissed; }
};

// Content counts appearance callbacks, which arrive only once the transition time has passed on
// the virtual clock, not at presentation.
class Content : public ViewController {
public:
    int appeared = 0;
    int disappeared = 0;
    void viewDidAppear(bool) override { ++appeared; }
    void viewDidDisappear(bool) override { ++disappeared; }
};

class PopoverTest : public ::testing::Test {
protected:
    // Every popover test starts from a 1024×768 key window and content that prefers 320×88, with
    // the delegate attached before anything is presented.
    void SetUp() override {
        window = std::make_shared<Window>(Rect(0, 0, 1024, 768));
        window->makeKeyAndVisible();
        content = std::make_shared<Content>();
        content->setPreferredContentSize({320, 88});
        popover = std::make_shared<Popover>(content);
        delegate = std::make_shared<DismissalDelegate>();
        popover->setDelegate(delegate);
    }

    // Transitions and deferred releases wait on this virtual clock, so nothing finishes until a
    // test advances it or runs it until idle.
    VirtualTimeScope time;
    std::shared_ptr<Window> window;
    std::shared_ptr<Content> content;
    std::shared_ptr<Popover> popover;
    std::shared_ptr<DismissalDelegate> delegate;
};

TEST_F(PopoverTest, HangsBelowItsRectangleWithTheArrowUp) {
    auto anchor = std::make_shared<View>(Rect(400, 100, 100, 40));
    window->addSubview(anchor);
    popover->presentFromRect(anchor->bounds(), *anchor, PopoverArrowDirection::kUp, Animated::Yes);
    EXPECT_TRUE(popover->isPopoverVisible());
    EXPECT_EQ(popover->arrowDirection(), PopoverArrowDirection::kUp);
    // The anchor spans x 400 to 500 with its centre at 450, so the 320-wide panel centred under it
    // starts at 450 − 160 = 290; its top is the anchor's bottom, 100 + 40 = 140, pushed down by
    // the arrow's height.
    EXPECT_EQ(popover->panelFrame(), Rect(290, 140 + Popover::kArrowHeight, 320, 88));
    time.advance(ViewController::kTransitionDuration);
    // appeared stays 0 until the transition duration has elapsed.
    EXPECT_EQ(content->appeared, 1);
}

TEST_F(PopoverTest, StaysInsideTheWindow) {
    auto anchor = std::make_shared<View>(Rect(1000, 10, 20, 20));
    window->addSubview(anchor);
    popover->presentFromRect(anchor->bounds(), *anchor, PopoverArrowDirection::kUp, Animated::No);
    // Centred on the anchor's x of 1010, the panel would reach 1010 + 160 = 1170, beyond the 1024
    // edge, so it is shifted left until its right edge sits the margin inside the window.
    EXPECT_EQ(popover->panelFrame().maxX(), 1024 - Popover::kWindowMargin);
}

TEST_F(PopoverTest, HangsFromABarItem) {
    auto toolbar = std::make_shared<Toolbar>(Rect(0, 20, 1024, 44));
    auto item = BarButtonItem::withTitle("Cast", BarButtonItemStyle::Plain, {});
    toolbar->setItems({item});
    window->addSubview(toolbar);
    popover->presentFromBarButtonItem(*item, PopoverArrowDirection::kUp, Animated::No);
    ASSERT_TRUE(popover->isPopoverVisible());
    // Converting the item's view bounds with a null target gives the rectangle that
    // anchorRectInWindow is expected to equal.
    EXPECT_EQ(popover->anchorRectInWindow(), item->view()->convertRectTo(item->view()->bounds(), nullptr));
}

TEST_F(PopoverTest, AnOutsideTapAsksTheDelegateAndCloses) {
    auto anchor = std::make_shared<View>(Rect(400, 100, 100, 40));
    window->addSubview(anchor);
    // The weak pointer watches the popover's lifetime after the test's own strong reference is
    // dropped.
    std::weak_ptr<Popover> weakPopover = popover;
    popover->presentFromRect(anchor->bounds(), *anchor, PopoverArrowDirection::kUp, Animated::No);
    // A tap inside the panel does not close it.
    TouchInput::tapAt(*window, popover->panelFrame().center());
    EXPECT_EQ(delegate->asked, 0);
    delegate->allow = false;
    // The point (10, 700) lies well outside the panel, so the delegate is asked; because it
    // refuses, the popover stays visible.
    TouchInput::tapAt(*window, {10, 700});
    EXPECT_EQ(delegate->asked, 1);
    EXPECT_TRUE(popover->isPopoverVisible());
    delegate->allow = true;
    popover.reset();  // the screen drops it; the shown panel keeps it
    TouchInput::tapAt(*window, {10, 700});
    // Right after the dismissing tap the popover still has an owner, so it is alive but no longer
    // visible.
    ASSERT_FALSE(weakPopover.expired());
    EXPECT_EQ(delegate->dismissed, 1);
    EXPECT_FALSE(weakPopover.lock()->isPopoverVisible());
    time.advance(ViewController::kTransitionDuration);
    time.runUntilIdle();
    EXPECT_EQ(content->disappeared, 1);
    // Only after the transition time and a drained run loop does the content report disappearing,
    // the popover get released and the content view leave its superview.
    EXPECT_TRUE(weakPopover.expired());
    EXPECT_EQ(content->view()->superview(), nullptr);
}

TEST_F(PopoverTest, ClosingInCodeTellsTheDelegateNothing) {
    auto anchor = std::make_shared<View>(Rect(400, 100, 100, 40));
    window->addSubview(anchor);
    popover->presentFromRect(anchor->bounds(), *anchor, PopoverArrowDirection::kUp, Animated::No);
    // A dismissal made in code skips the delegate, so dismissed stays 0.
    popover->dismiss(Animated::No);
    EXPECT_FALSE(popover->isPopoverVisible());
    EXPECT_EQ(delegate->dismissed, 0);
}

// AlertRecorder logs each delegate callback with its button index as a string, so one equality
// checks both the order and the indices.
class AlertRecorder : public AlertViewDelegate {
public:
    std::vector<std::string> calls;
    void clickedButtonAtIndex(AlertView&, long index) override { calls.push_back("clicked " + std::to_string(index)); }
    void willDismissWithButtonIndex(AlertView&, long index) override { calls.push_back("willDismiss " + std::to_string(index)); }
    void didDismissWithButtonIndex(AlertView&, long index) override { calls.push_back("didDismiss " + std::to_string(index)); }
};

class AlertTest : public ::testing::Test {
protected:
    // AlertCenter is shared by every test, so clearing it on both sides keeps queued alerts from
    // leaking from one test into another.
    void SetUp() override { AlertCenter::shared().resetForTesting(); }
    void TearDown() override { AlertCenter::shared().resetForTesting(); }
};

TEST_F(AlertTest, AButtonTapReachesTheDelegate) {
    auto recorder = std::make_shared<AlertRecorder>();
    auto alert = AlertView::make("ATTENTION", "Are you sure you want to log out of NQV QX?", recorder, "CANCEL", {"YES"});
    // The cancel button takes index 0 and the other buttons follow from 1.
    EXPECT_EQ(alert->cancelButtonIndex(), 0);
    EXPECT_EQ(alert->firstOtherButtonIndex(), 1);
    alert->show();
    auto& center = AlertCenter::shared();
    ASSERT_EQ(center.visibleAlert(), alert);
    EXPECT_EQ(center.visibleAlert()->message(), "Are you sure you want to log out of NQV QX?");
    center.tapButton("YES");
    // Tapping by title sends clicked, willDismiss and didDismiss in that order, all with the same
    // index, and then the centre holds no alerts.
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"clicked 1", "willDismiss 1", "didDismiss 1"}));
    EXPECT_EQ(center.count(), 0u);
    EXPECT_FALSE(alert->isVisible());
}

TEST_F(AlertTest, AlertsWaitTheirTurnAndLiveWhileShown) {
    std::weak_ptr<AlertView> first;
    {
        // Both alerts are created inside this block, and their local references end with it; the
        // centre keeps them alive while they are queued or shown.
        auto alert = AlertView::make("ERROR", "An unexpected error occurred", nullptr, "OK");
        first = alert;
        alert->show();
        // With no cancel title, the only button, OK, takes index 0 and cancelButtonIndex reports
        // −1.
        AlertView::make("SUCCESS", "Saved", nullptr, std::nullopt, {"OK"})->show();
    }
    auto& center = AlertCenter::shared();
    ASSERT_FALSE(first.expired());
    EXPECT_EQ(center.count(), 2u);
    EXPECT_EQ(center.visibleAlert()->title(), "ERROR");
    center.tapButtonAtIndex(0);
    // Once the first alert is dismissed nothing else owns it, so it is freed and the queued alert
    // becomes the visible one.
    EXPECT_TRUE(first.expired());
    EXPECT_EQ(center.visibleAlert()->title(), "SUCCESS");
    EXPECT_EQ(center.visibleAlert()->cancelButtonIndex(), -1);
    // A title that is not present, an index beyond the buttons and a tap with no alert shown all
    // throw AlertCenterFailure.
    EXPECT_THROW(center.tapButton("CANCEL"), AlertCenterFailure);
    EXPECT_THROW(center.tapButtonAtIndex(3), AlertCenterFailure);
    center.tapButton("OK");
    EXPECT_THROW(center.tapButtonAtIndex(0), AlertCenterFailure);
    // shownCount stays at 2 after both alerts are gone, so it counts alerts that were displayed
    // rather than alerts still held.
    EXPECT_EQ(center.shownCount(), 2u);
}

}  // namespace
}  // namespace platform::ui
