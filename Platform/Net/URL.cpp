/*
 * Turns text into a URL through libcurl's URL handle. The scheme and host are lower-cased, and the
 * brackets around an IPv6 host are dropped. The port is kept only when written, and the path
 * defaults to "/". The original text is kept as the absolute string.
 */
#include "Platform/Net/URL.hpp"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <memory>

#include "Platform/Net/HTTPHeaders.hpp"

namespace platform::net {
namespace {

// Lets unique_ptr free the libcurl URL handle on every return path of parse.
struct URLHandleDeleter {
    void operator()(CURLU* handle) const { curl_url_cleanup(handle); }
};

// Absent when libcurl reports no such part. The copy is taken before curl_free releases libcurl's
// string.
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
    // The flag lets libcurl accept schemes it cannot fetch itself, so any scheme parses.
    if (curl_url_set(handle.get(), CURLUPART_URL, text.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) {
        return std::nullopt;
    }
    URL url;
    auto scheme = part(handle.get(), CURLUPART_SCHEME);
    auto host = part(handle.get(), CURLUPART_HOST);
    // A URL without a host, or with an empty one, is refused.
    if (!scheme || !host || host->empty()) return std::nullopt;
    url.scheme_ = lowercased(*scheme);
    url.host_ = lowercased(*host);
    // "[::1]" is stored as "::1", so host comparisons and isIPAddress see the bare address.
    if (url.host_.size() > 2 && url.host_.front() == '[' && url.host_.back() == ']') {
        url.host_ = url.host_.substr(1, url.host_.size() - 2);
    }
    // libcurl reports a port only when one is written, so port_ stays empty otherwise and callers
    // apply the scheme's default.
    if (auto port = part(handle.get(), CURLUPART_PORT)) url.port_ = std::stoi(*port);
    url.path_ = part(handle.get(), CURLUPART_PATH).value_or("/");
    if (url.path_.empty()) url.path_ = "/";
    url.query_ = part(handle.get(), CURLUPART_QUERY);
    if (!url.query_ && text.find('?') != std::string::npos && text.find('#') > text.find('?')) url.query_ = "";
    url.absoluteString_ = text;
    return url;
}

bool URL::hasIPAddressHost() const { return isIPAddress(host_); }

bool isIPAddress(const std::string& host) {
    std::string bare = host;
    if (bare.size() > 2 && bare.front() == '[' && bare.back() == ']') bare = bare.substr(1, bare.size() - 2);
    // Sixteen bytes hold either an IPv4 or an IPv6 address, whichever form parses.
    unsigned char buffer[16];
    return inet_pton(AF_INET, bare.c_str(), buffer) == 1 || inet_pton(AF_INET6, bare.c_str(), buffer) == 1;
}

}  // namespace platform::net
