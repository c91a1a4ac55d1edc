/*
 * Two URL parsers that fill the same private fields. `parse` passes the text to libcurl's URL API
 * through a handle released by URLHandleDeleter, reads each part with `part`, and normalises
 * scheme, host and path. `fromString` first checks every character itself. It then splits off
 * fragment, query, scheme, authority and path by hand, keeping each part as written.
 * `percentEncoded` and `decodeComponent` handle escapes; `pathComponents` uses the decoder.
 */
#include "Platform/Foundation/URL.hpp"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <cctype>
#include <memory>

#include "Platform/Foundation/Text.hpp"

namespace platform {
namespace {

// The unsigned char cast keeps std::isxdigit defined for bytes above 0x7F.
bool isHexDigit(char character) { return std::isxdigit(static_cast<unsigned char>(character)) != 0; }

// Callers check with `isHexDigit` first, so any other character here is A-F.
int hexValue(char character) {
    if (character >= '0' && character <= '9') return character - '0';
    if (character >= 'a' && character <= 'f') return character - 'a' + 10;
    return character - 'A' + 10;
}

bool isAllowedCharacter(char character) {
    // Letters and digits count only below 0x80, so locale-dependent letters beyond ASCII are
    // rejected.
    if (std::isalnum(static_cast<unsigned char>(character)) && static_cast<unsigned char>(character) < 0x80) return true;
    switch (character) {
        case '-': case '.': case '_': case '~': case ':': case '/': case '?': case '#': case '[': case ']':
        case '@': case '!': case '$': case '&': case '\'': case '(': case ')': case '*': case '+': case ',':
        case ';': case '=':
            return true;
        default:
            return false;
    }
}

// A scheme starts with a letter and continues with letters, digits, "+", "-" or ".".
bool isValidScheme(std::string_view scheme) {
    if (scheme.empty() || !std::isalpha(static_cast<unsigned char>(scheme.front()))) return false;
    for (char character : scheme) {
        if (!std::isalnum(static_cast<unsigned char>(character)) && character != '+' && character != '-' &&
            character != '.') {
            return false;
        }
    }
    return true;
}

struct URLHandleDeleter {
    void operator()(CURLU* handle) const { curl_url_cleanup(handle); }
};

// Gives nullopt when the part is absent. The string libcurl allocates is copied, then released
// with curl_free.
std::optional<std::string> part(CURLU* handle, CURLUPart which) {
    char* text = nullptr;
    if (curl_url_get(handle, which, &text, 0) != CURLUE_OK || !text) return std::nullopt;
    std::string result(text);
    curl_free(text);
    return result;
}

}  // namespace

std::optional<URL> URL::parse(const std::string& text) {
    std::unique_ptr<CURLU, URLHandleDeleter> handle(curl_url());
    if (!handle) return std::nullopt;
    // CURLU_NON_SUPPORT_SCHEME lets libcurl accept schemes it cannot transfer.
    if (curl_url_set(handle.get(), CURLUPART_URL, text.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) {
        return std::nullopt;
    }
    URL url;
    auto scheme = part(handle.get(), CURLUPART_SCHEME);
    auto host = part(handle.get(), CURLUPART_HOST);
    if (!scheme || !host || host->empty()) return std::nullopt;
    url.scheme_ = ascii::lowercased(*scheme);
    url.host_ = ascii::lowercased(*host);
    // Brackets are stripped, so "[::1]" becomes "::1". The size check rejects "[]".
    if (url.host_.size() > 2 && url.host_.front() == '[' && url.host_.back() == ']') {
        url.host_ = url.host_.substr(1, url.host_.size() - 2);
    }
    if (auto port = part(handle.get(), CURLUPART_PORT)) url.port_ = std::stoi(*port);
    // A missing or empty path becomes "/".
    url.path_ = part(handle.get(), CURLUPART_PATH).value_or("/");
    if (url.path_.empty()) url.path_ = "/";
    url.query_ = part(handle.get(), CURLUPART_QUERY);
    // libcurl reports no query for a bare "?". Here, a "?" before any "#" gives an empty query, so
    // "a?" differs from "a".
    if (!url.query_ && text.find('?') != std::string::npos && text.find('#') > text.find('?')) url.query_ = "";
    url.fragment_ = part(handle.get(), CURLUPART_FRAGMENT);
    url.text_ = text;
    return url;
}

bool URL::hasIPAddressHost() const { return isIPAddress(host_); }

bool isIPAddress(const std::string& host) {
    std::string bare = host;
    // Brackets are stripped so that both "[::1]" and "::1" are accepted. The 16-byte buffer holds
    // an IPv6 address.
    if (bare.size() > 2 && bare.front() == '[' && bare.back() == ']') bare = bare.substr(1, bare.size() - 2);
    unsigned char buffer[16];
    return inet_pton(AF_INET, bare.c_str(), buffer) == 1 || inet_pton(AF_INET6, bare.c_str(), buffer) == 1;
}

std::optional<URL> URL::fromString(std::string_view text) {
    std::size_t hashes = 0;
    for (std::size_t index = 0; index < text.size(); ++index) {
        char character = text[index];
        if (character == '%') {
            // A "%" needs two more characters after it; when index + 2 reaches the size, at most
            // one follows.
            if (index + 2 >= text.size()) return std::nullopt;
            if (!isHexDigit(text[index + 1]) || !isHexDigit(text[index + 2])) return std::nullopt;
            index += 2;
            continue;
        }
        if (!isAllowedCharacter(character)) return std::nullopt;
        // A second "#" rejects the whole text.
        if (character == '#' && ++hashes > 1) return std::nullopt;
    }

    URL url;
    url.text_ = std::string(text);
    std::string_view rest = text;

    // The fragment is split off first, so a "?" inside the fragment stays in the fragment.
    if (auto hash = rest.find('#'); hash != std::string_view::npos) {
        url.fragment_ = std::string(rest.substr(hash + 1));
        rest = rest.substr(0, hash);
    }
    if (auto question = rest.find('?'); question != std::string_view::npos) {
        url.query_ = std::string(rest.substr(question + 1));
        rest = rest.substr(0, question);
    }
    if (auto colon = rest.find(':'); colon != std::string_view::npos) {
        auto candidate = rest.substr(0, colon);
        // A colon marks a scheme only when it comes before any "/" and the prefix is a valid
        // scheme. "a/b:c" has no scheme; "mock:" gives the scheme "mock" and an empty rest.
        if (candidate.find('/') == std::string_view::npos && isValidScheme(candidate)) {
            url.scheme_ = std::string(candidate);
            rest = rest.substr(colon + 1);
        }
    }
    if (rest.substr(0, 2) == "//") {
        rest = rest.substr(2);
        auto slash = rest.find('/');
        auto authority = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
        // User information is dropped at the last "@".
        if (auto at = authority.rfind('@'); at != std::string_view::npos) authority = authority.substr(at + 1);
        std::string_view host = authority;
        std::string_view portText;
        // A bracketed host keeps its brackets here, unlike in `parse`. After "]" only ":port" may
        // follow.
        if (!authority.empty() && authority.front() == '[') {
            auto close = authority.find(']');
            if (close == std::string_view::npos) return std::nullopt;
            host = authority.substr(0, close + 1);
            auto after = authority.substr(close + 1);
            if (!after.empty()) {
                if (after.front() != ':') return std::nullopt;
                portText = after.substr(1);
            }
        } else if (auto colon = authority.rfind(':'); colon != std::string_view::npos) {
            host = authority.substr(0, colon);
            portText = authority.substr(colon + 1);
        }
        if (host.find('[') != std::string_view::npos && host.front() != '[') return std::nullopt;
        url.host_ = std::string(host);
        if (!portText.empty()) {
            // At most five digits are allowed, so `port` cannot overflow before the 65535 check.
            // "h:" with nothing after the colon sets no port.
            if (portText.size() > 5) return std::nullopt;
            int port = 0;
            for (char digit : portText) {
                if (digit < '0' || digit > '9') return std::nullopt;
                port = port * 10 + (digit - '0');
            }
            if (port > 65535) return std::nullopt;
            url.port_ = port;
        }
    }
    // Brackets belong to an IP literal host only.
    if (rest.find_first_of("[]") != std::string_view::npos) return std::nullopt;
    if (url.query_ && url.query_->find_first_of("[]") != std::string::npos) return std::nullopt;
    url.path_ = std::string(rest);
    return url;
}

std::string URL::percentEncoded(std::string_view text, std::string_view keptPunctuation) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(text.size());
    for (unsigned char character : text) {
        // Only ASCII bytes are looked up in `keptPunctuation`. With "-._~", "a b" gives "a%20b",
        // and "é" (two UTF-8 bytes) gives "%C3%A9".
        bool kept = (character >= 'A' && character <= 'Z') || (character >= 'a' && character <= 'z') ||
                    (character >= '0' && character <= '9') ||
                    (character < 0x80 && keptPunctuation.find(static_cast<char>(character)) != std::string_view::npos);
        if (kept) {
            encoded += static_cast<char>(character);
        } else {
            encoded += '%';
            encoded += kHex[character >> 4];
            encoded += kHex[character & 0xF];
        }
    }
    return encoded;
}

std::string URL::decodeComponent(std::string_view text) {
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t index = 0; index < text.size(); ++index) {
        // Incomplete or invalid escapes such as "%4" or "%zz" are kept literally.
        if (text[index] == '%' && index + 2 < text.size() && isHexDigit(text[index + 1]) && isHexDigit(text[index + 2])) {
            decoded += static_cast<char>(hexValue(text[index + 1]) * 16 + hexValue(text[index + 2]));
            index += 2;
        } else {
            decoded += text[index];
        }
    }
    return decoded;
}

std::vector<std::string> URL::pathComponents() const {
    std::vector<std::string> components;
    std::string_view rest = path_;
    // A leading "/" becomes its own component. Empty pieces from "//" or a trailing "/" are
    // dropped, so "/a//b%20c/" gives "/", "a" and "b c".
    if (!rest.empty() && rest.front() == '/') {
        components.emplace_back("/");
        rest.remove_prefix(1);
    }
    while (!rest.empty()) {
        auto slash = rest.find('/');
        auto piece = rest.substr(0, slash);
        if (!piece.empty()) components.push_back(decodeComponent(piece));
        if (slash == std::string_view::npos) break;
        rest.remove_prefix(slash + 1);
    }
    return components;
}

}  // namespace platform
