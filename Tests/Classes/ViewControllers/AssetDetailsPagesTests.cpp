// The phone and tablet details pages, opened through the root's router against the stand-in.

#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "Classes/DataModels/CreditDataModel.hpp"
#include "Classes/Details/WEVSummaryCell.hpp"
#include "Classes/Details/WEVTabletCreditsViewController.hpp"
#include "Platform/UIKit/AutoLayout.hpp"
#include "Classes/ViewControllers/Phone/PhoneAssetDetailsViewController.hpp"
#include "Classes/ViewControllers/Tablet/TabletAssetDetailsViewController.hpp"
#include "Classes/ViewControllers/WEVVideoViewController.hpp"
#include "Classes/ViewControllers/PlaybackNetworkAvailability.hpp"
#include "Classes/Views/NQVLabel.hpp"
#include "Platform/UIKit/Renderer.hpp"
#include "Platform/UIKit/TouchInput.hpp"
#include "Tests/Classes/ViewControllers/ShellHarness.hpp"
#include "Tools/StandIn/SessionServices.hpp"

namespace nqv {
namespace {

using testing::ShellHarness;
using testing::StandInFixture;
namespace ui = platform::ui;

// Opens phone and tablet details pages through the shell root's item routing and checks what the
// loaded data puts on screen: the title, buttons, synopsis, credits sections, extras, watchlist,
// language choice and playback. It also checks the tablet page's load lifecycle when the page is
// left before its content arrives. Pages are opened either by selecting an item and reading the
// top navigation controller after settling, or by asking the root for a controller and pushing it
// by hand. Renderings are written only when an environment variable is set, so normal runs produce
// no files. The last test lays out a tablet credits block on its own to check how it splits
// credits into two columns and how tall it becomes.
std::shared_ptr<ItemIdentifier> detailsPageItem(const std::string& dataType, const std::string& key) {
    auto item = std::make_shared<ItemIdentifier>();
    item->setDataType(dataType);
    item->setIdentifier(key);
    return item;
}

// Same pattern as in the other details tests: select, settle, then cast the top controller, which
// yields null when the page has another type.
template <typename Page>
std::shared_ptr<Page> detailsPageOpen(ShellHarness& shell, const std::shared_ptr<ItemIdentifier>& item) {
    shell.root->itemSelected(item, nullptr);
    shell.settle();
    return std::dynamic_pointer_cast<Page>(shell.root->topNavigationController().topViewController());
}

// Keeps a picture of the window when NQV_KEEP_RENDERINGS is set (as the widget renderings do).
void detailsPageKeepRendering(ShellHarness& shell, const std::string& name) {
    // getenv returns null when the variable is unset, so by default nothing is laid out or
    // written.
    if (!std::getenv("NQV_KEEP_RENDERINGS")) return;
    shell.window->layoutIfNeeded();
    // For the name "phone-movie", this writes nqv-details-phone-movie.png to the temporary
    // directory at scale 2.
    ui::renderPNG(*shell.window, std::filesystem::temp_directory_path() / ("nqv-details-" + name + ".png"), 2);
}

std::vector<std::string> detailsPageSectionTitles(const PhoneAssetDetailsViewController& page) {
    std::vector<std::string> titles;
    // Collects titles in the order the page keeps its sections; the caller sorts them because only
    // the set of titles is asserted.
    for (const auto& section : page.creditsViewControllers()) titles.push_back(section->headerView()->titleLabel()->text());
    return titles;
}

TEST(PhoneAssetDetailsPage, AMovieShowsTitleButtonsSynopsisAndClosedCredits) {
    ShellHarness shell;
    auto page = detailsPageOpen<PhoneAssetDetailsViewController>(shell, detailsPageItem("movie", "M500"));
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->dataModel(), nullptr);
    EXPECT_EQ(page->metricsPathItems(), std::optional<PagePathParts>(PagePathParts{"North Road"}));
    EXPECT_TRUE(page->previewButton()->isHidden());
    EXPECT_FALSE(page->watchlistButton()->isHidden());
    // Without a preview the watchlist button is centred.
    EXPECT_NEAR(page->watchlistButton()->frame().midX(), page->view()->bounds().width() / 2, 1);
    EXPECT_EQ(page->summaryCell()->summary()->text(), "The Crossing: the whole story.");
    EXPECT_FALSE(page->summaryCell()->summary()->hasStyleClass(kStyleNameSummary));
    // M500 offers no language choice, unlike M600 in the test below, so its synopsis has no tap
    // area for one.
    EXPECT_EQ(page->summaryCell()->languageSelectionTapView(), nullptr);
    auto titles = detailsPageSectionTitles(*page);
    std::sort(titles.begin(), titles.end());
    EXPECT_EQ(titles, (std::vector<std::string>{"Cast & Crew", "Directors", "Guest Stars", "Producers", "Writers"}));
    ASSERT_NE(page->extrasView(), nullptr);
    EXPECT_EQ(page->extrasTitleView()->attributedText()->string(), "EXTRAS 1");
    detailsPageKeepRendering(shell, "phone-movie");

