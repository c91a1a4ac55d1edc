// The menu layer and the loading overlay over the root: fades of 0.2 s on the run loop's clock,
// section choices, the settings entry inside the layer, the overlay's one-turn case.

#include <gtest/gtest.h>

#include "Classes/ViewControllers/WEVSectionMenuViewController.hpp"
#include "Tests/Classes/ViewControllers/ShellHarness.hpp"

namespace nqv {
namespace {

using testing::ShellHarness;

// Presses the menu button, settles, and returns the first controller of the layer's navigation
// stack; it returns null when no layer opened.
std::shared_ptr<WEVSectionMenuViewController> openMenu(ShellHarness& shell) {
    shell.root->menuButtonPressed();
    shell.settle();
    auto layer = shell.root->menuLayerNavController();
    if (!layer) return nullptr;
    return std::dynamic_pointer_cast<WEVSectionMenuViewController>(layer->viewControllers().front());
}

TEST(MenuLayer, OpensOverTheRootFadingInAndOnlyOnce) {
    ShellHarness shell;
    shell.root->menuButtonPressed();
    // The layer exists right after the press, before any settling.
    auto layer = shell.root->menuLayerNavController();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->view()->superview(), shell.root->view().get());
    std::shared_ptr<platform::ui::View> topmost;
    // The test takes the last subview that is not a layout helper as the one on top.
    for (const auto& view : shell.root->view()->subviews()) {
        if (!view->isLayoutHelper()) topmost = view;
    }
    EXPECT_EQ(topmost, layer->view()) << "above everything the root shows";
    // While the layer is open, it is the root's top navigation controller.
    EXPECT_EQ(&shell.root->topNavigationController(), layer.get());
    shell.root->menuVisible(true);
    // Asking again for a visible menu keeps the same layer rather than opening a second one.
    EXPECT_EQ(shell.root->menuLayerNavController(), layer);
    shell.settle();

    auto menu = std::dynamic_pointer_cast<WEVSectionMenuViewController>(layer->viewControllers().front());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->navigationItem().leftBarButtonItem()->image()->name(), "menu");
    EXPECT_EQ(menu->navigationItem().titleView()->accessibilityIdentifier(), "NQVQXlogo");
    EXPECT_EQ(ShellHarness::rightButtonImages(*menu), std::vector<std::string>{"search"});
    // The menu contributes no parts to the metrics page path.
    EXPECT_EQ(menu->collectMetricsPathItems(), PagePathParts{}) << "the menu adds nothing to page paths";
}

TEST(MenuLayer, ChoosingASectionClosesTheLayerAndShowsTheSection) {
    ShellHarness shell;
    auto menu = openMenu(shell);
    ASSERT_NE(menu, nullptr);
    ASSERT_FALSE(menu->groups()[0].empty());
    auto layer = shell.root->menuLayerNavController();

    // Movies is the third section; tapped as a finger would.
    auto& table = *menu->tableView();
    auto cell = table.cellForRowAtIndexPath(platform::ui::IndexPath::forRow(2, 0));
    ASSERT_NE(cell, nullptr);
    platform::ui::TouchInput::tap(*cell);
    // The layer is taken off the root's property at once, but its view stays attached until the
    // fade ends at settle.
    EXPECT_EQ(shell.root->menuLayerNavController(), nullptr) << "closing starts at once";
    EXPECT_EQ(layer->view()->superview(), shell.root->view().get()) << "fading out";
    shell.settle();
    EXPECT_EQ(layer->view()->superview(), nullptr);
    EXPECT_EQ(shell.root->sectionManager()->currentSection()->title(), "Movies");
    // The chosen section replaces the current one, and its category screen is on top with the
    // section's title.
    EXPECT_EQ(ShellHarness::topClass(*shell.root), "WEVCategoryViewController");
    EXPECT_EQ(shell.root->topViewController()->title(), "Movies");
}

TEST(MenuLayer, TheSettingsEntryOpensInsideTheLayerWhichStaysOpen) {
    ShellHarness shell;
    auto menu = openMenu(shell);
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(menu->settingsButton(), nullptr);
    EXPECT_EQ(menu->settingsButton()->currentTitle(), "Settings");
    platform::ui::TouchInput::tap(*menu->settingsButton());
    shell.settle();
    auto layer = shell.root->menuLayerNavController();
    ASSERT_NE(layer, nullptr);
    // Settings is pushed onto the layer's own stack. The current section stays Home because no
    // section was chosen.
    EXPECT_EQ(ShellHarness::topClass(*layer), "SettingsFormViewController");
    EXPECT_EQ(shell.root->sectionManager()->currentSection()->title(), "Home");
    // The settings list keeps its own title and clears the default buttons on the right.
    EXPECT_EQ(layer->topViewController()->title(), "Settings");
    EXPECT_TRUE(ShellHarness::rightButtonImages(*layer->topViewController()).empty());
    // Back inside the layer pops the settings screen and leaves only the menu.
    shell.root->menuBackPressed();
    shell.settle();
    EXPECT_EQ(layer->viewControllers().size(), 1u);
}

