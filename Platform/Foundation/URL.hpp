#pragma once
// A URL or relative URL reference, parsed from text the way the platform's URL type accepts it:
// RFC 3986 characters only (letters, digits, "-._~:/?#[]@!$&'()*+,;=" and "%" with two hex
// digits), at most one "#". Immutable value; any thread. Equality compares the text.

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

    // Percent-encodes every byte except ASCII letters, digits and "-._~", so that the text can
    // stand as one path segment or one query value without changing the URL's structure.
    static std::string encodeComponent(std::string_view text);
    // Replaces each "%" with two hex digits by its byte; other text is kept.
    static std::string decodeComponent(std::string_view text);

    const std::string& absoluteString() const { return text_; }
    const std::optional<std::string>& scheme() const { return scheme_; }
    // The authority's host (without user information or port); absent without an authority.
    const std::optional<std::string>& host() const { return host_; }
    const std::optional<int>& port() const { return port_; }
    // The path as written (percent escapes kept); empty when there is none.
    const std::string& path() const { return path_; }
    // The path split at "/", escapes decoded; a leading "/" is a component of its own.
    std::vector<std::string> pathComponents() const;
    // The text after "?" up to "#", unchanged; absent when there is no "?".
    const std::optional<std::string>& query() const { return query_; }
    const std::optional<std::string>& fragment() const { return fragment_; }

    friend bool operator==(const URL& left, const URL& right) { return left.text_ == right.text_; }
    std::size_t hash() const { return std::hash<std::string>{}(text_); }

private:
    URL() = default;

    std::string text_;
    std::optional<std::string> scheme_;
    std::optional<std::string> host_;
    std::optional<int> port_;
    std::string path_;
    std::optional<std::string> query_;
    std::optional<std::string> fragment_;
};

}  // namespace platform

template <>
struct std::hash<platform::URL> {
    std::size_t operator()(const platform::URL& url) const { return url.hash(); }
};
