// The tablet series screen against the stand-in's series: the season an item starts on, the grid
// of three tiles a row, the season strip (a pick of the shown season loads nothing), taps on the
// tiles, the detail-view reports and a series without seasons.

#include <gtest/gtest.h>

#include "Classes/Context/ApplicationContext.hpp"
#include "Classes/DataModels/SeasonDataModel.hpp"
#include "Classes/Metrics/NQVMetrics.hpp"
#include "Classes/Metrics/VideoMetricsDetails.hpp"
#include "Classes/ViewControllers/ItemSelectionDelegate.hpp"
#include "Classes/ViewControllers/Tablet/TabletSeriesViewController.hpp"
#include "Classes/Views/TabletSeriesHeader.hpp"
#include "Platform/Analytics/AnalyticsTracker.hpp"
#include "Platform/Dispatch/RunLoop.hpp"
#include "Platform/UIKit/AutoLayout.hpp"
#include "Platform/UIKit/TouchInput.hpp"
#include "Platform/UIKit/Window.hpp"
#include "Tests/Classes/Session/SessionTestEnvironment.hpp"

namespace nqv::session_testing {
namespace {

namespace ui = platform::ui;
using platform::analytics::AnalyticsTracker;

// Records the plays and opens the screen reports, so the tests can check them afterwards; the
// other delegate calls do nothing, and pushViewController hands back no screen.
class TabletSeriesSelection : public ItemSelectionDelegate {
public:
    // Each play is appended, but the preview flag and the details hold only the latest call's
    // values.
    void playVideo(const ItemPtr& item, bool preview, const std::shared_ptr<VideoMetricsDetails>& details) override {
        played.push_back(item);
        playPreview = preview;
        playDetails = details;
    }
    void playVideoForAsset(const std::shared_ptr<VideoAssetViewModel>&, bool, const std::shared_ptr<VideoMetricsDetails>&) override {}
    // The two vectors grow together, so opened[i] was opened from openedFrom[i].
    void itemSelected(const ItemPtr& item, const ItemPtr& from) override {
        opened.push_back(item);
        openedFrom.push_back(from);
    }
    void presentLoadingIndicatorWhileProcessingPromise(const NQVPromisePtr&) override {}
    ScreenPtr pushViewController(const ScreenPtr&) override { return nullptr; }
    void popToViewController(const ScreenPtr&, bool) override {}
    std::vector<ItemPtr> played;
    // This starts true, so a later EXPECT_FALSE shows that the screen really passed false.
    bool playPreview = true;
    std::shared_ptr<VideoMetricsDetails> playDetails;
    std::vector<ItemPtr> opened;
    std::vector<ItemPtr> openedFrom;
};

// Each test gets its own context, recorder and 1024x768 key window, and drives the screen through
// the helpers below.
class TabletSeriesScreenTest : public SessionTest {
protected:
    // Sets the delegate and the context before the item, then mounts the view and runs one
    // appearance; the screen it returns may still be loading.
    std::shared_ptr<TabletSeriesViewController> open(const ItemPtr& item) {
        auto screen = std::make_shared<TabletSeriesViewController>();
        screen->setDelegate(selection);
        screen->setContext(context);
        screen->setItem(item);
        window->addSubview(screen->view());
        // Pinned to the 1024-wide window, the screen's width is the one the grid test's frame
        // numbers depend on.
        ui::pinEdgesToSuperviewEdges(*screen->view());
        appear(*screen);
        return screen;
    }
    // Runs a whole appearance with no animation, as a container would; the tests call it again to
    // simulate coming back to the screen.
    static void appear(TabletSeriesViewController& screen) {
        screen.beginAppearanceTransition(true, ui::Animated::No);
        screen.endAppearanceTransition();
    }
    // Tests wait on this instead of a fixed delay: a season is chosen, no episode load is in
    // flight, and a season list exists.
    static bool episodesShown(TabletSeriesViewController& screen) {
        return screen.currentSeason() && !screen.isLoadingEpisodes() && screen.seasonViewModel();
    }
    // Lays out the root view and then the grid, then drains the main run loop, so that cells and
    // the header exist before anything queries them.
    static void layOut(TabletSeriesViewController& screen) {
        screen.view()->layoutIfNeeded();
        screen.collectionView()->layoutIfNeeded();
        platform::RunLoop::main().runUntilIdle();
    }
    // The header exists only after layout; the cast yields null if section 0's header is not a
    // TabletSeriesHeader, which callers assert against.
    static std::shared_ptr<TabletSeriesHeader> header(TabletSeriesViewController& screen) {
        layOut(screen);
        return std::dynamic_pointer_cast<TabletSeriesHeader>(
            screen.collectionView()->supplementaryViewForElementKind(ui::kCollectionElementKindSectionHeader, ui::IndexPath::forItem(0, 0)));
    }
    // Taps segment i of the header's strip where a finger would.
    static void tapSegment(TabletSeriesHeader& shown, std::size_t index) {
        // The point is the sum of the earlier widths plus half of this one, at half height; with
        // widths 80 and 80, index 1 gives x = 80 + 40 = 120.
        auto& strip = *shown.segmentedControl();
        const auto& widths = strip.segmentWidthsArray();
        // A failed ASSERT here returns only from this helper, so the calling test keeps running.
        ASSERT_LT(index, widths.size());
        double x = 0;
        for (std::size_t i = 0; i < index; ++i) x += widths[i];
        ui::TouchInput::tap(strip, ui::Point(x + widths[index] / 2, strip.bounds().height() / 2));
    }
    // Counts every tracked state since the last clear whose serialized context data contains
    // kAssetOrSeriesEvent anywhere.
    static long detailReports() {
        long count = 0;
        for (const auto& state : AnalyticsTracker::shared().trackedStates()) {
            if (state.contextData.dump().find(kAssetOrSeriesEvent) != std::string::npos) ++count;
        }
        return count;
    }
    std::shared_ptr<ApplicationContext> context = ApplicationContext::make();
    std::shared_ptr<TabletSeriesSelection> selection = std::make_shared<TabletSeriesSelection>();
    // Built once per fixture and made key, so the mounted screen is in a visible window.
    std::shared_ptr<ui::Window> window = [] {
        auto made = std::make_shared<ui::Window>(ui::Rect(0, 0, 1024, 768));
        made->makeKeyAndVisible();
        return made;
    }();
};

TEST_F(TabletSeriesScreenTest, ItemsOpenOnTheirSeason) {
    struct Case {
        const char* dataType;
        const char* key;
        unsigned season;
    };
    // A series opens at its first season, a season item at its own; a key the series does not
    // have opens at the first.
    for (const Case& c : {Case{"series", "S10", 1}, Case{"season", "B20", 2}, Case{"season", "B10", 1}}) {
        // The three cases share one body, so each failure is tagged with its key.
        SCOPED_TRACE(c.key);
        auto screen = open(ItemIdentifier::itemIdentifierWithDataType(c.dataType, c.key));
        ASSERT_TRUE(testing::runUntil([&] { return episodesShown(*screen); }));
        EXPECT_EQ(screen->currentSeason()->seasonNumber(), c.season);
        // An item opened directly serves as its own parent item.
        EXPECT_EQ(screen->parentItem(), screen->item());
        auto shown = header(*screen);
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->titleLabel()->text(), "Harbour Lights");
        EXPECT_EQ(shown->seasonLabel()->text(), "SEASON");
        EXPECT_EQ(shown->segmentedControl()->sectionTitles(), (std::vector<std::string>{"1", "2"}));
        // Segments count from 0 and seasons from 1, so season 2 should select segment 1.
        EXPECT_EQ(shown->segmentedControl()->selectedSegmentIndex(), static_cast<std::int64_t>(c.season) - 1);
        // Unmounted so that the next case's screen is the only one in the window.
        screen->view()->removeFromSuperview();
    }
}

TEST_F(TabletSeriesScreenTest, TheGridHoldsThreeTilesARowAt1024UnderTheHeader) {
    auto screen = open(ItemIdentifier::itemIdentifierWithDataType("series", "S10"));
    ASSERT_TRUE(testing::runUntil([&] { return episodesShown(*screen); }));
    // Four tiles from the season's entries, to see where the row breaks.
    auto list = screen->seasonViewModel();
    // This is a copy; it changes the screen only through setSections below.
    auto entries = list->sections().at(0);
    ASSERT_FALSE(entries.empty());
    while (entries.size() < 4) entries.push_back(entries.front());
    list->setSections({entries});
    // The grid must reload, because replacing the sections does not lay out the tiles again.
    screen->collectionView()->reloadData();
    layOut(*screen);
    auto& grid = *screen->collectionView();
    std::vector<ui::Rect> frames;
    for (long i = 0; i < 4; ++i) frames.push_back(grid.layoutAttributesForItemAtIndexPath(ui::IndexPath::forItem(i, 0))->frame());
    // Tiles measure 320x244; three of them take 960 points, and the right edge of the third must
    // stay at or left of 964.
    EXPECT_EQ(frames[0].size, (ui::Size{320, 244}));
    EXPECT_EQ(frames[0].minY(), 208) << "under the header";
    EXPECT_EQ(frames[1].minY(), frames[0].minY());
    EXPECT_EQ(frames[2].minY(), frames[0].minY());
    // Tile 3 starts exactly one tile height (244) lower, so the rows have no vertical gap.
    EXPECT_EQ(frames[3].minY(), frames[0].minY() + 244);
    EXPECT_EQ(frames[0].minX(), 0);
    EXPECT_EQ(frames[3].minX(), 0);
    EXPECT_LE(frames[2].maxX(), 1024 - 60) << "clear of the right-hand gutter";
}

TEST_F(TabletSeriesScreenTest, ASegmentPickLoadsThatSeasonAndTheShownOneLoadsNothing) {
    auto screen = open(ItemIdentifier::itemIdentifierWithDataType("series", "S10"));
    ASSERT_TRUE(testing::runUntil([&] { return episodesShown(*screen); }));
    auto shown = header(*screen);
    ASSERT_TRUE(shown);
    // Kept to compare identity: a new load installs a different list object.
    const auto firstList = screen->seasonViewModel();
    // Cleared so that the counts below reflect only the taps.
    AnalyticsTracker::shared().clearTrackedStates();

    // Segment 0 is season 1, which is already shown.
    tapSegment(*shown, 0);
    platform::RunLoop::main().runUntilIdle();
    EXPECT_FALSE(screen->isLoadingEpisodes()) << "the shown season again: nothing loads";
    EXPECT_EQ(screen->seasonViewModel(), firstList);
    EXPECT_EQ(detailReports(), 0);

    tapSegment(*shown, 1);
    // Waits for a different list object as well, since episodesShown alone is already true before
    // the tap.
    ASSERT_TRUE(testing::runUntil([&] { return episodesShown(*screen) && screen->seasonViewModel() != firstList; }));
    EXPECT_EQ(screen->currentSeason()->seasonNumber(), 2u);
    EXPECT_EQ(detailReports(), 1);
    // The header is fetched again after the reload, in case the old one is no longer the one
    // shown.
    auto again = header(*screen);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->segmentedControl()->selectedSegmentIndex(), 1);
    EXPECT_EQ(*again->currentSeason()->identifier(), "B20");
}

