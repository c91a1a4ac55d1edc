#include "Tools/StandIn/StandInServer.hpp"

#include <fstream>
#include <memory>
#include <optional>

#include <gtest/gtest.h>

#include "Platform/Dispatch/RunLoop.hpp"
#include "Platform/Foundation/FileLocations.hpp"
#include "Platform/Net/URLError.hpp"
#include "Platform/Net/URLSession.hpp"
#include "Platform/UIKit/Image.hpp"
#include "Tools/StandIn/ArtworkService.hpp"

namespace nqv::standin {
namespace {

using platform::DispatchQueue;
using platform::RunLoop;
using platform::net::URLRequest;

// The outcome of one finished data task: the response or error, and the body, which is empty when
// no data came.
struct Fetched {
    platform::net::HTTPResponsePtr response;
    std::string body;
    platform::ErrorPtr error;
};

class StandInServerTests : public ::testing::Test {
protected:
    // Removes any leftover tree first, so documents from an earlier run cannot answer. The
    // `.post.json` file is the variant a POST picks. The `.json` beside it answers GET.
    // `link.json` is a symlink to a file outside the served tree, used to check that links out are
    // refused.
    void SetUp() override {
        data = platform::dataDirectory() / "standin-data";
        std::filesystem::remove_all(data);
        write("qx/NQV/catalog/item.json", "{\"item\":1}");
        write("qx/NQV/catalog/feed.xml", "<response/>");
        write("qx/NQV/session/login.post.json", "{\"posted\":true}");
        write("qx/NQV/session/login.json", "{\"posted\":false}");
        write("media/master.m3u8", "#EXTM3U\n");
        write("index.json", "{\"root\":true}");
        write("qx/NQV/catalog/menu.json", "{\"uri\":\"${STANDIN_BASE_URL}/qx/a\",\"next\":\"${STANDIN_BASE_URL}/b\"}");
        write("media/poster.png", "${STANDIN_BASE_URL}");
        std::ofstream(platform::dataDirectory() / "outside.json") << "{\"secret\":true}";
        std::filesystem::create_symlink(platform::dataDirectory() / "outside.json", data / "link.json");
        StandInServer::Options options;
        options.dataDirectory = data;
        server = std::make_unique<StandInServer>(options);
        // Every test needs a listening server, so a failed start aborts the test here.
        ASSERT_TRUE(server->start());
    }
    void TearDown() override {
        server.reset();
        std::filesystem::remove_all(data);
    }

    // Creates missing parent directories, so a test can add a document at any depth.
    void write(const std::string& relative, const std::string& contents) {
        auto path = data / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << contents;
    }

    // Every request carries an `X-Test` header, which RecordsEveryRequest looks up in lower case.
    Fetched fetch(const std::string& pathAndQuery, const std::string& method = "GET",
                  std::optional<std::string> body = std::nullopt) {
        URLRequest request;
        request.url = server->urlFor(pathAndQuery);
        request.httpMethod = method;
        request.body = std::move(body);
        request.headers.set("X-Test", "yes");
        // The result lives on the heap and is shared with the handler, so a handler that fires
        // after the wait has given up writes into a live object.
        auto result = std::make_shared<std::optional<Fetched>>();
        auto task = session->dataTaskWithRequest(
            request, DispatchQueue::main(),
            [result](platform::net::HTTPResponsePtr response, std::optional<std::string> data, platform::ErrorPtr error) {
                *result = Fetched{std::move(response), data.value_or(""), std::move(error)};
            });
        task->resume();
        // Spins the main run loop, where the handler is delivered, until a result arrives or the
        // limit of 20 runs out. A timeout fails the expectation below and returns an empty
        // `Fetched`.
        RunLoop::main().runUntil([&] { return result->has_value(); }, 20);
        EXPECT_TRUE(result->has_value());
        return result->value_or(Fetched{});
    }

