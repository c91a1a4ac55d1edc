// The search screens against the stand-in's catalogue search: typing into the bar, the newest
// query winning, empty and failed searches, the phone list and the tablet grid, and the hand-over
// of a chosen row to the details page.

#include <gtest/gtest.h>

#include <filesystem>

#include "Classes/ViewControllers/PhoneSearchViewController.hpp"
#include "Classes/ViewControllers/TabletSearchSectionView.hpp"
#include "Classes/ViewControllers/TabletSearchViewController.hpp"
#include "Classes/ViewControllers/WEVViewController.hpp"
#include "Classes/Views/WEVLeftImageCell.hpp"
#include "Platform/UIKit/LayoutAttributes.hpp"
#include "Tests/Classes/Metrics/MetricsTestSupport.hpp"
#include "Tests/Classes/ViewControllers/ShellHarness.hpp"

namespace nqv {
namespace {

using testing::ShellHarness;
using testing::StandInFixture;
namespace ui = platform::ui;

// Opens the search from the root through ShellHarness and drives the phone and tablet search
// screens by typing into the focused text field. It checks the rows, the search requests seen by
// the fixture's server, the empty and error states, the tablet grid's sections and headers, and
// the push of a chosen result. searchScreensOpen presses search, settles, and casts the first
// controller on the search's navigation stack. Request counts come from the fixture's record of
// requests whose path ends with the search route, and this route is what the server stalls or
// fails. Most tests type, settle, then assert.
constexpr const char* kSearchScreensRoute = "/qx/NQV/catalog/search";

template <typename Screen>
std::shared_ptr<Screen> searchScreensOpen(ShellHarness& shell) {
    shell.root->searchPressed();
    shell.settle();
    auto navigation = shell.root->searchVC();
    if (!navigation) return nullptr;
    // Screen is the expected concrete class; a mismatch yields null instead of throwing, so
    // callers ASSERT_NE on the result.
    return std::dynamic_pointer_cast<Screen>(navigation->viewControllers().front());
}

// Types as the keyboard does, into the field being edited.
void searchScreensType(ShellHarness& shell, const std::string& text) {
    // Goes through the window's first responder, so the text reaches whichever field has focus, as
    // keyboard input would.
    auto* field = dynamic_cast<ui::TextField*>(shell.window->firstResponder());
    // ASSERT_NE inside a void helper only returns from the helper, so the calling test keeps
    // running after this failure.
    ASSERT_NE(field, nullptr) << "no text field is being edited";
    field->insertText(text);
}

long searchScreensStartedEvents() {
    long count = 0;
    // Counts tracked events whose name contains the "event20" marker, on whatever page they were
    // tracked; each match adds the bool as 0 or 1.
    for (const auto& [event, page] : testing::trackedEvents()) count += event.find("event20") != std::string::npos;
    return count;
}

std::vector<std::string> searchScreensTermsAsked() {
    std::vector<std::string> terms;
    // Holds one entry per search request the server received, in arrival order, each with its
    // query term.
    for (const auto& request : StandInFixture::requestsEndingWith("/catalog/search")) terms.push_back(request.query);
    return terms;
}

TEST(PhoneSearch, TypingShowsTheRowsInListOrderAndAChosenRowOpensItsDetailsPage) {
    ShellHarness shell;
    auto screen = searchScreensOpen<PhoneSearchViewController>(shell);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->navigationItem().titleView(), screen->searchBar());
    EXPECT_EQ(screen->searchBar()->placeholder(), "Search NQV QX");

