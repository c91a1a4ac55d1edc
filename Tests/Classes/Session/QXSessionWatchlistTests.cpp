// The session's watchlist against the stand-in, which keeps each viewer's list in memory.

#include <gtest/gtest.h>

#include "Classes/DataModels/ItemDataModel.hpp"
#include "Classes/DataModels/LastPlayedDataModel.hpp"
#include "Classes/DataModels/VideoAssetDataModel.hpp"
#include "Tests/Classes/Session/SessionTestEnvironment.hpp"

namespace nqv::session_testing {
namespace {

// Offering keys in list order, with "?" for an item that has none, so that an unreadable item
// still shows up in a comparison.
std::vector<std::string> keysOf(const WatchlistItems& items) {
    std::vector<std::string> keys;
    for (const auto& item : items) keys.push_back(WEVWatchlistCache::offeringTkeyOf(*item).value_or("?"));
    return keys;
}

// The first video asset with exactly this key, or null if there is no match or the item is not a
// video asset.
std::shared_ptr<const VideoAssetDataModel> videoNamed(const WatchlistItems& items, const std::string& key) {
    for (const auto& item : items) {
        auto video = std::dynamic_pointer_cast<const VideoAssetDataModel>(item);
        if (video && video->offeringTkey() == key) return video;
    }
    return nullptr;
}

class QXSessionWatchlistTest : public SessionTest {};

TEST_F(QXSessionWatchlistTest, ForcedLoadReplacesTheCacheAndSetsLastPlayed) {
    auto session = signedInSession();
    // Before any load the session reports no membership, even for an item with a null identifier.
    EXPECT_FALSE(session->assetInWatchList(*ItemDataModel::initWithItemIdentifier(nullptr))) << "nothing before a load";

    auto first = settle(session->loadWatchlistWithDeviceSession(nullptr, WatchlistLoad::Force));
    ASSERT_FALSE(first.error);
    // The default reply lists OM500 and then OE201, and that order is kept.
    EXPECT_EQ(keysOf(first.value), (std::vector<std::string>{"OM500", "OE201"}));
    auto request = requestsTo("/qx/NQV/user/U1/watchlist");
    ASSERT_EQ(request.size(), 1u);
    // The user key travels in the path, so the query holds only the device code.
    EXPECT_EQ(request[0].query, "deviceCode=IPHONE");
    // The list is handed out after the last-played record is written.
    ASSERT_TRUE(session->lastPlayed());
    // The progress of 0.5 and the OE201 asset come from the last-played entry of the default
    // reply.
    EXPECT_DOUBLE_EQ(session->lastPlayed()->progress(), 0.5);
    EXPECT_EQ(WEVWatchlistCache::offeringTkeyOf(*session->lastPlayed()->asset()), "OE201");
    // loadLastPlayed returns the very object that the watchlist load recorded.
    EXPECT_EQ(settle(session->loadLastPlayed()).value, session->lastPlayed());
    EXPECT_TRUE(session->assetInWatchList(*first.value[0]));

    // The service's list changes behind the cache's back; a forced load takes it whole.
    replyWith("GET", "/qx/NQV/user/U1/watchlist",
              R"({"response":{"responseType":"OK","body":{"@xsi.type":"trayInfoResponse","trayItems":[]}}})");
    // A forced load of an empty tray empties the cache, clears the last-played record and drops
    // membership.
    auto second = settle(session->loadWatchlistWithDeviceSession(nullptr, WatchlistLoad::Force));
    EXPECT_TRUE(second.value.empty());
    EXPECT_FALSE(session->lastPlayed()) << "a reply without a last played entry clears it";
    EXPECT_FALSE(session->assetInWatchList(*first.value[0]));
}

TEST_F(QXSessionWatchlistTest, LoadWithoutForceAnswersFromAFilledCacheOnly) {
    auto session = signedInSession();
    settle(session->loadWatchlistWithDeviceSession(nullptr, WatchlistLoad::Force));
    server->clearRequests();
    // With a filled cache, UseCache answers with the cached order and sends no request.
    auto cached = settle(session->loadWatchlistWithDeviceSession(nullptr, WatchlistLoad::UseCache));
    EXPECT_EQ(keysOf(cached.value), (std::vector<std::string>{"OM500", "OE201"}));
    EXPECT_EQ(server->requestCount(), 0u);

    auto empty = signedInSession("U2");
    settle(empty->loadWatchlistWithDeviceSession(nullptr, WatchlistLoad::UseCache));
    settle(empty->loadWatchlistWithDeviceSession(nullptr, WatchlistLoad::UseCache));
    // U2's list comes back empty, so every UseCache load goes to the server again.
    EXPECT_EQ(requestsTo("/user/U2/watchlist").size(), 2u) << "an empty cache counts as not loaded";
}

TEST_F(QXSessionWatchlistTest, AddAndRemoveChangeTheCacheOnlyOnSuccess) {
    auto session = signedInSession();
    auto loaded = settle(session->loadWatchlistWithDeviceSession(nullptr, WatchlistLoad::Force)).value;
    auto movie = videoNamed(loaded, "OM500");
    ASSERT_TRUE(movie);

    // The delete succeeds on the server's side too, leaving only OE201 there.
    auto removed = settle(session->deleteFromWatchlist(movie));
    ASSERT_FALSE(removed.error);
    EXPECT_FALSE(session->assetInWatchList(*movie));
    EXPECT_EQ(server->sessionServices().watchlistFor("U1"), std::vector<std::string>{"OE201"});
    auto body = requestsTo("/user/U1/watchlist/update").at(0).body;
    // The update is XML naming the operation, the keys, the sort order, the service and the user.
    for (const char* part : {"<updateWatchlistRequest>", "<operationType>delete</operationType>",
                             "<offeringTkeys><offeringTkey>OM500</offeringTkey></offeringTkeys>",
                             "<sortOrderType>USER_DEFINED</sortOrderType>", "<serviceCode>NQV</serviceCode>",
                             "<userTkey>U1</userTkey>"}) {
        EXPECT_NE(body.find(part), std::string::npos) << part << " in " << body;
    }

    // Twice: the cache never holds two entries of one key.
    ASSERT_FALSE(settle(session->addToWatchlist(movie)).error);
    ASSERT_FALSE(settle(session->addToWatchlist(movie)).error);
    auto cached = settle(session->loadWatchlistWithDeviceSession(nullptr, WatchlistLoad::UseCache)).value;
    EXPECT_EQ(keysOf(cached), (std::vector<std::string>{"OE201", "OM500"}));

    // The stand-in refuses an offering it does not know: the cache stays as it was.
    server->clearRequests();
    // An ERROR reply makes the delete fail with the error code shown, and OE201 stays cached.
    replyWith("POST", "/qx/NQV/user/U1/watchlist/update",
              R"({"response":{"responseType":"ERROR","body":{"@xsi.type":"errorResponse",
                  "errors":{"errorInfo":{"code":"1","message":"No."}}}}})");
    auto refused = settle(session->deleteFromWatchlistTKey("OE201"));
    ASSERT_TRUE(refused.error);
    EXPECT_EQ(refused.error->code, 2125121001);
    EXPECT_TRUE(session->assetInWatchList(*videoNamed(loaded, "OE201")));
}

