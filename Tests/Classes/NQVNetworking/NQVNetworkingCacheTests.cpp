// The HTTP client's replies through the shared reply cache, against the stand-in: a fresh reply is
// reused without a request, a catalogue document is asked for again with its ETag on every use (a
// 304 delivers the kept body), replies marked no-store are never kept, and a sign-out removes what
// was fetched with the viewer's cookies.

#include <gtest/gtest.h>

#include "Classes/Context/ApplicationContext.hpp"
#include "Classes/NQVNetworking/NQVNetworking.hpp"
#include "Platform/Net/URLCache.hpp"
#include "Tests/Classes/Session/SessionTestEnvironment.hpp"
#include "Tools/StandIn/StandInServer.hpp"

namespace nqv::session_testing {
namespace {

using platform::net::URLCache;

constexpr const char* kDocument = "/qx/NQV/catalog/menu/SERIES.json";

class NQVNetworkingCacheTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        // The fake clock starts at real time. The shared URLCache reads this field as its clock,
        // so tests age kept replies by adding seconds to now instead of sleeping.
        now = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
        URLCache::shared()->setClock([this] { return now; });
    }
    void TearDown() override {
        // The installed clock lambda captures this fixture, so it is cleared before the fixture
        // goes away and the shared cache returns to its own time.
        URLCache::shared()->setClock(nullptr);
        SessionTest::TearDown();
    }

    NQVNetworkingResponsePtr get(const std::string& path, NQVResponseType type = NQVResponseTypeJSON) {
        // settle waits for the promise to finish. An error fails the test but the value, possibly
        // null, is still returned, so callers decide whether to stop.
        auto result = settle(client.GET(server->urlFor(path), nullptr, type));
        EXPECT_FALSE(result.error) << (result.error ? result.error->localizedDescription() : "");
        return result.value;
    }
    static std::vector<standin::RecordedRequest> requestsFor(const std::string& path) {
        std::vector<standin::RecordedRequest> found;
        // Only requests whose recorded path equals the given one are counted, so other routes in
        // the same test do not count.
        for (const auto& request : server->requests()) {
            if (request.path == path) found.push_back(request);
        }
        return found;
    }

    // A canned reply that a cache may keep for `seconds`.
    static standin::CannedReply keptFor(int seconds, std::string body) {
        standin::CannedReply reply;
        reply.body = std::move(body);
        // The reply has only max-age and no ETag or Last-Modified. Once it is stale the cache
        // cannot revalidate it and must fetch it whole.
        reply.headers = {{"Cache-Control", "max-age=" + std::to_string(seconds)}};
        return reply;
    }

    double now = 0;
    NQVNetworking client;
};

TEST_F(NQVNetworkingCacheTest, AFreshReplyIsReusedWithoutARequestUntilItsMaxAgeRunsOut) {
    server->setReply("GET", "/poster", keptFor(standin::StandInServer::kFileMaxAge, "poster"));
    auto first = get("/poster", NQVResponseTypeRaw);
    ASSERT_TRUE(first && first->bodyData());

    now += standin::StandInServer::kFileMaxAge - 1;
    auto second = get("/poster", NQVResponseTypeRaw);
    ASSERT_TRUE(second && second->bodyData());
    EXPECT_EQ(*second->bodyData(), *first->bodyData());
    EXPECT_EQ(second->response()->statusCode(), 200);
    EXPECT_EQ(requestsFor("/poster").size(), 1u) << "the second GET made no request";

    now += 2;
    get("/poster", NQVResponseTypeRaw);
    EXPECT_EQ(requestsFor("/poster").size(), 2u) << "a stale reply without validators is fetched again";
}