    // Opening the search leaves the bar focused, so typing starts a search, and settle() waits for
    // the reply.
    searchScreensType(shell, "Crossing");
    shell.settle();
    ASSERT_TRUE(screen->searchResults());
    // "Crossing" returns two rows, and row 0 is "The Crossing".
    ASSERT_EQ(screen->tableView()->numberOfRowsInSection(0), 2);
    auto first = std::dynamic_pointer_cast<WEVLeftImageCell>(screen->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0)));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->titleLabel()->text(), "The Crossing");
    EXPECT_DOUBLE_EQ(first->frame().height(), WEVLeftImageCell::cellHeight());
    EXPECT_DOUBLE_EQ(screen->noTitlesFoundLabel()->alpha(), 0);

    // Tapping the cell pushes the row's details page on the search's navigation stack and ends
    // editing in the bar.
    ui::TouchInput::tap(*first);
    shell.settle();
    auto navigation = shell.root->searchVC();
    ASSERT_NE(navigation, nullptr);
    ASSERT_EQ(navigation->viewControllers().size(), 2u);
    auto details = std::dynamic_pointer_cast<WEVViewController>(navigation->topViewController());
    ASSERT_NE(details, nullptr);
    // An episode chosen from elsewhere opens the pager over its series.
    EXPECT_EQ(details->className(), "PagedContentViewController");
    EXPECT_EQ(details->item()->identifier().value_or(""), "E201");
    EXPECT_FALSE(screen->searchBar()->isEditing());

    // The search button goes back to the rows, then closes; the next opening starts afresh.
    shell.root->searchPressed();
    shell.settle();
    EXPECT_EQ(navigation->topViewController(), screen);
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 2);
    EXPECT_TRUE(screen->searchBar()->isEditing());
    // hide() closes the search, and the local references are released below so that a null
    // searchVC() shows the root dropped it.
    screen->hide();
    shell.settle();
    navigation.reset();
    screen.reset();
    details.reset();
    EXPECT_EQ(shell.root->searchVC(), nullptr);
    auto again = searchScreensOpen<PhoneSearchViewController>(shell);
    ASSERT_NE(again, nullptr);
    // The reopened screen starts with no results carried over.
    EXPECT_FALSE(again->searchResults());
}

TEST(SearchScreen, OnlyTheNewestQueryShowsAndTheSupersededRequestsAreWithdrawn) {
    ShellHarness shell;
    auto screen = searchScreensOpen<PhoneSearchViewController>(shell);
    ASSERT_NE(screen, nullptr);
    auto& server = StandInFixture::server();
    // Stalling the route holds each search request open on the server, so the screen keeps
    // searching until the route is cleared.
    server.stallRoute("GET", kSearchScreensRoute);
    auto& loop = platform::RunLoop::main();
    searchScreensType(shell, "C");
    // runUntil spins the main loop until the condition holds or its limit of 10 runs out; a false
    // result fails the test.
    ASSERT_TRUE(loop.runUntil([&] { return server.stalledRequestCount() == 1; }, 10));
    EXPECT_TRUE(screen->isSearching());
    EXPECT_TRUE(screen->loadingIndicator()->isAnimating());
    // The next letter withdraws the first search, and its request goes with it.
    searchScreensType(shell, "r");
    // Two terms asked, one request abandoned and one still stalled: the second search replaced the
    // first instead of queueing behind it.
    ASSERT_TRUE(loop.runUntil(
        [&] {
            return searchScreensTermsAsked().size() == 2 && server.abandonedRequestCount() == 1 && server.stalledRequestCount() == 1;
        },
        10));

    // The stall is cleared before the held request is released, so it and the requests after it
    // get answers.
    server.clearRoute("GET", kSearchScreensRoute);
    server.releaseStalledRequests();
    searchScreensType(shell, "ossing");
    shell.settle();
    // The field now reads "Crossing", and previousSearch and the rows reflect only this final
    // term.
    EXPECT_EQ(screen->previousSearch().value_or(""), "Crossing");
    ASSERT_TRUE(screen->searchResults());
    EXPECT_EQ(screen->searchResults()->size(), 2u);
    EXPECT_FALSE(screen->isSearching());
    EXPECT_EQ(screen->loadingIndicator()->superview(), nullptr);
    // Across the three searches typed here, exactly one tracked event carries the marker.
    EXPECT_EQ(searchScreensStartedEvents(), 1);
}

TEST(SearchScreen, EmptyOrRepeatedTextSendsNothingAndABlankIsSearched) {
    ShellHarness shell;
    auto screen = searchScreensOpen<PhoneSearchViewController>(shell);
    ASSERT_NE(screen, nullptr);
    searchScreensType(shell, "Crossing");
    shell.settle();
    // Baseline number of search requests after the first search.
    const auto asked = searchScreensTermsAsked().size();

    // Cleared, then the last term typed again: no request, the rows stay.
    screen->searchBar()->setText("");
    screen->searchBar()->setText("Crossing");
    shell.settle();
    EXPECT_EQ(searchScreensTermsAsked().size(), asked);
    EXPECT_EQ(screen->searchResults()->size(), 2u);

    // One blank is a term; it finds nothing, and the label says so until rows come again.
    screen->searchBar()->setText(" ");
    shell.settle();
    EXPECT_EQ(searchScreensTermsAsked().size(), asked + 1);
    EXPECT_TRUE(screen->searchResults()->empty());
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 0);
    EXPECT_DOUBLE_EQ(screen->noTitlesFoundLabel()->alpha(), 1);
    // A second empty result keeps the label shown, and the rows from "harbour" hide it again.
    screen->searchBar()->setText("zzyzx");
    shell.settle();
    EXPECT_DOUBLE_EQ(screen->noTitlesFoundLabel()->alpha(), 1);
    screen->searchBar()->setText("harbour");
    shell.settle();
    EXPECT_FALSE(screen->searchResults()->empty());
    EXPECT_DOUBLE_EQ(screen->noTitlesFoundLabel()->alpha(), 0);
}

