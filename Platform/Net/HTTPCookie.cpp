/*
 * Builds and checks cookies. A Set-Cookie header is split into its pair and attributes, its
 * Expires read by parseCookieDate and its Domain checked against the public suffix list and the
 * request host. A property map is read through textProperty, secondsProperty and truthy. Both
 * paths fill a Fields value, stamp it with the current time and pass it through isAcceptable, so
 * every cookie made here meets the same character and size checks. Expiry times go through
 * cookieTimeFromSeconds, which bounds them to what Date holds. matchesURL, domainMatches and
 * pathMatches later pick the requests that carry a cookie.
 */
#include "Platform/Net/HTTPCookie.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <ctime>
#include <limits>

#include <libpsl.h>

#include <fmt/chrono.h>
#include <fmt/format.h>

#include "Platform/Net/HTTPHeaders.hpp"

namespace platform::net {
namespace {

// Only space and tab count, so trimmed leaves other whitespace inside names and values.
bool isWhitespace(char c) { return c == ' ' || c == '\t'; }

// Name and value together, as the revised cookie rules bound them.
constexpr std::size_t kMaximumNameAndValueLength = 4096;

// C0 controls other than the tab, and DEL: never stored, never sent.
bool isControlCharacter(char c) {
    auto byte = static_cast<unsigned char>(c);
    return (byte < 0x20 && byte != '\t') || byte == 0x7F;
}

bool hasControlCharacter(std::string_view text) { return std::any_of(text.begin(), text.end(), isControlCharacter); }

// An all-blank input comes back empty, which the callers treat as a missing name or value.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isWhitespace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isWhitespace(text.back())) text.remove_suffix(1);
    return text;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isDateDelimiter(unsigned char c) {
    return c == 0x09 || (c >= 0x20 && c <= 0x2F) || (c >= 0x3B && c <= 0x40) || (c >= 0x5B && c <= 0x60) ||
           (c >= 0x7B && c <= 0x7E);
}

// Leading digits of a token (between `minimum` and `maximum` of them), followed by nothing or by
// a non-digit; the value, or -1.
int leadingNumber(std::string_view token, std::size_t minimum, std::size_t maximum, std::size_t* used = nullptr) {
    // Example: "2015" with minimum 2 and maximum 4 gives 2015 and sets used to 4, but with maximum
    // 2 it gives -1. What follows the digit run is not checked, so "21st" reads as 21.
    std::size_t count = 0;
    while (count < token.size() && isDigit(token[count])) ++count;
    if (count < minimum || count > maximum) return -1;
    int value = 0;
    for (std::size_t i = 0; i < count; ++i) value = value * 10 + (token[i] - '0');
    if (used) *used = count;
    return value;
}

// Needs three parts of one or two digits joined by colons: "07:28:00" gives 7, 28 and 0, while
// "21" fails at the missing colon. Characters after the seconds are ignored.
bool parseTime(std::string_view token, int& hour, int& minute, int& second) {
    int parts[3];
    for (int i = 0; i < 3; ++i) {
        std::size_t used = 0;
        parts[i] = leadingNumber(token, 1, 2, &used);
        if (parts[i] < 0) return false;
        token.remove_prefix(used);
        if (i < 2) {
            if (token.empty() || token.front() != ':') return false;
            token.remove_prefix(1);
        }
    }
    hour = parts[0];
    minute = parts[1];
    second = parts[2];
    return true;
}

// Only the first three letters count, folded to lower case, so "October" and "OCT" both give 10.
int monthOfToken(std::string_view token) {
    static constexpr std::array<const char*, 12> months = {"jan", "feb", "mar", "apr", "may", "jun",
                                                           "jul", "aug", "sep", "oct", "nov", "dec"};
    if (token.size() < 3) return -1;
    auto prefix = lowercased(token.substr(0, 3));
    for (std::size_t i = 0; i < months.size(); ++i) {
        if (prefix == months[i]) return static_cast<int>(i) + 1;
    }
    return -1;
}

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysInMonth(int year, int month) {
    static constexpr std::array<int, 12> days = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : days[static_cast<std::size_t>(month - 1)];
}

// Example: true, 1, "TRUE", "1" and "yes" are true, while "no", null, objects and arrays are
// false.
bool truthy(const nlohmann::json& value) {
    if (value.is_boolean()) return value.get<bool>();
    if (value.is_number()) return value.get<double>() != 0;
    if (value.is_string()) {
        auto text = lowercased(value.get<std::string>());
        return text == "true" || text == "1" || text == "yes";
    }
    return false;
}

// A number becomes its JSON text, so a Value of 42 gives "42". Any other type counts as absent.
std::optional<std::string> textProperty(const nlohmann::json& properties, const char* key) {
    auto found = properties.find(key);
    if (found == properties.end()) return std::nullopt;
    if (found->is_string()) return found->get<std::string>();
    if (found->is_number()) return found->dump();
    return std::nullopt;
}

// A whole number of seconds from a number or text property; fractions are dropped and huge
// values clamped.
std::optional<long long> secondsProperty(const nlohmann::json& value) {
    if (value.is_number_integer()) return value.get<long long>();
    // Doubles are bounded to ±1e15 before the cast, so the conversion stays within long long. NaN
    // gives no value.
    auto clamped = [](double seconds) -> std::optional<long long> {
        if (std::isnan(seconds)) return std::nullopt;
        return static_cast<long long>(std::clamp(seconds, -1e15, 1e15));
    };
    if (value.is_number_unsigned()) return static_cast<long long>(std::min<std::uint64_t>(value.get<std::uint64_t>(), 1'000'000'000'000'000));
    if (value.is_number_float()) return clamped(value.get<double>());
    if (value.is_string()) {
        try {
            // std::stod reads a leading number, so "12abc" gives 12. Text it cannot read throws
            // and ends as no value.
            return clamped(std::stod(value.get<std::string>()));
        } catch (const std::exception&) {
        }
    }
    return std::nullopt;
}

Date addSeconds(Date now, long long seconds) {
    constexpr long long kLimit = 400LL * 365 * 24 * 3600;
    // The offset is bounded to about 400 years either way before the addition, so the sum cannot
    // overflow. cookieTimeFromSeconds bounds the result again.
    seconds = std::clamp(seconds, -kLimit, kLimit);
    return cookieTimeFromSeconds(wholeSecondsOfDate(now) + seconds);
}

}  // namespace

std::optional<Date> HTTPCookie::parseCookieDate(std::string_view text) {
    // Each token fills the first still-missing part it fits, tried in the order time, day, month,
    // year. Later tokens of a part already found are ignored. Trace of "Wed, 21 Oct 2015 07:28:00
    // GMT": "Wed" fits nothing, "21" becomes the day, "Oct" the month, "2015" the year (four
    // digits are too many for a day), "07:28:00" the time, and "GMT" is ignored.
    bool foundTime = false, foundDay = false, foundMonth = false, foundYear = false;
    int hour = 0, minute = 0, second = 0, day = 0, month = 0, year = 0;
    std::size_t position = 0;
    while (position < text.size()) {
        while (position < text.size() && isDateDelimiter(static_cast<unsigned char>(text[position]))) ++position;
        std::size_t end = position;
        while (end < text.size() && !isDateDelimiter(static_cast<unsigned char>(text[end]))) ++end;
        auto token = text.substr(position, end - position);
        position = end;
        if (token.empty()) continue;
        int h, m, s;
        // Time is tried first, because otherwise leadingNumber would take "07:28:00" as day 7.
        if (!foundTime && parseTime(token, h, m, s)) {
            foundTime = true;
            hour = h, minute = m, second = s;
        } else if (int value; !foundDay && (value = leadingNumber(token, 1, 2)) >= 0) {
            foundDay = true;
            day = value;
        } else if (int value; !foundMonth && (value = monthOfToken(token)) > 0) {
            foundMonth = true;
            month = value;
        } else if (int value; !foundYear && (value = leadingNumber(token, 2, 4)) >= 0) {
            foundYear = true;
            year = value;
        }
    }
    if (!foundTime || !foundDay || !foundMonth || !foundYear) return std::nullopt;
    // Two-digit years: 70 to 99 become 1970 to 1999, and 0 to 69 become 2000 to 2069.
    if (year >= 70 && year <= 99) year += 1900;
    if (year >= 0 && year <= 69) year += 2000;
    // After the year fix-up, impossible values are refused. With the month-length check below, 31
    // Apr and 29 Feb 2023 are also no date.
    if (day < 1 || day > 31 || year < 1601 || hour > 23 || minute > 59 || second > 59) return std::nullopt;
    if (day > daysInMonth(year, month)) return std::nullopt;
    std::tm parts{};
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    parts.tm_sec = second;
    // timegm reads the fields as UTC.
    return cookieTimeFromSeconds(static_cast<long long>(timegm(&parts)));
}

Date cookieTimeFromSeconds(long long secondsSince1970) {
    // The clock counts nanoseconds in 64 bits; far dates are clamped instead of overflowing it.
    constexpr long long kLatest = 7'000'000'000LL;  // in the year 2191
    constexpr long long kEarliest = -kLatest;
    // Example: 1e10 seconds is cut to 7e9, while values within ±7e9 pass unchanged.
    return Date(std::chrono::seconds(std::clamp(secondsSince1970, kEarliest, kLatest)));
}

HTTPCookiePtr HTTPCookie::cookieFromSetCookieHeader(std::string_view header, const URL& url,
                                                    Date now) {
    // A control character would end up in the Cookie header of later requests.
    if (hasControlCharacter(header)) return nullptr;
    auto semicolon = header.find(';');
    auto pair = header.substr(0, semicolon);
    auto equals = pair.find('=');
    // A pair without "=" sets no cookie, and "=x" fails the empty-name check below.
    if (equals == std::string_view::npos) return nullptr;
    Fields fields;
    fields.name = std::string(trimmed(pair.substr(0, equals)));
    fields.value = std::string(trimmed(pair.substr(equals + 1)));
    if (fields.name.empty() || fields.name.size() + fields.value.size() > kMaximumNameAndValueLength) return nullptr;

    std::optional<Date> expires, maxAge;
    std::optional<std::string> domainAttribute, pathAttribute;
    std::string_view attributes = semicolon == std::string_view::npos ? std::string_view{} : header.substr(semicolon + 1);
    // Attributes are read in order. A later Domain, Path, Max-Age or parseable Expires overwrites
    // an earlier one, and unknown names are skipped.
    while (!attributes.empty()) {
        auto next = attributes.find(';');
        auto attribute = attributes.substr(0, next);
        attributes = next == std::string_view::npos ? std::string_view{} : attributes.substr(next + 1);
        auto attributeEquals = attribute.find('=');
        auto name = lowercased(trimmed(attribute.substr(0, attributeEquals)));
        auto value = attributeEquals == std::string_view::npos ? std::string_view{}
                                                               : trimmed(attribute.substr(attributeEquals + 1));
        if (name == "expires") {
            // An unparseable Expires leaves any earlier one in place.
            if (auto date = parseCookieDate(value)) expires = date;
        } else if (name == "max-age") {
            // Only an optional "-" followed by digits is read, so "10s" or "+5" is skipped.
            if (value.empty() || !(isDigit(value.front()) || value.front() == '-')) continue;
            if (!std::all_of(value.begin() + 1, value.end(), isDigit)) continue;
            long long seconds = 0;
            bool negative = value.front() == '-';
            for (char c : value.substr(negative ? 1 : 0)) {
                // Once the running value passes a twentieth of the long long maximum, further
                // digits are dropped, so the multiplication cannot overflow.
                seconds = seconds > std::numeric_limits<long long>::max() / 20 ? seconds : seconds * 10 + (c - '0');
            }
            // Zero or negative stores Date::min(), which lies before any current time, so such a
            // cookie only removes its namesake. Example: Max-Age=3600 gives now plus one hour.
            maxAge = negative || seconds == 0 ? Date::min() : addSeconds(now, seconds);
        } else if (name == "domain") {
            if (value.empty()) continue;
            // ".Example.com" and "example.com" give the same domain, stored without the dot and in
            // lower case as Fields::domain requires.
            if (value.front() == '.') value.remove_prefix(1);
            domainAttribute = lowercased(value);
        } else if (name == "path") {
            // A Path not starting with "/" falls back to the default path, which also cancels an
            // earlier valid Path.
            pathAttribute = value.empty() || value.front() != '/' ? std::optional<std::string>() : std::string(value);
        } else if (name == "secure") {
            fields.secure = true;
        } else if (name == "httponly") {
            fields.httpOnly = true;
        }
    }

    // Max-Age wins over Expires whatever their order in the header.
    if (maxAge) fields.expiresDate = maxAge;
    else if (expires) fields.expiresDate = expires;

    const std::string& host = url.host();
    if (domainAttribute && !domainAttribute->empty()) {
        // A public suffix ("com", "co.uk") is only accepted as the request's own host, for that
        // host alone: otherwise one site could set cookies for every site under it.
        if (isPublicSuffix(*domainAttribute)) {
            if (*domainAttribute != host) return nullptr;
            fields.domain = host;
            fields.hostOnly = true;
        } else if (domainMatches(host, *domainAttribute)) {
            fields.domain = *domainAttribute;
            fields.hostOnly = false;
        } else {
            return nullptr;
        }
    } else {
        fields.domain = host;
        fields.hostOnly = true;
    }
    // Example: without a valid Path, a request to /a/b/c gives /a/b.
    fields.path = pathAttribute ? *pathAttribute : defaultCookiePath(url.path());
    fields.creationDate = now;
    if (!isAcceptable(fields)) return nullptr;
    return std::make_shared<HTTPCookie>(std::move(fields));
}

HTTPCookiePtr HTTPCookie::cookieWithProperties(const nlohmann::json& properties) {
    if (!properties.is_object()) return nullptr;
    auto name = textProperty(properties, kHTTPCookieName);
    auto value = textProperty(properties, kHTTPCookieValue);
    auto path = textProperty(properties, kHTTPCookiePath);
    // Name, value and path may be text or numbers. An empty name, or a value or path that is
    // absent, gives nothing, and an empty path becomes "/".
    if (!name || name->empty() || !value || !path) return nullptr;
    Fields fields;
    fields.name = *name;
    fields.value = *value;
    fields.path = path->empty() ? "/" : *path;
    // Domain wins over OriginURL. An origin URL without a host ends at the check below.
    if (auto domain = textProperty(properties, kHTTPCookieDomain); domain && !domain->empty()) {
        fields.hostOnly = domain->front() != '.';
        fields.domain = lowercased(fields.hostOnly ? *domain : domain->substr(1));
    } else if (auto origin = textProperty(properties, kHTTPCookieOriginURL)) {
        auto url = URL::parse(*origin);
        if (!url) return nullptr;
        fields.domain = url->host();
        fields.hostOnly = true;
    } else {
        return nullptr;
    }
    if (fields.domain.empty()) return nullptr;
    auto now = currentDate();
    // When Max-Age yields seconds, Expires is not read. Max-Age 0 gives now, which isExpired
    // already counts as expired.
    if (auto found = properties.find(kHTTPCookieMaximumAge); found != properties.end()) {
        if (auto seconds = secondsProperty(*found)) fields.expiresDate = addSeconds(now, *seconds);
    }
    if (auto found = properties.find(kHTTPCookieExpires); !fields.expiresDate && found != properties.end()) {
        if (found->is_number()) {
            fields.expiresDate = cookieTimeFromSeconds(secondsProperty(*found).value_or(0));
        } else if (found->is_string()) {
            // An unparseable date string leaves no expiry, so the cookie becomes a session cookie.
            fields.expiresDate = parseCookieDate(found->get<std::string>());
        }
    }
    if (auto found = properties.find(kHTTPCookieSecure); found != properties.end()) fields.secure = truthy(*found);
    if (auto found = properties.find(kHTTPCookieHTTPOnly); found != properties.end()) fields.httpOnly = truthy(*found);
    fields.creationDate = now;
    if (!isAcceptable(fields)) return nullptr;
    return std::make_shared<HTTPCookie>(std::move(fields));
}

bool HTTPCookie::isAcceptable(const Fields& fields) {
    if (fields.name.empty() || fields.domain.empty() || fields.path.empty()) return false;
    if (fields.name.size() + fields.value.size() > kMaximumNameAndValueLength) return false;
    // "=" and ";" would split the pair differently in the Cookie header.
    if (fields.name.find_first_of("=;") != std::string::npos || fields.value.find(';') != std::string::npos) return false;
    if (fields.domain.find(';') != std::string::npos || fields.path.find(';') != std::string::npos) return false;
    return !hasControlCharacter(fields.name) && !hasControlCharacter(fields.value) && !hasControlCharacter(fields.domain) &&
           !hasControlCharacter(fields.path);
}

bool HTTPCookie::isExpired(Date now) const {
    // A cookie without an expiry never counts as expired, while one expiring exactly now does.
    return fields_.expiresDate && *fields_.expiresDate <= now;
}

bool HTTPCookie::matchesURL(const URL& url) const {
    if (fields_.secure && !url.isSecure()) return false;
    // A host-only cookie needs the exact host. Otherwise subdomains of its domain match too.
    bool domainOK = fields_.hostOnly ? url.host() == fields_.domain : domainMatches(url.host(), fields_.domain);
    return domainOK && pathMatches(url.path(), fields_.path);
}

bool HTTPCookie::isSameCookie(const HTTPCookie& other) const {
    // Compares the same four fields as the jar's Key; value and attributes are not compared.
    return fields_.name == other.fields_.name && fields_.domain == other.fields_.domain &&
           fields_.path == other.fields_.path && fields_.hostOnly == other.fields_.hostOnly;
}

std::string HTTPCookie::description() const {
    std::string expires = "session";
    if (fields_.expiresDate) {
        // Date::min() is what a zero or negative Max-Age stores, so it is shown as "expired"
        // rather than as a date.
        if (*fields_.expiresDate == Date::min()) expires = "expired";
        else expires = fmt::format("{:%Y-%m-%d %H:%M:%S} +0000", fmt::gmtime(static_cast<std::time_t>(wholeSecondsOfDate(*fields_.expiresDate))));
    }
    return fmt::format("<HTTPCookie name:{} domain:{} path:{} expires:{} secure:{} httpOnly:{}>", fields_.name, domain(),
                       fields_.path, expires, fields_.secure ? "TRUE" : "FALSE", fields_.httpOnly ? "TRUE" : "FALSE");
}

bool isPublicSuffix(const std::string& domain) {
    // The newest of the list built into libpsl and the system's copy, loaded once and kept.
    static const psl_ctx_t* list = [] {
        // The local static is built on the first call and shared by every thread after it. When
        // psl_latest returns nothing, the compiled-in list is used.
        const psl_ctx_t* latest = psl_latest(nullptr);
        return latest ? latest : psl_builtin();
    }();
    // Without any list, every domain counts as a suffix: cookies stay with their host.
    if (!list) return true;
    return psl_is_public_suffix2(list, domain.c_str(), PSL_TYPE_ANY) != 0;
}

bool domainMatches(const std::string& host, const std::string& domain) {
    // Example: a.example.com matches example.com because a dot precedes the suffix, but
    // badexample.com does not. An IP address only matches itself.
    if (host == domain) return true;
    if (isIPAddress(host) || domain.empty() || host.size() <= domain.size()) return false;
    return host.compare(host.size() - domain.size(), domain.size(), domain) == 0 &&
           host[host.size() - domain.size() - 1] == '.';
}

bool pathMatches(const std::string& requestPath, const std::string& cookiePath) {
    // Example with cookie path /docs: /docs and /docs/web match, /docsx does not, and a cookie
    // path ending in "/" matches everything under it. isAcceptable keeps stored paths non-empty,
    // so back() has a character to read.
    if (requestPath == cookiePath) return true;
    if (requestPath.size() <= cookiePath.size() || requestPath.compare(0, cookiePath.size(), cookiePath) != 0) {
        return false;
    }
    return cookiePath.back() == '/' || requestPath[cookiePath.size()] == '/';
}

std::string defaultCookiePath(const std::string& requestPath) {
    // Examples: /a/b/c gives /a/b, while /a, an empty path or a relative path gives /.
    if (requestPath.empty() || requestPath.front() != '/') return "/";
    auto lastSlash = requestPath.rfind('/');
    if (lastSlash == 0) return "/";
    return requestPath.substr(0, lastSlash);
}

}  // namespace platform::net
