#include "Classes/NQVNetworking/NQVNetworking.hpp"

#include <atomic>
#include <memory>
#include <optional>

#include <gtest/gtest.h>

#include "Categories/NSError+NQV.hpp"
#include "Platform/Dispatch/RunLoop.hpp"
#include "Platform/Foundation/Precondition.hpp"
#include "Platform/Net/ClientDescription.hpp"
#include "Platform/Net/CookieJar.hpp"
#include "Platform/Net/Reachability.hpp"
#include "Platform/Net/URLError.hpp"
#include "Tests/Support/Settle.hpp"
#include "Tests/Support/StandInFixture.hpp"
#include "Tools/StandIn/StandInServer.hpp"

namespace nqv {
namespace {

using nlohmann::json;
using platform::DispatchQueue;
using platform::ErrorPtr;
using platform::RunLoop;
using platform::net::HTTPHeaders;
using standin::CannedReply;
using standin::StandInServer;

using testing::settle;

class NQVNetworkingTests : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server = &testing::StandInFixture::server(); }

    static std::string url(const std::string& path) { return server->urlFor(path); }
    static void reply(const std::string& path, int status, std::string contentType, std::string body) {
        CannedReply canned;
        canned.status = status;
        canned.contentType = std::move(contentType);
        canned.body = std::move(body);
        // The method "*" registers the reply for any method, so one route serves the GET, POST,
        // PUT and DELETE cases.
        server->setReply("*", path, std::move(canned));
    }
    // Expects exactly one recorded request. With none, it returns an empty record so later
    // comparisons fail instead of reading from an empty list.
    static standin::RecordedRequest onlyRequest() {
        auto requests = server->requests();
        EXPECT_EQ(requests.size(), 1u);
        return requests.empty() ? standin::RecordedRequest{} : requests.front();
    }

    static StandInServer* server;
    // A clean stand-in (routes, recorded requests, cookies) for each test.
    testing::StandInFixture standIn;
    NQVNetworking client;
};

StandInServer* NQVNetworkingTests::server = nullptr;

TEST_F(NQVNetworkingTests, EveryRequestCarriesTheDefaultHeaders) {
    reply("/echo", 200, "application/json", "{}");
    settle(client.GET(url("/echo"), nullptr, NQVResponseTypeJSON));
    auto request = onlyRequest();
    EXPECT_EQ(request.header("User-Agent"), platform::net::userAgentHeaderValue(platform::net::currentClientDescription()));
    EXPECT_EQ(request.header("Accept-Language"),
              platform::net::acceptLanguageHeaderValue(platform::net::preferredLanguages()));
    // Cookies were cleared by the fixture, so no cookie value is sent.
    EXPECT_EQ(request.header("Cookie"), "");
}

