// The catalogue against the stand-in on loopback: what each call sends, the typed reply path
// with its error conversion, the content-model loads with their cache, and cancellation.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "Classes/DataLayer/NQVNetworking+QXResponse.hpp"
#include "Classes/DataLayer/QXCatalog.hpp"
#include "Classes/DataModels/CollectionDataModel.hpp"
#include "Classes/DataModels/EpisodeDataModel.hpp"
#include "Classes/DataModels/ItemIdentifier.hpp"
#include "Classes/DataModels/MovieDataModel.hpp"
#include "Classes/DataModels/NavigationMenuDataModel.hpp"
#include "Classes/DataModels/SeasonDataModel.hpp"
#include "Classes/DataModels/SeriesDataModel.hpp"
#include "Classes/DataModels/SeriesListDataModel.hpp"
#include "Classes/DataModels/WEVNavigationMenuItem.hpp"
#include "Classes/QXResponses/QXCatalogAssetResponses.hpp"
#include "Classes/QXResponses/QXCategoryResponses.hpp"
#include "Classes/QXResponses/QXErrorResponses.hpp"
#include "Classes/QXResponses/QXNavigationMenuResponses.hpp"
#include "Tests/Support/Settle.hpp"
#include "Tests/Support/StandInFixture.hpp"

namespace nqv {
namespace {

using testing::StandInFixture;
using testing::settle;

constexpr const char* kCatalog = "/qx/NQV/catalog";

// Reads a fixture as text; a missing file leaves the stream empty, so this returns an empty body
// instead of throwing.
std::string fixture(const std::string& name) {
    std::ifstream input(std::string(NQV_FIXTURES_DIR) + "/" + name);
    std::stringstream text;
    text << input.rdbuf();
    return text.str();
}

// Only the body is set; every other field of the canned reply keeps its default.
standin::CannedReply jsonReply(std::string body) {
    standin::CannedReply reply;
    reply.body = std::move(body);
    return reply;
}

std::shared_ptr<ItemIdentifier> item(const char* dataType, const char* key) {
    return ItemIdentifier::itemIdentifierWithDataType(dataType, key);
}

class QXCatalogTests : public ::testing::Test {
protected:
    void SetUp() override { catalog = std::make_shared<QXCatalog>(); }

    std::string path(const std::string& rest) { return std::string(kCatalog) + rest; }
    // Waits until the catalogue's cache holds a model under the key (stores are asynchronous).
    bool waitForCached(const std::string& key) {
        return testing::runUntil([&] { return catalog->cache()->objectForKeySynchronously(key).has_value(); });
    }

    StandInFixture standIn;
    std::shared_ptr<QXCatalog> catalog;
};

struct CallCase {
    const char* name;
    std::function<Promise<QXResponseObjectPtr>(QXCatalog&, StandInFixture&)> call;
    const char* method;
    const char* path;
    const char* query;  // the raw query expected, or the JSON body's parameters for POST
};

TEST_F(QXCatalogTests, EveryCallSendsItsMethodPathAndParameters) {
    const std::vector<CallCase> cases = {
        {"bundle", [](QXCatalog& c, StandInFixture&) { return c.loadBundle("B20"); }, "GET", "/qx/NQV/catalog/bundle/B20",
         "deviceCode=IPHONE"},
        {"category", [](QXCatalog& c, StandInFixture&) { return c.loadCategory("S10"); }, "GET",
         "/qx/NQV/catalog/productbrowse/category/S10", "deviceCode=IPHONE"},
        {"feature", [](QXCatalog& c, StandInFixture&) { return c.loadFeature("E201"); }, "GET",
         "/qx/NQV/catalog/productinfo/feature/E201", "deviceCode=IPHONE"},
        {"package", [](QXCatalog& c, StandInFixture&) { return c.loadPackage("K1"); }, "GET",
         "/qx/NQV/catalog/package/K1", "deviceCode=IPHONE"},
        {"search", [](QXCatalog& c, StandInFixture&) { return c.loadSearchQueryForTerm("Harbour Lights"); }, "GET",
         "/qx/NQV/catalog/search", "term=Harbour%20Lights"},
        {"free video", [](QXCatalog& c, StandInFixture&) { return c.loadAdaptiveVideo("VK-P300"); }, "GET",
         "/qx/NQV/video/free/IPHONE/WIFI/VK-P300", ""},
        {"landing URL", [](QXCatalog& c, StandInFixture& s) {
             return c.loadLandingResponseFromURL(platform::URL::fromString(s.urlFor("/qx/NQV/catalog/landing/W")));
         }, "GET", "/qx/NQV/catalog/landing/W", ""},
        {"packages URL", [](QXCatalog& c, StandInFixture& s) {
             return c.loadPackagesFromURL(platform::URL::fromString(s.urlFor("/qx/NQV/catalog/packages")));
         }, "GET", "/qx/NQV/catalog/packages", ""},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        // Requests are cleared per row, so the size-1 check below proves each call sends exactly
        // one request and nothing else.
        standIn.server().clearRequests();
        auto result = settle(entry.call(*catalog, standIn));
        ASSERT_TRUE(result.isSettled);
        EXPECT_EQ(result.error, nullptr);
        EXPECT_NE(result.value, nullptr);
        // Every load is expected to settle on the main thread, whichever queue did the network and
        // parse work.
        EXPECT_TRUE(result.onMainThread);
        auto requests = standIn.server().requests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].method, entry.method);
        EXPECT_EQ(requests[0].path, entry.path);
        // An empty query column means the call must not add deviceCode, as for the free video and
        // the loads by full URL.
        if (std::string(entry.query).empty()) {
            EXPECT_EQ(requests[0].query.find("deviceCode"), std::string::npos) << requests[0].query;
        } else {
            // A substring match, so other parameters may appear beside the expected one; the
            // search row also pins the space encoded as %20, not as a plus sign.
            EXPECT_NE(requests[0].query.find(entry.query), std::string::npos) << requests[0].query;
        }
    }
}

