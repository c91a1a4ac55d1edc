#pragma once
// The process entry's work, apart from main() so that tests can run it: makes sure the service
// of the environment in force answers (in the "Dev" environment, starting the local stand-in
// in-process when nothing listens on its port), configures the HTTP client, creates the
// application context, loads the root navigation menu for a signed-out viewer and the landing
// page of its default entry, and prints both as a tree.
//
// Main thread only: it runs the main run loop until the loads settle.

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>

namespace nqv::standin {
class StandInServer;
}

namespace nqv::app {

// The address that the stand-in's documents use for the stand-in itself.
inline constexpr const char* kStandInDocumentBaseURL = "http://127.0.0.1:18080";

// Copies the stand-in's documents from `source` into `destination`, with every mention of the
// documents' own address replaced by `baseURL` (for a stand-in on another port). False, with
// the reason in `error`, when the copy fails.
bool copyStandInDocuments(const std::filesystem::path& source, const std::filesystem::path& destination,
                          const std::string& baseURL, std::string& error);

// A stand-in started by the entry, with the temporary copy of its documents when it needed one.
class LocalStandIn {
public:
    // Starts a stand-in on `port` (0: a free one) serving the documents of `dataDirectory`,
    // rewritten for its address when that is not the documents' own. Null when it cannot start.
    static std::unique_ptr<LocalStandIn> start(int port, const std::filesystem::path& dataDirectory, std::string& error);
    ~LocalStandIn();

    standin::StandInServer& server() { return *server_; }
    int port() const;

private:
    LocalStandIn() = default;
    std::unique_ptr<standin::StandInServer> server_;
    std::filesystem::path temporaryDirectory_;
};

// True when something accepts TCP connections on 127.0.0.1 at `port`.
bool isListening(int port);

// The whole run; 0 on success, 1 (with a message on `err`) on failure.
int runApplication(std::ostream& out, std::ostream& err);

}  // namespace nqv::app
