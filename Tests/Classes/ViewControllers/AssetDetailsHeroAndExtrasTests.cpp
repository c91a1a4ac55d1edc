// The details pages' extras carousel (tablet) and the cast remote that takes the hero's place,
// against the stand-in.

#include <gtest/gtest.h>

#include "Classes/Chromecast/ChromecastManager.hpp"
#include "Classes/DataModels/EpisodeDataModel.hpp"
#include "Classes/DataModels/ExtraDataModel.hpp"
#include "Classes/ViewControllers/NQVPageViewController.hpp"
#include "Classes/ViewControllers/PagedContentViewController.hpp"
#include "Classes/ViewControllers/PlaybackNetworkAvailability.hpp"
#include "Classes/ViewControllers/Phone/PhoneAssetDetailsViewController.hpp"
#include "Classes/ViewControllers/Tablet/TabletAssetDetailsViewController.hpp"
#include "Classes/ViewControllers/WEVVideoViewController.hpp"
#include "Classes/Views/NQVFonts.hpp"
#include "Classes/Views/WEVAggregateCollectionViewCell.hpp"
#include "Platform/UIKit/CollectionViewFlowLayout.hpp"
#include "Platform/UIKit/TouchInput.hpp"
#include "Tests/Classes/ViewControllers/ShellHarness.hpp"

namespace nqv {
namespace {

using testing::ShellHarness;
namespace ui = platform::ui;

// Opens details pages through a ShellHarness and checks what appears around the hero. Each test
// selects or pushes an item on the shell's root, settles, and takes the top navigation controller
// as the page under test. The first test checks the tablet extras carousel: its geometry, its
// heading styling, and the tile's two taps, where the text opens the extra's page and the image
// presents a video. The second steps the shared chromecast state through receiver states on both
// idioms and checks when the cast remote replaces the hero image. The third measures the
// neighbouring-episode slivers beside the hero.
ItemPtr heroExtrasItem(const char* dataType, const char* key) { return ItemIdentifier::itemIdentifierWithDataType(dataType, key); }

// Reads the top controller only after settle, so that whatever the selection queued has run. The
// dynamic cast yields null when the top page is not a Page, and every caller asserts against that.
template <typename Page>
std::shared_ptr<Page> heroExtrasOpen(ShellHarness& shell, const ItemPtr& item) {
    shell.root->itemSelected(item, nullptr);
    shell.settle();
    return std::dynamic_pointer_cast<Page>(shell.root->topNavigationController().topViewController());
}

// Passing null as the target converts the bounds into window coordinates. Views in different
// superviews, such as the heading, the buttons and the credits, can then be compared directly.
ui::Rect heroExtrasInWindow(const ui::View& view) { return view.convertRectTo(view.bounds(), nullptr); }

TEST(TabletDetailsExtras, TheExtrasAreACarouselAboveTheCreditsAndItsTilesOpenOrPlay) {
    ShellHarness shell(platform::UserInterfaceIdiom::Pad);
    auto page = heroExtrasOpen<TabletAssetDetailsViewController>(shell, heroExtrasItem("movie", "M500"));
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->extrasCarousel(), nullptr);
    EXPECT_EQ(page->extrasView(), nullptr) << "no phone list on a tablet";
    // The cast fails, and the assert below stops the test, if the carousel uses any layout other
    // than a flow layout.
    auto layout = std::dynamic_pointer_cast<ui::CollectionViewFlowLayout>(page->extrasCarousel()->layout());
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->scrollDirection(), ui::ScrollDirection::Horizontal);
    EXPECT_EQ(layout->itemSize(), ui::Size(320, 224));
    // The carousel is exactly one item tall, so the horizontal layout holds a single row of tiles.
    EXPECT_DOUBLE_EQ(page->extrasCarousel()->frame().height(), 224);

    // Heading 20 below the buttons' row, the carousel 8 below it, the credits 20 below that; the
    // carousel runs 20 past the page's right edge.
    const auto heading = heroExtrasInWindow(*page->extrasTitleView());
    const auto carousel = heroExtrasInWindow(*page->extrasCarousel());
    EXPECT_DOUBLE_EQ(heading.height(), 30);
    EXPECT_NEAR(heading.minY(), heroExtrasInWindow(*page->watchlistButton()).maxY() + 20, 0.5);
    EXPECT_NEAR(carousel.minY(), heading.maxY() + 8, 0.5);
    // The carousel overshoots the page's right edge; for example, a 1024-wide page gives a maxX of
    // 1044.
    EXPECT_NEAR(carousel.maxX(), page->view()->bounds().width() + 20, 0.5);
    ASSERT_FALSE(page->tabletCreditsViewControllers().empty());
    // Only the first credits block is placed against the carousel; the blocks after it are not
    // measured here.
    EXPECT_NEAR(heroExtrasInWindow(*page->tabletCreditsViewControllers().front()->view()).minY(), carousel.maxY() + 20, 0.5);

