#pragma once
// What the measuring code reads of a platform player: its playback rate, the current item's
// time, duration and address, whether external playback (AirPlay) is active and whether closed
// captions are displayed. The playback layer implements it on its real player; tests use
// ControllablePlayer. Read on the main thread; implementations decide how they keep the values.

#include <optional>
#include <string>

namespace platform::av {

class PlayerObservable {
public:
    virtual ~PlayerObservable() = default;

    // The playback rate; 0 when not playing.
    virtual float rate() const = 0;
    // Whether the player has a current item; without one there is no time, duration or address.
    virtual bool hasCurrentItem() const = 0;
    // Seconds into the current item; NaN when unknown.
    virtual double currentTime() const = 0;
    // Seconds of the current item; NaN (or infinity for a live stream) when not known.
    virtual double duration() const = 0;
    // The address of the current item's stream, as text; absent without an item.
    virtual std::optional<std::string> currentItemURL() const = 0;
    virtual bool isExternalPlaybackActive() const = 0;
    virtual bool isClosedCaptionDisplayEnabled() const = 0;
};

}  // namespace platform::av
