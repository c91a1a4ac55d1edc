// The router's table: the screen for every view type, data type and kind, on a phone and on a
// tablet, with the delegate, context, parent item and item set on it.

#include <gtest/gtest.h>

#include "Classes/ViewControllers/PlaceholderViewController.hpp"
#include "Classes/ViewControllers/RootViewController.hpp"
#include "Classes/ViewControllers/Tablet/TabletAssetGridViewController.hpp"
#include "Tests/Support/ScopedDevice.hpp"

namespace nqv {
namespace {

using platform::UserInterfaceIdiom;

// One row of the router table: what item to build, what parent to pass, and the class name
// expected on each device.
struct RouteCase {
    // Empty means makeItem leaves the view type unset.
    const char* viewType;  // "" for none
    const char* dataType;
    // Picks a navigation menu item over a plain ItemIdentifier. The subMenu and collections rows
    // show that the plain kind gets no screen.
    bool menuEntry;
    // None passes no parent. Other passes a separate item of data type "series". Itself passes a
    // second item built from the same row, with equal fields but a different object.
    enum From { None, Other, Itself } from;
    const char* phone;   // "" when no screen
    const char* tablet;
    // Checked only on place-holder screens, and only on a tablet.
    bool tabletShowsTitle = false;
    // Expected viewModelClassName of a place holder; empty when it names none.
    const char* viewModel = "";
};

// Every item gets identifier "K1". The first character of viewType is tested, so an empty view
// type is never set.
std::shared_ptr<ItemIdentifier> makeItem(const RouteCase& c) {
    std::shared_ptr<ItemIdentifier> item =
        c.menuEntry ? std::make_shared<WEVNavigationMenuItem>() : std::make_shared<ItemIdentifier>();
    if (*c.viewType) item->setViewType(std::string(c.viewType));
    item->setDataType(std::string(c.dataType));
    item->setIdentifier(std::string("K1"));
    return item;
}

// Where the same view type appears twice, the data type or the menu-entry flag changes the screen.
// "category?columns=2" still routes as a category, and a movie with view type "slideshow" still
// opens details. An episode opens the paged screen unless its parent is the episode itself.
const RouteCase kCases[] = {
    {"segmented", "navigationMenuResponse", true, RouteCase::None, "WEVSegmentedCategoryViewController", "WEVSegmentedCategoryViewController"},
    {"collection", "navigationMenuResponse", true, RouteCase::None, "MenuCollectionViewController", "MenuCollectionViewController"},
    {"pullDownMenu", "navigationMenuResponse", true, RouteCase::None, "WEVMenuItemTableViewController", "WEVMenuItemTableViewController"},
    {"AZListGrid", "productBrowseResponse", true, RouteCase::None, "WEVAssetTableViewController", "WEVAssetTableViewController"},
    {"AZListGrid", "navigationMenuResponse", true, RouteCase::None, "WEVMenuItemTableViewController", "WEVMenuItemTableViewController"},
    {"slideshow", "landingResponse", true, RouteCase::None, "WEVSlideShowViewController", "WEVSlideShowViewController"},
    {"watchlist", "watchlist", true, RouteCase::None, "PhoneWatchlistViewController", "TabletWatchlistViewController"},
    {"lastPlayed", "lastPlayed", true, RouteCase::None, "WEVLastPlayedViewController", "WEVLastPlayedViewController"},
    {"subMenu", "navigationMenuResponse", true, RouteCase::None, "PhoneMenuViewController", "PhoneMenuViewController"},
    {"subMenu", "navigationMenuResponse", false, RouteCase::None, "", ""},
    {"category?columns=2", "productBrowseResponse", true, RouteCase::None, "WEVCategoryViewController", "WEVCategoryViewController"},
    {"collections", "adminPackageResponse", true, RouteCase::None, "WEVPackagesViewController", "TabletAssetGridViewController", true},
    {"collections", "adminPackageResponse", false, RouteCase::None, "", ""},
    {"welcome", "landingResponse", true, RouteCase::None, "PhoneWelcomeViewController", "TabletWelcomeViewController"},
    // The kind decides over the view type.
    {"", "episode", false, RouteCase::Other, "PagedContentViewController", "PagedContentViewController"},
    {"", "episode", false, RouteCase::None, "PagedContentViewController", "PagedContentViewController"},
    {"", "episode", false, RouteCase::Itself, "PhoneAssetDetailsViewController", "TabletAssetDetailsViewController"},
    {"slideshow", "movie", false, RouteCase::None, "PhoneAssetDetailsViewController", "TabletAssetDetailsViewController"},
    {"", "documentary", false, RouteCase::None, "PhoneAssetDetailsViewController", "TabletAssetDetailsViewController"},
    {"", "extra", false, RouteCase::Other, "PhoneAssetDetailsViewController", "TabletAssetDetailsViewController"},
    {"", "series", false, RouteCase::None, "SeriesViewController", "TabletSeriesViewController"},
    {"category", "category", false, RouteCase::None, "SeriesViewController", "TabletSeriesViewController"},
    {"", "season", false, RouteCase::None, "SeriesViewController", "TabletSeriesViewController"},
    {"", "package", false, RouteCase::None, "WEVPackageViewController", "TabletAssetGridViewController", true},
    {"package", "adminPackageResponse", true, RouteCase::None, "WEVPackageViewController", "TabletAssetGridViewController", true},
    {"settings", "navigationMenuResponse", true, RouteCase::None, "SettingsFormViewController", "TabletSettingsViewController"},
    {"videoPlaybackSettings", "navigationMenuResponse", true, RouteCase::None, "VideoPlaybackSettingsController", "VideoPlaybackSettingsController", false, "VideoPlaybackSettingsForm"},
    {"parentalControls", "", false, RouteCase::None, "ParentalControlsViewController", "ParentalControlsViewController"},
    {"web", "navigationMenuResponse", true, RouteCase::None, "WEVWebViewController", "WEVWebViewController"},
    {"environment", "navigationMenuResponse", true, RouteCase::None, "EnvironmentRegionViewController", "EnvironmentRegionViewController", false, "EnvironmentRegionForm"},
    {"profile", "navigationMenuResponse", true, RouteCase::None, "ProfileViewController", "ProfileViewController"},
    {"profileSignedOut", "navigationMenuResponse", true, RouteCase::None, "ProfileSignedOutViewController", "ProfileSignedOutViewController"},
    {"help", "navigationMenuResponse", true, RouteCase::None, "HelpViewController", "HelpViewController"},
    // No screen: handled by item selection, or unknown.
    {"passcode", "navigationMenuResponse", true, RouteCase::None, "", ""},
    {"changePasscode", "navigationMenuResponse", true, RouteCase::None, "", ""},
    {"webExternal", "navigationMenuResponse", true, RouteCase::None, "", ""},
    {"version", "navigationMenuResponse", true, RouteCase::None, "", ""},
    {"somethingNew", "navigationMenuResponse", true, RouteCase::None, "", ""},
    {"", "landingResponse", true, RouteCase::None, "", ""},
};

TEST(RootViewControllerRouter, EveryViewTypeDataTypeAndKindOnPhoneAndTablet) {
    // One root with no context serves both idioms and every row.
    auto root = RootViewController::initWithApplicationContext(nullptr);
    for (auto idiom : {UserInterfaceIdiom::Phone, UserInterfaceIdiom::Pad}) {
        // Scoped to one pass of the loop, so the device idiom is restored before the next one.
        testing::ScopedDevice device(idiom);
        const bool phone = idiom == UserInterfaceIdiom::Phone;
        for (const auto& c : kCases) {
            SCOPED_TRACE(std::string(phone ? "phone " : "tablet ") + c.viewType + " / " + c.dataType +
                         (c.menuEntry ? " (menu entry)" : ""));
            auto item = makeItem(c);
            ItemPtr from;
            if (c.from == RouteCase::Itself) from = makeItem(c);
            if (c.from == RouteCase::Other) {
                auto series = std::make_shared<ItemIdentifier>();
                series->setDataType(std::string("series"));
                from = series;
            }
            auto screen = root->viewControllerForItem(item, from);
            const std::string expected = phone ? c.phone : c.tablet;
            // A row expecting no screen must get null; the class name of a wrong screen is
            // printed.
            if (expected.empty()) {
                EXPECT_EQ(screen, nullptr) << (screen ? screen->className() : "");
                continue;
            }
            ASSERT_NE(screen, nullptr);
            EXPECT_EQ(screen->className(), expected);
            // Every routed screen is a WEVViewController, so item, parent and delegate can be read
            // back.
            auto built = std::dynamic_pointer_cast<WEVViewController>(screen);
            ASSERT_NE(built, nullptr);
            // The router hands the very item object it was given to the screen.
            EXPECT_EQ(built->item(), item);
            // The series screens name their own item as the origin of what they open.
            const bool series = expected == "SeriesViewController" || expected == "TabletSeriesViewController";
            // Series screens report their own item as parent. Every other screen reports the
            // parent passed in, which is null for None rows.
            EXPECT_EQ(built->parentItem(), series ? item : from);
            EXPECT_EQ(built->delegate(), std::static_pointer_cast<ItemSelectionDelegate>(root));
            // Every tablet grid row in the table sets tabletShowsTitle, so a grid always shows its
            // title.
            if (auto grid = std::dynamic_pointer_cast<TabletAssetGridViewController>(screen)) {
                EXPECT_TRUE(grid->showTitle());
            }
            // Screens not built yet stand in as place holders that carry the router's settings.
            if (auto placeholder = std::dynamic_pointer_cast<PlaceholderViewController>(screen)) {
                EXPECT_EQ(placeholder->showTitle(), !phone && c.tabletShowsTitle);
                EXPECT_EQ(placeholder->viewModelClassName(), c.viewModel);
            }
        }
    }
}

// The settings item has no data type. The root reports the tablet settings screen while the test
// holds it. Once the test's only pointer is reset, the root reports null.
TEST(RootViewControllerRouter, TheTabletSettingsScreenIsKeptWeakly) {
    testing::ScopedDevice device(UserInterfaceIdiom::Pad);
    auto root = RootViewController::initWithApplicationContext(nullptr);
    auto settings = std::make_shared<WEVNavigationMenuItem>();
    settings->setViewType(std::string("settings"));
    auto screen = root->viewControllerForItem(settings, nullptr);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(root->tabletSettingsViewController(), screen);
    screen.reset();
    EXPECT_EQ(root->tabletSettingsViewController(), nullptr);
}

// A null item with a null parent yields no screen.
TEST(RootViewControllerRouter, NoItemGivesNoScreen) {
    auto root = RootViewController::initWithApplicationContext(nullptr);
    EXPECT_EQ(root->viewControllerForItem(nullptr, nullptr), nullptr);
}

// Titles of pushed screens, from the item's kind and its parent's.
TEST(RootViewControllerRouter, TitleOfAPushedScreen) {
    // Builds an item carrying only a data type.
    auto item = [](const char* dataType) {
        auto made = std::make_shared<ItemIdentifier>();
        made->setDataType(std::string(dataType));
        return made;
    };
    // An episode, season or series title "Series" whatever the parent, movie and documentary title
    // "Movie", and package titles "Collection". An extra takes its parent's kind and gets "" with
    // no parent. landingResponse gets "" even under a movie.
    struct Case {
        const char* item;
        const char* parent;  // nullptr: none
        const char* title;
    } cases[] = {
        {"episode", nullptr, "Series"},  {"season", "movie", "Series"},    {"series", nullptr, "Series"},
        {"extra", "episode", "Series"},  {"extra", "series", "Series"},    {"movie", nullptr, "Movie"},
        {"documentary", nullptr, "Movie"}, {"extra", "movie", "Movie"},  {"package", nullptr, "Collection"},
        {"extra", nullptr, ""},          {"landingResponse", "movie", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.item) + " from " + (c.parent ? c.parent : "nothing"));
        // A row without a parent passes null rather than an empty item.
        EXPECT_EQ(RootViewController::titleForItem(item(c.item), c.parent ? item(c.parent) : nullptr), c.title);
    }
}

}  // namespace
}  // namespace nqv
