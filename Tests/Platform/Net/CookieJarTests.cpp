#include "Platform/Net/CookieJar.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

#include <gtest/gtest.h>

#include "Platform/Foundation/FileLocations.hpp"

namespace platform::net {
namespace {

HTTPHeaders setCookies(std::initializer_list<const char*> values) {
    HTTPHeaders headers;
    for (const char* value : values) headers.add("Set-Cookie", value);
    return headers;
}

std::vector<std::string> names(const std::vector<HTTPCookiePtr>& cookies) {
    std::vector<std::string> result;
    for (const auto& cookie : cookies) result.push_back(cookie->name());
    return result;
}

class CookieJarTests : public ::testing::Test {
protected:
    std::filesystem::path file = platform::dataDirectory() / "CookieJarTests.json";
    void SetUp() override { std::filesystem::remove(file); }
    void TearDown() override { std::filesystem::remove(file); }
};

TEST_F(CookieJarTests, StoresRepliesCookiesAndSendsThemBackLongestPathFirst) {
    auto jar = CookieJar::makeInMemory();
    jar->setCookiesFromResponseHeaders(setCookies({"a=1; Path=/", "b=2; Path=/api", "c=3; Path=/other"}),
                                       "http://127.0.0.1:9/api/x");
    EXPECT_EQ(jar->cookieHeaderForURL("http://127.0.0.1:9/api/list"), "b=2; a=1");
    EXPECT_EQ(jar->cookieHeaderForURL("http://127.0.0.1:9/other"), "c=3; a=1");
    EXPECT_FALSE(jar->cookieHeaderForURL("http://localhost:9/api"));
    EXPECT_EQ(names(jar->cookies()), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(CookieJarTests, ANewerCookieReplacesItsNamesakeInPlaceAndAnExpiredOneRemovesIt) {
    auto jar = CookieJar::makeInMemory();
    jar->setCookiesFromResponseHeaders(setCookies({"a=1", "b=2"}), "http://example.com/");
    jar->setCookiesFromResponseHeaders(setCookies({"a=changed"}), "http://example.com/");
    EXPECT_EQ(names(jar->cookies()), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(jar->cookies().front()->value(), "changed");
    jar->setCookiesFromResponseHeaders(setCookies({"a=gone; Max-Age=0"}), "http://example.com/");
    EXPECT_EQ(names(jar->cookies()), (std::vector<std::string>{"b"}));
}

TEST_F(CookieJarTests, PersistentCookiesSurviveInAPrivateFileAndSessionCookiesDoNot) {
    {
        auto jar = CookieJar::makePersistent(file);
        jar->setCookiesFromResponseHeaders(setCookies({"kept=1; Max-Age=3600", "session=2", "old=3; Max-Age=-1"}),
                                           "http://example.com/");
    }
    struct stat status {};
    ASSERT_EQ(stat(file.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    auto reopened = CookieJar::makePersistent(file);
    EXPECT_EQ(names(reopened->cookies()), (std::vector<std::string>{"kept"}));
    EXPECT_EQ(reopened->cookieHeaderForURL("http://example.com/"), "kept=1");
}

TEST_F(CookieJarTests, ABrokenFileGivesAnEmptyJar) {
    for (const char* contents : {"not json", "{\"cookies\": 5}", "{\"cookies\": [{\"name\": 5}, {}]}"}) {
        SCOPED_TRACE(contents);
        std::ofstream(file) << contents;
        EXPECT_TRUE(CookieJar::makePersistent(file)->cookies().empty());
    }
}

TEST_F(CookieJarTests, AnUnreadableFileIsKeptAsideAndNotOverwritten) {
    auto folder = std::filesystem::temp_directory_path() / ("nqv-cookie-aside-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    auto broken = folder / "Cookies.json";
    std::ofstream(broken) << "{\"cookies\": 5}";
    auto jar = CookieJar::makePersistent(broken);
    EXPECT_TRUE(jar->cookies().empty());
    jar->setCookiesFromResponseHeaders(setCookies({"kept=1; Max-Age=3600"}), "http://example.com/");
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0], "Cookies.json");
    EXPECT_EQ(names[1].rfind("Cookies.json.corrupt-", 0), 0u) << names[1];
    std::ifstream stream(folder / names[1]);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(stream), {}), "{\"cookies\": 5}");
    std::filesystem::remove_all(folder);
}

TEST_F(CookieJarTests, ALinkPlantedBesideTheFileDoesNotRedirectTheSave) {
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
    EXPECT_EQ(CookieJar::makePersistent(file)->cookieHeaderForURL("http://example.com/"), "kept=1");
    std::filesystem::remove(temporary);
    std::filesystem::remove(outside);
}

TEST_F(CookieJarTests, AcceptPolicy) {
    auto jar = CookieJar::makeInMemory();
    jar->setCookiesFromResponseHeaders(setCookies({"page=1"}), "http://ads.example.net/", "http://www.example.com/");
    EXPECT_TRUE(jar->cookies().empty());
    jar->setCookiesFromResponseHeaders(setCookies({"own=1"}), "http://static.example.com/", "http://example.com/");
    jar->setCookiesFromResponseHeaders(setCookies({"api=1"}), "http://ads.example.net/");
    EXPECT_EQ(names(jar->cookies()), (std::vector<std::string>{"own", "api"}));
    jar->setCookieAcceptPolicy(CookieAcceptPolicy::Never);
    jar->setCookiesFromResponseHeaders(setCookies({"never=1"}), "http://example.com/");
    EXPECT_EQ(jar->cookies().size(), 2u);
}

}  // namespace
}  // namespace platform::net