    // A section opens to its header plus one 24-point row and 8 points, and closes again.
    auto section = page->creditsViewControllers().front();
    // A closed section is 59 points tall; opened with one 24-point row and 8 points below it, it
    // becomes 91.
    EXPECT_DOUBLE_EQ(section->view()->frame().height(), 59);
    ui::TouchInput::tap(*section->headerView());
    shell.settle();
    EXPECT_TRUE(section->headerView()->isOpen());
    EXPECT_DOUBLE_EQ(section->view()->frame().height(), 59 + 24 + 8);
    // Calls the header handler directly to close the section, after the tap above opened it.
    section->headerPressed();
    shell.settle();
    EXPECT_DOUBLE_EQ(section->view()->frame().height(), 59);
    // The scroll content ends 8 points below the extras list.
    shell.settle();
    // The content height tracks the extras list's bottom plus 8, so opening or closing sections
    // changes the scroll extent.
    EXPECT_NEAR(page->scrollView()->contentSize().height, page->extrasView()->frame().maxY() + 8, 0.5);
}

TEST(PhoneAssetDetailsPage, AnEpisodeListsItsExtrasAndReturningBuildsNoSecondSet) {
    ShellHarness shell;
    // An episode chosen from elsewhere opens the episode pager; its page is the episode's own.
    auto episode = detailsPageItem("episode", "E101");
    // The episode is passed as its own source, which returns its details page rather than the
    // pager; the page is then pushed by hand.
    auto page = std::dynamic_pointer_cast<PhoneAssetDetailsViewController>(shell.root->viewControllerForItem(episode, episode));
    ASSERT_NE(page, nullptr);
    shell.root->topNavigationController().pushViewController(page, ui::Animated::No);
    shell.settle();
    ASSERT_NE(page->extrasView(), nullptr);
    EXPECT_EQ(page->extrasTitleView()->attributedText()->string(), "EXTRAS 1");
    EXPECT_EQ(page->extrasView()->numberOfRowsInSection(0), 1);
    // At a width of 320 an extras row is 224 points tall, the same size as the tablet carousel
    // tile.
    EXPECT_DOUBLE_EQ(PhoneAssetDetailsViewController::extrasRowHeightForWidth(320), 224);
    detailsPageKeepRendering(shell, "phone-episode");
    // Scrolls to the maximum offset so the second rendering shows the end of the page.
    page->scrollView()->setContentOffset(ui::Point{0, page->scrollView()->maximumContentOffset().y});
    detailsPageKeepRendering(shell, "phone-episode-end");
    // Records the section count and the number of views in the scroll view's first subview, to
    // compare after returning from the extra.
    const auto sections = page->creditsViewControllers().size();
    const auto columnViews = page->scrollView()->subviews().front()->subviews().size();

    // Away to the extra's page and back: a new load, the same single set of sections.
    auto extra = std::dynamic_pointer_cast<PhoneAssetDetailsViewController>(
        shell.root->viewControllerForItem(page->dataModel()->extras()->front()->item(), page->item()));
    ASSERT_NE(extra, nullptr);
    shell.root->topNavigationController().pushViewController(extra, ui::Animated::No);
    shell.settle();
    EXPECT_EQ(extra->dataModel()->name().value_or(""), "The Crossing: Trailer");
    shell.root->topNavigationController().popViewController(ui::Animated::No);
    shell.settle();
    // Equal counts after the pop show that appearing again does not append a second set of
    // sections or column views.
    EXPECT_EQ(page->creditsViewControllers().size(), sections);
    EXPECT_EQ(page->scrollView()->subviews().front()->subviews().size(), columnViews);
}

TEST(PhoneAssetDetailsPage, TheWatchlistButtonAddsAfterASignInAndTheHeroPlays) {
    ShellHarness shell;
    // Signed in first, so the watchlist tap adds the movie directly.
    testing::signInWithStoredToken(*shell.context);
    auto page = detailsPageOpen<PhoneAssetDetailsViewController>(shell, detailsPageItem("movie", "M600"));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->watchlistButton()->titleLabel().text(), WEVWatchlistButton::titleFor(false));
    ui::TouchInput::tap(*page->watchlistButton());
    shell.settle();
    // User U1's watchlist gains OM600 after the two entries it already had.
    EXPECT_EQ(StandInFixture::server().sessionServices().watchlistFor("U1"),
              (std::vector<std::string>{"OM500", "OE201", "OM600"}));
    EXPECT_EQ(page->watchlistButton()->titleLabel().text(), WEVWatchlistButton::titleFor(true));

