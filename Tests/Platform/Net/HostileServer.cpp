/*
 * Runs a loopback HTTP server for tests. The constructor binds a port the kernel picks and starts
 * an accept thread. That thread spawns one thread per connection, which reads one request, records
 * it as an Arrival and answers from the route table, or with 404 when no route matches. Routes and
 * arrivals share one mutex, so tests can set routes and read arrivals from any thread while
 * connections are served. An eventfd is polled next to every socket wait, so one write to it in
 * the destructor wakes the accept loop and every connection thread before they are joined.
 */
#include "Tests/Platform/Net/HostileServer.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

namespace platform::net::testing {
namespace {

// Statuses outside this list, such as 404, get the generic phrase, so the status line stays well
// formed: "HTTP/1.1 404 Status".
std::string reasonFor(int status) {
    switch (status) {
        case 200: return "OK";
        case 301: return "Moved Permanently";
        case 302: return "Found";
        case 303: return "See Other";
        case 307: return "Temporary Redirect";
        case 308: return "Permanent Redirect";
        default: return "Status";
    }
}

// Scans the header section one CRLF-separated line at a time and matches the field name
// case-insensitively. It returns 0 when no Content-Length is present, so such a request is read as
// having no body. strtoul skips the spaces after the colon, so "content-LENGTH:  12" gives 12.
std::size_t declaredLength(const std::string& head) {
    std::size_t start = 0;
    while (start < head.size()) {
        auto end = head.find("\r\n", start);
        if (end == std::string::npos) end = head.size();
        auto line = head.substr(start, end - start);
        auto colon = line.find(':');
        if (colon != std::string::npos) {
            std::string name = line.substr(0, colon);
            for (auto& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (name == "content-length") return std::strtoul(line.c_str() + colon + 1, nullptr, 10);
        }
        // On the last line, end equals size, so start passes size and the loop ends.
        start = end + 2;
    }
    return 0;
}

}  // namespace

HostileServer::HostileServer() {
    // The counter starts at zero, so polls on it stay quiet until the destructor writes.
    stopSignal_ = eventfd(0, EFD_CLOEXEC);
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // Port 0 in the zeroed address lets the kernel choose a free port, which getsockname then
    // reads back.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 || listen(listener_, SOMAXCONN) != 0 ||
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        throw std::runtime_error("the hostile server cannot listen");
    }
    port_ = ntohs(address.sin_port);
    // The thread starts only after the listener and port are set, since acceptLoop uses both.
    acceptThread_ = std::thread([this] { acceptLoop(); });
}

HostileServer::~HostileServer() {
    std::uint64_t one = 1;
    // Nothing ever reads the counter back, so after one write the eventfd stays readable for every
    // poller at once.
    [[maybe_unused]] auto written = write(stopSignal_, &one, sizeof(one));
    // The accept thread is joined first, so no connection thread can be added after the list is
    // taken.
    acceptThread_.join();
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(mutex_);
        // Taking the list under the lock and joining outside it lets finishing connection threads
        // still take the mutex.
        threads.swap(connectionThreads_);
    }
    for (auto& thread : threads) thread.join();
    close(listener_);
    close(stopSignal_);
}

std::string HostileServer::urlFor(const std::string& pathAndQuery) const {
    return "http://127.0.0.1:" + std::to_string(port_) + pathAndQuery;
}

void HostileServer::reply(const std::string& path, Reply reply) {
    std::lock_guard lock(mutex_);
    // Assigning the whole Route means a later trickle call for the same path replaces this reply,
    // and the reverse.
    routes_[path] = Route{std::move(reply), false, {}};
}

void HostileServer::trickle(const std::string& path, std::chrono::milliseconds interval) {
    std::lock_guard lock(mutex_);
    routes_[path] = Route{{}, true, interval};
}

std::vector<HostileServer::Arrival> HostileServer::arrivals() const {
    std::lock_guard lock(mutex_);
    return arrivals_;
}

std::size_t HostileServer::arrivalCount(const std::string& path) const {
    std::lock_guard lock(mutex_);
    std::size_t count = 0;
    // Paths are stored without their query, so "/a?x=1" counts toward "/a".
    for (const auto& arrival : arrivals_) count += arrival.path == path ? 1 : 0;
    return count;
}

// Returns true when the descriptor is ready or the timeout expires. It returns false when poll
// fails or the stop signal fired. A timeout therefore reads as success, which the trickle loop
// uses as its pause. On EINTR the poll is retried with the full timeout.
bool HostileServer::waitFor(int descriptor, short events, int timeoutMilliseconds) const {
    pollfd watched[2] = {{descriptor, events, 0}, {stopSignal_, POLLIN, 0}};
    for (;;) {
        int ready = poll(watched, 2, timeoutMilliseconds);
        if (ready < 0 && errno == EINTR) continue;
        return ready >= 0 && !(watched[1].revents & POLLIN);
    }
}

