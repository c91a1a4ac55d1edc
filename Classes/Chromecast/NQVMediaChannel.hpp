#pragma once
// The media channel of a device connection: wraps the cast layer's media control channel and
// turns each command into a promise. Loads go one at a time: a load waits until the one ahead of
// it has settled, and a load without an answer fails after kLoadTimeout seconds of the run loop's
// clock, so that a lost report never blocks the loads behind it. A command or load that cannot be
// sent fails at once (domain "com.nqv.chromecast.channel.media", code 0); a load's error carries
// its custom data without the viewer's key and cookie values, which go to the device only.
//
// Main thread only (the cast layer reports here; the tables live here). Created and owned by the
// device connection; the media control channel's delegate is this object, held weakly there.

#include <cstdint>
#include <deque>
#include <map>
#include <memory>

#include "Classes/NQVPromise/Promise.hpp"
#include "Platform/Cast/DeviceManager.hpp"
#include "Platform/Cast/MediaControlChannel.hpp"
#include "Platform/Dispatch/RunLoop.hpp"

namespace nqv {

inline constexpr const char* kNQVMediaChannelErrorDomain = "com.nqv.chromecast.channel.media";

class NQVMediaChannel : public platform::cast::MediaControlChannelDelegate,
                        public std::enable_shared_from_this<NQVMediaChannel> {
public:
    static constexpr double kLoadTimeout = 30.0;

    static std::shared_ptr<NQVMediaChannel> initWithDeviceManager(const platform::cast::DeviceManagerPtr& deviceManager);
    ~NQVMediaChannel() override;

    Promise<None> loadMedia(const platform::cast::MediaInformation& media, bool autoplay, double playPosition,
                            const nlohmann::json& customData);
    Promise<None> stop();
    Promise<None> pause();
    // Sends the receiver's play command.
    Promise<None> resume();
    Promise<None> seekToPosition(double seconds);

    double position() const;
    double duration() const;

    const std::shared_ptr<platform::cast::MediaControlChannel>& mediaControlChannel() const { return mediaControlChannel_; }
    std::size_t pendingLoadCount() const { return loadMediaPromises_.size(); }

    void mediaControlChannelDidCompleteLoad(platform::cast::MediaControlChannel&, std::int64_t sessionID) override;
    void mediaControlChannelDidFailToLoad(platform::cast::MediaControlChannel&, const platform::ErrorPtr& error) override;
    void mediaControlChannelRequestDidComplete(platform::cast::MediaControlChannel&, std::int64_t requestID) override;
    void mediaControlChannelRequestDidFail(platform::cast::MediaControlChannel&, std::int64_t requestID,
                                           const platform::ErrorPtr& error) override;
    void mediaControlChannelDidUpdateStatus(platform::cast::MediaControlChannel&) override;
    void mediaControlChannelDidUpdateMetadata(platform::cast::MediaControlChannel&) override;

private:
    struct PendingLoad {
        PromiseProvider<None> promise;
        bool sent = false;
        platform::RunLoop::TimerToken timeout = 0;
        std::function<void()> send;
    };
    NQVMediaChannel() = default;
    Promise<None> command(const char* name, std::int64_t requestID);
    void sendLoad(const std::shared_ptr<PendingLoad>& load, const platform::cast::MediaInformation& media, bool autoplay,
                  double playPosition, const nlohmann::json& customData);
    // Settles the oldest sent load and frees the next one.
    void settleLoad(std::shared_ptr<PendingLoad> load, const platform::ErrorPtr& error);

    std::shared_ptr<platform::cast::MediaControlChannel> mediaControlChannel_;
    std::map<std::int64_t, PromiseProvider<None>> requestsTable_;
    std::deque<std::shared_ptr<PendingLoad>> loadMediaPromises_;
};

// The custom data as it may appear in errors and logs: without the viewer's key and the cookies.
nlohmann::json NQVRedactedCustomData(const nlohmann::json& customData);

}  // namespace nqv
