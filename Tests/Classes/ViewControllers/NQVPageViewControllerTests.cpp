// The index-based pager: pages asked for by index and tagged with it, nil pages skipped in both
// directions, jumps with their turning direction, the index reported after every turn (also an
// abandoned one), forgotten pages asked for again, and the programming errors.

#include <set>

#include <gtest/gtest.h>

#include "Classes/ViewControllers/NQVPageViewController.hpp"
#include "Platform/Dispatch/RunLoop.hpp"
#include "Platform/Foundation/Precondition.hpp"
#include "Platform/UIKit/Application.hpp"
#include "Platform/UIKit/TouchInput.hpp"
#include "Platform/UIKit/Window.hpp"

namespace nqv {
namespace {

namespace ui = platform::ui;

// Pages 0 to count - 1, none at the indexes in `missing`; records every question and report.
class NumberedPages : public PagedContentDataSource {
public:
    // Logs every index asked, including missing and out-of-range ones; each page's title is its
    // index, which is how shownTitle identifies it.
    std::shared_ptr<ui::ViewController> viewControllerForIndex(NQVPageViewController&, unsigned index) override {
        asked.push_back(index);
        // Indexes in missing and any index at or past count give no page.
        if (missing.count(index) || index >= count) return nullptr;
        auto page = std::make_shared<ui::ViewController>();
        page->setTitle(std::to_string(index));
        return page;
    }
    unsigned numberOfPagesForPageViewController(NQVPageViewController&) override { return count; }
    // Logs each index the pager reports after a turn.
    void didChangeToIndex(NQVPageViewController&, unsigned index) override { reported.push_back(index); }

    unsigned count = 5;
    std::set<unsigned> missing;
    std::vector<unsigned> asked;
    std::vector<unsigned> reported;
};

class NQVPageViewControllerTest : public ::testing::Test {
protected:
    // The application is reset first so no window or root from an earlier test is left; the data
    // source is attached before the pager becomes the window's root.
    void SetUp() override {
        ui::Application::shared().resetForTesting();
        window = std::make_shared<ui::Window>();
        window->makeKeyAndVisible();
        pager = NQVPageViewController::make(ui::PageViewControllerTransitionStyle::Scroll,
                                            ui::PageViewControllerNavigationOrientation::Horizontal);
        pages = std::make_shared<NumberedPages>();
        pager->setPagedContentDataSource(pages);
        ui::Application::shared().setRootViewController(*window, pager);
    }
    void TearDown() override { ui::Application::shared().resetForTesting(); }

    std::string shownTitle() const {
        // Shows "(none)" when the pager holds no page, otherwise the title of the first page
        // shown.
        return pager->viewControllers().empty() ? "(none)" : pager->viewControllers().front()->title();
    }
    // Drags across the pager's view from a fixed point, then advances virtual time by one
    // transition so the turn finishes; a negative distance turns forward.
    void swipe(double distance) {
        ui::TouchInput::drag(*pager->view(), {160, 300}, {distance, 0});
        clock.advance(ui::ViewController::kTransitionDuration);
    }
    void swipeForward() { swipe(-250); }
    void swipeBack() { swipe(250); }

