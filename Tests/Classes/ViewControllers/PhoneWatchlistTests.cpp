// The phone watchlist against the stand-in: the viewer's list, deleting one entry, Clear All.

#include <gtest/gtest.h>

#include "Classes/ViewControllers/Phone/PhoneWatchlistViewController.hpp"
#include "Classes/DataModels/WEVNavigationMenuItem.hpp"
#include "Platform/UIKit/AlertCenter.hpp"
#include "Tests/Classes/ViewControllers/ShellHarness.hpp"
#include "Tools/StandIn/SessionServices.hpp"

namespace nqv {
namespace {

using testing::ShellHarness;
using testing::StandInFixture;
namespace ui = platform::ui;

// Opens the watchlist as a menu choice with kViewTypeWatchlist, then takes the top of the root's
// top navigation stack. The result is null if another screen is there.
std::shared_ptr<PhoneWatchlistViewController> phoneWatchlistOpen(ShellHarness& shell) {
    auto item = std::make_shared<WEVNavigationMenuItem>();
    item->setViewType(std::string(kViewTypeWatchlist));
    item->setTitle(std::string("Watchlist"));
    shell.root->itemSelected(item, nullptr);
    shell.settle();
    return std::dynamic_pointer_cast<PhoneWatchlistViewController>(shell.root->topNavigationController().topViewController());
}

// Signed out there is no list at all, the empty message is fully shown and the edit button is off.
TEST(PhoneWatchlist, SignedOutShowsTheEmptyMessage) {
    ShellHarness shell;
    auto screen = phoneWatchlistOpen(shell);
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->watchlistItems());
    EXPECT_DOUBLE_EQ(screen->noItemsMessage()->alpha(), 1);
    EXPECT_FALSE(screen->editButton()->isEnabled());
}

TEST(PhoneWatchlist, DeletesOneEntryThenClearsTheRest) {
    ShellHarness shell;
    testing::signInWithStoredToken(*shell.context);
    auto screen = phoneWatchlistOpen(shell);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->watchlistItems());
    // The signed-in viewer U1 starts with two entries on the service.
    ASSERT_EQ(screen->watchlistItems()->size(), 2u);
    EXPECT_TRUE(screen->editButton()->isEnabled());

    // Commits a delete for row 0 as the table calls it. The screen drops the row and the service
    // keeps only OE201.
    screen->commitEditingStyle(*screen->tableView(), ui::TableViewCellEditingStyle::Delete, ui::IndexPath::forRow(0, 0));
    shell.settle();
    EXPECT_EQ(screen->watchlistItems()->size(), 1u);
    EXPECT_EQ(StandInFixture::server().sessionServices().watchlistFor("U1"), std::vector<std::string>{"OE201"});

    // Clear All runs while editing; afterwards the screen leaves editing and shows the empty
    // message.
    screen->setEditing(true, ui::Animated::No);
    screen->deleteEntireWatchlist();
    shell.settle();
    EXPECT_TRUE(screen->watchlistItems()->empty());
    EXPECT_TRUE(StandInFixture::server().sessionServices().watchlistFor("U1").empty());
    EXPECT_FALSE(screen->isEditing());
    EXPECT_DOUBLE_EQ(screen->noItemsMessage()->alpha(), 1);
}

TEST(PhoneWatchlist, ClearAllKeepsWhatTheReplyDoesNotConfirm) {
    ShellHarness shell;
    testing::signInWithStoredToken(*shell.context);
    auto screen = phoneWatchlistOpen(shell);
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->watchlistItems()->size(), 2u);
    // The service confirms only one of the two keys.
    StandInFixture::replyWith("POST", "/qx/NQV/user/U1/watchlist/update",
                              R"({"response":{"responseType":"OK","returnCode":0,"serverVersion":3,"body":{"@xsi.type":"trayItemResponse","offeringTkey":"OM500"}}})");
    // Clear All asks for both keys, but the forced reply names only OM500. Only that entry goes,
    // and OE201 stays on screen.
    screen->deleteEntireWatchlist();
    shell.settle();
    ASSERT_EQ(screen->watchlistItems()->size(), 1u);
    EXPECT_EQ(screen->watchlistItems()->front()->offeringTKey().value_or(""), "OE201");
}

}  // namespace
}  // namespace nqv
