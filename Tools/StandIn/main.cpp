// nqvqx-standin: runs the local stand-in of the network's web services on loopback until
// interrupted. Options: --port N (default 18080, or NQVQX_STANDIN_PORT), --data DIR (default
// the source tree's Tools/StandIn/data, or NQVQX_STANDIN_DATA).

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include <pthread.h>

#include "Tools/StandIn/StandInServer.hpp"

namespace {

bool parsePort(const char* text, int& port) {
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    if (!text[0] || *end || value < 1 || value > 65535) return false;
    port = static_cast<int>(value);
    return true;
}

int usage() {
    std::cerr << "usage: nqvqx-standin [--port N] [--data DIRECTORY]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    nqv::standin::StandInServer::Options options;
    options.port = nqv::standin::StandInServer::kDefaultPort;
    options.logsRequests = true;
    options.servesArtwork = true;
    if (const char* port = std::getenv("NQVQX_STANDIN_PORT"); port && *port && !parsePort(port, options.port)) {
        std::cerr << "NQVQX_STANDIN_PORT is not a port number\n";
        return 2;
    }
    for (int index = 1; index < argc; ++index) {
        std::string argument = argv[index];
        if (argument == "--port" && index + 1 < argc) {
            if (!parsePort(argv[++index], options.port)) return usage();
        } else if (argument == "--data" && index + 1 < argc) {
            options.dataDirectory = argv[++index];
        } else {
            return usage();
        }
    }

    // Wait for the end signal on this thread; the server's threads never see it.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    nqv::standin::StandInServer server(options);
    if (!server.start()) {
        std::cerr << "nqvqx-standin: cannot listen on " << options.host << ":" << options.port << "\n";
        return 1;
    }
    std::cout << "nqvqx-standin serving " << options.dataDirectory.string() << " at " << server.baseURL() << std::endl;
    int received = 0;
    sigwait(&signals, &received);
    server.stop();
    return 0;
}
