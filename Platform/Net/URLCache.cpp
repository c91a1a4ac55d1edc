/*
 * Keeps HTTP replies in two tiers. One is an in-memory map ordered by a recency list. The other is
 * one file per URL under the caches folder, named by a hash of the URL, holding a magic line, a
 * JSON line of metadata and the body. A request first goes through decisionForRequest, which may
 * answer from the cache or add validators. The caller then passes the same decision to
 * replyArrived, which stores, refreshes or invalidates. The cookie generation copied into the
 * decision lets a sign-out in between stop the store. One mutex guards all state; the private
 * helpers expect it held, and the disk index is read lazily on first need.
 */
#include "Platform/Net/URLCache.hpp"

#include <algorithm>
#include <cstdio>
#include <vector>

#include <curl/curl.h>
#include <nlohmann/json.hpp>

#include "Platform/Foundation/FileAccess.hpp"
#include "Platform/Foundation/FileLocations.hpp"
#include "Platform/Foundation/SystemLog.hpp"

namespace platform::net {
namespace {

// decode refuses any file that does not start with exactly this line.
constexpr std::string_view kFileMagic = "NQVURLCACHE 1\n";
// The suffix records whether a reply was fetched with cookies. loadDiskIndex and the cookie purge
// read that flag from the name without opening files.
constexpr std::string_view kPlainSuffix = ".reply";
constexpr std::string_view kCookieSuffix = ".personal";
// A store keeps no reply larger than this share of its capacity.
constexpr std::uint64_t kLargestShare = 20;
// Heuristic freshness of a reply with only Last-Modified: this share of its age when it was sent.
constexpr double kHeuristicFraction = 0.1;

// Seconds since the epoch, as a double. This is the default clock, and setClock falls back to it
// when given an empty one.
double wallClock() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// The directives of the Cache-Control fields, names in lower case, values unquoted ("" for none).
std::map<std::string, std::string> cacheControl(const HTTPHeaders& headers) {
    // For a field `max-age=60, x="a,b", private` the result is {max-age: "60", x: "a,b", private:
    // ""}. emplace keeps the first value of a repeated directive.
    std::map<std::string, std::string> directives;
    for (const auto& field : headers.values("Cache-Control")) {
        std::size_t position = 0;
        while (position < field.size()) {
            // A quoted value may hold commas.
            std::size_t end = position;
            bool quoted = false;
            // A comma inside quotes does not end the directive; each quote toggles the state.
            while (end < field.size() && (quoted || field[end] != ',')) {
                if (field[end] == '"') quoted = !quoted;
                ++end;
            }
            std::string_view directive(field.data() + position, end - position);
            // Skips the comma. After the last directive this passes the end and ends the loop.
            position = end + 1;
            auto trim = [](std::string_view text) {
                while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
                while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
                return text;
            };
            directive = trim(directive);
            if (directive.empty()) continue;
            auto equals = directive.find('=');
            std::string name = lowercased(trim(directive.substr(0, equals)));
            std::string value;
            if (equals != std::string_view::npos) {
                auto raw = trim(directive.substr(equals + 1));
                if (raw.size() >= 2 && raw.front() == '"' && raw.back() == '"') raw = raw.substr(1, raw.size() - 2);
                value = std::string(raw);
            }
            directives.emplace(std::move(name), std::move(value));
        }
    }
    return directives;
}

// Delta-seconds: digits only; absent when malformed.
std::optional<double> deltaSeconds(const std::string& text) {
    // Only plain digits of at most twelve characters are accepted. A double holds every such value
    // exactly, so "60" gives 60, while "-1", "1.5" and "" give nothing.
    if (text.empty() || text.size() > 12 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    return std::stod(text);
}

std::optional<double> httpDate(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    // curl_getdate returns -1 for text it cannot read as a date.
    auto seconds = curl_getdate(text->c_str(), nullptr);
    if (seconds < 0) return std::nullopt;
    return static_cast<double>(seconds);
}

bool hasValidator(const HTTPHeaders& headers) { return headers.contains("ETag") || headers.contains("Last-Modified"); }

// How long the reply stays fresh, from its own headers.
double freshnessLifetime(const CachedURLResponse& entry) {
    auto directives = cacheControl(entry.headers);
    // max-age takes precedence over Expires. A malformed max-age gives 0, which makes the reply
    // stale at once.
    if (auto found = directives.find("max-age"); found != directives.end()) {
        return deltaSeconds(found->second).value_or(0);
    }
    // A reply without a readable Date is dated at the time it arrived.
    auto date = httpDate(entry.headers.value("Date")).value_or(entry.responseTime);
    if (entry.headers.contains("Expires")) {
        // An Expires that cannot be read means already expired.
        auto expires = httpDate(entry.headers.value("Expires"));
        return expires ? std::max(0.0, *expires - date) : 0;
    }
    if (auto modified = httpDate(entry.headers.value("Last-Modified"))) {
        // Example: a Date ten days after Last-Modified gives one day of freshness.
        return std::max(0.0, (date - *modified) * kHeuristicFraction);
    }
    // With no freshness information the reply is never fresh and can only be revalidated.
    return 0;
}

// Example: request at 98, response at 100, Date 95, Age 10, now 130. The apparent age is 5 and the
// corrected age is 10 + 2 = 12; the larger, 12, plus 30 seconds resident gives 42.
double currentAge(const CachedURLResponse& entry, double now) {
    auto date = httpDate(entry.headers.value("Date")).value_or(entry.responseTime);
    double apparentAge = std::max(0.0, entry.responseTime - date);
    double ageValue = 0;
    if (auto age = entry.headers.value("Age")) ageValue = deltaSeconds(*age).value_or(0);
    double correctedAge = ageValue + std::max(0.0, entry.responseTime - entry.requestTime);
    return std::max(apparentAge, correctedAge) + std::max(0.0, now - entry.responseTime);
}

// Any method not named here is treated as one that changes the resource, so replyArrived drops
// what is kept for its URL.
bool isUnsafeMethod(const std::string& lowercasedMethod) {
    return lowercasedMethod != "get" && lowercasedMethod != "head" && lowercasedMethod != "options" &&
           lowercasedMethod != "trace";
}

// The request's values of the fields that the reply's Vary names; absent for "Vary: *".
std::optional<HTTPHeaders> varyingHeaders(const HTTPHeaders& responseHeaders, const HTTPHeaders& requestHeaders) {
    HTTPHeaders varying;
    for (const auto& field : responseHeaders.values("Vary")) {
        std::size_t position = 0;
        // Using `<=` lets a trailing empty segment be reached, and it is skipped as empty. For
        // "Accept-Encoding, *" the `*` makes the whole reply unkeyable.
        while (position <= field.size()) {
            auto comma = std::min(field.find(',', position), field.size());
            std::string name = field.substr(position, comma - position);
            position = comma + 1;
            name.erase(0, name.find_first_not_of(" \t"));
            name.erase(name.find_last_not_of(" \t") + 1);
            if (name.empty()) continue;
            if (name == "*") return std::nullopt;
            // Names are lower-cased, so "Accept" and "accept" in Vary give equal sets. A field the
            // request lacks adds nothing.
            for (const auto& value : requestHeaders.values(name)) varying.add(lowercased(name), value);
        }
    }
    return varying;
}

// Recomputes the request values for the kept reply's Vary and compares them with those recorded
// when it was stored. A different value of any named field is a miss.
bool varyMatches(const CachedURLResponse& entry, const HTTPHeaders& requestHeaders) {
    auto now = varyingHeaders(entry.headers, requestHeaders);
    return now && *now == entry.varyingRequestHeaders;
}

// Always 16 hex digits; loadDiskIndex recognises cache files by a dot at position 16.
std::string keyFor(const std::string& url) {
    // FNV-1a: stable across runs and builds; the file holds the URL, so a collision is only a miss.
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char byte : url) {
        hash ^= byte;
        hash *= 1099511628211ull;
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

// Only a single path component passes, so the disk folder cannot lie outside the caches folder.
bool isPlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

// An array of pairs keeps the field order and any repeated field names, which a JSON object would
// not.
nlohmann::json fieldsToJSON(const HTTPHeaders& headers) {
    auto list = nlohmann::json::array();
    for (const auto& [name, value] : headers.fields()) list.push_back({name, value});
    return list;
}

std::optional<HTTPHeaders> fieldsFromJSON(const nlohmann::json& list) {
    if (!list.is_array()) return std::nullopt;
    HTTPHeaders headers;
    for (const auto& field : list) {
        if (!field.is_array() || field.size() != 2 || !field[0].is_string() || !field[1].is_string()) return std::nullopt;
        headers.add(field[0].get<std::string>(), field[1].get<std::string>());
    }
    return headers;
}

std::string encode(const CachedURLResponse& entry) {
    nlohmann::json meta = {
        {"url", entry.url},
        {"status", entry.statusCode},
        {"version", entry.httpVersion},
        {"headers", fieldsToJSON(entry.headers)},
        {"vary", fieldsToJSON(entry.varyingRequestHeaders)},
        {"requestTime", entry.requestTime},
        {"responseTime", entry.responseTime},
        {"cookies", entry.sentWithCookies},
        {"length", entry.data.size()},
    };
    std::string bytes(kFileMagic);
    // With replace, header bytes that are not valid UTF-8 are substituted instead of making dump
    // throw.
    bytes += meta.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    bytes += '\n';
    bytes += entry.data;
    return bytes;
}

std::optional<CachedURLResponse> decode(const std::string& bytes) {
    if (bytes.compare(0, kFileMagic.size(), kFileMagic) != 0) return std::nullopt;
    auto newline = bytes.find('\n', kFileMagic.size());
    if (newline == std::string::npos) return std::nullopt;
    // Parsing without exceptions yields a discarded value on error, which the object check below
    // refuses.
    auto meta = nlohmann::json::parse(bytes.begin() + static_cast<std::ptrdiff_t>(kFileMagic.size()),
                                      bytes.begin() + static_cast<std::ptrdiff_t>(newline), nullptr, false);
    if (!meta.is_object()) return std::nullopt;
    CachedURLResponse entry;
    try {
        entry.url = meta.at("url").get<std::string>();
        entry.statusCode = meta.at("status").get<int>();
        entry.httpVersion = meta.at("version").get<std::string>();
        entry.requestTime = meta.at("requestTime").get<double>();
        entry.responseTime = meta.at("responseTime").get<double>();
        entry.sentWithCookies = meta.at("cookies").get<bool>();
        auto length = meta.at("length").get<std::uint64_t>();
        // A body shorter or longer than recorded, for example a file cut short by a crash, rejects
        // the whole file.
        if (length != bytes.size() - newline - 1) return std::nullopt;
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
    // operator[] yields null for a missing key, and fieldsFromJSON refuses null as not an array.
    auto headers = fieldsFromJSON(meta["headers"]);
    auto vary = fieldsFromJSON(meta["vary"]);
    if (!headers || !vary) return std::nullopt;
    entry.headers = std::move(*headers);
    entry.varyingRequestHeaders = std::move(*vary);
    entry.data = bytes.substr(newline + 1);
    return entry;
}

}  // namespace

HTTPResponsePtr CachedURLResponse::makeResponse() const {
    return std::make_shared<HTTPResponse>(url, statusCode, httpVersion, headers);
}

// An estimate in bytes of URL, body and header text. The entry is immutable, so the cost added in
// keepInMemory equals the cost subtracted in removeFromMemory.
std::uint64_t CachedURLResponse::cost() const {
    std::uint64_t total = url.size() + data.size();
    for (const auto& [name, value] : headers.fields()) total += name.size() + value.size();
    return total;
}

// An empty path or zero disk capacity keeps replies in memory only. Only a non-empty unusable path
// is logged.
URLCache::URLCache(std::uint64_t memoryCapacity, std::uint64_t diskCapacity, std::string diskPath)
    : memoryCapacity_(memoryCapacity), diskCapacity_(diskCapacity), diskPath_(std::move(diskPath)),
      usesDisk_(isPlainName(diskPath_) && diskCapacity_ > 0), clock_(wallClock) {
    if (!diskPath_.empty() && !isPlainName(diskPath_)) {
        logFormat(LogLevel::Error, "Reply cache folder \"{}\" is not a plain name; replies are kept in memory only", diskPath_);
    }
}

std::shared_ptr<URLCache> URLCache::shared() {
    // 512 KiB in memory and 10 MiB on disk, under the caches folder's "URLCache".
    static auto cache = std::make_shared<URLCache>(512 * 1024, 10 * 1024 * 1024, std::string("URLCache"));
    return cache;
}

std::filesystem::path URLCache::diskDirectory() const {
    std::lock_guard lock(mutex_);
    // Loading the index lazily changes state, hence the const_cast. The path stays empty when disk
    // use is off or the folder could not be made.
    const_cast<URLCache*>(this)->loadDiskIndex();
    return directory_;
}

std::uint64_t URLCache::currentMemoryUsage() const {
    std::lock_guard lock(mutex_);
    return memoryUsage_;
}

std::uint64_t URLCache::currentDiskUsage() const {
    std::lock_guard lock(mutex_);
    const_cast<URLCache*>(this)->loadDiskIndex();
    return diskUsage_;
}

void URLCache::setClock(Clock clock) {
    std::lock_guard lock(mutex_);
    clock_ = clock ? std::move(clock) : Clock(wallClock);
}

// Takes the mutex, so it must not be called while mutex_ is held; decisionForRequest calls it
// after releasing the lock.
double URLCache::now() const {
    std::lock_guard lock(mutex_);
    return clock_();
}

URLCache::Decision URLCache::decisionForRequest(const URLRequest& request) {
    Decision decision;
    decision.request = request;
    {
        std::lock_guard lock(mutex_);
        // Copied before anything else, so replyArrived can tell whether cookie replies were purged
        // while this request was in flight.
        decision.cookieGeneration = cookieGeneration_;
    }
    if (lowercased(request.httpMethod) != "get") return decision;
    // The caller's own validators or ranges ask for something a whole stored reply does not
    // answer, so these requests return before being marked a miss.
    for (const char* field : {"Range", "If-None-Match", "If-Modified-Since", "If-Match", "If-Unmodified-Since", "If-Range"}) {
        if (request.headers.contains(field)) return decision;
    }
    auto requestDirectives = cacheControl(request.headers);
    if (requestDirectives.count("no-store")) return decision;

    decision.kind = Decision::Kind::Miss;
    auto entry = cachedResponseForRequest(request);
    if (!entry) return decision;

    auto responseDirectives = cacheControl(entry->headers);
    double age = currentAge(*entry, now());
    bool mustValidate = responseDirectives.count("no-cache") || requestDirectives.count("no-cache") ||
                        (requestDirectives.empty() && request.headers.value("Pragma") == std::optional<std::string>("no-cache"));
    if (auto found = requestDirectives.find("max-age"); found != requestDirectives.end()) {
        // A malformed limit, or an age above it, forces revalidation. With max-age=0, any age
        // above zero revalidates.
        if (auto limit = deltaSeconds(found->second); !limit || age > *limit) mustValidate = true;
    }
    // Example: a reply with max-age=60 and a current age of 42 is served as Fresh without asking
    // the server.
    if (!mustValidate && age < freshnessLifetime(*entry)) {
        decision.kind = Decision::Kind::Fresh;
        decision.cached = entry;
        return decision;
    }
    // A stale reply without ETag or Last-Modified cannot be revalidated, so the request stays a
    // plain Miss.
    if (!hasValidator(entry->headers)) return decision;
    decision.kind = Decision::Kind::Revalidate;
    decision.cached = entry;
    if (auto tag = entry->headers.value("ETag")) decision.request.setValueForHTTPHeaderField(*tag, "If-None-Match");
    if (auto modified = entry->headers.value("Last-Modified")) {
        decision.request.setValueForHTTPHeaderField(*modified, "If-Modified-Since");
    }
    return decision;
}

// Returns the response and body to deliver. After a 304 for a revalidation, these are the kept
// reply updated with the 304's headers, not the 304 itself.
std::pair<HTTPResponsePtr, std::string> URLCache::replyArrived(const URLRequest& original, const Decision& decision,
                                                               HTTPResponsePtr response, std::string data,
                                                               bool sentWithCookies, double requestTime,
                                                               double responseTime) {
    if (!response) return {std::move(response), std::move(data)};
    const int status = response->statusCode();
    // A change through the URL makes what was kept for it outdated.
    if (isUnsafeMethod(lowercased(original.httpMethod)) && status < 400) {
        removeCachedResponseForRequest(original);
        return {std::move(response), std::move(data)};
    }
    if (decision.kind == Decision::Kind::Bypass) return {std::move(response), std::move(data)};
    // A redirected reply answers another URL; it is not kept under this one.
    if (response->url() != original.url) return {std::move(response), std::move(data)};
    bool keeps = true;
    if (sentWithCookies) {
        // Fetched for a viewer who has signed out since.
        std::lock_guard lock(mutex_);
        keeps = decision.cookieGeneration == cookieGeneration_;
    }

    // The first pass removes every field the 304 names; the second adds its values. Removing
    // inside the adding loop would delete the earlier value of a field the 304 repeats. Length and
    // encoding fields describe the 304's empty body, so the stored ones stay.
    if (status == 304 && decision.kind == Decision::Kind::Revalidate && decision.cached) {
        CachedURLResponse refreshed = *decision.cached;
        for (const auto& [name, value] : response->allHeaderFields().fields()) {
            if (equalsIgnoringCase(name, "Content-Length") || equalsIgnoringCase(name, "Transfer-Encoding") ||
                equalsIgnoringCase(name, "Content-Encoding") || equalsIgnoringCase(name, "Set-Cookie")) {
                continue;
            }
            refreshed.headers.remove(name);
        }
        for (const auto& [name, value] : response->allHeaderFields().fields()) {
            if (equalsIgnoringCase(name, "Content-Length") || equalsIgnoringCase(name, "Transfer-Encoding") ||
                equalsIgnoringCase(name, "Content-Encoding") || equalsIgnoringCase(name, "Set-Cookie")) {
                continue;
            }
            refreshed.headers.add(name, value);
        }
        refreshed.requestTime = requestTime;
        refreshed.responseTime = responseTime;
        // Once a reply was fetched with cookies, it stays marked, so a sign-out still purges it.
        refreshed.sentWithCookies = refreshed.sentWithCookies || sentWithCookies;
        auto delivered = refreshed.makeResponse();
        auto body = refreshed.data;
        // The updated reply is delivered in every branch; only what is kept differs.
        if (!keeps) {
            // The kept reply stays as it was; the next request asks again.
        } else if (cacheControl(refreshed.headers).count("no-store")) {
            removeCachedResponseForRequest(original);
        } else {
            storeCachedResponse(std::move(refreshed));
        }
        return {std::move(delivered), std::move(body)};
    }
    if (status != 200) return {std::move(response), std::move(data)};

    const auto& headers = response->allHeaderFields();
    auto directives = cacheControl(headers);
    auto varying = varyingHeaders(headers, original.headers);
    bool explicitFreshness = directives.count("max-age") || headers.contains("Expires");
    // A reply is kept only with explicit freshness or a validator, and never with "Vary: *" or
    // no-store on either side.
    bool storable = !directives.count("no-store") && !cacheControl(original.headers).count("no-store") && varying &&
                    (explicitFreshness || hasValidator(headers));
    if (!storable || !keeps) {
        // Also drops an older kept reply, so a later request cannot be served what this reply
        // replaced.
        removeCachedResponseForRequest(original);
        return {std::move(response), std::move(data)};
    }
    CachedURLResponse entry;
    entry.url = original.url;
    entry.statusCode = status;
    entry.httpVersion = response->httpVersion();
    entry.headers = headers;
    // Set-Cookie is never replayed from the cache.
    entry.headers.remove("Set-Cookie");
    entry.data = data;
    entry.varyingRequestHeaders = std::move(*varying);
    entry.requestTime = requestTime;
    entry.responseTime = responseTime;
    entry.sentWithCookies = sentWithCookies;
    storeCachedResponse(std::move(entry));
    return {std::move(response), std::move(data)};
}

CachedURLResponsePtr URLCache::cachedResponseForRequest(const URLRequest& request) {
    std::lock_guard lock(mutex_);
    auto entry = lookup(request.url);
    // A Vary mismatch returns nothing but leaves the entry kept.
    if (!entry || !varyMatches(*entry, request.headers)) return nullptr;
    return entry;
}

void URLCache::storeCachedResponse(CachedURLResponse entry) {
    auto shared = std::make_shared<const CachedURLResponse>(std::move(entry));
    std::lock_guard lock(mutex_);
    // Replacing a URL must first drop its old record. keepInMemory would otherwise overwrite the
    // map entry and leave the old recency node and its cost counted.
    removeFromMemory(shared->url);
    keepInMemory(shared);
    writeToDisk(*shared);
}

void URLCache::removeCachedResponseForRequest(const URLRequest& request) {
    std::lock_guard lock(mutex_);
    removeFromMemory(request.url);
    loadDiskIndex();
    removeFromDisk(keyFor(request.url));
}

void URLCache::removeAllCachedResponses() {
    std::lock_guard lock(mutex_);
    memory_.clear();
    memoryRecency_.clear();
    memoryUsage_ = 0;
    loadDiskIndex();
    std::vector<std::string> keys;
    // Keys are copied first because removeFromDisk erases from disk_.
    for (const auto& [key, record] : disk_) keys.push_back(key);
    for (const auto& key : keys) removeFromDisk(key);
}

void URLCache::removeCachedResponsesSentWithCookies() {
    std::lock_guard lock(mutex_);
    // Decisions taken before this call now carry an older generation, so their cookie replies will
    // not be stored.
    ++cookieGeneration_;
    std::vector<std::string> urls;
    for (const auto& [url, record] : memory_) {
        if (record.entry->sentWithCookies) urls.push_back(url);
    }
    for (const auto& url : urls) removeFromMemory(url);
    loadDiskIndex();
    std::vector<std::string> keys;
    for (const auto& [key, record] : disk_) {
        if (record.sentWithCookies) keys.push_back(key);
    }
    for (const auto& key : keys) removeFromDisk(key);
}

CachedURLResponsePtr URLCache::lookup(const std::string& url) {
    if (auto found = memory_.find(url); found != memory_.end()) {
        memoryRecency_.splice(memoryRecency_.begin(), memoryRecency_, found->second.recency);
        // A memory hit also counts as a use of the disk copy, so trimDisk does not evict a reply
        // that is still being served.
        if (auto record = disk_.find(keyFor(url)); record != disk_.end()) record->second.lastUse = ++useCounter_;
        return found->second.entry;
    }
    auto entry = readFromDisk(url);
    // A reply read from disk is promoted to memory. A miss in both tiers returns null.
    if (entry) keepInMemory(entry);
    return entry;
}

void URLCache::keepInMemory(const CachedURLResponsePtr& entry) {
    auto cost = entry->cost();
    // With the shared capacity of 512 KiB, a reply costing over 26214 bytes stays on disk only.
    // Callers make sure the URL is not already in memory_.
    if (cost > memoryCapacity_ / kLargestShare) return;
    memoryRecency_.push_front(entry->url);
    memory_[entry->url] = MemoryRecord{entry, memoryRecency_.begin()};
    memoryUsage_ += cost;
    while (memoryUsage_ > memoryCapacity_ && !memoryRecency_.empty()) removeFromMemory(memoryRecency_.back());
}

void URLCache::removeFromMemory(const std::string& url) {
    auto found = memory_.find(url);
    if (found == memory_.end()) return;
    memoryUsage_ -= found->second.entry->cost();
    memoryRecency_.erase(found->second.recency);
    memory_.erase(found);
}

std::filesystem::path URLCache::fileFor(const std::string& key, bool sentWithCookies) const {
    return directory_ / (key + std::string(sentWithCookies ? kCookieSuffix : kPlainSuffix));
}

void URLCache::loadDiskIndex() {
    // Runs once even when the folder cannot be made. directory_ then stays empty, and writeToDisk
    // keeps nothing.
    if (diskIndexLoaded_ || !usesDisk_) return;
    diskIndexLoaded_ = true;
    auto folder = cachesDirectory() / diskPath_;
    if (!ensurePrivateDirectory(folder)) return;
    directory_ = folder;
    struct Found {
        std::string key;
        DiskRecord record;
        std::filesystem::file_time_type written;
    };
    std::vector<Found> found;
    std::error_code error;
    for (const auto& item : std::filesystem::directory_iterator(folder, error)) {
        auto name = item.path().filename().string();
        auto dot = name.find('.');
        // Only names of 16 characters before the first dot are cache files, matching keyFor's
        // output.
        if (dot != 16 || !item.is_regular_file(error)) continue;
        auto suffix = std::string_view(name).substr(dot);
        if (suffix != kPlainSuffix && suffix != kCookieSuffix) continue;
        Found file{name.substr(0, dot), DiskRecord{item.file_size(error), 0, suffix == kCookieSuffix},
                   item.last_write_time(error)};
        if (error) continue;
        auto same = std::find_if(found.begin(), found.end(), [&](const Found& other) { return other.key == file.key; });
        if (same != found.end()) {
            // Both kinds for one URL: the older one is left from an interrupted replacement.
            if (same->written <= file.written) {
                std::filesystem::remove(fileFor(same->key, same->record.sentWithCookies), error);
                *same = file;
            } else {
                std::filesystem::remove(fileFor(file.key, file.record.sentWithCookies), error);
            }
            continue;
        }
        found.push_back(std::move(file));
    }
    // Files are ranked by write time, so the oldest gets the smallest lastUse and trimDisk evicts
    // it first.
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.written < b.written; });
    for (auto& file : found) {
        file.record.lastUse = ++useCounter_;
        diskUsage_ += file.record.size;
        disk_[file.key] = file.record;
    }
    trimDisk();
}

void URLCache::writeToDisk(const CachedURLResponse& entry) {
    loadDiskIndex();
    if (directory_.empty()) return;
    auto key = keyFor(entry.url);
    auto bytes = encode(entry);
    // Removing first deletes a file with the other suffix and takes its size out of the usage.
    // When the new reply is then too large, the old one is gone as well.
    removeFromDisk(key);
    // With the shared capacity of 10 MiB, the limit is 524288 bytes of encoded file.
    if (bytes.size() > diskCapacity_ / kLargestShare) return;
    std::error_code error;
    // Unsynced: a reply torn by a crash fails its length check when read and is dropped.
    if (!writeFileAtomically(fileFor(key, entry.sentWithCookies), bytes,
                             std::filesystem::perms::owner_read | std::filesystem::perms::owner_write, &error,
                             FileDurability::Unsynced)) {
        logFormat(LogLevel::Warning, "A reply could not be kept on disk: {}", error.message());
        return;
    }
    disk_[key] = DiskRecord{bytes.size(), ++useCounter_, entry.sentWithCookies};
    diskUsage_ += bytes.size();
    trimDisk();
}

CachedURLResponsePtr URLCache::readFromDisk(const std::string& url) {
    loadDiskIndex();
    auto key = keyFor(url);
    auto record = disk_.find(key);
    if (record == disk_.end()) return nullptr;
    // The read is limited to the disk capacity and refuses a symbolic link.
    auto contents = readWholeFile(fileFor(key, record->second.sentWithCookies), diskCapacity_, FileLinkPolicy::Refuse);
    std::optional<CachedURLResponse> entry;
    if (contents.isRead()) entry = decode(contents.bytes);
    if (!entry) {
        // A file that vanished is dropped from the index without a warning.
        if (contents.status != FileReadStatus::Missing) logFormat(LogLevel::Warning, "A kept reply could not be read; removed");
        removeFromDisk(key);
        return nullptr;
    }
    // Another URL with the same hash.
    if (entry->url != url) return nullptr;
    record->second.lastUse = ++useCounter_;
    return std::make_shared<const CachedURLResponse>(std::move(*entry));
}

void URLCache::removeFromDisk(const std::string& key) {
    auto found = disk_.find(key);
    if (found == disk_.end()) return;
    std::error_code error;
    std::filesystem::remove(fileFor(key, found->second.sentWithCookies), error);
    // The size is taken off the usage even when the file could not be removed.
    diskUsage_ -= found->second.size;
    disk_.erase(found);
}

void URLCache::trimDisk() {
    // Each round scans every record for the smallest lastUse and evicts it, until usage fits the
    // capacity.
    while (diskUsage_ > diskCapacity_ && !disk_.empty()) {
        auto oldest = std::min_element(disk_.begin(), disk_.end(),
                                       [](const auto& a, const auto& b) { return a.second.lastUse < b.second.lastUse; });
        removeFromDisk(oldest->first);
    }
}

}  // namespace platform::net