TEST(SearchScreen, AFailedSearchKeepsTheRowsAndShowsItsNoticeForAMoment) {
    ShellHarness shell;
    auto screen = searchScreensOpen<PhoneSearchViewController>(shell);
    ASSERT_NE(screen, nullptr);
    searchScreensType(shell, "Crossing");
    shell.settle();
    // From here on, every search request fails at the server.
    StandInFixture::server().failRoute("GET", kSearchScreensRoute);
    auto& loop = platform::RunLoop::main();
    // The leading space makes the field read "Crossing harbour", a new term, so a request goes
    // out.
    searchScreensType(shell, " harbour");
    ASSERT_TRUE(loop.runUntil([&] { return !screen->isSearching(); }, 10));
    auto notice = screen->errorNotice();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->superview(), screen->view().get());
    EXPECT_DOUBLE_EQ(notice->alpha(), 1);
    // After the failure, previousSearch and the two rows from the last good search remain.
    EXPECT_EQ(screen->previousSearch().value_or(""), "Crossing");
    EXPECT_EQ(screen->searchResults()->size(), 2u);
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 2);
    // In for 0.2 s, a second on screen, out for 0.2 s, then gone (the label held here aside).
    loop.advance(1.35);
    loop.runUntilIdle();
    EXPECT_EQ(screen->errorNotice(), notice);
    loop.advance(0.1);
    loop.runUntilIdle();
    EXPECT_EQ(screen->errorNotice(), nullptr);
    EXPECT_EQ(notice->superview(), nullptr);
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 2);
}

TEST(TabletSearch, SectionsFollowTheMenuWithUnknownCategoriesLast) {
    ShellHarness shell(platform::UserInterfaceIdiom::Pad);
    auto screen = searchScreensOpen<TabletSearchViewController>(shell);
    ASSERT_NE(screen, nullptr);
    searchScreensType(shell, "Crossing");
    shell.settle();
    ASSERT_TRUE(screen->searchResults());
    // This copies the vector, but its elements are pointers, so setCategory below changes the same
    // items the screen holds.
    auto rows = *screen->searchResults();
    ASSERT_EQ(rows.size(), 2u);
    // Three rows tagged Movies, Series, Movies under a menu of Series, Movies, Documentaries; a
    // category that is no menu entry comes after them.
    rows.push_back(rows[0]);
    rows[0]->setCategory(std::string("Movies"));
    rows[1]->setCategory(std::string("Series"));
    const std::vector<std::string> menu{"Series", "Movies", "Documentaries"};
    auto sections = TabletSearchViewController::sectionsForRows(rows, menu);
    // Sections follow the menu order: Series first with its one row, then Movies with two;
    // Documentaries has no rows and gets no section.
    ASSERT_EQ(sections.size(), 2u);
    EXPECT_EQ(sections[0].size(), 1u);
    EXPECT_EQ(sections[0][0]->category().value_or(""), "Series");
    EXPECT_EQ(sections[1].size(), 2u);
    // With rows[1] moved to "Podcasts", a category missing from the menu, Movies comes first and
    // Podcasts follows it.
    rows[1]->setCategory(std::string("Podcasts"));
    sections = TabletSearchViewController::sectionsForRows(rows, menu);
    ASSERT_EQ(sections.size(), 2u);
    EXPECT_EQ(sections[0].front()->category().value_or(""), "Movies");
    EXPECT_EQ(sections[1].front()->category().value_or(""), "Podcasts");
    // No rows give no sections.
    EXPECT_TRUE(TabletSearchViewController::sectionsForRows({}, menu).empty());
}

