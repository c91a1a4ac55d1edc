/*
 * Checks the cookie jar on one thread: it stores cookies from Set-Cookie reply headers, builds the
 * Cookie request header, replaces or removes cookies by name, and saves to and reloads from a
 * file. Other tests cover broken or planted files, the accept policy and the limits per domain and
 * for the whole jar. Two helpers build reply headers and list cookie names in the jar's order. The
 * fixture deletes its file in the data directory before and after each test, so no test sees a jar
 * left by another test.
 */
#include "Platform/Net/CookieJar.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

#include <fmt/format.h>

#include <gtest/gtest.h>

#include "Platform/Foundation/FileLocations.hpp"

namespace platform::net {
namespace {

// Each value becomes its own Set-Cookie header, in the order given.
HTTPHeaders setCookies(std::initializer_list<const char*> values) {
    HTTPHeaders headers;
    for (const char* value : values) headers.add("Set-Cookie", value);
    return headers;
}

// Keeps the order of cookies(), so tests can check both which cookies are stored and in what
// order.
std::vector<std::string> names(const std::vector<HTTPCookiePtr>& cookies) {
    std::vector<std::string> result;
    for (const auto& cookie : cookies) result.push_back(cookie->name());
    return result;
}

class CookieJarTests : public ::testing::Test {
protected:
    // SetUp removes any file left by an earlier run, so every persistent jar starts empty.
    std::filesystem::path file = platform::dataDirectory() / "CookieJarTests.json";
    void SetUp() override { std::filesystem::remove(file); }
    void TearDown() override { std::filesystem::remove(file); }
};

TEST_F(CookieJarTests, StoresRepliesCookiesAndSendsThemBackLongestPathFirst) {
    auto jar = CookieJar::makeInMemory();
    // The reply comes from /api/x, but each cookie sets its own Path, so that path decides where
    // it is sent.
    jar->setCookiesFromResponseHeaders(setCookies({"a=1; Path=/", "b=2; Path=/api", "c=3; Path=/other"}),
                                       "http://127.0.0.1:9/api/x");
    // Path /api/list matches a (/) and b (/api) but not c (/other); b has the longer path, so it
    // comes first.
    EXPECT_EQ(jar->cookieHeaderForURL("http://127.0.0.1:9/api/list"), "b=2; a=1");
    EXPECT_EQ(jar->cookieHeaderForURL("http://127.0.0.1:9/other"), "c=3; a=1");
    EXPECT_FALSE(jar->cookieHeaderForURL("http://localhost:9/api"));
    // cookies() lists cookies in the order they were stored, not by path length.
    EXPECT_EQ(names(jar->cookies()), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(CookieJarTests, ANewerCookieReplacesItsNamesakeInPlaceAndAnExpiredOneRemovesIt) {
    auto jar = CookieJar::makeInMemory();
    jar->setCookiesFromResponseHeaders(setCookies({"a=1", "b=2"}), "http://example.com/");
    jar->setCookiesFromResponseHeaders(setCookies({"a=changed"}), "http://example.com/");
    // The replaced a keeps its first place instead of moving behind b.
    EXPECT_EQ(names(jar->cookies()), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(jar->cookies().front()->value(), "changed");
    // Max-Age=0 makes the incoming a already expired, and this removes the stored a instead of
    // storing the new one.
    jar->setCookiesFromResponseHeaders(setCookies({"a=gone; Max-Age=0"}), "http://example.com/");
    EXPECT_EQ(names(jar->cookies()), (std::vector<std::string>{"b"}));
}

TEST_F(CookieJarTests, PersistentCookiesSurviveInAPrivateFileAndSessionCookiesDoNot) {
    {
        auto jar = CookieJar::makePersistent(file);
        // kept has a lifetime, session has none, and old has a negative Max-Age so it is expired
        // at once; the jar goes out of scope before the file is checked and reopened.
        jar->setCookiesFromResponseHeaders(setCookies({"kept=1; Max-Age=3600", "session=2", "old=3; Max-Age=-1"}),
                                           "http://example.com/");
    }
    struct stat status {};
    ASSERT_EQ(stat(file.c_str(), &status), 0);
    // Only the owner may read or write the file: mode 0600.
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    auto reopened = CookieJar::makePersistent(file);
    // Only the cookie with a future expiry comes back; the session cookie and the expired cookie
    // are gone.
    EXPECT_EQ(names(reopened->cookies()), (std::vector<std::string>{"kept"}));
    EXPECT_EQ(reopened->cookieHeaderForURL("http://example.com/"), "kept=1");
}

TEST_F(CookieJarTests, ABrokenFileGivesAnEmptyJar) {
    // Three broken forms: text that is not JSON, a cookies field that is not an array, and entries
    // that have the wrong type or no fields.
    for (const char* contents : {"not json", "{\"cookies\": 5}", "{\"cookies\": [{\"name\": 5}, {}]}"}) {
        SCOPED_TRACE(contents);
        // The temporary stream overwrites the file and closes it before the jar opens it.
        std::ofstream(file) << contents;
        EXPECT_TRUE(CookieJar::makePersistent(file)->cookies().empty());
    }
}

TEST_F(CookieJarTests, AnUnreadableFileIsKeptAsideAndNotOverwritten) {
    // A folder of its own, named with the process id, so the listing below holds only the jar's
    // files.
    auto folder = std::filesystem::temp_directory_path() / ("nqv-cookie-aside-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    auto broken = folder / "Cookies.json";
    std::ofstream(broken) << "{\"cookies\": 5}";
    auto jar = CookieJar::makePersistent(broken);
    EXPECT_TRUE(jar->cookies().empty());
    // Saving after a broken load must write a new Cookies.json and keep the old bytes in a
    // separate file.
    jar->setCookiesFromResponseHeaders(setCookies({"kept=1; Max-Age=3600"}), "http://example.com/");
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0], "Cookies.json");
    // rfind with position 0 only finds a match at the start, so this checks the name begins with
    // the corrupt prefix.
    EXPECT_EQ(names[1].rfind("Cookies.json.corrupt-", 0), 0u) << names[1];
    std::ifstream stream(folder / names[1]);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(stream), {}), "{\"cookies\": 5}");
    std::filesystem::remove_all(folder);
}

TEST_F(CookieJarTests, ALinkPlantedBesideTheFileDoesNotRedirectTheSave) {
    // A file outside the jar with mode 0604. A symlink to it at the jar file's name plus .tmp must
    // not let the save change its contents or mode.
    auto outside = file.parent_path() / "CookieJarTests-outside";
    std::ofstream(outside) << "not the jar's";
    std::filesystem::permissions(outside, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                              std::filesystem::perms::others_read);
    auto temporary = file;
    temporary += ".tmp";
    std::filesystem::create_symlink(outside, temporary);
    auto jar = CookieJar::makePersistent(file);
    jar->setCookiesFromResponseHeaders(setCookies({"kept=1; Max-Age=3600"}), "http://example.com/");
    std::ifstream stream(outside);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(stream), {}), "not the jar's");
    struct stat status {};
    ASSERT_EQ(stat(outside.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0604u);
    // The save still reaches the real file, because a fresh jar reads kept=1 back.
    EXPECT_EQ(CookieJar::makePersistent(file)->cookieHeaderForURL("http://example.com/"), "kept=1");
    // remove deletes the link itself, not the file it points to.
    std::filesystem::remove(temporary);
    std::filesystem::remove(outside);
}

TEST_F(CookieJarTests, AcceptPolicy) {
    auto jar = CookieJar::makeInMemory();
    jar->setCookiesFromResponseHeaders(setCookies({"page=1"}), "http://ads.example.net/", "http://www.example.com/");
    EXPECT_TRUE(jar->cookies().empty());
    // static.example.com inside an example.com page is kept, and so is a reply with no page URL.
    // Under Never, even a first-party reply is refused.
    jar->setCookiesFromResponseHeaders(setCookies({"own=1"}), "http://static.example.com/", "http://example.com/");
    jar->setCookiesFromResponseHeaders(setCookies({"api=1"}), "http://ads.example.net/");
    EXPECT_EQ(names(jar->cookies()), (std::vector<std::string>{"own", "api"}));
    jar->setCookieAcceptPolicy(CookieAcceptPolicy::Never);
    jar->setCookiesFromResponseHeaders(setCookies({"never=1"}), "http://example.com/");
    EXPECT_EQ(jar->cookies().size(), 2u);
}

TEST_F(CookieJarTests, OneReplyCannotFloodTheJarOrLaterRequests) {
    HTTPHeaders flood;
    // 5000 cookies for one domain in a single reply.
    for (int i = 0; i < 5000; ++i) flood.add("Set-Cookie", fmt::format("c{}=value-of-cookie-{}", i, i));
    auto jar = CookieJar::makeInMemory();
    jar->setCookiesFromResponseHeaders(flood, "http://example.com/");
    auto cookies = jar->cookies();
    // The size and the names c4950 to c4999 together show the limit is 50 here and the newest 50
    // stay.
    ASSERT_EQ(cookies.size(), CookieJar::kMaximumCookiesPerDomain);
    // The newest stay.
    EXPECT_EQ(cookies.front()->name(), "c4950");
    EXPECT_EQ(cookies.back()->name(), "c4999");
    // 50 cookies of 26 characters each, joined by 49 "; ", give 1398 bytes, which is under the
    // bound.
    EXPECT_LT(jar->cookieHeaderForURL("http://example.com/")->size(), 2000u);
}

TEST_F(CookieJarTests, TheLeastRecentlyUsedCookieOfADomainGoesFirst) {
    auto jar = CookieJar::makeInMemory();
    HTTPHeaders first;
    // 25 cookies under /used and 25 under /idle make exactly 50, the per-domain limit.
    for (int i = 0; i < 25; ++i) first.add("Set-Cookie", fmt::format("used{}=1; Path=/used", i));
    for (int i = 0; i < 25; ++i) first.add("Set-Cookie", fmt::format("idle{}=1; Path=/idle", i));
    jar->setCookiesFromResponseHeaders(first, "http://example.com/");
    // Sending the older ones makes them recent.
    EXPECT_TRUE(jar->cookieHeaderForURL("http://example.com/used"));
    HTTPHeaders second;
    for (int i = 0; i < 10; ++i) second.add("Set-Cookie", fmt::format("new{}=1", i));
    // 10 new cookies make 60, so 10 must go, all of them idle: 25 used, 15 idle and 10 new stay.
    jar->setCookiesFromResponseHeaders(second, "http://example.com/");
    auto kept = names(jar->cookies());
    ASSERT_EQ(kept.size(), CookieJar::kMaximumCookiesPerDomain);
    EXPECT_EQ(std::count_if(kept.begin(), kept.end(), [](const std::string& name) { return name.starts_with("used"); }), 25);
    EXPECT_EQ(std::count_if(kept.begin(), kept.end(), [](const std::string& name) { return name.starts_with("idle"); }), 15);
    EXPECT_EQ(std::count_if(kept.begin(), kept.end(), [](const std::string& name) { return name.starts_with("new"); }), 10);
    // Replacing a cookie is a use too: the next one goes instead.
    jar->setCookiesFromResponseHeaders(setCookies({"idle10=2; Path=/idle", "newer=1"}), "http://example.com/");
    kept = names(jar->cookies());
    EXPECT_NE(std::find(kept.begin(), kept.end(), "idle10"), kept.end());
    EXPECT_EQ(std::find(kept.begin(), kept.end(), "idle11"), kept.end());
    EXPECT_NE(std::find(kept.begin(), kept.end(), "newer"), kept.end());
}

TEST_F(CookieJarTests, TheWholeJarIsBoundedAcrossDomains) {
    auto jar = CookieJar::makeInMemory();
    // Two more domains than the jar holds at full per-domain quota. Filling each domain in turn
    // pushes the oldest domains out completely.
    constexpr std::size_t kDomains = CookieJar::kMaximumCookies / CookieJar::kMaximumCookiesPerDomain + 2;
    for (std::size_t domain = 0; domain < kDomains; ++domain) {
        HTTPHeaders headers;
        for (std::size_t i = 0; i < CookieJar::kMaximumCookiesPerDomain; ++i) headers.add("Set-Cookie", fmt::format("c{}=1", i));
        jar->setCookiesFromResponseHeaders(headers, fmt::format("http://host{}.example/", domain));
    }
    EXPECT_EQ(jar->cookies().size(), CookieJar::kMaximumCookies);
    EXPECT_FALSE(jar->cookieHeaderForURL("http://host0.example/"));
    EXPECT_FALSE(jar->cookieHeaderForURL("http://host1.example/"));
    // The last domain filled keeps its full per-domain quota.
    EXPECT_EQ(jar->cookiesForURL(fmt::format("http://host{}.example/", kDomains - 1)).size(),
              CookieJar::kMaximumCookiesPerDomain);
}

}  // namespace
}  // namespace platform::net
