// The screens that present a menu entry, against the stand-in's series sub-menu, home page and
// packages: the menu table's rows, the sub-menu stack and its rebuilds, the menu collection's
// tile row, the packages row and the package screen.

#include <gtest/gtest.h>

#include "Classes/DataModels/ImageList.hpp"
#include "Classes/Metrics/VideoMetricsDetails.hpp"
#include "Classes/ViewControllers/MenuCollectionViewController.hpp"
#include "Classes/ViewControllers/PhoneMenuViewController.hpp"
#include "Classes/ViewControllers/WEVAssetCollectionViewDelegate.hpp"
#include "Classes/ViewControllers/WEVLastPlayedViewController.hpp"
#include "Classes/ViewControllers/WEVMenuItemTableViewController.hpp"
#include "Classes/ViewControllers/WEVPackageViewController.hpp"
#include "Classes/ViewControllers/WEVPackagesViewController.hpp"
#include "Classes/Views/MenuItemTableViewCell.hpp"
#include "Platform/UIKit/Label.hpp"
#include "Tests/Classes/ViewControllers/ShellHarness.hpp"

namespace nqv {
namespace {

using platform::ui::IndexPath;
using testing::ShellHarness;
namespace ui = platform::ui;

// Records what the screens ask of their delegate (plays, opens and screen requests); the other
// callbacks do nothing, and pushViewController pushes nothing and returns null.
class MenuScreensSelection : public ItemSelectionDelegate {
public:
    // Without a root, viewControllerForItem gives null, so a screen that builds child screens
    // through its delegate gets none.
    explicit MenuScreensSelection(std::shared_ptr<RootViewController> root = nullptr) : root_(std::move(root)) {}
    // The bool is ignored, and only the most recent details are kept for the play-metrics checks.
    void playVideo(const ItemPtr& item, bool, const std::shared_ptr<VideoMetricsDetails>& details) override {
        played.push_back(item);
        lastDetails = details;
    }
    void playVideoForAsset(const std::shared_ptr<VideoAssetViewModel>&, bool, const std::shared_ptr<VideoMetricsDetails>&) override {}
    // Stores the opened item together with the item it was opened from, in call order.
    void itemSelected(const ItemPtr& item, const ItemPtr& fromItem) override { opened.emplace_back(item, fromItem); }
    void presentLoadingIndicatorWhileProcessingPromise(const NQVPromisePtr&) override {}
    ScreenPtr pushViewController(const ScreenPtr&) override { return nullptr; }
    void popToViewController(const ScreenPtr&, bool) override {}
    // Counted even when there is no root; the sub-menu test compares the count before and after a
    // rebuild.
    ScreenPtr viewControllerForItem(const ItemPtr& item, const ItemPtr& fromItem) override {
        ++screensMade;
        return root_ ? root_->viewControllerForItem(item, fromItem) : nullptr;
    }

