// Every episode's details name its real neighbours: the episodes before and after it in its season,
// as the season's document lists them by episode number, in every region's catalogue.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Tools/StandIn/StandInServer.hpp"

namespace nqv::standin {
namespace {

namespace fs = std::filesystem;

// Reads the file in binary and parses it as JSON. A missing or malformed file makes the parse
// throw, which fails the test.
nlohmann::json neighboursDocumentAt(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return nlohmann::json::parse(file);
}

// The keys of the records of a details document's list ("previousEpisodes", "nextEpisodes").
std::vector<std::string> neighbourKeysOf(const nlohmann::json& body, const char* list) {
    // Returns an empty list when the record has no such list, so a missing list and an empty one
    // both equal an expected empty vector.
    std::vector<std::string> keys;
    if (!body.contains(list)) return keys;
    for (const auto& record : body.at(list)) keys.push_back(record.at("TKey").get<std::string>());
    return keys;
}

// For each region, the seasons come from the bundle documents. Each episode's details must name
// its season and exactly the adjacent episodes by number. For episodes numbered 1, 2 and 3,
// episode 2 has previous [1] and next [3], episode 1 has no previous, and episode 3 has no next.
TEST(EpisodeNeighboursTests, EveryEpisodeNamesItsSiblingsInItsSeason) {
    for (const char* code : {"NQV", "NQV_LA", "NQV_BR"}) {
        SCOPED_TRACE(code);
        const auto catalog = StandInServer::defaultDataDirectory() / "qx" / code / "catalog";
        std::size_t checked = 0;
        std::map<std::string, std::string> seasonOfEpisode;
        for (const auto& entry : fs::directory_iterator(catalog / "bundle")) {
            const auto document = neighboursDocumentAt(entry.path());
            for (const auto& season : document["response"]["body"]["productResponses"]["bundleResponse"]) {
                // The episodes are copied so that sorting by episodeInSeason leaves the document
                // alone, because the document's order need not follow the episode numbers.
                std::vector<nlohmann::json> episodes(season["featureResponses"].begin(), season["featureResponses"].end());
                std::sort(episodes.begin(), episodes.end(), [](const auto& a, const auto& b) {
                    return a["episodeInSeason"].template get<int>() < b["episodeInSeason"].template get<int>();
                });
                for (std::size_t i = 0; i < episodes.size(); ++i) {
                    const auto key = episodes[i]["TKey"].get<std::string>();
                    SCOPED_TRACE(key);
                    // Remembers each episode's season for the final check, which requires every
                    // EPISODE feature to appear here.
                    seasonOfEpisode[key] = season["TKey"].get<std::string>();
                    const auto details = neighboursDocumentAt(catalog / "productinfo/feature" / (key + ".json"));
                    const auto& body = details["response"]["body"];
                    EXPECT_EQ(body["seasonTkey"], season["TKey"]);
                    // At most one neighbour is expected on each side: the first episode has no
                    // previous and the last has no next.
                    const std::vector<std::string> previous =
                        i == 0 ? std::vector<std::string>{} : std::vector<std::string>{episodes[i - 1]["TKey"].get<std::string>()};
                    const std::vector<std::string> next = i + 1 == episodes.size()
                                                              ? std::vector<std::string>{}
                                                              : std::vector<std::string>{episodes[i + 1]["TKey"].get<std::string>()};
                    EXPECT_EQ(neighbourKeysOf(body, "previousEpisodes"), previous);
                    EXPECT_EQ(neighbourKeysOf(body, "nextEpisodes"), next);
                    ++checked;
                }
            }
        }
        // A season with an episode in the middle, so that both sides are checked on one episode.
        EXPECT_GE(checked, 5u);
        // No episode outside the seasons.
        for (const auto& entry : fs::directory_iterator(catalog / "productinfo/feature")) {
            // Files without a `productType` default to an empty string and are skipped, along with
            // every type other than EPISODE.
            const auto body = neighboursDocumentAt(entry.path())["response"]["body"];
            if (body.value("productType", "") != "EPISODE") continue;
            EXPECT_EQ(seasonOfEpisode.count(body["TKey"].get<std::string>()), 1u) << entry.path();
        }
    }
}

}  // namespace
}  // namespace nqv::standin
