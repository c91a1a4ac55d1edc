// The post-login splash on its own: the bar fills the width and, 5.5 seconds after the screen has
// appeared, the signed-in flag is set, again at every appearance, and never without a session;
// the loading line stays 30 points above the bar on phone and tablet.

#include <gtest/gtest.h>

#include "Classes/ViewControllers/PostLoginViewController.hpp"
#include "Classes/Views/NQVLabel.hpp"
#include "Tests/Classes/ViewControllers/ShellHarness.hpp"

namespace nqv {
namespace {

namespace ui = platform::ui;

class PostLoginViewControllerTest : public ::testing::Test {
protected:
    // The splash as the root of a window of its own.
    std::shared_ptr<PostLoginViewController> show() {
        auto splash = std::make_shared<PostLoginViewController>();
        splash->setContext(shell.context);
        window = std::make_shared<ui::Window>();
        ui::Application::shared().setRootViewController(*window, splash);
        window->makeKeyAndVisible();
        platform::RunLoop::main().runUntilIdle();
        window->layoutIfNeeded();
        return splash;
    }

    testing::ShellHarness shell;
    std::shared_ptr<ui::Window> window;
};

TEST_F(PostLoginViewControllerTest, TheFlagIsSetWhenTheBarIsFullAtEveryAppearance) {
    testing::signInWithStoredToken(*shell.context);
    ASSERT_NE(shell.context->session(), nullptr);
    shell.context->setSignedIn(false);
    auto& clock = platform::RunLoop::main();
    auto splash = show();
    EXPECT_EQ(splash->progressView()->frame().width(), window->bounds().width()) << "the bar fills the width";
    clock.advance(5.4);
    EXPECT_FALSE(shell.context->isSignedIn());
    clock.advance(0.1);
    EXPECT_TRUE(shell.context->isSignedIn());

    shell.context->setSignedIn(false);
    splash->beginAppearanceTransition(false, ui::Animated::No);
    splash->endAppearanceTransition();
    splash->beginAppearanceTransition(true, ui::Animated::No);
    splash->endAppearanceTransition();
    clock.advance(5.4);
    EXPECT_FALSE(shell.context->isSignedIn());
    clock.advance(0.1);
    EXPECT_TRUE(shell.context->isSignedIn());
}

TEST_F(PostLoginViewControllerTest, WithoutASessionTheFlagStaysDown) {
    ASSERT_EQ(shell.context->session(), nullptr);
    show();
    platform::RunLoop::main().advance(10);
    EXPECT_FALSE(shell.context->isSignedIn());
}

TEST_F(PostLoginViewControllerTest, TheLoadingLineStaysAboveTheBarOnEveryScreen) {
    for (auto idiom : {platform::UserInterfaceIdiom::Phone, platform::UserInterfaceIdiom::Pad}) {
        testing::ScopedDevice device(idiom);
        auto splash = show();
        const auto bounds = window->bounds();
        const auto bar = splash->progressView()->frame();
        const auto track = splash->progressBackgroundView()->frame();
        EXPECT_EQ(track, ui::Rect(0, bounds.height() - 12, bounds.width(), 12));
        EXPECT_EQ(bar.maxY(), bounds.height());
        EXPECT_EQ(splash->progressLabel()->frame().maxY(), bar.minY() - 30);
        EXPECT_GT(splash->progressLabel()->frame().height(), 0);
        EXPECT_EQ(splash->progressLabel()->text(), "Loading your content...");
        platform::RunLoop::main().advance(6);
    }
}

}  // namespace
}  // namespace nqv
