#pragma once
// A session's reply cache: GET replies with status 200 are kept and reused as HTTP's caching rules
// say for a private cache (Cache-Control max-age, no-store, no-cache; Expires, Date and Age;
// revalidation with ETag or Last-Modified answered by 304), in memory and, when it has a disk
// path, in files under the application's caches folder. Files are named by a hash of the URL and
// hold the URL, which is checked on reading. Each store keeps its least recently used replies
// within its capacity; a reply larger than a twentieth of a store's capacity is not kept in that
// store, so that one large reply cannot flush the rest.
//
// Replies to requests that carried cookies are marked, so that a sign-out can remove what was
// fetched for the viewer (`removeCachedResponsesSentWithCookies`). Set-Cookie fields are never
// kept. Any thread.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "Platform/Net/HTTPResponse.hpp"
#include "Platform/Net/URLRequest.hpp"

namespace platform::net {

// One kept reply with what its freshness is computed from.
struct CachedURLResponse {
    std::string url;
    int statusCode = 200;
    std::string httpVersion = "1.1";
    HTTPHeaders headers;
    std::string data;
    // The request's values of the fields the reply's Vary names (absent fields are not listed).
    HTTPHeaders varyingRequestHeaders;
    // Seconds since the epoch, by the cache's clock: when the request went out and the reply came.
    double requestTime = 0;
    double responseTime = 0;
    bool sentWithCookies = false;

    HTTPResponsePtr makeResponse() const;
    std::uint64_t cost() const;
};

using CachedURLResponsePtr = std::shared_ptr<const CachedURLResponse>;

class URLCache {
public:
    // Seconds since the epoch.
    using Clock = std::function<double()>;

    // `diskPath` is a folder name inside the application's caches folder; empty keeps replies in
    // memory only. A path that is not one plain name is refused (memory only).
    URLCache(std::uint64_t memoryCapacity, std::uint64_t diskCapacity, std::string diskPath);

    // The process-wide cache of sessions made with the default configuration.
    static std::shared_ptr<URLCache> shared();

    std::uint64_t memoryCapacity() const { return memoryCapacity_; }
    std::uint64_t diskCapacity() const { return diskCapacity_; }
    const std::string& diskPath() const { return diskPath_; }
    // The folder of the disk store; empty when replies are kept in memory only.
    std::filesystem::path diskDirectory() const;

    std::uint64_t currentMemoryUsage() const;
    std::uint64_t currentDiskUsage() const;

    // The wall clock by default; tests set their own.
    void setClock(Clock clock);
    double now() const;

    // What a data task does with a request.
    struct Decision {
        enum class Kind {
            // Not the cache's business (not a GET, a range, the caller's own conditions, no-store).
            Bypass,
            Miss,
            // Answer from `cached` without a request.
            Fresh,
            // Send `request`, which asks whether `cached` still holds; a 304 delivers it.
            Revalidate,
        };
        Kind kind = Kind::Bypass;
        CachedURLResponsePtr cached;
        // The request to send (the original one, or with the conditions added).
        URLRequest request;
        // Counts sign-outs: a reply fetched with cookies before one is not kept after it.
        std::uint64_t cookieGeneration = 0;
    };
    Decision decisionForRequest(const URLRequest& request);

    // A reply from the network to `original`, sent after `decision`. Stores, refreshes or removes
    // entries, and returns the reply to deliver: a 304 to a revalidation becomes the kept reply.
    std::pair<HTTPResponsePtr, std::string> replyArrived(const URLRequest& original, const Decision& decision,
                                                         HTTPResponsePtr response, std::string data,
                                                         bool sentWithCookies, double requestTime,
                                                         double responseTime);

    CachedURLResponsePtr cachedResponseForRequest(const URLRequest& request);
    void storeCachedResponse(CachedURLResponse entry);
    void removeCachedResponseForRequest(const URLRequest& request);
    void removeAllCachedResponses();
    // Removes every reply fetched with cookies, in memory and on disk.
    void removeCachedResponsesSentWithCookies();

private:
    struct DiskRecord {
        std::uint64_t size = 0;
        std::uint64_t lastUse = 0;
        bool sentWithCookies = false;
    };
    struct MemoryRecord {
        CachedURLResponsePtr entry;
        std::list<std::string>::iterator recency;
    };

    // All with mutex_ held.
    CachedURLResponsePtr lookup(const std::string& url);
    void keepInMemory(const CachedURLResponsePtr& entry);
    void removeFromMemory(const std::string& url);
    void writeToDisk(const CachedURLResponse& entry);
    CachedURLResponsePtr readFromDisk(const std::string& url);
    void removeFromDisk(const std::string& key);
    void loadDiskIndex();
    void trimDisk();
    std::filesystem::path fileFor(const std::string& key, bool sentWithCookies) const;

    const std::uint64_t memoryCapacity_;
    const std::uint64_t diskCapacity_;
    const std::string diskPath_;
    const bool usesDisk_;

    mutable std::mutex mutex_;
    Clock clock_;
    std::unordered_map<std::string, MemoryRecord> memory_;
    std::list<std::string> memoryRecency_;  // most recent first
    std::uint64_t memoryUsage_ = 0;
    bool diskIndexLoaded_ = false;
    std::filesystem::path directory_;
    std::map<std::string, DiskRecord> disk_;  // by the URL's hash
    std::uint64_t diskUsage_ = 0;
    std::uint64_t useCounter_ = 0;
    std::uint64_t cookieGeneration_ = 0;
};

using URLCachePtr = std::shared_ptr<URLCache>;

}  // namespace platform::net
