// The slideshow and its slides against the stand-in's home page: the "playable" setting, the page
// kept across lists, the page control, taps on a slide (image, bottom fifth, series), what the
// slideshow passes up and records, and where a slide's texts start on each device class.

#include <gtest/gtest.h>

#include "Classes/Metrics/NQVMetrics.hpp"
#include "Classes/Metrics/VideoMetricsDetails.hpp"
#include "Classes/ViewControllers/WEVSlideShowViewController.hpp"
#include "Classes/ViewControllers/WEVSlideViewController.hpp"
#include "Platform/Analytics/AnalyticsTracker.hpp"
#include "Tests/Classes/ViewControllers/ShellHarness.hpp"
#include "Tests/Classes/Views/ScopedLayoutMetrics.hpp"
#include "Tests/Support/RecordingSelection.hpp"

namespace nqv {
namespace {

namespace ui = platform::ui;
using testing::ShellHarness;
using testing::ScopedLayoutMetrics;

using SlideShowSelection = testing::RecordingSelection;

// Builds the menu entry that every slideshow screen here is opened with. The view type may carry a
// query such as "?playable=1", which the filter tests use to pick slides. Title, data type,
// identifier and URL stay fixed, so each screen loads the same landing response and lists can be
// compared across screens.
std::shared_ptr<WEVNavigationMenuItem> slideShowEntry(const std::string& viewType = "slideshow") {
    auto entry = std::make_shared<WEVNavigationMenuItem>();
    entry->setTitle(std::string("Highlights"));
    entry->setViewType(viewType);
    entry->setDataType(std::string("landingResponse"));
    entry->setIdentifier(std::string("HL"));
    entry->setUrl(platform::URL::fromString(testing::StandInFixture::urlFor("/qx/NQV/catalog/landing/W")));
    return entry;
}

class SlideShowScreenTest : public ::testing::Test {
protected:
    // The delegate and context are set before the item because setItem starts the load, and that
    // load's slides must reach the recording selection. The push and settle finish loading and
    // layout before the caller inspects the pager. from defaults to null, which gives the bare
    // "Featured" page path.
    std::shared_ptr<WEVSlideShowViewController> open(const ItemPtr& entry, const ItemPtr& from = nullptr) {
        auto screen = std::make_shared<WEVSlideShowViewController>();
        screen->setDelegate(selection);
        screen->setContext(shell.context);
        screen->setParentItem(from);
        screen->setItem(entry);
        shell.root->pushViewController(screen);
        shell.settle();
        return screen;
    }
    // Gives the slide the pager is showing. It is null when the pager holds no controllers, as
    // after an empty list, and also when the front controller is not a slide.
    static std::shared_ptr<WEVSlideViewController> shownSlide(WEVSlideShowViewController& screen) {
        const auto& pages = screen.pageViewController()->viewControllers();
        return pages.empty() ? nullptr : std::dynamic_pointer_cast<WEVSlideViewController>(pages.front());
    }
    // Reduces slides to their item identifiers in order, with a missing identifier becoming "", so
    // one EXPECT_EQ compares both the membership and the order of two lists.
    static std::vector<std::string> keysOf(const SlideViewModels& slides) {
        std::vector<std::string> keys;
        for (const auto& slide : slides) keys.push_back(slide->item()->identifier().value_or(""));
        return keys;
    }

