/*
 * POSTs each report as its own JSON request from a cookie-free session and tallies the outcomes.
 * pending rises when a request starts and falls when its reply arrives on the main queue; the
 * reply then raises either delivered or failed.
 */
#include "Platform/Analytics/ReportPoster.hpp"

#include "Platform/Dispatch/DispatchQueue.hpp"
#include "Platform/Foundation/SystemLog.hpp"
#include "Platform/Net/HTTPResponse.hpp"
#include "Platform/Net/URLSession.hpp"

namespace platform::analytics {

ReportPoster::ReportPoster(std::string endpoint)
    : endpoint_(std::move(endpoint)),
      // Reports carry no cookies: the collection endpoint has no business with the viewer's.
      session_(platform::net::URLSession::sessionWithConfiguration(platform::net::URLSessionConfiguration{})) {}

std::shared_ptr<ReportPoster> ReportPoster::make(std::string endpoint) {
    return std::shared_ptr<ReportPoster>(new ReportPoster(std::move(endpoint)));
}

void ReportPoster::post(const nlohmann::json& report) {
    platform::net::URLRequest request;
    request.url = endpoint_;
    request.httpMethod = "POST";
    request.setValueForHTTPHeaderField("application/json", "Content-Type");
    request.body = report.dump();
    ++pendingCount_;
    // The reply holds the poster weakly; if the poster is gone first, the reply is dropped and no
    // count changes.
    std::weak_ptr<ReportPoster> weakSelf = weak_from_this();
    auto task = session_->dataTaskWithRequest(
        std::move(request), DispatchQueue::main(),
        [weakSelf](platform::net::HTTPResponsePtr response, std::optional<std::string>, ErrorPtr error) {
            auto self = weakSelf.lock();
            if (!self) return;
            --self->pendingCount_;
            // Only a 2xx status with no transport error counts as delivered; e.g. a 301, a 500 or
            // a missing response counts as failed.
            bool delivered = !error && response && response->statusCode() >= 200 && response->statusCode() < 300;
            if (delivered) {
                ++self->deliveredCount_;
            } else {
                ++self->failedCount_;
                // The endpoint is configuration, not a secret; the report itself is not logged.
                logFormat(LogLevel::Info, "Analytics report to {} was not delivered", self->endpoint_);
            }
        });
    task->resume();
}

}  // namespace platform::analytics
