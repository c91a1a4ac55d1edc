#include "Tools/StandIn/StandInServer.hpp"

#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "Platform/Foundation/SystemLog.hpp"
#include "Tools/StandIn/ArtworkService.hpp"
#include "Tools/StandIn/RequestLimits.hpp"
#include "Tools/StandIn/SearchServices.hpp"

namespace nqv::standin {
namespace {

int localPortOf(const sockaddr_storage& address) {
    // Non-IP sockets, such as Unix sockets, give -1, which matches no real port, so callers skip
    // them.
    if (address.ss_family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
    if (address.ss_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
    return -1;
}

// Calls `visit(descriptor, peerPort)` for every connected socket of this process whose local
// port is `port` (the server's side of its connections).
template <typename Visit>
void forEachConnection(int port, Visit visit) {
    std::error_code error;
    // With the error_code overload, a failure to list the descriptors yields no iterations instead
    // of throwing.
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
        int descriptor = -1;
        try {
            // Entries whose names are not numbers are skipped; descriptors that are not sockets
            // fail getsockname below.
            descriptor = std::stoi(entry.path().filename().string());
        } catch (const std::exception&) {
            continue;
        }
        sockaddr_storage local{}, peer{};
        socklen_t localLength = sizeof(local), peerLength = sizeof(peer);
        if (getsockname(descriptor, reinterpret_cast<sockaddr*>(&local), &localLength) != 0) continue;
        if (localPortOf(local) != port) continue;
        // A listening socket has no peer, so getpeername fails and only accepted connections reach
        // visit.
        if (getpeername(descriptor, reinterpret_cast<sockaddr*>(&peer), &peerLength) != 0) continue;
        // Visit returns true to stop the scan, for example once the one connection it wanted has
        // been found.
        if (visit(descriptor, localPortOf(peer))) return;
    }
}

// cpp-httplib listens with a backlog of 5, so a client opening eight connections at once waits
// a second for its retried handshakes. Listening again on the bound socket raises the backlog.
void raiseListenBacklog(int port) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
        int descriptor = -1;
        try {
            descriptor = std::stoi(entry.path().filename().string());
        } catch (const std::exception&) {
            continue;
        }
        sockaddr_storage local{};
        socklen_t localLength = sizeof(local);
        int listening = 0;
        socklen_t flagLength = sizeof(listening);
        if (getsockname(descriptor, reinterpret_cast<sockaddr*>(&local), &localLength) != 0) continue;
        if (localPortOf(local) != port) continue;
        // Only the listening socket on this port is re-listened; its accepted connections share
        // the port but are not accepting.
        if (getsockopt(descriptor, SOL_SOCKET, SO_ACCEPTCONN, &listening, &flagLength) != 0 || !listening) continue;
        listen(descriptor, SOMAXCONN);
    }
}

// cpp-httplib compresses every reply of a text type that the client accepts compressed. Below
// this size that costs more than it saves, so such a reply goes out as it is (a body given by a
// provider of known length is never compressed).
constexpr std::size_t kSmallestCompressedReply = 1024;

void sendSmallReplyUncompressed(httplib::Response& response) {
    // A 500-byte JSON body is sent through a provider and goes out uncompressed; a 2000-byte body
    // is left for the library to compress.
    if (response.body.empty() || response.body.size() >= kSmallestCompressedReply) return;
    auto contentType = response.get_header_value("Content-Type");
    if (contentType.empty()) return;
    // The shared pointer keeps the body alive for the provider, which may run after this function
    // returns.
    auto body = std::make_shared<std::string>(std::move(response.body));
    response.body.clear();
    // set_content_provider sets Content-Type itself, so the old header is removed to avoid sending
    // it twice.
    response.headers.erase("Content-Type");
    response.set_content_provider(body->size(), contentType.c_str(),
                                  [body](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                      sink.write(body->data() + offset, length);
                                      return true;
                                  });
}

std::string readFile(const std::filesystem::path& path) {
    // Binary mode keeps image and media bytes unchanged.
    std::ifstream file(path, std::ios::binary);
    std::ostringstream contents;
    contents << file.rdbuf();
    return contents.str();
}

std::string lowercase(std::string text) {
    // The cast to unsigned char keeps tolower defined for bytes above 127.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Replies whose text may name the stand-in; images and media segments are sent as they are.
bool isTextType(const std::string& contentType) {
    return contentType.rfind("text/", 0) == 0 || contentType == "application/json" ||
           contentType == "application/xml" || contentType == "application/vnd.apple.mpegurl";
}

// A strong tag of the exact bytes sent.
std::string entityTag(const std::string& contents) {
    char text[20];
    // Sixteen hex digits and the terminator fit the 20-byte buffer; the quotes are added around
    // them.
    std::snprintf(text, sizeof text, "%016zx", std::hash<std::string>{}(contents));
    return "\"" + std::string(text) + "\"";
}

// If-None-Match: "*" or a list of tags, compared weakly.
bool entityTagMatches(const std::string& condition, const std::string& tag) {
    std::size_t position = 0;
    while (position < condition.size()) {
        // With no comma left, the candidate runs to the end of the condition. An empty header
        // skips the loop and matches nothing.
        auto comma = std::min(condition.find(',', position), condition.size());
        auto candidate = condition.substr(position, comma - position);
        position = comma + 1;
        candidate.erase(0, candidate.find_first_not_of(" \t"));
        candidate.erase(candidate.find_last_not_of(" \t") + 1);
        // The weak comparison drops a W/ prefix, so W/"abc" matches the tag "abc".
        if (candidate.rfind("W/", 0) == 0) candidate.erase(0, 2);
        if (candidate == "*" || candidate == tag) return true;
    }
    return false;
}

bool isSafeRequestPath(const std::string& path) {
    if (path.empty() || path.front() != '/' || path.find('\\') != std::string::npos ||
        path.find('\0') != std::string::npos) {
        return false;
    }
    std::size_t start = 1;
    // "/a/../b" fails on its ".." segment; "/" gives one empty segment and passes; "/a//b" passes,
    // because its empty segment is neither "." nor "..".
    while (start <= path.size()) {
        auto end = path.find('/', start);
        auto segment = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (segment == ".." || segment == ".") return false;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return true;
}

}  // namespace

std::filesystem::path StandInServer::defaultDataDirectory() {
    // A non-empty environment value wins over the build-time directory, which wins over the
    // relative default.
    if (const char* directory = std::getenv("NQVQX_STANDIN_DATA"); directory && *directory) return directory;
#ifdef NQV_STANDIN_DATA_DIR
    return NQV_STANDIN_DATA_DIR;
#else
    return "Tools/StandIn/data";
#endif
}

// Delegates with default Options.
StandInServer::StandInServer() : StandInServer(Options{}) {}

StandInServer::StandInServer(Options options)
    : options_(std::move(options)), sessionServices_(std::make_unique<SessionServices>(options_.dataDirectory)),
      playbackServices_(std::make_unique<PlaybackServices>(options_.dataDirectory)) {}

// Shuts the server down on destruction.
StandInServer::~StandInServer() { stop(); }

bool StandInServer::start() {
    // Calling start again while a server exists changes nothing.
    if (server_) return true;
    // A client that goes away mid-reply must not take the process down.
    std::signal(SIGPIPE, SIG_IGN);
    server_ = std::make_unique<httplib::Server>();
    // Idle keep-alive connections each hold a worker: room for a couple of clients with eight
    // connections each, and few enough threads that stopping stays quick.
    server_->new_task_queue = [] { return new httplib::ThreadPool(20); };
    // Together with the one-second idle timeout, an idle keep-alive connection frees its worker
    // quickly, while a busy client can reuse it for up to 1000 requests.
    server_->set_keep_alive_max_count(1000);
    server_->set_keep_alive_timeout(1);
    // Headers and body go out in separate writes; without this each reply waits on a delayed ACK.
    server_->set_tcp_nodelay(true);
    server_->set_payload_max_length(options_.maxBodyBytes);
    // Not the library's default SO_REUSEPORT, which would let a second server (another user's
    // too) listen on our port and take some of our connections.
    server_->set_socket_options([](int socket) {
        int yes = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    });
    if (options_.logsRequests) {
        server_->set_logger([](const httplib::Request& request, const httplib::Response& response) {
            platform::logFormat(platform::LogLevel::Info, "{} {} {}", escapedForLog(request.method),
                                escapedForLog(request.path), response.status);
        });
    }
    auto handler = [this](const httplib::Request& request, httplib::Response& response) { handle(request, response); };
    server_->Get(".*", handler);
    server_->Post(".*", handler);
    server_->Put(".*", handler);
    server_->Patch(".*", handler);
    server_->Delete(".*", handler);
    server_->Options(".*", handler);
    {
        std::lock_guard lock(mutex_);
        // Reset so that a server started again after stop() can stall requests.
        stopping_ = false;
    }
    if (options_.port == 0) {
        // bind_to_any_port returns the chosen port, or a value of zero or below on failure.
        port_ = server_->bind_to_any_port(options_.host);
        if (port_ <= 0) {
            server_.reset();
            return false;
        }
    } else if (server_->bind_to_port(options_.host, options_.port)) {
        port_ = options_.port;
    } else {
        server_.reset();
        return false;
    }
    // Runs after binding, when the listening socket exists, and before the accept loop starts.
    raiseListenBacklog(port_);
    // The thread holds the raw server pointer; stop() joins this thread before server_ is reset.
    thread_ = std::thread([server = server_.get()] { server->listen_after_bind(); });
    watchdog_ = std::thread([this] { watchConnections(); });
    // stop() only takes effect once the loop runs.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!server_->is_running() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    return server_->is_running();
}

void StandInServer::stop() {
    if (!server_) return;
    {
        std::lock_guard lock(mutex_);
        // Set first, so that hold() lets new stalls through at once instead of waiting.
        stopping_ = true;
    }
    // Wakes every handler waiting in hold(), so that the thread pool can finish when the server
    // stops.
    releaseStalledRequests();
    watchdogWakeup_.notify_all();
    // The watchdog is joined before the server stops, so that it is no longer shutting down
    // descriptors during teardown.
    if (watchdog_.joinable()) watchdog_.join();
    server_->stop();
    // Idle keep-alive connections would otherwise keep their workers until they time out.
    closeConnections();
    if (thread_.joinable()) thread_.join();
    server_.reset();
}

// False before start() and after stop(), since stop() resets server_.
bool StandInServer::isRunning() const { return server_ && server_->is_running(); }

std::string StandInServer::baseURL() const { return "http://" + options_.host + ":" + std::to_string(port_); }

void StandInServer::setReply(const std::string& method, const std::string& path, CannedReply reply) {
    std::lock_guard lock(mutex_);
    // Creates the route if it is missing and keeps any behaviour already set, so a route can both
    // stall and then give this reply.
    auto& route = routes_[{method, path}];
    route.reply = std::move(reply);
    route.hasReply = true;
}

void StandInServer::stallRoute(const std::string& method, const std::string& path) {
    std::lock_guard lock(mutex_);
    // Keeps any canned reply already set on the route.
    routes_[{method, path}].behaviour = Behaviour::Stall;
}

void StandInServer::failRoute(const std::string& method, const std::string& path) {
    std::lock_guard lock(mutex_);
    routes_[{method, path}].behaviour = Behaviour::Fail;
}

void StandInServer::clearRoute(const std::string& method, const std::string& path) {
    std::lock_guard lock(mutex_);
    // Removes the route's reply and its behaviour together.
    routes_.erase({method, path});
}

void StandInServer::clearRoutes() {
    std::lock_guard lock(mutex_);
    routes_.clear();
}

void StandInServer::releaseStalledRequests() {
    std::lock_guard lock(mutex_);
    // Writing 1 makes each eventfd readable, which ends the poll in hold(); hold() itself removes
    // the descriptor from the set.
    for (int wakeup : stallWakeups_) {
        std::uint64_t one = 1;
        [[maybe_unused]] auto written = write(wakeup, &one, sizeof(one));
    }
}

std::size_t StandInServer::stalledRequestCount() const {
    std::lock_guard lock(mutex_);
    // The number of handlers now waiting in hold().
    return stallWakeups_.size();
}

std::size_t StandInServer::abandonedRequestCount() const {
    std::lock_guard lock(mutex_);
    return abandoned_;
}

std::vector<RecordedRequest> StandInServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::size_t StandInServer::requestCount() const {
    std::lock_guard lock(mutex_);
    return requests_.size();
}

void StandInServer::clearRequests() {
    std::lock_guard lock(mutex_);
    requests_.clear();
    // The abandoned count is reset together with the recorded requests.
    abandoned_ = 0;
}

std::string StandInServer::contentTypeForExtension(const std::string& extension) {
    static const std::map<std::string, std::string> types = {
        {".json", "application/json"},
        {".xml", "text/xml"},
        {".plist", "application/xml"},
        {".html", "text/html"},
        {".txt", "text/plain"},
        {".m3u8", "application/vnd.apple.mpegurl"},
        {".ts", "video/mp2t"},
        {".png", "image/png"},
        {".jpg", "image/jpeg"},
    };
    // The lookup ignores case, so ".JSON" gives "application/json"; any unknown extension gives
    // "application/octet-stream".
    auto found = types.find(lowercase(extension));
    return found == types.end() ? "application/octet-stream" : found->second;
}

namespace {
void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    // The search resumes after the inserted text, so a replacement that contains `from` is not
    // replaced again.
    for (auto position = text.find(from); position != std::string::npos; position = text.find(from, position + to.size())) {
        text.replace(position, from.size(), to);
    }
}
}  // namespace

std::string StandInServer::withOwnAddress(std::string text) const {
    replaceAll(text, kOwnAddressVariable, baseURL());
    // Image host names are pointed at this server's artwork path only when it serves artwork.
    if (options_.servesArtwork) replaceAll(text, ArtworkService::kImageHost, urlFor(ArtworkService::kImagePath));
    return text;
}

std::optional<std::filesystem::path> StandInServer::documentForRequest(const std::string& method,
                                                                       const std::string& path) const {
    if (!isSafeRequestPath(path)) return std::nullopt;
    std::string relative = path.substr(1);
    // "/" and paths ending in '/' look for an "index" document.
    if (relative.empty() || relative.back() == '/') relative += "index";
    const auto& root = options_.dataDirectory;
    std::string methodSuffix = "." + lowercase(method);
    // A GET of /catalog/menu tries data/catalog/menu.get.json, menu.get.xml, menu.json and
    // menu.xml in that order, so a method-specific document overrides the plain one.
    std::vector<std::filesystem::path> candidates = {
        root / (relative + methodSuffix + ".json"), root / (relative + methodSuffix + ".xml"),
        root / (relative + ".json"), root / (relative + ".xml"),
    };
    // Paths with their own extension, such as /img/a.png, may also name a file directly.
    if (std::filesystem::path(relative).has_extension()) candidates.push_back(root / relative);
    std::error_code error;
    auto canonicalRoot = std::filesystem::weakly_canonical(root, error);
    for (const auto& candidate : candidates) {
        if (!std::filesystem::is_regular_file(candidate, error)) continue;
        // Links inside the data directory must not lead out of it.
        auto resolved = std::filesystem::weakly_canonical(candidate, error);
        if (error) continue;
        auto [rootEnd, unused] = std::mismatch(canonicalRoot.begin(), canonicalRoot.end(), resolved.begin(), resolved.end());
        // The resolved path must begin with every component of the canonical root; otherwise the
        // candidate is skipped.
        if (rootEnd != canonicalRoot.end()) continue;
        return candidate;
    }
    return std::nullopt;
}

std::optional<StandInServer::Route> StandInServer::routeFor(const std::string& method, const std::string& path) const {
    std::lock_guard lock(mutex_);
    // An exact method match wins over a route registered for any method with "*"; the route is
    // returned as a copy, taken under the lock.
    if (auto found = routes_.find({method, path}); found != routes_.end()) return found->second;
    if (auto found = routes_.find({"*", path}); found != routes_.end()) return found->second;
    return std::nullopt;
}

void StandInServer::handle(const httplib::Request& request, httplib::Response& response) {
    {
        std::lock_guard lock(mutex_);
        // Marks this connection as busy, so that the watchdog leaves it alone while the handler
        // runs.
        handling_.insert(request.remote_port);
    }
    struct LeaveHandler {
        StandInServer& server;
        int port;
        ~LeaveHandler() {
            std::lock_guard lock(server.mutex_);
            // Removes one entry for the port; the insert above ensures that find succeeds.
            server.handling_.erase(server.handling_.find(port));
            // Starts the idle clock that closeOverdueConnections measures against the deadline.
            server.outsideHandlerSince_[port] = std::chrono::steady_clock::now();
        }
    } leave{*this, request.remote_port};

    RecordedRequest record;
    record.method = request.method;
    record.path = request.path;
    if (auto mark = request.target.find('?'); mark != std::string::npos) record.query = request.target.substr(mark + 1);
    for (const auto& [name, value] : request.headers) {
        // These names carry connection details added by the server library, not headers that the
        // client sent.
        if (name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" || name == "LOCAL_PORT") continue;
        record.headers.add(name, value);
    }
    record.body = request.body;
    {
        std::lock_guard lock(mutex_);
        requests_.push_back(std::move(record));
    }

    auto route = routeFor(request.method, request.path);
    if (route && route->behaviour == Behaviour::Fail) {
        // Close the connection without a word: the client sees a transport failure.
        forEachConnection(port_, [&](int descriptor, int peerPort) {
            if (peerPort != request.remote_port) return false;
            shutdown(descriptor, SHUT_RDWR);
            return true;
        });
        response.status = 500;
        return;
    }
    // hold() returns false only when the client hung up while stalled; otherwise the request goes
    // on to its normal answer.
    if (route && route->behaviour == Behaviour::Stall && !hold(request)) {
        response.status = 500;
        return;
    }
    answer(route, request, response);
    sendSmallReplyUncompressed(response);
}

void StandInServer::answer(const std::optional<Route>& route, const httplib::Request& request,
                           httplib::Response& response) const {
    if (route && route->hasReply) {
        const auto& reply = route->reply;
        response.status = reply.status;
        for (const auto& [name, value] : reply.headers.fields()) response.headers.emplace(name, value);
        for (const auto& cookie : reply.setCookies) response.headers.emplace("Set-Cookie", cookie);
        // Without a content type, the body is sent with no Content-Type header.
        if (!reply.contentType.empty()) response.set_content(reply.body, reply.contentType.c_str());
        else response.body = reply.body;
        return;
    }
    SessionRequest sessionRequest{request.method, request.path, {}, request.body, request.get_header_value("Cookie")};
    if (auto mark = request.target.find('?'); mark != std::string::npos) sessionRequest.query = request.target.substr(mark + 1);
    auto reply = playbackServices_->answer(sessionRequest);
    // Playback is asked first, then session and then search; the first service to answer wins.
    if (!reply) reply = sessionServices_->answer(sessionRequest);
    // The search reads the catalogue afresh on every request; it keeps no state of its own.
    if (!reply) reply = SearchServices(options_.dataDirectory).answer(sessionRequest);
    if (reply) {
        response.status = reply->status;
        // The viewer's own state: never kept by a cache.
        response.set_header("Cache-Control", "no-store");
        for (const auto& [name, value] : reply->headers.fields()) response.headers.emplace(name, value);
        for (const auto& cookie : reply->setCookies) response.headers.emplace("Set-Cookie", cookie);
        response.set_content(withOwnAddress(reply->body), reply->contentType.c_str());
        return;
    }
    std::string contentType;
    std::string contents;
    // Artwork paths are checked before the data directory, and only when artwork is served.
    if (auto picture = options_.servesArtwork ? ArtworkService::pictureForPath(request.path) : std::nullopt) {
        contentType = "image/png";
        contents = std::move(*picture);
    } else {
        auto document = documentForRequest(request.method, request.path);
        if (!document) {
            response.status = 404;
            response.set_content("Not Found", "text/plain");
            return;
        }
        contentType = contentTypeForExtension(document->extension().string());
        contents = readFile(*document);
        // Only text types get the address substitution, so images and segments keep their exact
        // bytes.
        if (isTextType(contentType)) contents = withOwnAddress(std::move(contents));
    }
    // Replies to methods other than GET carry no ETag or cache headers and are never 304.
    if (request.method != "GET") {
        response.status = 200;
        response.set_content(std::move(contents), contentType.c_str());
        return;
    }
    // Catalogue documents change with what the viewer may see (a menu has a watchlist entry only
    // when signed in), so a cache asks each time and gets a short 304 while they hold; images and
    // other files may be reused for a while.
    auto tag = entityTag(contents);
    response.set_header("Cache-Control",
                        isTextType(contentType) ? std::string("no-cache") : "max-age=" + std::to_string(kFileMaxAge));
    response.set_header("ETag", tag);
    // The tag is computed over the bytes after substitution, so a change of port changes the tag.
    if (entityTagMatches(request.get_header_value("If-None-Match"), tag)) {
        response.status = 304;
        return;
    }
    response.status = 200;
    response.set_content(std::move(contents), contentType.c_str());
}

bool StandInServer::hold(const httplib::Request& request) {
    int wakeup = eventfd(0, EFD_CLOEXEC);
    // If the eventfd cannot be made, the request is answered at once instead of being stalled.
    if (wakeup < 0) return true;
    {
        std::lock_guard lock(mutex_);
        // A request that stalls after stop() began is answered at once, since no release would
        // come.
        if (stopping_) {
            close(wakeup);
            return true;
        }
        stallWakeups_.insert(wakeup);
    }
    int connection = -1;
    forEachConnection(port_, [&](int descriptor, int peerPort) {
        if (peerPort != request.remote_port) return false;
        connection = descriptor;
        return true;
    });
    // When no connection is found, connection stays -1 and only the wakeup is polled.
    pollfd watched[2] = {{wakeup, POLLIN, 0}, {connection, POLLRDHUP, 0}};
    bool abandoned = false;
    for (;;) {
        int ready = poll(watched, connection >= 0 ? 2 : 1, -1);
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0 || (watched[0].revents & POLLIN)) break;
        // POLLRDHUP reports that the client closed its end, which counts as an abandoned request.
        if (watched[1].revents & (POLLRDHUP | POLLHUP | POLLERR)) {
            abandoned = true;
            break;
        }
    }
    {
        std::lock_guard lock(mutex_);
        stallWakeups_.erase(wakeup);
        if (abandoned) ++abandoned_;
    }
    close(wakeup);
    return !abandoned;
}

void StandInServer::watchConnections() {
    const auto deadline = std::chrono::duration<double>(options_.connectionDeadlineSeconds);
    // A 0.4-second deadline gives a 100 ms check; deadlines of 1 second or more check every 250
    // ms.
    const auto interval = std::min<std::chrono::duration<double>>(deadline / 4, std::chrono::milliseconds(250));
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        watchdogWakeup_.wait_for(lock, interval, [this] { return stopping_; });
        if (stopping_) break;
        // The lock is released during the check, since closeOverdueConnections takes the same
        // mutex itself.
        lock.unlock();
        closeOverdueConnections();
        lock.lock();
    }
}

