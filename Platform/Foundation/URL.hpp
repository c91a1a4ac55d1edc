#pragma once
// The one URL type: an absolute URL or a relative reference. Two ways in:
// - `fromString` reads a URL reference the way the platform's URL type accepts it: RFC 3986
//   characters only (letters, digits, "-._~:/?#[]@!$&'()*+,;=" and "%" with two hex digits), at
//   most one "#"; the parts are kept as written ("mock:" documents, relative references).
// - `parse` reads an absolute URL with a host the way the transport and the cookie jar need it:
//   libcurl's URL parser, so both agree with the transfer on what a URL means; scheme and host are
//   lower case, an IPv6 host has no brackets and an empty path is "/".
// Immutable value; any thread. Equality compares the text.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class URL {
public:
    // The URL of `text`; absent when the text is not a URL reference.
    static std::optional<URL> fromString(std::string_view text);
    // The absolute URL of `text` in the transport's form; absent without a scheme and a host.
    static std::optional<URL> parse(const std::string& text);

    // Percent-encodes every byte except ASCII letters, digits and "-._~", so that the text can
    // stand as one path segment or one query value without changing the URL's structure.
    static std::string encodeComponent(std::string_view text) { return percentEncoded(text, "-._~"); }
    // The one percent encoder: every byte except ASCII letters, digits and the ASCII characters of
    // `keptPunctuation` becomes "%" and two upper-case hex digits.
    static std::string percentEncoded(std::string_view text, std::string_view keptPunctuation);
    // Replaces each "%" with two hex digits by its byte; other text is kept.
    static std::string decodeComponent(std::string_view text);

    const std::string& absoluteString() const { return text_; }
    // Empty for a relative reference.
    const std::string& scheme() const { return scheme_; }
    // The authority's host (without user information or port); empty without an authority.
    const std::string& host() const { return host_; }
    const std::optional<int>& port() const { return port_; }
    // The path, percent escapes kept; empty when there is none (`parse` gives "/" then).
    const std::string& path() const { return path_; }
    // The path split at "/", escapes decoded; a leading "/" is a component of its own.
    std::vector<std::string> pathComponents() const;
    // The text after "?" up to "#", unchanged; absent when there is no "?".
    const std::optional<std::string>& query() const { return query_; }
    const std::optional<std::string>& fragment() const { return fragment_; }

    bool isSecure() const { return scheme_ == "https"; }
    bool hasIPAddressHost() const;

    friend bool operator==(const URL& left, const URL& right) { return left.text_ == right.text_; }
    std::size_t hash() const { return std::hash<std::string>{}(text_); }

private:
    URL() = default;

    std::string text_;
    std::string scheme_;
    std::string host_;
    std::optional<int> port_;
    std::string path_;
    std::optional<std::string> query_;
    std::optional<std::string> fragment_;
};

// True for dotted IPv4 and for IPv6 literals (with or without brackets).
bool isIPAddress(const std::string& host);

}  // namespace platform

template <>
struct std::hash<platform::URL> {
    std::size_t operator()(const platform::URL& url) const { return url.hash(); }
};
