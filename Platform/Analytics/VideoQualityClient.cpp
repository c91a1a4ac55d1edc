/*
 * Every step of the video-quality library passes through report: initialize, trace changes,
 * session creation, and steps the sessions send back. report logs the step when tracing, posts it
 * when a poster exists, then appends it to events. Sessions are numbered from 1 and kept in
 * creation order until reset.
 */
#include "Platform/Analytics/VideoQualityClient.hpp"

#include <algorithm>

#include "Platform/Analytics/ReportPoster.hpp"
#include "Platform/Analytics/VideoQualitySession.hpp"
#include "Platform/Foundation/SystemLog.hpp"

namespace platform::analytics {

std::shared_ptr<VideoQualityClient> VideoQualityClient::shared() {
    // Created on the first call and held by the static, so weak_from_this in createSession works
    // for the shared client.
    static std::shared_ptr<VideoQualityClient> client = make();
    return client;
}

std::shared_ptr<VideoQualityClient> VideoQualityClient::make() {
    return std::shared_ptr<VideoQualityClient>(new VideoQualityClient());
}

void VideoQualityClient::initialize(const std::string& customerKey) {
    customerKey_ = customerKey;
    // The key identifies the account; it is sent with reports, never written to the log.
    report("initialize", 0, nlohmann::json::object());
}

void VideoQualityClient::setTraceEnabled(bool enabled) {
    traceEnabled_ = enabled;
    report("setTrace", 0, {{"enabled", enabled}});
}

std::shared_ptr<VideoQualityContentInfo> VideoQualityClient::makeContentInfo(std::optional<std::string> assetName) const {
    return std::make_shared<VideoQualityContentInfo>(std::move(assetName));
}

std::shared_ptr<VideoQualitySession> VideoQualityClient::createSession(
    const std::shared_ptr<platform::av::PlayerObservable>& player, const VideoQualityContentInfo& contentInfo) {
    if (!isInitialized()) {
        logMessage(LogLevel::Warning, "Video-quality session asked for before the library was initialised");
        return nullptr;
    }
    // Identifiers come from a counter that only grows until reset; the session holds the client
    // weakly and gets its own copy of contentInfo.
    auto session = std::make_shared<VideoQualitySession>(nextSession_++, weak_from_this(), player, contentInfo);
    sessions_.push_back(session);
    report("createSession", session->identifier(), {{"contentInfo", contentInfo.toJSON()}});
    return session;
}

std::int64_t VideoQualityClient::openSessionCount() const {
    // Counts sessions not yet cleaned up; paused sessions still count as open.
    return std::count_if(sessions_.begin(), sessions_.end(),
                         [](const auto& session) { return !session->isCleanedUp(); });
}

void VideoQualityClient::setEndpoint(std::optional<std::string> endpoint) {
    poster_ = endpoint ? ReportPoster::make(std::move(*endpoint)) : nullptr;
}

void VideoQualityClient::report(const std::string& name, std::int64_t session, nlohmann::json details) {
    // The trace line carries only the step name and session number.
    if (traceEnabled_) logFormat(LogLevel::Info, "Video quality: {} (session {})", name, session);
    if (poster_) {
        nlohmann::json document = {{"event", name}, {"session", session}, {"details", details}};
        // initialize sets the key before reporting, so its own event already carries the key;
        // events before that carry none.
        if (customerKey_) document["customerKey"] = *customerKey_;
        poster_->post(document);
    }
    events_.push_back(Event{name, session, std::move(details)});
}

void VideoQualityClient::resetForTesting() {
    customerKey_.reset();
    traceEnabled_ = false;
    events_.clear();
    sessions_.clear();
    // Numbering restarts at 1 after a reset.
    nextSession_ = 1;
    poster_.reset();
}

}  // namespace platform::analytics
