#pragma once
// The catalogue search of the stand-in: `GET /qx/<code>/catalog/search?term=...` answers a
// "searchQueryResponse" built, on every request, from the code's catalogue: each feature document
// (movies and documentaries under "Movies", episodes under "Episodes", extras under "Extras") and
// the series and packages that `catalog/search.json` lists. A title matches when every word of
// the term starts one of the title's words, letter case aside; a term that matches nothing gets
// a reply without results. Documents added to the catalogue are found at once.

#include <filesystem>
#include <optional>
#include <string>

namespace nqv::standin {

struct CannedReply;
struct SessionRequest;

class SearchServices {
public:
    explicit SearchServices(std::filesystem::path dataDirectory);

    // The reply of a search request, or none when the request is not one.
    std::optional<CannedReply> answer(const SessionRequest& request) const;

    // Whether every word of the term starts a word of the title, letter case aside.
    static bool titleMatches(const std::string& title, const std::string& term);

private:
    std::filesystem::path dataDirectory_;
};

}  // namespace nqv::standin