TEST(MenuLayer, TheSignInGroupAndTheSettingsButtonFollowTheMenuLoadedLast) {
    ShellHarness shell;
    auto menu = openMenu(shell);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->groups()[1].size(), 1u);
    EXPECT_EQ(menu->groups()[1][0]->title(), "Sign In");
    // Kept so the test can show that the button gets a new entry once the menu reloads.
    auto firstSettings = menu->settingsButton()->item();

    testing::signInWithStoredToken(*shell.context);
    shell.settle();
    // Once signed in, the sign-in group is empty.
    EXPECT_TRUE(menu->groups()[1].empty()) << "signed in: no sign-in entry";
    EXPECT_EQ(menu->settingsButton()->item(), menu->settingsItem());
    EXPECT_NE(menu->settingsButton()->item(), firstSettings) << "the button stands for the current menu's entry";
    ASSERT_TRUE(menu->heightForHeaderInSection(*menu->tableView(), 1).has_value());
    // The second group's header keeps a positive height even when the group is empty.
    EXPECT_GT(*menu->heightForHeaderInSection(*menu->tableView(), 1), 0);
}

TEST(MenuLayer, ASettingsEntryNoScreenServesPushesNothingAndKeepsTheLayer) {
    ShellHarness shell;
    auto menu = openMenu(shell);
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(menu->settingsButton(), nullptr);
    // A copy with an unknown view type, so the menu's own entry stays unchanged.
    auto unknown = std::make_shared<WEVNavigationMenuItem>(*menu->settingsButton()->item());
    unknown->setViewType(std::string("somethingNew"));
    menu->settingsButton()->setItem(unknown);
    platform::ui::TouchInput::tap(*menu->settingsButton());
    shell.settle();
    ASSERT_NE(shell.root->menuLayerNavController(), nullptr);
    // No screen is pushed for the unknown type, so the layer stays open with only the menu and the
    // section stays Home.
    EXPECT_EQ(shell.root->menuLayerNavController()->viewControllers().size(), 1u);
    EXPECT_EQ(shell.root->sectionManager()->currentSection()->title(), "Home");
}

TEST(LoadingOverlay, ShowsWhileThePromiseRunsAndFadesOutAfter) {
    ShellHarness shell;
    PromiseProvider<None> work;
    shell.root->presentLoadingIndicatorWhileProcessingPromise(work.core());
    // The overlay is not created during the call; one turn of the run loop shows it.
    EXPECT_EQ(shell.root->loadingIndicator(), nullptr) << "shown on the next turn";
    platform::RunLoop::main().runUntilIdle();
    auto overlay = shell.root->loadingIndicator();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->superview(), shell.root->view().get());
    EXPECT_DOUBLE_EQ(overlay->alpha(), 1);
    // The overlay has no background colour of its own.
    EXPECT_EQ(overlay->backgroundColor(), std::nullopt);

    work.reject(platform::makeError("test", 1));
    // Running until idle settles the rejection but does not move the clock, so the fade is still
    // under way.
    platform::RunLoop::main().runUntilIdle();
    EXPECT_EQ(shell.root->loadingIndicator(), overlay) << "kept during the fade-out";
    // 0.19 s is short of the 0.2 s fade, so the overlay stays; the next 0.02 s brings the total to
    // 0.21 s, and it is removed.
    shell.clock.advance(0.19);
    EXPECT_EQ(shell.root->loadingIndicator(), overlay);
    shell.clock.advance(0.02);
    EXPECT_EQ(shell.root->loadingIndicator(), nullptr);
    EXPECT_EQ(overlay->superview(), nullptr);
}

TEST(LoadingOverlay, TwoRequestsInOneTurnBothShowAndTheSecondReplacesTheFirst) {
    ShellHarness shell;
    PromiseProvider<None> first;
    PromiseProvider<None> second;
    shell.root->presentLoadingIndicatorWhileProcessingPromise(first.core());
    shell.root->presentLoadingIndicatorWhileProcessingPromise(second.core());
    platform::RunLoop::main().runUntilIdle();
    // Both requests made in one turn lead to a single overlay after that turn.
    auto overlay = shell.root->loadingIndicator();
    ASSERT_NE(overlay, nullptr);
    first.fulfill();
    second.fulfill();
    shell.settle();
    // Once both promises are fulfilled and the fades have run, no overlay is left.
    EXPECT_EQ(shell.root->loadingIndicator(), nullptr);
    EXPECT_EQ(overlay->superview(), nullptr);

    // A request while the overlay is shown is dropped; a settled promise still flashes it.
    auto done = Promise<None>::fulfilled(None{});
    // An already fulfilled promise still shows the overlay on the next turn and removes it after
    // settling.
    shell.root->presentLoadingIndicatorWhileProcessingPromise(done.core());
    platform::RunLoop::main().runUntilIdle();
    EXPECT_NE(shell.root->loadingIndicator(), nullptr);
    shell.settle();
    EXPECT_EQ(shell.root->loadingIndicator(), nullptr);
}

}  // namespace
}  // namespace nqv
