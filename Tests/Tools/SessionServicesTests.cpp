// The stand-in's session services keep each viewer's watchlist, resume points and PIN.

#include "Tools/StandIn/SessionServices.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Tools/StandIn/StandInServer.hpp"

namespace nqv::standin {
namespace {

using nlohmann::json;

class SessionServicesTest : public ::testing::Test {
protected:
    // Sends the request through `answer` with an empty query. `EXPECT_TRUE` flags any request the
    // services do not claim. A default `CannedReply` is returned in that case, so the caller's
    // parse fails visibly instead of reading an empty optional.
    CannedReply ask(std::string method, std::string path, std::string body = {}, std::string cookies = {}) {
        auto reply = services.answer({std::move(method), std::move(path), {}, std::move(body), std::move(cookies)});
        EXPECT_TRUE(reply);
        return reply.value_or(CannedReply{});
    }
    // Builds a watchlist update carrying one operation and one key. Both are pasted in without XML
    // escaping, so they must be plain text.
    static std::string update(const char* operation, const char* key) {
        return std::string("<updateWatchlistRequest><operationType>") + operation +
               "</operationType><offeringTkeys><offeringTkey>" + key + "</offeringTkey></offeringTkeys></updateWatchlistRequest>";
    }

    // Each test gets its own services built on the default data, so additions, markers and PIN
    // changes never carry over into another test.
    SessionServices services{StandInServer::defaultDataDirectory()};
};

// `answer` returns nothing for requests it does not serve. A known path with the wrong method also
// returns nothing, which leaves the request for the server's other handlers.
TEST_F(SessionServicesTest, OtherPathsAreNotSessionServices) {
    EXPECT_FALSE(services.answer({"GET", "/qx/NQV/catalog/item", {}, {}, {}}));
    EXPECT_FALSE(services.answer({"GET", "/qx/NQV/login/mobile/CABLECO", {}, {}, {}})) << "MobileLogin is a POST";
}

TEST_F(SessionServicesTest, WatchlistsArePerViewer) {
    // U1 starts with the seeded two keys in this order, and U2 starts with none.
    EXPECT_EQ(services.watchlistFor("U1"), (std::vector<std::string>{"OM500", "OE201"})) << "the seed";
    EXPECT_TRUE(services.watchlistFor("U2").empty());
    // An add echoes the added key and changes only U2's list; U1 still has its two entries.
    auto added = json::parse(ask("POST", "/qx/NQV/user/U2/watchlist/update", update("add", "OA600")).body);
    EXPECT_EQ(added["response"]["body"]["offeringTkey"], "OA600");
    EXPECT_EQ(services.watchlistFor("U2"), std::vector<std::string>{"OA600"});
    EXPECT_EQ(services.watchlistFor("U1").size(), 2u);

    // A key the catalogue does not know is answered with an ERROR response type and is not added.
    auto unknown = json::parse(ask("POST", "/qx/NQV/user/U2/watchlist/update", update("add", "NOPE")).body);
    EXPECT_EQ(unknown["response"]["responseType"], "ERROR");
    auto removed = json::parse(ask("POST", "/qx/NQV/user/U1/watchlist/update", update("delete", "OM500")).body);
    EXPECT_EQ(removed["response"]["body"]["offeringTkey"], "OM500");

    // After OM500 is deleted, the tray holds only OE201, and lastPlayed also names OE201.
    auto list = json::parse(ask("GET", "/qx/NQV/user/U1/watchlist").body)["response"]["body"];
    ASSERT_EQ(list["trayItems"].size(), 1u);
    EXPECT_EQ(list["trayItems"][0]["assetResponse"]["offeringTkey"], "OE201");
    EXPECT_EQ(list["lastPlayed"]["offeringTkey"], "OE201");
    // `reset` brings back the seed, so U1 has two entries again.
    services.reset();
    EXPECT_EQ(services.watchlistFor("U1").size(), 2u);
}

TEST_F(SessionServicesTest, MarkersAreKeptForTheSignedInViewer) {
    // The login body names the viewer. The reply sets the `nqvUserTkey` cookie that later requests
    // send back to say who is asking.
    auto login = ask("POST", "/qx/NQV/login/mobile/CABLECO",
                     "<mobileLoginRequest><token>T</token><userTkey>U5</userTkey></mobileLoginRequest>");
    ASSERT_EQ(login.setCookies.size(), 1u);
    EXPECT_EQ(login.setCookies[0], "nqvUserTkey=U5; Path=/");
    auto reply = json::parse(login.body)["clientLoginRequest"];
    // An empty affiliate error code marks success. The affiliate code echoed back is the last
    // segment of the login path.
    EXPECT_EQ(reply["affiliateErrorCode"], "");
    EXPECT_EQ(reply["rememberMeToken"]["userTkey"], "U5");
    EXPECT_EQ(reply["rememberMeToken"]["affiliateCode"], "CABLECO");

    // The marker is stored under the viewer named by the cookie. Looking it up as om500 still
    // finds it, so the key in the path is matched whatever its letter case.
    ask("POST", "/qx/NQV/marker/save", R"({"cutId":"OM500","position":60,"runtime":120})", "nqvUserTkey=U5");
    EXPECT_EQ(json::parse(ask("GET", "/qx/NQV/marker/get/om500", {}, "nqvUserTkey=U5").body)["position"], 60);
    // U6 has saved nothing, so its lookup gets an empty body rather than U5's marker.
    EXPECT_EQ(ask("GET", "/qx/NQV/marker/get/OM500", {}, "nqvUserTkey=U6").body, "") << "another viewer has none";
    // A marker body that is not JSON gets status 400.
    EXPECT_EQ(ask("POST", "/qx/NQV/marker/save", "nonsense").status, 400);

    // Position 60 of a runtime of 120 is reported as 50.0 percent complete.
    auto watching = json::parse(ask("GET", "/qx/NQV/user/continuewatching", {}, "nqvUserTkey=U5").body);
    EXPECT_EQ(watching["response"]["body"]["trayItems"][0]["percentComplete"], 50.0);
}

TEST_F(SessionServicesTest, OfferingsAnswerTheKeysAskedForInTheirOrder) {
    struct Case {
        const char* path;
        const char* ids;
        std::vector<std::string> keys;
        std::vector<std::string> titles;
    };
    // Ids are separated by colons, and the tray keeps the order asked for. Lower-case ids come
    // back upper-case, so omz03 gives OMZ03. The unknown NOPE and the empty segments are dropped.
    // An NQV_LA path gives that region's title, and an empty id list gives an empty tray.
    const std::vector<Case> cases = {
        {"/qx/NQV/catalog/offerings", "OMZ12:OE101", {"OMZ12", "OE101"}, {"Echo Harbour", "Arrival"}},
        {"/qx/NQV/catalog/offerings", "omz03:NOPE::", {"OMZ03"}, {"The Anchor"}},
        {"/qx/NQV_LA/catalog/offerings", "OM500", {"OM500"}, {"Camino del Norte"}},
        {"/qx/NQV/catalog/offerings", "", {}, {}},
    };
    for (const auto& c : cases) {
        auto body = json::parse(ask("POST", c.path, json{{"offeringIds", c.ids}}.dump(), "nqvUserTkey=U1").body)["response"]["body"];
        std::vector<std::string> keys, titles;
        for (const auto& item : body["trayItems"]) {
            keys.push_back(item["offeringTkey"]);
            titles.push_back(item["assetResponse"]["title"]);
        }
        EXPECT_EQ(keys, c.keys) << c.ids;
        EXPECT_EQ(titles, c.titles) << c.ids;
    }
    // OMZ03 has a seeded resume point for U1 that works out to 50 percent.
    auto started = json::parse(ask("POST", "/qx/NQV/catalog/offerings", R"({"offeringIds":"OMZ03"})", "nqvUserTkey=U1").body);
    EXPECT_EQ(started["response"]["body"]["trayItems"][0]["percentComplete"], 50.0) << "the seeded resume point";
    // A body that is not JSON gets an empty tray rather than an error reply.
    auto broken = json::parse(ask("POST", "/qx/NQV/catalog/offerings", "not json").body);
    EXPECT_TRUE(broken["response"]["body"]["trayItems"].empty());
}

TEST_F(SessionServicesTest, ChangingThePinNeedsTheOldOne) {
    auto change = [&](const char* oldPin, const char* newPin) {
        return ask("POST", "/qx/NQV/profile/pin/change/IPHONE",
                   std::string("<root><TKEY>U1</TKEY><OLD_PIN>") + oldPin + "</OLD_PIN><NEW_PIN>" + newPin + "</NEW_PIN></root>")
            .body;
    };
    // U1's PIN starts as 1234, so the wrong old PIN 1111 fails. Once 1234 has been changed to
    // 2222, 1234 is no longer accepted as the old PIN.
    EXPECT_NE(change("1111", "2222").find("<responseType>ERROR</responseType>"), std::string::npos);
    EXPECT_NE(change("1234", "2222").find("<responseType>OK</responseType>"), std::string::npos);
    EXPECT_NE(change("1234", "3333").find("ERROR"), std::string::npos) << "the PIN has changed";
}

}  // namespace
}  // namespace nqv::standin