    // Two languages: the synopsis offers the choice, and the hero plays the chosen one.
    ASSERT_NE(page->summaryCell()->currentLanguageLabel(), nullptr);
    EXPECT_EQ(page->summaryCell()->currentLanguageLabel()->text(), "PLAYS IN: ENGLISH");
    // No settle is needed: the label changes as soon as the language is selected.
    page->summaryCell()->didSelectedLanguage("Spanish");
    EXPECT_EQ(page->summaryCell()->currentLanguageLabel()->text(), "PLAYS IN: SPANISH");
    PlaybackNetworkAvailability::setCheckForTesting([] { return Promise<None>::fulfilled(None{}); });
    ui::TouchInput::tap(*page->thumbnail());
    shell.settle();
    auto video = std::dynamic_pointer_cast<WEVVideoViewController>(shell.root->presentedViewController());
    // Cleared before the asserts, because a failing ASSERT returns early and would otherwise leave
    // the override set for later tests.
    PlaybackNetworkAvailability::setCheckForTesting(nullptr);
    ASSERT_NE(video, nullptr);
    ASSERT_NE(video->videoAssetViewModel(), nullptr);
    // The presented video plays the Spanish media version chosen above, not the default English
    // one.
    EXPECT_EQ(video->videoAssetViewModel()->videoAsset()->mediaVersion(), kMediaVersionSpanish);
}

TEST(TabletAssetDetailsPage, LoadsOnceFillsAfterALeftLoadAndPicksTheLanguage) {
    ShellHarness shell(platform::UserInterfaceIdiom::Pad);
    // Holds the M600 product request on the server so the page stays without content.
    StandInFixture::server().stallRoute("GET", "/qx/NQV/catalog/productinfo/feature/M600");
    shell.root->itemSelected(detailsPageItem("movie", "M600"), nullptr);
    // Runs the main loop only until it is idle, leaving the stalled request unanswered.
    platform::RunLoop::main().runUntilIdle();
    auto page = std::dynamic_pointer_cast<TabletAssetDetailsViewController>(shell.root->topNavigationController().topViewController());
    ASSERT_NE(page, nullptr);
    // Left before the content came: the load is cancelled; coming back loads again.
    auto other = shell.root->viewControllerForItem(detailsPageItem("movie", "M500"), nullptr);
    // Pushing another page takes M600 off screen while its load is still pending.
    shell.root->topNavigationController().pushViewController(other, ui::Animated::No);
    platform::RunLoop::main().runUntilIdle();
    StandInFixture::server().clearRoute("GET", "/qx/NQV/catalog/productinfo/feature/M600");
    // The route is cleared before the held request is released. The page still has no model
    // afterwards, because its load was dropped when it was left.
    StandInFixture::server().releaseStalledRequests();
    shell.settle();
    EXPECT_EQ(page->dataModel(), nullptr);
    shell.root->topNavigationController().popViewController(ui::Animated::No);
    shell.settle();
    // Returning to the page starts a fresh load, which now completes.
    ASSERT_NE(page->dataModel(), nullptr);
    // Snapshots the request count so the next round trip can show that no further load is made.
    const auto requests = StandInFixture::requestsFor("/qx/NQV/catalog/productinfo/feature/M600");

    // Later appearances load nothing more.
    shell.root->topNavigationController().pushViewController(
        shell.root->viewControllerForItem(detailsPageItem("movie", "M500"), nullptr), ui::Animated::No);
    shell.settle();
    shell.root->topNavigationController().popViewController(ui::Animated::No);
    shell.settle();
    EXPECT_EQ(StandInFixture::requestsFor("/qx/NQV/catalog/productinfo/feature/M600"), requests);

    ASSERT_NE(page->languageButton(), nullptr);
    EXPECT_EQ(page->languageButton()->titleLabel().text(), "PLAYS IN: ENGLISH");
    ASSERT_EQ(page->tabletCreditsViewControllers().size(), 5u);
    // Each of the five blocks is 64 points tall: a 40-point header plus one 24-point row.
    for (const auto& block : page->tabletCreditsViewControllers()) EXPECT_DOUBLE_EQ(block->view()->frame().height(), 40 + 24);
    detailsPageKeepRendering(shell, "tablet-movie");
    page->languageButtonTapped();
    shell.settle();
    ASSERT_TRUE(page->languagePopover()->isPopoverVisible());
    detailsPageKeepRendering(shell, "tablet-languages");
    EXPECT_EQ(page->languagePopover()->popoverContentSize(), ui::Size(320, 88));
    auto picker = std::dynamic_pointer_cast<LanguageSelectionViewController>(page->languagePopover()->contentViewController());
    // Row 1 is the second language, Spanish, as the label check below confirms.
    picker->didSelectRowAtIndexPath(*picker->tableView(), ui::IndexPath::forRow(1, 0));
    shell.settle();
    EXPECT_FALSE(page->languagePopover()->isPopoverVisible());
    EXPECT_EQ(page->languageButton()->titleLabel().text(), "PLAYS IN: SPANISH");
    // The selection updates the page's video view model as well as the button title.
    EXPECT_EQ(page->videoAssetViewModel()->videoAsset()->mediaVersion(), kMediaVersionSpanish);
}

