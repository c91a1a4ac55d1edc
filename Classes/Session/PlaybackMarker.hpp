#pragma once
// A resume point as screens read it: the completion fraction and whether the viewer started or
// finished the programme. Immutable; any thread.

#include <memory>
#include <optional>
#include <string>

#include "Classes/DataModels/PlaybackMarkerDataModel.hpp"
#include "Classes/NQVPromise/Promise.hpp"
#include "Classes/Session/SessionSource.hpp"

namespace nqv {

// Marker errors: type "playmarker" (domain "com.nqv.playmarker").
inline constexpr const char* kPlaymarkerErrorType = "playmarker";

class PlaybackMarker {
public:
    // The marker of a cut id for the signed-in viewer; rejects with "com.nqv.playmarker" code 0
    // without a cut id or when signed out. The context is whoever keeps the session (the
    // application context).
    static Promise<std::shared_ptr<const PlaybackMarker>> playbackMarkerForIdentifier(
        const std::optional<std::string>& identifier, const std::shared_ptr<SessionSource>& context);

    // completion = position / duration when a non-zero duration is present, else 0.
    explicit PlaybackMarker(const PlaybackMarkerDataModel& model);
    static std::shared_ptr<const PlaybackMarker> initWithPlaybackMarkerDataModel(const PlaybackMarkerDataModel& model);

    const std::optional<std::string>& identifier() const { return identifier_; }
    double completionDecimal() const { return completionDecimal_; }
    // completion > 0.
    bool startedWatching() const;
    // completion > 0.95.
    bool finishedWatching() const;

private:
    std::optional<std::string> identifier_;
    double completionDecimal_ = 0;
};

using PlaybackMarkerPtr = std::shared_ptr<const PlaybackMarker>;

}  // namespace nqv