// The cache drops the keys that the reply echoes, not the requested "X". A lowercase key matches
// nothing, a reply without a key removes nothing, and "OM500,OE201" removes both.
TEST_F(QXSessionWatchlistTest, RemovalTakesTheKeysTheServiceEchoes) {
    auto session = signedInSession();
    auto loaded = settle(session->loadWatchlistWithDeviceSession(nullptr, WatchlistLoad::Force)).value;
    struct Case {
        const char* echoed;
        std::vector<std::string> left;
    };
    // Keys are compared exactly: "om500" is another key.
    for (const auto& [echoed, left] : {Case{R"("offeringTkey":"om500")", {"OM500", "OE201"}},
                                       Case{R"("status":"delete")", {"OM500", "OE201"}},
                                       Case{R"("offeringTkey":"OM500,OE201")", {}}}) {
        replyWith("POST", "/qx/NQV/user/U1/watchlist/update",
                  std::string(R"({"response":{"responseType":"OK","body":{"@xsi.type":"trayItemResponse",)") + echoed +
                      "}}}");
        ASSERT_FALSE(settle(session->deleteFromWatchlistTKey("X")).error);
        std::vector<std::string> cached;
        for (const auto& item : loaded) {
            // Membership is rebuilt from the first load's items, so the result lists what is still
            // cached, in that load's order.
            if (session->assetInWatchList(*item)) cached.push_back(*WEVWatchlistCache::offeringTkeyOf(*item));
        }
        EXPECT_EQ(cached, left) << echoed;
    }
}

TEST_F(QXSessionWatchlistTest, AFailedAdditionAddsNothing) {
    auto session = signedInSession();
    auto loaded = settle(session->loadWatchlistWithDeviceSession(nullptr, WatchlistLoad::Force)).value;
    auto movie = videoNamed(loaded, "OM500");
    ASSERT_FALSE(settle(session->deleteFromWatchlist(movie)).error);
    // A failed update call must leave OM500 out of the cache after the add.
    server->failRoute("POST", "/qx/NQV/user/U1/watchlist/update");
    EXPECT_TRUE(settle(session->addToWatchlist(movie)).error);
    EXPECT_FALSE(session->assetInWatchList(*movie));
}

}  // namespace
}  // namespace nqv::session_testing
