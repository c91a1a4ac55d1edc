// The section manager: the first menu chooses the section, later menus leave it, the sign-in entry
// starts the sign-in, and the latest menu request wins.

#include <gtest/gtest.h>

#include "Classes/Configuration/AppConfiguration.hpp"
#include "Classes/DataLayer/QXCatalog.hpp"
#include "Classes/Login/LoginTaskManager.hpp"
#include "Classes/ViewControllers/WEVSectionManager.hpp"
#include "Platform/Analytics/AnalyticsTracker.hpp"
#include "Tests/Classes/ViewControllers/ShellHarness.hpp"
#include "Tests/Support/Settle.hpp"

namespace nqv {
namespace {

using testing::settleShell;

// A router that makes a place holder for every entry, and counts.
class CountingRouter : public ItemSelectionDelegate {
public:
    void playVideo(const ItemPtr&, bool, const std::shared_ptr<VideoMetricsDetails>&) override {}
    void playVideoForAsset(const std::shared_ptr<VideoAssetViewModel>&, bool, const std::shared_ptr<VideoMetricsDetails>&) override {}
    void itemSelected(const ItemPtr&, const ItemPtr&) override {}
    void presentLoadingIndicatorWhileProcessingPromise(const NQVPromisePtr&) override {}
    ScreenPtr pushViewController(const ScreenPtr&) override { return nullptr; }
    void popToViewController(const ScreenPtr&, bool) override {}
    // Counts every request, refused ones included; when refuse is set it returns no screen.
    ScreenPtr viewControllerForItem(const ItemPtr& item, const ItemPtr&) override {
        ++made;
        if (refuse) return nullptr;
        auto screen = std::make_shared<PlaceholderViewController>("Section");
        screen->setItem(item);
        return screen;
    }
    int made = 0;
    bool refuse = false;
};

// Each test gets a fresh process, test server and virtual clock; the manager starts from the app's
// root navigation item.
struct ManagerFixture {
    testing::FreshProcess process;
    testing::StandInFixture standIn;
    platform::VirtualTimeScope clock;
    std::shared_ptr<ApplicationContext> context = ApplicationContext::make();
    std::shared_ptr<CountingRouter> router = std::make_shared<CountingRouter>();
    std::shared_ptr<WEVSectionManager> manager;

