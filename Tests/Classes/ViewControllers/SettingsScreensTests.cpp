// The settings list and the tablet settings split view against the stand-in's settings menu: the
// groups for a signed-in and a signed-out viewer, the version row, choosing rows, signing out
// (asked first; every stored credential goes and the home screen is signed out), the row lookup
// by view type, and on a tablet the right column, the PIN pad hand-off and "Done".

#include <gtest/gtest.h>

#include "Classes/NQVNetworking/NQVCookieManager.hpp"
#include "Classes/Session/ProviderLoginCredentials.hpp"
#include "Classes/ViewControllers/ParentalControlsViewController.hpp"
#include "Classes/ViewControllers/PasscodeViewController.hpp"
#include "Classes/ViewControllers/PasscodeViewModel.hpp"
#include "Classes/ViewControllers/SettingsFormViewController.hpp"
#include "Classes/ViewControllers/TabletSettingsViewController.hpp"
#include "Platform/Net/CookieJar.hpp"
#include "Platform/UIKit/TableViewCell.hpp"
#include "Tests/Classes/ViewControllers/ShellHarness.hpp"

namespace nqv {
namespace {

using platform::UserInterfaceIdiom;
using platform::ui::IndexPath;
using testing::ShellHarness;
using testing::StandInFixture;
namespace ui = platform::ui;

std::shared_ptr<WEVNavigationMenuItem> settingsMenuEntry() {
    auto entry = std::make_shared<WEVNavigationMenuItem>();
    entry->setTitle(std::string("Settings"));
    entry->setViewType(std::string("settings"));
    entry->setDataType(std::string("navigationMenuResponse"));
    entry->setUrl(platform::URL::fromString(StandInFixture::urlFor("/qx/NQV/catalog/menu/SETTINGS")));
    return entry;
}

// "Header: row, row" per section, as the list shows them.
std::vector<std::string> settingsRowsOf(SettingsFormViewController& list) {
    // Builds one string per section: the header (an empty string when there is none), a colon,
    // then the row texts, with a space before the first and ", " between the rest. For example,
    // the signed-out Account section with its single row gives "Account: Sign In".
    std::vector<std::string> sections;
    auto& table = *list.settingsTableView();
    for (long section = 0; section < list.numberOfSectionsInTableView(table); ++section) {
        std::string text = list.titleForHeaderInSection(table, section).value_or("") + ":";
        for (long row = 0; row < list.numberOfRowsInSection(table, section); ++row) {
            // Asks the list, as the data source, for each cell rather than asking the table, so
            // rows below the visible area are read without scrolling (tapRow has to scroll because
            // it asks the table).
            text += (row ? ", " : " ") + list.cellForRowAtIndexPath(table, IndexPath::forRow(row, section))->textLabel()->text();
        }
        sections.push_back(text);
    }
    return sections;
}

// Scans sections, then rows, in order and returns the first row whose entry has this exact title.
// It matches on the model entry from entryAt, not the cell label, and returns nullopt when no row
// matches.
std::optional<IndexPath> settingsRowTitled(SettingsFormViewController& list, const std::string& title) {
    auto& table = *list.settingsTableView();
    for (long section = 0; section < list.numberOfSectionsInTableView(table); ++section) {
        for (long row = 0; row < list.numberOfRowsInSection(table, section); ++row) {
            auto entry = list.entryAt(IndexPath::forRow(row, section));
            // Rows that have no entry are passed over instead of being dereferenced.
            if (entry && entry->title() == title) return IndexPath::forRow(row, section);
        }
    }
    return std::nullopt;
}

// Each test gets a new ShellHarness from this constructor, on the phone idiom unless a subclass
// passes another one. Members are built before the constructor body, so the shell is on screen
// before a test runs.
class SettingsScreensTest : public ::testing::Test {
protected:
    explicit SettingsScreensTest(UserInterfaceIdiom idiom = UserInterfaceIdiom::Phone) : shell(idiom) {}

