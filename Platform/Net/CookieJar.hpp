#pragma once
// The cookie jar: the cookies of every request of a session, in the order they were first
// stored. The shared jar is the one the application's HTTP clients and web pages use; it keeps
// its persistent cookies (those with an expiry) in a file in the user's data directory, mode
// 0600, rewritten atomically after every change. Session cookies live for the process only.
//
// Only acceptable cookies are stored (HTTPCookie::isAcceptable), whether they come from a
// reply, from code or from the file. The jar holds at most kMaximumCookiesPerDomain cookies of
// one domain and kMaximumCookies in all; past either, the cookie least recently stored or sent
// goes. Cookies are indexed by domain, name and path, so storing one costs a lookup.
//
// Any thread: one lock guards the list and the file. Cookie values are never written to the log.

#include <cstdint>
#include <filesystem>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <tuple>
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
    static constexpr std::size_t kMaximumCookiesPerDomain = 50;
    static constexpr std::size_t kMaximumCookies = 3000;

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
    // The same for a URL already parsed (the transport has one for every request).
    std::vector<HTTPCookiePtr> cookiesForURL(const URL& url) const;
    std::optional<std::string> cookieHeaderForURL(const URL& url) const;

    // Stores a cookie, replacing one of the same name, domain and path (which keeps its place).
    // An already expired cookie only removes its namesake; an unacceptable one is ignored.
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
    // A stored cookie and when it was last stored or sent (a tick of the jar's own counter).
    struct Entry {
        HTTPCookiePtr cookie;
        std::uint64_t lastUse = 0;
    };
    using Entries = std::list<Entry>;
    // Domain first, so that one domain's cookies lie side by side in the index.
    using Key = std::tuple<std::string, std::string, std::string, bool>;  // domain, name, path, host-only
    static Key keyOf(const HTTPCookie& cookie);

    explicit CookieJar(std::optional<std::filesystem::path> file);
    void load();
    // Whether the jar changed; evicted cookies are counted in `evicted`.
    bool storeLocked(const HTTPCookiePtr& cookie, std::size_t& evicted);
    void eraseLocked(Entries::iterator entry) const;
    void touchLocked(Entry& entry) const;
    void purgeExpiredLocked() const;
    void saveLocked() const;

    mutable std::mutex mutex_;
    // In the jar's order; the index and the use order point into it.
    mutable Entries entries_;
    mutable std::map<Key, Entries::iterator> index_;
    mutable std::map<std::uint64_t, Entries::iterator> byLastUse_;
    mutable std::uint64_t useCounter_ = 0;
    CookieAcceptPolicy policy_ = CookieAcceptPolicy::OnlyFromMainDocumentDomain;
    std::optional<std::filesystem::path> file_;
};

using CookieJarPtr = std::shared_ptr<CookieJar>;

}  // namespace platform::net
