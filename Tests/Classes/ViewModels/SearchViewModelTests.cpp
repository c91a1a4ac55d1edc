// The search model against the stand-in's catalogue search.

#include <gtest/gtest.h>

#include "Categories/NSNumber+ViewModel.hpp"
#include "Classes/ViewModels/SearchViewModel.hpp"
#include "Tests/Classes/ViewControllers/ShellHarness.hpp"

namespace nqv {
namespace {

using testing::ShellHarness;
using testing::StandInFixture;

// Holds the rows of a fulfilled search or the error of a rejected one. Both stay empty if the
// search did not settle within the rounds allowed.
struct SearchOutcome {
    std::optional<SearchRows> rows;
    platform::ErrorPtr error;
};

SearchOutcome searchModelRun(ShellHarness& shell, const std::string& term) {
    SearchOutcome outcome;
    bool settled = false;
    // The fourth callback runs on either outcome and ends the wait early.
    auto handle = SearchViewModel::searchForTerm(term, shell.context)
                      .done([&](const SearchRows& rows) { outcome.rows = rows; }, {},
                            [&](const platform::ErrorPtr& error) { outcome.error = error; }, [&] { settled = true; },
                            platform::DispatchQueue::main());
    for (int round = 0; round < 20 && !settled; ++round) shell.settle();
    return outcome;
}

TEST(SearchViewModel, RowsComeCategoryByCategoryWithTheirSubtitles) {
    ShellHarness shell;
    auto outcome = searchModelRun(shell, "Crossing");
    ASSERT_TRUE(outcome.rows);
    ASSERT_EQ(outcome.rows->size(), 2u);
    // Rows form one flat list grouped by category. For "Crossing", the Episodes row comes before
    // the Extras row.
    const auto& episode = *(*outcome.rows)[0];
    EXPECT_EQ(episode.category().value_or(""), "Episodes");
    EXPECT_EQ(episode.title().value_or(""), "The Crossing");
    EXPECT_EQ(episode.identifier().value_or(""), "E201");
    // The subtitle is the rating joined to runtimeDisplay of the runtime in seconds. It is built
    // with the same helper, so the time format is not restated here.
    EXPECT_EQ(episode.subtitle().value_or(""), "TV-MA • " + runtimeDisplay(2580));
    EXPECT_EQ((*outcome.rows)[1]->category().value_or(""), "Extras");

    // The lowercase term still finds the series titled "Harbour Lights".
    auto harbour = searchModelRun(shell, "harbour");
    ASSERT_TRUE(harbour.rows);
    ASSERT_FALSE(harbour.rows->empty());
    EXPECT_EQ(harbour.rows->front()->category().value_or(""), "Series");
    EXPECT_EQ(harbour.rows->front()->title().value_or(""), "Harbour Lights");
}

TEST(SearchViewModel, UnknownWordsGiveNoRowsAndAFailedReplyRejects) {
    ShellHarness shell;
    auto none = searchModelRun(shell, "zzyzx");
    ASSERT_TRUE(none.rows);
    EXPECT_TRUE(none.rows->empty());

    // A failed search reply rejects the search: there are no rows and the error is set.
    StandInFixture::server().failRoute("GET", "/qx/NQV/catalog/search");
    auto failed = searchModelRun(shell, "quiet");
    EXPECT_FALSE(failed.rows);
    EXPECT_NE(failed.error, nullptr);
}

TEST(SearchViewModel, AClosedSearchWithdrawsOnlyItsOwnWaitOnTheDeviceSession) {
    // The shell points the application at the stand-in; a context of the test's own asks for its
    // device session afresh, where the shell's home screen has already opened its own.
    ShellHarness shell;
    auto context = ApplicationContext::make();
    StandInFixture::server().stallRoute("POST", "/qx/NQV/device/session/MOBILE");
    auto closed = SearchViewModel::searchForTerm("quiet", context);
    std::optional<SearchRows> rows;
    auto open = SearchViewModel::searchForTerm("quiet waters", context)
                    .done([&](const SearchRows& found) { rows = found; }, platform::DispatchQueue::main());
    // Two searches are running but only one request stalls, so both wait on a single device
    // session request.
    ASSERT_TRUE(platform::RunLoop::main().runUntil([] { return StandInFixture::server().stalledRequestCount() == 1; }, 10));
    // Cancelling one search must not withdraw the shared request. The other search still receives
    // its rows.
    closed.cancel();
    StandInFixture::server().clearRoute("POST", "/qx/NQV/device/session/MOBILE");
    StandInFixture::server().releaseStalledRequests();
    // This context is not the shell's, so the loop is driven with testing::settleShell.
    for (int round = 0; round < 20 && !rows; ++round) testing::settleShell();
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 1u);
    EXPECT_EQ(rows->front()->identifier().value_or(""), "M600");
}

}  // namespace
}  // namespace nqv