    // Selects Settings the way the root's menu would, settles, and casts the top screen to the
    // list. On a tablet the cast gives null, which is why TabletSettingsTest has its own
    // openTablet.
    std::shared_ptr<SettingsFormViewController> openList() {
        shell.root->itemSelected(settingsMenuEntry(), nullptr);
        shell.settle();
        auto list = std::dynamic_pointer_cast<SettingsFormViewController>(shell.root->topViewController());
        // EXPECT instead of ASSERT: gtest's fatal assertions only compile in functions that return
        // void. The message names whatever screen opened instead, and callers ASSERT on the
        // returned pointer.
        EXPECT_NE(list, nullptr) << ShellHarness::topClass(*shell.root);
        return list;
    }
    // Taps a row as a finger would, scrolling it into view first.
    void tapRow(SettingsFormViewController& list, const std::string& title) {
        auto indexPath = settingsRowTitled(list, title);
        // An ASSERT here ends only this helper, not the test that called it. The test goes on with
        // a failure recorded.
        ASSERT_TRUE(indexPath) << title;
        auto& table = *list.settingsTableView();
        table.scrollToRowAtIndexPath(*indexPath, ui::TableViewScrollPosition::Middle, ui::Animated::No);
        table.layoutVisibleRows();
        auto cell = table.cellForRowAtIndexPath(*indexPath);
        ASSERT_NE(cell, nullptr) << title;
        // The tap goes to the cell itself. Settling afterwards lets whatever the selection starts
        // (a push, a presented pad, an alert) finish before the caller checks.
        ui::TouchInput::tap(*cell);
        shell.settle();
    }

    ShellHarness shell;
};

// The list stays open while the viewer signs in, so the second group check shows it re-reads its
// groups without being reopened. Account becomes Profile and Sign Out, and a Parental Controls
// group appears between Account and Playback.
TEST_F(SettingsScreensTest, TheListShowsTheGroupsMeantForTheLoginStateAndReloadsWhenItChanges) {
    auto list = openList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->title(), "Settings");
    EXPECT_TRUE(list->navigationItem().rightBarButtonItems().empty());
    EXPECT_EQ(settingsRowsOf(*list), (std::vector<std::string>{"Account: Sign In", "Playback: Video Playback",
                                                              "Help & Info: Help, Terms of Use, About, Version",
                                                              "Developer: Environment"}));
    // Settling after sign-in lets the list react to the new login state before its rows are read
    // again.
    testing::signInWithStoredToken(*shell.context);
    shell.settle();
    EXPECT_EQ(settingsRowsOf(*list), (std::vector<std::string>{"Account: Profile, Sign Out",
                                                              "Parental Controls: Parental Controls, Change PIN",
                                                              "Playback: Video Playback",
                                                              "Help & Info: Help, Terms of Use, About, Version",
                                                              "Developer: Environment"}));
    // Only the Profile row's label is checked for its font: the named font at 18 points.
    auto cell = list->cellForRowAtIndexPath(*list->settingsTableView(), *settingsRowTitled(*list, "Profile"));
    EXPECT_EQ(cell->textLabel()->font().fontName(), "GothamHTF-Light");
    EXPECT_EQ(cell->textLabel()->font().pointSize(), 18);
}

TEST_F(SettingsScreensTest, TheVersionRowShowsShortVersionAndBuildAtTheRight) {
    auto list = openList();
    ASSERT_NE(list, nullptr);
    // The version appears as a label in the cell's accessory view, not in the text label that
    // settingsRowsOf reads. That is why its row text is just "Version".
    auto cell = list->cellForRowAtIndexPath(*list->settingsTableView(), *settingsRowTitled(*list, "Version"));
    auto version = std::dynamic_pointer_cast<ui::Label>(cell->accessoryView());
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->text(), "1.0.0.1");
    EXPECT_EQ(version->textAlignment(), ui::TextAlignment::Right);
    // The label has a fixed 100 by 22 frame, and its text is aligned to the right edge of that
    // frame.
    EXPECT_EQ(version->frame().size, (ui::Size{100, 22}));
    // Nothing serves it: choosing it pushes nothing.
    tapRow(*list, "Version");
    // The list is still on top, so selecting the row pushed nothing.
    EXPECT_EQ(shell.root->topViewController(), list);
}