void HostileServer::acceptLoop() {
    // Waits without a timeout. A failed accept is ignored and the loop waits again.
    while (waitFor(listener_, POLLIN, -1)) {
        int connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) continue;
        std::lock_guard lock(mutex_);
        // Each thread closes its own descriptor after serving. The thread is stored under the
        // mutex so the destructor can join it.
        connectionThreads_.emplace_back([this, connection] {
            serve(connection);
            close(connection);
        });
    }
}

void HostileServer::serve(int connection) {
    std::string received;
    char buffer[16384];
    // Appends what one recv returns. It returns false on stop, peer close or error, which ends the
    // exchange with no reply and no record.
    auto readMore = [&] {
        if (!waitFor(connection, POLLIN, -1)) return false;
        auto count = recv(connection, buffer, sizeof(buffer), 0);
        if (count <= 0) return false;
        received.append(buffer, static_cast<std::size_t>(count));
        return true;
    };
    std::size_t headEnd;
    // Reads until the blank line that ends the header section. Part of the body may already be in
    // the buffer.
    while ((headEnd = received.find("\r\n\r\n")) == std::string::npos) {
        if (!readMore()) return;
    }
    Arrival arrival;
    auto requestLineEnd = received.find("\r\n");
    auto requestLine = received.substr(0, requestLineEnd);
    auto firstSpace = requestLine.find(' ');
    auto secondSpace = requestLine.find(' ', firstSpace + 1);
    arrival.method = requestLine.substr(0, firstSpace);
    auto target = requestLine.substr(firstSpace + 1, secondSpace - firstSpace - 1);
    arrival.path = target.substr(0, target.find('?'));
    // For "GET /a?b HTTP/1.1\r\nHost: h\r\n\r\n", requestLineEnd is 17 and headEnd is 26, so head
    // is the 7 bytes "Host: h" and the path is "/a".
    arrival.head = received.substr(requestLineEnd + 2, headEnd - requestLineEnd - 2);
    auto bodyLength = declaredLength(arrival.head);
    // Waits for exactly the declared body length after the 4-byte separator. Any later bytes are
    // ignored.
    while (received.size() < headEnd + 4 + bodyLength) {
        if (!readMore()) return;
    }
    arrival.body = received.substr(headEnd + 4, bodyLength);

    Route route;
    {
        std::lock_guard lock(mutex_);
        // Every complete request is recorded before it is answered, including requests for unknown
        // paths.
        arrivals_.push_back(arrival);
        auto found = routes_.find(arrival.path);
        if (found == routes_.end()) {
            route.reply.status = 404;
        } else {
            route = found->second;
        }
    }
    // Loops over partial sends, waiting for writability each time. MSG_NOSIGNAL makes a closed
    // peer a failed send rather than SIGPIPE.
    auto send = [&](const std::string& bytes) {
        std::size_t sent = 0;
        while (sent < bytes.size()) {
            if (!waitFor(connection, POLLOUT, -1)) return false;
            auto count = ::send(connection, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (count <= 0) return false;
            sent += static_cast<std::size_t>(count);
        }
        return true;
    };
    if (route.trickles) {
        // The declared length is far beyond anything the trickle sends, so the client can never
        // complete the body.
        if (!send("HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: 1000000\r\n\r\n")) return;
        // One byte per interval until the client goes away or the server stops.
        while (send("x")) {
            // The pause is a poll for peer hang-up with the interval as its timeout. It returns
            // false only on stop, and a departed client ends the loop once a send fails.
            if (!waitFor(connection, POLLRDHUP, static_cast<int>(route.interval.count()))) return;
        }
        return;
    }
    std::string head = "HTTP/1.1 " + std::to_string(route.reply.status) + " " + reasonFor(route.reply.status) + "\r\n";
    for (const auto& [name, value] : route.reply.headers) head += name + ": " + value + "\r\n";
    // Route headers are sent as given. The computed Content-Length and Connection: close are
    // always appended after them.
    head += "Content-Length: " + std::to_string(route.reply.body.size()) + "\r\nConnection: close\r\n\r\n";
    if (send(head)) send(route.reply.body);
    // Half-closing ends the reply while the socket still reads, so the drain below waits for the
    // client to close its side.
    shutdown(connection, SHUT_WR);
    // Let the client read everything before the socket closes.
    while (readMore()) {
    }
}

}  // namespace platform::net::testing
