// The stand-in serves one catalogue per service code: the same documents for NQV (US), NQV_LA
// (Latin America, Spanish) and NQV_BR (Brazil, Portuguese), each linking only to its own code.

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Tools/StandIn/StandInServer.hpp"

namespace nqv::standin {
namespace {

namespace fs = std::filesystem;

const fs::path& data() {
    // The directory is looked up once, on the first call, and then reused.
    static const fs::path directory = StandInServer::defaultDataDirectory();
    return directory;
}

std::string contentsOf(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream contents;
    contents << file.rdbuf();
    return contents.str();
}

// Lists the regular files under one region's tree as paths relative to its root, so the sets of
// two regions can be compared directly.
std::set<std::string> documentsOf(const std::string& code) {
    std::set<std::string> documents;
    const auto root = data() / "qx" / code;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) documents.insert(fs::relative(entry.path(), root).string());
    }
    return documents;
}

nlohmann::json documentOf(const std::string& code, const std::string& relative) {
    return nlohmann::json::parse(contentsOf(data() / "qx" / code / relative));
}

const char* const kRegionalCodes[] = {"NQV_LA", "NQV_BR"};

TEST(RegionalDocumentsTests, EveryServiceCodeHasTheSameDocuments) {
    const auto us = documentsOf("NQV");
    ASSERT_FALSE(us.empty());
    // Each regional tree must hold exactly the same relative paths as the NQV tree.
    for (const char* code : kRegionalCodes) EXPECT_EQ(documentsOf(code), us) << code;
}

TEST(RegionalDocumentsTests, LinksStayWithinTheirServiceCodeAndLeadToADocument) {
    StandInServer server;
    // Group 1 is the path after the base-URL placeholder, up to a quote or `?`. Group 2 is the
    // service code. For `${STANDIN_BASE_URL}/qx/NQV_LA/catalog/menu?x`, group 1 is
    // `/qx/NQV_LA/catalog/menu` and group 2 is NQV_LA.
    const std::regex link(R"(\$\{STANDIN_BASE_URL\}(/qx/([A-Z_]+)/[^"?]*))");
    for (const char* code : {"NQV", "NQV_LA", "NQV_BR"}) {
        std::size_t links = 0;
        for (const auto& relative : documentsOf(code)) {
            const auto text = contentsOf(data() / "qx" / code / relative);
            for (std::sregex_iterator it(text.begin(), text.end(), link), end; it != end; ++it, ++links) {
                SCOPED_TRACE(std::string(code) + "/" + relative + ": " + (*it)[1].str());
                EXPECT_EQ((*it)[2].str(), code);
                // Each linked path must resolve to a document the server would serve for a GET.
                EXPECT_TRUE(server.documentForRequest("GET", (*it)[1].str()));
            }
        }
        // At least eight links must be found per region, so that the check cannot pass on no links
        // at all.
        EXPECT_GE(links, 8u) << code;
    }
}

// The texts a viewer reads are in the region's language; codes and keys are the same everywhere.
TEST(RegionalDocumentsTests, TextsAreInTheRegionsLanguage) {
    struct Case {
        const char* code;
        const char* landingTitle;
        const char* seasonTitle;
        const char* settings;
    };
    const Case cases[] = {
        {"NQV", "North Road", "Season 1", "Parental Controls"},
        {"NQV_LA", "Camino del Norte", "Temporada 1", "Control parental"},
        {"NQV_BR", "Estrada do Norte", "Temporada 1", "Controle dos pais"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const auto landing = documentOf(c.code, "catalog/landing/W.json").dump();
        EXPECT_NE(landing.find(c.landingTitle), std::string::npos);
        EXPECT_NE(landing.find(c.seasonTitle), std::string::npos);
        EXPECT_NE(documentOf(c.code, "catalog/menu/SETTINGS.json").dump().find(c.settings), std::string::npos);
        // The regional landing pages must not keep the English titles.
        if (std::string(c.code) != "NQV") {
            EXPECT_EQ(landing.find("North Road"), std::string::npos) << "no English title left";
            EXPECT_EQ(landing.find("Harbour Lights"), std::string::npos);
        }
    }
    // The same programmes under the same keys: an episode's feature info names its series and season.
    const auto us = documentOf("NQV", "catalog/productinfo/feature/E101.json").flatten();
    for (const char* code : kRegionalCodes) {
        const auto regional = documentOf(code, "catalog/productinfo/feature/E101.json").flatten();
        EXPECT_EQ(regional.size(), us.size()) << code;
        for (const auto& [pointer, value] : us.items()) {
            if (!value.is_string()) {
                EXPECT_EQ(regional.value(pointer, nlohmann::json()), value) << code << " " << pointer;
            }
        }
    }
}

}  // namespace
}  // namespace nqv::standin