    // Virtual time for the whole test, so swipes finish without real waiting.
    platform::VirtualTimeScope clock;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<NQVPageViewController> pager;
    std::shared_ptr<NumberedPages> pages;
};

TEST_F(NQVPageViewControllerTest, SwipesSkipIndexesWithoutAPage) {
    // With index 2 missing, a forward swipe from 1 lands on 3 and a back swipe from 3 returns to
    // 1; both turns are reported.
    pages->missing = {2};
    pager->setCurrentPage(1);
    swipeForward();
    EXPECT_EQ(shownTitle(), "3");
    EXPECT_EQ(pager->currentPage(), 3u);
    swipeBack();
    EXPECT_EQ(shownTitle(), "1");
    EXPECT_EQ(pages->reported, (std::vector<unsigned>{3, 1}));
}

TEST_F(NQVPageViewControllerTest, NoPageBeforeTheFirstOrAfterTheLast) {
    auto first = pager->viewControllerForIndex(0);
    auto last = pager->viewControllerForIndex(4);
    // No page before index 0 or after index 4.
    EXPECT_EQ(pager->viewControllerBeforeViewController(*pager, *first), nullptr);
    EXPECT_EQ(pager->viewControllerAfterViewController(*pager, *last), nullptr);
    // The count is asked once and the indexes past it never.
    EXPECT_EQ(pages->asked, (std::vector<unsigned>{0, 4}));
    // A page without a tag lies before index 0.
    auto untagged = std::make_shared<ui::ViewController>();
    // An untagged page counts as lying before index 0, so the page after it is page 0.
    EXPECT_EQ(pager->viewControllerAfterViewController(*pager, *untagged)->title(), "0");
}

TEST_F(NQVPageViewControllerTest, JumpsTurnInTheDirectionOfTheIndex) {
    // Reports 0 even before any page is shown.
    EXPECT_EQ(pager->currentPage(), 0u) << "nothing shown";
    pager->setCurrentPage(0);
    EXPECT_EQ(shownTitle(), "0");
    // With no page shown yet, the first jump is treated as turning back, even to index 0.
    EXPECT_EQ(pager->lastDirection(), ui::PageViewControllerNavigationDirection::Reverse) << "the first jump turns back";
    pager->setCurrentPage(3);
    EXPECT_EQ(pager->lastDirection(), ui::PageViewControllerNavigationDirection::Forward);
    pager->setCurrentPage(1);
    EXPECT_EQ(pager->lastDirection(), ui::PageViewControllerNavigationDirection::Reverse);
    EXPECT_EQ(pager->currentPage(), 1u);

    // The index shown is not asked for again, and an index without a page changes nothing.
    auto shown = pager->viewControllers().front();
    pages->asked.clear();
    // Jumping to the index already shown does not ask the data source again.
    pager->setCurrentPage(1);
    EXPECT_TRUE(pages->asked.empty());
    pages->missing = {4};
    // An index without a page leaves the shown page unchanged.
    pager->setCurrentPage(4);
    EXPECT_EQ(pager->viewControllers().front(), shown);
    // setCurrentPage never calls didChangeToIndex; only swipes report.
    EXPECT_EQ(pages->reported, std::vector<unsigned>{}) << "jumps are not reported";
}

TEST_F(NQVPageViewControllerTest, AnAbandonedSwipeReportsThePageThatStayed) {
    pager->setCurrentPage(2);
    // A 60-point drag is too short to turn, yet the page that stays is still reported.
    swipe(-60);
    EXPECT_EQ(shownTitle(), "2");
    EXPECT_EQ(pages->reported, std::vector<unsigned>{2});
}

TEST_F(NQVPageViewControllerTest, AForgottenPageIsAskedForAgain) {
    pager->setCurrentPage(1);
    // Preparing index 2 tags the page with 2; removing it clears the tag, so the pager forgets
    // that page.
    auto prepared = pager->viewControllerForIndex(2);
    ASSERT_EQ(NQVPageViewController::pageIndex(*prepared), 2u);
    pager->removePageForViewController(prepared);
    EXPECT_EQ(NQVPageViewController::pageIndex(*prepared), std::nullopt);
    EXPECT_EQ(shownTitle(), "1") << "the shown page stays";
    pages->asked.clear();
    swipeForward();
    // The forward swipe asks for index 2 again and shows a new page, not the forgotten one.
    EXPECT_EQ(pages->asked, std::vector<unsigned>{2});
    EXPECT_NE(pager->viewControllers().front(), prepared);
    EXPECT_EQ(pager->currentPage(), 2u);
    // Removing nothing leaves the shown page in place.
    pager->removePageForViewController(nullptr);
    EXPECT_EQ(shownTitle(), "2");
}

TEST_F(NQVPageViewControllerTest, ProgrammingErrors) {
    auto other = std::make_shared<NQVPageViewController>(ui::PageViewControllerTransitionStyle::Scroll,
                                                         ui::PageViewControllerNavigationOrientation::Horizontal, nullptr);
    try {
        // The pager is its own data source, so assigning any other is rejected with this message.
        pager->setDataSource(other);
        FAIL() << "another data source was accepted";
    } catch (const platform::PreconditionFailure& failure) {
        EXPECT_STREQ(failure.what(), "Can't override the data source");
    }
    auto untagged = std::make_shared<ui::ViewController>();
    try {
        // Asking for the page before an untagged page fails, because such a page has no index to
        // count back from.
        pager->viewControllerBeforeViewController(*pager, *untagged);
        FAIL() << "an untagged page had a page before it";
    } catch (const platform::PreconditionFailure& failure) {
        EXPECT_STREQ(failure.what(), "No Associated Object");
    }
}

}  // namespace
}  // namespace nqv
