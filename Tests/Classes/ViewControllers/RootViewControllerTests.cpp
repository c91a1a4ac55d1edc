// The root on a window against the stand-in: the default section fills it, titles and right-hand
// buttons, the cast button's states, item selection and where screens are pushed.

#include <gtest/gtest.h>

#include "Classes/ViewControllers/PasscodeViewModel.hpp"
#include "Platform/UIKit/ImageView.hpp"
#include "Tests/Classes/ViewControllers/ShellHarness.hpp"

namespace nqv {
namespace {

using platform::UserInterfaceIdiom;
using testing::RecordingOpener;
using testing::ShellHarness;

// Drives a window-hosted root controller through ShellHarness. It checks the section the root
// starts on, navigation-bar titles and right-hand buttons, the cast button as device availability
// and connection status change, and where selected items end up. Each test builds its own harness,
// changes one input (a selection, a section, a chromecast observable or a button press) and calls
// settle() before asserting, so work queued on the run loop has finished. sectionTitled scans the
// section manager's menu items for an exact title match. It returns null when the menu is absent
// or has no such entry, and callers guard that with ASSERT_NE.
std::shared_ptr<WEVNavigationMenuItem> sectionTitled(ShellHarness& shell, const std::string& title) {
    for (const auto& entry : shell.root->sectionManager()->sections().value_or(WEVNavigationMenuItem::MenuItems{})) {
        if (entry->title() == title) return entry;
    }
    return nullptr;
}

TEST(RootViewController, TheDefaultSectionFillsTheRootWithTheMenuButtonAndTheLogo) {
    // The same checks run for both idioms, and SCOPED_TRACE labels any failure with the idiom,
    // since the body differs only in the expected welcome class.
    for (auto idiom : {UserInterfaceIdiom::Phone, UserInterfaceIdiom::Pad}) {
        ShellHarness shell(idiom);
        const bool phone = idiom == UserInterfaceIdiom::Phone;
        SCOPED_TRACE(phone ? "phone" : "tablet");
        // At start the stack holds the home screen alone.
        ASSERT_EQ(shell.root->viewControllers().size(), 1u);
        auto home = shell.root->topViewController();
        EXPECT_EQ(home->className(), phone ? "PhoneWelcomeViewController" : "TabletWelcomeViewController");
        EXPECT_EQ(shell.root->sectionManager()->currentSection()->title(), "Home");
        auto left = home->navigationItem().leftBarButtonItem();
        ASSERT_NE(left, nullptr);
        EXPECT_EQ(left->image()->name(), "menu");
        // With no cast devices available only the search button is on the right; the cast test
        // starts from this baseline.
        EXPECT_EQ(ShellHarness::rightButtonImages(*home), std::vector<std::string>{"search"});
        // The home section shows the logo in place of a title.
        ASSERT_NE(home->navigationItem().titleView(), nullptr);
        EXPECT_EQ(home->navigationItem().titleView()->accessibilityIdentifier(), "NQVQXlogo");
        // The hairline under the bar is expected hidden in the home section on both idioms.
        EXPECT_TRUE(shell.root->navigationBar().isHairlineHidden());
    }
}

TEST(RootViewController, TitlesFollowTheSectionAndThePushedItemsKind) {
    ShellHarness shell;
    auto movie = std::make_shared<ItemIdentifier>();
    movie->setDataType(std::string("movie"));
    movie->setIdentifier(std::string("M1"));
    // In the home section a pushed movie is titled by its kind.
    shell.root->itemSelected(movie, nullptr);
    shell.settle();
    // The title comes from the item's kind, here "movie" shown as "Movie".
    EXPECT_EQ(shell.root->topViewController()->title(), "Movie");

    // In another section every screen carries the section's title, capitalised.
    auto series = sectionTitled(shell, "Series");
    ASSERT_NE(series, nullptr);
    // Switching section goes through the section manager rather than itemSelected, and the root
    // rebuilds its whole stack for it.
    shell.root->sectionManager()->newCurrentSection(series);
    shell.settle();
    ASSERT_EQ(shell.root->viewControllers().size(), 1u) << "a new section replaces the whole stack";
    EXPECT_EQ(shell.root->topViewController()->title(), "Series");
    // The same movie pushed again now takes the section's title, so the section wins over the
    // item's kind.
    shell.root->itemSelected(movie, nullptr);
    shell.settle();
    EXPECT_EQ(shell.root->topViewController()->title(), "Series");
}

TEST(RootViewController, TheCastButtonAppearsWithDevicesAndShowsTheConnectionInThreeStates) {
    ShellHarness shell;
    auto home = shell.root->topViewController();
    EXPECT_EQ(ShellHarness::rightButtonImages(*home), std::vector<std::string>{"search"});

    // No settle() follows before the buttons are read, so the root updates its buttons
    // synchronously when the observable changes.
    shell.chromecast->devicesAvailable().set(true);
    EXPECT_EQ(ShellHarness::rightButtonImages(*home), (std::vector<std::string>{"search", "cast"}));
    // The lambda re-reads the button's current custom view at each check instead of keeping one
    // pointer across status changes.
    auto castView = [&] { return std::dynamic_pointer_cast<platform::ui::ImageView>(shell.root->chromecastButton()->customView()); };
    ASSERT_NE(castView(), nullptr);
    EXPECT_EQ(castView()->image()->name(), "ic_menu_cast_off");
    // The cast image view is sized 32 by 24 points.
    EXPECT_EQ(castView()->frame().size, (platform::ui::Size{32, 24}));

    shell.chromecast->connectionStatus().set(kChromecastStatusConnecting);
    // Connecting swaps the still image for a running three-frame animation, frames _0 to _2,
    // lasting 0.6 s.
    ASSERT_EQ(castView()->animationImages().size(), 3u);
    EXPECT_EQ(castView()->animationImages()[0]->name(), "ic_menu_cast_on_0");
    EXPECT_EQ(castView()->animationImages()[2]->name(), "ic_menu_cast_on_2");
    EXPECT_DOUBLE_EQ(castView()->animationDuration(), 0.6);
    EXPECT_TRUE(castView()->isAnimating());

    shell.chromecast->connectionStatus().set(kChromecastStatusConnected);
    EXPECT_EQ(castView()->image()->name(), "ic_menu_cast_on");
    // A status value that is neither connecting nor connected leaves the view with no image at
    // all.
    shell.chromecast->connectionStatus().set(7);
    EXPECT_EQ(castView()->image(), nullptr);

    // A screen pushed later gets the cast button through the will-show handling.
    auto movie = std::make_shared<ItemIdentifier>();
    movie->setDataType(std::string("movie"));
    // This movie has no identifier set; its kind alone is enough for the push.
    shell.root->itemSelected(movie, nullptr);
    shell.settle();
    EXPECT_EQ(ShellHarness::rightButtonImages(*shell.root->topViewController()), (std::vector<std::string>{"search", "cast"}));
}

TEST(RootViewController, TheCastButtonOpensThePickerInAPopoverThatClosesOnATapOutside) {
    ShellHarness shell;
    // Devices are made available first so the cast button is on the bar before it is pressed.
    shell.chromecast->devicesAvailable().set(true);
    shell.settle();
    shell.root->chromecastPressed();
    shell.settle();
    ASSERT_NE(shell.root->activePopover(), nullptr);
    EXPECT_EQ(shell.root->activePopover()->contentViewController()->className(), "ChromecastDevicesViewController");
    // The popover is expected with an upward arrow.
    EXPECT_EQ(shell.root->activePopover()->arrowDirection(), platform::ui::PopoverArrowDirection::kUp);
    // A tap 5 points in from the bottom-left corner of the window lands outside the popover, and
    // after settle() the root's active popover is cleared.
    platform::ui::TouchInput::tapAt(*shell.window, {5, shell.window->bounds().size.height - 5});
    shell.settle();
    EXPECT_EQ(shell.root->activePopover(), nullptr);
}

TEST(RootViewController, TheSearchIsPresentedUnwoundAndClosedByItsButton) {
    ShellHarness shell;
    shell.root->searchPressed();
    shell.settle();
    auto search = shell.root->searchVC();
    ASSERT_NE(search, nullptr);
    // While the search is shown, topNavigationController() returns the search's navigation
    // controller, compared here by address.
    EXPECT_EQ(&shell.root->topNavigationController(), search.get());
    // A chosen item is pushed inside the search, titled by its kind.
    auto season = std::make_shared<ItemIdentifier>();
    season->setDataType(std::string("season"));
    shell.root->itemSelected(season, nullptr);
    shell.settle();
    // A "season" item pushes SeriesViewController titled "Series" inside the search, while the
    // root still shows the welcome screen beneath it.
    EXPECT_EQ(ShellHarness::topClass(*search), "SeriesViewController");
    EXPECT_EQ(search->topViewController()->title(), "Series");
    EXPECT_EQ(ShellHarness::topClass(*shell.root), "PhoneWelcomeViewController");

    // The first press, with a pushed screen showing, pops back to the search's first screen; the
    // second press closes the search.
    shell.root->searchPressed();
    shell.settle();
    EXPECT_EQ(search->viewControllers().size(), 1u);
    shell.root->searchPressed();
    shell.settle();
    // The test drops its own reference before checking, so a null searchVC() shows that the root
    // has let go of the controller.
    search.reset();
    EXPECT_EQ(shell.root->searchVC(), nullptr);
    EXPECT_EQ(&shell.root->topNavigationController(), shell.root.get());
}

TEST(RootViewController, ItemSelectionOpensPushesOrHandsOnEachKind) {
    ShellHarness shell;
    // A settings-like item without a screen is ignored.
    auto version = std::make_shared<ItemIdentifier>();
    // This item has only a view type and no data type; neither it nor the null item below adds to
    // the stack.
    version->setViewType(std::string("version"));
    shell.root->itemSelected(version, nullptr);
    shell.root->itemSelected(nullptr, nullptr);
    shell.settle();
    EXPECT_EQ(shell.root->viewControllers().size(), 1u);

    // A playable item chosen from itself is a caller's mistake.
    auto movie = std::make_shared<ItemIdentifier>();
    movie->setDataType(std::string("movie"));
    movie->setIdentifier(std::string("M1"));
    // Passing the same playable item as both item and parent throws PreconditionFailure straight
    // away.
    EXPECT_THROW(shell.root->itemSelected(movie, movie), platform::PreconditionFailure);

    // A pushed screen gets the default buttons.
    auto series = std::make_shared<ItemIdentifier>();
    series->setDataType(std::string("series"));
    shell.root->itemSelected(series, nullptr);
    shell.settle();
    EXPECT_EQ(ShellHarness::topClass(*shell.root), "SeriesViewController");
    // This harness has no cast devices, so the pushed screen gets only the search button.
    EXPECT_EQ(ShellHarness::rightButtonImages(*shell.root->topViewController()), std::vector<std::string>{"search"});
}

TEST(RootViewController, ItemsThatOpenOutsideGoOnlyAsWebAddressesThroughTheOpener) {
    ShellHarness shell;
    auto opener = std::make_shared<RecordingOpener>();
    // The recording opener becomes the application's URL opener, so each address handed to it is
    // kept in opened.
    platform::ui::Application::shared().setURLOpener(opener);
    // Of these five addresses only the https and http ones reach the opener, in the order given;
    // the file, javascript and mock ones are dropped.
    for (const char* address : {"https://www.example.com/help?a=1", "http://example.com/", "file:///etc/passwd",
                                "javascript:alert(1)", "mock:Settings-iPad.json"}) {
        auto item = std::make_shared<WEVNavigationMenuItem>();
        item->setViewType(std::string("webExternal"));
        item->setUrl(platform::URL::fromString(address));
        shell.root->itemSelected(item, nullptr);
    }
    shell.settle();
    EXPECT_EQ(opener->opened, (std::vector<std::string>{"https://www.example.com/help?a=1", "http://example.com/"}));
    // None of the webExternal items pushes a screen, whether it was opened or dropped.
    EXPECT_EQ(shell.root->viewControllers().size(), 1u);
}

TEST(RootViewController, APasscodeItemOpensThePinPadOnAPhoneAndTheSettingsOnATablet) {
    {
        ShellHarness shell(UserInterfaceIdiom::Phone);
        // The pad asks a signed-in viewer's PIN; without one it closes at once.
        testing::signInWithStoredToken(*shell.context);
        auto change = std::make_shared<WEVNavigationMenuItem>();
        change->setViewType(std::string("changePasscode"));
        shell.root->itemSelected(change, nullptr);
        shell.settle();
        auto presented = std::dynamic_pointer_cast<platform::ui::NavigationController>(shell.root->presentedViewController());
        ASSERT_NE(presented, nullptr);
        EXPECT_EQ(ShellHarness::topClass(*presented), "PasscodeViewController");
        ASSERT_NE(shell.root->passcodeViewModel(), nullptr);
        // The changePasscode view type puts the passcode view model in update mode.
        EXPECT_TRUE(shell.root->passcodeViewModel()->isUpdate());
        // The accepted PIN opens the parental controls on the navigation stack on top.
        shell.root->presentedViewController()->dismissViewController(platform::ui::Animated::No);
        shell.root->passcodeViewModel()->passcodeEntryPromise().fulfill();
        shell.settle();
        EXPECT_EQ(ShellHarness::topClass(*shell.root), "ParentalControlsViewController");
    }
    {
        // On a tablet a "passcode" item presents nothing and instead pushes the tablet settings
        // screen.
        ShellHarness shell(UserInterfaceIdiom::Pad);
        auto passcode = std::make_shared<WEVNavigationMenuItem>();
        passcode->setViewType(std::string("passcode"));
        shell.root->itemSelected(passcode, nullptr);
        shell.settle();
        EXPECT_EQ(shell.root->presentedViewController(), nullptr);
        EXPECT_EQ(ShellHarness::topClass(*shell.root), "TabletSettingsViewController");
        auto settings = std::dynamic_pointer_cast<WEVViewController>(shell.root->topViewController());
        ASSERT_NE(settings, nullptr);
        // The settings screen carries an item built for it: the settings document URL, the
        // navigationMenuResponse data type and no parent.
        ASSERT_TRUE(settings->item()->url().has_value()) << settings->item()->description();
        EXPECT_EQ(settings->item()->url()->absoluteString(), "mock:Settings-iPad.json");
        EXPECT_EQ(settings->item()->dataType(), "navigationMenuResponse");
        EXPECT_EQ(settings->parentItem(), nullptr);
    }
}

}  // namespace
}  // namespace nqv
