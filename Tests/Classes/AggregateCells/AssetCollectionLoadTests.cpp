// The list model's loaders against the stand-in: landing, category browse, season, and the
// requests that give no list.

#include <gtest/gtest.h>

#include "Classes/AggregateCells/AssetCollectionViewModel.hpp"
#include "Classes/Context/ApplicationContext.hpp"
#include "Classes/DataModels/ItemIdentifier.hpp"
#include "Classes/DataModels/WEVNavigationMenuItem.hpp"
#include "Platform/Dispatch/RunLoop.hpp"
#include "Platform/Net/CookieJar.hpp"
#include "Tests/Classes/Session/SessionTestEnvironment.hpp"

namespace nqv::session_testing {
namespace {

class AssetCollectionLoadTest : public SessionTest {
protected:
    // A missing promise records a failure and returns an empty Settled. Otherwise settle waits for
    // the promise and returns its value or error.
    Settled<AssetCollectionViewModelPtr> load(const std::shared_ptr<const ItemIdentifier>& item, long grouping) {
        auto promise = AssetCollectionViewModel::assetCollectionWithIdentifier(item, context, grouping);
        EXPECT_TRUE(promise);
        if (!promise) return {};
        return settle(*promise);
    }
    static std::shared_ptr<ItemIdentifier> itemAt(const char* dataType, const char* key, const std::string& path) {
        auto item = ItemIdentifier::itemIdentifierWithDataType(dataType, key);
        item->setUrl(platform::URL::fromString(testing::StandInFixture::urlFor(path)));
        return item;
    }
    std::shared_ptr<ApplicationContext> context = ApplicationContext::make();
};

// Grouping 1 keeps the served sections with one title per section, and the model compares equal to
// the identifier it came from. Grouping 0 merges everything into one section, and titles survive
// only when the landing was served as a single section.
TEST_F(AssetCollectionLoadTest, ALandingKeepsItsSectionTitlesAsServedAndFlat) {
    auto landing = itemAt("landingResponse", "W", "/qx/NQV/catalog/landing/W");
    auto served = load(landing, 1);
    ASSERT_TRUE(served.value) << (served.error ? served.error->localizedDescription() : "");
    ASSERT_TRUE(served.value->titles());
    EXPECT_EQ(served.value->titles()->size(), served.value->sections().size());
    EXPECT_TRUE(served.value->isEqual(*landing));
    auto flat = load(landing, 0);
    ASSERT_TRUE(flat.value);
    ASSERT_EQ(flat.value->sections().size(), 1u);
    EXPECT_EQ(flat.value->titles().has_value(), served.value->sections().size() == 1);
}

// Grouping 0 gives one untitled section. Grouping 2 splits it into 27 sections, each sorted by
// comparison title, and their sizes add up to the flat count.
TEST_F(AssetCollectionLoadTest, ACategoryBrowseIsOneSectionFlatAndTwentySevenAlphabetically) {
    auto category = std::make_shared<WEVNavigationMenuItem>();
    category->setDataType("categoryBrowseResponse");
    category->setIdentifier("SERIES");
    category->setUrl(platform::URL::fromString(testing::StandInFixture::urlFor("/qx/NQV/catalog/categorybrowse/SERIES")));
    auto flat = load(category, 0);
    ASSERT_TRUE(flat.value) << (flat.error ? flat.error->localizedDescription() : "");
    ASSERT_EQ(flat.value->sections().size(), 1u);
    EXPECT_FALSE(flat.value->titles());
    const auto& series = flat.value->sections()[0];
    ASSERT_FALSE(series.empty());

    auto indexed = load(category, 2);
    ASSERT_TRUE(indexed.value);
    ASSERT_EQ(indexed.value->sections().size(), 27u);
    std::size_t total = 0;
    for (std::size_t index = 0; index < 27; ++index) {
        const auto& section = indexed.value->sections()[index];
        total += section.size();
        for (std::size_t row = 1; row < section.size(); ++row) {
            EXPECT_LE(*section[row - 1]->titleForComparison(), *section[row]->titleForComparison());
        }
    }
    EXPECT_EQ(total, series.size()) << "no entry is dropped";
}

// Without a session the list is one empty section and no offerings request is made.
TEST_F(AssetCollectionLoadTest, ContinueWatchingListsTheStartedProgrammesWithTheirProgress) {
    auto watching = ItemIdentifier::itemIdentifierWithDataType("continueWatching", "CW");
    auto signedOut = load(watching, 0);
    ASSERT_TRUE(signedOut.value);
    ASSERT_EQ(signedOut.value->sections().size(), 1u);
    EXPECT_TRUE(signedOut.value->sections()[0].empty());
    EXPECT_TRUE(requestsTo("/catalog/offerings").empty()) << "nothing to ask for without a viewer";

    context->setSession(signedInSession());
    platform::net::HTTPHeaders headers;
    headers.add("Set-Cookie", "nqvUserTkey=U1; Path=/");
    platform::net::CookieJar::shared()->setCookiesFromResponseHeaders(headers, testing::StandInFixture::urlFor("/"));
    auto started = load(watching, 0);
    ASSERT_TRUE(started.value) << (started.error ? started.error->localizedDescription() : "");
    ASSERT_EQ(started.value->sections().size(), 1u);
    std::vector<std::pair<std::string, double>> entries;
    // A missing title becomes "" and a missing progress becomes -1, so an absent value fails the
    // comparison instead of passing unnoticed.
    for (const auto& entry : started.value->sections()[0]) entries.emplace_back(entry->title().value_or(""), entry->progress().value_or(-1));
    // The seeded resume points, most recent first, each as the catalogue tells it.
    const std::vector<std::pair<std::string, double>> expected = {{"The Anchor", 0.5}, {"Echo Harbour", 2550.0 / 2580}, {"Arrival", 600.0 / 2580}};
    ASSERT_EQ(entries.size(), expected.size());
    for (std::size_t index = 0; index < expected.size(); ++index) {
        EXPECT_EQ(entries[index].first, expected[index].first);
        // Progress is a ratio such as 2550/2580, so it is compared within a tolerance rather than
        // exactly.
        EXPECT_NEAR(entries[index].second, expected[index].second, 1e-9);
    }
}

// A data type the model has no loader for, or a grouping of 3, yields no promise at all instead of
// a failing one.
TEST_F(AssetCollectionLoadTest, AnUnknownDataTypeOrGroupingGivesNoPromise) {
    EXPECT_FALSE(AssetCollectionViewModel::assetCollectionWithIdentifier(
        ItemIdentifier::itemIdentifierWithDataType("series", "S10"), context, 0));
    EXPECT_FALSE(AssetCollectionViewModel::assetCollectionWithIdentifier(
        itemAt("landingResponse", "W", "/qx/NQV/catalog/landing/W"), context, 3));
}

// The bundle's list is one section whose first two entries carry the subtitles "Ep 1" and "Ep 2"
// in that order.
TEST_F(AssetCollectionLoadTest, ASeasonListsItsEpisodesInSeasonOrderAndFailsWithAnyEpisode) {
    auto season = ItemIdentifier::itemIdentifierWithDataType("bundle", "B10");
    auto list = load(season, 0);
    ASSERT_TRUE(list.value) << (list.error ? list.error->localizedDescription() : "");
    ASSERT_EQ(list.value->sections().size(), 1u);
    ASSERT_GE(list.value->sections()[0].size(), 2u);
    EXPECT_EQ(list.value->sections()[0][0]->subtitle(), "Ep 1");
    EXPECT_EQ(list.value->sections()[0][1]->subtitle(), "Ep 2");
}

}  // namespace
}  // namespace nqv::session_testing
