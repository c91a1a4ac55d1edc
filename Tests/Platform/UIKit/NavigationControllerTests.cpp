// Screens and navigation: the order of appearance callbacks and will-show for push, pop, stack
// replacement, present, dismiss and paging; form sheets; release of popped screens; the bar.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Platform/Dispatch/RunLoop.hpp"
#include "Platform/UIKit/Application.hpp"
#include "Platform/UIKit/Device.hpp"
#include "Platform/UIKit/NavigationController.hpp"
#include "Platform/UIKit/PageViewController.hpp"
#include "Platform/UIKit/SplitViewController.hpp"
#include "Platform/UIKit/TouchInput.hpp"
#include "Platform/UIKit/Window.hpp"
#include "Tests/Support/ScopedDevice.hpp"

namespace platform::ui {
namespace {

using Log = std::vector<std::string>;

// A screen that appends each lifecycle callback to the shared log as "name event", with its title
// set to its name. The navigation delegate logs that title, and `NumberedPages` parses it back
// into a page number.
class LoggingScreen : public ViewController {
public:
    LoggingScreen(std::string name, std::shared_ptr<Log> log) : name_(std::move(name)), log_(std::move(log)) {
        setTitle(name_);
    }
    std::string className() const override { return "LoggingScreen"; }
    void viewDidLoad() override { log_->push_back(name_ + " didLoad"); }
    void viewWillAppear(bool) override { log_->push_back(name_ + " willAppear"); }
    void viewDidAppear(bool) override { log_->push_back(name_ + " didAppear"); }
    void viewWillDisappear(bool) override { log_->push_back(name_ + " willDisappear"); }
    void viewDidDisappear(bool) override { log_->push_back(name_ + " didDisappear"); }
    // Handles only the action named in `handles`. Returning false lets the action keep travelling
    // up the responder chain.
    bool handleAction(const std::string& action, View*) override {
        if (action != handles) return false;
        log_->push_back(name_ + " handled " + action);
        return true;
    }
    std::string handles;

private:
    std::string name_;
    std::shared_ptr<Log> log_;
};

// Logs each will-show and did-show by the screen's title, so the delegate's calls appear in the
// same log as the screens' callbacks.
class LoggingNavigationDelegate : public NavigationControllerDelegate {
public:
    explicit LoggingNavigationDelegate(std::shared_ptr<Log> log) : log_(std::move(log)) {}
    void willShowViewController(NavigationController&, ViewController& screen, bool) override {
        log_->push_back("willShow " + screen.title());
    }
    void didShowViewController(NavigationController&, ViewController& screen, bool) override {
        log_->push_back("didShow " + screen.title());
    }

private:
    std::shared_ptr<Log> log_;
};

// The shared application is reset both before and after each test, so that root controllers and
// the URL opener set by one test do not reach the next.
class ScreensTest : public ::testing::Test {
protected:
    void SetUp() override {
        Application::shared().resetForTesting();
        log = std::make_shared<Log>();
        window = std::make_shared<Window>();
        window->makeKeyAndVisible();
    }
    void TearDown() override { Application::shared().resetForTesting(); }

    // All screens write to the fixture's one log, so the order of callbacks across screens can be
    // checked.
    std::shared_ptr<LoggingScreen> screen(const std::string& name) { return std::make_shared<LoggingScreen>(name, log); }

    // A navigation controller on screen as the window's root, with `root` shown.
    std::shared_ptr<NavigationController> showNavigation(const std::shared_ptr<ViewController>& root) {
        auto navigation = std::make_shared<NavigationController>(root);
        // The fixture keeps its own reference to the delegate for the whole test. The log is
        // cleared after the root appears, so tests see only what follows.
        delegate = std::make_shared<LoggingNavigationDelegate>(log);
        navigation->setDelegate(delegate);
        Application::shared().setRootViewController(*window, navigation);
        log->clear();
        return navigation;
    }