TEST_F(TabletSeriesScreenTest, TheLatestSeasonPickWins) {
    auto screen = open(ItemIdentifier::itemIdentifierWithDataType("series", "S10"));
    ASSERT_TRUE(testing::runUntil([&] { return episodesShown(*screen); }));
    // Three picks go out without the run loop draining between them; season 2 is both the first
    // pick and the last.
    screen->seasonSelected(2);
    screen->seasonSelected(1);
    screen->seasonSelected(2);
    ASSERT_TRUE(testing::runUntil([&] { return episodesShown(*screen) && screen->currentSeason()->seasonNumber() == 2; }));
    // An extra drain, so that any load from an earlier pick that still finishes would show up as
    // season 1.
    platform::RunLoop::main().runUntilIdle();
    EXPECT_EQ(screen->currentSeason()->seasonNumber(), 2u);
    EXPECT_EQ(*screen->currentlySelectedSeasonItem()->identifier(), "B20");
    // The strip lists only "1" and "2", so 3 names no season.
    screen->seasonSelected(3);
    platform::RunLoop::main().runUntilIdle();
    EXPECT_EQ(screen->currentSeason()->seasonNumber(), 2u) << "no third season: nothing changes";
}

TEST_F(TabletSeriesScreenTest, AnImageTapPlaysUnderTheSeasonPathAndATextTapOpens) {
    auto screen = open(ItemIdentifier::itemIdentifierWithDataType("season", "B20"));
    ASSERT_TRUE(testing::runUntil([&] { return episodesShown(*screen); }));
    layOut(*screen);
    // The cell is the view passed to the tap handlers, and the item is the model the delegate
    // should receive.
    auto tile = screen->collectionView()->cellForItemAtIndexPath(ui::IndexPath::forItem(0, 0));
    ASSERT_TRUE(tile);
    auto entry = screen->getItemForIndexPath(ui::IndexPath::forItem(0, 0));
    ASSERT_TRUE(entry && entry->isPlayable());

    // A tap on the text opens the entry with the screen's item as its origin, and never plays it.
    screen->tappedMetadataForCell(*tile);
    EXPECT_TRUE(selection->played.empty()) << "the text never plays";
    ASSERT_EQ(selection->opened.size(), 1u);
    EXPECT_EQ(selection->opened[0], entry);
    EXPECT_EQ(selection->openedFrom[0], screen->item());

    // A tap on the image plays the entry in full, not as a preview, and reports the browse grid as
    // the location.
    screen->tappedImageForCell(*tile);
    ASSERT_EQ(selection->played.size(), 1u);
    EXPECT_EQ(selection->played[0], entry);
    EXPECT_FALSE(selection->playPreview);
    ASSERT_TRUE(selection->playDetails);
    EXPECT_EQ(selection->playDetails->playLocation(), NQVMetricsVideoLocationBrowseGrid);
    ASSERT_TRUE(selection->playDetails->pathParts());
    const auto& path = *selection->playDetails->pathParts();
    ASSERT_GE(path.size(), 2u);
    // The metrics path ends with the series title followed by the season number.
    EXPECT_EQ(path[path.size() - 2], "Harbour Lights");
    EXPECT_EQ(path.back(), "2");
}