TEST(TabletSearch, EachTitleSitsBesideTheFirstTileOfItsSection) {
    ShellHarness shell(platform::UserInterfaceIdiom::Pad);
    auto screen = searchScreensOpen<TabletSearchViewController>(shell);
    ASSERT_NE(screen, nullptr);
    searchScreensType(shell, "Crossing");
    shell.settle();
    ASSERT_TRUE(screen->sectionTitles());
    auto& grid = *screen->collectionView();
    ASSERT_EQ(grid.numberOfSections(), 2);
    for (long section = 0; section < 2; ++section) {
        auto header = std::dynamic_pointer_cast<TabletSearchSectionView>(
            grid.supplementaryViewForElementKind(ui::kCollectionElementKindSectionHeader, ui::IndexPath::forItem(0, section)));
        auto tile = grid.cellForItemAtIndexPath(ui::IndexPath::forItem(0, section));
        ASSERT_NE(header, nullptr);
        ASSERT_NE(tile, nullptr);
        // Each header shares the top edge of its section's first tile, and tiles start at or
        // beyond the title column width.
        EXPECT_DOUBLE_EQ(header->frame().minY(), tile->frame().minY()) << section;
        EXPECT_GE(tile->frame().minX(), TabletSearchLayout::kTitleColumnWidth);
    }
    auto episodes = std::dynamic_pointer_cast<TabletSearchSectionView>(
        grid.supplementaryViewForElementKind(ui::kCollectionElementKindSectionHeader, ui::IndexPath::forItem(0, 0)));
    // The header of section 0 reads "EPISODES" in capitals.
    EXPECT_EQ(episodes->sectionTitle()->text(), "EPISODES");

    // A tile opens its programme's details page on the search's stack.
    grid.delegate()->didSelectItemAtIndexPath(grid, ui::IndexPath::forItem(0, 0));
    shell.settle();
    // An episode chosen from elsewhere opens the pager over its series.
    EXPECT_EQ(ShellHarness::topClass(*shell.root->searchVC()), "PagedContentViewController");
}

TEST(TabletSearch, ASearchThatFindsNothingLeavesNoSectionsAndSaysSo) {
    ShellHarness shell(platform::UserInterfaceIdiom::Pad);
    auto screen = searchScreensOpen<TabletSearchViewController>(shell);
    ASSERT_NE(screen, nullptr);
    searchScreensType(shell, "Crossing");
    shell.settle();
    ASSERT_EQ(screen->collectionView()->numberOfSections(), 2);
    // Setting the bar's text directly also starts a search, as in the phone tests.
    screen->searchBar()->setText("zzyzx");
    shell.settle();
    ASSERT_TRUE(screen->searchResults());
    EXPECT_TRUE(screen->searchResults()->empty());
    // An empty result leaves the grid with zero sections and shows the label.
    EXPECT_EQ(screen->collectionView()->numberOfSections(), 0);
    EXPECT_DOUBLE_EQ(screen->noTitlesFoundLabel()->alpha(), 1);
}

// The root menu comes with the application, so the stand-in cannot fail it; a bundle whose menu
// document is gone gives an empty menu, and the rows still show, in sections by name.
TEST(TabletSearch, WithoutItsMenuDocumentTheRowsStillShowInSectionsByName) {
    ShellHarness shell(platform::UserInterfaceIdiom::Pad);
    auto screen = searchScreensOpen<TabletSearchViewController>(shell);
    ASSERT_NE(screen, nullptr);
    // The bundle's resources are copied into the harness home, the tablet menu document is deleted
    // from the copy, and the main bundle is pointed at it.
    const auto resources = shell.process.home() / "resources-without-menu";
    std::filesystem::copy(shell.process.originalResources(), resources, std::filesystem::copy_options::recursive);
    ASSERT_TRUE(std::filesystem::remove(resources / "Mock" / "RootNav-iPad.json"));
    // This is set after the screen opened but before typing; the search that follows finds no
    // menu, so sectionTitles comes back empty.
    platform::Bundle::main().setResourceDirectoryForTesting(resources);
    searchScreensType(shell, "Crossing");
    shell.settle();
    ASSERT_TRUE(screen->sectionTitles());
    EXPECT_TRUE(screen->sectionTitles()->empty());
    auto& grid = *screen->collectionView();
    // There are still two sections with no menu to order them, and section 0 is EPISODES.
    ASSERT_EQ(grid.numberOfSections(), 2);
    auto first = std::dynamic_pointer_cast<TabletSearchSectionView>(
        grid.supplementaryViewForElementKind(ui::kCollectionElementKindSectionHeader, ui::IndexPath::forItem(0, 0)));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->sectionTitle()->text(), "EPISODES");
    EXPECT_NE(grid.cellForItemAtIndexPath(ui::IndexPath::forItem(0, 1)), nullptr);
}

}  // namespace
}  // namespace nqv