    std::vector<ItemPtr> played;
    std::shared_ptr<VideoMetricsDetails> lastDetails;
    std::vector<std::pair<ItemPtr, ItemPtr>> opened;
    int screensMade = 0;

private:
    std::shared_ptr<RootViewController> root_;
};

// Builds a navigation entry whose URL points at the given path on the fixture's server; the key
// becomes the identifier that selections are checked against.
std::shared_ptr<WEVNavigationMenuItem> menuEntry(const char* title, const char* viewType, const char* dataType, const char* path,
                                                 const char* key) {
    auto entry = std::make_shared<WEVNavigationMenuItem>();
    entry->setTitle(std::string(title));
    entry->setViewType(std::string(viewType));
    entry->setDataType(std::string(dataType));
    entry->setIdentifier(std::string(key));
    entry->setUrl(platform::URL::fromString(testing::StandInFixture::urlFor(path)));
    return entry;
}

// Makes the screen as the router does, with the given delegate, and shows it on top of the root.
template <typename Screen>
std::shared_ptr<Screen> showMenuScreen(ShellHarness& shell, const std::shared_ptr<ItemSelectionDelegate>& selection,
                                       const ItemPtr& entry, const ItemPtr& from = nullptr) {
    // The screen is configured fully before it is pushed, then settle runs so the test reads it
    // after its loads and layout have finished.
    auto screen = std::make_shared<Screen>();
    screen->setDelegate(selection);
    screen->setContext(shell.context);
    screen->setParentItem(from);
    screen->setItem(entry);
    shell.root->pushViewController(screen);
    shell.settle();
    return screen;
}

TEST(MenuTableScreenTest, ASubMenuEntryListsItsEntriesInRowsOf85Points) {
    ShellHarness shell;
    auto selection = std::make_shared<MenuScreensSelection>();
    auto entry = menuEntry("Series", "pullDownMenu", "navigationMenuResponse", "/qx/NQV/catalog/menu/SERIES", "series");
    auto screen = showMenuScreen<WEVMenuItemTableViewController>(shell, selection, entry);
    // A pull-down menu gets the table presenter and no asset presenter.
    ASSERT_NE(screen->menuDelegate(), nullptr);
    EXPECT_EQ(screen->assetsDelegate(), nullptr);
    auto& presenter = *screen->menuDelegate();
    auto& table = *presenter.tableView();
    // Signed out, the series menu gives two rows; the watchlist entry would make a third.
    ASSERT_EQ(presenter.numberOfRowsInSection(table, 0), 2) << "the watchlist entry is for signed-in viewers";
    std::vector<std::string> titles;
    for (long row = 0; row < 2; ++row) {
        auto cell = std::dynamic_pointer_cast<MenuItemTableViewCell>(presenter.cellForRowAtIndexPath(table, IndexPath::forRow(row, 0)));
        ASSERT_NE(cell, nullptr);
        titles.push_back(cell->label()->text());
        // Both the real and the estimated heights are 85 for every row.
        EXPECT_DOUBLE_EQ(*presenter.heightForRowAtIndexPath(table, IndexPath::forRow(row, 0)), 85);
        EXPECT_DOUBLE_EQ(*presenter.estimatedHeightForRowAtIndexPath(table, IndexPath::forRow(row, 0)), 85);
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"All Series", "Harbour Lights"}));
    // Selecting row 1 opens that entry from the screen's own entry, without playing anything.
    presenter.didSelectRowAtIndexPath(table, IndexPath::forRow(1, 0));
    ASSERT_EQ(selection->opened.size(), 1u);
    EXPECT_EQ(std::dynamic_pointer_cast<const WEVNavigationMenuItem>(selection->opened[0].first)->title(), "Harbour Lights");
    EXPECT_EQ(selection->opened[0].second, entry);
    // A later context and delegate reach the presenter.
    auto other = std::make_shared<MenuScreensSelection>();
    // Replacing the screen's delegate afterwards is forwarded to the presenter it already made.
    screen->setDelegate(other);
    EXPECT_EQ(presenter.delegate(), other);
}

TEST(MenuTableScreenTest, BeforeItsLoadTheTableHasOneEmptySection) {
    ShellHarness shell;
    // The stalled route keeps the menu load pending, so the presenter is seen before any data
    // arrives.
    shell.standIn.server().stallRoute("GET", "/qx/NQV/catalog/menu/SERIES");
    // The presenter is built on its own, without a screen, and given only a context and an item.
    auto presenter = std::make_shared<WEVMenuTableViewDelegate>();
    presenter->setContext(shell.context);
    presenter->setItem(menuEntry("Series", "pullDownMenu", "navigationMenuResponse", "/qx/NQV/catalog/menu/SERIES", "series"));
    auto& table = *presenter->tableView();
    // With nothing loaded there is still one section, but it has zero rows.
    EXPECT_EQ(presenter->numberOfSectionsInTableView(table), 1);
    EXPECT_EQ(presenter->numberOfRowsInSection(table, 0), 0);
    // Releasing first and dropping the presenter before settle leaves no stalled request behind,
    // and the released reply is handled after the presenter is gone.
    shell.standIn.server().releaseStalledRequests();
    presenter.reset();
    shell.settle();
}