    std::filesystem::path data;
    std::unique_ptr<StandInServer> server;
    // A single session with the default configuration serves every fetch in a test.
    platform::net::URLSessionPtr session = platform::net::URLSession::sessionWithConfiguration({});
};

TEST_F(StandInServerTests, RequestPathsMapToDocuments) {
    struct Case {
        const char* method;
        const char* path;
        int status;
        const char* contentType;
        const char* body;
    };
    // The path leaves off the extension. `item` finds `item.json` and `feed` finds `feed.xml`, and
    // the extension sets the content type. The query is ignored, and `/` gives `index.json`. POST
    // prefers `login.post.json` while GET gets `login.json`. A missing file, the symlink leading
    // out of the tree and an encoded `..` climb all end in the same plain-text 404.
    const Case cases[] = {
        {"GET", "/qx/NQV/catalog/item?x=1", 200, "application/json", "{\"item\":1}"},
        {"GET", "/qx/NQV/catalog/feed", 200, "text/xml", "<response/>"},
        {"POST", "/qx/NQV/session/login", 200, "application/json", "{\"posted\":true}"},
        {"GET", "/qx/NQV/session/login", 200, "application/json", "{\"posted\":false}"},
        {"GET", "/media/master.m3u8", 200, "application/vnd.apple.mpegurl", "#EXTM3U\n"},
        {"GET", "/", 200, "application/json", "{\"root\":true}"},
        {"GET", "/qx/NQV/catalog/none", 404, "text/plain", "Not Found"},
        {"GET", "/link", 404, "text/plain", "Not Found"},
        {"GET", "/qx/%2E%2E/%2E%2E/outside", 404, "text/plain", "Not Found"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto fetched = fetch(c.path, c.method);
        // Without a response, the trace shows the session error's description.
        ASSERT_TRUE(fetched.response) << (fetched.error ? fetched.error->localizedDescription() : "");
        EXPECT_EQ(fetched.response->statusCode(), c.status);
        EXPECT_EQ(fetched.response->mimeType(), c.contentType);
        EXPECT_EQ(fetched.body, c.body);
    }
}

TEST_F(StandInServerTests, DocumentsNameTheStandInByItsOwnAddress) {
    auto menu = fetch("/qx/NQV/catalog/menu");
    // `${STANDIN_BASE_URL}` in a JSON document becomes the server's loopback origin with its
    // actual port, as many times as it appears.
    const auto base = "http://127.0.0.1:" + std::to_string(server->port());
    EXPECT_EQ(menu.body, "{\"uri\":\"" + base + "/qx/a\",\"next\":\"" + base + "/b\"}");
    // Images and media are sent byte for byte.
    EXPECT_EQ(fetch("/media/poster.png").body, "${STANDIN_BASE_URL}");
}

TEST_F(StandInServerTests, RecordsEveryRequest) {
    // The body is 3 bytes (`k=v`), so the recorded Content-Length must be "3". The query keeps its
    // percent-escapes as sent.
    fetch("/qx/NQV/session/login?a=1&b=%20", "POST", std::string("k=v"));
    auto requests = server->requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].path, "/qx/NQV/session/login");
    EXPECT_EQ(requests[0].query, "a=1&b=%20");
    // The header lookup ignores case: the request set `X-Test`, and it is found as `x-test`.
    EXPECT_EQ(requests[0].header("x-test"), "yes");
    EXPECT_EQ(requests[0].header("Content-Length"), "3");
    EXPECT_FALSE(requests[0].headers.contains("REMOTE_ADDR"));
    EXPECT_EQ(requests[0].body, "k=v");
    server->clearRequests();
    EXPECT_EQ(server->requestCount(), 0u);
}

TEST_F(StandInServerTests, RoutesAnswerAsTheyAreTold) {
    CannedReply reply;
    reply.status = 418;
    reply.contentType = "text/plain; charset=utf-8";
    reply.body = "teapot";
    reply.setCookies = {"a=1; Path=/", "b=2; Max-Age=60"};
    reply.headers.set("X-Extra", "e");
    // A reply is keyed by method and path. It takes the place of the document only for that pair,
    // which is why the POST below still gets `item.json`.
    server->setReply("GET", "/qx/NQV/catalog/item", reply);
    auto fetched = fetch("/qx/NQV/catalog/item");
    EXPECT_EQ(fetched.response->statusCode(), 418);
    EXPECT_EQ(fetched.response->valueForHTTPHeaderField("Content-Type"), "text/plain; charset=utf-8");
    EXPECT_EQ(fetched.response->allHeaderFields().values("Set-Cookie"), (std::vector<std::string>{"a=1; Path=/", "b=2; Max-Age=60"}));
    EXPECT_EQ(fetched.response->valueForHTTPHeaderField("X-Extra"), "e");
    EXPECT_EQ(fetched.body, "teapot");
    EXPECT_EQ(fetch("/qx/NQV/catalog/item", "POST").body, "{\"item\":1}") << "another method keeps the document";

    // The `*` method matches any method, so a default `CannedReply{}` answers DELETE with status
    // 200. `clearRoute` brings back the document.
    server->setReply("*", "/anything", CannedReply{});
    EXPECT_EQ(fetch("/anything", "DELETE").response->statusCode(), 200);
    server->clearRoute("GET", "/qx/NQV/catalog/item");
    EXPECT_EQ(fetch("/qx/NQV/catalog/item").body, "{\"item\":1}");
}

// A 4002-byte body (`[`, 4000 spaces, `]`) comes back gzip-encoded, and the session decodes it
// back to its full length. The small reply carries no Content-Encoding. With no content type set,
// a `CannedReply` is sent as application/json.
TEST_F(StandInServerTests, OnlyRepliesWorthCompressingAreCompressed) {
    CannedReply reply;
    reply.body = "{\"returnCode\":\"0\"}";
    server->setReply("GET", "/small", reply);
    reply.body = "[" + std::string(4000, ' ') + "]";
    server->setReply("GET", "/large", reply);

    auto small = fetch("/small");
    EXPECT_EQ(small.response->valueForHTTPHeaderField("Content-Encoding"), std::nullopt);
    EXPECT_EQ(small.response->valueForHTTPHeaderField("Content-Type"), "application/json");
    EXPECT_EQ(small.body, "{\"returnCode\":\"0\"}");
    auto large = fetch("/large");
    EXPECT_EQ(large.response->valueForHTTPHeaderField("Content-Encoding"), "gzip");
    EXPECT_EQ(large.body.size(), 4002u);
    EXPECT_EQ(server->requests().back().header("Accept-Encoding"), "gzip, deflate") << "the client offers no brotli";
}

TEST_F(StandInServerTests, AFailedRouteClosesTheConnectionWithoutAnAnswer) {
    // The connection is closed without a response, so the client sees a lost connection. The
    // server still records the request.
    server->failRoute("GET", "/qx/NQV/catalog/item");
    auto fetched = fetch("/qx/NQV/catalog/item");
    EXPECT_FALSE(fetched.response);
    ASSERT_TRUE(fetched.error);
    EXPECT_EQ(fetched.error->code, platform::net::kURLErrorNetworkConnectionLost);
    EXPECT_EQ(server->requestCount(), 1u);
}

TEST_F(StandInServerTests, AStalledRouteHoldsTheRequestUntilReleased) {
    server->stallRoute("GET", "/qx/NQV/catalog/item");
    URLRequest request;
    request.url = server->urlFor("/qx/NQV/catalog/item");
    std::optional<std::string> body;
    auto task = session->dataTaskWithRequest(request, DispatchQueue::main(),
                                             [&](platform::net::HTTPResponsePtr, std::optional<std::string> data,
                                                 platform::ErrorPtr) { body = data.value_or(""); });
    task->resume();
    // First wait until the server holds the request. Draining the idle queue then shows that no
    // answer leaks out before the release.
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return server->stalledRequestCount() == 1; }));
    RunLoop::main().runUntilIdle();
    EXPECT_FALSE(body);
    server->releaseStalledRequests();
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return body.has_value(); }));
    EXPECT_EQ(*body, "{\"item\":1}");
    // A stalled request that was released and answered does not count as abandoned.
    EXPECT_EQ(server->abandonedRequestCount(), 0u);
}

