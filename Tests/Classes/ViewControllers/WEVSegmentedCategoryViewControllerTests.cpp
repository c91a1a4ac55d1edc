// The segmented category screen against the stand-in's "Kids" menu: titles and pages from the
// titled entries, the temporary segment, and swipe reports past the titles.

#include <gtest/gtest.h>

#include "Classes/Context/ApplicationContext.hpp"
#include "Classes/DataModels/WEVNavigationMenuItem.hpp"
#include "Classes/ViewControllers/ItemSelectionDelegate.hpp"
#include "Classes/ViewControllers/WEVSegmentedCategoryViewController.hpp"
#include "Platform/Dispatch/RunLoop.hpp"
#include "Platform/UIKit/AutoLayout.hpp"
#include "Tests/Classes/Session/SessionTestEnvironment.hpp"

namespace nqv::session_testing {
namespace {

namespace ui = platform::ui;

// Records what the screen hands up: items passed to itemSelected go into opened, and items the
// screen asks pages for go into asked; each page returned is a WEVMenuItemViewController holding
// the asked item, so a test can cast it back and read which entry it belongs to.
class SegmentedCategorySelection : public ItemSelectionDelegate {
public:
    void playVideo(const ItemPtr&, bool, const std::shared_ptr<VideoMetricsDetails>&) override {}
    void playVideoForAsset(const std::shared_ptr<VideoAssetViewModel>&, bool, const std::shared_ptr<VideoMetricsDetails>&) override {}
    // Only items the screen does not handle itself arrive here; the second test expects exactly
    // one, the movie.
    void itemSelected(const ItemPtr& item, const ItemPtr&) override { opened.push_back(item); }
    void presentLoadingIndicatorWhileProcessingPromise(const NQVPromisePtr&) override {}
    ScreenPtr pushViewController(const ScreenPtr&) override { return nullptr; }
    void popToViewController(const ScreenPtr&, bool) override {}
    // The parent argument is ignored, and every call builds a fresh page.
    ScreenPtr viewControllerForItem(const ItemPtr& item, const ItemPtr&) override {
        asked.push_back(item);
        auto page = std::make_shared<WEVMenuItemViewController>();
        page->setItem(item);
        return page;
    }
    std::vector<ItemPtr> opened;
    std::vector<ItemPtr> asked;
};

class SegmentedCategoryTest : public SessionTest {
protected:
    // Builds the "Kids" entry with the segmented view type and the KIDS menu URL of
    // StandInFixture, sets delegate and context before the item, and puts the screen's view,
    // pinned to all edges, into the 375 by 667 host so it lays out at that size.
    std::shared_ptr<WEVSegmentedCategoryViewController> open() {
        auto kids = std::make_shared<WEVNavigationMenuItem>();
        kids->setDataType(std::string("navigationMenuResponse"));
        kids->setViewType(std::string("segmented"));
        kids->setTitle(std::string("Kids"));
        kids->setUrl(platform::URL::fromString(testing::StandInFixture::urlFor("/qx/NQV/catalog/menu/KIDS")));
        auto screen = std::make_shared<WEVSegmentedCategoryViewController>();
        screen->setDelegate(selection);
        screen->setContext(context);
        screen->setItem(kids);
        host->addSubview(screen->view());
        ui::pinEdgesToSuperviewEdges(*screen->view());
        return screen;
    }
    std::shared_ptr<ApplicationContext> context = ApplicationContext::make();
    std::shared_ptr<SegmentedCategorySelection> selection = std::make_shared<SegmentedCategorySelection>();
    std::shared_ptr<ui::View> host = std::make_shared<ui::View>(ui::Rect(0, 0, 375, 667));
};

TEST_F(SegmentedCategoryTest, ASegmentOpensThePageOfTheEntryWhoseTitleItShows) {
    auto screen = open();
    // The menu arrives asynchronously; items() stays null until it is loaded.
    ASSERT_TRUE(testing::runUntil([&] { return screen->items() != nullptr; }));
    // Titles are shown upper-cased: the entry titled "A to Z" appears as "A TO Z".
    EXPECT_EQ(screen->segmentedControl()->sectionTitles(), (std::vector<std::string>{"CARTOONS", "A TO Z"}));
    // Two pages for two titles, although the menu holds an untitled entry between them.
    EXPECT_EQ(screen->numberOfPagesForPageViewController(*screen->pageController()), 2u);
    auto page = screen->viewControllerForIndex(*screen->pageController(), 1);
    auto menuPage = std::dynamic_pointer_cast<WEVMenuItemViewController>(page);
    ASSERT_TRUE(menuPage);
    EXPECT_EQ(menuPage->menuItem()->title(), "A to Z") << "not the untitled entry between them";
    EXPECT_FALSE(screen->viewControllerForIndex(*screen->pageController(), 2)) << "no temporary segment";
}

TEST_F(SegmentedCategoryTest, AMenuItemChosenInAPageBecomesTheTemporaryLastSegment) {
    auto screen = open();
    ASSERT_TRUE(testing::runUntil([&] { return screen->items() != nullptr; }));
    auto chosen = std::make_shared<WEVNavigationMenuItem>();
    chosen->setTitle(std::string("Harbour Lights"));
    chosen->setDataType(std::string("productBrowseResponse"));
    // A menu item chosen inside a page is not passed to the delegate but added as a third segment,
    // under its title as given and not upper-cased.
    screen->itemSelected(chosen, nullptr);
    // The segment and page updates are scheduled on the loop, so they are run before the checks.
    platform::RunLoop::main().runUntilIdle();
    EXPECT_EQ(screen->segmentedControl()->sectionTitles(), (std::vector<std::string>{"CARTOONS", "A TO Z", "Harbour Lights"}));
    EXPECT_EQ(screen->segmentedControl()->selectedSegmentIndex(), 2);
    EXPECT_EQ(screen->numberOfPagesForPageViewController(*screen->pageController()), 3u);
    EXPECT_TRUE(screen->temporarySegmentViewController());

    // A regular page drops the temporary title; a swipe report past the titles changes nothing.
    screen->viewControllerForIndex(*screen->pageController(), 0);
    // Asking for page 0 removes the temporary segment, leaving the two menu titles.
    EXPECT_EQ(screen->segmentedControl()->sectionTitles().size(), 2u);
    screen->didChangeToIndex(*screen->pageController(), 5);
    // Index 5 lies past every title, so the selected index stays below 2.
    EXPECT_LT(screen->segmentedControl()->selectedSegmentIndex(), 2);

    // A movie identifier is not a menu item, so itemSelected forwards it to the delegate; the
    // count of one also shows the earlier menu item stayed with the screen.
    auto movie = ItemIdentifier::itemIdentifierWithDataType("movie", "M500");
    screen->itemSelected(movie, nullptr);
    ASSERT_EQ(selection->opened.size(), 1u) << "other items go straight up";
}

}  // namespace
}  // namespace nqv::session_testing
