// The transport against a hostile server on loopback: compression bombs and oversized replies,
// replies that trickle for ever, and redirects that try to take a request's body or credentials
// elsewhere, downgrade it to http or point it at link-local addresses.

#include <gtest/gtest.h>
#include <zlib.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Dispatch/RunLoop.hpp"
#include "Platform/Net/CookieJar.hpp"
#include "Platform/Net/RedirectPolicy.hpp"
#include "Platform/Net/URLError.hpp"
#include "Platform/Net/URLSession.hpp"
#include "Tests/Platform/Net/HostileServer.hpp"

namespace platform::net {
namespace {

using testing::HostileServer;

// What a data task handed its completion handler; the body is empty when no data came.
struct Fetched {
    HTTPResponsePtr response;
    std::string body;
    ErrorPtr error;
};

// Runs one request on a session of its own that differs from the default only in its transfer
// limits, so calls share no session state. If the handler has not run by the time runUntil gives
// up, a failure is recorded and an empty Fetched with a null error is returned.
Fetched fetch(URLRequest request, TransferLimits limits = {}) {
    URLSessionConfiguration configuration;
    configuration.transferLimits = limits;
    auto session = URLSession::sessionWithConfiguration(configuration);
    // The handler keeps its own copy of this pointer, so the slot it writes stays alive even if
    // fetch returns first.
    auto result = std::make_shared<std::optional<Fetched>>();
    session
        ->dataTaskWithRequest(std::move(request), DispatchQueue::main(),
                              [result](HTTPResponsePtr response, std::optional<std::string> data, ErrorPtr error) {
                                  *result = Fetched{std::move(response), data.value_or(""), std::move(error)};
                              })
        ->resume();
    // The handler is delivered on the main queue, so the main run loop must be driven here for it
    // to run at all.
    RunLoop::main().runUntil([&] { return result->has_value(); }, 30);
    EXPECT_TRUE(result->has_value()) << "the request did not complete";
    return result->value_or(Fetched{});
}

Fetched fetch(const std::string& url, TransferLimits limits = {}) {
    URLRequest request;
    request.url = url;
    return fetch(std::move(request), limits);
}

// The bytes in the zlib format ("Content-Encoding: deflate").
std::string deflated(const std::string& bytes) {
    // compress2 writes the length it actually used back into length, which can be below the
    // compressBound worst case, so the resize drops the unused tail.
    uLongf length = compressBound(bytes.size());
    std::string out(length, '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &length, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size(), Z_BEST_SPEED);
    out.resize(length);
    return out;
}

// No error maps to 0, so success and failure cases share one expectedCode column.
std::int64_t codeOf(const ErrorPtr& error) { return error ? error->code : 0; }

// The cap counts decoded bytes. 40 MiB of zeros deflates to a small reply yet fails against the
// default cap, and /small-bomb decodes to 5000 bytes against a cap of 1000. /fits is exactly 1000
// bytes under a cap of 1000 and succeeds, so only going past the cap fails.
TEST(TransportHardeningTests, RepliesBeyondTheSizeCapStopAndFail) {
    HostileServer server;
    server.reply("/bomb", {200, {{"Content-Encoding", "deflate"}}, deflated(std::string(40 * 1024 * 1024, '\0'))});
    server.reply("/small-bomb", {200, {{"Content-Encoding", "deflate"}}, deflated(std::string(5000, '\0'))});
    server.reply("/long", {200, {}, std::string(5000, 'a')});
    server.reply("/fits", {200, {}, std::string(1000, 'a')});
    struct Case {
        const char* path;
        std::uint64_t maximum;
        std::int64_t expectedCode;
    };
    const Case cases[] = {
        {"/bomb", TransferLimits{}.maximumResponseSize, kURLErrorDataLengthExceedsMaximum},
        {"/small-bomb", 1000, kURLErrorDataLengthExceedsMaximum},
        {"/long", 1000, kURLErrorDataLengthExceedsMaximum},
        {"/fits", 1000, 0},
    };
    // /bomb relies on this default: 40 MiB decoded is more than 32 MiB, which is 33554432 bytes.
    EXPECT_EQ(TransferLimits{}.maximumResponseSize, 32u * 1024 * 1024);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        TransferLimits limits;
        limits.maximumResponseSize = c.maximum;
        auto fetched = fetch(server.urlFor(c.path), limits);
        EXPECT_EQ(codeOf(fetched.error), c.expectedCode);
        if (c.expectedCode) {
            // The description must name the cap in force, such as 1000, or 33554432 for /bomb.
            EXPECT_NE(fetched.error->localizedDescription().find(std::to_string(c.maximum)), std::string::npos)
                << fetched.error->localizedDescription();
        } else {
            EXPECT_EQ(fetched.body.size(), 1000u);
        }
    }
}

// Bytes keep arriving, so only a deadline for the whole transfer can end the task, and it must
// fail with kURLErrorTimedOut. The 10-second bound leaves room for slow machines while still
// catching a transfer that keeps running.
TEST(TransportHardeningTests, AReplyThatTricklesEndsAtTheOverallDeadline) {
    HostileServer server;
    server.trickle("/trickle", std::chrono::milliseconds(50));
    TransferLimits limits;
    limits.timeoutIntervalForResource = 0.5;
    auto begin = std::chrono::steady_clock::now();
    auto fetched = fetch(server.urlFor("/trickle"), limits);
    EXPECT_EQ(codeOf(fetched.error), kURLErrorTimedOut);
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(10));
    // Default limits must carry an overall deadline too, not only the one set here.
    EXPECT_GT(TransferLimits{}.timeoutIntervalForResource, 0);
}

// Two loopback servers that the tests treat as separate origins: origin issues the redirects and
// elsewhere records what reached it.
class RedirectTests : public ::testing::Test {
protected:
    void redirect(const std::string& path, int status, const std::string& location) {
        origin.reply(path, {status, {{"Location", location}}, ""});
    }
    // A POST carrying everything a redirect may have to shed: a body plus the credential fields
    // Authorization and Cookie, with X-Kept as an ordinary field that should survive. Every secret
    // value contains the word secret, so a single search of a received head shows any leak.
    static URLRequest post(const std::string& url) {
        URLRequest request;
        request.url = url;
        request.httpMethod = "POST";
        request.body = "deviceToken=secret";
        request.headers.set("Content-Type", "application/x-www-form-urlencoded");
        request.headers.set("Authorization", "Bearer secret");
        request.headers.set("Cookie", "session=secret");
        request.headers.set("X-Kept", "yes");
        return request;
    }