TEST_F(StandInServerTests, AStalledRequestWhoseClientLeavesIsCountedAsAbandoned) {
    server->stallRoute("*", "/qx/NQV/catalog/item");
    URLRequest request;
    request.url = server->urlFor("/qx/NQV/catalog/item");
    platform::ErrorPtr failure;
    auto task = session->dataTaskWithRequest(request, DispatchQueue::main(),
                                             [&](platform::net::HTTPResponsePtr, std::optional<std::string>,
                                                 platform::ErrorPtr error) { failure = error; });
    task->resume();
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return server->stalledRequestCount() == 1; }));
    // Cancelling while stalled makes the server count one abandoned request and drop it from the
    // stalled ones. The client's own handler reports a cancellation.
    task->cancel();
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return server->abandonedRequestCount() == 1; }));
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return failure != nullptr; }));
    EXPECT_EQ(failure->code, platform::net::kURLErrorCancelled);
    EXPECT_EQ(server->stalledRequestCount(), 0u);
}

TEST_F(StandInServerTests, StoppingReleasesStalledRequestsAndFreesThePort) {
    server->stallRoute("GET", "/qx/NQV/catalog/item");
    URLRequest request;
    request.url = server->urlFor("/qx/NQV/catalog/item");
    bool completed = false;
    session->dataTaskWithRequest(request, DispatchQueue::main(),
                                 [&](platform::net::HTTPResponsePtr, std::optional<std::string>, platform::ErrorPtr) {
                                     completed = true;
                                 })->resume();
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return server->stalledRequestCount() == 1; }));
    int port = server->port();
    // `stop` must let go of the stalled request, so the client's handler completes. It must also
    // free the port, so a second server started on the same port and directory succeeds.
    server->stop();
    EXPECT_FALSE(server->isRunning());
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return completed; }));
    StandInServer::Options options;
    options.port = port;
    options.dataDirectory = data;
    StandInServer again(options);
    EXPECT_TRUE(again.start());
}

