#pragma once
// Sends the reports of the analytics stand-ins to a collection endpoint: each report is one
// JSON document POSTed on its own, without cookies; replies are not read beyond their status.
// Posting is fire-and-forget; the outcome is counted on the main queue (tests read the counts).
// Main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace platform::net {
class URLSession;
}

namespace platform::analytics {

class ReportPoster : public std::enable_shared_from_this<ReportPoster> {
public:
    // `endpoint` is an absolute http(s) URL.
    static std::shared_ptr<ReportPoster> make(std::string endpoint);

    void post(const nlohmann::json& report);

    const std::string& endpoint() const { return endpoint_; }
    std::int64_t deliveredCount() const { return deliveredCount_; }
    std::int64_t failedCount() const { return failedCount_; }
    std::int64_t pendingCount() const { return pendingCount_; }

private:
    explicit ReportPoster(std::string endpoint);

    std::string endpoint_;
    std::shared_ptr<platform::net::URLSession> session_;
    std::int64_t deliveredCount_ = 0;
    std::int64_t failedCount_ = 0;
    std::int64_t pendingCount_ = 0;
};

}  // namespace platform::analytics
