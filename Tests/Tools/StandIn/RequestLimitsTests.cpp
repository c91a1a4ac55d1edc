// What the stand-in takes from a hostile client: deep bodies, large bodies, slow connections, a
// second server on its port, and control characters bound for its log.

#include "Tools/StandIn/RequestLimits.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <httplib.h>
#include <pugixml.hpp>

#include <gtest/gtest.h>

#include "Platform/Foundation/SystemLog.hpp"
#include "Tools/StandIn/StandInServer.hpp"

namespace nqv::standin {
namespace {

// Opens a blocking TCP connection to the loopback address. A failed connect is flagged, but the
// handle is still returned.
int connectTo(int port) {
    const int handle = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(::connect(handle, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    return handle;
}

// Wraps `inner` in `depth` openings and closings; `nested(2, "[", "]", "")` gives `[[]]`.
// Reserving the final size up front avoids reallocations at the depths of 100,000 and more used
// here.
std::string nested(std::size_t depth, const std::string& open, const std::string& close, const std::string& inner) {
    std::string text;
    text.reserve(depth * (open.size() + close.size()) + inner.size());
    for (std::size_t level = 0; level < depth; ++level) text += open;
    text += inner;
    for (std::size_t level = 0; level < depth; ++level) text += close;
    return text;
}

TEST(RequestLimitsTests, JSONNestingIsCountedOutsideStrings) {
    struct Case {
        const char* text;
        std::size_t nesting;
    };
    // Brackets inside strings, including after an escaped quote, are not counted. Unmatched
    // closings do not lower the result below the depth reached by openings, so `]]][[` gives 2.
    const Case cases[] = {
        {"1", 0}, {"[]", 1}, {R"({"a":[{"b":[]}]})", 4}, {R"(["[[[[", "\"{{"])", 1}, {"]]][[", 2},
    };
    for (const auto& c : cases) EXPECT_EQ(jsonNesting(c.text, 100), c.nesting) << c.text;
    // Counting stops one past the limit: 1000 levels checked against a limit of 10 report 11.
    EXPECT_EQ(jsonNesting(nested(1000, "[", "]", ""), 10), 11u) << "stops counting past the limit";
}

TEST(RequestLimitsTests, BodiesDeeperThanTheLimitAreRefused) {
    // Exactly `kMaxBodyNesting` levels parse, and one more is refused, for JSON and XML alike. An
    // unclosed XML element is refused too.
    EXPECT_FALSE(parseJSONBody(nested(kMaxBodyNesting, "[", "]", "")).is_discarded());
    EXPECT_TRUE(parseJSONBody(nested(kMaxBodyNesting + 1, "[", "]", "")).is_discarded());
    pugi::xml_document document;
    EXPECT_TRUE(parseXMLBody(nested(kMaxBodyNesting, "<a>", "</a>", ""), document));
    EXPECT_FALSE(parseXMLBody(nested(kMaxBodyNesting + 1, "<a>", "</a>", ""), document));
    EXPECT_FALSE(parseXMLBody("<a>", document));
}

TEST(RequestLimitsTests, LogTextHasNoControlCharacters) {
    EXPECT_EQ(escapedForLog("/qx/NQV/catalog/menu"), "/qx/NQV/catalog/menu");
    // Control characters, backslash, DEL and bytes from 0x80 up become lower-case `\xNN`. ESC
    // becomes `\x1b`, and the two UTF-8 bytes of é become `\xc3\xa9`. Escaping the backslash keeps
    // a literal `\x0a` in the input apart from an escaped newline.
    EXPECT_EQ(escapedForLog("/a\x1b[31m\nGET /forged\r\\\x7f\xc3\xa9"),
              "/a\\x1b[31m\\x0aGET /forged\\x0d\\x5c\\x7f\\xc3\\xa9");
}

class StandInLimitsTest : public ::testing::Test {
protected:
    // Starts a server with the given options and a client on the port it reports. The client gives
    // up on a reply after three seconds.
    void start(StandInServer::Options options = {}) {
        server = std::make_unique<StandInServer>(options);
        ASSERT_TRUE(server->start());
        client = std::make_unique<httplib::Client>("127.0.0.1", server->port());
        client->set_read_timeout(3, 0);
    }
    std::unique_ptr<StandInServer> server;
    std::unique_ptr<httplib::Client> client;
};

TEST_F(StandInLimitsTest, ADeeplyNestedBodyGetsAnErrorAndTheServerLivesOn) {
    start();
    // Deep enough to exhaust a worker's stack if the body were walked by recursion.
    client->set_read_timeout(20, 0);
    // 200,000 nested elements must be refused with SI-400. The add inside them is never applied,
    // since U1's seed list is unchanged afterwards.
    auto deepXML = nested(200'000, "<a>", "</a>", "<operationType>add</operationType><offeringTkey>OA600</offeringTkey>");
    auto reply = client->Post("/qx/NQV/user/U1/watchlist/update", deepXML, "text/xml");
    ASSERT_TRUE(reply);
    EXPECT_NE(reply->body.find("SI-400"), std::string::npos) << reply->body;
    auto deepJSON = client->Post("/qx/NQV/profile/register", nested(100'000, "[", "]", ""), "application/json");
    ASSERT_TRUE(deepJSON);
    EXPECT_NE(deepJSON->body.find("SI-400"), std::string::npos);
    // The server still answers after both deep bodies.
    EXPECT_TRUE(client->Get("/status"));
    EXPECT_TRUE(server->sessionServices().watchlistFor("U1") == (std::vector<std::string>{"OM500", "OE201"}));
}

TEST_F(StandInLimitsTest, ABodyOverTheCapIsRefusedUnread) {
    StandInServer::Options options;
    // The 1002-byte body fits under the 1024-byte cap. The 2048-byte one gets 413, and the request
    // count of 1 shows it never reached a handler.
    options.maxBodyBytes = 1024;
    start(options);
    auto small = client->Post("/qx/NQV/profile/register", std::string(1000, ' ') + "{}", "application/json");
    ASSERT_TRUE(small);
    EXPECT_EQ(small->status, 200);
    auto large = client->Post("/qx/NQV/profile/register", std::string(2048, ' '), "application/json");
    ASSERT_TRUE(large);
    EXPECT_EQ(large->status, 413);
    EXPECT_EQ(server->requestCount(), 1u) << "the large body never reached a handler";
}

TEST_F(StandInLimitsTest, SlowConnectionsAreClosedSoOthersAreServed) {
    StandInServer::Options options;
    options.connectionDeadlineSeconds = 0.3;
    start(options);
    // More half-sent requests than the server has workers; without the deadline each holds its
    // worker until the read timeout, longer than this test waits for it to be closed.
    std::vector<int> slow;
    // Each connection sends headers without the blank line that ends them, so the server waits for
    // the rest of the request.
    for (int index = 0; index < 25; ++index) {
        slow.push_back(connectTo(server->port()));
        const std::string partial = "GET /status HTTP/1.1\r\nHost: x\r\n";
        ASSERT_EQ(::send(slow.back(), partial.data(), partial.size(), 0), static_cast<ssize_t>(partial.size()));
    }
    for (int handle : slow) {
        // `poll` reporting readable within three seconds means the server acted. A `recv` of zero
        // or less means the connection was closed with no reply bytes.
        pollfd watched{handle, POLLIN, 0};
        ASSERT_EQ(::poll(&watched, 1, 3000), 1) << "still open";
        char byte;
        EXPECT_LE(::recv(handle, &byte, 1, 0), 0) << "closed without an answer";
        ::close(handle);
    }
    // Once the slow connections are closed, a complete request is still served with 200.
    auto reply = client->Get("/status");
    ASSERT_TRUE(reply) << httplib::to_string(reply.error());
    EXPECT_EQ(reply->status, 200);
}

TEST_F(StandInLimitsTest, ASecondServerCannotListenOnTheSamePort) {
    start();
    StandInServer::Options options;
    // Starting a second server on the first one's port fails, and the first keeps serving.
    options.port = server->port();
    StandInServer second(options);
    EXPECT_FALSE(second.start());
    EXPECT_TRUE(client->Get("/status"));
}

TEST_F(StandInLimitsTest, RequestLogLinesEscapeControlCharacters) {
    StandInServer::Options options;
    options.logsRequests = true;
    platform::ScopedLogCapture log;
    start(options);
    // The percent escapes decode to ESC, `[` and a newline inside the path. The path is unknown,
    // so the logged status is 404.
    ASSERT_TRUE(client->Get("/a%1B%5B31mred%0AGET%20/forged"));
    // The server is stopped before the captured lines are read, so every request line has been
    // logged by then.
    server->stop();
    auto lines = log.lines();
    bool found = false;
    for (const auto& line : lines) {
        EXPECT_EQ(line.find_first_of("\x1b\n\r"), std::string::npos) << line;
        found = found || line.find("GET /a\\x1b[31mred\\x0aGET /forged 404") != std::string::npos;
    }
    EXPECT_TRUE(found) << ::testing::PrintToString(lines);
}

}  // namespace
}  // namespace nqv::standin
