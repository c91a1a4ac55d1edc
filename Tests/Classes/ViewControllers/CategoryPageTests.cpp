// The category page and its carousel against the stand-in's "Movies" entry: the order in which
// the page fills, a segment chosen while a list loads, the snap of the carousel row, the index
// strip's fade and jumps, taps on tiles and intents from the carousel; the carousel's wrap-around,
// an empty section, taps on a neighbour slide and the play request's path; the narrow page of a
// phone.

#include <gtest/gtest.h>

#include "Classes/Metrics/NQVMetrics.hpp"
#include "Classes/Metrics/VideoMetricsDetails.hpp"
#include "Classes/ViewControllers/TabletCarouselViewController.hpp"
#include "Classes/ViewControllers/WEVCategoryViewController.hpp"
#include "Classes/Views/CarouselFlowLayout.hpp"
#include "Classes/Views/SubCategoriesSectionHeader.hpp"
#include "Platform/Analytics/AnalyticsTracker.hpp"
#include "Platform/UIKit/Layer.hpp"
#include "Tests/Classes/ViewControllers/ShellHarness.hpp"
#include "Tests/Support/RecordingSelection.hpp"

namespace nqv {
namespace {

namespace ui = platform::ui;
using testing::ShellHarness;

using CategoryPageSelection = testing::RecordingSelection;

std::shared_ptr<WEVNavigationMenuItem> categoryPageEntry() {
    auto entry = std::make_shared<WEVNavigationMenuItem>();
    entry->setTitle(std::string("Movies"));
    entry->setViewType(std::string("category"));
    entry->setDataType(std::string("navigationMenuResponse"));
    entry->setIdentifier(std::string("movies"));
    entry->setUrl(platform::URL::fromString(testing::StandInFixture::urlFor("/qx/NQV/catalog/menu/MOVIES")));
    return entry;
}

// Pages open on a tablet unless a subclass passes another idiom, as PhoneCategoryPageTest does.
class CategoryPageTest : public ::testing::Test {
protected:
    explicit CategoryPageTest(platform::UserInterfaceIdiom idiom = platform::UserInterfaceIdiom::Pad) : shell(idiom) {}

    // Pushes a category page wired to the recording delegate, the shell's context and the ROOT
    // parent. Passing false skips the settle, so a test can look at the page while stalled
    // requests are still out.
    std::shared_ptr<WEVCategoryViewController> open(bool settle = true) {
        auto page = std::make_shared<WEVCategoryViewController>();
        page->setDelegate(selection);
        page->setContext(shell.context);
        page->setParentItem(parent);
        page->setItem(categoryPageEntry());
        shell.root->pushViewController(page);
        if (settle) this->settle();
        return page;
    }
    // Lays the window out only after the shell settles, so frames reflect what has loaded. The
    // final idle run carries out any work that the layout queued.
    void settle() {
        shell.settle();
        shell.window->layoutIfNeeded();
        platform::RunLoop::main().runUntilIdle();
    }
    // Runs queued work and transitions while a stalled request is still out (settle() would wait
    // for it).
    void pump() {
        // Four rounds of half a second each move the loop two seconds in all. Each round lays the
        // window out again, so the checks that follow see current sections without waiting for
        // held requests.
        auto& loop = platform::RunLoop::main();
        for (int round = 0; round < 4; ++round) {
            loop.runUntilIdle();
            loop.advance(0.5);
            loop.runUntilIdle();
            shell.window->layoutIfNeeded();
        }
    }
    // Section 1 is the grid. Its header holds the segmented control, and the cast yields null when
    // no such header is shown.
    std::shared_ptr<SubCategoriesSectionHeader> header(WEVCategoryViewController& page) {
        return std::dynamic_pointer_cast<SubCategoriesSectionHeader>(page.categoryView()->supplementaryViewForElementKind(
            ui::kCollectionElementKindSectionHeader, ui::IndexPath::forItem(0, 1)));
    }
    // Taps the segment that shows the title, through the control.
    void tapSegment(WEVCategoryViewController& page, const std::string& title) {
        // Segments are text layers inside the control's scroll view, laid out in content
        // coordinates. Subtracting the scroll offset turns a frame's centre into a point on the
        // control. For example, a midX of 500 with an offset of 200 is tapped at x 300.
        auto strip = header(page);
        ASSERT_TRUE(strip);
        auto& control = *strip->segmentedControl();
        for (const auto& layer : control.scrollView()->layer().sublayers()) {
            auto* text = dynamic_cast<ui::TextLayer*>(layer.get());
            if (!text || text->string() != title) continue;
            const ui::Rect frame = text->frame();
            const ui::Point offset = control.scrollView()->contentOffset();
            ui::TouchInput::tapAt(control, ui::Point{frame.midX() - offset.x, frame.midY() - offset.y});
            return;
        }
        FAIL() << "no segment shows " << title;
    }
    // Reads the first section of the view model as the grid's list. An entry without an identifier
    // counts as "", and there is no key at all when no model or section exists yet.
    static std::vector<std::string> keysOfGrid(const WEVCategoryViewController& page) {
        std::vector<std::string> keys;
        if (!page.viewModel() || page.viewModel()->sections().empty()) return keys;
        for (const auto& entry : page.viewModel()->sections().front()) keys.push_back(entry->identifier().value_or(""));
        return keys;
    }

