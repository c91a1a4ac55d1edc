// The table presenters against the stand-in's A to Z page: the flat and the A-Z lists, the
// playable filter, the loading indicator and retry alert, taps, and the pending-load handle.

#include <gtest/gtest.h>

#include "Classes/Context/ApplicationContext.hpp"
#include "Classes/Metrics/VideoMetricsDetails.hpp"
#include "Classes/ViewControllers/ItemSelectionDelegate.hpp"
#include "Classes/ViewControllers/WEVAssetTableViewDelegate.hpp"
#include "Classes/ViewControllers/WEVAssetTableViewWithIndexDelegate.hpp"
#include "Classes/Views/WEVAggregateCell.hpp"
#include "Platform/Dispatch/RunLoop.hpp"
#include "Platform/UIKit/AlertCenter.hpp"
#include "Platform/UIKit/AutoLayout.hpp"
#include "Tests/Classes/Session/SessionTestEnvironment.hpp"
#include "Tests/Support/RecordingSelection.hpp"

namespace nqv::session_testing {
namespace {

namespace ui = platform::ui;
// Runs the flat and indexed table presenters against the A to Z category route on the fixture
// server. Each test builds a presenter wired to a fresh context, a recording selection delegate
// and a 375×667 host view, then polls isLoading until the load finishes. Failures and stalls are
// set on the route before the presenter starts, and the tests check rows, sections, alerts, tap
// routing and the indicator count the delegate records. The shared AlertCenter is reset before and
// after each test, because alert counts are read as totals.
constexpr const char* kAZPath = "/qx/NQV/catalog/productbrowse/category/AZ";


class AssetTablePresenterTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        ui::AlertCenter::shared().resetForTesting();
    }
    void TearDown() override {
        ui::AlertCenter::shared().resetForTesting();
        SessionTest::TearDown();
    }
    // The view type carries an optional query such as "?playable=true", which the presenter
    // applies as a filter.
    static std::shared_ptr<ItemIdentifier> azPage(const char* viewType = "AZListGrid") {
        auto item = ItemIdentifier::itemIdentifierWithDataType("productBrowseResponse", "AZ");
        item->setUrl(platform::URL::fromString(testing::StandInFixture::urlFor(kAZPath)));
        item->setViewType(std::string(viewType));
        return item;
    }
    template <typename Presenter>
    std::shared_ptr<Presenter> present(const ItemPtr& item) {
        auto presenter = std::make_shared<Presenter>();
        presenter->setContext(context);
        presenter->setDelegate(selection);
        presenter->setItem(item);
        host->addSubview(presenter->view());
        // Pins the presenter's view to the host, so its table is laid out at 375×667.
        ui::pinEdgesToSuperviewEdges(*presenter->view());
        return presenter;
    }
    // Sums rows across all sections, so the flat and indexed presenters can be compared on the
    // same total.
    static long rows(WEVAssetTableViewDelegate& presenter) {
        long total = 0;
        auto& table = *presenter.tableView();
        for (long section = 0; section < presenter.numberOfSectionsInTableView(table); ++section) {
            total += presenter.numberOfRowsInSection(table, section);
        }
        return total;
    }
    std::shared_ptr<ApplicationContext> context = ApplicationContext::make();
    std::shared_ptr<testing::RecordingSelection> selection = std::make_shared<testing::RecordingSelection>();
    std::shared_ptr<ui::View> host = std::make_shared<ui::View>(ui::Rect(0, 0, 375, 667));
};

TEST_F(AssetTablePresenterTest, LoadsOneFlatListUnderTheLoadingIndicatorAndFiltersByPlayable) {
    const std::vector<std::pair<const char*, long>> cases = {
        {"AZListGrid", 64}, {"AZListGrid?playable=true", 62}, {"AZListGrid?playable=false", 2}};
    for (const auto& [viewType, expected] : cases) {
        SCOPED_TRACE(viewType);
        auto presenter = present<WEVAssetTableViewDelegate>(azPage(viewType));
        EXPECT_TRUE(presenter->isLoading());
        ASSERT_TRUE(testing::runUntil([&] { return !presenter->isLoading(); }));
        ASSERT_TRUE(presenter->viewModel());
        EXPECT_EQ(presenter->viewModel()->sections().size(), 1u);
        EXPECT_EQ(rows(*presenter), expected);
    }
    // One indicator per flat load, so the three cases give 3, and no load raised an alert.
    EXPECT_EQ(selection->indicators, 3);
    EXPECT_EQ(ui::AlertCenter::shared().shownCount(), 0u);
}

TEST_F(AssetTablePresenterTest, AFailedLoadOffersARetryThatLoadsAgain) {
    server->failRoute("GET", kAZPath);
    auto presenter = present<WEVAssetTableViewDelegate>(azPage());
    ASSERT_TRUE(testing::runUntil([&] { return ui::AlertCenter::shared().visibleAlert() != nullptr; }));
    auto alert = ui::AlertCenter::shared().visibleAlert();
    EXPECT_EQ(alert->title(), "Problem completing your request");
    // rfind with position 0 matches only a prefix, so the error code that follows is not asserted.
    EXPECT_EQ(alert->message().rfind("Sorry. Your request failed. \nerror code: (", 0), 0u);
    // After the failure the presenter is no longer loading, so a retry can start a new load.
    ASSERT_TRUE(testing::runUntil([&] { return !presenter->isLoading(); })) << "the failed load is forgotten";

    server->clearRoute("GET", kAZPath);
    ui::AlertCenter::shared().tapButton("Retry");
    // The retry starts its load at once: the second indicator is counted before any polling.
    EXPECT_EQ(selection->indicators, 2);
    ASSERT_TRUE(testing::runUntil([&] { return !presenter->isLoading(); }));
    EXPECT_EQ(rows(*presenter), 64);
}

