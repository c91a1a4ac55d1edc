#pragma once
// The one stand-in of the tests: a StandInServer on a free loopback port, started at first use
// and kept for the whole test run. A StandInFixture points the "Dev" environment at it for its own
// lifetime (region US unless told otherwise) and starts from a clean service: no route overrides,
// no recorded requests, session services back to their seed, no cookies, fresh process-wide state.
// Whatever it changed in the environment and the settings is put back when it ends.
// Main thread only.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "Tools/StandIn/StandInServer.hpp"

namespace nqv::testing {

class StandInFixture {
public:
    explicit StandInFixture(const std::string& region = "US");
    ~StandInFixture();
    StandInFixture(const StandInFixture&) = delete;
    StandInFixture& operator=(const StandInFixture&) = delete;

    // The shared server (started on first use).
    static standin::StandInServer& server();

    // Back to a clean service: routes (held requests let go), recorded requests, session services
    // and cookies, and fresh process-wide state.
    static void reset();

    static std::string urlFor(const std::string& pathAndQuery) { return server().urlFor(pathAndQuery); }
    // Requests for exactly this path, and requests whose path ends with the text, in order.
    static std::size_t requestsFor(const std::string& path);
    static std::vector<standin::RecordedRequest> requestsEndingWith(const std::string& pathEnd);
    // Answers `method path` with a body of that content type.
    static void replyWith(const std::string& method, const std::string& path, const std::string& body,
                          const std::string& contentType = "application/json");

private:
    std::optional<std::string> savedPort_;
    std::optional<std::string> savedEnvironment_;
    std::optional<std::string> savedRegion_;
};

}  // namespace nqv::testing