TEST_F(SettingsScreensTest, ChoosingARowOpensTheRoutersScreenForIt) {
    testing::signInWithStoredToken(*shell.context);
    auto list = openList();
    ASSERT_NE(list, nullptr);
    // Each pair is a row title and the class name of the screen it should push.
    const std::pair<const char*, const char*> cases[] = {
        {"Profile", "ProfileViewController"},
        {"Video Playback", "VideoPlaybackSettingsController"},
        {"Environment", "EnvironmentRegionViewController"},
        {"Help", "HelpViewController"},
    };
    for (const auto& [row, screen] : cases) {
        SCOPED_TRACE(row);
        tapRow(*list, row);
        EXPECT_EQ(ShellHarness::topClass(*shell.root), screen);
        // The row must no longer be selected once the pushed screen is on top.
        EXPECT_FALSE(list->settingsTableView()->indexPathForSelectedRow()) << "the row is deselected";
        // Going back to the list and settling ends the pop transition, so the next case taps from
        // the list itself.
        shell.root->popToViewController(list, false);
        shell.settle();
    }
    // The PIN entries go to the root, which presents the PIN pad.
    tapRow(*list, "Change PIN");
    // The PIN pad comes as a navigation controller presented over the root, not pushed onto it,
    // with the passcode screen on top.
    auto presented = std::dynamic_pointer_cast<ui::NavigationController>(shell.root->presentedViewController());
    ASSERT_NE(presented, nullptr);
    EXPECT_EQ(ShellHarness::topClass(*presented), "PasscodeViewController");
}

TEST_F(SettingsScreensTest, SigningOutAsksFirstThenRemovesEveryCredentialAndLeavesTheHomeScreenSignedOut) {
    testing::signInWithStoredToken(*shell.context);
    // Provider credentials are saved next to the device token, so the sign-out can be checked for
    // removing both.
    ProviderLoginCredentials::save({"viewer", "secret"});
    auto list = openList();
    ASSERT_NE(list, nullptr);
    // Cookies must exist before signing out; otherwise the emptiness check after the sign-out
    // would pass without proving anything.
    ASSERT_FALSE(platform::net::CookieJar::shared()->cookies().empty());

    tapRow(*list, "Sign Out");
    auto& alerts = ui::AlertCenter::shared();
    ASSERT_NE(alerts.visibleAlert(), nullptr);
    EXPECT_EQ(alerts.visibleAlert()->title(), "ATTENTION");
    EXPECT_EQ(alerts.visibleAlert()->message(), "Are you sure you want to log out of NQV QX?");
    // Answering CANCEL must leave the viewer signed in. Afterwards the Sign Out row is still the
    // selected row.
    alerts.tapButton("CANCEL");
    shell.settle();
    EXPECT_TRUE(shell.context->isSignedIn());
    // Both sides are optionals. A selection that had gone would fail here, because the Sign Out
    // row is still found.
    EXPECT_EQ(list->settingsTableView()->indexPathForSelectedRow(), settingsRowTitled(*list, "Sign Out"));

    // Something pushed above the list goes when the list reloads for the signed-out viewer.
    tapRow(*list, "Video Playback");
    // The prompt is called directly because the pushed screen now covers the list. YES confirms
    // it.
    list->signOutPrompt();
    alerts.tapButton("YES");
    shell.settle();
    EXPECT_FALSE(shell.context->isSignedIn());
    // Every stored credential is checked in turn: the session, the device-registration token, the
    // provider credentials and the cookie jar.
    EXPECT_EQ(shell.context->session(), nullptr);
    EXPECT_FALSE(QXSessionUtils::loadRegisterDeviceToken());
    EXPECT_FALSE(ProviderLoginCredentials::load());
    EXPECT_TRUE(platform::net::CookieJar::shared()->cookies().empty());
    // The pushed screen is gone and the list is on top again, now with the signed-out groups.
    EXPECT_EQ(shell.root->topViewController(), list);
    EXPECT_EQ(settingsRowsOf(*list).front(), "Account: Sign In");

    // Popping the list reveals the phone home screen for a signed-out viewer.
    shell.root->popViewController(ui::Animated::No);
    shell.settle();
    EXPECT_EQ(ShellHarness::topClass(*shell.root), "PhoneWelcomeViewController");
}