// The keys are upper-cased and joined with colons into one body field: {"ab","cd"} becomes
// "AB:CD", and an empty list still posts, with an empty string.
TEST_F(QXCatalogTests, OfferingsPostsUpperCasedJoinedKeys) {
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"ab", "cd"}, "AB:CD"}, {{"oe201"}, "OE201"}, {{}, ""}};
    for (const auto& [keys, expected] : cases) {
        standIn.server().clearRequests();
        auto result = settle(catalog->loadOfferings(keys));
        ASSERT_TRUE(result.isSettled);
        EXPECT_EQ(result.error, nullptr);
        auto requests = standIn.server().requests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].method, "POST");
        EXPECT_EQ(requests[0].path, path("/offerings"));
        // The body must parse as JSON; a parse failure throws and fails the test.
        auto body = nlohmann::json::parse(requests[0].body);
        EXPECT_EQ(body["offeringIds"], expected);
        EXPECT_EQ(body["deviceCode"], "IPHONE");
    }
}

// Rebuilds a typed call by hand: the GET, then a parse step chained on parseQueue(), which must be
// the global queue, and then settlement.
TEST_F(QXCatalogTests, RepliesAreParsedOffTheMainQueue) {
    EXPECT_EQ(parseQueue(), platform::DispatchQueue::global());
    // The parse step of a typed call runs on the parse queue, not on the caller's.
    std::atomic<bool> parsedOnMain{true};
    auto promise = catalog->networking()->GET(standIn.urlFor(path("/bundle/B20")), nullptr, NQVResponseTypeJSON)
                       .then([&parsedOnMain](const NQVNetworkingResponsePtr& response) {
                           // Records the thread of the parse step itself, apart from where the
                           // final callback runs.
                           parsedOnMain = platform::isMainThread();
                           return QXResponseFromResponse(*response).body.record();
                       }, parseQueue());
    auto result = settle(promise);
    ASSERT_TRUE(result.isSettled);
    // Together with the next line: the parse ran off the main thread while delivery still came
    // back to it.
    EXPECT_FALSE(parsedOnMain.load());
    EXPECT_TRUE(result.onMainThread);
    // The bundle reply's body is expected to come out as a product-browse record.
    EXPECT_NE(std::dynamic_pointer_cast<QXProductBrowseResponse>(result.value), nullptr);
}