    ManagerFixture() {
        manager = WEVSectionManager::initWithContext(context, AppConfiguration::rootNavigationItem());
        // Nothing loads before settleShell, so setting the delegate after construction still comes
        // before the first section is made.
        manager->setDelegate(router);
    }
};

TEST(WEVSectionManager, NothingUntilTheFirstMenuThenItsDefaultSection) {
    ManagerFixture f;
    EXPECT_EQ(f.manager->dataModel(), nullptr);
    EXPECT_EQ(f.manager->currentSection(), nullptr);
    // The current screen is an observable whose value stays null until the first menu arrives.
    EXPECT_EQ(f.manager->currentSectionViewController().value(), nullptr);
    EXPECT_FALSE(f.manager->sections().has_value());

    // Screens learn of the section after it is recorded.
    std::optional<std::string> sectionWhenPublished;
    // Reads the section when the screen is published; this holds only if the section is recorded
    // before the screen goes out, and watch keeps the subscription alive.
    auto watch = f.manager->currentSectionViewController().observe([&](const ScreenPtr& screen) {
        if (screen) sectionWhenPublished = f.manager->currentSection()->title();
    });
    settleShell();
    ASSERT_NE(f.manager->dataModel(), nullptr);
    EXPECT_EQ(f.manager->currentSection()->title(), "Home");
    EXPECT_EQ(sectionWhenPublished, "Home");
    EXPECT_EQ(f.router->made, 1);

    // The same entry object again does nothing; an equal entry from another copy makes a new screen.
    auto screen = f.manager->currentSectionViewController().value();
    // The same object again does nothing: the screen stays and no new one is made.
    f.manager->newCurrentSection(f.manager->currentSection());
    EXPECT_EQ(f.manager->currentSectionViewController().value(), screen);
    // An equal copy counts as a new section, so the check is by object identity, not by value.
    auto copy = std::make_shared<WEVNavigationMenuItem>(*f.manager->currentSection());
    f.manager->newCurrentSection(copy);
    EXPECT_NE(f.manager->currentSectionViewController().value(), screen);
    EXPECT_EQ(f.router->made, 2);
}

TEST(WEVSectionManager, ASignInChangeReloadsTheMenuButKeepsTheSection) {
    ManagerFixture f;
    settleShell();
    // Index 2 of the root menu is Movies.
    auto movies = f.manager->sections()->at(2);
    ASSERT_EQ(movies->title(), "Movies");
    f.manager->newCurrentSection(movies);
    auto before = f.manager->dataModel();
    auto screen = f.manager->currentSectionViewController().value();

    f.context->setSignedIn(true);
    settleShell();
    // Signing in installs a new menu object, while the chosen section and its screen stay
    // unchanged.
    EXPECT_NE(f.manager->dataModel(), before) << "the menu was loaded again";
    EXPECT_EQ(f.manager->currentSection(), movies);
    EXPECT_EQ(f.manager->currentSectionViewController().value(), screen);
}

TEST(WEVSectionManager, TheSignInEntryStartsTheSignInAndLeavesTheSection) {
    ManagerFixture f;
    settleShell();
    std::shared_ptr<WEVNavigationMenuItem> signIn;
    const auto sections = f.manager->sections().value_or(WEVNavigationMenuItem::MenuItems{});
    for (const auto& entry : sections) {
        // The entry whose type is kLandingTypeSignIn; if there are several, the last one wins.
        if (entry->type() == kLandingTypeSignIn) signIn = entry;
    }
    ASSERT_NE(signIn, nullptr);
    auto section = f.manager->currentSection();
    auto& tracker = platform::analytics::AnalyticsTracker::shared();
    tracker.clearTrackedStates();
    f.manager->newCurrentSection(signIn);
    EXPECT_NE(f.context->loginTaskQueue(), nullptr) << "a sign-in flow started";
    // Choosing it starts a sign-in flow, tracks the "Menu" state, and leaves the current section
    // as it was.
    EXPECT_EQ(f.manager->currentSection(), section);
    ASSERT_FALSE(tracker.trackedStates().empty());
    EXPECT_EQ(tracker.trackedStates().back().state, "Menu");
}

TEST(WEVSectionManager, AnEntryNoScreenServesLeavesTheSectionAsItIs) {
    ManagerFixture f;
    settleShell();
    auto section = f.manager->currentSection();
    // From now on the router returns no screen for any entry.
    f.router->refuse = true;
    f.manager->newCurrentSection(f.manager->sections()->at(1));
    EXPECT_EQ(f.manager->currentSection(), section);
}

TEST(WEVSectionManager, TheLatestMenuRequestWinsOverASlowerEarlierOne) {
    ManagerFixture f;
    settleShell();
    auto series = f.manager->sections()->at(1);
    ASSERT_EQ(series->title(), "Series");
    ASSERT_TRUE(series->url().has_value());
    const auto address = series->url()->absoluteString();
    testing::StandInFixture::server().stallRoute("GET", address.substr(address.find('/', std::string("http://").size())));

    // A slow load of another menu, overtaken by the root menu for the viewer now signed in.
    f.manager->retrieveDataModel(series);
    testing::signInWithStoredToken(*f.context);
    settleShell();
    // The stalled series reply comes back last, yet the signed-in root menu, which has a Watchlist
    // entry, stays installed.
    testing::StandInFixture::server().releaseStalledRequests();
    settleShell();
    ASSERT_NE(f.manager->dataModel(), nullptr);
    bool hasWatchlist = false;
    const auto sections = f.manager->sections().value_or(WEVNavigationMenuItem::MenuItems{});
    for (const auto& entry : sections) hasWatchlist = hasWatchlist || entry->title() == "Watchlist";
    EXPECT_TRUE(hasWatchlist) << "the signed-in root menu stays installed";
}

TEST(WEVSectionManager, AnEmptyFirstMenuShowsAnEmptySection) {
    testing::FreshProcess process;
    testing::StandInFixture standIn;
    platform::VirtualTimeScope clock;
    auto context = ApplicationContext::make();
    auto router = std::make_shared<CountingRouter>();
    // Serves a root menu whose list of elements is empty.
    testing::StandInFixture::replyWith(
        "GET", "/empty-menu.json",
        R"({"navigationMenuResponse":{"navigationMenu":{"@id":"ROOT","@version":"1","navElements":{"@node":"ROOT","@level":0,"navElement":[]}}}})");
    auto empty = std::make_shared<WEVNavigationMenuItem>();
    empty->setDataType(std::string("navigationMenuResponse"));
    empty->setUrl(platform::URL::parse(testing::StandInFixture::urlFor("/empty-menu.json")));
    auto manager = WEVSectionManager::initWithContext(context, empty);
    manager->setDelegate(router);
    settleShell();
    ASSERT_NE(manager->dataModel(), nullptr);
    EXPECT_TRUE(manager->sections()->empty());
    // A screen is still published for the empty section, without a current section and without
    // asking the router, since made stays 0.
    EXPECT_NE(manager->currentSectionViewController().value(), nullptr) << "an empty section";
    EXPECT_EQ(manager->currentSection(), nullptr);
    EXPECT_EQ(router->made, 0);
}

}  // namespace
}  // namespace nqv