    ShellHarness shell;
    // Records the plays and opens that the page passes up to its delegate, which the tap tests
    // inspect.
    std::shared_ptr<CategoryPageSelection> selection = std::make_shared<CategoryPageSelection>();
    ItemPtr parent = ItemIdentifier::itemIdentifierWithDataType("navigationMenuResponse", "ROOT");
};

// Both the genres menu and the category's list are held, so the page can be seen at each stage of
// filling.
TEST_F(CategoryPageTest, APageShowsTheCarouselRowThenTheSegmentsWithAnEmptyGridThenTheGrid) {
    auto& server = shell.standIn.server();
    server.stallRoute("GET", "/qx/NQV/catalog/menu/MOVIES_GENRES");
    server.stallRoute("GET", "/qx/NQV/catalog/productbrowse/category/MOVIES");
    auto page = open(false);
    // Sections appear as soon as the carousel row is known, before either held request answers.
    ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return !page->sections().empty(); }, 20));
    pump();
    EXPECT_EQ(page->categoryView()->numberOfSections(), 1) << "the carousel row alone";
    EXPECT_EQ(page->categoryView()->numberOfItemsInSection(0), 1);
    ASSERT_TRUE(page->carousel());

    // Releases what is held, but the list's route still stalls, so the grid's list stays out while
    // the segments arrive.
    server.releaseStalledRequests();
    ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return page->categories() != nullptr; }, 20));
    pump();
    EXPECT_EQ(page->categoryView()->numberOfSections(), 2);
    EXPECT_EQ(page->categoryView()->numberOfItemsInSection(1), 0) << "the grid waits for its list";
    auto strip = header(*page);
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip->segmentedControl()->sectionTitles(), (std::vector<std::string>{"ALL MOVIES", "DOCUMENTARIES", "A TO Z"}));
    EXPECT_EQ(strip->segmentedControl()->selectedSegmentIndex(), 0);

    // The stall is cleared before the release, so a request to this route made after this point is
    // not held again.
    server.clearRoute("GET", "/qx/NQV/catalog/productbrowse/category/MOVIES");
    server.releaseStalledRequests();
    settle();
    EXPECT_FALSE(page->isLoading());
    EXPECT_GT(page->categoryView()->numberOfItemsInSection(1), 0);
    EXPECT_EQ(page->sectionNameForMetrics(), "All Movies");
    EXPECT_EQ(page->metricsPathItems(), (PagePathParts{"Movies", "All Movies"}));
}

// Chooses "DOCUMENTARIES" while the "ALL MOVIES" list is still held, then lets that old load
// answer.
TEST_F(CategoryPageTest, ASegmentChosenWhileAListLoadsEmptiesTheGridAndShowsOnlyTheNewList) {
    auto& server = shell.standIn.server();
    server.stallRoute("GET", "/qx/NQV/catalog/productbrowse/category/MOVIES");
    auto page = open(false);
    ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return page->isLoading(); }, 20));
    pump();
    ASSERT_TRUE(page->isLoading());
    tapSegment(*page, "DOCUMENTARIES");
    EXPECT_EQ(page->currentIndex(), 1u);
    EXPECT_EQ(page->categoryView()->numberOfItemsInSection(1), 0) << "the grid empties at once";
    server.clearRoute("GET", "/qx/NQV/catalog/productbrowse/category/MOVIES");
    server.releaseStalledRequests();
    settle();
    EXPECT_FALSE(page->isLoading());
    const auto keys = keysOfGrid(*page);
    ASSERT_FALSE(keys.empty());
    // The grid shows exactly the documentaries list, so no entries from the withdrawn load were
    // mixed in.
    EXPECT_EQ(static_cast<long>(keys.size()), page->categoryView()->numberOfItemsInSection(1));
    EXPECT_EQ(page->sectionNameForMetrics(), "Documentaries");

    // The same list again, shown alone: the withdrawn load never lands.
    auto documentaries = keys;
    // Going to another segment and back must show the same documentaries list as before.
    tapSegment(*page, "ALL MOVIES");
    settle();
    tapSegment(*page, "DOCUMENTARIES");
    settle();
    EXPECT_EQ(keysOfGrid(*page), documentaries);
}