    ShellHarness shell;
    // Collects every play and open the screen passes up. The screen holds it as its delegate, and
    // each test gets a fresh one.
    std::shared_ptr<SlideShowSelection> selection = std::make_shared<SlideShowSelection>();
};

// The unfiltered screen is the reference: each filtered screen must show exactly the reference
// slides whose isPlayable matches the setting, in reference order.
TEST_F(SlideShowScreenTest, ThePlayableSettingChoosesTheSlidesInTheirOrder) {
    auto all = open(slideShowEntry());
    ASSERT_TRUE(all->viewModel());
    const auto& slides = *all->viewModel();
    ASSERT_EQ(slides.size(), 8u) << "the home page's first section";
    EXPECT_EQ(all->pageControl()->numberOfPages(), 8);
    // For example, if reference slides 0, 2 and 5 are playable, then "playable=1" must list those
    // three in that order and "playable=0" the other five. The non-empty check keeps either case
    // from passing trivially on an empty list.
    for (bool playable : {true, false}) {
        SCOPED_TRACE(playable);
        auto screen = open(slideShowEntry(playable ? "slideshow?playable=1" : "slideshow?playable=0"));
        ASSERT_TRUE(screen->viewModel());
        std::vector<std::string> expected;
        for (const auto& slide : slides) {
            if (slide->item()->isPlayable() == playable) expected.push_back(slide->item()->identifier().value_or(""));
        }
        EXPECT_FALSE(expected.empty());
        EXPECT_EQ(keysOf(*screen->viewModel()), expected);
    }
}

TEST_F(SlideShowScreenTest, TheSwipedPageIsKeptForANewListAndAShorterListShowsItsLastSlide) {
    auto screen = open(slideShowEntry());
    ASSERT_TRUE(screen->viewModel());
    auto pager = screen->pageViewController();
    ASSERT_TRUE(shownSlide(*screen));
    // A leftward fling from x 300, moving 250 points at -2000 points per second. The assert shows
    // it advances exactly one page, from 0 to 1.
    ui::TouchInput::fling(*pager->view(), ui::Point{300, 200}, ui::Point{-250, 0}, ui::Point{-2000, 0});
    shell.settle();
    ASSERT_EQ(screen->currentPage(), 1u) << "a swipe turns one page";
    // Drives the pager's page-change callback directly. The screen's page and the page control
    // follow the last index reported.
    for (unsigned page : {2u, 3u}) screen->didChangeToIndex(*pager, page);
    EXPECT_EQ(screen->currentPage(), 3u);
    EXPECT_EQ(screen->pageControl()->currentPage(), 3);

    // Assigns a copy of the same list. The pager stays on page 3, and the shown slide is compared
    // by pointer to the new list's element 3.
    auto slides = *screen->viewModel();
    screen->setViewModel(slides);
    shell.settle();
    EXPECT_EQ(pager->currentPage(), 3u);
    EXPECT_EQ(shownSlide(*screen)->viewModel(), slides[3]) << "the new list's own slide";

    // With two slides, page 3 is out of range, so the pager falls back to the last index, 1.
    screen->setViewModel(SlideViewModels(slides.begin(), slides.begin() + 2));
    shell.settle();
    EXPECT_EQ(screen->pageControl()->numberOfPages(), 2);
    EXPECT_EQ(pager->currentPage(), 1u);
    EXPECT_EQ(shownSlide(*screen)->viewModel(), slides[1]);

    // An empty list leaves zero dots and no page controller at all.
    screen->setViewModel(SlideViewModels{});
    shell.settle();
    EXPECT_EQ(screen->pageControl()->numberOfPages(), 0);
    EXPECT_FALSE(shownSlide(*screen)) << "no slides, no page";
}

TEST_F(SlideShowScreenTest, ThePageControlTurnsThePagerAndLeavesTheSwipedPage) {
    auto screen = open(slideShowEntry());
    ASSERT_TRUE(screen->viewModel());
    // Moves only the dots to 3. The following tap at 75 % of the width lands on the right half and
    // advances the dots from 3 to 4.
    screen->pageControl()->setCurrentPage(3);
    const auto& dots = *screen->pageControl();
    ui::TouchInput::tap(*screen->pageControl(), ui::Point{dots.frame().width() * 0.75, dots.frame().height() / 2});
    shell.settle();
    EXPECT_EQ(dots.currentPage(), 4) << "a tap on the right half goes one page on";
    EXPECT_EQ(screen->pageViewController()->currentPage(), 4u);
    // The screen's own page counts only swipe changes, so a turn made through the page control
    // leaves it at 0.
    EXPECT_EQ(screen->currentPage(), 0u);
}

TEST_F(SlideShowScreenTest, ASlidePlaysFromItsImageAndOpensFromItsBottomFifth) {
    auto from = std::make_shared<WEVNavigationMenuItem>();
    from->setTitle(std::string("Movies"));
    auto screen = open(slideShowEntry(), from);
    auto slide = shownSlide(*screen);
    ASSERT_TRUE(slide);
    ASSERT_TRUE(slide->item()->isPlayable()) << "the home page starts with a movie";
    auto& tracked = platform::analytics::AnalyticsTracker::shared();
    // Clears the shared tracker so that only this test's taps are counted.
    tracked.clearTrackedStates();
    const double height = slide->view()->frame().height();
    const double x = slide->view()->frame().width() / 4;

    // The image covers the top 80 % of the slide. On a 500-point slide, this tap at y 400 plays,
    // and the next one at 405 opens.
    ui::TouchInput::tap(*slide->view(), ui::Point{x, height * 0.8});
    ASSERT_EQ(selection->played.size(), 1u) << "at 80 % the tap is on the image";
    EXPECT_EQ(selection->played[0], slide->item());
    EXPECT_FALSE(selection->lastPreview);
    EXPECT_EQ(selection->lastDetails->playLocation(), NQVMetricsVideoLocationCarousel);
    EXPECT_FALSE(selection->lastDetails->isPreview());
    EXPECT_TRUE(tracked.trackedStates().empty()) << "a play is passed up without a carousel choice";

    ui::TouchInput::tap(*slide->view(), ui::Point{x, height * 0.81});
    ASSERT_EQ(selection->opened.size(), 1u) << "at 81 % the tap is on the texts";
    EXPECT_EQ(selection->opened[0].first, slide->item());
    EXPECT_EQ(selection->opened[0].second, screen->item()) << "opened from the slideshow's entry";
    ASSERT_EQ(tracked.trackedStates().size(), 1u);
    // The tracked state joins the parent's title with "Featured". The asset position is 0 because
    // the first slide was tapped.
    EXPECT_EQ(tracked.trackedStates()[0].state, "Movies|Featured");
    EXPECT_EQ(tracked.trackedStates()[0].contextData[kAssetPositionKey], 0);
}

TEST_F(SlideShowScreenTest, ASeriesSlideOpensWhereverItIsTapped) {
    // With "playable=0", the first slide is a series. A tap at its centre, which on a movie would
    // hit the image, opens it instead of playing.
    auto screen = open(slideShowEntry("slideshow?playable=0"));
    auto slide = shownSlide(*screen);
    ASSERT_TRUE(slide);
    EXPECT_TRUE(slide->item()->isSeries());
    ui::TouchInput::tap(*slide->view(), ui::Point{slide->view()->frame().width() / 2, slide->view()->frame().height() / 2});
    ASSERT_EQ(selection->opened.size(), 1u);
    EXPECT_TRUE(selection->played.empty());
    EXPECT_EQ(selection->opened[0].second, screen->item());
}

TEST_F(SlideShowScreenTest, WithoutAParentThePagePathIsFeaturedAndNoItemClearsTheSlides) {
    auto screen = open(slideShowEntry());
    // With no parent item, the path has only "Featured", unlike the "Movies|Featured" state above.
    EXPECT_EQ(screen->metricsPathItems(), (PagePathParts{"Featured"}));
    ASSERT_TRUE(screen->viewModel());
    // Clearing the item drops the view model and resets the page control to zero pages.
    screen->setItem(nullptr);
    EXPECT_FALSE(screen->viewModel());
    EXPECT_EQ(screen->pageControl()->numberOfPages(), 0);
}

TEST(SlideScreenTest, TheTitleAndRatingStartAtTheDevicesMargin) {
    struct Case {
        platform::UserInterfaceIdiom idiom;
        ui::Size screen;
        double title;
        double rating;
    };
    // Expected minimum x of the title and rating labels per device class. The title sits 2 points
    // left of the rating on both phone (-2, 0) and pad (18, 20).
    for (const auto& c : {Case{platform::UserInterfaceIdiom::Phone, ScopedLayoutMetrics::kIPhone6, -2, 0},
                          Case{platform::UserInterfaceIdiom::Pad, ScopedLayoutMetrics::kIPad, 18, 20}}) {
        SCOPED_TRACE(c.title);
        // The shell and the layout metrics live for one iteration only, so the phone metrics are
        // restored before the pad case builds its screen.
        ShellHarness shell(c.idiom);
        ScopedLayoutMetrics metrics(c.screen);
        auto screen = std::make_shared<WEVSlideShowViewController>();
        screen->setContext(shell.context);
        screen->setItem(slideShowEntry());
        shell.root->pushViewController(screen);
        shell.settle();
        const auto& pages = screen->pageViewController()->viewControllers();
        ASSERT_FALSE(pages.empty());
        auto slide = std::dynamic_pointer_cast<WEVSlideViewController>(pages.front());
        ASSERT_TRUE(slide);
        // Forces layout on the slide so that the label frames reflect the metrics set for this
        // case.
        slide->view()->layoutIfNeeded();
        EXPECT_DOUBLE_EQ(slide->titleLabel()->frame().minX(), c.title);
        EXPECT_DOUBLE_EQ(slide->metaLabel()->frame().minX(), c.rating);
        ASSERT_TRUE(slide->titleLabel()->attributedText());
        EXPECT_FALSE(slide->titleLabel()->attributedText()->string().empty());
        EXPECT_EQ(slide->metricsPathItems(), (PagePathParts{"Featured"}));
    }
}

}  // namespace
}  // namespace nqv
