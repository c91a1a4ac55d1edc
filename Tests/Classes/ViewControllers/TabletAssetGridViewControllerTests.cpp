// The tablet asset grid against the stand-in's package: the title header of a package shown with
// its title, the tile size, the "playable" filter, a second item replacing a pending
// load, and taps on the tiles.

#include <gtest/gtest.h>

#include "Classes/Context/ApplicationContext.hpp"
#include "Classes/DataModels/ViewTypeParameters.hpp"
#include "Classes/Metrics/VideoMetricsDetails.hpp"
#include "Classes/ViewControllers/ItemSelectionDelegate.hpp"
#include "Classes/ViewControllers/Tablet/TabletAssetGridViewController.hpp"
#include "Classes/Views/CollectionSectionHeaderView.hpp"
#include "Platform/Dispatch/RunLoop.hpp"
#include "Platform/UIKit/AutoLayout.hpp"
#include "Platform/UIKit/Window.hpp"
#include "Tests/Classes/Session/SessionTestEnvironment.hpp"

namespace nqv::session_testing {
namespace {

namespace ui = platform::ui;

// Records plays and opens in call order. Every other delegate call does nothing, and
// pushViewController returns null. playDetails keeps only the latest play's details.
class AssetGridSelection : public ItemSelectionDelegate {
public:
    void playVideo(const ItemPtr& item, bool, const std::shared_ptr<VideoMetricsDetails>& details) override {
        played.push_back(item);
        playDetails = details;
    }
    // Asset-level plays are ignored, so the tests observe item plays only.
    void playVideoForAsset(const std::shared_ptr<VideoAssetViewModel>&, bool, const std::shared_ptr<VideoMetricsDetails>&) override {}
    void itemSelected(const ItemPtr& item, const ItemPtr& from) override {
        opened.push_back(item);
        openedFrom.push_back(from);
    }
    void presentLoadingIndicatorWhileProcessingPromise(const NQVPromisePtr&) override {}
    ScreenPtr pushViewController(const ScreenPtr&) override { return nullptr; }
    void popToViewController(const ScreenPtr&, bool) override {}
    std::vector<ItemPtr> played;
    std::shared_ptr<VideoMetricsDetails> playDetails;
    std::vector<ItemPtr> opened;
    std::vector<ItemPtr> openedFrom;
};

// The package as the collections list hands it on: an entry with its title.
std::shared_ptr<ItemIdentifier> assetGridPackage(std::optional<bool> playable = std::nullopt) {
    // The package identifier uses data type "package" and key "K1". Its title is the text the
    // header must show.
    auto package = std::make_shared<AssetCollectionItemViewModel>(*ItemIdentifier::itemIdentifierWithDataType("package", "K1"));
    package->setTitle(std::string("Weekend Binge"));
    // View parameters are attached only when a setting is given. nullopt leaves the package
    // without them, which is how the unfiltered reference grid is built.
    if (playable) {
        auto parameters = std::make_shared<ViewTypeParameters>();
        parameters->setPlayable(playable);
        package->setViewParameters(parameters);
    }
    return package;
}

class TabletAssetGridTest : public SessionTest {
protected:
    // As the router makes it: the title flag, then the delegate, the context, the parent and the item.
    std::shared_ptr<TabletAssetGridViewController> open(const ItemPtr& item, bool showTitle = true) {
        auto screen = std::make_shared<TabletAssetGridViewController>();
        screen->setShowTitle(showTitle);
        screen->setDelegate(selection);
        screen->setContext(context);
        screen->setParentItem(parent);
        // The view is added to the window, pinned and laid out before setItem, so the grid already
        // has the window's 1024×768 frame when the item arrives.
        window->addSubview(screen->view());
        ui::pinEdgesToSuperviewEdges(*screen->view());
        screen->view()->layoutIfNeeded();
        screen->setItem(item);
        // The appearance transition comes last, after the item is set.
        screen->beginAppearanceTransition(true, ui::Animated::No);
        screen->endAppearanceTransition();
        return screen;
    }
    // A load counts as finished only when items exist and no load is still in flight.
    static bool loaded(TabletAssetGridViewController& screen) { return screen.itemsToDisplay() && !screen.isLoading(); }
    static void layOut(TabletAssetGridViewController& screen) {
        screen.view()->layoutIfNeeded();
        screen.collectionView()->layoutIfNeeded();
        // Draining the main run loop lets the collection view create its cells and header before
        // the test queries them.
        platform::RunLoop::main().runUntilIdle();
    }
    std::shared_ptr<ApplicationContext> context = ApplicationContext::make();
    std::shared_ptr<AssetGridSelection> selection = std::make_shared<AssetGridSelection>();
    // Plays the part of the collections menu. Opens must still report the grid's own item, not
    // this parent, as their origin.
    ItemPtr parent = ItemIdentifier::itemIdentifierWithDataType("navigationMenuResponse", "COLLECTIONS");
    std::shared_ptr<ui::Window> window = [] {
        auto made = std::make_shared<ui::Window>(ui::Rect(0, 0, 1024, 768));
        made->makeKeyAndVisible();
        return made;
    }();
};

TEST_F(TabletAssetGridTest, APackageShownWithItsTitleHasATitleHeaderAndFlushTiles) {
    auto screen = open(assetGridPackage());
    ASSERT_TRUE(testing::runUntil([&] { return loaded(*screen); }));
    layOut(*screen);
    // A 164-point header means the first row of 320×244 tiles starts at y 164 with no gap. The
    // second tile shares that row.
    EXPECT_EQ(screen->layout()->headerReferenceSize().height, 164);
    auto header = std::dynamic_pointer_cast<CollectionSectionHeaderView>(screen->collectionView()->supplementaryViewForElementKind(
        ui::kCollectionElementKindSectionHeader, ui::IndexPath::forItem(0, 0)));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->titleLabel()->text(), "Weekend Binge");
    ASSERT_EQ(screen->itemsToDisplay()->size(), 2u);
    auto first = screen->collectionView()->layoutAttributesForItemAtIndexPath(ui::IndexPath::forItem(0, 0))->frame();
    auto second = screen->collectionView()->layoutAttributesForItemAtIndexPath(ui::IndexPath::forItem(1, 0))->frame();
    EXPECT_EQ(first.size, (ui::Size{320, 244}));
    EXPECT_EQ(first.minY(), 164);
    EXPECT_EQ(second.minY(), first.minY());
}

TEST_F(TabletAssetGridTest, WithoutTheTitleFlagThereIsNoHeader) {
    auto screen = open(assetGridPackage(), false);
    ASSERT_TRUE(testing::runUntil([&] { return loaded(*screen); }));
    layOut(*screen);
    // Without the flag, the header height is 0 and no header view exists, but both entries are
    // still shown.
    EXPECT_EQ(screen->layout()->headerReferenceSize().height, 0);
    EXPECT_FALSE(screen->collectionView()->supplementaryViewForElementKind(ui::kCollectionElementKindSectionHeader,
                                                                          ui::IndexPath::forItem(0, 0)));
    EXPECT_EQ(screen->collectionView()->numberOfItemsInSection(0), 2);
}

// The same check as the slideshow filter test: the entries of the unfiltered grid, filtered by
// isPlayable, must match the shown entries in order.
TEST_F(TabletAssetGridTest, ThePlayableSettingFiltersTheEntriesInOrder) {
    auto all = open(assetGridPackage());
    ASSERT_TRUE(testing::runUntil([&] { return loaded(*all); }));
    const auto& entries = *all->itemsToDisplay();
    for (bool playable : {true, false}) {
        SCOPED_TRACE(playable);
        auto screen = open(assetGridPackage(playable));
        ASSERT_TRUE(testing::runUntil([&] { return loaded(*screen); }));
        std::vector<std::string> expected;
        for (const auto& entry : entries) {
            if (entry->isPlayable() == playable) expected.push_back(entry->identifier().value_or(""));
        }
        std::vector<std::string> shown;
        for (const auto& entry : *screen->itemsToDisplay()) shown.push_back(entry->identifier().value_or(""));
        EXPECT_EQ(shown, expected);
    }
}

TEST_F(TabletAssetGridTest, ASecondItemWithdrawsThePendingLoad) {
    auto screen = open(assetGridPackage(true));
    // Replaces the playable package before its load can finish.
    screen->setItem(assetGridPackage(false));
    ASSERT_TRUE(testing::runUntil([&] { return loaded(*screen); }));
    // The extra drain gives any late result of the first load a chance to arrive. The check then
    // shows that only the second package's non-playable entries are displayed.
    platform::RunLoop::main().runUntilIdle();
    for (const auto& entry : *screen->itemsToDisplay()) EXPECT_FALSE(entry->isPlayable());
}

TEST_F(TabletAssetGridTest, AnImageTapPlaysAPlayableEntryAndATextTapOpensIt) {
    auto screen = open(assetGridPackage(true));
    ASSERT_TRUE(testing::runUntil([&] { return loaded(*screen); }));
    ASSERT_FALSE(screen->itemsToDisplay()->empty());
    layOut(*screen);
    auto tile = screen->collectionView()->cellForItemAtIndexPath(ui::IndexPath::forItem(0, 0));
    ASSERT_TRUE(tile);
    auto entry = screen->getItemForIndexPath(ui::IndexPath::forItem(0, 0));

    // Calls the cell's tap handlers directly instead of simulating touches.
    screen->tappedImageForCell(*tile);
    ASSERT_EQ(selection->played.size(), 1u);
    EXPECT_EQ(selection->played[0], entry);
    ASSERT_TRUE(selection->playDetails);
    // The grid reports the browse-grid location, whereas the slideshow reports the carousel.
    EXPECT_EQ(selection->playDetails->playLocation(), NQVMetricsVideoLocationBrowseGrid);
    EXPECT_FALSE(selection->playDetails->isPreview());

    screen->tappedMetadataForCell(*tile);
    ASSERT_EQ(selection->opened.size(), 1u);
    EXPECT_EQ(selection->opened[0], entry);
    // The origin passed up is the grid's own item, the package, not the collections parent.
    EXPECT_EQ(selection->openedFrom[0], screen->item());
}

}  // namespace
}  // namespace nqv::session_testing