TEST_F(QXCatalogTests, ErrorRepliesRejectByTheirNumberOfErrorRecords) {
    const std::string featurePath = path("/productinfo/feature/E201");
    // One error record rejects with the com.nqv domain, the record's own code and its response
    // code in userInfo.
    standIn.server().setReply("GET", featurePath, jsonReply(fixture("ErrorResponse.json")));
    auto one = settle(catalog->loadFeature(std::optional<std::string>("E201")));
    ASSERT_NE(one.error, nullptr);
    EXPECT_EQ(one.error->domain, "com.nqv");
    EXPECT_EQ(one.error->code, 2125121001);
    EXPECT_FALSE(one.error->localizedDescription().empty());
    EXPECT_TRUE(one.error->userInfo.contains("kNQVErrorResponseCode"));

    // Two or more error records reject with the errorResponse domain, code 0, and all records
    // listed under errorInfo.
    standIn.server().setReply("GET", featurePath, jsonReply(fixture("ErrorResponseMultiple.json")));
    auto several = settle(catalog->loadFeature(std::optional<std::string>("E201")));
    ASSERT_NE(several.error, nullptr);
    EXPECT_EQ(several.error->domain, "com.nqv.errorResponse");
    EXPECT_EQ(several.error->code, 0);
    ASSERT_TRUE(several.error->userInfo.contains("errorInfo"));
    EXPECT_GE(several.error->userInfo.at("errorInfo").size(), 2u);

    // Zero error records take the same path as several: still a rejection, under the errorResponse
    // domain, with an empty errorInfo list.
    const std::string none = R"({"response":{"responseType":"ERROR","body":{"@xsi.type":"errorResponse","errors":[]}}})";
    standIn.server().setReply("GET", featurePath, jsonReply(none));
    auto empty = settle(catalog->loadFeature(std::optional<std::string>("E201")));
    ASSERT_NE(empty.error, nullptr);
    EXPECT_EQ(empty.error->domain, "com.nqv.errorResponse");
    ASSERT_TRUE(empty.error->userInfo.contains("errorInfo"));
    EXPECT_EQ(empty.error->userInfo.at("errorInfo").size(), 0u);
}

// Schemes other than web and mock are rejected with the unsupported-URL code before any request,
// for both landing and menu loads.
TEST_F(QXCatalogTests, OnlyWebAndMockURLsAreFetched) {
    for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "javascript:alert(1)"}) {
        SCOPED_TRACE(url);
        auto result = settle(catalog->loadLandingResponseFromURL(platform::URL::fromString(url)));
        ASSERT_NE(result.error, nullptr);
        EXPECT_EQ(result.error->domain, kQXCatalogErrorDomain);
        EXPECT_EQ(result.error->code, kQXCatalogErrorUnsupportedURL);
        auto menu = settle(catalog->loadMenuFromURL(platform::URL::fromString(url)));
        ASSERT_NE(menu.error, nullptr);
        EXPECT_EQ(menu.error->code, kQXCatalogErrorUnsupportedURL);
    }
    EXPECT_EQ(standIn.server().requestCount(), 0u);
}

// Loading series S10 also stores its seasons B10 and B20, so the later season and series loads are
// answered without a single request.
TEST_F(QXCatalogTests, SeriesLoadCachesTheSeriesAndItsSeasons) {
    auto series = settle(catalog->loadSeries(item("series", "S10")));
    ASSERT_NE(series.value, nullptr) << (series.error ? series.error->localizedDescription() : "");
    // All three keys are awaited before the requests are cleared; otherwise a late store could
    // send a following load to the network.
    ASSERT_TRUE(waitForCached("B10"));
    ASSERT_TRUE(waitForCached("B20"));
    ASSERT_TRUE(waitForCached("S10"));
    standIn.server().clearRequests();

    for (const char* key : {"B10", "B20"}) {
        auto season = settle(catalog->loadSeason(item("bundle", key)));
        ASSERT_NE(season.value, nullptr) << key;
    }
    auto again = settle(catalog->loadSeries(item("series", "S10")));
    // Pointer equality: the second series load returns the very object cached by the first.
    EXPECT_EQ(again.value, series.value);
    EXPECT_EQ(standIn.server().requestCount(), 0u);
}

// A season item is resolved through two requests, its bundle B20 and then its series' category
// S10, each exactly once, and the series is then cached.
TEST_F(QXCatalogTests, SeriesOfASeasonItemIsTheSeasonsSeries) {
    auto series = settle(catalog->loadSeries(item("season", "B20")));
    ASSERT_NE(series.value, nullptr) << (series.error ? series.error->localizedDescription() : "");
    EXPECT_EQ(series.value->item()->identifier(), std::optional<std::string>("S10"));
    EXPECT_EQ(standIn.requestsFor(path("/bundle/B20")), 1u);
    EXPECT_EQ(standIn.requestsFor(path("/productbrowse/category/S10")), 1u);
    ASSERT_TRUE(waitForCached("S10"));
}