TEST(MenuCollectionScreenTest, AHorizontalEntryIsTheHeaderOverOneRowOfDefaultTiles) {
    ShellHarness shell;
    auto selection = std::make_shared<MenuScreensSelection>();
    auto entry = menuEntry("Featured", "collection", "landingResponse", "/qx/NQV/catalog/landing/W", "W");
    auto screen = showMenuScreen<MenuCollectionViewController>(shell, selection, entry);
    // A plain "collection" view type gives the default tile of 320 by 244.
    EXPECT_DOUBLE_EQ(screen->itemWidth(), 320);
    EXPECT_DOUBLE_EQ(screen->itemHeight(), 244);
    auto presenter = std::dynamic_pointer_cast<WEVAssetCollectionViewDelegate>(screen->assetsDelegate());
    ASSERT_NE(presenter, nullptr);
    EXPECT_EQ(presenter->preferredCellSize(), (ui::Size{320, 244}));
    // The last inset equals one tile width, 320.
    EXPECT_EQ(presenter->groupView()->contentInset(), (ui::EdgeInsets{0, 0, 0, 320}));
    EXPECT_EQ(screen->headerLabel()->text(), "Featured");
    EXPECT_DOUBLE_EQ(presenter->view()->frame().height(), 244);
    // The row is exactly one tile high and begins right under the header.
    EXPECT_DOUBLE_EQ(presenter->view()->frame().minY(), screen->headerLabel()->frame().maxY());
    auto& row = *presenter->collectionView();
    // The landing page at this path lists eight items.
    ASSERT_EQ(row.numberOfItemsInSection(0), 8);
    presenter->didSelectItemAtIndexPath(row, IndexPath::forItem(0, 0));
    ASSERT_EQ(selection->opened.size(), 1u);
    EXPECT_EQ(selection->opened[0].first->identifier(), "M500");
    // The item opens from the screen's entry, and nothing is played.
    EXPECT_EQ(selection->opened[0].second, entry) << "the row opens from its own item and never plays";
    EXPECT_TRUE(selection->played.empty());
}

TEST(MenuCollectionScreenTest, ACellKindOfTheMasterListSizesTheTilesAndAnUnknownOneKeepsTheDefault) {
    ShellHarness shell;
    // Never shown; it is only used to test how an entry's view type sets the tile size.
    MenuCollectionViewController sizer;
    for (const auto& [cell, width, height] : std::vector<std::tuple<const char*, double, double>>{
             {"collection?cell=NOSUCHKIND", 320, 244}, {"collection", 320, 244}}) {
        auto entry = menuEntry("Row", cell, "landingResponse", "/qx/NQV/catalog/landing/W", "W");
        sizer.configureCellSizesFromItem(entry);
        EXPECT_DOUBLE_EQ(sizer.itemWidth(), width) << cell;
        EXPECT_DOUBLE_EQ(sizer.itemHeight(), height) << cell;
    }
    // The first image kind in the master list is used so the expected size comes from the same
    // data the screen reads.
    auto master = ImageList::masterList();
    ASSERT_NE(master, nullptr);
    ASSERT_TRUE(master->images() && !master->images()->empty());
    const auto& kind = master->images()->front();
    // The kind's identifier is optional; value_or gives the same string the screen would see for a
    // kind without one.
    auto entry = menuEntry("Row", ("collection?cell=" + kind->identifier().value_or("")).c_str(), "landingResponse",
                           "/qx/NQV/catalog/landing/W", "W");
    sizer.configureCellSizesFromItem(entry);
    EXPECT_DOUBLE_EQ(sizer.itemWidth(), kind->size().width);
    // The tile takes the kind's width and adds 44 to the kind's height.
    EXPECT_DOUBLE_EQ(sizer.itemHeight(), kind->size().height + 44);
}