// On a tablet the carousel row is 480 points tall. Dragging 31 points from open closes it, while a
// drag ending 30 from either edge does not change the state. Ending at 449 from closed opens it.
// The order matters because each case starts in the state the previous one left, and case two
// leaves the offset at 450.
TEST_F(CategoryPageTest, ADragSnapsTheCarouselRowOpenOrClosed) {
    auto page = open();
    auto& grid = *page->categoryView();
    const double rowHeight = page->carousel()->view()->frame().height();
    ASSERT_DOUBLE_EQ(rowHeight, 480);
    struct Case {
        bool startOpen;
        double endAt;
        double restsAt;
        bool openAfter;
    };
    // In an order that passes from each state to the next.
    const Case cases[] = {
        {true, 31, rowHeight, false},
        {false, rowHeight - 30, rowHeight - 30, false},
        {false, rowHeight - 31, 0, true},
        {true, 30, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.endAt);
        ASSERT_EQ(page->carouselOpen(), c.startOpen);
        // A drag that comes to rest at the offset (a finger's drag loses its first points to
        // the pan's slop), then lifts.
        grid.setContentOffset(ui::Point{0, c.endAt});
        // Calls the delegate directly with no deceleration, as though the finger had lifted at
        // rest.
        page->scrollViewDidEndDragging(grid, false);
        EXPECT_DOUBLE_EQ(grid.contentOffset().y, c.endAt) << "the snap waits for the drag to end";
        settle();
        EXPECT_DOUBLE_EQ(grid.contentOffset().y, c.restsAt);
        EXPECT_EQ(page->carouselOpen(), c.openAfter);
    }
}

// The strip's alpha follows the offset as a share of the 480-point row: 0 at 0, 0.5 at 240, 1 at
// 480. It takes touches only once it is fully shown.
TEST_F(CategoryPageTest, TheIndexStripFadesInAsTheHeaderRisesAndJumpsToTheNextLetterWithEntries) {
    auto page = open();
    tapSegment(*page, "A TO Z");
    settle();
    auto& grid = *page->categoryView();
    auto& strip = *page->indexView();
    for (const auto& [offset, alpha] : {std::pair{0.0, 0.0}, std::pair{240.0, 0.5}, std::pair{480.0, 1.0}}) {
        SCOPED_TRACE(offset);
        grid.setContentOffset(ui::Point{0, offset});
        EXPECT_DOUBLE_EQ(strip.alpha(), alpha);
        EXPECT_EQ(strip.isUserInteractionEnabled(), alpha >= 1);
    }
    EXPECT_DOUBLE_EQ(page->indexTop(), 47) << "below the pinned header, the top guide counted once";
    EXPECT_DOUBLE_EQ(page->indexHeight(), grid.frame().height() - 47);

    // A letter without entries falls through to the next one that has some (the second letter
    // with entries when none is empty).
    const auto& mapping = page->indexMapping();
    // Looks for the first empty letter that is followed by one with entries. For example, with
    // counts [3,0,0,2] it touches letter 2 and lands on letter 3. When no letter fits, it touches
    // letter 1, which then lands on itself.
    std::size_t touched = mapping.size();
    for (std::size_t i = 0; i + 1 < mapping.size() && touched == mapping.size(); ++i) {
        if (mapping[i].empty() && !mapping[i + 1].empty()) touched = i;
    }
    if (touched == mapping.size()) touched = 1;
    std::size_t landing = touched;
    while (landing < mapping.size() && mapping[landing].empty()) ++landing;
    ASSERT_LT(landing, mapping.size());
    // Lays the window out first, so the label frames used for the touch are current.
    shell.window->layoutIfNeeded();
    const auto& label = *strip.indexLabels().at(touched);
    strip.setNewIndexForPoint(ui::Point{label.frame().midX(), label.frame().midY()});
    settle();
    ASSERT_EQ(strip.currentIndex(), touched);
    const auto& target = mapping[landing].front();
    const auto& list = page->viewModel()->sections().front();
    // Finds where the landing letter's first entry sits in the grid's list, matching by isEqual
    // rather than by pointer.
    const auto row = std::find_if(list.begin(), list.end(), [&](const auto& entry) { return entry->isEqual(*target); }) - list.begin();
    ASSERT_LT(static_cast<std::size_t>(row), list.size());
    auto cell = grid.layoutAttributesForItemAtIndexPath(ui::IndexPath::forItem(row, 1));
    ASSERT_TRUE(cell);
    EXPECT_NEAR(cell->frame().midY() - grid.contentOffset().y, grid.frame().height() / 2, 1) << "centred vertically";

    // Past the last letter with entries nothing moves.
    std::size_t last = mapping.size();
    while (last > 0 && mapping[last - 1].empty()) --last;
    if (last < mapping.size()) {
        const double before = grid.contentOffset().y;
        const auto& after = *strip.indexLabels().at(last);
        strip.setNewIndexForPoint(ui::Point{after.frame().midX(), after.frame().midY()});
        settle();
        EXPECT_DOUBLE_EQ(grid.contentOffset().y, before);
    }
}