TEST_F(NQVNetworkingCacheTest, ACatalogueDocumentIsRevalidatedOnEveryUseAndThe304DeliversTheKeptBody) {
    auto first = get(kDocument, NQVResponseTypeRaw);
    ASSERT_TRUE(first);
    // no-cache lets the reply be kept but requires a check with the server before each reuse.
    EXPECT_EQ(first->response()->valueForHTTPHeaderField("Cache-Control"), "no-cache");
    auto tag = first->response()->valueForHTTPHeaderField("ETag");
    ASSERT_TRUE(tag);

    auto second = get(kDocument, NQVResponseTypeRaw);
    ASSERT_TRUE(second && second->bodyData() && first->bodyData());
    EXPECT_EQ(*second->bodyData(), *first->bodyData());
    EXPECT_EQ(second->response()->statusCode(), 200);
    auto requests = requestsFor(kDocument);
    ASSERT_EQ(requests.size(), 2u) << "one conditional request";
    EXPECT_FALSE(requests[0].headers.contains("If-None-Match"));
    EXPECT_EQ(requests[1].headers.value("If-None-Match"), tag);

    // A changed document replaces the kept one.
    server->setReply("GET", kDocument, keptFor(0, R"({"changed":true})"));
    // A reply with max-age=0 and a new body replaces the kept entry, so the changed body comes
    // back and not the old one.
    auto changed = get(kDocument, NQVResponseTypeRaw);
    ASSERT_TRUE(changed && changed->bodyData());
    EXPECT_EQ(*changed->bodyData(), R"({"changed":true})");
}

TEST_F(NQVNetworkingCacheTest, RepliesMarkedNoStoreOrWithoutCacheRulesAreFetchedEveryTime) {
    struct Case {
        const char* name;
        platform::net::HTTPHeaders headers;
    };
    // An ETag alone does not make a no-store reply kept, and a reply with no cache headers is not
    // kept either. Both cases need two full requests.
    const Case cases[] = {
        {"no-store", {{"Cache-Control", "no-store"}, {"ETag", "\"e\""}}},
        {"no rules", {}},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.name);
        // Recorded requests are cleared for each case so that only that case's two GETs are
        // counted.
        server->clearRequests();
        standin::CannedReply canned;
        canned.body = "{}";
        canned.headers = item.headers;
        server->setReply("GET", "/uncached", canned);
        get("/uncached");
        get("/uncached");
        auto requests = requestsFor("/uncached");
        ASSERT_EQ(requests.size(), 2u);
        EXPECT_FALSE(requests[1].headers.contains("If-None-Match"));
        // Asks the shared cache directly, for a plain GET of the same URL, to show nothing was
        // stored.
        EXPECT_FALSE(URLCache::shared()->cachedResponseForRequest({server->urlFor("/uncached"), "GET", {}, std::nullopt}));
    }
}

TEST_F(NQVNetworkingCacheTest, SessionServiceRepliesAreNoStore) {
    auto result = settle(client.GET(server->urlFor("/qx/NQV/user/U1/watchlist"), nullptr, NQVResponseTypeRaw));
    ASSERT_TRUE(result.value || result.error);
    if (result.value) {
        EXPECT_EQ(result.value->response()->valueForHTTPHeaderField("Cache-Control"), "no-store");
    }
}

TEST_F(NQVNetworkingCacheTest, SigningOutRemovesWhatWasFetchedWithTheViewersCookies) {
    auto context = ApplicationContext::make();
    installProviders();
    // Signs in through the application context so that signOut below runs the real sign-out path.
    context->processNewSession(signedInSession());
    ASSERT_TRUE(context->isSignedIn());

    server->setReply("GET", "/public", keptFor(300, "{}"));
    server->setReply("GET", "/private", keptFor(300, "{}"));
    get("/public");  // no cookies yet
    standin::CannedReply cookie;
    cookie.body = "{}";
    // This Set-Cookie puts a viewer cookie in the jar, so /private is fetched with a Cookie header
    // while /public was fetched before it.
    cookie.setCookies = {"viewer=v1; Path=/"};
    server->setReply("GET", "/signin-cookie", cookie);
    get("/signin-cookie");
    get("/private");  // carries the viewer's cookie
    get("/private");
    ASSERT_EQ(requestsFor("/private").size(), 1u);
    ASSERT_TRUE(requestsFor("/private")[0].headers.contains("Cookie"));

    ASSERT_FALSE(settle(context->signOut()).error);
    get("/private");
    get("/public");
    // After sign-out the reply fetched with the viewer's cookie is gone and must be fetched again.
    // The cookie-free /public reply is still served from the cache.
    EXPECT_EQ(requestsFor("/private").size(), 2u) << "the viewer's reply was removed";
    EXPECT_EQ(requestsFor("/public").size(), 1u) << "a reply fetched without cookies stays";
}

}  // namespace
}  // namespace nqv::session_testing
