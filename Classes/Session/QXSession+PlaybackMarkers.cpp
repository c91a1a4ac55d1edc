// The session's resume points: marker loads and saves run on the marker cache's queue, which is
// also the one queue that writes the session's last-played record.

#include "Classes/Session/QXSession.hpp"

#include "Classes/DataLayer/NQVNetworking+QXResponse.hpp"
#include "Classes/Session/PlaybackMarker.hpp"
#include "Classes/Session/QXSession+Internal.hpp"
#include "Classes/DataModels/VideoAsset.hpp"
#include "Classes/DataModels/VideoAssetDataModel.hpp"
#include "Classes/Pellick/PellickResponseClasses.hpp"
#include "Classes/QXResponses/QXResponseFactory.hpp"
#include "Classes/Configuration/QXUrlRegistry.hpp"

namespace nqv {

using namespace session_detail;
using nlohmann::json;
using platform::ErrorPtr;

namespace {

// The service's word for "running time unknown".
constexpr double kUnknownRuntime = 99999998;

// A reply that cannot be read as a marker record rejects with this error. Network errors pass
// through as they came.
ErrorPtr playmarkerError() { return errorWithType(kPlaymarkerErrorType, 0); }

}  // namespace

// The read is locked because the record is written on the marker queue but read from any thread.
LastPlayedDataModelPtr QXSession::lastPlayed() const {
    std::lock_guard lock(lastPlayedMutex_);
    return lastPlayed_;
}

void QXSession::publishLastPlayed(LastPlayedDataModelPtr lastPlayed) {
    std::lock_guard lock(lastPlayedMutex_);
    lastPlayed_ = std::move(lastPlayed);
}

// Queues the write behind any marker work already on the cache queue. The weak reference lets a
// session that has been released drop the write instead of being kept alive by it.
void QXSession::setLastPlayedOnMarkerQueue(LastPlayedDataModelPtr lastPlayed) {
    auto weak = weakSelf();
    playbackMarkerCache_->cacheQueue()->async([weak, lastPlayed] {
        if (auto self = weak.lock()) self->publishLastPlayed(lastPlayed);
    });
}

Promise<PlaybackMarkerDataModelPtr> QXSession::loadPlaybackMarkerV2(const std::optional<std::string>& cutId) {
    // A missing or empty cut id fulfils with null rather than rejecting, so PlaybackMarker then
    // delivers no marker.
    if (!cutId || cutId->empty()) return Promise<PlaybackMarkerDataModelPtr>::fulfilled(nullptr);
    registerPellickResponseClasses();
    PromiseProvider<PlaybackMarkerDataModelPtr> provider;
    auto cache = playbackMarkerCache_;
    auto queue = cache->cacheQueue();
    auto networking = this->networking();
    auto url = QXUrlRegistry::urlStringForService("GetPlaybackMarker", {{"CUTID", *cutId}});
    auto identifier = *cutId;
    queue->async([provider, cache, queue, networking, url, identifier] {
        // A known marker answers at once (a copy); the request below still refreshes it.
        if (cache->hasMarkerForIdentifier(identifier)) provider.fulfill(cache->markerForIdentifier(identifier));
        // Both reply handlers run on the cache queue, so cache updates stay on the one queue that
        // owns the cache.
        networking->GET(url, nullptr, NQVResponseTypeJSON)
            .done(
                [provider, cache](const NQVNetworkingResponsePtr& response) {
                    // A missing response or a body that is not a JSON object reaches the same
                    // rejection as a record that cannot be built.
                    const json* body = response ? response->bodyJSON() : nullptr;
                    auto record = body && body->is_object() ? QXResponseFactory::instanceOfClass<PellickPlaybackMarker>(*body)
                                                            : nullptr;
                    if (!record) {
                        provider.reject(playmarkerError());
                        return;
                    }
                    std::optional<double> position;
                    if (record->position()) position = record->position()->doubleValue();
                    std::optional<double> duration;
                    // Running time is kept only when it is present and not the unknown value.
                    // Without it, PlaybackMarker reports completion 0.
                    if (record->runtime() && record->runtime()->doubleValue() != kUnknownRuntime) {
                        duration = record->runtime()->doubleValue();
                    }
                    // The cut id comes from the reply's record, not from the requested identifier.
                    PlaybackMarkerDataModel model(record->cutId(), position, duration);
                    // The cache is updated before the provider is fulfilled, so a caller acting on
                    // the result finds the cache already holding this marker.
                    cache->updateWithPlaybackMarkers({model});
                    provider.fulfill(std::make_shared<const PlaybackMarkerDataModel>(std::move(model)));
                },
                [provider](const ErrorPtr& error) { provider.reject(error); }, queue);
    });
    return provider.promise();
}

Promise<None> QXSession::savePlaybackMarker(std::uint64_t positionInSeconds,
                                            const std::shared_ptr<const VideoAssetDataModel>& item) {
    // Without an item or an offering key nothing is saved, the last-played record is left
    // untouched and the promise fulfils at once.
    if (!item || !item->offeringTkey()) return Promise<None>::fulfilled(None{});
    // The last-played record changes before the network save, whether or not that save succeeds.
    setLastPlayedOnMarkerQueue(LastPlayedDataModel::initWithAsset(item, static_cast<float>(positionInSeconds)));

    std::optional<double> runtime;
    if (item->videoAsset() && item->videoAsset()->duration()) runtime = item->videoAsset()->duration()->doubleValue();
    auto cutId = *item->offeringTkey();
    // Example body for offering key K at 754 s with a 3600 s running time: cutId K, position 754,
    // runtime 3600.
    json body = {{"cutId", cutId}, {"position", positionInSeconds}};
    // Without a known running time the field is left out rather than invented.
    if (runtime) body["runtime"] = *runtime;
    auto url = QXUrlRegistry::urlStringForService("SavePlaybackMarker");
    auto cache = playbackMarkerCache_;
    return networking()
        ->requestWithURL(url, "POST", {}, body, NQVRequestTypeJSON, NQVResponseTypeJSON)
        .then([cache, cutId, positionInSeconds, runtime](const NQVNetworkingResponsePtr& response) {
            // A reply without a body leaves the cache as it was.
            if (!response || !response->hasBody()) return;
            // The update is queued onto the cache queue, where every other cache change in this
            // file runs.
            cache->cacheQueue()->async([cache, cutId, positionInSeconds, runtime] {
                cache->updateMarkerForIdentifier(cutId, static_cast<double>(positionInSeconds), runtime);
            });
        });
}

Promise<LastPlayedDataModelPtr> QXSession::loadLastPlayed() {
    PromiseProvider<LastPlayedDataModelPtr> provider;
    auto weak = weakSelf();
    // The read is queued on the marker queue, so it runs after any last-played write already
    // queued there, such as one from savePlaybackMarker. A session that has been released yields
    // null.
    playbackMarkerCache_->cacheQueue()->async([weak, provider] {
        auto self = weak.lock();
        provider.fulfill(self ? self->lastPlayed() : nullptr);
    });
    return provider.promise();
}

// The typed reply is returned as it came, without checking its record type.
Promise<QXResponseObjectPtr> QXSession::loadContinueWatching() {
    return QXResponseFromURL(*networking(), QXUrlRegistry::urlStringForService("ContinueWatching"), nullptr,
                             NQVResponseTypeJSON);
}

}  // namespace nqv
