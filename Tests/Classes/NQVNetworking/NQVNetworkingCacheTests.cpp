// The HTTP client's replies through the shared reply cache, against the stand-in: a kept document
// is reused without a request, asked for again with its ETag once stale (a 304 delivers the kept
// body), replies marked no-store are never kept, and a sign-out removes what was fetched with the
// viewer's cookies.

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
constexpr const char* kOtherDocument = "/qx/NQV/catalog/menu/SETTINGS.json";

class NQVNetworkingCacheTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        now = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
        URLCache::shared()->setClock([this] { return now; });
    }
    void TearDown() override {
        URLCache::shared()->setClock(nullptr);
        SessionTest::TearDown();
    }

    NQVNetworkingResponsePtr get(const std::string& path, NQVResponseType type = NQVResponseTypeJSON) {
        auto result = settle(client.GET(server->urlFor(path), nullptr, type));
        EXPECT_FALSE(result.error) << (result.error ? result.error->localizedDescription() : "");
        return result.value;
    }
    static std::vector<standin::RecordedRequest> requestsFor(const std::string& path) {
        std::vector<standin::RecordedRequest> found;
        for (const auto& request : server->requests()) {
            if (request.path == path) found.push_back(request);
        }
        return found;
    }

    double now = 0;
    NQVNetworking client;
};

TEST_F(NQVNetworkingCacheTest, AKeptDocumentIsReusedWithoutARequest) {
    auto first = get(kDocument);
    ASSERT_TRUE(first && first->bodyJSON());
    EXPECT_EQ(first->response()->valueForHTTPHeaderField("Cache-Control"),
              "max-age=" + std::to_string(standin::StandInServer::kDocumentMaxAge));
    EXPECT_TRUE(first->response()->valueForHTTPHeaderField("ETag"));

    now += standin::StandInServer::kDocumentMaxAge - 1;
    auto second = get(kDocument);
    ASSERT_TRUE(second && second->bodyJSON());
    EXPECT_EQ(*second->bodyJSON(), *first->bodyJSON());
    EXPECT_EQ(second->response()->statusCode(), 200);
    EXPECT_EQ(requestsFor(kDocument).size(), 1u) << "the second GET made no request";
}

TEST_F(NQVNetworkingCacheTest, AStaleDocumentIsRevalidatedAndThe304DeliversTheKeptBody) {
    auto first = get(kDocument, NQVResponseTypeRaw);
    ASSERT_TRUE(first);
    auto tag = first->response()->valueForHTTPHeaderField("ETag");
    ASSERT_TRUE(tag);

    now += standin::StandInServer::kDocumentMaxAge + 1;
    auto second = get(kDocument, NQVResponseTypeRaw);
    ASSERT_TRUE(second && second->bodyData() && first->bodyData());
    EXPECT_EQ(*second->bodyData(), *first->bodyData());
    EXPECT_EQ(second->response()->statusCode(), 200);
    auto requests = requestsFor(kDocument);
    ASSERT_EQ(requests.size(), 2u) << "one conditional request";
    EXPECT_FALSE(requests[0].headers.contains("If-None-Match"));
    EXPECT_EQ(requests[1].headers.value("If-None-Match"), tag);

    // The 304 made it fresh again.
    get(kDocument, NQVResponseTypeRaw);
    EXPECT_EQ(requestsFor(kDocument).size(), 2u);
}

TEST_F(NQVNetworkingCacheTest, RepliesMarkedNoStoreOrWithoutCacheRulesAreFetchedEveryTime) {
    struct Case {
        const char* name;
        platform::net::HTTPHeaders headers;
    };
    const Case cases[] = {
        {"no-store", {{"Cache-Control", "no-store"}, {"ETag", "\"e\""}}},
        {"no rules", {}},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.name);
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
    context->processNewSession(signedInSession());
    ASSERT_TRUE(context->isSignedIn());

    get(kOtherDocument);  // no cookies yet
    standin::CannedReply cookie;
    cookie.body = "{}";
    cookie.setCookies = {"viewer=v1; Path=/"};
    server->setReply("GET", "/signin-cookie", cookie);
    get("/signin-cookie");
    get(kDocument);  // carries the viewer's cookie
    ASSERT_EQ(requestsFor(kDocument).size(), 1u);
    ASSERT_TRUE(requestsFor(kDocument)[0].headers.contains("Cookie"));

    ASSERT_FALSE(settle(context->signOut()).error);
    get(kDocument);
    get(kOtherDocument);
    EXPECT_EQ(requestsFor(kDocument).size(), 2u) << "the viewer's reply was removed";
    EXPECT_EQ(requestsFor(kOtherDocument).size(), 1u) << "a reply fetched without cookies stays";
}

}  // namespace
}  // namespace nqv::session_testing