TEST_F(TabletSeriesScreenTest, ReturningToTheScreenReportsTheSeriesOnce) {
    auto screen = open(ItemIdentifier::itemIdentifierWithDataType("series", "S10"));
    ASSERT_TRUE(testing::runUntil([&] { return episodesShown(*screen); }));
    // Away under a pushed page, then back.
    screen->beginAppearanceTransition(false, ui::Animated::No);
    screen->endAppearanceTransition();
    AnalyticsTracker::shared().clearTrackedStates();
    appear(*screen);
    platform::RunLoop::main().runUntilIdle();
    // One detail report per return, while the episodes already shown are kept.
    EXPECT_EQ(detailReports(), 1);
    EXPECT_FALSE(screen->isLoadingEpisodes()) << "the series is not loaded again";
}

TEST_F(TabletSeriesScreenTest, ASeriesWithoutSeasonsLeavesAnEmptyGrid) {
    auto screen = open(ItemIdentifier::itemIdentifierWithDataType("series", "S11"));
    // episodesShown cannot be used here because no season ever loads; the test waits for the
    // series' season list to arrive instead.
    ASSERT_TRUE(testing::runUntil([&] { return screen->seriesViewModel() && screen->seriesViewModel()->seasons().has_value(); }));
    platform::RunLoop::main().runUntilIdle();
    EXPECT_FALSE(screen->currentSeason());
    // With no season the grid has no sections at all, not one empty section.
    EXPECT_EQ(screen->numberOfSectionsInCollectionView(*screen->collectionView()), 0);
    appear(*screen);  // a later appearance has no season to report and does not fail
    // With no season there is no metrics path either.
    EXPECT_EQ(screen->metricsPathItems(), std::nullopt);
}

}  // namespace
}  // namespace nqv::session_testing
