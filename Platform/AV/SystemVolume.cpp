/*
 * Holds one process-wide volume value and posts a change notification only when a set or a button
 * press actually moves it.
 */
#include "Platform/AV/SystemVolume.hpp"

#include <algorithm>
#include <cmath>

#include "Platform/Reactive/NotificationCenter.hpp"

namespace platform::av {

SystemVolume& SystemVolume::shared() {
    static SystemVolume volume;
    return volume;
}

void SystemVolume::setVolume(float volume) {
    // Non-finite input keeps the current value, so nothing is posted; 1.3 clamps to 1.
    const float clamped = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : volume_;
    if (clamped == volume_) return;
    volume_ = clamped;
    NotificationCenter::defaultCenter().post(kSystemVolumeDidChangeNotification, {{kAudioVolumeNotificationParameter, volume_}});
}

void SystemVolume::press(Button button) {
    // At 1, Up gives 1.0625, which clamps back to 1, so no notification is posted.
    setVolume(volume_ + (button == Button::Up ? kButtonStep : -kButtonStep));
}

}  // namespace platform::av