// The expected paths follow the signed-in layout checked in the first test: sections 0 to 4 are
// Account, Parental Controls, Playback, Help & Info and Developer. "changePasscode" at (1, 1) is
// Change PIN, "environment" at (0, 4) is Environment, and an unknown view type gives (0, 0).
TEST_F(SettingsScreensTest, TheRowOfAnItemIsFoundByViewTypeInTheLastGroupHoldingIt) {
    testing::signInWithStoredToken(*shell.context);
    auto list = openList();
    ASSERT_NE(list, nullptr);
    struct Case {
        const char* viewType;
        IndexPath expected;
    };
    const Case cases[] = {
        {"profile", IndexPath::forRow(0, 0)},
        {"changePasscode", IndexPath::forRow(1, 1)},
        {"web", IndexPath::forRow(1, 3)},  // the first of two in its group
        {"environment", IndexPath::forRow(0, 4)},
        {"unknown", IndexPath::forRow(0, 0)},
    };
    for (const auto& c : cases) {
        // Only the view type is set on the item, so the lookup can match on nothing else.
        ItemIdentifier item;
        item.setViewType(std::string(c.viewType));
        EXPECT_EQ(list->indexPathForItem(item), c.expected) << c.viewType;
    }
}

// Same harness on the pad idiom. There the Settings entry opens the split screen instead of the
// plain list.
class TabletSettingsTest : public SettingsScreensTest {
protected:
    TabletSettingsTest() : SettingsScreensTest(UserInterfaceIdiom::Pad) {}

    std::shared_ptr<TabletSettingsViewController> openTablet() {
        shell.root->itemSelected(settingsMenuEntry(), nullptr);
        shell.settle();
        auto screen = std::dynamic_pointer_cast<TabletSettingsViewController>(shell.root->topViewController());
        EXPECT_NE(screen, nullptr) << ShellHarness::topClass(*shell.root);
        return screen;
    }
    // The right column's visible screen is the top of its own navigation controller.
    static std::shared_ptr<ui::ViewController> rightScreen(TabletSettingsViewController& screen) {
        return screen.rightNavController()->topViewController();
    }
};

TEST_F(TabletSettingsTest, TheSplitViewShowsTheListAndTheFirstEntrysScreen) {
    testing::signInWithStoredToken(*shell.context);
    auto screen = openTablet();
    ASSERT_NE(screen, nullptr);
    // The root keeps a reference to the tablet settings screen it opened.
    EXPECT_EQ(shell.root->tabletSettingsViewController(), screen);
    // The root's navigation bar is hidden while the split screen is shown. "Done" at the end of
    // this test brings it back.
    EXPECT_TRUE(shell.root->isNavigationBarHidden());
    auto list = screen->settingsMenuController();
    // The split view's master column is the left navigation controller, and the settings list is
    // its top screen.
    EXPECT_EQ(screen->splitController()->masterViewController(), screen->leftNavController());
    EXPECT_EQ(screen->leftNavController()->topViewController(), list);
    ASSERT_NE(list->navigationItem().leftBarButtonItem(), nullptr);
    EXPECT_EQ(list->navigationItem().leftBarButtonItem()->systemItem(), ui::BarButtonSystemItem::Done);
    EXPECT_EQ(settingsRowsOf(*list).front(), "Account: Profile, Sign Out");

    // Without a tap, the right column opens on the first entry's screen: Profile, with its back
    // button hidden. The selected item is set to that entry's view type, "profile".
    auto profile = rightScreen(*screen);
    EXPECT_EQ(profile->className(), "ProfileViewController");
    EXPECT_TRUE(profile->navigationItem().hidesBackButton());
    EXPECT_EQ(screen->selectedItem()->viewType(), std::optional<std::string>("profile"));
    // Both columns are on screen side by side.
    EXPECT_GT(profile->view()->convertRectTo(profile->view()->bounds(), nullptr).origin.x,
              list->view()->convertRectTo(list->view()->bounds(), nullptr).origin.x);

    // The row already shown does nothing; after another row it shows again as a new screen.
    tapRow(*list, "Profile");
    // The very same Profile instance is still shown: tapping the row already on screen replaced
    // nothing.
    EXPECT_EQ(rightScreen(*screen), profile);
    tapRow(*list, "Environment");
    EXPECT_EQ(rightScreen(*screen)->className(), "EnvironmentRegionViewController");
    // The right column keeps one empty root plus the current screen. Choosing another row replaces
    // that screen instead of stacking a new one on it.
    EXPECT_EQ(screen->rightNavController()->viewControllers().size(), 2u) << "the empty root and one screen";
    tapRow(*list, "Profile");
    EXPECT_EQ(rightScreen(*screen)->className(), "ProfileViewController");
    // After another row was shown in between, Profile comes back as a new instance.
    EXPECT_NE(rightScreen(*screen), profile);

    // "Done" closes the screen and brings the bar back.
    list->navigationItem().leftBarButtonItem()->perform();
    shell.settle();
    EXPECT_NE(shell.root->topViewController(), screen);
    EXPECT_FALSE(shell.root->isNavigationBarHidden());
}