TEST_F(QXCatalogTests, SeasonWithoutResultRejectsAndIsAskedAgain) {
    const std::string bundlePath = path("/bundle/B20");
    // A browse reply with numResults 0 has no season to build.
    const std::string empty = R"({"response":{"body":{"@xsi.type":"productBrowseResponse","numResults":0}}})";
    standIn.server().setReply("GET", bundlePath, jsonReply(empty));
    auto first = settle(catalog->loadSeason(item("bundle", "B20")));
    // The empty reply rejects with the data-model domain and code 1, and the rejection is not
    // cached.
    ASSERT_NE(first.error, nullptr);
    EXPECT_EQ(first.error->domain, "com.nqv.datalayer.datamodel");
    EXPECT_EQ(first.error->code, 1);

    standIn.server().clearRoutes();
    auto second = settle(catalog->loadSeason(item("bundle", "B20")));
    EXPECT_NE(second.value, nullptr);
    EXPECT_EQ(standIn.requestsFor(bundlePath), 2u);
}

// Movies and collections are stored under their content key, so the second visit of M500 makes no
// request.
TEST_F(QXCatalogTests, MovieAndCollectionAreServedFromTheCacheOnASecondVisit) {
    auto movie = settle(catalog->loadMovie(item("movie", "M500"), nullptr));
    ASSERT_NE(movie.value, nullptr);
    ASSERT_TRUE(waitForCached("M500"));
    auto again = settle(catalog->loadMovie(item("movie", "M500"), nullptr));
    EXPECT_EQ(again.value, movie.value);
    EXPECT_EQ(standIn.requestsFor(path("/productinfo/feature/M500")), 1u);

    // A collection loaded by its URL answers a later load by its key.
    auto byURL = item("adminPackageElementResponse", "K1");
    // The collection is fetched by its URL yet cached under its key K1, so the load by key alone
    // below is served from the cache.
    byURL->setUrl(platform::URL::fromString(standIn.urlFor(path("/package/K1"))));
    auto collection = settle(catalog->loadCollection(byURL, nullptr));
    ASSERT_NE(collection.value, nullptr);
    ASSERT_TRUE(waitForCached("K1"));
    auto byKey = settle(catalog->loadCollection(item("adminPackageElementResponse", "K1"), nullptr));
    EXPECT_EQ(byKey.value, collection.value);
    EXPECT_EQ(standIn.requestsFor(path("/package/K1")), 1u);

    // Episodes are never cached.
    settle(catalog->loadEpisode(item("episode", "E201"), nullptr));
    // Episodes are loaded on every visit: two loads, two requests.
    settle(catalog->loadEpisode(item("episode", "E201"), nullptr));
    EXPECT_EQ(standIn.requestsFor(path("/productinfo/feature/E201")), 2u);
}

// A cache hit must also match the model's kind: a season stored under M500 does not answer a movie
// load, which still makes its one request.
TEST_F(QXCatalogTests, ACachedModelOfAnotherKindIsAMiss) {
    auto season = settle(catalog->loadSeason(item("bundle", "B20")));
    ASSERT_NE(season.value, nullptr);
    // The same content key holds a season; a movie load of it must not be answered with it.
    catalog->cache()->setObjectSynchronously("M500", season.value);
    auto movie = settle(catalog->loadMovie(item("movie", "M500"), nullptr));
    ASSERT_NE(movie.value, nullptr);
    EXPECT_EQ(standIn.requestsFor(path("/productinfo/feature/M500")), 1u);
}

