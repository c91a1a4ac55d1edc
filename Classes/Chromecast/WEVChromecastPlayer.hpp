#pragma once
// The small player facade behind the cast remote-control screen: reads the position and duration
// of the connection's media, sends pause and resume, and once a second formats the elapsed and
// remaining time for the screen's labels.
//
// Main thread only. Holds the connection weakly (without one every time reads 0 and the commands
// do nothing). Its 1-second timer holds the player weakly and ends with the player, so the timer
// stops when the screen that owns the player goes.

#include <memory>
#include <optional>
#include <string>

#include "Classes/Chromecast/ChromecastDeviceConnection.hpp"
#include "Platform/Dispatch/Timer.hpp"
#include "Platform/Reactive/Property.hpp"

namespace nqv {

class WEVChromecastPlayer : public std::enable_shared_from_this<WEVChromecastPlayer> {
public:
    static constexpr double kProgressInterval = 1.0;

    // Starts the 1-second timer.
    static std::shared_ptr<WEVChromecastPlayer> initWithConnection(const std::shared_ptr<ChromecastDeviceConnection>& connection);
    ~WEVChromecastPlayer();
    WEVChromecastPlayer(const WEVChromecastPlayer&) = delete;
    WEVChromecastPlayer& operator=(const WEVChromecastPlayer&) = delete;

    std::shared_ptr<ChromecastDeviceConnection> chromecast() const { return chromecast_.lock(); }
    // Seconds.
    double position() const;
    double duration() const;
    // The receiver plays or buffers, as it last reported on the custom channel.
    bool playing() const;
    std::optional<Promise<None>> pause();
    std::optional<Promise<None>> resume();

    // "mm:ss" below an hour, "HH:mm:ss" from an hour: the clock time that many whole seconds after
    // midnight (so it wraps at 24 hours, and a negative time reads as a time before midnight).
    static std::string stringFromSeconds(double seconds);
    void onProgressTimerUpdate();

    platform::Property<std::string>& formattedPlaybackPosition() { return formattedPlaybackPosition_; }
    platform::Property<std::string>& formattedRemainingTime() { return formattedRemainingTime_; }

private:
    WEVChromecastPlayer() = default;

    std::weak_ptr<ChromecastDeviceConnection> chromecast_;
    std::shared_ptr<platform::Timer> playbackProgressTimer_;
    platform::Property<std::string> formattedPlaybackPosition_{""};
    platform::Property<std::string> formattedRemainingTime_{""};
};

using WEVChromecastPlayerPtr = std::shared_ptr<WEVChromecastPlayer>;

}  // namespace nqv
