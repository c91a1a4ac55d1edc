// The stand-in's catalogue search: title words, letter case aside, over whatever the catalogue
// holds at the time of the request.

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Tools/StandIn/SearchServices.hpp"
#include "Tools/StandIn/SessionServices.hpp"
#include "Tools/StandIn/StandInServer.hpp"

namespace nqv::standin {
namespace {

namespace fs = std::filesystem;

// Sends a search GET with the given query string. Each result comes back as `category:TKey`, and
// every reply body must be typed `searchQueryResponse`.
std::vector<std::string> searchServicesKeys(const SearchServices& search, const std::string& query,
                                            const std::string& code = "NQV") {
    SessionRequest request{"GET", "/qx/" + code + "/catalog/search", query, "", ""};
    auto reply = search.answer(request);
    EXPECT_TRUE(reply.has_value());
    std::vector<std::string> keys;
    if (!reply) return keys;
    auto body = nlohmann::json::parse(reply->body)["response"]["body"];
    EXPECT_EQ(body["@xsi.type"], "searchQueryResponse");
    for (const auto& result : body["results"]) keys.push_back(result["category"].get<std::string>() + ":" + result["TKey"].get<std::string>());
    return keys;
}

TEST(SearchServicesTests, TermsMatchTheStartsOfTitleWordsInAnyCase) {
    struct Case {
        std::string title;
        std::string term;
        bool matches;
    };
    // Every word of the term must begin some word of the title, with case ignored, including for
    // á. A match inside a word, such as aters, does not count. An empty term matches nothing, and
    // one unmatched word fails the whole term.
    for (const auto& c : std::vector<Case>{{"Quiet Waters", "quiet", true},
                                           {"Quiet Waters", "WAT qui", true},
                                           {"Quiet Waters", "aters", false},
                                           {"The Crossing: Trailer", "trailer", true},
                                           {"Ángel Falls", "ángel", true},
                                           {"Quiet Waters", "", false},
                                           {"Quiet Waters", "quiet zebra", false}}) {
        EXPECT_EQ(SearchServices::titleMatches(c.title, c.term), c.matches) << c.title << " / " << c.term;
    }
}

TEST(SearchServicesTests, AnswersFromTheWholeCatalogueByCategory) {
    SearchServices search(StandInServer::defaultDataDirectory());
    // Query values are percent-decoded, and parameters other than term are ignored.
    EXPECT_EQ(searchServicesKeys(search, "term=quiet%20waters&deviceCode=IPHONE"), std::vector<std::string>{"Movies:M600"});
    // Series first, then movies by title.
    EXPECT_EQ(searchServicesKeys(search, "term=HARBOUR"),
              (std::vector<std::string>{"Series:S10", "Movies:MZ57", "Movies:MZ12", "Movies:MZ18"}));
    EXPECT_EQ(searchServicesKeys(search, "term=arrival"), std::vector<std::string>{"Episodes:E101"});
    // Episodes come before extras in the results.
    EXPECT_EQ(searchServicesKeys(search, "term=crossing"),
              (std::vector<std::string>{"Episodes:E201", "Extras:P300"}));
    EXPECT_TRUE(searchServicesKeys(search, "term=zzyzx").empty());
    // A query without a term has no results.
    EXPECT_TRUE(searchServicesKeys(search, "").empty());
    // Other requests are not the search's.
    EXPECT_FALSE(search.answer(SessionRequest{"POST", "/qx/NQV/catalog/search", "term=quiet", "", ""}));
    EXPECT_FALSE(search.answer(SessionRequest{"GET", "/qx/NQV/catalog/menu", "", "", ""}));
}

// A result's asset is an asset record: the fields only a details reply has (neighbours, trivia,
// awards...) would each be an unknown field to the application's reader.
TEST(SearchServicesTests, ResultsCarryAssetRecordsWithoutDetailsOnlyFields) {
    SearchServices search(StandInServer::defaultDataDirectory());
    SessionRequest request{"GET", "/qx/NQV/catalog/search", "term=crossing", "", ""};
    auto reply = search.answer(request);
    ASSERT_TRUE(reply);
    auto results = nlohmann::json::parse(reply->body)["response"]["body"]["results"];
    ASSERT_FALSE(results.empty());
    int assets = 0;
    // Results without an asset are skipped. Each asset must be typed `featureResponse`, carry its
    // result's key and have none of the details-only fields, and at least one asset must be
    // checked.
    for (const auto& result : results) {
        if (!result.contains("assetResponse")) continue;
        ++assets;
        const auto& asset = result["assetResponse"];
        EXPECT_EQ(asset["@xsi.type"], "featureResponse");
        EXPECT_EQ(asset["TKey"], result["TKey"]);
        for (const char* key : {"previousEpisodes", "nextEpisodes", "trivia", "awards", "advisories", "socialResponse"}) {
            EXPECT_FALSE(asset.contains(key)) << result["TKey"] << " carries " << key;
        }
    }
    EXPECT_GT(assets, 0);
}

TEST(SearchServicesTests, FindsATitleAddedToTheCatalogue) {
    const fs::path data = fs::temp_directory_path() / "nqv-search-services-test";
    // Clears anything left from an earlier run, then builds a catalogue holding only the search
    // document and an empty feature folder.
    fs::remove_all(data);
    const fs::path catalogue = data / "qx" / "NQV" / "catalog";
    fs::create_directories(catalogue / "productinfo" / "feature");
    fs::copy_file(StandInServer::defaultDataDirectory() / "qx" / "NQV" / "catalog" / "search.json", catalogue / "search.json");
    SearchServices search(data);
    // The search reads the catalogue when each request arrives. A feature written after
    // construction is therefore found, and "lantern st" matches "Lantern Street".
    EXPECT_TRUE(searchServicesKeys(search, "term=lantern").empty());
    nlohmann::json added = {{"response",
                             {{"responseType", "OK"},
                              {"body", {{"@xsi.type", "featureInfoResponse"}, {"TKey", "MNEW"}, {"title", "Lantern Street"},
                                        {"productType", "FEATURE"}}}}}};
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the search runs.
    std::ofstream(catalogue / "productinfo" / "feature" / "MNEW.json") << added.dump();
    EXPECT_EQ(searchServicesKeys(search, "term=lantern%20st"), std::vector<std::string>{"Movies:MNEW"});
    fs::remove_all(data);
}

}  // namespace
}  // namespace nqv::standin