TEST_F(StandInServerTests, ContentTypesByExtension) {
    // Extension lookup ignores case (`.XML`) and falls back to application/octet-stream for
    // unknown ones. `documentForRequest` refuses a path containing `..` before it touches the file
    // system.
    EXPECT_EQ(StandInServer::contentTypeForExtension(".json"), "application/json");
    EXPECT_EQ(StandInServer::contentTypeForExtension(".XML"), "text/xml");
    EXPECT_EQ(StandInServer::contentTypeForExtension(".bin"), "application/octet-stream");
    EXPECT_EQ(server->documentForRequest("GET", "/qx/../index"), std::nullopt);
    EXPECT_EQ(server->documentForRequest("GET", "/index"), data / "index.json");
}

// Asked to serve artwork, the stand-in names itself as the documents' image host and draws each
// image: a PNG of the artwork's size, the same for one name and different for another. Bad names
// find nothing, and a stand-in not asked leaves the documents and the image path alone.
TEST_F(StandInServerTests, ArtworkIsDrawnForTheDocumentsImagesWhenAsked) {
    // Before artwork is switched on, the document keeps its image-host URL and the `/images/` path
    // finds nothing.
    write("qx/NQV/catalog/art.json", "{\"url\":\"https://images.nqv.example/art/MZ01.jpg\"}");
    EXPECT_EQ(fetch("/qx/NQV/catalog/art").body, "{\"url\":\"https://images.nqv.example/art/MZ01.jpg\"}");
    EXPECT_EQ(fetch("/images/art/MZ01.jpg").response->statusCode(), 404);

    StandInServer::Options options;
    options.dataDirectory = data;
    options.servesArtwork = true;
    // Assigning the new server destroys the first one through the unique_ptr before the new one
    // starts.
    server = std::make_unique<StandInServer>(options);
    ASSERT_TRUE(server->start());
    EXPECT_EQ(fetch("/qx/NQV/catalog/art").body, "{\"url\":\"" + server->urlFor("/images/art/MZ01.jpg") + "\"}");

    auto first = fetch("/images/art/MZ01.jpg");
    ASSERT_TRUE(first.response);
    EXPECT_EQ(first.response->statusCode(), 200);
    EXPECT_EQ(first.response->mimeType(), "image/png");
    auto picture = platform::ui::Image::fromData(first.body);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->pixelWidth(), ArtworkService::kWidth);
    EXPECT_EQ(picture->pixelHeight(), ArtworkService::kHeight);
    // The same name gives identical bytes, and a different name gives different bytes.
    EXPECT_EQ(fetch("/images/art/MZ01.jpg").body, first.body);
    EXPECT_NE(fetch("/images/art/MZ02.jpg").body, first.body);
    // Each path is refused: a `.gif` suffix, an empty name, a `%` character, and a `..` climb.
    for (const char* path : {"/images/art/MZ01.gif", "/images/", "/images/a%20b.png", "/images/../index.png"}) {
        EXPECT_EQ(fetch(path).response->statusCode(), 404) << path;
    }
}

}  // namespace
}  // namespace nqv::standin
