// The tablet watchlist against the stand-in: the viewer's tiles, edit mode with its badges, one
// removal, Clear All, and a failed removal; the stand-in's list is checked after each change.

#include <gtest/gtest.h>

#include "Classes/DataModels/WEVNavigationMenuItem.hpp"
#include "Classes/ViewControllers/Tablet/TabletWatchlistViewController.hpp"
#include "Classes/Views/WEVAggregateCollectionViewCell.hpp"
#include "Platform/UIKit/AlertCenter.hpp"
#include "Platform/UIKit/NavigationItem.hpp"
#include "Tests/Classes/ViewControllers/ShellHarness.hpp"
#include "Tools/StandIn/SessionServices.hpp"

namespace nqv {
namespace {

using testing::ShellHarness;
using testing::StandInFixture;
namespace ui = platform::ui;

// Routes a menu entry of the watchlist view type through the shell root, as a menu tap would,
// settles, and returns the top screen, or null if it is some other class.
std::shared_ptr<TabletWatchlistViewController> tabletWatchlistOpen(ShellHarness& shell) {
    auto item = std::make_shared<WEVNavigationMenuItem>();
    item->setViewType(std::string(kViewTypeWatchlist));
    item->setTitle(std::string("Watchlist"));
    shell.root->itemSelected(item, nullptr);
    shell.settle();
    return std::dynamic_pointer_cast<TabletWatchlistViewController>(shell.root->topNavigationController().topViewController());
}

std::vector<std::string> tabletWatchlistButtonTitles(const std::vector<std::shared_ptr<ui::BarButtonItem>>& items) {
    std::vector<std::string> titles;
    // Untitled items show as "(system)" or "?", so a failed comparison still shows what kind of
    // item was there.
    for (const auto& item : items) titles.push_back(item->title().value_or(item->systemItem() ? "(system)" : "?"));
    return titles;
}

// Null when the tile is not laid out or is some other cell class.
std::shared_ptr<WEVAggregateCollectionViewCell> tabletWatchlistTile(TabletWatchlistViewController& screen, long item) {
    return std::dynamic_pointer_cast<WEVAggregateCollectionViewCell>(
        screen.collectionView()->cellForItemAtIndexPath(ui::IndexPath::forItem(item, 0)));
}

// Without sign-in the list stays unset, the empty view replaces the grid, and Edit cannot be
// pressed.
TEST(TabletWatchlist, SignedOutShowsTheEmptyStateWithEditOff) {
    ShellHarness shell(platform::UserInterfaceIdiom::Pad);
    auto screen = tabletWatchlistOpen(shell);
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->watchlistItems());
    EXPECT_DOUBLE_EQ(screen->noItemsView()->alpha(), 1);
    EXPECT_DOUBLE_EQ(screen->collectionView()->alpha(), 0);
    EXPECT_EQ(screen->noItemsMessage()->text(), "No items in your watchlist");
    EXPECT_FALSE(screen->editButton()->isEnabled());
}

TEST(TabletWatchlist, EditModeRemovesOneTileThenClearsTheRest) {
    ShellHarness shell(platform::UserInterfaceIdiom::Pad);
    // Signing in first lets the screen load user U1's two entries from the test server.
    testing::signInWithStoredToken(*shell.context);
    auto screen = tabletWatchlistOpen(shell);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->watchlistItems());
    ASSERT_EQ(screen->watchlistItems()->size(), 2u);
    // Expected tile size on the pad: 384 wide, 260 high.
    EXPECT_DOUBLE_EQ(screen->itemWidth(), 384);
    EXPECT_DOUBLE_EQ(screen->itemHeight(), 260);
    EXPECT_TRUE(screen->editButton()->isEnabled());
    EXPECT_EQ(screen->navigationItem().rightBarButtonItems().front(), screen->editButton());
    auto tile = tabletWatchlistTile(*screen, 0);
    ASSERT_NE(tile, nullptr);
    ASSERT_NE(tile->deleteButton(), nullptr);
    // The badge exists on every tile but stays hidden outside edit mode.
    EXPECT_TRUE(tile->deleteButton()->isHidden());

    // Outside edit mode a badge does nothing.
    screen->tappedDeleteForCell(*tile);
    shell.settle();
    EXPECT_EQ(screen->watchlistItems()->size(), 2u);

    // Edit mode shows the badges and swaps the bar buttons: Clear All on the left, Done on the
    // right.
    screen->setEditing(true, ui::Animated::No);
    EXPECT_FALSE(tile->deleteButton()->isHidden());
    EXPECT_EQ(tabletWatchlistButtonTitles(screen->navigationItem().leftBarButtonItems()), std::vector<std::string>{"Clear All"});
    EXPECT_EQ(tabletWatchlistButtonTitles(screen->navigationItem().rightBarButtonItems()), std::vector<std::string>{"Done"});
    ui::TouchInput::tap(*tile->deleteButton());
    shell.settle();
    ASSERT_EQ(screen->watchlistItems()->size(), 1u);
    EXPECT_EQ(screen->collectionView()->numberOfItemsInSection(0), 1);
    // The server's list now holds only OE201, so tile 0 held the other entry.
    EXPECT_EQ(StandInFixture::server().sessionServices().watchlistFor("U1"), std::vector<std::string>{"OE201"});
    // A single removal leaves edit mode on.
    EXPECT_TRUE(screen->isEditing());

