#pragma once
// One cookie: made from a Set-Cookie header under the rules of RFC 6265 (the URL that set it
// decides its domain and default path), or from a map of cookie properties for the cookies the
// application sets itself. Immutable and shared by pointer; any thread.
//
// The description never shows the cookie's value: cookies carry credentials.

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "Platform/Foundation/Date.hpp"
#include "Platform/Net/URL.hpp"

namespace platform::net {

class HTTPCookie;
using HTTPCookiePtr = std::shared_ptr<const HTTPCookie>;

// Keys of a cookie property map.
inline constexpr const char* kHTTPCookieName = "Name";
inline constexpr const char* kHTTPCookieValue = "Value";
inline constexpr const char* kHTTPCookieDomain = "Domain";
inline constexpr const char* kHTTPCookiePath = "Path";
inline constexpr const char* kHTTPCookieOriginURL = "OriginURL";
// Seconds since 1970 (number) or an HTTP date (text).
inline constexpr const char* kHTTPCookieExpires = "Expires";
// Seconds from now (number or text).
inline constexpr const char* kHTTPCookieMaximumAge = "Max-Age";
// true, "TRUE" or "1".
inline constexpr const char* kHTTPCookieSecure = "Secure";
inline constexpr const char* kHTTPCookieHTTPOnly = "HttpOnly";

class HTTPCookie {
public:
    struct Fields {
        std::string name, value;
        // Lower case, without a leading dot.
        std::string domain;
        bool hostOnly = true;
        std::string path = "/";
        std::optional<Date> expiresDate;
        bool secure = false;
        bool httpOnly = false;
        Date creationDate = currentDate();
    };

    explicit HTTPCookie(Fields fields) : fields_(std::move(fields)) {}

    // The cookie of a property map: name, value and path are required, and a domain or an
    // origin URL. A leading dot in the domain makes a cookie for the domain and its subdomains;
    // without one the cookie goes to that host only. Absent when a required property is missing
    // or the fields are not acceptable (see isAcceptable).
    static HTTPCookiePtr cookieWithProperties(const nlohmann::json& properties);

    // The cookie of one Set-Cookie header received from `url`; absent when RFC 6265 (and its
    // revision) says to ignore it: no "=", empty name, a control character anywhere in the
    // header, name and value longer than 4096 bytes together, a Domain the host does not
    // match, or a Domain that is a public suffix (the public suffix list, through libpsl)
    // other than the host itself.
    static HTTPCookiePtr cookieFromSetCookieHeader(std::string_view header, const URL& url,
                                                   Date now = currentDate());

    // Whether fields can be stored and sent back in a Cookie header as they are: a name without
    // "=" or ";", a value without ";", a domain and a path without ";", no control character
    // (C0 other than a tab, or DEL) in any of them, name and value within 4096 bytes.
    // The jar stores nothing else, however a cookie reaches it.
    static bool isAcceptable(const Fields& fields);

    // The cookie-date of RFC 6265 §5.1.1 ("Wed, 21 Oct 2015 07:28:00 GMT" and its variants).
    static std::optional<Date> parseCookieDate(std::string_view text);

    const std::string& name() const { return fields_.name; }
    const std::string& value() const { return fields_.value; }
    // With a leading dot for a cookie of a domain and its subdomains.
    std::string domain() const { return fields_.hostOnly ? fields_.domain : "." + fields_.domain; }
    const std::string& canonicalDomain() const { return fields_.domain; }
    bool isHostOnly() const { return fields_.hostOnly; }
    const std::string& path() const { return fields_.path; }
    const std::optional<Date>& expiresDate() const { return fields_.expiresDate; }
    bool isSessionOnly() const { return !fields_.expiresDate.has_value(); }
    bool isSecure() const { return fields_.secure; }
    bool isHTTPOnly() const { return fields_.httpOnly; }
    Date creationDate() const { return fields_.creationDate; }
    const Fields& fields() const { return fields_; }

    bool isExpired(Date now = currentDate()) const;
    // Whether a request to `url` carries this cookie: domain, path and secure flag (not expiry).
    bool matchesURL(const URL& url) const;
    // Same name, domain and path: a newer one replaces an older one.
    bool isSameCookie(const HTTPCookie& other) const;

    // "<HTTPCookie name:... domain:... path:... ...>", without the value.
    std::string description() const;

private:
    Fields fields_;
};

// The date of whole seconds since 1970, clamped to what the system clock can hold.
Date cookieTimeFromSeconds(long long secondsSince1970);

// Whether the domain is a public suffix ("com", "co.uk", "github.io"; an unlisted top-level
// label counts as one) by the public suffix list.
bool isPublicSuffix(const std::string& domain);

// RFC 6265 §5.1.3 and §5.1.4.
bool domainMatches(const std::string& host, const std::string& domain);
bool pathMatches(const std::string& requestPath, const std::string& cookiePath);
std::string defaultCookiePath(const std::string& requestPath);

}  // namespace platform::net
