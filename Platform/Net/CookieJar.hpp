#pragma once
// The cookie jar: the cookies of every request of a session, in the order they were first
// stored. The shared jar is the one the application's HTTP clients and web pages use; it keeps
// its persistent cookies (those with an expiry) in a file in the user's data directory, mode
// 0600, rewritten atomically after every change. Session cookies live for the process only.
//
// Any thread: one lock guards the list and the file. Cookie values are never written to the log.

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Net/HTTPCookie.hpp"
#include "Platform/Net/HTTPHeaders.hpp"

namespace platform::net {

enum class CookieAcceptPolicy {
    Always,
    Never,
    // Cookies from a page's subresources only when they come from the page's own domain.
    OnlyFromMainDocumentDomain,
};

class CookieJar {
public:
    // The shared jar, persisted in platform::dataDirectory()/"Cookies.json".
    static std::shared_ptr<CookieJar> shared();
    // A jar of its own, in memory only (clients made with an identifier).
    static std::shared_ptr<CookieJar> makeInMemory();
    // A jar that reads `file` now and writes it after each change.
    static std::shared_ptr<CookieJar> makePersistent(std::filesystem::path file);

    // Every unexpired cookie, in the jar's order.
    std::vector<HTTPCookiePtr> cookies() const;
    // The cookies a request to the URL carries (domain, path, secure flag), in the jar's order.
    std::vector<HTTPCookiePtr> cookiesForURL(const std::string& url) const;
    // The "Cookie" header value for a request to the URL (longest paths first), absent when none.
    std::optional<std::string> cookieHeaderForURL(const std::string& url) const;

    // Stores a cookie, replacing one of the same name, domain and path (which keeps its place).
    // An already expired cookie only removes its namesake.
    void setCookie(const HTTPCookiePtr& cookie);
    void deleteCookie(const HTTPCookiePtr& cookie);
    void removeAllCookies();

    // Stores the cookies of a reply's Set-Cookie fields under the accept policy. A reply that is
    // part of a page names the page's URL as `mainDocumentURL`; requests of our own pass none.
    void setCookiesFromResponseHeaders(const HTTPHeaders& headers, const std::string& url,
                                       const std::optional<std::string>& mainDocumentURL = std::nullopt);

    CookieAcceptPolicy cookieAcceptPolicy() const;
    void setCookieAcceptPolicy(CookieAcceptPolicy policy);

    const std::optional<std::filesystem::path>& file() const { return file_; }

private:
    explicit CookieJar(std::optional<std::filesystem::path> file);
    void load();
    void storeLocked(const HTTPCookiePtr& cookie);
    void purgeExpiredLocked() const;
    void saveLocked() const;

    mutable std::mutex mutex_;
    mutable std::vector<HTTPCookiePtr> cookies_;
    CookieAcceptPolicy policy_ = CookieAcceptPolicy::OnlyFromMainDocumentDomain;
    std::optional<std::filesystem::path> file_;
};

using CookieJarPtr = std::shared_ptr<CookieJar>;

}  // namespace platform::net