TEST(SubMenuStackTest, ChildrenStackInMenuOrderAndARebuildReplacesThem) {
    ShellHarness shell;
    // Given the shell's root, viewControllerForItem builds real screens, which the stack needs to
    // make its children.
    auto selection = std::make_shared<MenuScreensSelection>(shell.root);
    auto entry = menuEntry("Series", "subMenu", "navigationMenuResponse", "/qx/NQV/catalog/menu/SERIES", "series");
    auto stack = showMenuScreen<PhoneMenuViewController>(shell, selection, entry);
    ASSERT_NE(stack->viewModel(), nullptr);
    // "Harbour Lights" has no screen of its own yet and is left out of the stack.
    ASSERT_EQ(stack->menuItemViews().size(), 1u);
    EXPECT_EQ(stack->childViewControllers().size(), 1u);
    const auto& first = *stack->menuItemViews()[0];
    EXPECT_DOUBLE_EQ(first.frame().minY(), 0);
    // The first view sits at the top, spans the stack's full width and is no taller than the
    // stack.
    EXPECT_DOUBLE_EQ(first.frame().width(), stack->view()->frame().width());
    EXPECT_LE(first.frame().height(), stack->view()->frame().height());
    EXPECT_NE(stack->view()->subviews().front(), stack->scrollView()) << "the scroll view is never the first subview";

    // Signing in reloads the conditional menu once and rebuilds it; the old children leave.
    const int before = selection->screensMade;
    // Kept to check that the rebuild detaches it.
    auto oldChild = stack->childViewControllers().front();
    // Signing in adds the watchlist entry: three entries are asked for screens and two get them.
    testing::signInWithStoredToken(*shell.context);
    shell.settle();
    ASSERT_EQ(stack->menuItemViews().size(), 2u);
    EXPECT_EQ(stack->childViewControllers().size(), 2u) << "replaced children are removed";
    EXPECT_EQ(oldChild->parentViewController(), nullptr);
    // Three new requests mean exactly one reload with every entry asked again; a second reload
    // would make it six.
    EXPECT_EQ(selection->screensMade - before, 3) << "one reload for the change, every entry asked again";
    const auto& top = *stack->menuItemViews()[0];
    const auto& below = *stack->menuItemViews()[1];
    // Views stack with no gap: each begins where the one above ends.
    EXPECT_DOUBLE_EQ(below.frame().minY(), top.frame().maxY());
}

TEST(SubMenuStackTest, AMenuWithoutEntriesLeavesAnEmptyScrollView) {
    ShellHarness shell;
    auto selection = std::make_shared<MenuScreensSelection>(shell.root);
    auto stack = showMenuScreen<PhoneMenuViewController>(
        shell, selection, menuEntry("Series", "subMenu", "navigationMenuResponse", "/qx/NQV/catalog/menu/SERIES", "series"));
    auto empty = std::make_shared<PhoneMenuViewModel>();
    // Replacing the view model with an empty one rebuilds the stack with nothing in it.
    stack->setViewModel(empty);
    shell.settle();
    EXPECT_TRUE(stack->menuItemViews().empty());
    EXPECT_TRUE(stack->childViewControllers().empty());
    // Either nothing is left in the scroll view or what is left takes no height.
    EXPECT_TRUE(stack->scrollView()->subviews().empty() || stack->scrollView()->contentSize().height == 0);
}

TEST(LastPlayedStripTest, CollapsedSignedOutAndShownWithTheProgrammeSignedInAndTapPlaysIt) {
    ShellHarness shell;
    auto selection = std::make_shared<MenuScreensSelection>();
    auto entry = menuEntry("Last Played", "lastPlayed", "lastPlayed", "/qx/NQV/catalog/landing/W", "LP");
    auto strip = showMenuScreen<WEVLastPlayedViewController>(shell, selection, entry);
    // Signed out, the strip has no record, so it takes zero height and a tap plays nothing.
    EXPECT_DOUBLE_EQ(strip->shownHeight(), 0);
    strip->tapped();
    EXPECT_TRUE(selection->played.empty());

    testing::signInWithLastPlayed(*shell.context);
    shell.settle();
    ASSERT_NE(strip->lastPlayed(), nullptr) << "a change of the signed-in flag asks without waiting for an appearance";
    // Once a record arrives the strip is 100 points tall and shows the record's title.
    EXPECT_DOUBLE_EQ(strip->shownHeight(), 100);
    EXPECT_EQ(strip->titleLabel()->text(), strip->lastPlayed()->title().value_or(""));
    strip->tapped();
    ASSERT_EQ(selection->played.size(), 1u);
    // A play from the strip is marked as last played, not a preview, in the browse-grid location.
    EXPECT_TRUE(selection->lastDetails->isLastPlayed());
    EXPECT_FALSE(selection->lastDetails->isPreview());
    EXPECT_EQ(selection->lastDetails->playLocation(), NQVMetricsVideoLocationBrowseGrid);

    // No settle here: collapsing on sign-out happens within setSignedIn.
    shell.context->setSignedIn(false);
    EXPECT_DOUBLE_EQ(strip->shownHeight(), 0) << "signing out collapses the strip at once";
}

