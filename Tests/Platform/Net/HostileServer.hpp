#pragma once
// A small HTTP/1.1 server on loopback that misbehaves on purpose, for the transport's hardening
// tests: canned replies with any status, header fields and raw body bytes (a gzip bomb is one),
// and trickles that send one body byte per interval and never finish. It records every request.
// Raw sockets, one thread per connection, one exchange per connection. Safe from any thread;
// stops when destroyed, cutting off trickles.

#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace platform::net::testing {

class HostileServer {
public:
    struct Reply {
        int status = 200;
        std::vector<std::pair<std::string, std::string>> headers;
        std::string body;
    };
    struct Arrival {
        std::string method;
        // Without the query.
        std::string path;
        // The header section as it came, lines joined by "\r\n".
        std::string head;
        std::string body;
    };

    // Binds a free port on 127.0.0.1 and serves at once.
    HostileServer();
    ~HostileServer();
    HostileServer(const HostileServer&) = delete;
    HostileServer& operator=(const HostileServer&) = delete;

    int port() const { return port_; }
    std::string urlFor(const std::string& pathAndQuery) const;

    void reply(const std::string& path, Reply reply);
    // Answers 200 with a long declared length, then one byte per interval until the client leaves.
    void trickle(const std::string& path, std::chrono::milliseconds interval);

    std::vector<Arrival> arrivals() const;
    std::size_t arrivalCount(const std::string& path) const;

private:
    struct Route {
        Reply reply;
        bool trickles = false;
        std::chrono::milliseconds interval{0};
    };

    void acceptLoop();
    void serve(int connection);
    // Waits for the socket to be readable (or writable) or the server to stop; false on stop.
    bool waitFor(int descriptor, short events, int timeoutMilliseconds) const;

    int listener_ = -1;
    int stopSignal_ = -1;
    int port_ = 0;
    std::thread acceptThread_;
    mutable std::mutex mutex_;
    std::vector<std::thread> connectionThreads_;
    std::map<std::string, Route> routes_;
    std::vector<Arrival> arrivals_;
};

}  // namespace platform::net::testing
