#pragma once
// A parsed absolute URL of the HTTP schemes (and the few others the application names), as the
// cookie jar and the transport need it: scheme, host, port, path and query. Parsing is libcurl's
// URL parser, so the transport and the jar agree on what a URL means. Immutable; any thread.

#include <optional>
#include <string>

namespace platform::net {

class URL {
public:
    // Absent when the text is not an absolute URL with a host.
    static std::optional<URL> parse(const std::string& text);

    const std::string& absoluteString() const { return absoluteString_; }
    // Lower case ("http", "https").
    const std::string& scheme() const { return scheme_; }
    // Lower case, without brackets for IPv6 addresses.
    const std::string& host() const { return host_; }
    std::optional<int> port() const { return port_; }
    // "/" when the URL has no path.
    const std::string& path() const { return path_; }
    // The text after "?", as written; absent without "?".
    const std::optional<std::string>& query() const { return query_; }

    bool isSecure() const { return scheme_ == "https"; }
    bool hasIPAddressHost() const;

private:
    URL() = default;
    std::string absoluteString_, scheme_, host_, path_;
    std::optional<int> port_;
    std::optional<std::string> query_;
};

// True for dotted IPv4 and for IPv6 literals (with or without brackets).
bool isIPAddress(const std::string& host);

}  // namespace platform::net
