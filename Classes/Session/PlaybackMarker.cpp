/*
 * Turns a service playback-marker record into an immutable resume point. The constructor divides
 * position by running time to get a completion fraction, and the started and finished checks
 * compare that fraction with fixed thresholds. playbackMarkerForIdentifier chains the session
 * source's user load into that session's marker load and wraps any record it delivers; a missing
 * record comes through as null.
 */
#include "Classes/Session/PlaybackMarker.hpp"

#include "Categories/NSError+NQV.hpp"
#include "Classes/Session/QXSession.hpp"

namespace nqv {

// Example: a position of 1800 s in a running time of 3600 s gives 0.5. A missing position counts
// as 0.
PlaybackMarker::PlaybackMarker(const PlaybackMarkerDataModel& model) : identifier_(model.cutId()) {
    double position = model.positionInSeconds().value_or(0);
    auto duration = model.durationInSeconds();
    // No running time, or a zero one, leaves the fraction at 0.
    if (duration && *duration != 0) completionDecimal_ = position / *duration;
}

std::shared_ptr<const PlaybackMarker> PlaybackMarker::initWithPlaybackMarkerDataModel(const PlaybackMarkerDataModel& model) {
    return std::make_shared<const PlaybackMarker>(model);
}

bool PlaybackMarker::startedWatching() const { return completionDecimal_ > 0; }

// The test is strictly above 0.95, so 3420 s of 3600 s gives exactly 0.95 and does not count as
// finished.
bool PlaybackMarker::finishedWatching() const { return completionDecimal_ > 0.95; }

Promise<PlaybackMarkerPtr> PlaybackMarker::playbackMarkerForIdentifier(const std::optional<std::string>& identifier,
                                                                        const std::shared_ptr<SessionSource>& context) {
    if (!identifier || !context) return Promise<PlaybackMarkerPtr>::rejected(errorWithType(kPlaymarkerErrorType, 0));
    std::string cutId = *identifier;
    return context->loadUser().then([cutId](const QXSessionPtr& session) -> Outcome<PlaybackMarkerPtr> {
        // A null session from the user load rejects with the same marker error as a missing cut id
        // or context.
        if (!session) return Promise<PlaybackMarkerPtr>::rejected(errorWithType(kPlaymarkerErrorType, 0));
        return session->loadPlaybackMarkerV2(cutId).then([](const PlaybackMarkerDataModelPtr& model) -> PlaybackMarkerPtr {
            return model ? initWithPlaybackMarkerDataModel(*model) : nullptr;
        });
    });
}

}  // namespace nqv
