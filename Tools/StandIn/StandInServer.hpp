#pragma once
// The local stand-in of the network's web services: a real HTTP server on loopback that answers
// each request from a document under its data directory (see README.md for the path rule), or
// as a route was told to: any status, content type, body, headers and Set-Cookie; stall (hold
// the request until released or until the client closes the connection); or fail (close the
// connection without an answer). It records every request it receives.
//
// Documents name the stand-in itself by the variable kOwnAddressVariable, which the server
// replaces by its own base URL in every text reply it serves from them, so that one set of
// documents serves any port.
//
// Tests and nqvqx start one in-process on a free port; the nqvqx-standin executable runs one on
// a fixed port. Requests are served on the server's own threads; every public operation is safe from
// any thread. The server stops when destroyed, releasing stalled requests.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Platform/Net/HTTPHeaders.hpp"
#include "Tools/StandIn/PlaybackServices.hpp"
#include "Tools/StandIn/SessionServices.hpp"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace nqv::standin {

struct RecordedRequest {
    std::string method;
    // Percent-decoded, without the query.
    std::string path;
    // The raw text after "?", empty when there is none.
    std::string query;
    platform::net::HTTPHeaders headers;
    std::string body;

    // The first value of a header, or the empty text.
    std::string header(std::string_view name) const { return headers.value(name).value_or(""); }
};

struct CannedReply {
    int status = 200;
    // Sent as "Content-Type" unless empty.
    std::string contentType = "application/json";
    std::string body;
    // One "Set-Cookie" field per entry.
    std::vector<std::string> setCookies;
    platform::net::HTTPHeaders headers;
};

class StandInServer {
public:
    static constexpr int kDefaultPort = 18080;
    // Where a document names the stand-in's own address ("http://127.0.0.1:<port>").
    static constexpr const char* kOwnAddressVariable = "${STANDIN_BASE_URL}";
    // Served files carry an ETag, and an If-None-Match that names it is answered with 304. Text
    // documents are "no-cache" (revalidated on every use); other files, such as images, may be
    // reused for this many seconds (their max-age).
    static constexpr int kFileMaxAge = 300;

    struct Options {
        // Loopback only: the stand-in serves files and must not be reachable from elsewhere.
        std::string host = "127.0.0.1";
        // 0 picks a free port.
        int port = 0;
        std::filesystem::path dataDirectory = defaultDataDirectory();
        // Writes "METHOD path status" to the system log per request (never query, headers or body),
        // with control characters escaped.
        bool logsRequests = false;
        // Larger request bodies are refused with 413 before they are read.
        std::size_t maxBodyBytes = 8 * 1024 * 1024;
        // A connection that has spent this long reading a request or writing a reply (not in a
        // handler, where stalled routes wait) is closed, so that slow clients cannot hold every
        // worker.
        double connectionDeadlineSeconds = 10.0;
        // Names itself as the documents' image host and draws their pictures (`ArtworkService`).
        // Off for the tests' stand-in, whose request records would fill with image loads.
        bool servesArtwork = false;
    };

    // NQVQX_STANDIN_DATA when set, else the source tree's Tools/StandIn/data.
    static std::filesystem::path defaultDataDirectory();

    StandInServer();
    explicit StandInServer(Options options);
    ~StandInServer();
    StandInServer(const StandInServer&) = delete;
    StandInServer& operator=(const StandInServer&) = delete;

    // Binds (exclusively: a port another server listens on is refused) and starts serving on a
    // thread of its own; false when the port cannot be bound.
    bool start();
    void stop();
    bool isRunning() const;

    int port() const { return port_; }
    // "http://127.0.0.1:<port>".
    std::string baseURL() const;
    std::string urlFor(const std::string& pathAndQuery) const { return baseURL() + pathAndQuery; }

    // Route overrides by method ("*" for any) and exact path (without query).
    void setReply(const std::string& method, const std::string& path, CannedReply reply);
    void stallRoute(const std::string& method, const std::string& path);
    void failRoute(const std::string& method, const std::string& path);
    void clearRoute(const std::string& method, const std::string& path);
    void clearRoutes();

    // Lets every held request go on (answered from its reply or document).
    void releaseStalledRequests();
    // Requests held right now.
    std::size_t stalledRequestCount() const;
    // Held requests whose client closed the connection before they were released.
    std::size_t abandonedRequestCount() const;

    std::vector<RecordedRequest> requests() const;
    std::size_t requestCount() const;
    // Forgets the recorded requests and the count of abandoned ones.
    void clearRequests();

    // The session services (sign-in, device, profile, play sessions, watchlist, resume points),
    // which answer their paths from state kept per viewer; route overrides win over them.
    SessionServices& sessionServices() { return *sessionServices_; }

    // The document that answers a request without an override, if any.
    std::optional<std::filesystem::path> documentForRequest(const std::string& method, const std::string& path) const;
    // "application/json" for ".json", "text/xml" for ".xml", ...
    static std::string contentTypeForExtension(const std::string& extension);
    // A document's text as served: kOwnAddressVariable replaced by baseURL().
    std::string withOwnAddress(std::string text) const;

private:
    enum class Behaviour { Reply, Stall, Fail };
    // A route's behaviour and its reply are set separately: a stalled route can answer with a
    // canned reply once released.
    struct Route {
        Behaviour behaviour = Behaviour::Reply;
        bool hasReply = false;
        CannedReply reply;
    };

    void handle(const httplib::Request& request, httplib::Response& response);
    std::optional<Route> routeFor(const std::string& method, const std::string& path) const;
    void answer(const std::optional<Route>& route, const httplib::Request& request, httplib::Response& response) const;
    // Holds until released, stopped or abandoned; false when the client went away.
    bool hold(const httplib::Request& request);
    // The server side of the connection a request came on, found by its ports.
    void closeConnections() const;
    // Closes connections past the deadline until stopped (its own thread).
    void watchConnections();
    void closeOverdueConnections();

    Options options_;
    int port_ = 0;
    std::unique_ptr<httplib::Server> server_;
    std::unique_ptr<SessionServices> sessionServices_;
    std::unique_ptr<PlaybackServices> playbackServices_;
    std::thread thread_;
    std::thread watchdog_;
    std::condition_variable watchdogWakeup_;

    mutable std::mutex mutex_;
    std::map<std::pair<std::string, std::string>, Route> routes_;
    std::vector<RecordedRequest> requests_;
    std::set<int> stallWakeups_;
    std::size_t abandoned_ = 0;
    bool stopping_ = false;
    // By the client's port: connections inside a handler, and since when the others are not.
    std::multiset<int> handling_;
    std::map<int, std::chrono::steady_clock::time_point> outsideHandlerSince_;
};

}  // namespace nqv::standin