TEST_F(AssetTablePresenterTest, AWithdrawnLoadLeavesTheNewerLoadsHandleAlone) {
    server->stallRoute("GET", kAZPath);
    auto presenter = present<WEVAssetTableViewDelegate>(azPage());
    ASSERT_TRUE(testing::runUntil([&] { return server->stalledRequestCount() == 1; }));
    // Setting the item again while the first request is held withdraws that load and starts a
    // second one.
    presenter->setItem(azPage());
    // The second request is held too before anything is let go.
    ASSERT_TRUE(testing::runUntil([&] {
        return testing::StandInFixture::requestsFor(kAZPath) == 2 && server->stalledRequestCount() >= 1 &&
               server->stalledRequestCount() + server->abandonedRequestCount() >= 2;
    }));
    platform::RunLoop::main().runUntilIdle();
    // When the withdrawn load finishes it must not clear the newer load's handle, so the presenter
    // still reports loading.
    EXPECT_TRUE(presenter->isLoading()) << "the withdrawn load's last step forgot the newer handle";
    presenter->fetchViewModel();
    // A fetch while a load is pending starts nothing, so the indicator count stays at 2.
    EXPECT_EQ(selection->indicators, 2) << "no third load while one is pending";

    server->releaseStalledRequests();
    ASSERT_TRUE(testing::runUntil([&] { return !presenter->isLoading(); }));
    EXPECT_EQ(rows(*presenter), 64);
    // Only the newer load fills the table; the withdrawn load shows no alert.
    EXPECT_EQ(ui::AlertCenter::shared().shownCount(), 0u) << "a withdrawn load is silent";
}

TEST_F(AssetTablePresenterTest, AnImageTapPlaysAPlayableRowAndATitleTapOpensIt) {
    auto page = azPage();
    auto presenter = present<WEVAssetTableViewDelegate>(page);
    ASSERT_TRUE(testing::runUntil([&] { return !presenter->isLoading(); }));
    host->layoutIfNeeded();
    auto& table = *presenter->tableView();
    auto cell = table.cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0));
    ASSERT_TRUE(cell);

    // An image tap plays the row with no preview, at the browse-grid location and with no path
    // parts.
    presenter->tappedImageForCell(*cell);
    ASSERT_EQ(selection->played.size(), 1u);
    EXPECT_FALSE(selection->lastPreview);
    ASSERT_TRUE(selection->lastDetails);
    EXPECT_EQ(selection->lastDetails->playLocation(), NQVMetricsVideoLocationBrowseGrid);
    EXPECT_FALSE(selection->lastDetails->pathParts());

    presenter->tappedMetadataForCell(*cell);
    ASSERT_EQ(selection->opened.size(), 1u);
    // The title tap opens the row with the page item as its source.
    EXPECT_EQ(selection->opened[0].second, page);
}

TEST_F(AssetTablePresenterTest, TheIndexedListHasOneSectionPerCollationTitle) {
    auto presenter = present<WEVAssetTableViewWithIndexDelegate>(azPage());
    ASSERT_TRUE(testing::runUntil([&] { return !presenter->isLoading(); }));
    // Unlike the flat list, the indexed list records no indicator during its load.
    EXPECT_EQ(selection->indicators, 0) << "the indexed list shows no loading indicator";
    auto& table = *presenter->tableView();
    auto titles = presenter->sectionIndexTitlesForTableView(table);
    // The index holds 27 titles: A to Z plus "#" at index 26.
    ASSERT_EQ(titles.size(), 27u);
    EXPECT_EQ(titles.front(), "A");
    EXPECT_EQ(titles.back(), "#");
    EXPECT_EQ(presenter->sectionForSectionIndexTitle(table, "#", 26), 26);
    ASSERT_EQ(presenter->numberOfSectionsInTableView(table), 27);
    EXPECT_EQ(rows(*presenter), 64) << "nothing is dropped";
    // Sections carry no header title; only the side index labels them.
    EXPECT_FALSE(presenter->titleForHeaderInSection(table, 0));

    auto titlesIn = [&](long section) {
        std::vector<std::string> out;
        for (long row = 0; row < presenter->numberOfRowsInSection(table, section); ++row) {
            out.push_back(presenter->getItemForIndexPath(ui::IndexPath::forRow(row, section))->title().value_or(""));
        }
        return out;
    };
    // Sections count from A = 0, so O is 14 and E is 4. Titles are filed by their first letter
    // after a leading "The", ignoring case and accents. Titles that begin with a digit or
    // punctuation, and "The 7 Seas", go under "#".
    const std::vector<std::pair<std::string, long>> filed = {
        {"The Open Sea", 14}, {"ocean floor", 14}, {"Östra Hamnen", 14}, {"Émile's Garden", 4}, {"Ángel Falls", 0},
        {"0 Hour", 26},       {"12 Bridges", 26},  {"(Untitled) Tapes", 26}, {"...And the Sea", 26}, {"The 7 Seas", 26},
    };
    for (const auto& [title, section] : filed) {
        auto in = titlesIn(section);
        EXPECT_NE(std::find(in.begin(), in.end(), title), in.end()) << title << " not in section " << section;
    }
}

}  // namespace
}  // namespace nqv::session_testing
