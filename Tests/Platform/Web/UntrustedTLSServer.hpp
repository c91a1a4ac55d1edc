#pragma once
// An HTTPS server on loopback whose certificate no one trusts: a key and a self-signed
// certificate for 127.0.0.1 made at start, so that nothing secret lies in the tree. It answers
// every GET with a small page and counts the requests that got through. Stops when destroyed.

#include <atomic>
#include <memory>
#include <thread>

namespace httplib {
class SSLServer;
}

namespace platform::web::testing {

class UntrustedTLSServer {
public:
    UntrustedTLSServer();
    ~UntrustedTLSServer();
    UntrustedTLSServer(const UntrustedTLSServer&) = delete;
    UntrustedTLSServer& operator=(const UntrustedTLSServer&) = delete;

    bool isRunning() const { return port_ > 0; }
    int port() const { return port_; }
    int requestCount() const { return requests_.load(); }

private:
    std::unique_ptr<httplib::SSLServer> server_;
    std::thread thread_;
    int port_ = 0;
    std::atomic<int> requests_{0};
};

}  // namespace platform::web::testing
