#include "Platform/Net/CookieJar.hpp"

#include <algorithm>

#include "Platform/Foundation/FileAccess.hpp"
#include "Platform/Foundation/FileLocations.hpp"
#include "Platform/Foundation/SystemLog.hpp"

namespace platform::net {
namespace {

using std::chrono::duration_cast;
using std::chrono::microseconds;
using std::chrono::seconds;

constexpr auto kCookieFilePermissions = std::filesystem::perms::owner_read | std::filesystem::perms::owner_write;
// Far above what the jar's caps let it write.
constexpr std::uint64_t kCookieFileSizeLimit = 16 * 1024 * 1024;

nlohmann::json cookieRecord(const HTTPCookie& cookie) {
    const auto& fields = cookie.fields();
    return {
        {"name", fields.name},
        {"value", fields.value},
        {"domain", fields.domain},
        {"hostOnly", fields.hostOnly},
        {"path", fields.path},
        {"expires", duration_cast<seconds>(fields.expiresDate->time_since_epoch()).count()},
        {"secure", fields.secure},
        {"httpOnly", fields.httpOnly},
        {"created", duration_cast<microseconds>(fields.creationDate.time_since_epoch()).count()},
    };
}

HTTPCookiePtr cookieOfRecord(const nlohmann::json& record) {
    if (!record.is_object()) return nullptr;
    HTTPCookie::Fields fields;
    fields.name = record.value("name", "");
    fields.value = record.value("value", "");
    fields.domain = record.value("domain", "");
    fields.hostOnly = record.value("hostOnly", true);
    fields.path = record.value("path", "/");
    fields.secure = record.value("secure", false);
    fields.httpOnly = record.value("httpOnly", false);
    auto expires = record.find("expires");
    if (fields.name.empty() || fields.domain.empty() || fields.path.empty() || expires == record.end() ||
        !expires->is_number_integer()) {
        return nullptr;
    }
    fields.expiresDate = cookieTimeFromSeconds(expires->get<long long>());
    auto created = record.value("created", 0LL);
    fields.creationDate = CookieClock::time_point(microseconds(std::clamp(created, 0LL, 7'000'000'000'000'000LL)));
    return std::make_shared<HTTPCookie>(std::move(fields));
}

}  // namespace

std::shared_ptr<CookieJar> CookieJar::shared() {
    static std::shared_ptr<CookieJar> jar = makePersistent(platform::dataDirectory() / "Cookies.json");
    return jar;
}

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
    for (const auto& record : *list) {
        try {
            if (auto cookie = cookieOfRecord(record)) storeLocked(cookie);
        } catch (const nlohmann::json::exception&) {
            // A record of the wrong shape is skipped; the rest of the file still counts.
        }
    }
    purgeExpiredLocked();
}

std::vector<HTTPCookiePtr> CookieJar::cookies() const {
    std::lock_guard lock(mutex_);
    purgeExpiredLocked();
    return cookies_;
}

std::vector<HTTPCookiePtr> CookieJar::cookiesForURL(const std::string& url) const {
    auto parsed = URL::parse(url);
    if (!parsed) return {};
    std::lock_guard lock(mutex_);
    purgeExpiredLocked();
    std::vector<HTTPCookiePtr> result;
    for (const auto& cookie : cookies_) {
        if (cookie->matchesURL(*parsed)) result.push_back(cookie);
    }
    return result;
}

std::optional<std::string> CookieJar::cookieHeaderForURL(const std::string& url) const {
    auto cookies = cookiesForURL(url);
    if (cookies.empty()) return std::nullopt;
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
    storeLocked(cookie);
    saveLocked();
}

void CookieJar::storeLocked(const HTTPCookiePtr& cookie) {
    auto existing = std::find_if(cookies_.begin(), cookies_.end(),
                                 [&](const HTTPCookiePtr& stored) { return stored->isSameCookie(*cookie); });
    if (cookie->isExpired()) {
        if (existing != cookies_.end()) cookies_.erase(existing);
        return;
    }
    if (existing == cookies_.end()) {
        cookies_.push_back(cookie);
        return;
    }
    // The replacement keeps the first one's creation time, so the header order stays stable.
    auto fields = cookie->fields();
    fields.creationDate = (*existing)->creationDate();
    *existing = std::make_shared<HTTPCookie>(std::move(fields));
}

void CookieJar::deleteCookie(const HTTPCookiePtr& cookie) {
    if (!cookie) return;
    std::lock_guard lock(mutex_);
    auto before = cookies_.size();
    std::erase_if(cookies_, [&](const HTTPCookiePtr& stored) { return stored->isSameCookie(*cookie); });
    if (cookies_.size() != before) saveLocked();
}

void CookieJar::removeAllCookies() {
    std::lock_guard lock(mutex_);
    cookies_.clear();
    saveLocked();
}

void CookieJar::setCookiesFromResponseHeaders(const HTTPHeaders& headers, const std::string& url,
                                              const std::optional<std::string>& mainDocumentURL) {
    auto values = headers.values("Set-Cookie");
    if (values.empty()) return;
    auto parsed = URL::parse(url);
    if (!parsed) return;
    std::optional<URL> mainDocument = mainDocumentURL ? URL::parse(*mainDocumentURL) : std::nullopt;
    std::lock_guard lock(mutex_);
    if (policy_ == CookieAcceptPolicy::Never) return;
    bool changed = false;
    auto now = CookieClock::now();
    for (const auto& value : values) {
        auto cookie = HTTPCookie::cookieFromSetCookieHeader(value, *parsed, now);
        if (!cookie) continue;
        if (policy_ == CookieAcceptPolicy::OnlyFromMainDocumentDomain && mainDocument &&
            !domainMatches(mainDocument->host(), cookie->canonicalDomain()) &&
            !domainMatches(cookie->canonicalDomain(), mainDocument->host())) {
            continue;
        }
        storeLocked(cookie);
        changed = true;
    }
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
    auto now = CookieClock::now();
    std::erase_if(cookies_, [&](const HTTPCookiePtr& cookie) { return cookie->isExpired(now); });
}

void CookieJar::saveLocked() const {
    if (!file_) return;
    nlohmann::json list = nlohmann::json::array();
    for (const auto& cookie : cookies_) {
        if (!cookie->isSessionOnly() && !cookie->isExpired()) list.push_back(cookieRecord(*cookie));
    }
    nlohmann::json document = {{"cookies", std::move(list)}};
    std::error_code ignored;
    std::filesystem::create_directories(file_->parent_path(), ignored);
    if (!isOwnDirectory(file_->parent_path())) {
        logMessage(LogLevel::Error, "Could not write the cookie file: its folder is a link or another user's");
        return;
    }
    if (!writeFileAtomically(*file_, document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace),
                             kCookieFilePermissions)) {
        logMessage(LogLevel::Error, "Could not write the cookie file");
    }
}

}  // namespace platform::net
