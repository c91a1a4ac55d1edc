/*
 * Each step is reported to the client once; after cleanup both steps do nothing, and if the client
 * is already gone the state still changes without a report.
 */
#include "Platform/Analytics/VideoQualitySession.hpp"

#include "Platform/Analytics/VideoQualityClient.hpp"

namespace platform::analytics {

void VideoQualitySession::pauseMonitoring() {
    if (cleanedUp_ || paused_) return;
    paused_ = true;
    if (auto client = client_.lock()) client->report("pauseMonitoring", identifier_, nlohmann::json::object());
}

void VideoQualitySession::cleanup() {
    if (cleanedUp_) return;
    cleanedUp_ = true;
    if (auto client = client_.lock()) client->report("cleanupSession", identifier_, nlohmann::json::object());
}

}  // namespace platform::analytics
