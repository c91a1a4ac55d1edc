#pragma once
// A player whose observable state is set by its owner: the stand-in that tests (and tools
// without real playback) hand to the code that measures a player. Setting a value changes what
// the next read sees; nothing plays. Main thread only.

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "Platform/AV/PlayerObservable.hpp"

namespace platform::av {

class ControllablePlayer : public PlayerObservable {
public:
    float rate() const override { return rate_; }
    bool hasCurrentItem() const override { return hasCurrentItem_; }
    double currentTime() const override {
        return hasCurrentItem_ ? currentTime_ : std::numeric_limits<double>::quiet_NaN();
    }
    double duration() const override {
        return hasCurrentItem_ ? duration_ : std::numeric_limits<double>::quiet_NaN();
    }
    std::optional<std::string> currentItemURL() const override {
        return hasCurrentItem_ ? currentItemURL_ : std::nullopt;
    }
    bool isExternalPlaybackActive() const override { return externalPlaybackActive_; }
    bool isClosedCaptionDisplayEnabled() const override { return closedCaptionDisplayEnabled_; }

    void setRate(float rate) { rate_ = rate; }
    void play() { rate_ = 1; }
    void pause() { rate_ = 0; }
    // Gives the player a current item: its address and duration (NaN while unknown), time at 0.
    void setCurrentItem(std::optional<std::string> url, double duration) {
        hasCurrentItem_ = true;
        currentItemURL_ = std::move(url);
        duration_ = duration;
        currentTime_ = 0;
    }
    void removeCurrentItem() { hasCurrentItem_ = false; }
    void setCurrentTime(double seconds) { currentTime_ = seconds; }
    void setDuration(double seconds) { duration_ = seconds; }
    void setExternalPlaybackActive(bool active) { externalPlaybackActive_ = active; }
    void setClosedCaptionDisplayEnabled(bool enabled) { closedCaptionDisplayEnabled_ = enabled; }

private:
    float rate_ = 0;
    bool hasCurrentItem_ = false;
    double currentTime_ = std::numeric_limits<double>::quiet_NaN();
    double duration_ = std::numeric_limits<double>::quiet_NaN();
    std::optional<std::string> currentItemURL_;
    bool externalPlaybackActive_ = false;
    bool closedCaptionDisplayEnabled_ = false;
};

}  // namespace platform::av