// Entries in the grid are played from their image and opened from their text.
TEST_F(CategoryPageTest, TileTapsPlayOrOpenAndCarouselIntentsGoUpUnderFeatured) {
    auto page = open();
    auto& grid = *page->categoryView();
    ASSERT_GT(grid.numberOfItemsInSection(1), 0);
    // Scrolls past the 480-point carousel row, so the first tile is laid out and has a cell.
    grid.setContentOffset(ui::Point{0, 480});
    settle();
    auto tile = grid.cellForItemAtIndexPath(ui::IndexPath::forItem(0, 1));
    ASSERT_TRUE(tile);
    auto entry = page->getItemForIndexPath(ui::IndexPath::forItem(0, 1));
    ASSERT_TRUE(entry && entry->isPlayable());

    page->tappedImageForCell(*tile);
    ASSERT_EQ(selection->played.size(), 1u);
    EXPECT_EQ(selection->played[0], entry);
    EXPECT_FALSE(selection->lastPreview);
    // The play is recorded as coming from the browse grid, without a preview.
    EXPECT_EQ(selection->lastDetails->playLocation(), NQVMetricsVideoLocationBrowseGrid);
    page->tappedMetadataForCell(*tile);
    ASSERT_EQ(selection->opened.size(), 1u);
    EXPECT_EQ(selection->opened[0].second, page->item()) << "text taps open from the page's item";

    // The carousel's intents reach the page's delegate, and the page's views count as "Featured"
    // until it shows again.
    auto carousel = page->carousel();
    ASSERT_TRUE(carousel->viewModel() && !carousel->viewModel()->empty());
    auto slide = (*carousel->viewModel())[1];
    // A carousel intent goes up through the page. The page's metrics then name its section
    // "Featured" until viewWillAppear puts back the segment's name.
    page->itemSelected(slide->item(), carousel->parentItem());
    ASSERT_EQ(selection->opened.size(), 2u);
    EXPECT_EQ(selection->opened[1].first, slide->item());
    EXPECT_EQ(page->sectionNameForMetrics(), "Featured");
    page->viewWillAppear(false);
    EXPECT_EQ(page->sectionNameForMetrics(), "All Movies");
}