TEST_F(QXCatalogTests, CancellingALoadCancelsItsRequest) {
    const std::string featurePath = path("/productinfo/feature/E201");
    // Stalling keeps the request open, so the cancel arrives while it is in flight.
    standIn.server().stallRoute("GET", featurePath);
    auto episode = catalog->loadEpisode(item("episode", "E201"), nullptr);
    auto handle = episode.done([](const auto&) {}, platform::DispatchQueue::main());
    // Waiting for the stalled request first makes sure it was sent; a cancel before that would
    // leave the abandoned count unchanged.
    ASSERT_TRUE(testing::runUntil([&] { return standIn.server().stalledRequestCount() == 1; }));
    handle->cancel();
    // An abandoned request means the client dropped the connection when the handle was cancelled.
    EXPECT_TRUE(testing::runUntil([&] { return standIn.server().abandonedRequestCount() == 1; }));

    // A cached load's request goes too.
    const std::string moviePath = path("/productinfo/feature/M600");
    standIn.server().stallRoute("GET", moviePath);
    auto movie = catalog->loadMovie(item("movie", "M600"), nullptr);
    auto movieHandle = movie.done([](const auto&) {}, platform::DispatchQueue::main());
    ASSERT_TRUE(testing::runUntil([&] { return standIn.server().stalledRequestCount() == 1; }));
    movieHandle->cancel();
    // The abandoned count runs across the whole test, so the movie's request brings it to 2.
    EXPECT_TRUE(testing::runUntil([&] { return standIn.server().abandonedRequestCount() == 2; }));
    // A cancelled cached load stores nothing under its key.
    EXPECT_FALSE(catalog->cache()->objectForKeySynchronously("M600").has_value());
}

// Submenus are not cached: two loads give two requests.
TEST_F(QXCatalogTests, SubMenuIsLoadedEveryTimeAndEmptyRepliesGiveAnEmptyMenu) {
    auto menuItem = std::make_shared<WEVNavigationMenuItem>();
    menuItem->setDataType("navigationMenuResponse");
    menuItem->setUrl(platform::URL::fromString(standIn.urlFor(path("/menu/SERIES"))));
    auto first = settle(catalog->loadSubMenu(menuItem, nullptr));
    ASSERT_NE(first.value, nullptr);
    ASSERT_TRUE(first.value->menuItems());
    // Signed out: the watchlist entry is not shown.
    EXPECT_EQ(first.value->menuItems()->size(), 2u);
    settle(catalog->loadSubMenu(menuItem, nullptr));
    EXPECT_EQ(standIn.requestsFor(path("/menu/SERIES")), 2u);

    // A menu reply with an empty object still fulfils, with a model whose item list is absent or
    // empty.
    standIn.server().setReply("GET", path("/menu/SERIES"), jsonReply(R"({"navigationMenuResponse":{}})"));
    auto empty = settle(catalog->loadSubMenu(menuItem, nullptr));
    ASSERT_EQ(empty.error, nullptr);
    ASSERT_NE(empty.value, nullptr);
    EXPECT_FALSE(empty.value->menuItems() && !empty.value->menuItems()->empty());
}

// A plain item identifier cannot load a series list and rejects; a navigation menu item carrying a
// URL loads a non-empty list.
TEST_F(QXCatalogTests, SeriesListNeedsAMenuItem) {
    auto plain = settle(catalog->loadSeriesList(item("categoryBrowseResponse", "SERIES")));
    ASSERT_NE(plain.error, nullptr);
    EXPECT_EQ(plain.error->domain, "TODO");
    EXPECT_EQ(plain.error->code, 0);

    auto menuItem = std::make_shared<WEVNavigationMenuItem>();
    menuItem->setDataType("categoryBrowseResponse");
    menuItem->setUrl(platform::URL::fromString(standIn.urlFor(path("/categorybrowse/SERIES"))));
    auto list = settle(catalog->loadSeriesList(menuItem));
    ASSERT_NE(list.value, nullptr);
    ASSERT_TRUE(list.value->series());
    EXPECT_FALSE(list.value->series()->empty());
}

// Walks the browse chain end to end: series S10, its last listed season, that season's first
// episode, then the episode's feature info with a name.
TEST_F(QXCatalogTests, BrowsingReachesAnEpisodesFeatureInfo) {
    auto series = settle(catalog->loadSeries(item("series", "S10")));
    ASSERT_NE(series.value, nullptr);
    ASSERT_TRUE(series.value->seasons() && !series.value->seasons()->empty());
    auto seasonItem = series.value->seasons()->back();
    auto season = settle(catalog->loadSeason(seasonItem));
    ASSERT_NE(season.value, nullptr) << (season.error ? season.error->localizedDescription() : "");
    ASSERT_TRUE(season.value->episodes() && !season.value->episodes()->empty());
    auto episode = settle(catalog->loadEpisode(season.value->episodes()->front(), nullptr));
    ASSERT_NE(episode.value, nullptr) << (episode.error ? episode.error->localizedDescription() : "");
    EXPECT_TRUE(episode.value->name().has_value());
}

}  // namespace
}  // namespace nqv