    VirtualTimeScope time;
    std::shared_ptr<Log> log;
    std::shared_ptr<Window> window;
    std::shared_ptr<LoggingNavigationDelegate> delegate;
};

TEST_F(ScreensTest, ANavigationControllerThatAppearsShowsItsRoot) {
    auto navigation = std::make_shared<NavigationController>(screen("A"));
    delegate = std::make_shared<LoggingNavigationDelegate>(log);
    navigation->setDelegate(delegate);
    Application::shared().setRootViewController(*window, navigation);
    // On first appearance the root loads before the delegate's will-show, and it gets both
    // appearance callbacks.
    EXPECT_EQ(*log, (Log{"A didLoad", "willShow A", "A willAppear", "A didAppear"}));
}

TEST_F(ScreensTest, PushAndPopCallBackInThePlatformsOrder) {
    auto navigation = showNavigation(screen("A"));
    navigation->pushViewController(screen("B"), Animated::Yes);
    // An animated push logs the will-callbacks at once. The did-callbacks and did-show wait until
    // the transition duration has passed on the clock.
    EXPECT_EQ(*log, (Log{"B didLoad", "willShow B", "A willDisappear", "B willAppear"}));
    time.advance(ViewController::kTransitionDuration);
    EXPECT_EQ(*log, (Log{"B didLoad", "willShow B", "A willDisappear", "B willAppear", "A didDisappear", "B didAppear",
                         "didShow B"}));
    log->clear();
    auto popped = navigation->popViewController(Animated::No);
    ASSERT_NE(popped, nullptr);
    EXPECT_EQ(popped->title(), "B");
    // A pop without animation runs the whole sequence at once, in the same order as the push:
    // will-show, old willDisappear, new willAppear, old didDisappear, new didAppear, did-show.
    EXPECT_EQ(*log, (Log{"willShow A", "B willDisappear", "A willAppear", "B didDisappear", "A didAppear", "didShow A"}));
}

TEST_F(ScreensTest, APoppedScreenIsReleased) {
    auto navigation = showNavigation(screen("A"));
    std::weak_ptr<ViewController> weakB;
    {
        // After this block ends, the navigation controller holds the only strong reference to B. A
        // right bar item is set so that B's release is checked while the bar has shown it.
        auto b = screen("B");
        b->navigationItem().setRightBarButtonItem(BarButtonItem::withTitle("Go", BarButtonItemStyle::Plain, {}));
        weakB = b;
        navigation->pushViewController(b, Animated::Yes);
        time.advance(1);
    }
    navigation->popViewController(Animated::Yes);
    // B stays alive while the animated pop runs, and is freed only after the clock passes the
    // transition and queued work drains.
    EXPECT_FALSE(weakB.expired());  // until the transition ends
    time.advance(1);
    time.runUntilIdle();
    EXPECT_TRUE(weakB.expired());
}

// Parent links are set as soon as a screen is pushed, before any view loads. Replacing the stack
// drops B's parent, and showing the controller loads only C. No will-show is logged, because no
// delegate is set.
TEST_F(ScreensTest, APushedScreenKnowsItsNavigationControllerBeforeAnythingLoads) {
    auto navigation = std::make_shared<NavigationController>(screen("A"));
    auto b = screen("B");
    navigation->pushViewController(b, Animated::No);
    EXPECT_FALSE(navigation->isViewLoaded());
    EXPECT_FALSE(b->isViewLoaded());
    EXPECT_EQ(b->navigationController(), navigation.get());
    EXPECT_EQ(b->parentViewController(), navigation);
    EXPECT_EQ(navigation->viewControllers().front()->navigationController(), navigation.get());

    auto c = screen("C");
    navigation->setViewControllers({c}, Animated::No);
    EXPECT_EQ(b->parentViewController(), nullptr);
    EXPECT_EQ(c->navigationController(), navigation.get());
    EXPECT_EQ(navigation->childViewControllers().size(), 1u);

    Application::shared().setRootViewController(*window, navigation);
    EXPECT_EQ(navigation->childViewControllers().size(), 1u);
    EXPECT_TRUE(c->isVisible());
    EXPECT_EQ(*log, (Log{"C didLoad", "C willAppear", "C didAppear"}));
}

TEST_F(ScreensTest, ReplacingTheStackShowsTheNewTopAndDropsTheRest) {
    auto navigation = showNavigation(screen("A"));
    navigation->pushViewController(screen("B"), Animated::No);
    log->clear();
    navigation->setViewControllers({screen("C")}, Animated::No);
    // Only B, the old top, and C take part in the transition. A is dropped without callbacks, and
    // C becomes the only child.
    EXPECT_EQ(*log, (Log{"C didLoad", "willShow C", "B willDisappear", "C willAppear", "B didDisappear", "C didAppear",
                         "didShow C"}));
    ASSERT_EQ(navigation->viewControllers().size(), 1u);
    EXPECT_EQ(navigation->topViewController()->title(), "C");
    EXPECT_EQ(navigation->childViewControllers().size(), 1u);
}

TEST_F(ScreensTest, PopToAScreenReturnsThePoppedList) {
    auto a = screen("A");
    auto navigation = showNavigation(a);
    auto b = screen("B");
    navigation->pushViewController(b, Animated::No);
    navigation->pushViewController(screen("C"), Animated::No);
    navigation->pushViewController(screen("D"), Animated::No);
    // Screens are popped above B and returned bottom to top, C then D. Popping to the root from B
    // returns one screen, and at the root it returns none.
    auto popped = navigation->popToViewController(*b, Animated::No);
    ASSERT_EQ(popped.size(), 2u);
    EXPECT_EQ(popped[0]->title(), "C");
    EXPECT_EQ(popped[1]->title(), "D");
    EXPECT_EQ(navigation->topViewController(), b);
    EXPECT_EQ(navigation->popToRootViewController(Animated::No).size(), 1u);
    EXPECT_EQ(navigation->topViewController(), a);
    EXPECT_TRUE(navigation->popToRootViewController(Animated::No).empty());
}

TEST_F(ScreensTest, TheBarShowsTheTopItemAndItsBackButtonPops) {
    auto navigation = showNavigation(screen("A"));
    auto b = screen("B");
    int tapped = 0;
    b->navigationItem().setRightBarButtonItem(
        BarButtonItem::withSystemItem(BarButtonSystemItem::Done, [&](BarButtonItem&) { ++tapped; }));
    navigation->pushViewController(b, Animated::No);
    auto& bar = navigation->navigationBar();
    EXPECT_EQ(bar.titleLabel().text(), "B");
    ASSERT_NE(bar.backButton(), nullptr);
    // The back button shows the previous screen's title with a leading mark. Tapping it pops with
    // animation, so the clock is advanced before the checks.
    EXPECT_EQ(bar.backButton()->currentTitle(), "‹ A");
    ASSERT_EQ(bar.rightItemViews().size(), 1u);
    TouchInput::tap(*bar.rightItemViews().front());
    EXPECT_EQ(tapped, 1);
    TouchInput::tap(*bar.backButton());
    time.advance(1);
    EXPECT_EQ(navigation->topViewController()->title(), "A");
    EXPECT_EQ(bar.backButton(), nullptr);
    // The top layout guide of a screen under the bar is the status bar height plus the bar height.
    EXPECT_EQ(b->topLayoutGuideLength(), ViewController::kStatusBarHeight + NavigationBar::kHeight);
}

TEST_F(ScreensTest, HidesBackButtonAndTheHairline) {
    auto navigation = showNavigation(screen("A"));
    auto b = screen("B");
    b->navigationItem().setHidesBackButton(true);
    navigation->pushViewController(b, Animated::No);
    EXPECT_EQ(navigation->navigationBar().backButton(), nullptr);
    EXPECT_FALSE(navigation->navigationBar().isHairlineHidden());
    navigation->navigationBar().setHairlineHidden(true);
    EXPECT_TRUE(navigation->navigationBar().isHairlineHidden());
}

TEST_F(ScreensTest, PresentAndDismissFullScreen) {
    auto a = screen("A");
    Application::shared().setRootViewController(*window, a);
    log->clear();
    auto m = screen("M");
    bool presented = false;
    a->presentViewController(m, Animated::Yes, [&] { presented = true; });
    // Presenting with animation logs the will-callbacks at once. The completion and the
    // did-callbacks come only after the transition duration.
    EXPECT_EQ(*log, (Log{"M didLoad", "A willDisappear", "M willAppear"}));
    EXPECT_TRUE(m->isBeingPresented());
    EXPECT_FALSE(presented);
    time.advance(ViewController::kTransitionDuration);
    EXPECT_TRUE(presented);
    EXPECT_EQ(a->presentedViewController(), m);
    EXPECT_EQ(m->presentingViewController(), a);
    log->clear();
    bool dismissed = false;
    m->dismissViewController(Animated::Yes, [&] { dismissed = true; });
    EXPECT_TRUE(m->isBeingDismissed());
    time.advance(ViewController::kTransitionDuration);
    EXPECT_TRUE(dismissed);
    // The dismissal mirrors the presentation, and M's view is removed from the hierarchy.
    EXPECT_EQ(*log, (Log{"M willDisappear", "A willAppear", "M didDisappear", "A didAppear"}));
    EXPECT_EQ(a->presentedViewController(), nullptr);
    EXPECT_EQ(m->view()->superview(), nullptr);
}

TEST_F(ScreensTest, DismissingFromTheBottomTakesDownEveryScreenAbove) {
    auto a = screen("A");
    Application::shared().setRootViewController(*window, a);
    auto m = screen("M");
    auto n = screen("N");
    a->presentViewController(m, Animated::No);
    m->presentViewController(n, Animated::No);
    log->clear();
    bool dismissed = false;
    a->dismissViewController(Animated::Yes, [&] { dismissed = true; });
    time.advance(ViewController::kTransitionDuration);
    EXPECT_TRUE(dismissed);
    // Dismissing from A takes down both M and N, but only N, the visible one, and A get appearance
    // callbacks. M gets none. Every presenting and presented link is cleared.
    EXPECT_EQ(*log, (Log{"N willDisappear", "A willAppear", "N didDisappear", "A didAppear"}));
    EXPECT_EQ(a->presentedViewController(), nullptr);
    EXPECT_EQ(m->presentedViewController(), nullptr);
    EXPECT_EQ(n->presentingViewController(), nullptr);
    EXPECT_EQ(m->view()->superview(), nullptr);
    EXPECT_EQ(n->view()->superview(), nullptr);
    EXPECT_FALSE(n->isVisible());
    EXPECT_TRUE(a->isVisible());
}

TEST_F(ScreensTest, AFormSheetOnATabletHasItsPreferredSizeAndLeavesThePresenterShown) {
    nqv::testing::ScopedDevice tablet(DeviceIdentity::tablet());
    // The window is rebuilt after the device switch, so its size follows the tablet.
    window = std::make_shared<Window>();
    window->makeKeyAndVisible();
    auto a = screen("A");
    Application::shared().setRootViewController(*window, a);
    auto sheet = std::make_shared<NavigationController>(screen("S"));
    sheet->setModalPresentationStyle(ModalPresentationStyle::FormSheet);
    sheet->setPreferredContentSize({500, 500});
    log->clear();
    a->presentViewController(sheet, Animated::No);
    // The 500 by 500 sheet is centred: (1024 - 500) / 2 = 262 and (768 - 500) / 2 = 134. A gets no
    // disappear callbacks and stays visible.
    EXPECT_EQ(sheet->view()->frame(), Rect(262, 134, 500, 500));
    EXPECT_EQ(*log, (Log{"S didLoad", "S willAppear", "S didAppear"}));
    EXPECT_TRUE(a->isVisible());
    // A screen inside the sheet dismisses the sheet.
    sheet->topViewController()->dismissViewController(Animated::No);
    EXPECT_EQ(a->presentedViewController(), nullptr);
    EXPECT_FALSE(sheet->topViewController()->isVisible());
}

// A pager over numbered pages with no neighbour cache: every swipe asks again.
class NumberedPages : public PageViewControllerDataSource, public PageViewControllerDelegate {
public:
    // The page number is the screen's title.
    explicit NumberedPages(std::shared_ptr<Log> log) : log_(std::move(log)) {}
    std::shared_ptr<ViewController> page(int number) { return std::make_shared<LoggingScreen>(std::to_string(number), log_); }
    // Pages run from 0 to 4, and null is returned past either end. Every question is counted, so
    // the test can show that nothing is cached.
    std::shared_ptr<ViewController> viewControllerBeforeViewController(PageViewController&, ViewController& current) override {
        ++questions;
        int number = std::stoi(current.title());
        return number > 0 ? page(number - 1) : nullptr;
    }
    std::shared_ptr<ViewController> viewControllerAfterViewController(PageViewController&, ViewController& current) override {
        ++questions;
        int number = std::stoi(current.title());
        return number < 4 ? page(number + 1) : nullptr;
    }
    void didFinishAnimating(PageViewController&, bool finished, const std::vector<std::shared_ptr<ViewController>>& previous,
                            bool completed) override {
        // Logs the page that was showing before the swipe, and whether the animation finished and
        // the swipe completed.
        log_->push_back("didFinish " + previous.front()->title() + (finished ? " finished" : "") +
                        (completed ? " completed" : " abandoned"));
    }
    int questions = 0;

private:
    std::shared_ptr<Log> log_;
};

TEST_F(ScreensTest, PagingBySwipesAsksTheDataSourceEachTime) {
    auto pager = std::make_shared<PageViewController>(PageViewControllerTransitionStyle::Scroll,
                                                      PageViewControllerNavigationOrientation::Horizontal);
    auto pages = std::make_shared<NumberedPages>(log);
    pager->setDataSource(pages);
    pager->setDelegate(pages);
    Application::shared().setRootViewController(*window, pager);
    pager->setViewControllers({pages->page(1)}, PageViewControllerNavigationDirection::Forward, Animated::No);
    log->clear();

    // Dragging 250 points to the left moves forward to page 2. The did-callbacks and the
    // delegate's report wait for the transition.
    TouchInput::drag(*pager->view(), {300, 300}, {-250, 0});
    EXPECT_EQ(*log, (Log{"2 didLoad", "1 willDisappear", "2 willAppear"}));
    time.advance(ViewController::kTransitionDuration);
    EXPECT_EQ(*log, (Log{"2 didLoad", "1 willDisappear", "2 willAppear", "1 didDisappear", "2 didAppear",
                         "didFinish 1 finished completed"}));
    EXPECT_EQ(pager->viewControllers().front()->title(), "2");
    log->clear();

    // A short swipe back is abandoned: page 2 stays and says so.
    TouchInput::drag(*pager->view(), {50, 300}, {60, 0});
    time.advance(ViewController::kTransitionDuration);
    // The short drag back loads and starts showing page 1, then reverses, so page 2 appears again
    // and the swipe is reported as abandoned.
    EXPECT_EQ(*log, (Log{"1 didLoad", "2 willDisappear", "1 willAppear", "1 willDisappear", "2 willAppear",
                         "1 didDisappear", "2 didAppear", "didFinish 2 finished abandoned"}));
    EXPECT_EQ(pager->viewControllers().front()->title(), "2");
    // One question for each swipe, after and then before, which confirms that neighbours are
    // fetched fresh every time.
    EXPECT_EQ(pages->questions, 2);
}

TEST_F(ScreensTest, SettingPagesAnimatedCompletesOnTheClock) {
    auto pager = std::make_shared<PageViewController>(PageViewControllerTransitionStyle::Scroll,
                                                      PageViewControllerNavigationOrientation::Horizontal);
    auto pages = std::make_shared<NumberedPages>(log);
    Application::shared().setRootViewController(*window, pager);
    pager->setViewControllers({pages->page(1)}, PageViewControllerNavigationDirection::Forward, Animated::No);
    log->clear();
    std::optional<bool> finished;
    // An animated set reports its completion only once the clock passes the transition. The
    // reverse direction is recorded at once.
    pager->setViewControllers({pages->page(3)}, PageViewControllerNavigationDirection::Reverse, Animated::Yes,
                              [&](bool value) { finished = value; });
    EXPECT_FALSE(finished.has_value());
    EXPECT_EQ(pager->lastDirection(), PageViewControllerNavigationDirection::Reverse);
    time.advance(ViewController::kTransitionDuration);
    EXPECT_EQ(finished, true);
    EXPECT_EQ(*log, (Log{"3 didLoad", "1 willDisappear", "3 willAppear", "1 didDisappear", "3 didAppear"}));
}

TEST_F(ScreensTest, ASplitViewShowsBothColumnsAndPassesAppearanceOn) {
    nqv::testing::ScopedDevice tablet(DeviceIdentity::tablet());
    window = std::make_shared<Window>();
    window->makeKeyAndVisible();
    auto split = std::make_shared<SplitViewController>();
    Application::shared().setRootViewController(*window, split);
    log->clear();
    split->setViewControllers({screen("L"), screen("R")});
    // Both columns load and receive willAppear before either one receives didAppear.
    EXPECT_EQ(*log, (Log{"L didLoad", "L willAppear", "R didLoad", "R willAppear", "L didAppear", "R didAppear"}));
    EXPECT_EQ(split->masterViewController()->view()->frame(), Rect(0, 0, 320, 768));
    // The master column is 320 wide, with a 1-point gap before the detail column, which starts at
    // 321. 320 + 1 + 703 = 1024.
    EXPECT_EQ(split->detailViewController()->view()->frame(), Rect(321, 0, 703, 768));
}

TEST_F(ScreensTest, ActionsTravelUpTheResponderChain) {
    auto a = screen("A");
    a->handles = "saveSettings";
    auto navigation = showNavigation(a);
    auto inner = std::make_shared<View>();
    a->view()->addSubview(inner);
    // The action starts at a bare subview and climbs to A's handler. An action that nobody handles
    // returns false.
    EXPECT_TRUE(ViewController::sendAction("saveSettings", *inner));
    EXPECT_EQ(log->back(), "A handled saveSettings");
    EXPECT_FALSE(ViewController::sendAction("unknown", *inner));
}

TEST(ApplicationTest, OpensOnlyHttpAndHttpsURLs) {
    struct RecordingOpener : URLOpener {
        std::vector<std::string> opened;
        bool openURL(const std::string& url) override {
            opened.push_back(url);
            return true;
        }
    };
    auto opener = std::make_shared<RecordingOpener>();
    auto& application = Application::shared();
    application.setURLOpener(opener);
    struct Case {
        std::string url;
        bool opens;
    };
    // Only http and https with a host and no spaces or control characters are accepted, and the
    // scheme is matched in any case. Other schemes, an empty host, a missing "//" and empty text
    // are refused.
    for (const auto& [url, opens] : std::vector<Case>{{"https://example.com/help", true},
                                                      {"HTTP://example.com", true},
                                                      {"http://user@example.com:8080/a?b#c", true},
                                                      {"file:///etc/passwd", false},
                                                      {"javascript:alert(1)", false},
                                                      {"mailto:someone@example.com", false},
                                                      {"http://", false},
                                                      {"https:example.com", false},
                                                      {"https://exa mple.com", false},
                                                      {"http://example.com/\n", false},
                                                      {"", false}}) {
        EXPECT_EQ(application.canOpenURL(url), opens) << url;
        // `canOpenURL` and `openURL` have to agree, and the opener is called only for the three
        // accepted URLs.
        EXPECT_EQ(application.openURL(url), opens) << url;
    }
    EXPECT_EQ(opener->opened.size(), 3u);
    // After a reset the default opener is back, and it refuses even a valid URL.
    application.resetForTesting();
    EXPECT_FALSE(application.openURL("https://example.com"));  // the default opener refuses
}

}  // namespace
}  // namespace platform::ui