TEST_F(CategoryPageTest, TheCarouselWrapsAroundAndActsOnTheTappedSlideAtTheCentredPosition) {
    auto page = open();
    auto carousel = page->carousel();
    ASSERT_TRUE(carousel && carousel->viewModel());
    const auto slides = *carousel->viewModel();
    ASSERT_GE(slides.size(), 3u);
    const auto carouselPath = carousel->metricsPathItems().value_or(PagePathParts{});
    ASSERT_GE(carouselPath.size(), 2u);
    // The carousel's path ends with its host's title followed by its own entry, "Featured".
    EXPECT_EQ(PagePathParts(carouselPath.end() - 2, carouselPath.end()), (PagePathParts{"Movies", "Featured"}))
        << "the host's path, then the carousel's entry";

    // Three slides wrap around: the shown index 5 is slide 2.
    carousel->setViewModel(SlideViewModels(slides.begin(), slides.begin() + 3));
    settle();
    EXPECT_EQ(carousel->collectionView()->numberOfItemsInSection(0), 9);
    EXPECT_EQ(carousel->modelForIndexPath(ui::IndexPath::forItem(5, 0)), slides[2]);
    EXPECT_EQ(carousel->findCurrentPage(), 0);
    EXPECT_EQ(carousel->pageControl()->numberOfPages(), 3);

    // The neighbour right of the centre: slide 1 (the home page's series) opens, recorded at page 0.
    auto& tracked = platform::analytics::AnalyticsTracker::shared();
    // Clears earlier states, so the only state recorded is the one from this tap.
    tracked.clearTrackedStates();
    auto neighbour = carousel->collectionView()->cellForItemAtIndexPath(ui::IndexPath::forItem(4, 0));
    ASSERT_TRUE(neighbour);
    carousel->tappedImageForCell(*neighbour);
    ASSERT_EQ(selection->opened.size(), 1u);
    EXPECT_EQ(selection->opened[0].first, slides[1]->item());
    EXPECT_EQ(selection->opened[0].second, page->item()) << "opened from the carousel's parent";
    ASSERT_EQ(tracked.trackedStates().size(), 1u);
    // The position recorded is the current page, 0, not the index of the tapped neighbour.
    EXPECT_EQ(tracked.trackedStates()[0].contextData[kAssetPositionKey], 0);

    // The centred movie plays from its image and opens from its texts.
    auto centred = carousel->collectionView()->cellForItemAtIndexPath(ui::IndexPath::forItem(3, 0));
    ASSERT_TRUE(centred);
    ASSERT_TRUE(slides[0]->item()->isPlayable());
    carousel->tappedImageForCell(*centred);
    ASSERT_EQ(selection->played.size(), 1u);
    EXPECT_EQ(selection->lastDetails->playLocation(), NQVMetricsVideoLocationCarousel);
    EXPECT_FALSE(selection->lastDetails->isPreview());
    // A play from the carousel carries the carousel's whole metrics path.
    EXPECT_EQ(selection->lastDetails->pathParts(), std::optional<PageNameParts>(carouselPath));
    carousel->tappedMetadataForCell(*centred);
    ASSERT_EQ(selection->opened.size(), 2u);
    EXPECT_EQ(selection->opened[1].first, slides[0]->item());

    // No slides: no cells, no dots, page 0; no item clears at once.
    carousel->setViewModel(SlideViewModels{});
    settle();
    EXPECT_EQ(carousel->collectionView()->numberOfItemsInSection(0), 0);
    EXPECT_EQ(carousel->pageControl()->numberOfPages(), 0);
    EXPECT_EQ(carousel->findCurrentPage(), 0);
    carousel->setItem(nullptr);
    EXPECT_FALSE(carousel->viewModel());
}

// Runs the same page on a phone, where its width is under 800 points.
class PhoneCategoryPageTest : public CategoryPageTest {
protected:
    PhoneCategoryPageTest() : CategoryPageTest(platform::UserInterfaceIdiom::Phone) {}
};

TEST_F(PhoneCategoryPageTest, OnANarrowPageTheSlidesAndTilesFitTheWidth) {
    auto page = open();
    const double width = page->view()->bounds().width();
    ASSERT_LT(width, 800);
    auto carousel = page->carousel();
    ASSERT_TRUE(carousel);
    EXPECT_DOUBLE_EQ(carousel->layout()->itemSize().width, width - 40);
    // The slide is the width less 40, kept at 800:450, with 30 points added for the row. For
    // example, a width of 375 gives 335 × 450 / 800 + 30 = 218.4375.
    EXPECT_DOUBLE_EQ(page->carouselRowHeight(), (width - 40) * 450 / 800 + 30);
    auto tile = page->categoryView()->layoutAttributesForItemAtIndexPath(ui::IndexPath::forItem(0, 1));
    ASSERT_TRUE(tile);
    // Tiles stay clear of the index strip's width on the right-hand edge.
    EXPECT_LE(tile->frame().maxX(), width - WEVCategoryViewController::kIndexWidth);
}

}  // namespace
}  // namespace nqv
