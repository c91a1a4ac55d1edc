/*
 * Builds a map of query keys to values from a URL's raw query text, with no decoding.
 */
#include "Categories/NSURL+Additions.hpp"

#include <string_view>
#include <vector>

namespace nqv {

std::map<std::string, std::string> queryStringParameters(const platform::URL& url) {
    std::map<std::string, std::string> parameters;
    const auto& query = url.query();
    if (!query) return parameters;
    std::vector<std::string_view> pieces;
    std::string_view rest = *query;
    while (true) {
        auto separator = rest.find_first_of("=&");
        pieces.push_back(rest.substr(0, separator));
        if (separator == std::string_view::npos) break;
        rest.remove_prefix(separator + 1);
    }
    // Pairs are taken from even positions. Example: "a=1&b=2&c" gives pieces a, 1, b, 2, c, so a
    // maps to 1, b maps to 2, and c is dropped.
    for (std::size_t index = 0; index + 1 < pieces.size(); index += 2) {
        parameters[std::string(pieces[index])] = std::string(pieces[index + 1]);
    }
    return parameters;
}

}  // namespace nqv
