// The reply cache's own rules, without a network: freshness from the reply's headers, what is
// kept, the capacity of each store, the disk store across instances, and emptying by cookies.

#include "Platform/Net/URLCache.hpp"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "Platform/Foundation/FileLocations.hpp"

namespace platform::net {
namespace {

using Kind = URLCache::Decision::Kind;

constexpr double kStart = 1'800'000'000;  // a fixed wall-clock instant
constexpr const char* kStartDate = "Fri, 15 Jan 2027 08:00:00 GMT";

// A GET with no header fields and no body.
URLRequest get(const std::string& url) { return URLRequest{url, "GET", {}, std::nullopt}; }

HTTPResponsePtr reply(const std::string& url, int status, HTTPHeaders headers) {
    return std::make_shared<HTTPResponse>(url, status, "1.1", std::move(headers));
}

class URLCacheTest : public ::testing::Test {
protected:
    // Deletes the disk folder that makeCache uses by default, so no test sees entries an earlier
    // test stored; the error code absorbs a folder that does not exist.
    void SetUp() override {
        std::error_code ignored;
        std::filesystem::remove_all(cachesDirectory() / "url-cache-test", ignored);
    }
    // The clock reads now at each call, so a test moves the cache's time by assigning now, even
    // after the cache exists.
    std::shared_ptr<URLCache> makeCache(std::uint64_t memory, std::uint64_t disk, std::string path = "url-cache-test") {
        auto cache = std::make_shared<URLCache>(memory, disk, std::move(path));
        cache->setClock([this] { return now; });
        return cache;
    }
    // Sends a GET through the cache's decision as a data task would and gives what is delivered.
    std::pair<HTTPResponsePtr, std::string> fetch(URLCache& cache, const URLRequest& request, int status,
                                                  HTTPHeaders headers, std::string body, bool cookies = false) {
        auto decision = cache.decisionForRequest(request);
        lastKind = decision.kind;
        lastSent = decision.request;
        if (decision.kind == Kind::Fresh) return {decision.cached->makeResponse(), decision.cached->data};
        return cache.replyArrived(request, decision, reply(request.url, status, std::move(headers)), std::move(body),
                                  cookies, now, now);
    }

