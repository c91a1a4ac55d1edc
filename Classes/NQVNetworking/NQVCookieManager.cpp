/*
 * Implements each cookie operation as direct calls on CookieJar::shared(), fetched anew per call
 * and never stored. Names are matched exactly, and deletion by URL reuses getCookieForUrlString,
 * so both agree on which cookie comes first.
 */
#include "Classes/NQVNetworking/NQVCookieManager.hpp"

#include "Platform/Foundation/Precondition.hpp"
#include "Platform/Foundation/SystemLog.hpp"
#include "Platform/Net/CookieJar.hpp"

namespace nqv {
namespace {

using platform::LogLevel;
using platform::net::CookieJar;
using platform::net::HTTPCookie;
using platform::net::HTTPCookiePtr;

// The affiliate cookie goes to a domain that matches no host of the service, so it travels with
// no request; it only marks the affiliate for the pages that look for it.
constexpr const char* kAffiliateCookieHost = "SERVER";

}  // namespace

HTTPCookiePtr NQVCookieManager::getCookieForUrlString(const std::optional<std::string>& urlString,
                                                     const std::string& name) {
    auto jar = CookieJar::shared();
    // An absent or empty URL widens the search to the whole jar. Otherwise only cookies the jar
    // sends with a request to that URL are searched, so the same name on another domain is not
    // found.
    auto candidates = !urlString || urlString->empty() ? jar->cookies() : jar->cookiesForURL(*urlString);
    for (const auto& cookie : candidates) {
        if (cookie->name() == name) return cookie;
    }
    return nullptr;
}

void NQVCookieManager::deleteAllCookies() {
    platform::logMessage(LogLevel::Info, "Deleting ALL Cookies...");
    auto jar = CookieJar::shared();
    for (const auto& cookie : jar->cookies()) {
        // Cookies named "dap" survive the full wipe. Log lines here give names and domains only,
        // never values.
        if (cookie->name() == "dap") {
            platform::logFormat(LogLevel::Info, "DAP - BYPASS delete of cookie named : {}", cookie->name());
            continue;
        }
        platform::logFormat(LogLevel::Info, "Deleting cookie named: {} for domain: {}", cookie->name(), cookie->domain());
        jar->deleteCookie(cookie);
    }
}

void NQVCookieManager::setCookieWithDict(const nlohmann::json& dict) {
    platform::requireParameter(!dict.is_null(), "dict");
    // A map lacking the properties HTTPCookie needs yields null, and the call then stores nothing
    // without any error.
    if (auto cookie = HTTPCookie::cookieWithProperties(dict)) CookieJar::shared()->setCookie(cookie);
}

void NQVCookieManager::createQxstCookieForAffiliate(const std::string& affiliate) {
    platform::logMessage(LogLevel::Info, "createQxstCookieForAffiliate");
    // The jar's accept policy stays as it is: accepting every cookie would also let third-party
    // pages set theirs. This cookie is the application's own and is stored directly.
    nlohmann::json properties = {
        {platform::net::kHTTPCookieName, "aff"},
        {platform::net::kHTTPCookieValue, affiliate},
        {platform::net::kHTTPCookiePath, "/"},
        {platform::net::kHTTPCookieDomain, std::string(".") + kAffiliateCookieHost},
    };
    // The properties are built from fixed text plus the affiliate, so nothing is stored only when
    // cookie creation itself returns null.
    if (auto cookie = HTTPCookie::cookieWithProperties(properties)) CookieJar::shared()->setCookie(cookie);
}

void NQVCookieManager::deleteRegistrationCookie() {
    auto jar = CookieJar::shared();
    for (const auto& cookie : jar->cookies()) {
        // Matches by name alone, so copies of either cookie under every domain and path are
        // removed.
        if (cookie->name() == "registration" || cookie->name() == "ACMSESSIONID") jar->deleteCookie(cookie);
    }
}

void NQVCookieManager::deleteCookieForUrlString(const std::optional<std::string>& urlString, const std::string& name) {
    platform::logMessage(LogLevel::Info, "deleteCookieForUrlString");
    // The name check runs before any lookup, so an empty name throws even when the jar holds no
    // cookies.
    platform::requireParameter(!name.empty(), "name.length > 0");
    if (auto cookie = getCookieForUrlString(urlString, name)) {
        platform::logFormat(LogLevel::Info, "Deleting cookie named: {} for url: {}", name, urlString.value_or(""));
        CookieJar::shared()->deleteCookie(cookie);
    }
}

std::optional<std::string> NQVCookieManager::description() {
    auto cookies = CookieJar::shared()->cookies();
    if (cookies.empty()) {
        platform::logMessage(LogLevel::Info, "Cookie jar is empty.");
        return std::nullopt;
    }
    std::string text;
    // Each description is prefixed with a line feed, so cookies A and B give "\nA\nB".
    for (const auto& cookie : cookies) text = text + "\n" + cookie->description();
    return text;
}

}  // namespace nqv