// The viewer types the account's PIN on the pad as on the keyboard: the pad checks it with the
// stand-in, closes, and the right column shows the parental controls.
TEST_F(TabletSettingsTest, APinEntryOpensThePadAsAFormSheetThenParentalControlsOnTheRight) {
    testing::signInWithStoredToken(*shell.context);
    auto screen = openTablet();
    ASSERT_NE(screen, nullptr);
    auto list = screen->settingsMenuController();
    tapRow(*list, "Change PIN");
    auto pad = std::dynamic_pointer_cast<ui::NavigationController>(screen->presentedViewController());
    ASSERT_NE(pad, nullptr);
    // On a tablet the pad is presented as a form sheet by the split screen itself, not by the
    // root.
    EXPECT_EQ(pad->modalPresentationStyle(), ui::ModalPresentationStyle::FormSheet);
    auto passcode = std::dynamic_pointer_cast<PasscodeViewController>(pad->topViewController());
    ASSERT_NE(passcode, nullptr) << ShellHarness::topClass(*pad);
    ASSERT_NE(screen->passcodeViewModel(), nullptr);
    // Change PIN opens the pad in update mode, whereas Parental Controls opens it without update
    // mode (checked in the cancel test).
    EXPECT_TRUE(screen->passcodeViewModel()->isUpdate());
    // No PIN proved yet in this run: the change starts by asking for the current one.
    EXPECT_EQ(passcode->title(), "Enter PIN");

    ASSERT_TRUE(passcode->passcodeEntryTextView()->isEditing()) << "the number pad is up";
    passcode->passcodeEntryTextView()->insertText(standin::SessionServices::kInitialPIN);
    shell.settle();
    EXPECT_EQ(screen->passcodeViewModel()->passcodeEntryPromise().promiseState(), NQVPromise::Fulfilled);
    EXPECT_EQ(screen->presentedViewController(), nullptr) << "the pad closed";
    EXPECT_EQ(rightScreen(*screen)->className(), "ParentalControlsViewController");
    // After the pad closes, the selected item is parental controls, not the Change PIN row that
    // opened the pad.
    EXPECT_EQ(screen->selectedItem()->viewType(), std::optional<std::string>("parentalControls"));
    // With parental controls shown, "passcode" asks for no PIN again.
    tapRow(*list, "Parental Controls");
    EXPECT_EQ(screen->presentedViewController(), nullptr);
    EXPECT_EQ(rightScreen(*screen)->className(), "ParentalControlsViewController");
    // The selected item now carries the row's own view type, "passcode", while the right column
    // still shows a parental-controls screen.
    EXPECT_EQ(screen->selectedItem()->viewType(), std::optional<std::string>("passcode"));

    // The screen's own "Change PIN" comes back here: the pad starts from the PIN just proved, and
    // the saved change shows a fresh parental-controls screen on the right.
    auto controls = rightScreen(*screen);
    // The parental-controls screen's own Change PIN cell is found in its form by the key
    // "changePin" and tapped directly.
    auto changeRow = std::dynamic_pointer_cast<ParentalControlsViewController>(controls)->formController()->cellForKey("changePin");
    ASSERT_NE(changeRow, nullptr);
    ui::TouchInput::tap(*changeRow);
    shell.settle();
    pad = std::dynamic_pointer_cast<ui::NavigationController>(screen->presentedViewController());
    ASSERT_NE(pad, nullptr);
    passcode = std::dynamic_pointer_cast<PasscodeViewController>(pad->topViewController());
    ASSERT_NE(passcode, nullptr);
    // Because a PIN was just proved, the pad opens at "Update PIN" instead of asking for the
    // current PIN first.
    EXPECT_EQ(passcode->title(), "Update PIN");
    // The new PIN is typed twice, once to enter it and once to confirm it. A saved alert follows.
    for (const char* digits : {"0427", "0427"}) {
        passcode->passcodeEntryTextView()->insertText(digits);
        shell.settle();
    }
    ASSERT_NE(ui::AlertCenter::shared().visibleAlert(), nullptr);
    EXPECT_EQ(ui::AlertCenter::shared().visibleAlert()->message(), "Your new PIN has been saved.");
    ui::AlertCenter::shared().tapButton("OK");
    shell.settle();
    EXPECT_EQ(testing::StandInFixture::server().sessionServices().parentalPINFor("U1"), "427");
    EXPECT_EQ(screen->presentedViewController(), nullptr);
    EXPECT_EQ(rightScreen(*screen)->className(), "ParentalControlsViewController");
    // The saved change replaces the right column with a new parental-controls instance.
    EXPECT_NE(rightScreen(*screen), controls);
}

