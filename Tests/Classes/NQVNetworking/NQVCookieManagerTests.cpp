/*
 * Exercises NQVCookieManager's static calls against the shared CookieJar, which is emptied before
 * and after each test. Cookies are added through the manager's own setCookieWithDict, using the
 * store helper. Each test then checks what the jar holds, which cookie a lookup returns, and which
 * lines a ScopedLogCapture recorded. Together they cover lookup by URL or among all cookies, and
 * deletion that removes the first match only, spares the dap cookie, or clears
 * registration-related names in every domain. They also cover the affiliate cookie's domain and
 * path, and show that cookie values never appear in the log.
 */
#include "Classes/NQVNetworking/NQVCookieManager.hpp"

#include <gtest/gtest.h>

#include "Platform/Foundation/Precondition.hpp"
#include "Platform/Foundation/SystemLog.hpp"
#include "Platform/Net/CookieJar.hpp"

namespace nqv {
namespace {

using platform::net::CookieJar;

// Adds the cookie through the manager rather than the jar, so every test also depends on
// setCookieWithDict building a cookie from the Name, Value, Domain and Path keys. The path
// defaults to the root.
void store(const char* name, const char* value, const char* domain, const char* path = "/") {
    NQVCookieManager::setCookieWithDict({{"Name", name}, {"Value", value}, {"Domain", domain}, {"Path", path}});
}

std::vector<std::string> namesInJar() {
    std::vector<std::string> names;
    // Joins name and domain with @ so that two cookies of the same name can be told apart. The
    // list follows the jar's cookies() order, and the expected vectors below depend on that order.
    for (const auto& cookie : CookieJar::shared()->cookies()) names.push_back(cookie->name() + "@" + cookie->domain());
    return names;
}

class NQVCookieManagerTests : public ::testing::Test {
protected:
    // The jar is process-wide, so it is cleared on both sides of each test to keep cookies from
    // one test out of the next.
    void SetUp() override { CookieJar::shared()->removeAllCookies(); }
    void TearDown() override { CookieJar::shared()->removeAllCookies(); }
};

TEST_F(NQVCookieManagerTests, FindsCookiesByURLOrAmongAll) {
    store("auth", "first", ".profile.example.com");
    store("auth", "second", "api.example.com", "/v1");
    // With no URL, or an empty string, the lookup searches all cookies and returns the first one
    // with that name, here the .profile cookie stored first. With a URL, only a cookie whose
    // domain and path fit it counts, so /v2 misses the /v1 cookie.
    EXPECT_EQ(NQVCookieManager::getCookieForUrlString(std::nullopt, "auth")->value(), "first");
    EXPECT_EQ(NQVCookieManager::getCookieForUrlString("", "auth")->value(), "first");
    EXPECT_EQ(NQVCookieManager::getCookieForUrlString("https://api.example.com/v1/x", "auth")->value(), "second");
    EXPECT_FALSE(NQVCookieManager::getCookieForUrlString("https://api.example.com/v2", "auth"));
    // A string that does not parse as a URL finds nothing, and names are matched case-sensitively,
    // so AUTH misses auth.
    EXPECT_FALSE(NQVCookieManager::getCookieForUrlString("not a url", "auth"));
    EXPECT_FALSE(NQVCookieManager::getCookieForUrlString(std::nullopt, "AUTH"));
}

TEST_F(NQVCookieManagerTests, DeletingByURLRemovesOnlyTheFirstMatch) {
    store("auth", "first", ".example.com");
    store("auth", "second", "www.example.com");
    platform::ScopedLogCapture log;
    NQVCookieManager::deleteCookieForUrlString("http://www.example.com/", "auth");
    EXPECT_EQ(namesInJar(), (std::vector<std::string>{"auth@www.example.com"}));
    EXPECT_TRUE(log.contains("deleteCookieForUrlString"));
    EXPECT_TRUE(log.contains("Deleting cookie named: auth for url: http://www.example.com/"));
    // An empty cookie name breaks a precondition and throws instead of deleting anything.
    EXPECT_THROW(NQVCookieManager::deleteCookieForUrlString("http://www.example.com/", ""), platform::PreconditionFailure);
}

TEST_F(NQVCookieManagerTests, DeleteAllCookiesKeepsDap) {
    store("dap", "keep", ".example.com");
    store("auth", "token-value", ".example.com");
    platform::ScopedLogCapture log;
    // Every cookie is removed except the one named dap, and each skip or removal is logged by name
    // and domain.
    NQVCookieManager::deleteAllCookies();
    EXPECT_EQ(namesInJar(), (std::vector<std::string>{"dap@.example.com"}));
    EXPECT_TRUE(log.contains("Deleting ALL Cookies..."));
    EXPECT_TRUE(log.contains("DAP - BYPASS delete of cookie named : dap"));
    EXPECT_TRUE(log.contains("Deleting cookie named: auth for domain: .example.com"));
    // No captured log line may contain a cookie's value.
    for (const auto& line : log.lines()) EXPECT_EQ(line.find("token-value"), std::string::npos) << line;
}

TEST_F(NQVCookieManagerTests, DeleteRegistrationCookieRemovesThemInEveryDomain) {
    store("registration", "1", ".a.com");
    store("ACMSESSIONID", "2", "b.com");
    store("registration", "3", "c.com");
    store("dap", "4", "a.com");
    store("aff", "5", "a.com");
    // Every registration and ACMSESSIONID cookie is removed, whatever its domain, while other
    // names such as dap and aff stay.
    NQVCookieManager::deleteRegistrationCookie();
    EXPECT_EQ(namesInJar(), (std::vector<std::string>{"dap@a.com", "aff@a.com"}));
}

TEST_F(NQVCookieManagerTests, TheAffiliateCookieIsOursAndLeavesTheAcceptPolicyAlone) {
    // The accept policy is read first so the test can show that creating the affiliate cookie
    // leaves it unchanged.
    auto policy = CookieJar::shared()->cookieAcceptPolicy();
    platform::ScopedLogCapture log;
    NQVCookieManager::createQxstCookieForAffiliate("Provider Name");
    auto cookie = NQVCookieManager::getCookieForUrlString(std::nullopt, "aff");
    ASSERT_TRUE(cookie);
    EXPECT_EQ(cookie->value(), "Provider Name");
    EXPECT_EQ(cookie->domain(), ".server");
    EXPECT_EQ(cookie->path(), "/");
    EXPECT_EQ(CookieJar::shared()->cookieAcceptPolicy(), policy);
    EXPECT_TRUE(log.contains("createQxstCookieForAffiliate"));
    EXPECT_FALSE(log.contains("Provider Name"));
}

TEST_F(NQVCookieManagerTests, SetCookieWithDict) {
    // A null dictionary breaks a precondition. A dictionary with only a Name is ignored and stores
    // nothing.
    EXPECT_THROW(NQVCookieManager::setCookieWithDict(nullptr), platform::PreconditionFailure);
    NQVCookieManager::setCookieWithDict({{"Name", "incomplete"}});
    EXPECT_TRUE(CookieJar::shared()->cookies().empty());
    store("qxst", "device", ".example.com");
    // A second cookie with the same name, domain and path replaces the first instead of adding
    // another.
    store("qxst", "replaced", ".example.com");
    ASSERT_EQ(CookieJar::shared()->cookies().size(), 1u);
    EXPECT_EQ(CookieJar::shared()->cookies().front()->value(), "replaced");
}

TEST_F(NQVCookieManagerTests, Description) {
    platform::ScopedLogCapture log;
    // An empty jar gives no description and logs that the jar is empty instead.
    EXPECT_FALSE(NQVCookieManager::description());
    EXPECT_TRUE(log.contains("Cookie jar is empty."));
    store("a", "secret-a", "x.com");
    store("b", "secret-b", "y.com");
    auto text = NQVCookieManager::description();
    ASSERT_TRUE(text);
    // Two cookies give text that starts with a newline and holds exactly two, which fits one
    // newline before each cookie's line. No value appears in it.
    EXPECT_EQ(text->front(), '\n');
    EXPECT_EQ(std::count(text->begin(), text->end(), '\n'), 2);
    EXPECT_EQ(text->find("secret"), std::string::npos);
}

}  // namespace
}  // namespace nqv