    // "EXTRAS 1": the word in the styled face with a kern of 2, the number lighter and unkerned.
    const auto text = *page->extrasTitleView()->attributedText();
    ASSERT_EQ(text.string(), "EXTRAS 1");
    // In "EXTRAS 1", index 0 is the "E" of the word and index 7 is the digit after the space, so
    // one attribute run is read from each part.
    const auto word = text.attributesAt(0);
    const auto number = text.attributesAt(7);
    ASSERT_TRUE(word.font && number.font);
    EXPECT_EQ(word.kern, std::optional<double>(2.0));
    EXPECT_FALSE(number.kern.has_value());
    // The lighter face is derived from the word's own face by the phone controller's static
    // helper, so the tablet heading follows the same rule.
    EXPECT_EQ(number.font->fontName(), PhoneAssetDetailsViewController::lighterExtrasFaceName(word.font->fontName()));
    EXPECT_DOUBLE_EQ(number.font->pointSize(), word.font->pointSize());

    // The tile is filled from the extra that came with the page; its text opens the extra.
    ASSERT_EQ(page->extrasCarousel()->numberOfItemsInSection(0), 1);
    auto tile = std::dynamic_pointer_cast<WEVAggregateCollectionViewCell>(
        page->extrasCarousel()->cellForItemAtIndexPath(ui::IndexPath::forItem(0, 0)));
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->titleTextView()->text(), "The Crossing: Trailer");
    // The tap handler is called directly, not through touch input, so only the page's routing of a
    // metadata tap is tested.
    page->tappedMetadataForCell(*tile);
    shell.settle();
    auto extraPage = std::dynamic_pointer_cast<TabletAssetDetailsViewController>(shell.root->topNavigationController().topViewController());
    ASSERT_NE(extraPage, nullptr);
    ASSERT_NE(extraPage, page);
    // The new page is for the item of the first extra in the original page's data model.
    EXPECT_TRUE(extraPage->item()->isEqual(*page->dataModel()->extras()->front()->item()));
    EXPECT_EQ(extraPage->extrasCarousel(), nullptr) << "an extra without extras has no carousel";
    // Pops back so the original page is on top again before its tile's image is tapped.
    shell.root->topNavigationController().popViewController(ui::Animated::No);
    shell.settle();

    // Its image plays the extra.
    testing::signInWithStoredToken(*shell.context);
    // Replaces the network availability check with an already-fulfilled promise, so playback
    // continues without a real check. It is cleared before the asserts below, because a failing
    // ASSERT returns early and would otherwise leave the override set for later tests.
    PlaybackNetworkAvailability::setCheckForTesting([] { return Promise<None>::fulfilled(None{}); });
    page->tappedImageForCell(*tile);
    shell.settle();
    PlaybackNetworkAvailability::setCheckForTesting(nullptr);
    // Playback is presented modally on the root, not pushed onto the navigation stack.
    auto video = std::dynamic_pointer_cast<WEVVideoViewController>(shell.root->presentedViewController());
    ASSERT_NE(video, nullptr);
    EXPECT_TRUE(video->item()->isEqual(*page->dataModel()->extras()->front()->item()));
}

TEST(DetailsCastHero, TheRemoteStandsInTheHeroOnlyWhileThisItemIsOnTheReceiver) {
    for (auto idiom : {platform::UserInterfaceIdiom::Phone, platform::UserInterfaceIdiom::Pad}) {
        // Tags any failure with the idiom's integer value, because the same body runs for phone
        // and pad.
        SCOPED_TRACE(static_cast<int>(idiom));
        ShellHarness shell(idiom);
        auto movie = heroExtrasItem("movie", "M500");
        // Sets casting and playing together and settles, so the page sees the new state before the
        // expectations run. A null key leaves the state with no item at all.
        auto cast = [&](bool casting, const char* key) {
            ChromecastStateDataModel state;
            state.casting = casting;
            state.playing = casting;
            state.title = "North Road";
            state.subtitle = "Now casting";
            state.item = key ? heroExtrasItem("movie", key) : nullptr;
            shell.chromecast->state().set(state);
            shell.settle();
        };
        // Already on the receiver when the page opens: the remote from the start.
        cast(true, "M500");
        // The page is taken as the phone class on both idioms, and the assert requires that cast
        // to succeed on pad as well.
        auto page = heroExtrasOpen<PhoneAssetDetailsViewController>(shell, movie);
        ASSERT_NE(page, nullptr);
        auto remote = page->chromecastVC();
        ASSERT_NE(remote, nullptr);
        // The remote is attached as a child controller, the thumbnail is taken out of the view
        // tree, and the remote's view fills its container.
        EXPECT_EQ(remote->parentViewController(), page);
        EXPECT_EQ(page->thumbnail()->superview(), nullptr);
        EXPECT_EQ(remote->view()->frame().size, remote->view()->superview()->bounds().size);
        EXPECT_EQ(remote->assetPrimaryTitle()->text(), "North Road");
        EXPECT_EQ(remote->assetSecondaryTitle()->text(), "Now casting");

        // Another item on the receiver, then nothing: the hero image is back each time.
        const struct {
            bool casting;
            const char* key;
            bool remoteShown;
        } steps[] = {{true, "M600", false}, {true, "M500", true}, {true, "M500", true}, {false, "M500", false}, {false, nullptr, false}};
        for (const auto& step : steps) {
            cast(step.casting, step.key);
            EXPECT_EQ(page->chromecastVC() != nullptr, step.remoteShown) << step.casting << " " << (step.key ? step.key : "-");
            EXPECT_EQ(page->thumbnail()->superview() != nullptr, !step.remoteShown);
            if (step.remoteShown) {
                // Exactly one child while shown, so a repeated state for the same item must not
                // stack a second remote.
                EXPECT_EQ(page->childViewControllers().size(), 1u);
            }
        }
        // After the last step the remote is detached, and the restored thumbnail spans its
        // container's width again.
        EXPECT_TRUE(page->childViewControllers().empty());
        EXPECT_NEAR(page->thumbnail()->frame().width(), page->thumbnail()->superview()->bounds().width(), 0.5);
    }
}