TEST_F(TabletSettingsTest, CancellingThePadLetsTheSameEntryOpenItAgain) {
    testing::signInWithStoredToken(*shell.context);
    auto screen = openTablet();
    ASSERT_NE(screen, nullptr);
    tapRow(*screen->settingsMenuController(), "Parental Controls");
    ASSERT_NE(screen->presentedViewController(), nullptr);
    // Parental Controls opens the pad without update mode.
    EXPECT_FALSE(screen->passcodeViewModel()->isUpdate());
    // A cancel is imitated by dismissing the pad and then rejecting its entry promise by hand.
    screen->presentedViewController()->dismissViewController(ui::Animated::No);
    screen->passcodeViewModel()->passcodeEntryPromise().reject(platform::makeError("test", 1));
    shell.settle();
    // After the rejection nothing is selected, so the same row is not treated as the one already
    // shown and can open the pad again.
    EXPECT_EQ(screen->selectedItem(), nullptr);
}

TEST_F(TabletSettingsTest, ThePinHandOffOpensThePadForTheDefaultItemAfterTheFirstEntry) {
    auto passcode = std::make_shared<WEVNavigationMenuItem>();
    passcode->setViewType(std::string("passcode"));
    // The Settings entry carries a default item whose view type is "passcode".
    auto settings = settingsMenuEntry();
    settings->setDefaultItem(passcode);
    testing::signInWithStoredToken(*shell.context);
    shell.root->itemSelected(settings, nullptr);
    shell.settle();
    auto screen = std::dynamic_pointer_cast<TabletSettingsViewController>(shell.root->topViewController());
    ASSERT_NE(screen, nullptr);
    // The right column still starts with the first entry, Profile. The pad for the default item is
    // presented on top of the split screen.
    EXPECT_EQ(rightScreen(*screen)->className(), "ProfileViewController");
    auto pad = std::dynamic_pointer_cast<ui::NavigationController>(screen->presentedViewController());
    ASSERT_NE(pad, nullptr);
    EXPECT_EQ(ShellHarness::topClass(*pad), "PasscodeViewController");
}

TEST_F(TabletSettingsTest, SignedOutTheFirstEntryIsTheSignedOutProfile) {
    auto screen = openTablet();
    ASSERT_NE(screen, nullptr);
    // Signed out, the first entry's screen is the signed-out profile.
    EXPECT_EQ(rightScreen(*screen)->className(), "ProfileSignedOutViewController");
}

}  // namespace
}  // namespace nqv