TEST(LastPlayedStripTest, NoRecordGivesAnEntryWithoutIdentityThatStandsForNothing) {
    // A null asset still gives a view model, but one without an identifier or a title.
    auto episode = LastPlayedViewModel::initWithAsset(nullptr);
    EXPECT_FALSE(episode->identifier());
    EXPECT_FALSE(episode->title());
}

TEST(PackagesScreenTest, PackagesShowAsARowOfTilesThatOpenThePackage) {
    ShellHarness shell;
    auto selection = std::make_shared<MenuScreensSelection>();
    auto entry = menuEntry("Collections", "collections", "adminPackageResponse", "/qx/NQV/catalog/packages", "CL");
    auto screen = showMenuScreen<WEVPackagesViewController>(shell, selection, entry);
    auto presenter = std::dynamic_pointer_cast<WEVAssetCollectionViewDelegate>(screen->assetDelegate());
    ASSERT_NE(presenter, nullptr);
    auto& row = *presenter->collectionView();
    // The packages endpoint lists two packages.
    ASSERT_EQ(row.numberOfItemsInSection(0), 2);
    // No size was set: the row falls back to the default tile rather than stopping.
    EXPECT_EQ(presenter->sizeForItemAtIndexPath(row, *row.layout(), IndexPath::forItem(0, 0)),
              WEVAssetCollectionViewDelegate::kFallbackCellSize);
    // Row 1 opens package K2 with data type "package", from the screen's entry.
    presenter->didSelectItemAtIndexPath(row, IndexPath::forItem(1, 0));
    ASSERT_EQ(selection->opened.size(), 1u);
    EXPECT_EQ(selection->opened[0].first->identifier(), "K2");
    EXPECT_EQ(selection->opened[0].first->dataType(), "package");
    EXPECT_EQ(selection->opened[0].second, entry);
}

TEST(PackageScreenTest, TheTitleComesWithTheCollectionAndPlayRequestsGetThePagePath) {
    ShellHarness shell;
    auto selection = std::make_shared<MenuScreensSelection>();
    auto package = ItemIdentifier::itemIdentifierWithDataType("package", "K1");
    package->setUrl(platform::URL::fromString(testing::StandInFixture::urlFor("/qx/NQV/catalog/package/K1")));
    // The title loads while no view exists: it waits for the view.
    auto screen = std::make_shared<WEVPackageViewController>();
    screen->setDelegate(selection);
    screen->setContext(shell.context);
    screen->setItem(package);
    shell.settle();
    shell.root->pushViewController(screen);
    shell.settle();
    EXPECT_EQ(screen->packageTitle()->text(), "Weekend Binge");
    // The asset list starts 8 points below the title.
    EXPECT_DOUBLE_EQ(screen->assetsDelegate()->view()->frame().minY(), screen->packageTitle()->frame().maxY() + 8);
    EXPECT_GT(screen->assetsDelegate()->tableView()->numberOfRowsInSection(0), 0);

    auto entry = ItemIdentifier::itemIdentifierWithDataType("movie", "M500");
    // Details that already carry path parts reach the delegate as the same object.
    auto given = VideoMetricsDetails::make(PagePathParts{"Elsewhere"}, NQVMetricsVideoLocationCarousel, false);
    screen->playVideo(entry, true, given);
    EXPECT_EQ(selection->lastDetails, given);
    // Details without path parts get the screen's own path filled in, while the location and the
    // preview flag passed in are kept.
    screen->playVideo(entry, false, VideoMetricsDetails::make(std::nullopt, NQVMetricsVideoLocationCarousel, true));
    ASSERT_TRUE(selection->lastDetails->pathParts());
    EXPECT_EQ(selection->lastDetails->pathParts(), screen->collectMetricsPathItems());
    EXPECT_EQ(selection->lastDetails->playLocation(), NQVMetricsVideoLocationCarousel);
    EXPECT_TRUE(selection->lastDetails->isPreview());
}

}  // namespace
}  // namespace nqv
