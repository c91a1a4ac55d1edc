#pragma once
// The custom JSON channel to the service's receiver application ("urn:x-cast:nqvqx"). Requests
// ({"type", "requestID"}, written compactly) are answered by the message that carries the same
// numeric "requestID"; every "ASSET_DETAILS" or "PLAYERSTATE" message, answer or report, also
// becomes a record for the state delegate. Pending requests fail with code 2 when the channel
// disconnects; a request the cast layer refuses to send fails with code 3.
//
// Main thread only: the cast layer reports here, and the request table lives here too (one queue
// instead of a private one, so no hop between report and table). The state delegate is weak.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>

#include "Classes/Chromecast/ChromecastMessages.hpp"
#include "Classes/NQVPromise/Promise.hpp"
#include "Platform/Cast/CastChannel.hpp"

namespace nqv {

inline constexpr const char* kNQVCastChannelErrorDomain = "com.nqv.chromecast.channel.nqv";
inline constexpr std::int64_t kNQVCastChannelErrorDisconnected = 2;
inline constexpr std::int64_t kNQVCastChannelErrorNotSent = 3;

class NQVCastChannel : public platform::cast::CastChannel {
public:
    NQVCastChannel();

    void setStateDelegate(std::weak_ptr<ChromecastStateDelegate> delegate) { stateDelegate_ = std::move(delegate); }
    // The latest record received (details count, being player states); none before the first.
    const std::shared_ptr<const ChromecastPlayerState>& playerState() const { return playerState_; }

    Promise<nlohmann::json> loadAssetDetail();
    Promise<nlohmann::json> loadPlayerState();
    // Nothing when handed to the cast layer, else why not.
    platform::ErrorPtr sendDictionaryMessage(const nlohmann::json& message);
    // No message format exists for captions: it draws a request number and never settles.
    Promise<nlohmann::json> setClosedCaptions(bool enabled, const nlohmann::json& options);

    std::size_t pendingRequestCount() const { return requestsTable_.size(); }

    void didReceiveTextMessage(const std::string& message) override;
    void didDisconnect() override;

private:
    Promise<nlohmann::json> request(const char* type, const char* logName);

    std::weak_ptr<ChromecastStateDelegate> stateDelegate_;
    std::shared_ptr<const ChromecastPlayerState> playerState_;
    std::map<std::int64_t, PromiseProvider<nlohmann::json>> requestsTable_;
};

}  // namespace nqv
