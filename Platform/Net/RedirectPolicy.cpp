/*
 * Answers the redirect and link-local questions with plain comparisons. URLs are compared through
 * their parsed scheme, host and effective port. Socket addresses and address text both end in the
 * same byte-level IPv4 and IPv6 tests.
 */
#include "Platform/Net/RedirectPolicy.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <cstring>

#include "Platform/Net/HTTPHeaders.hpp"

namespace platform::net {
namespace {

int effectivePort(const URL& url) { return url.port().value_or(url.isSecure() ? 443 : 80); }

bool isLinkLocalIPv4(const std::uint8_t* bytes) { return bytes[0] == 169 && bytes[1] == 254; }

bool isLinkLocalIPv6(const std::uint8_t* bytes) {
    // Keeps only the top two bits of the second byte, so fe80 through febf match and fec0 does
    // not.
    if (bytes[0] == 0xfe && (bytes[1] & 0xc0) == 0x80) return true;
    static constexpr std::uint8_t kMappedPrefix[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
    // When the first twelve bytes equal the mapping prefix, the last four are an IPv4 address and
    // get the IPv4 test.
    return std::memcmp(bytes, kMappedPrefix, sizeof(kMappedPrefix)) == 0 && isLinkLocalIPv4(bytes + 12);
}

}  // namespace

bool isSameOrigin(const URL& first, const URL& second) {
    return first.scheme() == second.scheme() && first.host() == second.host() &&
           effectivePort(first) == effectivePort(second);
}

std::optional<std::string> redirectRefusal(const URL& from, const URL& to, bool carriesBody) {
    // The https check comes first, so a downgrade is refused even when no body is sent.
    if (from.isSecure() && !to.isSecure()) return "A redirect from https to http was refused.";
    if (carriesBody && !isSameOrigin(from, to)) return "A redirect that would send the request's body to another origin was refused.";
    return std::nullopt;
}

bool isCredentialHeaderField(std::string_view name) {
    return equalsIgnoringCase(name, "Authorization") || equalsIgnoringCase(name, "Proxy-Authorization") ||
           equalsIgnoringCase(name, "Cookie");
}

bool isLinkLocalAddress(const sockaddr* address) {
    // A null address counts as not link-local.
    if (!address) return false;
    if (address->sa_family == AF_INET) {
        const auto& ipv4 = *reinterpret_cast<const sockaddr_in*>(address);
        return isLinkLocalIPv4(reinterpret_cast<const std::uint8_t*>(&ipv4.sin_addr.s_addr));
    }
    if (address->sa_family == AF_INET6) {
        const auto& ipv6 = *reinterpret_cast<const sockaddr_in6*>(address);
        return isLinkLocalIPv6(ipv6.sin6_addr.s6_addr);
    }
    return false;
}

bool isLinkLocalAddress(const std::string& text) {
    std::string literal = text;
    // Strips the brackets of a URL-style IPv6 literal, so "[fe80::1]" becomes "fe80::1".
    if (literal.size() > 2 && literal.front() == '[' && literal.back() == ']') literal = literal.substr(1, literal.size() - 2);
    // inet_pton does not accept a zone suffix, so "fe80::1%eth0" is cut to "fe80::1" before
    // parsing.
    if (auto zone = literal.find('%'); zone != std::string::npos) literal.resize(zone);
    in_addr ipv4{};
    if (inet_pton(AF_INET, literal.c_str(), &ipv4) == 1) {
        return isLinkLocalIPv4(reinterpret_cast<const std::uint8_t*>(&ipv4.s_addr));
    }
    in6_addr ipv6{};
    if (inet_pton(AF_INET6, literal.c_str(), &ipv6) == 1) return isLinkLocalIPv6(ipv6.s6_addr);
    return false;
}

}  // namespace platform::net
