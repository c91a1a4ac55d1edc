/*
 * Turns HLS playlist text into the values declared in the header, and resolves playlist references
 * to full addresses. Both parsers split the text into lines and require #EXTM3U as the exact first
 * line. Each then walks the lines once, holding a tag's values until the next URI line (a
 * non-empty line not starting with '#') claims them. Attribute lists after a tag's colon go
 * through one shared NAME=VALUE reader. A parse is absent, with a message in `error`, when the
 * header is missing, a segment length is bad, or no variant or segment was found.
 */
#include "Platform/AV/HLSPlaylist.hpp"

#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>

namespace platform::av {
namespace {

// Splits on '\n' and strips one trailing '\r', so CRLF text reads the same as LF text; blank lines
// inside the text stay as empty strings.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream stream(text);
    std::string line;
    while (std::getline(stream, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// rfind starting at position 0 can only match at index 0, so this is a prefix test that never
// scans the rest of the text.
bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// NAME=VALUE pairs separated by commas; quoted values may hold commas.
std::map<std::string, std::string> attributesOf(const std::string& list) {
    // A repeated NAME overwrites the earlier one. Example: BANDWIDTH=800000,CODECS="a,b" gives
    // BANDWIDTH → 800000 and CODECS → a,b.
    std::map<std::string, std::string> attributes;
    std::size_t index = 0;
    while (index < list.size()) {
        auto equals = list.find('=', index);
        // Trailing text with no '=' is ignored.
        if (equals == std::string::npos) break;
        std::string name = list.substr(index, equals - index);
        std::string value;
        index = equals + 1;
        // A quoted value runs to the next quote, commas included, and the quotes are dropped; an
        // unclosed quote takes the rest of the list.
        if (index < list.size() && list[index] == '"') {
            auto close = list.find('"', index + 1);
            if (close == std::string::npos) close = list.size();
            value = list.substr(index + 1, close - index - 1);
            index = close + 1;
        } else {
            auto comma = list.find(',', index);
            if (comma == std::string::npos) comma = list.size();
            value = list.substr(index, comma - index);
            // index stays on the comma so the shared step below skips it.
            index = comma;
        }
        if (index < list.size() && list[index] == ',') ++index;
        attributes[name] = value;
    }
    return attributes;
}

// The header must be exactly the first line, so a leading blank line or trailing spaces fail the
// parse.
bool hasHeader(const std::vector<std::string>& lines, std::string* error) {
    if (lines.empty() || lines.front() != "#EXTM3U") {
        if (error) *error = "The playlist does not start with #EXTM3U";
        return false;
    }
    return true;
}

}  // namespace

std::optional<HLSMasterPlaylist> parseMasterPlaylist(const std::string& text, std::string* error) {
    auto lines = linesOf(text);
    if (!hasHeader(lines, error)) return std::nullopt;
    HLSMasterPlaylist playlist;
    // The latest EXT-X-STREAM-INF waits here for its URI line. A second STREAM-INF before a URI
    // replaces it, and a URI line with no pending variant is skipped.
    std::optional<HLSVariant> pending;
    for (const auto& line : lines) {
        if (startsWith(line, "#EXT-X-MEDIA:")) {
            // 13 is the length of "#EXT-X-MEDIA:"; operator[] makes missing attributes read as
            // empty strings.
            auto attributes = attributesOf(line.substr(13));
            HLSRendition rendition{attributes["TYPE"], attributes["GROUP-ID"], attributes["NAME"],
                                   attributes["LANGUAGE"], attributes["DEFAULT"] == "YES", attributes["URI"]};
            playlist.renditions.push_back(std::move(rendition));
        } else if (startsWith(line, "#EXT-X-STREAM-INF:")) {
            auto attributes = attributesOf(line.substr(18));
            // strtol gives 0 for a missing or non-numeric BANDWIDTH; the URI is filled from the
            // next URI line.
            pending = HLSVariant{std::strtol(attributes["BANDWIDTH"].c_str(), nullptr, 10), {}};
        } else if (!line.empty() && line[0] != '#' && pending) {
            pending->uri = line;
            playlist.variants.push_back(*pending);
            pending.reset();
        }
    }
    // Renditions alone are not enough; a media playlist passed here fails at this check because it
    // has no STREAM-INF.
    if (playlist.variants.empty()) {
        if (error) *error = "The master playlist has no variant";
        return std::nullopt;
    }
    return playlist;
}

std::optional<HLSMediaPlaylist> parseMediaPlaylist(const std::string& text, std::string* error) {
    auto lines = linesOf(text);
    if (!hasHeader(lines, error)) return std::nullopt;
    HLSMediaPlaylist playlist;
    // The latest EXTINF length waits for its segment's URI line, the same way the master parser
    // holds a variant.
    std::optional<double> pendingLength;
    for (const auto& line : lines) {
        if (startsWith(line, "#EXTINF:")) {
            char* end = nullptr;
            // 8 skips "#EXTINF:"; strtod stops at the comma before the title. A missing, negative,
            // infinite or NaN length fails the whole parse.
            double length = std::strtod(line.c_str() + 8, &end);
            if (end == line.c_str() + 8 || !std::isfinite(length) || length < 0) {
                if (error) *error = "A segment has no valid length";
                return std::nullopt;
            }
            pendingLength = length;
        } else if (startsWith(line, "#EXT-X-KEY:")) {
            auto attributes = attributesOf(line.substr(11));
            const auto& uri = attributes["URI"];
            // METHOD=NONE and a key without a URI add nothing. The linear scan keeps each URI
            // once, in first-seen order.
            if (attributes["METHOD"] != "NONE" && !uri.empty()) {
                bool known = false;
                for (const auto& existing : playlist.keyURIs) known = known || existing == uri;
                if (!known) playlist.keyURIs.push_back(uri);
            }
        } else if (line == "#EXT-X-ENDLIST") {
            playlist.isComplete = true;
        } else if (!line.empty() && line[0] != '#' && pendingLength) {
            // Each segment starts where the earlier ones ended. Example: lengths 4, 4 and 2.5 give
            // starts 0, 4 and 8, and totalDuration 10.5.
            playlist.segmentStarts.push_back(playlist.totalDuration);
            playlist.totalDuration += *pendingLength;
            pendingLength.reset();
        }
    }
    if (playlist.segmentStarts.empty()) {
        if (error) *error = "The media playlist has no segment";
        return std::nullopt;
    }
    return playlist;
}

// A reference containing "://" is returned as is.
std::string resolvePlaylistURI(const std::string& base, const std::string& reference) {
    if (reference.find("://") != std::string::npos) return reference;
    auto schemeEnd = base.find("://");
    // If the base has no scheme, the reference comes back unchanged. Otherwise the origin is the
    // scheme and host, up to the first '/' after "://".
    if (schemeEnd == std::string::npos) return reference;
    auto pathStart = base.find('/', schemeEnd + 3);
    std::string origin = pathStart == std::string::npos ? base : base.substr(0, pathStart);
    if (!reference.empty() && reference[0] == '/') return origin + reference;
    std::string directory = pathStart == std::string::npos ? origin + "/" : base.substr(0, base.find_last_of('/') + 1);
    // The query of the base is not part of its folder.
    if (auto query = directory.find('?'); query != std::string::npos) {
        directory = directory.substr(0, directory.rfind('/', query) + 1);
    }
    return directory + reference;
}

}  // namespace platform::av
