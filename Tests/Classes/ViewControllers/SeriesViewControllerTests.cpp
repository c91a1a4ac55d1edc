// The phone series screen against the stand-in's series: the season an item starts on, the header,
// the episode rows, and that the latest season pick wins.

#include <gtest/gtest.h>

#include "Classes/Context/ApplicationContext.hpp"
#include "Classes/DataModels/SeasonDataModel.hpp"
#include "Classes/ViewControllers/ItemSelectionDelegate.hpp"
#include "Classes/ViewControllers/Phone/SeriesViewController.hpp"
#include "Classes/Views/PhoneSeriesHeader.hpp"
#include "Platform/Dispatch/RunLoop.hpp"
#include "Platform/UIKit/AutoLayout.hpp"
#include "Platform/UIKit/Window.hpp"
#include "Tests/Classes/Session/SessionTestEnvironment.hpp"

namespace nqv::session_testing {
namespace {

namespace ui = platform::ui;

// Tests SeriesViewController on a bare 375 by 667 host view, with no navigation stack, feeding it
// season and series items and a context from ApplicationContext::make(). SeriesScreenSelection
// implements ItemSelectionDelegate by recording played and selected items, ignoring the other
// calls, and pushing nothing. open() sets the delegate, context and item before the view is added
// and taken through an appearance transition. The tests then wait on episodesShown, which is true
// once a season is current, no episode load is pending, and a season view model exists.
class SeriesScreenSelection : public ItemSelectionDelegate {
public:
    void playVideo(const ItemPtr& item, bool, const std::shared_ptr<VideoMetricsDetails>&) override { played.push_back(item); }
    void playVideoForAsset(const std::shared_ptr<VideoAssetViewModel>&, bool, const std::shared_ptr<VideoMetricsDetails>&) override {}
    void itemSelected(const ItemPtr& item, const ItemPtr&) override { opened.push_back(item); }
    void presentLoadingIndicatorWhileProcessingPromise(const NQVPromisePtr&) override {}
    ScreenPtr pushViewController(const ScreenPtr&) override { return nullptr; }
    void popToViewController(const ScreenPtr&, bool) override {}
    std::vector<ItemPtr> played;
    std::vector<ItemPtr> opened;
};

class SeriesScreenTest : public SessionTest {
protected:
    std::shared_ptr<SeriesViewController> open(const ItemPtr& item) {
        auto screen = std::make_shared<SeriesViewController>();
        // The delegate, context and item are all set before the view is loaded and appears.
        screen->setDelegate(selection);
        screen->setContext(context);
        screen->setItem(item);
        host->addSubview(screen->view());
        ui::pinEdgesToSuperviewEdges(*screen->view());
        // The appearance is run by hand and unanimated, since the screen sits in no navigation
        // controller.
        screen->beginAppearanceTransition(true, ui::Animated::No);
        screen->endAppearanceTransition();
        return screen;
    }
    static bool episodesShown(SeriesViewController& screen) {
        return screen.currentSeason() && !screen.isLoadingEpisodes() && screen.seasonViewModel();
    }
    std::shared_ptr<PhoneSeriesHeader> header(SeriesViewController& screen) {
        // Row 0 of section 0 is the series header; the cast gives null if that cell is not a
        // PhoneSeriesHeader.
        auto cell = screen.cellForRowAtIndexPath(*screen.tableView(), ui::IndexPath::forRow(0, 0));
        return std::dynamic_pointer_cast<PhoneSeriesHeader>(cell);
    }
    std::shared_ptr<ApplicationContext> context = ApplicationContext::make();
    std::shared_ptr<SeriesScreenSelection> selection = std::make_shared<SeriesScreenSelection>();
    std::shared_ptr<ui::View> host = std::make_shared<ui::View>(ui::Rect(0, 0, 375, 667));
};

TEST_F(SeriesScreenTest, ASeasonItemStartsOnThatSeasonUnderItsSeriesHeader) {
    auto screen = open(ItemIdentifier::itemIdentifierWithDataType("season", "B20"));
    ASSERT_TRUE(testing::runUntil([&] { return episodesShown(*screen); }));
    // The season item B20 opens on season 2 of a series with two seasons.
    EXPECT_EQ(screen->currentSeason()->seasonNumber(), 2u);
    EXPECT_EQ(screen->seriesViewModel()->numberOfSeasons(), 2);
    EXPECT_EQ(screen->metricsPathItems(), (PagePathParts{"Harbour Lights", "2"}));
    auto row = header(*screen);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->seriesTitle()->text(), "Harbour Lights");
    // A no-break space joins SEASON and the number.
    EXPECT_EQ(row->currentSeason()->text(), "SEASON\u00A02");
    EXPECT_TRUE(row->moreThanOneSeason());
    // The expand image is visible because the series has more than one season.
    EXPECT_EQ(row->seasonExpandImage()->alpha(), 1);
    // Section 0 holds the header row alone, and section 1 holds the episodes.
    EXPECT_EQ(screen->numberOfSectionsInTableView(*screen->tableView()), 2);
    EXPECT_EQ(screen->numberOfRowsInSection(*screen->tableView(), 0), 1);
    EXPECT_GT(screen->numberOfRowsInSection(*screen->tableView(), 1), 0);
    // For a season item, the parent item is the item itself.
    EXPECT_EQ(screen->parentItem(), screen->item());
}

TEST_F(SeriesScreenTest, TheLatestSeasonPickWins) {
    auto screen = open(ItemIdentifier::itemIdentifierWithDataType("series", "S10"));
    ASSERT_TRUE(testing::runUntil([&] { return episodesShown(*screen); }));
    EXPECT_EQ(screen->currentSeason()->seasonNumber(), 1u) << "a series starts on its first season";
    // Three picks are made in a row; once they settle, the last pick, season 2, is current.
    screen->seasonSelected(2);
    screen->seasonSelected(1);
    screen->seasonSelected(2);
    platform::RunLoop::main().runUntilIdle();
    ASSERT_TRUE(testing::runUntil([&] { return episodesShown(*screen); }));
    EXPECT_EQ(screen->currentSeason()->seasonNumber(), 2u);
    // Season 2 is the season item B20.
    EXPECT_EQ(*screen->currentlySelectedSeasonItem()->identifier(), "B20");
    screen->seasonSelected(3);
    // This is checked at once, without running the loop.
    EXPECT_EQ(screen->currentSeason()->seasonNumber(), 2u) << "no third season: nothing changes";
}

TEST_F(SeriesScreenTest, TheSeasonPickerListsTheSeasonsWithTheCurrentOneHighlighted) {
    auto window = std::make_shared<ui::Window>(ui::Rect(0, 0, 375, 667));
    window->makeKeyAndVisible();
    auto screen = open(ItemIdentifier::itemIdentifierWithDataType("season", "B20"));
    ASSERT_TRUE(testing::runUntil([&] { return episodesShown(*screen); }));
    // A key window was made visible first because the picker's view is added to that window.
    screen->seasonSelectorTapped();
    ASSERT_TRUE(screen->seasonSelectionVC());
    EXPECT_EQ(screen->seasonSelectionVC()->optionTitles(), (std::vector<std::string>{"Season\u00A01", "Season\u00A02"}));
    // Index 1 is season 2, the season the screen opened on.
    EXPECT_EQ(screen->seasonSelectionVC()->optionIndex(), 1);
    EXPECT_EQ(screen->seasonSelectionVC()->view()->superview(), window.get());
    // The picker's view is removed so it does not stay on the window.
    screen->seasonSelectionVC()->view()->removeFromSuperview();
}

}  // namespace
}  // namespace nqv::session_testing
