// The episode pager against the stand-in: the pager over the series' episodes positioned on the
// chosen one, pages that are details screens of the episode chosen from itself, the single
// details screen with its warning when the series lacks the episode, an empty screen when the
// load fails, and the registration that ends with the screen.

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "Classes/ViewControllers/NQVPageViewController.hpp"
#include "Classes/ViewControllers/PagedContentViewController.hpp"
#include "Platform/Foundation/SystemLog.hpp"
#include "Tests/Classes/ViewControllers/ShellHarness.hpp"

namespace nqv {
namespace {

using testing::ShellHarness;

// An episode identified only by its key, as a list would hand it over.
ItemPtr episode(const char* key) { return ItemIdentifier::itemIdentifierWithDataType("episode", key); }

class PagedContentViewControllerTest : public ::testing::Test {
protected:
    // Opens the episode as chosen from nothing, the way a list would.
    std::shared_ptr<PagedContentViewController> open(const ItemPtr& chosen) {
        // Chosen from a null item, as a list would choose it; the screen on top afterwards is
        // expected to be the pager screen.
        shell.root->itemSelected(chosen, nullptr);
        shell.settle();
        auto screen = std::dynamic_pointer_cast<PagedContentViewController>(shell.root->topViewController());
        // On failure the class of the top screen is printed to show what opened instead.
        EXPECT_NE(screen, nullptr) << ShellHarness::topClass(*shell.root);
        return screen;
    }
    std::string seriesPath() { return "/qx/NQV/catalog/productbrowse/category/S10"; }

    ShellHarness shell;
};

TEST_F(PagedContentViewControllerTest, ThePagerShowsTheChosenEpisodeAmongItsSeries) {
    auto screen = open(episode("E102"));
    ASSERT_NE(screen, nullptr);
    const auto& items = screen->viewModel()->items();
    ASSERT_TRUE(items.has_value());
    // The series has more than two episodes, and one of them is the default.
    ASSERT_GT(items->size(), 2u);
    auto position = screen->viewModel()->indexOfDefaultItem();
    ASSERT_TRUE(position.has_value());

    auto pager = std::dynamic_pointer_cast<NQVPageViewController>(screen->containedViewController());
    ASSERT_NE(pager, nullptr);
    // The pager opens on the chosen episode's position and has one page for each episode.
    EXPECT_EQ(pager->currentPage(), *position);
    EXPECT_EQ(screen->numberOfPagesForPageViewController(*pager), items->size());
    EXPECT_EQ(pager->view()->frame().width(), screen->view()->frame().width());

    // Each page is the details screen of its episode chosen from itself.
    auto page = std::dynamic_pointer_cast<WEVViewController>(pager->viewControllers().front());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->className(), "PhoneAssetDetailsViewController");
    EXPECT_TRUE(page->item()->isEqual(*episode("E102")));
    EXPECT_EQ(page->parentItem(), page->item());
    // Any index builds a details screen of that episode opened from itself.
    auto first = std::dynamic_pointer_cast<WEVViewController>(screen->viewControllerForIndex(*pager, 0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->item(), (*items)[0]);
    EXPECT_EQ(first->parentItem(), (*items)[0]);
}

TEST_F(PagedContentViewControllerTest, AnEpisodeMissingFromItsSeriesIsShownAloneWithAWarning) {
    // "E109" answers with the document of an episode of the series, which does not list "E109".
    std::ifstream document(standin::StandInServer::defaultDataDirectory() / "qx/NQV/catalog/productinfo/feature/E102.json");
    std::stringstream body;
    body << document.rdbuf();
    testing::StandInFixture::replyWith("GET", "/qx/NQV/catalog/productinfo/feature/E109", body.str());
    // The log capture starts before the screen opens so the warning from the load is caught.
    platform::ScopedLogCapture log;
    auto screen = open(episode("E109"));
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->viewModel()->items().has_value());
    // With the episode missing from its series, there is no pager: one details screen for E109 is
    // contained directly, and the warning is logged.
    auto contained = std::dynamic_pointer_cast<WEVViewController>(screen->containedViewController());
    ASSERT_NE(contained, nullptr);
    EXPECT_EQ(contained->className(), "PhoneAssetDetailsViewController");
    EXPECT_TRUE(contained->item()->isEqual(*episode("E109")));
    EXPECT_TRUE(log.contains("Warning: item")) << ::testing::PrintToString(log.lines());
    EXPECT_TRUE(log.contains("not found in paged content"));
}

TEST_F(PagedContentViewControllerTest, AFailedLoadLeavesAnEmptyScreen) {
    // A failed load leaves the screen with no contained controller and no subviews.
    testing::StandInFixture::server().failRoute("GET", "/qx/NQV/catalog/productinfo/feature/E102");
    auto screen = open(episode("E102"));
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->containedViewController(), nullptr);
    EXPECT_TRUE(screen->view()->subviews().empty());
}

TEST_F(PagedContentViewControllerTest, TheRegistrationEndsWhenTheScreenGoesAway) {
    // The stalled route keeps the load pending while the screen is dropped.
    testing::StandInFixture::server().stallRoute("GET", "/qx/NQV/catalog/productinfo/feature/E102");
    auto screen = std::make_shared<PagedContentViewController>();
    screen->setContext(shell.context);
    screen->setItem(episode("E102"));
    // Making the view is what starts the load; the view model is kept by the test.
    screen->view();
    auto model = screen->viewModel();
    // Waits, up to the run loop's limit of 20, until the request has reached the server and is
    // held there.
    ASSERT_TRUE(platform::RunLoop::main().runUntil(
        [] { return testing::StandInFixture::server().stalledRequestCount() == 1; }, 20));
    std::weak_ptr<PagedContentViewController> weakScreen = screen;
    screen.reset();
    // The pending load holds no strong reference to the screen, so dropping the test's pointer
    // frees it.
    EXPECT_TRUE(weakScreen.expired());
    // The stall is cleared before release so the held request gets a normal reply.
    testing::StandInFixture::server().clearRoute("GET", "/qx/NQV/catalog/productinfo/feature/E102");
    testing::StandInFixture::server().releaseStalledRequests();
    shell.settle();
    // The view model kept by the test still receives its items after the screen is gone.
    ASSERT_TRUE(model->items().has_value()) << "the view model still loads";
}

TEST_F(PagedContentViewControllerTest, OnlyAnEpisodeMakesAViewModel) {
    // A movie is not an episode, so no view model is made for it.
    EXPECT_EQ(PagedContentViewModel::initWithItemIdentifier(ItemIdentifier::itemIdentifierWithDataType("movie", "M500"),
                                                           shell.context),
              nullptr);
    auto screen = std::make_shared<PagedContentViewController>();
    screen->setContext(shell.context);
    screen->setItem(ItemIdentifier::itemIdentifierWithDataType("movie", "M500"));
    // Without a view model, making the screen's view fails a precondition.
    EXPECT_THROW(screen->view(), platform::PreconditionFailure);
}

}  // namespace
}  // namespace nqv
