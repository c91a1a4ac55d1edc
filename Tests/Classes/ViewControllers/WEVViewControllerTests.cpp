// Page paths of the base screen: names of items, the parent-and-item part, and the path over a
// navigation stack; the empty back button.

#include <gtest/gtest.h>

#include "Classes/ViewControllers/WEVAssetGroupDisplayFactory.hpp"
#include "Classes/ViewControllers/WEVSectionMenuViewController.hpp"
#include "Classes/ViewControllers/WEVViewController.hpp"
#include "Platform/UIKit/NavigationController.hpp"

namespace nqv {
namespace {

// A navigation menu entry whose title may be absent.
std::shared_ptr<WEVNavigationMenuItem> entry(std::optional<std::string> title) {
    auto made = std::make_shared<WEVNavigationMenuItem>();
    made->setTitle(std::move(title));
    made->setDataType(std::string("navigationMenuResponse"));
    return made;
}

// A bare identifier with only a data type, for content items that are not menu entries.
std::shared_ptr<ItemIdentifier> content(const char* dataType) {
    auto made = std::make_shared<ItemIdentifier>();
    made->setDataType(std::string(dataType));
    return made;
}

// The parent is set before the item; a null parent leaves the screen without one.
std::shared_ptr<WEVViewController> screenFor(ItemPtr item, ItemPtr parent = nullptr) {
    auto screen = std::make_shared<WEVViewController>();
    screen->setParentItem(std::move(parent));
    screen->setItem(std::move(item));
    return screen;
}

TEST(WEVViewController, NamesOfItemsInPagePaths) {
    // Menu entries are named by their title, other items by their data type; no item, no name.
    EXPECT_EQ(WEVViewController::nameForItem(entry("Movies")), "Movies");
    EXPECT_EQ(WEVViewController::nameForItem(entry(std::nullopt)), std::nullopt) << "a menu entry is named by its title only";
    EXPECT_EQ(WEVViewController::nameForItem(content("episode")), "episode");
    EXPECT_EQ(WEVViewController::nameForItem(nullptr), std::nullopt);
}

// The part is parent name then item name; a nameless parent is dropped, while a nameless item
// gives no part at all, even under a named parent.
TEST(WEVViewController, TheParentAndItemPart) {
    struct Case {
        std::shared_ptr<ItemIdentifier> parent;
        std::shared_ptr<ItemIdentifier> item;
        std::optional<PagePathParts> part;
    } cases[] = {
        {entry("Series"), entry("Movies"), PagePathParts{"Series", "Movies"}},
        {entry(std::nullopt), entry("Movies"), PagePathParts{"Movies"}},
        {nullptr, entry("Movies"), PagePathParts{"Movies"}},
        {entry("Series"), entry(std::nullopt), std::nullopt},
        {content("movie"), content("extra"), PagePathParts{"movie", "extra"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(screenFor(c.item, c.parent)->metricsPathItemsFromParentAndItem(), c.part);
    }
}

// Parts are collected in stack order up to the screen asked; the section menu screen has no part
// and is skipped, giving Home, Movies, movie.
TEST(WEVViewController, ThePathRunsOverTheNavigationStackSkippingScreensWithoutAPart) {
    auto home = screenFor(entry("Home"));
    auto menu = std::make_shared<WEVSectionMenuViewController>();
    auto category = screenFor(entry("Movies"));
    auto details = screenFor(content("movie"));
    auto navigation = std::make_shared<platform::ui::NavigationController>();
    navigation->setViewControllers({home, menu, category, details});
    EXPECT_EQ(details->collectMetricsPathItems(), (PagePathParts{"Home", "Movies", "movie"}));

    // Outside a navigation controller: its own part, or an empty path.
    EXPECT_EQ(screenFor(entry("Movies"))->collectMetricsPathItems(), PagePathParts{"Movies"});
    // A screen with no part gives an empty path, not an absent one.
    EXPECT_EQ(screenFor(entry(std::nullopt))->collectMetricsPathItems(), PagePathParts{});
}

TEST(WEVViewController, ScreensPushedAboveShowABackArrowWithoutATitle) {
    auto first = screenFor(entry("Home"));
    auto second = screenFor(content("movie"));
    auto navigation = std::make_shared<platform::ui::NavigationController>(first);
    // The back item is set on the screen beneath the pushed one, with an empty title so only the
    // arrow shows.
    first->view();
    navigation->pushViewController(second, platform::ui::Animated::No);
    ASSERT_NE(first->navigationItem().backBarButtonItem(), nullptr);
    EXPECT_EQ(first->navigationItem().backBarButtonItem()->title(), "");
}

// No parameters give a table; parameters without a direction give a collection; horizontal stays a
// collection even with showIndex; vertical gives a table, with showIndex an indexed table.
TEST(WEVAssetGroupDisplayFactory, ThePresenterFollowsTheScrollDirectionThenTheIndex) {
    struct Case {
        const char* uri;  // nullptr: no parameters
        const char* presenter;
    } cases[] = {
        {nullptr, "WEVAssetTableViewDelegate"},
        {"category", "WEVAssetCollectionViewDelegate"},
        {"category?direction=horizontal&showIndex=true", "WEVAssetCollectionViewDelegate"},
        {"category?direction=vertical", "WEVAssetTableViewDelegate"},
        {"category?direction=vertical&showIndex=true", "WEVAssetTableViewWithIndexDelegate"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.uri ? c.uri : "(none)");
        auto parameters = c.uri ? ViewTypeParameters::initWithURIString(std::string(c.uri)) : nullptr;
        auto presenter = WEVAssetGroupDisplayFactory::displayDelegateFor(parameters);
        ASSERT_NE(presenter, nullptr);
        EXPECT_EQ(presenter->className(), c.presenter);
        // Each presenter also serves as a WEVAssetGroupDisplayProtocol and already has a group
        // view.
        auto display = std::dynamic_pointer_cast<WEVAssetGroupDisplayProtocol>(presenter);
        ASSERT_NE(display, nullptr);
        EXPECT_NE(display->groupView(), nullptr);
    }
}

}  // namespace
}  // namespace nqv