    // Every test starts at kStart and advances this value to age entries.
    double now = kStart;
    Kind lastKind = Kind::Bypass;
    URLRequest lastSent;
};

TEST_F(URLCacheTest, FreshnessComesFromTheReplysHeaders) {
    struct Case {
        const char* name;
        HTTPHeaders headers;
        double freshFor;  // reused before this many seconds have passed, asked again after
    };
    // Worked: max-age 10 wins over an Expires an hour later, Expires two minutes after Date gives
    // 120, max-age 100 less Age 70 leaves 30, and a Last-Modified an hour before Date gives 3600 /
    // 10 = 360.
    const Case cases[] = {
        {"max-age", {{"Cache-Control", "public, max-age=60"}, {"ETag", "\"a\""}}, 60},
        {"max-age over Expires", {{"Cache-Control", "max-age=10"}, {"Expires", "Fri, 15 Jan 2027 09:00:00 GMT"}, {"Date", kStartDate}}, 10},
        {"Expires minus Date", {{"Expires", "Fri, 15 Jan 2027 08:02:00 GMT"}, {"Date", kStartDate}}, 120},
        {"Age counts", {{"Cache-Control", "max-age=100"}, {"Age", "70"}}, 30},
        {"a tenth of the age of Last-Modified", {{"Last-Modified", "Fri, 15 Jan 2027 07:00:00 GMT"}, {"Date", kStartDate}}, 360},
    };
    // Each case stores body at kStart and must be served it as Fresh one second before freshFor
    // runs out. One second after, the decision must no longer be Fresh.
    for (const auto& item : cases) {
        SCOPED_TRACE(item.name);
        now = kStart;
        // A new cache per case with no disk capacity, so no entry carries over from an earlier
        // case.
        auto cache = makeCache(1 << 20, 0, "");
        auto url = std::string("http://127.0.0.1/fresh");
        fetch(*cache, get(url), 200, item.headers, "body");
        now = kStart + item.freshFor - 1;
        auto [response, body] = fetch(*cache, get(url), 200, item.headers, "new");
        EXPECT_EQ(lastKind, Kind::Fresh);
        EXPECT_EQ(body, "body");
        now = kStart + item.freshFor + 1;
        fetch(*cache, get(url), 200, item.headers, "new");
        EXPECT_NE(lastKind, Kind::Fresh);
    }
}

// No case may store anything in either store. A 203 is not kept even with max-age, a POST is not
// kept, and Vary: * could never match a later request.
TEST_F(URLCacheTest, WhatIsNeverKeptOrReused) {
    struct Case {
        const char* name;
        URLRequest request;
        int status;
        HTTPHeaders headers;
    };
    const std::string url = "http://127.0.0.1/kept";
    const Case cases[] = {
        {"no-store", get(url), 200, {{"Cache-Control", "no-store, max-age=60"}}},
        {"asked not to store", URLRequest{url, "GET", {{"Cache-Control", "no-store"}}, std::nullopt}, 200, {{"Cache-Control", "max-age=60"}}},
        {"no freshness and no validator", get(url), 200, {{"Content-Type", "text/plain"}}},
        {"not 200", get(url), 203, {{"Cache-Control", "max-age=60"}}},
        {"not a GET", URLRequest{url, "POST", {}, std::string("x")}, 200, {{"Cache-Control", "max-age=60"}}},
        {"Vary: *", get(url), 200, {{"Cache-Control", "max-age=60"}, {"Vary", "*"}}},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.name);
        auto cache = makeCache(1 << 20, 1 << 20);
        fetch(*cache, item.request, item.status, item.headers, "body");
        // Looked up with a plain GET, since some cases stored under a different request.
        EXPECT_FALSE(cache->cachedResponseForRequest(get(url)));
        EXPECT_EQ(cache->currentDiskUsage(), 0u);
    }
}

// After 61 seconds, max-age 60 has run out, so the cache revalidates using both kept validators.
// The 304 then delivers the kept body as a 200 that carries the 304's fields.
TEST_F(URLCacheTest, AStaleReplyIsAskedForAgainAndA304DeliversIt) {
    auto cache = makeCache(1 << 20, 1 << 20);
    const std::string url = "http://127.0.0.1/doc";
    fetch(*cache, get(url), 200, {{"Cache-Control", "max-age=60"}, {"ETag", "\"v1\""},
                                  {"Last-Modified", "Fri, 15 Jan 2027 07:00:00 GMT"}, {"Set-Cookie", "s=1"}}, "document");
    now += 61;
    auto [response, body] = fetch(*cache, get(url), 304, {{"Cache-Control", "max-age=120"}, {"ETag", "\"v1\""}}, "");
    EXPECT_EQ(lastKind, Kind::Revalidate);
    EXPECT_EQ(lastSent.valueForHTTPHeaderField("If-None-Match"), "\"v1\"");
    EXPECT_EQ(lastSent.valueForHTTPHeaderField("If-Modified-Since"), "Fri, 15 Jan 2027 07:00:00 GMT");
    EXPECT_EQ(response->statusCode(), 200);
    EXPECT_EQ(body, "document");
    EXPECT_EQ(response->valueForHTTPHeaderField("Cache-Control"), "max-age=120") << "the 304's fields replace the kept ones";
    EXPECT_FALSE(response->valueForHTTPHeaderField("Set-Cookie")) << "cookies are never kept";

    // 100 seconds after the 304 is within its max-age of 120, so nothing goes out.
    now += 100;
    fetch(*cache, get(url), 200, {}, "unused");
    EXPECT_EQ(lastKind, Kind::Fresh) << "the 304 made it fresh again for its new max-age";

    // no-cache: kept, but asked about every time.
    fetch(*cache, get(url + "?n"), 200, {{"Cache-Control", "no-cache"}, {"ETag", "\"n\""}}, "n");
    // The second request revalidates at once, although no time has passed.
    fetch(*cache, get(url + "?n"), 304, {{"ETag", "\"n\""}}, "");
    EXPECT_EQ(lastKind, Kind::Revalidate);
    // A new 200 replaces what was kept.
    now += 1000;
    // After 1000 more seconds the entry is stale, so this request goes out and its 200 replaces
    // the kept body.
    fetch(*cache, get(url), 200, {{"Cache-Control", "max-age=60"}, {"ETag", "\"v2\""}}, "changed");
    EXPECT_EQ(cache->cachedResponseForRequest(get(url))->data, "changed");
}

// The caller's If-None-Match goes out untouched as a Bypass. A request no-cache forces
// revalidation of an entry still fresh for 600 seconds, and a POST to the same URL drops the
// entry.
TEST_F(URLCacheTest, ConditionsOfTheCallerAndRequestDirectivesAreHonoured) {
    auto cache = makeCache(1 << 20, 0, "");
    const std::string url = "http://127.0.0.1/doc";
    fetch(*cache, get(url), 200, {{"Cache-Control", "max-age=600"}, {"ETag", "\"v1\""}}, "document");
    fetch(*cache, URLRequest{url, "GET", {{"If-None-Match", "\"v0\""}}, std::nullopt}, 200, {}, "");
    EXPECT_EQ(lastKind, Kind::Bypass) << "the caller's own condition goes out as it is";
    fetch(*cache, URLRequest{url, "GET", {{"Cache-Control", "no-cache"}}, std::nullopt}, 304, {}, "");
    EXPECT_EQ(lastKind, Kind::Revalidate);
    // A change through the URL makes the kept reply outdated.
    fetch(*cache, URLRequest{url, "POST", {}, std::string("x")}, 200, {}, "");
    EXPECT_FALSE(cache->cachedResponseForRequest(get(url)));
}

// The entry matches only requests whose Accept-Language equals that of the request it was fetched
// with.
TEST_F(URLCacheTest, VaryKeepsRepliesApartByTheNamedFields) {
    auto cache = makeCache(1 << 20, 0, "");
    const std::string url = "http://127.0.0.1/lang";
    URLRequest english{url, "GET", {{"Accept-Language", "en"}}, std::nullopt};
    URLRequest spanish{url, "GET", {{"Accept-Language", "es"}}, std::nullopt};
    fetch(*cache, english, 200, {{"Cache-Control", "max-age=60"}, {"Vary", "Accept-Language"}}, "hello");
    EXPECT_TRUE(cache->cachedResponseForRequest(english));
    EXPECT_FALSE(cache->cachedResponseForRequest(spanish));
}

TEST_F(URLCacheTest, EachStoreKeepsItsMostRecentRepliesWithinItsCapacity) {
    // Entries of under 1 KiB; each store holds a score of them (a reply may take a twentieth).
    const std::uint64_t capacity = 20 * 1024;
    // Twenty entries of under 1024 bytes fit in 20480, so storing 40 forces eviction in both
    // stores.
    auto cache = makeCache(capacity, capacity);
    auto store = [&](int index) {
        fetch(*cache, get("http://127.0.0.1/item/" + std::to_string(index)), 200, {{"Cache-Control", "max-age=600"}},
              std::string(700, 'x'));
    };
    for (int index = 0; index < 40; ++index) {
        store(index);
        // Used again: the first one stays the most recent in memory and on disk.
        ASSERT_TRUE(cache->cachedResponseForRequest(get("http://127.0.0.1/item/0")));
    }
    EXPECT_LE(cache->currentMemoryUsage(), capacity);
    EXPECT_LE(cache->currentDiskUsage(), capacity);
    // Disk usage above half the capacity shows the disk store still holds many entries after
    // evicting.
    EXPECT_GT(cache->currentDiskUsage(), capacity / 2);
    EXPECT_TRUE(cache->cachedResponseForRequest(get("http://127.0.0.1/item/0")));
    EXPECT_TRUE(cache->cachedResponseForRequest(get("http://127.0.0.1/item/39")));
    EXPECT_FALSE(cache->cachedResponseForRequest(get("http://127.0.0.1/item/1"))) << "the least recently used went first";

    // Too large for a twentieth of the store: not kept at all.
    fetch(*cache, get("http://127.0.0.1/large"), 200, {{"Cache-Control", "max-age=600"}}, std::string(5000, 'x'));
    // 5000 bytes is more than 20480 / 20 = 1024.
    EXPECT_FALSE(cache->cachedResponseForRequest(get("http://127.0.0.1/large")));

    // The files on disk stay within the capacity and are named by hash only.
    std::uint64_t onDisk = 0;
    for (const auto& file : std::filesystem::directory_iterator(cache->diskDirectory())) {
        onDisk += file.file_size();
        // A file name must not contain the URL's path, which here includes item.
        EXPECT_EQ(file.path().filename().string().find("item"), std::string::npos);
    }
    EXPECT_LE(onDisk, capacity);
}

// The entry must come back, with its exact bytes and ETag, in a new cache on the same folder. A
// file cut to half its size fails to read and is deleted.
TEST_F(URLCacheTest, TheDiskStoreOutlivesTheCacheAndDropsBrokenFiles) {
    const std::string url = "http://127.0.0.1/persist";
    {
        auto cache = makeCache(1 << 20, 1 << 20);
        // The explicit length 8 keeps the NUL byte and the bytes after it, where a plain literal
        // would end.
        fetch(*cache, get(url), 200, {{"Cache-Control", "max-age=600"}, {"ETag", "\"p\""}}, std::string("bytes\0\n\xff", 8));
        fetch(*cache, get(url + "?broken"), 200, {{"Cache-Control", "max-age=600"}}, "to be broken");
    }
    auto folder = cachesDirectory() / "url-cache-test";
    for (const auto& file : std::filesystem::directory_iterator(folder)) {
        std::ifstream in(file.path(), std::ios::binary);
        std::string contents((std::istreambuf_iterator<char>(in)), {});
        // The search relies on the body being stored as plain bytes inside the entry's file.
        if (contents.find("to be broken") != std::string::npos) {
            // Keeping only the first half leaves the entry's file incomplete.
            std::ofstream(file.path(), std::ios::binary | std::ios::trunc) << contents.substr(0, contents.size() / 2);
        }
    }
    auto cache = makeCache(1 << 20, 1 << 20);
    auto kept = cache->cachedResponseForRequest(get(url));
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->data, std::string("bytes\0\n\xff", 8));
    EXPECT_EQ(kept->headers.value("ETag"), "\"p\"");
    // Ten seconds after the first cache's fetch is still within max-age 600, because freshness
    // counts from the stored fetch time and not from when this cache read the file.
    now += 10;
    fetch(*cache, get(url), 200, {}, "");
    EXPECT_EQ(lastKind, Kind::Fresh) << "freshness counts from when it was fetched";
    EXPECT_FALSE(cache->cachedResponseForRequest(get(url + "?broken")));
    // One file is left, the intact entry.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1) << "the broken file is removed";
}

