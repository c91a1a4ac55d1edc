/*
 * Wraps the cast layer's media control channel so that each load and command settles a promise.
 * Loads wait in a queue where only the front may be in flight: loadMedia appends and sends only
 * into an empty queue, the load reports or the load's timer call settleLoad, and settleLoad pops
 * the front and sends the next load. Commands are keyed by the request number the cast layer
 * returns and are settled by that number's completion or failure report. All state lives on the
 * main thread, where the cast layer reports.
 */
#include "Classes/Chromecast/NQVMediaChannel.hpp"

#include "Platform/Cast/CastFrame.hpp"
#include "Platform/Foundation/SystemLog.hpp"

namespace nqv {

using platform::cast::kInvalidRequestID;

// A value that is not an object is returned as given. An object is copied and loses its
// "userTkey", "saml" and "auth" entries, and erasing an absent key does nothing.
nlohmann::json NQVRedactedCustomData(const nlohmann::json& customData) {
    if (!customData.is_object()) return customData;
    nlohmann::json redacted = customData;
    for (const char* secret : {"userTkey", "saml", "auth"}) redacted.erase(secret);
    return redacted;
}

// Built with new because the constructor is private. With a null device manager the channel is
// still made, but it is not added to any manager.
std::shared_ptr<NQVMediaChannel> NQVMediaChannel::initWithDeviceManager(const platform::cast::DeviceManagerPtr& deviceManager) {
    std::shared_ptr<NQVMediaChannel> channel(new NQVMediaChannel());
    channel->mediaControlChannel_ = std::make_shared<platform::cast::MediaControlChannel>();
    channel->mediaControlChannel_->setDelegate(channel);
    if (deviceManager) deviceManager->addChannel(channel->mediaControlChannel_);
    return channel;
}

// Only the timers of loads still queued are cancelled. Their callbacks hold the channel weakly, so
// they would do nothing anyway.
NQVMediaChannel::~NQVMediaChannel() {
    for (const auto& load : loadMediaPromises_)
        if (load->timeout) platform::RunLoop::main().cancelScheduled(load->timeout);
}

Promise<None> NQVMediaChannel::loadMedia(const platform::cast::MediaInformation& media, bool autoplay, double playPosition,
                                         const nlohmann::json& customData) {
    auto load = std::make_shared<PendingLoad>();
    std::weak_ptr<NQVMediaChannel> weak = weak_from_this();
    std::weak_ptr<PendingLoad> weakLoad = load;
    // The closure holds the channel and the load weakly because the load owns this closure: a
    // strong capture of the load would keep it alive for good. If either is gone, nothing is sent.
    load->send = [weak, weakLoad, media, autoplay, playPosition, customData] {
        auto self = weak.lock();
        auto held = weakLoad.lock();
        if (self && held) self->sendLoad(held, media, autoplay, playPosition, customData);
    };
    // This is checked before the push, since a non-empty queue means an earlier load is unsettled
    // and this one must wait for settleLoad to send it. Example: A is sent and B queues; A's
    // completion pops A and sends B.
    const bool waits = !loadMediaPromises_.empty();
    loadMediaPromises_.push_back(load);
    if (!waits) load->send();
    return load->promise.promise();
}

void NQVMediaChannel::sendLoad(const std::shared_ptr<PendingLoad>& load, const platform::cast::MediaInformation& media,
                               bool autoplay, double playPosition, const nlohmann::json& customData) {
    // The load is marked sent before the cast layer is called, because the load reports only
    // settle a front load that is marked sent.
    load->sent = true;
    const auto requestID = mediaControlChannel_->loadMedia(media, autoplay, playPosition, customData);
    // A refused load settles at once with code kInvalidRequestID and the redacted custom data,
    // which also frees the next queued load.
    if (requestID == kInvalidRequestID) {
        settleLoad(load, platform::makeError(kNQVMediaChannelErrorDomain, kInvalidRequestID, NQVRedactedCustomData(customData)));
        return;
    }
    platform::logFormat(platform::LogLevel::Info, "loadMedia request with ID: {}", requestID);
    std::weak_ptr<NQVMediaChannel> weak = weak_from_this();
    std::weak_ptr<PendingLoad> weakLoad = load;
    load->timeout = platform::RunLoop::main().schedule(kLoadTimeout, [weak, weakLoad] {
        auto self = weak.lock();
        auto held = weakLoad.lock();
        if (!self || !held) return;
        // The token is cleared before settling so that settleLoad does not try to cancel the timer
        // whose callback is running now.
        held->timeout = 0;
        self->settleLoad(held, platform::cast::makeCastError(platform::cast::kCastErrorTimeout, "the receiver did not answer the load"));
    });
}

// The load is taken by value because callers pass the queue's own front element, which pop_front
// would destroy in the middle of this call.
void NQVMediaChannel::settleLoad(std::shared_ptr<PendingLoad> load, const platform::ErrorPtr& error) {
    // Only the front load can settle. A late timer or a duplicate report for a load already popped
    // is ignored.
    if (loadMediaPromises_.empty() || loadMediaPromises_.front() != load) return;
    loadMediaPromises_.pop_front();
    if (load->timeout) platform::RunLoop::main().cancelScheduled(load->timeout);
    load->timeout = 0;
    if (error) load->promise.reject(error);
    else load->promise.fulfill(None{});
    // The next load is sent only after this promise has settled, and only if it was not sent
    // already.
    if (!loadMediaPromises_.empty() && !loadMediaPromises_.front()->sent) loadMediaPromises_.front()->send();
}

Promise<None> NQVMediaChannel::command(const char* name, std::int64_t requestID) {
    PromiseProvider<None> provider;
    platform::logFormat(platform::LogLevel::Info, "making '{}' request with ID: {}", name, requestID);
    // A refused command is rejected at once and never enters the table. Any other command waits
    // there for the report that carries its request number.
    if (requestID == kInvalidRequestID) provider.reject(platform::makeError(kNQVMediaChannelErrorDomain, kInvalidRequestID));
    else requestsTable_.emplace(requestID, provider);
    return provider.promise();
}

Promise<None> NQVMediaChannel::stop() { return command("stop", mediaControlChannel_->stop()); }
Promise<None> NQVMediaChannel::pause() { return command("pause", mediaControlChannel_->pause()); }
Promise<None> NQVMediaChannel::resume() { return command("resume", mediaControlChannel_->play()); }
Promise<None> NQVMediaChannel::seekToPosition(double seconds) { return command("seek", mediaControlChannel_->seekToTimeInterval(seconds)); }

double NQVMediaChannel::position() const { return mediaControlChannel_->approximateStreamPosition(); }

double NQVMediaChannel::duration() const {
    const auto& status = mediaControlChannel_->mediaStatus();
    // Reads 0 while there is no media status, or no media information in it.
    return status && status->mediaInformation ? status->mediaInformation->streamDuration : 0;
}

void NQVMediaChannel::mediaControlChannelDidCompleteLoad(platform::cast::MediaControlChannel&, std::int64_t sessionID) {
    platform::logFormat(platform::LogLevel::Info, "mediaControlChannel didCompleteLoadWithSessionID: {}", sessionID);
    // A report with nothing queued, or one that arrives before the front load was sent, is logged
    // and dropped.
    if (loadMediaPromises_.empty() || !loadMediaPromises_.front()->sent) {
        platform::logMessage(platform::LogLevel::Warning, "loadMedia completed but no promise to fulfill");
        return;
    }
    settleLoad(loadMediaPromises_.front(), nullptr);
}

void NQVMediaChannel::mediaControlChannelDidFailToLoad(platform::cast::MediaControlChannel&, const platform::ErrorPtr& error) {
    platform::logFormat(platform::LogLevel::Info, "mediaControlChannel didFailToLoadMediaWithError: {}",
                        error ? error->localizedDescription() : std::string());
    if (loadMediaPromises_.empty() || !loadMediaPromises_.front()->sent) {
        platform::logMessage(platform::LogLevel::Warning, "loadMedia failed but no promise to reject");
        return;
    }
    settleLoad(loadMediaPromises_.front(), error);
}

void NQVMediaChannel::mediaControlChannelRequestDidComplete(platform::cast::MediaControlChannel&, std::int64_t requestID) {
    platform::logFormat(platform::LogLevel::Info, "mediaControlChannel requestDidCompleteWithID: {}", requestID);
    auto pending = requestsTable_.find(requestID);
    if (pending == requestsTable_.end()) {
        platform::logFormat(platform::LogLevel::Warning,
                            "Received a request completion notice without having a corresponding entry in the requests table: requestID {}",
                            requestID);
        return;
    }
    // The provider is copied out and erased before settling, so the table no longer holds the
    // request when the promise's handlers see the result.
    auto provider = pending->second;
    requestsTable_.erase(pending);
    provider.fulfill(None{});
}

void NQVMediaChannel::mediaControlChannelRequestDidFail(platform::cast::MediaControlChannel&, std::int64_t requestID,
                                                        const platform::ErrorPtr& error) {
    platform::logFormat(platform::LogLevel::Info, "mediaControlChannel requestDidFailWithID: {}", requestID);
    auto pending = requestsTable_.find(requestID);
    if (pending == requestsTable_.end()) {
        platform::logMessage(platform::LogLevel::Warning,
                             "Received a request failure notice without having a corresponding entry in the requests table");
        return;
    }
    auto provider = pending->second;
    requestsTable_.erase(pending);
    provider.reject(error);
}

// Status and metadata updates are only logged; position and duration read the cast layer directly.
void NQVMediaChannel::mediaControlChannelDidUpdateStatus(platform::cast::MediaControlChannel&) {
    platform::logMessage(platform::LogLevel::Debug, "mediaControlChannelDidUpdateStatus");
}

void NQVMediaChannel::mediaControlChannelDidUpdateMetadata(platform::cast::MediaControlChannel&) {
    platform::logMessage(platform::LogLevel::Debug, "mediaControlChannelDidUpdateMetadata");
}

}  // namespace nqv
