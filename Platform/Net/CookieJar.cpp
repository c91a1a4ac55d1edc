/*
 * Keeps HTTP cookies in memory under one mutex and, for a persistent jar, mirrors them to a JSON
 * file. Three structures stay in step: entries_ owns the cookies in insertion order, index_ maps
 * (domain, name, path, host-only) keys to list positions, and byLastUse_ maps use stamps to list
 * positions to pick eviction victims. storeLocked, eraseLocked and touchLocked keep them
 * consistent and expect the caller to hold mutex_. A change made through setCookie, deleteCookie,
 * removeAllCookies or Set-Cookie headers rewrites the whole file through saveLocked; load runs
 * once when a persistent jar is made.
 */
#include "Platform/Net/CookieJar.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Platform/Foundation/FileAccess.hpp"
#include "Platform/Foundation/FileLocations.hpp"
#include "Platform/Foundation/SystemLog.hpp"

namespace platform::net {
namespace {

using std::chrono::round;
using std::chrono::microseconds;

constexpr auto kCookieFilePermissions = std::filesystem::perms::owner_read | std::filesystem::perms::owner_write;
// Far above what the jar's caps let it write.
constexpr std::uint64_t kCookieFileSizeLimit = 16 * 1024 * 1024;

// Texts of a cookie are bytes (a server may send any); JSON texts are UTF-8. A text that is
// not UTF-8 is written as hexadecimal under "<key>Hex", so that it comes back byte for byte.
void putText(nlohmann::json& record, const std::string& key, const std::string& text) {
    // With nlohmann's default strict handling, dump throws type_error for a string that is not
    // valid UTF-8, and that failure picks the hex branch. Each byte becomes two lowercase digits,
    // so 0xC3 is written "c3".
    try {
        (void)nlohmann::json(text).dump();
        record[key] = text;
    } catch (const nlohmann::json::type_error&) {
        static constexpr char kDigits[] = "0123456789abcdef";
        std::string hex;
        hex.reserve(text.size() * 2);
        for (unsigned char byte : text) {
            hex.push_back(kDigits[byte >> 4]);
            hex.push_back(kDigits[byte & 0x0F]);
        }
        record[key + "Hex"] = std::move(hex);
    }
}

std::optional<std::string> textOfRecord(const nlohmann::json& record, const std::string& key) {
    // A "<key>Hex" entry wins over a plain one. An odd length, or any character other than 0-9 and
    // lowercase a-f, makes the text absent, and cookieOfRecord then rejects the record.
    if (auto hex = record.find(key + "Hex"); hex != record.end()) {
        if (!hex->is_string() || hex->get_ref<const std::string&>().size() % 2 != 0) return std::nullopt;
        auto digit = [](char c) -> int {
            if (c >= '0' && c <= '9') return c - '0';
            if (c >= 'a' && c <= 'f') return c - 'a' + 10;
            return -1;
        };
        const auto& digits = hex->get_ref<const std::string&>();
        std::string text;
        for (std::size_t i = 0; i < digits.size(); i += 2) {
            int high = digit(digits[i]), low = digit(digits[i + 1]);
            if (high < 0 || low < 0) return std::nullopt;
            text.push_back(static_cast<char>(high * 16 + low));
        }
        return text;
    }
    auto text = record.find(key);
    if (text == record.end() || !text->is_string()) return std::nullopt;
    return text->get<std::string>();
}

// A whole number of a record, clamped to what a 64-bit count holds; absent when it is no number.
std::optional<long long> wholeNumberOfRecord(const nlohmann::json& record, const char* key) {
    auto found = record.find(key);
    if (found == record.end()) return std::nullopt;
    if (found->is_number_integer() && !found->is_number_unsigned()) return found->get<long long>();
    if (found->is_number_unsigned()) {
        return static_cast<long long>(std::min<std::uint64_t>(found->get<std::uint64_t>(), std::numeric_limits<long long>::max()));
    }
    if (found->is_number_float()) {
        // Converting a double beyond the range of the integer is undefined: clamp it first.
        double number = found->get<double>();
        if (std::isnan(number)) return std::nullopt;
        // ±9.0e18 lies inside long long's range (about ±9.22e18), so e.g. 1e300 becomes
        // 9000000000000000000; any fraction is truncated toward zero.
        return static_cast<long long>(std::clamp(number, -9.0e18, 9.0e18));
    }
    return std::nullopt;
}

nlohmann::json cookieRecord(const HTTPCookie& cookie) {
    const auto& fields = cookie.fields();
    nlohmann::json record = nlohmann::json::object();
    putText(record, "name", fields.name);
    putText(record, "value", fields.value);
    putText(record, "domain", fields.domain);
    record["hostOnly"] = fields.hostOnly;
    putText(record, "path", fields.path);
    // Dereferences expiresDate, so the cookie must have one; saveLocked passes only cookies that
    // are not session-only.
    record["expires"] = wholeSecondsOfDate(*fields.expiresDate);
    record["secure"] = fields.secure;
    record["httpOnly"] = fields.httpOnly;
    record["created"] = round<microseconds>(fields.creationDate.time_since_epoch()).count();
    return record;
}

HTTPCookiePtr cookieOfRecord(const nlohmann::json& record, Date now) {
    if (!record.is_object()) return nullptr;
    HTTPCookie::Fields fields;
    auto name = textOfRecord(record, "name");
    auto value = textOfRecord(record, "value");
    auto domain = textOfRecord(record, "domain");
    // Only a record with neither "path" nor "pathHex" defaults to "/"; a path that is present but
    // unreadable rejects the record.
    auto path = record.contains("path") || record.contains("pathHex") ? textOfRecord(record, "path") : "/";
    auto expires = wholeNumberOfRecord(record, "expires");
    if (!name || !value || !domain || !path || !expires) return nullptr;
    fields.name = std::move(*name);
    fields.value = std::move(*value);
    fields.domain = std::move(*domain);
    fields.path = std::move(*path);
    // value() throws type_error when the key holds another kind, e.g. "secure": "yes"; load
    // catches it and skips the record.
    fields.hostOnly = record.value("hostOnly", true);
    fields.secure = record.value("secure", false);
    fields.httpOnly = record.value("httpOnly", false);
    fields.expiresDate = cookieTimeFromSeconds(*expires);
    // A creation time outside 1970..now (a damaged file) is taken as now.
    auto created = wholeNumberOfRecord(record, "created").value_or(0);
    auto nowMicroseconds = round<microseconds>(now.time_since_epoch()).count();
    fields.creationDate = Date(microseconds(created >= 0 && created <= nowMicroseconds ? created : nowMicroseconds));
    // The file is outside input too: a cookie that could not have been stored is not loaded.
    if (!HTTPCookie::isAcceptable(fields)) return nullptr;
    return std::make_shared<HTTPCookie>(std::move(fields));
}

}  // namespace

std::shared_ptr<CookieJar> CookieJar::shared() {
    // Made on the first call as a function-local static, so it is initialized once even across
    // threads, and loaded from Cookies.json in the data directory.
    static std::shared_ptr<CookieJar> jar = makePersistent(platform::dataDirectory() / "Cookies.json");
    return jar;
}

// Without a file, saveLocked does nothing; load must not be called, as it dereferences file_.
std::shared_ptr<CookieJar> CookieJar::makeInMemory() { return std::shared_ptr<CookieJar>(new CookieJar(std::nullopt)); }

std::shared_ptr<CookieJar> CookieJar::makePersistent(std::filesystem::path file) {
    std::shared_ptr<CookieJar> jar(new CookieJar(std::move(file)));
    jar->load();
    return jar;
}

CookieJar::CookieJar(std::optional<std::filesystem::path> file) : file_(std::move(file)) {}

void CookieJar::load() {
    std::lock_guard lock(mutex_);
    auto contents = readWholeFile(*file_, kCookieFileSizeLimit);
    if (contents.status == FileReadStatus::Missing) return;
    // Parsing without exceptions yields a discarded value for bad JSON, and a failed read yields
    // null. Both fail the object check below and send the file aside.
    auto document = contents.isRead() ? nlohmann::json::parse(contents.bytes, nullptr, false) : nlohmann::json();
    auto list = document.is_object() ? document.find("cookies") : document.end();
    if (!document.is_object() || list == document.end() || !list->is_array()) {
        // Kept aside for inspection, so that the next save does not overwrite it.
        auto aside = moveFileAside(*file_);
        logFormat(LogLevel::Error, "Cookie file {} is {}; {}; starting with an empty jar", file_->filename().string(),
                  contents.isRead() ? "not a cookie list" : describeFileRead(contents, kCookieFileSizeLimit),
                  aside ? "moved to " + aside->filename().string() : std::string("it could not be moved aside"));
        return;
    }
    auto now = currentDate();
    std::size_t evicted = 0;
    for (const auto& record : *list) {
        try {
            // Loaded records go through storeLocked, so both caps apply and a later record
            // replaces an earlier one with the same key; the eviction count is not reported and
            // nothing is saved.
            if (auto cookie = cookieOfRecord(record, now)) storeLocked(cookie, evicted);
        } catch (const nlohmann::json::exception&) {
            // A record of the wrong shape is skipped; the rest of the file still counts.
        }
    }
    purgeExpiredLocked();
}

CookieJar::Key CookieJar::keyOf(const HTTPCookie& cookie) {
    return {cookie.canonicalDomain(), cookie.name(), cookie.path(), cookie.isHostOnly()};
}

std::vector<HTTPCookiePtr> CookieJar::cookies() const {
    std::lock_guard lock(mutex_);
    // The list comes back in insertion order, with a replaced cookie keeping its place; reading
    // all cookies does not count as a use.
    purgeExpiredLocked();
    std::vector<HTTPCookiePtr> result;
    result.reserve(entries_.size());
    for (const auto& entry : entries_) result.push_back(entry.cookie);
    return result;
}

std::vector<HTTPCookiePtr> CookieJar::cookiesForURL(const std::string& url) const {
    auto parsed = URL::parse(url);
    if (!parsed) return {};
    return cookiesForURL(*parsed);
}

std::vector<HTTPCookiePtr> CookieJar::cookiesForURL(const URL& url) const {
    std::lock_guard lock(mutex_);
    purgeExpiredLocked();
    std::vector<HTTPCookiePtr> result;
    for (auto& entry : entries_) {
        if (!entry.cookie->matchesURL(url)) continue;
        result.push_back(entry.cookie);
        // Matching cookies count as used, which protects them from eviction; the members
        // touchLocked changes must be mutable for this const method.
        touchLocked(entry);
    }
    return result;
}

std::optional<std::string> CookieJar::cookieHeaderForURL(const std::string& url) const {
    auto parsed = URL::parse(url);
    if (!parsed) return std::nullopt;
    return cookieHeaderForURL(*parsed);
}

std::optional<std::string> CookieJar::cookieHeaderForURL(const URL& url) const {
    auto cookies = cookiesForURL(url);
    if (cookies.empty()) return std::nullopt;
    // Longer paths come first, then older creation times, so a cookie with path "/a/b" precedes
    // one with "/"; stable_sort keeps the list order for full ties.
    std::stable_sort(cookies.begin(), cookies.end(), [](const HTTPCookiePtr& a, const HTTPCookiePtr& b) {
        if (a->path().size() != b->path().size()) return a->path().size() > b->path().size();
        return a->creationDate() < b->creationDate();
    });
    std::string header;
    for (const auto& cookie : cookies) {
        if (!header.empty()) header += "; ";
        header += cookie->name() + "=" + cookie->value();
    }
    return header;
}

void CookieJar::setCookie(const HTTPCookiePtr& cookie) {
    if (!cookie) return;
    std::lock_guard lock(mutex_);
    std::size_t evicted = 0;
    if (storeLocked(cookie, evicted)) saveLocked();
}

bool CookieJar::storeLocked(const HTTPCookiePtr& cookie, std::size_t& evicted) {
    // Cookies made by hand (HTTPCookie's constructor) are checked here as well. The name is not
    // logged: it may hold the very characters that make the cookie unacceptable.
    if (!HTTPCookie::isAcceptable(cookie->fields())) {
        logMessage(LogLevel::Warning, "Cookie refused: unacceptable characters or size");
        return false;
    }
    auto key = keyOf(*cookie);
    auto existing = index_.find(key);
    // An already expired cookie is how a server deletes one: it removes a stored cookie with the
    // same key and is never stored itself.
    if (cookie->isExpired()) {
        if (existing == index_.end()) return false;
        eraseLocked(existing->second);
        return true;
    }
    if (existing != index_.end()) {
        // The replacement keeps the first one's creation time, so the header order stays stable.
        auto& entry = *existing->second;
        auto fields = cookie->fields();
        fields.creationDate = entry.cookie->creationDate();
        // The entry is replaced in place, so its list position and the iterators in index_ and
        // byLastUse_ stay valid; the count is unchanged, so no cap is checked.
        entry.cookie = std::make_shared<HTTPCookie>(std::move(fields));
        touchLocked(entry);
        return true;
    }
    entries_.push_back(Entry{cookie, 0});
    auto stored = std::prev(entries_.end());
    // index_ must hold the new entry before touchLocked, which looks the entry's own position up
    // there.
    index_.emplace(std::move(key), stored);
    touchLocked(*stored);

    // One domain's cookies are side by side in the index: the least recently used of them goes.
    const std::string& domain = cookie->canonicalDomain();
    // Keys sort by domain first, and empty strings and false are the smallest values, so this is
    // the domain's first key.
    auto first = index_.lower_bound(Key{domain, "", "", false});
    std::size_t count = 0;
    auto leastUsed = index_.end();
    for (auto it = first; it != index_.end() && std::get<0>(it->first) == domain; ++it, ++count) {
        if (leastUsed == index_.end() || it->second->lastUse < leastUsed->second->lastUse) leastUsed = it;
    }
    // The new cookie has the newest stamp and the count is at least two here, so an older cookie
    // of the domain is erased; one addition removes at most one.
    if (count > kMaximumCookiesPerDomain) {
        eraseLocked(leastUsed->second);
        ++evicted;
    }
    while (entries_.size() > kMaximumCookies) {
        // byLastUse_ begins at the smallest stamp, the least recently used cookie in the whole
        // jar.
        eraseLocked(byLastUse_.begin()->second);
        ++evicted;
    }
    return true;
}

void CookieJar::eraseLocked(Entries::iterator entry) const {
    // The maps are cleaned first because keyOf reads the entry's cookie, which the list erase
    // destroys; other list positions stay valid.
    index_.erase(keyOf(*entry->cookie));
    byLastUse_.erase(entry->lastUse);
    entries_.erase(entry);
}

void CookieJar::touchLocked(Entry& entry) const {
    if (entry.lastUse != 0) {
        // Extracting and reinserting the node changes its key without copying the stored list
        // position.
        auto node = byLastUse_.extract(entry.lastUse);
        entry.lastUse = ++useCounter_;
        node.key() = entry.lastUse;
        byLastUse_.insert(std::move(node));
        return;
    }
    entry.lastUse = ++useCounter_;
    // A stamp of 0 marks an entry not yet in byLastUse_; its position is found through index_, so
    // the entry must already be indexed.
    auto self = index_.find(keyOf(*entry.cookie));
    byLastUse_.emplace(entry.lastUse, self->second);
}

void CookieJar::deleteCookie(const HTTPCookiePtr& cookie) {
    if (!cookie) return;
    std::lock_guard lock(mutex_);
    // Matching is by key, not by pointer: any cookie with the same domain, name, path and
    // host-only flag removes the stored one.
    auto existing = index_.find(keyOf(*cookie));
    if (existing == index_.end()) return;
    eraseLocked(existing->second);
    saveLocked();
}

void CookieJar::removeAllCookies() {
    std::lock_guard lock(mutex_);
    entries_.clear();
    index_.clear();
    byLastUse_.clear();
    saveLocked();
}

void CookieJar::setCookiesFromResponseHeaders(const HTTPHeaders& headers, const std::string& url,
                                              const std::optional<std::string>& mainDocumentURL) {
    auto values = headers.values("Set-Cookie");
    if (values.empty()) return;
    // The URLs are parsed before the lock is taken; an unparseable response URL stores nothing.
    auto parsed = URL::parse(url);
    if (!parsed) return;
    std::optional<URL> mainDocument = mainDocumentURL ? URL::parse(*mainDocumentURL) : std::nullopt;
    std::lock_guard lock(mutex_);
    if (policy_ == CookieAcceptPolicy::Never) return;
    bool changed = false;
    std::size_t evicted = 0;
    auto now = currentDate();
    for (const auto& value : values) {
        auto cookie = HTTPCookie::cookieFromSetCookieHeader(value, *parsed, now);
        if (!cookie) continue;
        // A cookie passes this policy when the main document's host domain-matches the cookie's
        // domain or the other way round; without a parseable main document URL the check is
        // skipped.
        if (policy_ == CookieAcceptPolicy::OnlyFromMainDocumentDomain && mainDocument &&
            !domainMatches(mainDocument->host(), cookie->canonicalDomain()) &&
            !domainMatches(cookie->canonicalDomain(), mainDocument->host())) {
            continue;
        }
        // storeLocked comes first, so the || never skips it once a change has been seen; one save
        // then covers all the headers.
        changed = storeLocked(cookie, evicted) || changed;
    }
    if (evicted > 0) logFormat(LogLevel::Warning, "Cookie jar full: {} least recently used cookies dropped", evicted);
    if (changed) saveLocked();
}

CookieAcceptPolicy CookieJar::cookieAcceptPolicy() const {
    std::lock_guard lock(mutex_);
    return policy_;
}

void CookieJar::setCookieAcceptPolicy(CookieAcceptPolicy policy) {
    std::lock_guard lock(mutex_);
    policy_ = policy;
}

void CookieJar::purgeExpiredLocked() const {
    auto now = currentDate();
    for (auto entry = entries_.begin(); entry != entries_.end();) {
        // The next position is taken before the erase, which invalidates only the erased one.
        auto next = std::next(entry);
        if (entry->cookie->isExpired(now)) eraseLocked(entry);
        entry = next;
    }
}

void CookieJar::saveLocked() const {
    if (!file_) return;
    nlohmann::json list = nlohmann::json::array();
    for (const auto& entry : entries_) {
        const auto& cookie = entry.cookie;
        // Session-only and expired cookies stay in memory but are never written.
        if (!cookie->isSessionOnly() && !cookie->isExpired()) list.push_back(cookieRecord(*cookie));
    }
    nlohmann::json document = {{"cookies", std::move(list)}};
    std::error_code ignored;
    std::filesystem::create_directories(file_->parent_path(), ignored);
    // Errors from create_directories are ignored; this check alone decides whether the write goes
    // on.
    if (!isOwnDirectory(file_->parent_path())) {
        logMessage(LogLevel::Error, "Could not write the cookie file: its folder is a link or another user's");
        return;
    }
    // The dump uses an indent of 2, keeps non-ASCII as is and replaces invalid UTF-8 instead of
    // throwing; a failed write is only logged and leaves the jar in memory unchanged.
    if (!writeFileAtomically(*file_, document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace),
                             kCookieFilePermissions)) {
        logMessage(LogLevel::Error, "Could not write the cookie file");
    }
}

}  // namespace platform::net