TEST_F(NQVNetworkingTests, RequestsGoOutByteExactForEveryRequestType) {
    // Both the JSON and the XML decoder accept HTML.
    reply("/echo", 200, "text/html", "{}");
    // The keys are out of order and need escaping. The expected bodies show keys sorted (a, b,
    // list[]), a space sent as %20 and not +, & and = percent-encoded, brackets in keys left as
    // they are, and the UTF-8 é as %C3%A9.
    const json form = {{"b", "x y"}, {"a", "1&="}, {"list[]", "\xC3\xA9"}};
    // XML nests children under the single top-level key, in sorted key order separated by a
    // newline, with < escaped as &lt;.
    const json login = {{"mobileLoginRequest", {{"user", "u"}, {"password", "a<b"}}}};
    struct Case {
        const char* name;
        std::function<NQVNetworking::ResponsePromise(NQVNetworking&)> send;
        const char* method;
        const char* query;
        std::string body;
        const char* contentType;
    };
    // GET appends the encoded form after the URL's existing x=1 query. POSTXML with null
    // parameters sends no body and no Content-Type. With an explicit body string, the XML reply
    // type goes out as form-urlencoded and the JSON reply type as text/xml.
    const Case cases[] = {
        {"GET", [&](NQVNetworking& c) { return c.GET(url("/echo?x=1"), form, NQVResponseTypeJSON); }, "GET",
         "x=1&a=1%26%3D&b=x%20y&list[]=%C3%A9", "", ""},
        {"POST", [&](NQVNetworking& c) { return c.POST(url("/echo"), form, NQVResponseTypeJSON); }, "POST", "",
         "a=1%26%3D&b=x%20y&list[]=%C3%A9", "application/x-www-form-urlencoded"},
        {"POSTJSON", [&](NQVNetworking& c) { return c.POSTJSON(url("/echo"), form, NQVResponseTypeJSON); }, "POST", "",
         "{\"a\":\"1&=\",\"b\":\"x y\",\"list[]\":\"\xC3\xA9\"}", "application/json"},
        {"POSTXML", [&](NQVNetworking& c) { return c.POSTXML(url("/echo"), login, NQVResponseTypeJSON); }, "POST", "",
         "<mobileLoginRequest><password>a&lt;b</password>\n<user>u</user></mobileLoginRequest>", "text/xml"},
        {"POSTXML without parameters",
         [&](NQVNetworking& c) { return c.POSTXML(url("/echo"), nullptr, NQVResponseTypeJSON); }, "POST", "", "", ""},
        {"POSTXML body, XML reply",
         [&](NQVNetworking& c) { return c.POSTXML(url("/echo"), json::object(), "<e>\xC3\xA9</e>", NQVResponseTypeXML); },
         "POST", "", "<e>\xC3\xA9</e>", "application/x-www-form-urlencoded"},
        {"POSTXML body, JSON reply",
         [&](NQVNetworking& c) { return c.POSTXML(url("/echo"), json::object(), "<e/>", NQVResponseTypeJSON); }, "POST",
         "", "<e/>", "text/xml"},
        {"POSTFORM with a content type",
         [&](NQVNetworking& c) {
             // An explicit Content-Type header takes the place of the form default while the body
             // stays form-encoded.
             return c.POSTFORM(url("/echo"), json{{"a", "1"}}, HTTPHeaders{{"Content-Type", "text/plain"}, {"X-Extra", "e"}},
                               NQVResponseTypeJSON);
         },
         "POST", "", "a=1", "text/plain"},
        {"DELETE",
         [&](NQVNetworking& c) {
             // DELETE puts its parameters in the query string and sends no body, even with the
             // JSON request type.
             return c.requestWithURL(url("/echo"), "DELETE", {}, json{{"id", 7}}, NQVRequestTypeJSON, NQVResponseTypeJSON);
         },
         "DELETE", "id=7", "", ""},
        {"PUT, empty map",
         [&](NQVNetworking& c) {
             // An empty map with the XML request type still sends a body, the empty root element.
             return c.requestWithURL(url("/echo"), "PUT", {}, json::object(), NQVRequestTypeXML, NQVResponseTypeJSON);
         },
         "PUT", "", "<root/>", "text/xml"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server->clearRequests();
        auto settled = settle(c.send(client));
        EXPECT_FALSE(settled.error);
        auto request = onlyRequest();
        EXPECT_EQ(request.method, c.method);
        EXPECT_EQ(request.query, c.query);
        EXPECT_EQ(request.body, c.body);
        EXPECT_EQ(request.header("Content-Type"), c.contentType);
        if (!c.body.empty()) {
            // Content-Length is checked only when a body is expected. It counts bytes, so the
            // two-byte é adds 2.
            EXPECT_EQ(request.header("Content-Length"), std::to_string(c.body.size()));
        }
    }
    // Requests were cleared before each case, so the single one left is the last case's.
    EXPECT_EQ(server->requests().size(), 1u);
}

TEST_F(NQVNetworkingTests, RepliesByTypeAndContentType) {
    struct Case {
        const char* name;
        int status;
        const char* contentType;
        std::string body;
        NQVResponseType responseType;
        std::optional<std::int64_t> errorCode;
        std::optional<json> document;
        std::optional<std::string> bytes;
    };
    // Decoding follows both the reply type and the Content-Type. The JSON decoder accepts
    // text/html and refuses text/plain, and blank bodies succeed with no body. XML becomes an
    // object with the root's name under __name. Truncated XML keeps what parsed, with the unclosed
    // element as an empty object, and non-XML text gives no body without an error.
    const Case cases[] = {
        {"JSON", 200, "application/json", "{\"a\":1}", NQVResponseTypeJSON, std::nullopt, json{{"a", 1}}, std::nullopt},
        {"JSON as HTML", 200, "text/html", "[1]", NQVResponseTypeJSON, std::nullopt, json{1}, std::nullopt},
        {"plain text as JSON", 200, "text/plain", "{}", NQVResponseTypeJSON, platform::net::kURLErrorCannotDecodeContentData,
         std::nullopt, std::nullopt},
        {"plain text raw", 200, "text/plain", "{}", NQVResponseTypeRaw, std::nullopt, std::nullopt, "{}"},
        {"a single space", 200, "application/json", " ", NQVResponseTypeJSON, std::nullopt, std::nullopt, std::nullopt},
        {"empty JSON", 200, "application/json", "", NQVResponseTypeJSON, std::nullopt, std::nullopt, std::nullopt},
        {"empty raw", 204, "", "", NQVResponseTypeRaw, std::nullopt, std::nullopt, std::nullopt},
        {"not JSON", 200, "application/json", "{oops", NQVResponseTypeJSON, platform::net::kJSONReadingErrorCode,
         std::nullopt, std::nullopt},
        {"XML", 200, "text/xml", "<response><returnCode>0</returnCode></response>", NQVResponseTypeXML, std::nullopt,
         json{{"__name", "response"}, {"returnCode", "0"}}, std::nullopt},
        {"malformed XML", 200, "application/xml", "<response><returnCode>0</returnCode><body>", NQVResponseTypeXML,
         std::nullopt, json{{"__name", "response"}, {"returnCode", "0"}, {"body", json::object()}}, std::nullopt},
        {"not XML at all", 200, "text/xml", "oops", NQVResponseTypeXML, std::nullopt, std::nullopt, std::nullopt},
        {"JSON as XML", 200, "application/json", "{}", NQVResponseTypeXML, platform::net::kURLErrorCannotDecodeContentData,
         std::nullopt, std::nullopt},
        {"server error raw", 500, "text/plain", "down", NQVResponseTypeRaw, platform::net::kURLErrorBadServerResponse,
         std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reply("/reply", c.status, c.contentType, c.body);
        auto settled = settle(client.GET(url("/reply"), nullptr, c.responseType));
        // Error cases stop after checking the code. Every other case must succeed with the canned
        // status.
        if (c.errorCode) {
            ASSERT_TRUE(settled.error);
            EXPECT_EQ(settled.error->code, *c.errorCode);
            continue;
        }
        ASSERT_FALSE(settled.error) << settled.error->localizedDescription();
        ASSERT_TRUE(settled.value);
        EXPECT_EQ(settled.value->response()->statusCode(), c.status);
        if (c.document) {
            ASSERT_TRUE(settled.value->bodyJSON());
            EXPECT_EQ(*settled.value->bodyJSON(), *c.document);
        } else if (c.bytes) {
            ASSERT_TRUE(settled.value->bodyData());
            EXPECT_EQ(*settled.value->bodyData(), *c.bytes);
        } else {
            // For example, the 204 with an empty body settles successfully with hasBody false.
            EXPECT_FALSE(settled.value->hasBody());
        }
    }
}

TEST_F(NQVNetworkingTests, AFailingStatusRejectsWithTheBodyUndecoded) {
    reply("/missing", 404, "application/json", "{\"error\":true}");
    auto settled = settle(client.GET(url("/missing"), nullptr, NQVResponseTypeJSON));
    ASSERT_TRUE(settled.error);
    EXPECT_EQ(settled.error->domain, platform::net::kResponseSerializationErrorDomain);
    EXPECT_EQ(settled.error->code, platform::net::kURLErrorBadServerResponse);
    // The description joins a status phrase with the numeric code.
    EXPECT_EQ(settled.error->localizedDescription(), "Request failed: not found (404)");
    // The undecoded body is kept in objectInfo under kFailingResponseDataKey, next to the HTTP
    // response under kFailingResponseKey.
    EXPECT_EQ(std::any_cast<std::string>(settled.error->objectInfo.at(platform::net::kFailingResponseDataKey)),
              "{\"error\":true}");
    auto response = std::any_cast<platform::net::HTTPResponsePtr>(settled.error->objectInfo.at(platform::net::kFailingResponseKey));
    EXPECT_EQ(response->statusCode(), 404);
}

TEST_F(NQVNetworkingTests, TransportFailuresRejectWithTheURLLoadingError) {
    server->failRoute("GET", "/broken");
    auto lost = settle(client.GET(url("/broken"), nullptr, NQVResponseTypeRaw));
    ASSERT_TRUE(lost.error);
    EXPECT_EQ(lost.error->domain, platform::net::kURLErrorDomain);
    EXPECT_EQ(lost.error->code, platform::net::kURLErrorNetworkConnectionLost);

    // Starting and then stopping a second server gives an address where nothing listens, so the
    // connection is refused.
    StandInServer closed;
    ASSERT_TRUE(closed.start());
    auto address = closed.urlFor("/x");
    closed.stop();
    auto refused = settle(client.GET(address, nullptr, NQVResponseTypeRaw));
    ASSERT_TRUE(refused.error);
    EXPECT_EQ(refused.error->code, platform::net::kURLErrorCannotConnectToHost);

    // A non-HTTP scheme is refused as an unsupported URL.
    auto unsupported = settle(client.GET("ftp://127.0.0.1/file", nullptr, NQVResponseTypeRaw));
    ASSERT_TRUE(unsupported.error);
    EXPECT_EQ(unsupported.error->code, platform::net::kURLErrorUnsupportedURL);
}

TEST_F(NQVNetworkingTests, AReusedConnectionThatDiesSendsOnlyIdempotentRequestsAgain) {
    // The first request leaves a kept-alive connection behind; the stand-in then closes the
    // connection the next request arrives on, without a reply.
    struct Case {
        const char* method;
        bool isSentAgain;
    };
    // Only GET is expected to be sent again after the connection dies. POST and PATCH arrive once.
    const Case cases[] = {{"POST", false}, {"PATCH", false}, {"GET", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        server->clearRequests();
        reply("/warm", 200, "application/json", "{}");
        // A successful request first leaves a kept-alive connection for the failing request to
        // reuse.
        ASSERT_FALSE(settle(client.GET(url("/warm"), nullptr, NQVResponseTypeJSON)).error);
        server->failRoute(c.method, "/order");
        auto lost = settle(client.requestWithURL(url("/order"), c.method, {}, json{{"item", "1"}}, NQVRequestTypeForm,
                                                 NQVResponseTypeRaw));
        ASSERT_TRUE(lost.error);
        EXPECT_EQ(lost.error->code, platform::net::kURLErrorNetworkConnectionLost);
        std::size_t arrivals = 0;
        // Counts only arrivals at /order, because the warm-up request is recorded too.
        for (const auto& request : server->requests()) arrivals += request.path == "/order" ? 1 : 0;
        // A GET goes again on another connection (several times when several idle ones die).
        if (c.isSentAgain) {
            EXPECT_GE(arrivals, 2u);
        } else {
            EXPECT_EQ(arrivals, 1u);
        }
        // Routes are cleared so the failing route does not carry over into the next method's case.
        server->clearRoutes();
    }
}

TEST_F(NQVNetworkingTests, RedirectsAreFollowed) {
    CannedReply moved;
    moved.status = 303;
    moved.headers.set("Location", "/target");
    server->setReply("POST", "/form", moved);
    reply("/target", 200, "application/json", "{\"at\":\"target\"}");
    auto settled = settle(client.POST(url("/form"), json{{"a", "1"}}, NQVResponseTypeJSON));
    ASSERT_FALSE(settled.error);
    EXPECT_EQ(*settled.value->bodyJSON(), (json{{"at", "target"}}));
    EXPECT_EQ(settled.value->response()->url(), url("/target"));
    auto requests = server->requests();
    ASSERT_EQ(requests.size(), 2u);
    // The 303 turns the POST into a GET with an empty body at the target.
    EXPECT_EQ(requests[1].method, "GET");
    EXPECT_EQ(requests[1].body, "");
}

TEST_F(NQVNetworkingTests, AnEncoderErrorRejectsAtOnceAndSendsNothing) {
    // A lone 0xFF byte is not valid UTF-8, so JSON encoding fails before any connection is made.
    auto settled = settle(client.POSTJSON(url("/echo"), json{{"a", "\xFF"}}, NQVResponseTypeJSON));
    ASSERT_TRUE(settled.error);
    EXPECT_EQ(settled.error->domain, platform::net::kJSONSerializationErrorDomain);
    EXPECT_EQ(server->requestCount(), 0u);
}

TEST_F(NQVNetworkingTests, AURLWithAnUnfilledTemplateVariableIsNeverRequested) {
    reply("/login/mobile/NQV", 200, "application/json", "{}");
    const char* unfilled[] = {"/login/mobile/${affId}", "/login/mobile/NQV?provider=${PROVIDER_CODE}"};
    for (const char* path : unfilled) {
        SCOPED_TRACE(path);
        auto settled = settle(client.POST(url(path), json{{"a", "1"}}, NQVResponseTypeJSON));
        ASSERT_TRUE(settled.error);
        // An unfilled ${...} in the path or the query is rejected in the com.nqv.networking domain
        // with code 1, and no request is sent.
        EXPECT_EQ(settled.error->domain, "com.nqv.networking");
        EXPECT_EQ(settled.error->code, 1);
    }
    EXPECT_EQ(server->requestCount(), 0u);
    // Text that only looks like part of a variable is an ordinary URL.
    EXPECT_FALSE(settle(client.GET(url("/login/mobile/NQV?x=$%7B&y=${}"), nullptr, NQVResponseTypeJSON)).error);
    EXPECT_EQ(server->requestCount(), 1u);
}

TEST_F(NQVNetworkingTests, Preconditions) {
    // An empty URL throws at once instead of returning a rejected promise.
    EXPECT_THROW(client.GET("", nullptr, NQVResponseTypeJSON), platform::PreconditionFailure);
    try {
        // Request type 7 is outside the known types. The precondition message is checked word for
        // word.
        client.requestWithURL(url("/echo"), "POST", {}, nullptr, static_cast<NQVRequestType>(7), NQVResponseTypeJSON);
        FAIL() << "an unknown request type must fail";
    } catch (const platform::PreconditionFailure& failure) {
        EXPECT_STREQ(failure.what(), "Unable to find a matching request serializer");
    }
    EXPECT_EQ(server->requestCount(), 0u);
}

TEST_F(NQVNetworkingTests, CancellingAPendingRequestAbortsItsTransfer) {
    // stallRoute holds the request open without replying, so it stays pending until it is
    // cancelled.
    server->stallRoute("GET", "/slow");
    reply("/slow", 200, "application/json", "{}");
    auto promise = client.GET(url("/slow"), nullptr, NQVResponseTypeJSON);
    int fulfilled = 0;
    std::vector<ErrorPtr> failures;
    // done returns the handle used for cancelling. Both callbacks are queued on the main queue, so
    // the main run loop must be run for them to fire.
    auto handle = promise.done([&](const NQVNetworkingResponsePtr&) { ++fulfilled; }, DispatchQueue::main());
    promise.fail([&](const ErrorPtr& error) { failures.push_back(error); }, DispatchQueue::main());
    ASSERT_TRUE(RunLoop::main().runUntil([] { return server->stalledRequestCount() == 1; }));

    handle->cancel();
    EXPECT_TRUE(RunLoop::main().runUntil([] { return server->abandonedRequestCount() == 1; }))
        << "the stand-in did not see the connection close";
    // Runs until the fail callback has fired, then until idle, so a late done callback would still
    // be counted.
    RunLoop::main().runUntil([&] { return !failures.empty(); });
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(fulfilled, 0);
    ASSERT_EQ(failures.size(), 1u);
    // Cancelling rejects exactly once, with an error that nqv_wasCanceled recognises, and the
    // promise ends Rejected.
    EXPECT_TRUE(nqv_wasCanceled(failures.front()));
    EXPECT_EQ(promise.promiseState(), NQVPromise::Rejected);
}

TEST_F(NQVNetworkingTests, CookiesSetByTheServiceGoBackAndSurviveARestart) {
    CannedReply login;
    login.body = "{}";
    // session has no Max-Age and so lasts only for the session. persist lasts an hour. scoped
    // applies only under /account.
    login.setCookies = {"session=s1; Path=/", "persist=p1; Max-Age=3600; Path=/", "scoped=x; Path=/account"};
    server->setReply("GET", "/login", login);
    reply("/other", 200, "application/json", "{}");
    settle(client.GET(url("/login"), nullptr, NQVResponseTypeJSON));
    settle(client.GET(url("/other"), nullptr, NQVResponseTypeJSON));
    auto requests = server->requests();
    ASSERT_EQ(requests.size(), 2u);
    // /other gets session and persist, but not scoped, whose path does not match.
    EXPECT_EQ(requests[1].header("Cookie"), "session=s1; persist=p1");

    auto file = platform::net::CookieJar::shared()->file();
    ASSERT_TRUE(file);
    // Reloading the jar from its file stands for a restart. Only the cookie with a Max-Age was
    // kept, and it still applies to /other.
    auto restarted = platform::net::CookieJar::makePersistent(*file);
    auto cookies = restarted->cookies();
    ASSERT_EQ(cookies.size(), 1u);
    EXPECT_EQ(cookies.front()->name(), "persist");
    EXPECT_EQ(restarted->cookieHeaderForURL(url("/other")), "persist=p1");
}

TEST_F(NQVNetworkingTests, AClientWithAnIdentifierKeepsItsOwnCookiesAndCompletesOnTheMainQueue) {
    // A client given an identifier makes its own cookie jar and URL cache. The cache holds 4194304
    // bytes (4 × 1024 × 1024) in memory and 20971520 (20 × 1024 × 1024) on disk, stored at the
    // identifier.
    NQVNetworking own("nqv-test-cache");
    ASSERT_TRUE(own.cookies());
    ASSERT_TRUE(own.urlCache());
    EXPECT_EQ(own.urlCache()->memoryCapacity(), 4194304u);
    EXPECT_EQ(own.urlCache()->diskCapacity(), 20971520u);
    EXPECT_EQ(own.urlCache()->diskPath(), "nqv-test-cache");
    EXPECT_TRUE(own.sessionManager()->completionQueue()->isMain());
    // The default client has no jar of its own.
    EXPECT_FALSE(client.cookies());

    CannedReply login;
    login.setCookies = {"mine=1; Path=/"};
    server->setReply("GET", "/login", login);
    auto settled = settle(own.GET(url("/login"), nullptr, NQVResponseTypeRaw));
    EXPECT_FALSE(settled.error);
    EXPECT_EQ(own.cookies()->cookies().size(), 1u);
    // The cookie set for the identified client lands in its own jar, and the shared jar stays
    // empty.
    EXPECT_TRUE(platform::net::CookieJar::shared()->cookies().empty());
}

TEST_F(NQVNetworkingTests, MockDocumentsAreServedAtOnceWithoutTheNetwork) {
    // The filler replaces the first ${SERVICE_CODE}, and 15 is that token's length. It is removed
    // right after the first call so later reads see the document unchanged.
    NQVNetworking::setResourceVariableFiller([](const std::string& text) {
        std::string filled = text;
        filled.replace(filled.find("${SERVICE_CODE}"), 15, "NQV");
        return filled;
    });
    // A mock: address reads TestMock.json from the resources and ignores the parameters. It
    // settles with status 200, HTTP 1.1 and no headers.
    auto promise = client.GET("mock:TestMock.json", json{{"ignored", 1}}, NQVResponseTypeJSON);
    auto settled = settle(promise);
    NQVNetworking::setResourceVariableFiller(nullptr);
    ASSERT_FALSE(settled.error);
    EXPECT_EQ(settled.value->response()->statusCode(), 200);
    EXPECT_EQ(settled.value->response()->httpVersion(), "1.1");
    EXPECT_TRUE(settled.value->response()->allHeaderFields().empty());
    EXPECT_EQ(*settled.value->bodyJSON(), (json{{"service", "NQV"}, {"items", {1, 2}}}));

    // The filler was removed above, so the raw bytes still contain the placeholder.
    auto raw = settle(client.POST("mock:TestMock.json", nullptr, NQVResponseTypeRaw));
    ASSERT_TRUE(raw.value->bodyData());
    EXPECT_NE(raw.value->bodyData()->find("${SERVICE_CODE}"), std::string::npos);
    // Asking for XML from a JSON mock settles with no body instead of an error.
    EXPECT_FALSE(settle(client.GET("mock:TestMock.json", nullptr, NQVResponseTypeXML)).value->hasBody());
    // A missing mock also settles successfully with no body.
    auto missing = settle(client.GET("mock:NoSuchMock.json", nullptr, NQVResponseTypeJSON));
    ASSERT_TRUE(missing.value);
    EXPECT_FALSE(missing.value->hasBody());
    EXPECT_EQ(server->requestCount(), 0u);
}

TEST_F(NQVNetworkingTests, MockNamesThatLeaveTheMockFolderAreRefused) {
    // Parent references, an empty name, subfolders, backslashes, absolute paths and names merely
    // containing .. are all refused with a com.nqv.mock error.
    for (const char* address : {"mock:../x", "mock:", "mock:Mock/TestMock.json", "mock:..\\x", "mock:a\\b.json",
                                "mock:/etc/passwd", "mock:..", "mock:x..json"}) {
        SCOPED_TRACE(address);
        auto settled = settle(client.GET(address, nullptr, NQVResponseTypeRaw));
        ASSERT_TRUE(settled.error);
        EXPECT_EQ(settled.error->domain, "com.nqv.mock");
    }
    // The resource readers refuse names that leave the folder as well.
    EXPECT_TRUE(NQVNetworking::JSONObjectWithResource("../Mock/TestMock.json").is_null());
    EXPECT_FALSE(NQVNetworking::dataWithResource("../AppConfiguration_US.plist"));
}

TEST_F(NQVNetworkingTests, AForcedReachabilityStateDecidesTheNetworkState) {
    using platform::net::ReachabilityStatus;
    struct Case {
        ReachabilityStatus status;
        bool connected, wifi, cellular;
    };
    // Unknown counts as connected, but as neither WiFi nor cellular.
    const Case cases[] = {
        {ReachabilityStatus::ReachableViaWiFi, true, true, false},
        {ReachabilityStatus::ReachableViaWWAN, true, false, true},
        {ReachabilityStatus::NotReachable, false, false, false},
        {ReachabilityStatus::Unknown, true, false, false},
    };
    // The result of this first call is ignored. Only calls made after a forced status are checked.
    NQVNetworking::hasConnection();
    auto& monitor = platform::net::Reachability::shared();
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.status));
        monitor.setForcedStatus(c.status);
        // The forced status is checked only after the run loop shows the monitor reporting it.
        ASSERT_TRUE(RunLoop::main().runUntil([&] { return monitor.networkReachabilityStatus() == c.status; }));
        EXPECT_EQ(NQVNetworking::hasConnection(), c.connected);
        EXPECT_EQ(NQVNetworking::isOnWifi(), c.wifi);
        EXPECT_EQ(NQVNetworking::isOnCellular(), c.cellular);
    }
    // nullopt stops the forcing, and the run loop is drained afterwards.
    monitor.setForcedStatus(std::nullopt);
    RunLoop::main().runUntilIdle();
}

}  // namespace
}  // namespace nqv