// The left column takes n / 2 + 1 credits using integer division: 1→1, 2→2, 4→3, 5→3. The height
// is a 40-point header plus 24 points per left row, so 1, 2 and 3 left rows give 64, 88 and 112.
TEST(WEVTabletCreditsBlock, TheLeftColumnTakesHalfTheCreditsAndOne) {
    struct Case {
        std::size_t credits;
        std::size_t left;
        double height;
    };
    for (const auto& c : std::vector<Case>{{1, 1, 64}, {2, 2, 88}, {4, 3, 112}, {5, 3, 112}}) {
        WEVTabletCreditsViewController::Credits credits;
        for (std::size_t index = 0; index < c.credits; ++index) {
            credits.push_back(CreditDataModel::creditWithName("Name " + std::to_string(index), "Role " + std::to_string(index)));
        }
        auto block = std::make_shared<WEVTabletCreditsViewController>();
        // A 600-wide host puts the column split at 300.
        auto host = std::make_shared<ui::View>(ui::Rect(0, 0, 600, 400));
        auto blockView = block->view();
        // Only the top, left and right edges are pinned, so the block's height comes from its
        // content.
        blockView->setTranslatesAutoresizingMaskIntoConstraints(false);
        host->addSubview(blockView);
        ui::pinEdgeToSuperviewEdge(*blockView, ui::Edge::Top, 0);
        ui::pinEdgeToSuperviewEdge(*blockView, ui::Edge::Left, 0);
        ui::pinEdgeToSuperviewEdge(*blockView, ui::Edge::Right, 0);
        // The credits and their header title are set before buildContent, which builds the credit
        // views.
        block->credits(credits, CreditDataModel::displayTitleForCreditType("Director"));
        block->buildContent();
        host->layoutIfNeeded();
        EXPECT_EQ(block->headerLabel()->text(), "Directors");
        EXPECT_DOUBLE_EQ(blockView->frame().height(), c.height) << c.credits;
        ASSERT_EQ(block->creditViews().size(), c.credits);
        // The last credit in the left column still sits at x 0.
        EXPECT_DOUBLE_EQ(block->creditViews()[c.left - 1]->frame().minX(), 0);
        if (c.left < c.credits) {
            // The right column starts under the header, beside the first credit.
            EXPECT_DOUBLE_EQ(block->creditViews()[c.left]->frame().minX(), 300);
            // The first right-column credit starts at y 40, level with the first left credit just
            // under the header.
            EXPECT_DOUBLE_EQ(block->creditViews()[c.left]->frame().minY(), 40);
        }
    }
}

}  // namespace
}  // namespace nqv
