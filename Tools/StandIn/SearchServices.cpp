#include "Tools/StandIn/SearchServices.hpp"

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "Platform/Foundation/URL.hpp"
#include "Tools/StandIn/SessionServices.hpp"
#include "Tools/StandIn/StandInServer.hpp"

namespace nqv::standin {

using nlohmann::json;

namespace {

// A file that cannot be opened and one that is not JSON both give no value, so callers treat a
// broken file as a missing one.
std::optional<json> searchReadJSON(const std::filesystem::path& path) {
    std::ifstream file(path);
    if (!file) return std::nullopt;
    std::stringstream contents;
    contents << file.rdbuf();
    auto parsed = json::parse(contents.str(), nullptr, false);
    if (parsed.is_discarded()) return std::nullopt;
    return parsed;
}

// Lower case for ASCII letters and the accented Latin letters of the regional catalogues.
std::string searchFolded(const std::string& text) {
    static const std::vector<std::pair<std::string, std::string>> kAccents = {
        {"Á", "á"}, {"É", "é"}, {"Í", "í"}, {"Ó", "ó"}, {"Ú", "ú"}, {"Ñ", "ñ"}, {"Ç", "ç"}, {"Ã", "ã"}, {"Õ", "õ"},
        {"Â", "â"}, {"Ê", "ê"}, {"Ô", "ô"}, {"À", "à"}, {"Ü", "ü"}};
    // Only bytes below 0x80 go through tolower. The accented capitals are multi-byte UTF-8 and are
    // left for the table below.
    std::string folded = text;
    std::transform(folded.begin(), folded.end(), folded.begin(),
                   [](unsigned char c) { return c < 0x80 ? static_cast<char>(std::tolower(c)) : static_cast<char>(c); });
    for (const auto& [upper, lower] : kAccents) {
        // The next search starts after the inserted lower-case text, so one replacement is never
        // scanned again.
        for (auto at = folded.find(upper); at != std::string::npos; at = folded.find(upper, at + lower.size())) {
            folded.replace(at, upper.size(), lower);
        }
    }
    return folded;
}

std::vector<std::string> searchWords(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    // The appended space flushes the last word. "Spider-Man: Home" gives "spider", "man" and
    // "home".
    for (char c : searchFolded(text) + " ") {
        const bool separator = c == ' ' || c == '\t' || c == ':' || c == ',' || c == '.' || c == '-' || c == '\'';
        if (!separator) {
            word.push_back(c);
        } else if (!word.empty()) {
            words.push_back(word);
            word.clear();
        }
    }
    return words;
}

std::string searchTermOf(const std::string& query) {
    std::stringstream pairs(query);
    std::string pair;
    while (std::getline(pairs, pair, '&')) {
        // '+' turns into a space before percent-decoding, so "%2B" still decodes to a literal
        // plus.
        for (auto& character : pair) {
            if (character == '+') character = ' ';
        }
        auto equals = pair.find('=');
        // A pair without '=' is skipped. The first "term" pair wins. With no term the result is
        // empty, which matches no title.
        if (equals == std::string::npos) continue;
        if (platform::URL::decodeComponent(pair.substr(0, equals)) == "term") {
            return platform::URL::decodeComponent(pair.substr(equals + 1));
        }
    }
    return {};
}

// A feature document's body as a search result of its category.
std::optional<json> searchFeatureResult(const json& body) {
    // A feature document without a string TKey is left out of the results.
    if (!body.is_object() || !body.contains("TKey") || !body["TKey"].is_string()) return std::nullopt;
    json result = {{"TKey", body["TKey"]}, {"score", 1}};
    json record = body;
    const std::string productType = body.value("productType", "");
    if (productType == "PROMOTION") {
        // The type marker is dropped from the promotion record. Feature records instead go through
        // assetRecordOf, which sets its own marker.
        record.erase("@xsi.type");
        result["type"] = "PROMOTION";
        result["category"] = "Extras";
        result["promotionResponse"] = record;
        return result;
    }
    result["type"] = "FEATURE";
    result["category"] = productType == "EPISODE" ? "Episodes" : "Movies";
    result["assetResponse"] = SessionServices::assetRecordOf(std::move(record));
    return result;
}

// The title a listed (non-feature) result shows.
std::string searchListedTitle(const json& result) {
    if (auto browse = result.find("categoryBrowseResponse"); browse != result.end() && browse->is_object()) {
        auto categories = browse->value("categoryResponses", json::array());
        // A browse result is titled by its first category response. A package result is titled by
        // its own title. Any other result has an empty title and so never matches.
        if (categories.is_array() && !categories.empty() && categories[0].is_object()) return categories[0].value("title", "");
    }
    if (auto package = result.find("adminPackageElementResponse"); package != result.end() && package->is_object()) {
        return package->value("title", "");
    }
    return {};
}

}  // namespace

SearchServices::SearchServices(std::filesystem::path dataDirectory) : dataDirectory_(std::move(dataDirectory)) {}

bool SearchServices::titleMatches(const std::string& title, const std::string& term) {
    // A term with no words, such as "" or " - ", matches nothing.
    const auto termWords = searchWords(term);
    if (termWords.empty()) return false;
    const auto titleWords = searchWords(title);
    // Word order is ignored and each term word only has to be a prefix. "ho spi" matches
    // "Spider-Man: Home", while "spidey" does not.
    return std::all_of(termWords.begin(), termWords.end(), [&](const std::string& wanted) {
        return std::any_of(titleWords.begin(), titleWords.end(),
                           [&](const std::string& word) { return word.rfind(wanted, 0) == 0; });
    });
}

std::optional<CannedReply> SearchServices::answer(const SessionRequest& request) const {
    // The code is limited to 1 to 16 capitals or underscores, so it can only name a single
    // directory level under qx.
    static const std::regex& kSearch = *new std::regex("^/qx/([A-Z_]{1,16})/catalog/search$");
    std::smatch match;
    if (request.method != "GET" || !std::regex_match(request.path, match, kSearch)) return std::nullopt;
    const auto catalogue = dataDirectory_ / "qx" / match[1].str() / "catalog";
    auto listing = searchReadJSON(catalogue / "search.json");
    if (!listing || !listing->contains("response")) return std::nullopt;
    const std::string term = searchTermOf(request.query);

    // Categories in a fixed order; results in each by title.
    const std::vector<std::string> order = {"Series", "Movies", "Episodes", "Packages", "Extras"};
    std::map<std::string, std::vector<std::pair<std::string, json>>> found;
    auto body = (*listing)["response"].value("body", json::object());
    for (const auto& result : body.value("results", json::array())) {
        // Feature and promotion entries in the listing are skipped, because the feature documents
        // below supply those results.
        if (!result.is_object() || result.contains("assetResponse") || result.contains("promotionResponse")) continue;
        const auto title = searchListedTitle(result);
        if (titleMatches(title, term)) found[result.value("category", "")].emplace_back(title, result);
    }
    std::error_code error;
    // Errors go into error rather than throwing, so a missing feature directory just yields no
    // feature results.
    for (const auto& entry : std::filesystem::directory_iterator(catalogue / "productinfo" / "feature", error)) {
        if (entry.path().extension() != ".json") continue;
        auto document = searchReadJSON(entry.path());
        if (!document) continue;
        const auto featureBody = document->value("/response/body"_json_pointer, json());
        const std::string title = featureBody.is_object() ? featureBody.value("title", "") : "";
        if (!titleMatches(title, term)) continue;
        // The category decides the group: "Extras", "Episodes" or "Movies".
        if (auto result = searchFeatureResult(featureBody)) found[(*result)["category"].get<std::string>()].emplace_back(title, *result);
    }

    json categories = json::array();
    json results = json::array();
    for (const auto& name : order) {
        // Only the five names in order are emitted. Results filed under any other category in the
        // listing are dropped.
        auto& list = found[name];
        if (list.empty()) continue;
        // Titles are compared byte by byte, so capitals sort before lower case.
        std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        categories.push_back({{"name", name}, {"count", list.size()}});
        for (auto& [title, result] : list) results.push_back(std::move(result));
    }
    // Only these four fields are replaced; everything else in the listing's body and envelope is
    // sent as read.
    body["queryString"] = term;
    body["numResults"] = results.size();
    body["categories"] = categories;
    body["results"] = results;
    json reply = *listing;
    reply["response"]["body"] = body;
    CannedReply canned;
    canned.body = reply.dump();
    canned.contentType = "application/json";
    return canned;
}

}  // namespace nqv::standin