    HostileServer origin;
    HostileServer elsewhere;
};

// 307 and 308 keep the method and body, so moving this POST to another origin can only be refused.
// Each path fails with kURLErrorBadServerResponse and elsewhere receives nothing, so the refusal
// comes before any connection.
TEST_F(RedirectTests, ABodyNeverFollowsARedirectToAnotherOrigin) {
    elsewhere.reply("/landing", {200, {}, "elsewhere"});
    redirect("/away-307", 307, elsewhere.urlFor("/landing"));
    redirect("/away-308", 308, elsewhere.urlFor("/landing"));
    for (const char* path : {"/away-307", "/away-308"}) {
        SCOPED_TRACE(path);
        auto fetched = fetch(post(origin.urlFor(path)));
        EXPECT_EQ(codeOf(fetched.error), kURLErrorBadServerResponse);
    }
    EXPECT_EQ(elsewhere.arrivals().size(), 0u);
}

// A 303 turns the POST into a bodyless GET that may cross origins but loses its credential fields
// while keeping X-Kept. A 307 to the relative /landing stays on origin and keeps the method, the
// body and Authorization.
TEST_F(RedirectTests, CredentialsStayWithTheirOriginAndABodyWithinIt) {
    elsewhere.reply("/landing", {200, {}, "elsewhere"});
    origin.reply("/landing", {200, {}, "home"});
    redirect("/away-303", 303, elsewhere.urlFor("/landing"));
    redirect("/home-307", 307, "/landing");

    auto away = fetch(post(origin.urlFor("/away-303")));
    ASSERT_FALSE(away.error);
    EXPECT_EQ(away.body, "elsewhere");
    auto arrivals = elsewhere.arrivals();
    ASSERT_EQ(arrivals.size(), 1u);
    EXPECT_EQ(arrivals[0].method, "GET");
    EXPECT_EQ(arrivals[0].body, "");
    EXPECT_EQ(arrivals[0].head.find("Authorization"), std::string::npos);
    EXPECT_EQ(arrivals[0].head.find("secret"), std::string::npos);
    EXPECT_NE(arrivals[0].head.find("X-Kept: yes"), std::string::npos);

    auto home = fetch(post(origin.urlFor("/home-307")));
    ASSERT_FALSE(home.error);
    EXPECT_EQ(home.body, "home");
    // back() is the landing hop, which origin served after /away-303 and /home-307.
    auto landing = origin.arrivals().back();
    EXPECT_EQ(landing.path, "/landing");
    EXPECT_EQ(landing.method, "POST");
    EXPECT_EQ(landing.body, "deviceToken=secret");
    EXPECT_NE(landing.head.find("Authorization: Bearer secret"), std::string::npos);
}

TEST_F(RedirectTests, RedirectsToLinkLocalAddressesAreRefused) {
    redirect("/metadata", 302, "http://169.254.169.254/latest/meta-data/");
    redirect("/metadata6", 302, "http://[fe80::1]/latest/meta-data/");
    for (const char* path : {"/metadata", "/metadata6"}) {
        SCOPED_TRACE(path);
        auto fetched = fetch(origin.urlFor(path));
        EXPECT_EQ(codeOf(fetched.error), kURLErrorCannotConnectToHost);
        ASSERT_TRUE(fetched.error);
        EXPECT_NE(fetched.error->localizedDescription().find("link-local"), std::string::npos);
    }
}

// The transport keeps its libcurl handles from one transfer to the next: nothing of one request
// (its method, body, header fields, or a redirect's socket check) may reach the next one.
TEST(TransportHardeningTests, ARequestTakesNothingFromTheOneBeforeIt) {
    // The steps are ordered so that anything left over shows in the next request. A POST's body
    // comes before a GET, a HEAD (which delivers no body) comes before a GET that must deliver
    // one, and a PUT through a 302 comes before two GETs.
    HostileServer server;
    server.reply("/r", {200, {{"Content-Type", "text/plain"}}, "reply"});
    server.reply("/moved", {302, {{"Location", server.urlFor("/r")}}, ""});
    struct Step {
        const char* method;
        std::optional<std::string> body;
        const char* path;
        std::string expectedBody;
    };
    const Step steps[] = {
        {"POST", "a=1", "/r", "reply"}, {"GET", std::nullopt, "/r", "reply"},  {"HEAD", std::nullopt, "/r", ""},
        {"GET", std::nullopt, "/r", "reply"}, {"DELETE", std::nullopt, "/r", "reply"}, {"PUT", "b=2", "/moved", "reply"},
        {"GET", std::nullopt, "/moved", "reply"}, {"GET", std::nullopt, "/r", "reply"},
    };
    for (const auto& step : steps) {
        URLRequest request;
        request.url = server.urlFor(step.path);
        request.httpMethod = step.method;
        request.body = step.body;
        // The marker goes only on steps with a body, so only the POST and both hops of the PUT may
        // show it.
        if (step.body) request.headers.set("X-Only-Once", step.method);
        auto fetched = fetch(std::move(request));
        SCOPED_TRACE(std::string(step.method) + " " + step.path);
        EXPECT_EQ(codeOf(fetched.error), 0);
        EXPECT_EQ(fetched.body, step.expectedBody);
    }
    auto arrivals = server.arrivals();
    std::vector<std::string> seen;
    for (const auto& arrival : arrivals) {
        bool marked = arrival.head.find("X-Only-Once") != std::string::npos;
        seen.push_back(arrival.method + " " + arrival.path + " " + arrival.body + (marked ? " marked" : ""));
    }
    // A 302 turns neither PUT nor GET into another method, and the PUT's body goes along on the
    // same origin.
    const std::vector<std::string> expected = {
        "POST /r a=1 marked", "GET /r ",    "HEAD /r ",         "GET /r ", "DELETE /r ", "PUT /moved b=2 marked",
        "PUT /r b=2 marked",  "GET /moved ", "GET /r ", "GET /r ",
    };
    // Ten arrivals for eight steps: each request to /moved arrives there and again at /r, by the
    // same method.
    EXPECT_EQ(seen, expected);
}

// Only the final hop's fields reach the completion: repeated fields keep both values in order, a
// value loses its surrounding spaces and tab, and Set-Cookie counts two, leaving out the 302's.
// Cookies are read inside the handler, so the cookies from both hops must be stored before the
// completion runs.
TEST(TransportHardeningTests, AReplysFieldsArriveAsSentAndItsCookiesBeforeItsCompletion) {
    HostileServer server;
    server.reply("/hop", {302, {{"Set-Cookie", "hop=1; Path=/"}, {"Location", server.urlFor("/final")}}, ""});
    server.reply("/final", {200,
                            {{"X-Repeated", "a"},
                             {"Set-Cookie", "a=1; Path=/"},
                             {"X-Spaced", "  padded value\t"},
                             {"X-Repeated", "b"},
                             {"Set-Cookie", "b=2; Path=/"}},
                            "done"});
    URLSessionConfiguration configuration;
    configuration.HTTPCookieStorage = CookieJar::makeInMemory();
    // The handler reads cookies through this handle and relies on it naming the storage the
    // session writes to.
    auto jar = configuration.HTTPCookieStorage;
    auto session = URLSession::sessionWithConfiguration(configuration);
    URLRequest request;
    request.url = server.urlFor("/hop");
    struct Seen {
        HTTPResponsePtr response;
        std::optional<std::string> cookies;
    };
    auto seen = std::make_shared<std::optional<Seen>>();
    const std::string url = server.urlFor("/final");
    session
        ->dataTaskWithRequest(std::move(request), DispatchQueue::main(),
                              [seen, jar, url](HTTPResponsePtr response, std::optional<std::string>, ErrorPtr) {
                                  *seen = Seen{std::move(response), jar->cookieHeaderForURL(url)};
                              })
        ->resume();
    RunLoop::main().runUntil([&] { return seen->has_value(); }, 30);
    ASSERT_TRUE(seen->has_value() && (*seen)->response);
    const auto& headers = (*seen)->response->allHeaderFields();
    EXPECT_EQ(headers.values("X-Repeated"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(headers.value("X-Spaced"), "padded value");
    EXPECT_EQ(headers.values("Set-Cookie").size(), 2u) << "only the last hop's fields";
    ASSERT_TRUE((*seen)->cookies.has_value());
    for (const char* cookie : {"hop=1", "a=1", "b=2"}) EXPECT_NE((*seen)->cookies->find(cookie), std::string::npos) << cookie;
    auto arrivals = server.arrivals();
    ASSERT_EQ(arrivals.size(), 2u);
    // arrivals[1] is the request to /final, and it must carry the cookie that the 302 set.
    EXPECT_NE(arrivals[1].head.find("hop=1"), std::string::npos) << "the redirect's cookie goes with the next hop";
}

// In order: https to http is refused even without a body, while a bodyless hop may change host or
// upgrade to https. With a body, an explicit :80 counts as the same origin, but port 8080, a
// switch to https or another host each makes a new origin and is refused.
TEST(RedirectPolicyTests, WhereARedirectMayLead) {
    struct Case {
        const char* from;
        const char* to;
        bool carriesBody;
        bool refused;
    };
    const Case cases[] = {
        {"https://a.example/x", "http://a.example/y", false, true},
        {"https://a.example/x", "https://b.example/y", false, false},
        {"http://a.example/x", "https://a.example/y", false, false},
        {"http://a.example/x", "http://a.example:80/y", true, false},
        {"http://a.example/x", "http://a.example:8080/y", true, true},
        {"http://a.example/x", "https://a.example/y", true, true},
        {"http://a.example/x", "http://b.example/y", true, true},
        {"http://a.example/x", "http://b.example/y", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
        EXPECT_EQ(redirectRefusal(*URL::parse(c.from), *URL::parse(c.to), c.carriesBody).has_value(), c.refused);
    }
    for (const char* address : {"169.254.169.254", "169.254.0.1", "fe80::1", "[fe80::1%25eth0]", "::ffff:169.254.1.1", "febf::1"}) {
        EXPECT_TRUE(isLinkLocalAddress(std::string(address))) << address;
    }
    for (const char* address : {"127.0.0.1", "10.0.0.1", "169.253.1.1", "fec0::1", "::1", "a.example"}) {
        EXPECT_FALSE(isLinkLocalAddress(std::string(address))) << address;
    }
    // Matching ignores case, so lowercase authorization counts.
    EXPECT_TRUE(isCredentialHeaderField("authorization"));
    EXPECT_TRUE(isCredentialHeaderField("Cookie"));
    EXPECT_FALSE(isCredentialHeaderField("X-Kept"));
}

}  // namespace
}  // namespace platform::net
