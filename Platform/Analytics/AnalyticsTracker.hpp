#pragma once
// The mobile analytics library: the application points it at its configuration file once at
// start-up, then hands it state calls (a state name and a dictionary of context data). It keeps
// a record of every call (tests read it) and, when the configuration names a collection endpoint,
// posts each call there as a JSON document {"state", "contextData", "reportSuite", "time"}.
//
// Configuration file (JSON): {"analytics": {"reportSuite": text, "endpoint": text or ""}}. A file
// that is missing or unreadable leaves the library unconfigured: calls are still recorded, none is
// posted. Process-wide; main thread only.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform::analytics {

class ReportPoster;

class AnalyticsTracker {
public:
    struct TrackedState {
        std::string state;
        nlohmann::json contextData;
        // The run loop's clock at the call.
        double time = 0;
    };

    static AnalyticsTracker& shared();

    // Reads the configuration file; a later call replaces the earlier configuration.
    void overrideConfigPath(const std::string& path);
    void trackState(const std::string& state, const nlohmann::json& contextData);

    const std::optional<std::string>& configurationPath() const { return configurationPath_; }
    bool isConfigured() const { return configuration_.has_value(); }
    std::optional<std::string> reportSuite() const;
    // The endpoint of the configuration (absent when none or empty); tests may set their own.
    const std::optional<std::string>& endpoint() const { return endpoint_; }
    void setEndpoint(std::optional<std::string> endpoint);
    const std::shared_ptr<ReportPoster>& poster() const { return poster_; }

    const std::vector<TrackedState>& trackedStates() const { return trackedStates_; }
    void clearTrackedStates() { trackedStates_.clear(); }

    // Forgets the configuration, the endpoint and the record.
    void resetForTesting();

private:
    AnalyticsTracker() = default;

    std::optional<std::string> configurationPath_;
    std::optional<nlohmann::json> configuration_;
    std::optional<std::string> endpoint_;
    std::shared_ptr<ReportPoster> poster_;
    std::vector<TrackedState> trackedStates_;
};

}  // namespace platform::analytics