// Removal drops only replies marked as sent with cookies and reaches the disk store. A reply to a
// request decided before the removal is delivered but not kept.
TEST_F(URLCacheTest, EmptyingByCookiesLeavesTheRestAndWinsOverLateReplies) {
    const std::string shared = "http://127.0.0.1/shared";
    const std::string personal = "http://127.0.0.1/personal";
    const HTTPHeaders headers{{"Cache-Control", "max-age=600"}};
    {
        auto cache = makeCache(1 << 20, 1 << 20);
        fetch(*cache, get(shared), 200, headers, "for everyone");
        // The last argument marks this reply as sent with cookies.
        fetch(*cache, get(personal), 200, headers, "for the viewer", true);
    }
    // A later run: the personal reply is found on disk and removed.
    auto cache = makeCache(1 << 20, 1 << 20);
    ASSERT_TRUE(cache->cachedResponseForRequest(get(personal)));
    // Decided before the removal, as a request still in flight at sign-out would be.
    auto inFlight = cache->decisionForRequest(get(personal + "?late"));
    cache->removeCachedResponsesSentWithCookies();
    EXPECT_TRUE(cache->cachedResponseForRequest(get(shared)));
    EXPECT_FALSE(cache->cachedResponseForRequest(get(personal)));

    // A reply to a request sent with cookies before the sign-out is delivered but not kept.
    auto [response, body] = cache->replyArrived(get(personal + "?late"), inFlight,
                                                reply(personal + "?late", 200, headers), "late", true, now, now);
    EXPECT_EQ(body, "late");
    EXPECT_FALSE(cache->cachedResponseForRequest(get(personal + "?late")));

    // A third cache on the same folder shows that the removal reached the disk.
    auto reopened = makeCache(1 << 20, 1 << 20);
    EXPECT_TRUE(reopened->cachedResponseForRequest(get(shared)));
    EXPECT_FALSE(reopened->cachedResponseForRequest(get(personal)));
}

// Each path climbs out, is absolute, nests or is .., so the disk store is turned off:
// diskDirectory is empty and disk usage stays 0, while memory still serves.
TEST_F(URLCacheTest, AFolderThatIsNotOnePlainNameKeepsRepliesInMemory) {
    for (const char* path : {"../outside", "/tmp/elsewhere", "a/b", ".."}) {
        SCOPED_TRACE(path);
        auto cache = makeCache(1 << 20, 1 << 20, path);
        fetch(*cache, get("http://127.0.0.1/x"), 200, {{"Cache-Control", "max-age=60"}}, "x");
        EXPECT_TRUE(cache->cachedResponseForRequest(get("http://127.0.0.1/x")));
        EXPECT_TRUE(cache->diskDirectory().empty());
        EXPECT_EQ(cache->currentDiskUsage(), 0u);
    }
}

}  // namespace
}  // namespace platform::net