    // Clear All only asks first; the list empties after the YES on the WARNING alert.
    screen->clearAllPressed();
    ASSERT_NE(ui::AlertCenter::shared().visibleAlert(), nullptr);
    EXPECT_EQ(ui::AlertCenter::shared().visibleAlert()->title(), "WARNING");
    ui::AlertCenter::shared().tapButton("YES");
    shell.settle();
    EXPECT_TRUE(screen->watchlistItems()->empty());
    EXPECT_TRUE(StandInFixture::server().sessionServices().watchlistFor("U1").empty());
    // Once the list is empty, edit mode ends, Edit is turned off and back in its place, and the
    // empty view shows again.
    EXPECT_FALSE(screen->isEditing());
    EXPECT_FALSE(screen->editButton()->isEnabled());
    EXPECT_EQ(screen->navigationItem().rightBarButtonItems().front(), screen->editButton());
    EXPECT_DOUBLE_EQ(screen->noItemsView()->alpha(), 1);
}

TEST(TabletWatchlist, AFailedClearAllKeepsEverythingAndSaysSo) {
    ShellHarness shell(platform::UserInterfaceIdiom::Pad);
    testing::signInWithStoredToken(*shell.context);
    auto screen = tabletWatchlistOpen(shell);
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->watchlistItems()->size(), 2u);
    screen->setEditing(true, ui::Animated::No);
    // Every update POST for U1 now fails.
    StandInFixture::server().failRoute("POST", "/qx/NQV/user/U1/watchlist/update");
    // Called directly, so no confirmation alert comes up first.
    screen->deleteEntireWatchlist();
    shell.settle();
    // After the failure nothing is removed, on the screen or on the server, edit mode stays on,
    // and an "API error" alert is shown.
    EXPECT_EQ(screen->watchlistItems()->size(), 2u);
    EXPECT_TRUE(screen->isEditing());
    ASSERT_NE(ui::AlertCenter::shared().visibleAlert(), nullptr);
    EXPECT_EQ(ui::AlertCenter::shared().visibleAlert()->title(), "API error");
    EXPECT_EQ(StandInFixture::server().sessionServices().watchlistFor("U1").size(), 2u);
}

TEST(TabletWatchlist, ClearAllKeepsWhatTheReplyDoesNotConfirm) {
    ShellHarness shell(platform::UserInterfaceIdiom::Pad);
    testing::signInWithStoredToken(*shell.context);
    auto screen = tabletWatchlistOpen(shell);
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->watchlistItems()->size(), 2u);
    // The fixed reply's body names only the offering OM500.
    StandInFixture::replyWith("POST", "/qx/NQV/user/U1/watchlist/update",
                              R"({"response":{"responseType":"OK","returnCode":0,"serverVersion":3,"body":{"@xsi.type":"trayItemResponse","offeringTkey":"OM500"}}})");
    // Edit mode is off here; the call works without it.
    screen->deleteEntireWatchlist();
    shell.settle();
    // Afterwards only OE201 is left, on the screen as well as in the grid.
    ASSERT_EQ(screen->watchlistItems()->size(), 1u);
    EXPECT_EQ(screen->watchlistItems()->front()->offeringTKey().value_or(""), "OE201");
    EXPECT_EQ(screen->collectionView()->numberOfItemsInSection(0), 1);
}

TEST(TabletWatchlist, ATitleTapOpensTheEntryAndEditModeIgnoresIt) {
    ShellHarness shell(platform::UserInterfaceIdiom::Pad);
    testing::signInWithStoredToken(*shell.context);
    auto screen = tabletWatchlistOpen(shell);
    ASSERT_NE(screen, nullptr);
    auto tile = tabletWatchlistTile(*screen, 0);
    ASSERT_NE(tile, nullptr);
    screen->setEditing(true, ui::Animated::No);
    // In edit mode a title tap pushes nothing, so the watchlist stays on top.
    screen->tappedMetadataForCell(*tile);
    shell.settle();
    EXPECT_EQ(shell.root->topNavigationController().topViewController(), screen);
    screen->setEditing(false, ui::Animated::No);
    screen->tappedMetadataForCell(*tile);
    shell.settle();
    // Outside edit mode the same tap pushes the asset details screen.
    EXPECT_EQ(ShellHarness::topClass(shell.root->topNavigationController()), "TabletAssetDetailsViewController");
}

}  // namespace
}  // namespace nqv