// An episode's page shows a sliver of each neighbour it has in its season beside the hero: the
// previous one's right edge 12 left of the hero, the next one's left edge 12 right of the title
// block, each 8 points inside the page's edge and as tall as the hero.
TEST(TabletDetailsNeighbours, AnEpisodeShowsTheSliversOfTheNeighboursItHas) {
    // Each case names an episode and the neighbours it should show; a null neighbour means that
    // side has no sliver.
    struct Case {
        const char* episode;
        const char* previous;  // null: the first of its season
        const char* next;      // null: the last of its season
    };
    ShellHarness shell(platform::UserInterfaceIdiom::Pad);
    // The three cases cover the middle, the first and the last episode of the season.
    for (const Case& c : {Case{"E102", "E101", "E103"}, Case{"E101", nullptr, "E102"}, Case{"E103", "E102", nullptr}}) {
        SCOPED_TRACE(c.episode);
        // The episode chosen from itself gets its details page rather than the pager.
        auto item = heroExtrasItem("episode", c.episode);
        // Passing the item as its own source yields the details page directly. It is then pushed
        // by hand and the window laid out, so frames are final before measuring.
        auto page = std::dynamic_pointer_cast<TabletAssetDetailsViewController>(shell.root->viewControllerForItem(item, item));
        ASSERT_NE(page, nullptr);
        shell.root->topNavigationController().pushViewController(page, ui::Animated::No);
        shell.settle();
        shell.window->layoutIfNeeded();
        // The page's data model must be an episode model, because the neighbours are read from it.
        auto episode = std::dynamic_pointer_cast<const EpisodeDataModel>(page->dataModel());
        ASSERT_NE(episode, nullptr);

        const auto hero = heroExtrasInWindow(*page->thumbnail());
        const double width = page->view()->bounds().width();
        const struct {
            const char* expected;
            const std::shared_ptr<const ItemIdentifier>& neighbour;
            const std::shared_ptr<ui::RemoteImageView>& view;
            // The inner edge is the sliver's edge nearest the page centre: the previous sliver's
            // maxX is 8, and the next sliver's minX is width − 8, for example 1016 on a 1024-wide
            // page.
            double innerEdge;
        } sides[] = {{c.previous, episode->previousEpisode(), page->previousEpisodeView(), 8},
                     {c.next, episode->nextEpisode(), page->nextEpisodeView(), width - 8}};
        for (const auto& side : sides) {
            // A missing neighbour must be absent from the model and must also have no view.
            if (!side.expected) {
                EXPECT_EQ(side.neighbour, nullptr);
                EXPECT_EQ(side.view, nullptr);
                continue;
            }
            ASSERT_NE(side.neighbour, nullptr);
            EXPECT_EQ(side.neighbour->identifier(), side.expected);
            ASSERT_NE(side.view, nullptr);
            ASSERT_NE(side.view->superview(), nullptr);
            // A set URL shows that an image was requested for the neighbour.
            EXPECT_TRUE(side.view->url().has_value());
            const auto sliver = heroExtrasInWindow(*side.view);
            EXPECT_NEAR(sliver.minY(), hero.minY(), 0.5);
            EXPECT_NEAR(sliver.maxY(), hero.maxY(), 0.5);
            // Which edge is checked depends on the side: maxX for the previous sliver, minX for
            // the next.
            EXPECT_NEAR(side.view == page->previousEpisodeView() ? sliver.maxX() : sliver.minX(), side.innerEdge, 0.5);
        }
        // Pops each page so the next case starts from the same navigation stack.
        shell.root->topNavigationController().popViewController(ui::Animated::No);
        shell.settle();
    }
}

}  // namespace
}  // namespace nqv
