/*
 * Reads playback figures from a weakly held device connection and formats them for the screen. A
 * repeating timer created together with the player calls onProgressTimerUpdate every
 * kProgressInterval seconds. The timer captures the player weakly and invalidates itself once the
 * player is gone, and the destructor invalidates it as well.
 */
#include "Classes/Chromecast/WEVChromecastPlayer.hpp"

#include <cmath>

#include <fmt/format.h>

#include "Classes/Chromecast/ChromecastMessages.hpp"

namespace nqv {

std::shared_ptr<WEVChromecastPlayer> WEVChromecastPlayer::initWithConnection(
    const std::shared_ptr<ChromecastDeviceConnection>& connection) {
    // Built with new because the constructor is private.
    std::shared_ptr<WEVChromecastPlayer> player(new WEVChromecastPlayer());
    player->chromecast_ = connection;
    std::weak_ptr<WEVChromecastPlayer> weak = player;
    player->playbackProgressTimer_ = platform::Timer::scheduled(kProgressInterval, platform::Timer::Repeats::Yes,
                                                                [weak](platform::Timer& timer) {
                                                                    auto self = weak.lock();
                                                                    if (!self) {
                                                                        timer.invalidate();
                                                                        return;
                                                                    }
                                                                    self->onProgressTimerUpdate();
                                                                });
    return player;
}

WEVChromecastPlayer::~WEVChromecastPlayer() {
    if (playbackProgressTimer_) playbackProgressTimer_->invalidate();
}

double WEVChromecastPlayer::position() const {
    auto connection = chromecast();
    // The position is the connection's normalized position times its duration: 0.25 of a
    // 200-second stream gives 50 seconds.
    return connection ? connection->normalizedPosition() * connection->duration() : 0;
}

double WEVChromecastPlayer::duration() const {
    auto connection = chromecast();
    return connection ? connection->duration() : 0;
}

bool WEVChromecastPlayer::playing() const {
    auto connection = chromecast();
    if (!connection || !connection->nqvChannel()) return false;
    const auto& record = connection->nqvChannel()->playerState();
    // With no record yet, or a record without a player state, the player reads as not playing.
    if (!record || !record->playerState) return false;
    return *record->playerState == kPlayerStateMediaPlaying || *record->playerState == kPlayerStateMediaBuffering;
}

std::optional<Promise<None>> WEVChromecastPlayer::pause() {
    auto connection = chromecast();
    if (!connection) return std::nullopt;
    return connection->pause();
}

std::optional<Promise<None>> WEVChromecastPlayer::resume() {
    auto connection = chromecast();
    if (!connection) return std::nullopt;
    return connection->resume();
}

std::string WEVChromecastPlayer::stringFromSeconds(double seconds) {
    constexpr long long kSecondsPerDay = 24 * 3600;
    // Seconds are truncated toward zero, and NaN or infinity reads as 0. The result is taken
    // modulo one day, with a negative remainder shifted back into the day. Examples: 3725 gives
    // "01:02:05"; -5 gives clock 86395, printed as "59:55" because -5 is below 3600; 90000 gives
    // clock 3600 and "01:00:00".
    const double whole = std::isfinite(seconds) ? std::trunc(seconds) : 0;
    long long clock = static_cast<long long>(std::fmod(whole, static_cast<double>(kSecondsPerDay)));
    if (clock < 0) clock += kSecondsPerDay;
    const long long hours = clock / 3600, minutes = clock / 60 % 60, rest = clock % 60;
    // The hour form is chosen from the raw seconds, not from the wrapped clock value.
    if (seconds >= 3600) return fmt::format("{:02}:{:02}:{:02}", hours, minutes, rest);
    return fmt::format("{:02}:{:02}", minutes, rest);
}

void WEVChromecastPlayer::onProgressTimerUpdate() {
    const double position = this->position();
    formattedPlaybackPosition_.set(stringFromSeconds(position));
    // Remaining time is duration minus position, so with no connection both labels read "00:00".
    formattedRemainingTime_.set(stringFromSeconds(duration() - position));
}

}  // namespace nqv
