/*
 * Keeps the process-wide analytics configuration and a record of state calls. Reading a
 * configuration file replaces the old one and rebuilds the poster from its endpoint, and each
 * state call is posted only while a poster exists.
 */
#include "Platform/Analytics/AnalyticsTracker.hpp"

#include "Platform/Analytics/ReportPoster.hpp"
#include "Platform/Dispatch/RunLoop.hpp"
#include "Platform/Foundation/FileAccess.hpp"
#include "Platform/Foundation/SystemLog.hpp"

namespace platform::analytics {

AnalyticsTracker& AnalyticsTracker::shared() {
    static AnalyticsTracker tracker;
    return tracker;
}

void AnalyticsTracker::overrideConfigPath(const std::string& path) {
    // The old configuration and poster are dropped first, so a failed read leaves the tracker
    // unconfigured rather than on the previous file.
    configurationPath_ = path;
    configuration_.reset();
    setEndpoint(std::nullopt);

    auto contents = contentsOfFile(path);
    if (!contents) {
        logMessage(LogLevel::Warning, "Analytics configuration file could not be read");
        return;
    }
    // Parses without exceptions: malformed JSON yields a discarded value instead of throwing.
    auto document = nlohmann::json::parse(*contents, nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        logMessage(LogLevel::Warning, "Analytics configuration file is not a JSON object");
        return;
    }
    configuration_ = document;
    auto analytics = document.find("analytics");
    if (analytics != document.end() && analytics->is_object()) {
        auto endpoint = analytics->find("endpoint");
        // An empty endpoint string is treated like no endpoint, so nothing is posted.
        if (endpoint != analytics->end() && endpoint->is_string() && !endpoint->get<std::string>().empty()) {
            setEndpoint(endpoint->get<std::string>());
        }
    }
}

std::optional<std::string> AnalyticsTracker::reportSuite() const {
    // Looked up from the stored document on each call; a missing or non-string reportSuite is left
    // out of the report.
    if (!configuration_) return std::nullopt;
    auto analytics = configuration_->find("analytics");
    if (analytics == configuration_->end() || !analytics->is_object()) return std::nullopt;
    auto suite = analytics->find("reportSuite");
    if (suite == analytics->end() || !suite->is_string()) return std::nullopt;
    return suite->get<std::string>();
}

void AnalyticsTracker::setEndpoint(std::optional<std::string> endpoint) {
    endpoint_ = std::move(endpoint);
    // Each endpoint gets a fresh poster, whose counts start at zero.
    poster_ = endpoint_ ? ReportPoster::make(*endpoint_) : nullptr;
}

void AnalyticsTracker::trackState(const std::string& state, const nlohmann::json& contextData) {
    // The time is read from the main run loop's clock once, so the posted and recorded copies
    // carry the same value.
    TrackedState tracked{state, contextData, RunLoop::main().now()};
    if (poster_) {
        nlohmann::json report = {{"state", tracked.state}, {"contextData", tracked.contextData}, {"time", tracked.time}};
        if (auto suite = reportSuite()) report["reportSuite"] = *suite;
        poster_->post(report);
    }
    trackedStates_.push_back(std::move(tracked));
}

void AnalyticsTracker::resetForTesting() {
    configurationPath_.reset();
    configuration_.reset();
    setEndpoint(std::nullopt);
    trackedStates_.clear();
}

}  // namespace platform::analytics
