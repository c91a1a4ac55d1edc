#pragma once
// The video-quality analytics library: initialised once with a customer key, it makes content
// descriptions and monitoring sessions on players. It records every step it is asked for
// (`events()`: initialise, trace setting, session created, paused, cleaned up) for tests and,
// when given a collection endpoint, posts each step there as JSON
// {"event", "customerKey", "session", "details"}. Trace output (a log line per step) is off unless
// turned on. The customer key is never posted in a trace line.
//
// `shared()` is the process's library; tests may make their own. Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Platform/Analytics/VideoQualityContentInfo.hpp"

namespace platform::av {
class PlayerObservable;
}

namespace platform::analytics {

class ReportPoster;
class VideoQualitySession;

class VideoQualityClient : public std::enable_shared_from_this<VideoQualityClient> {
public:
    struct Event {
        std::string name;
        // 0 for steps that belong to no session.
        std::int64_t session = 0;
        nlohmann::json details;
    };

    static std::shared_ptr<VideoQualityClient> shared();
    static std::shared_ptr<VideoQualityClient> make();

    void initialize(const std::string& customerKey);
    bool isInitialized() const { return customerKey_.has_value(); }
    const std::optional<std::string>& customerKey() const { return customerKey_; }
    void setTraceEnabled(bool enabled);
    bool isTraceEnabled() const { return traceEnabled_; }

    std::shared_ptr<VideoQualityContentInfo> makeContentInfo(std::optional<std::string> assetName) const;
    // A session on the player with a copy of the content description. Null (and nothing
    // recorded) before the library is initialised.
    std::shared_ptr<VideoQualitySession> createSession(const std::shared_ptr<platform::av::PlayerObservable>& player,
                                                       const VideoQualityContentInfo& contentInfo);

    const std::vector<Event>& events() const { return events_; }
    // Sessions made so far, in order (cleaned-up ones included).
    const std::vector<std::shared_ptr<VideoQualitySession>>& sessions() const { return sessions_; }
    std::int64_t openSessionCount() const;

    void setEndpoint(std::optional<std::string> endpoint);
    const std::shared_ptr<ReportPoster>& poster() const { return poster_; }

    // Sessions report their steps through here.
    void report(const std::string& name, std::int64_t session, nlohmann::json details);

    void resetForTesting();

private:
    VideoQualityClient() = default;

    std::optional<std::string> customerKey_;
    bool traceEnabled_ = false;
    std::vector<Event> events_;
    std::vector<std::shared_ptr<VideoQualitySession>> sessions_;
    std::int64_t nextSession_ = 1;
    std::shared_ptr<ReportPoster> poster_;
};

}  // namespace platform::analytics