void StandInServer::closeOverdueConnections() {
    const auto deadline = std::chrono::duration<double>(options_.connectionDeadlineSeconds);
    const auto now = std::chrono::steady_clock::now();
    std::vector<std::pair<int, int>> open;
    forEachConnection(port_, [&](int descriptor, int peerPort) {
        open.emplace_back(descriptor, peerPort);
        return false;
    });
    std::vector<int> overdue;
    {
        std::lock_guard lock(mutex_);
        std::map<int, std::chrono::steady_clock::time_point> stillOpen;
        for (const auto& [descriptor, peerPort] : open) {
            if (handling_.count(peerPort)) continue;
            auto found = outsideHandlerSince_.find(peerPort);
            // A connection seen idle for the first time without a recorded time starts its clock
            // now.
            auto since = found == outsideHandlerSince_.end() ? now : found->second;
            if (now - since > deadline) overdue.push_back(descriptor);
            else stillOpen[peerPort] = since;
        }
        // Rebuilding the map drops ports whose connections have closed, as well as those being
        // shut now.
        outsideHandlerSince_ = std::move(stillOpen);
    }
    // The worker reading from it sees the end of the stream and lets the connection go.
    for (int descriptor : overdue) shutdown(descriptor, SHUT_RDWR);
}

void StandInServer::closeConnections() const {
    // Shuts every accepted connection on the port, busy or idle; the listening socket has no peer
    // and is skipped.
    forEachConnection(port_, [](int descriptor, int) {
        shutdown(descriptor, SHUT_RDWR);
        return false;
    });
}

}  // namespace nqv::standin
