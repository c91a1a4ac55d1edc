#pragma once
// The device's system volume (0 to 1), as the hardware volume buttons and the music player move
// it. Every change of the value posts "AVSystemController_SystemVolumeDidChangeNotification" on
// the default notification centre with the new value under
// "AVSystemController_AudioVolumeNotificationParameter"; setting the value it already has posts
// nothing. A button press moves the volume by one of sixteen steps, within 0 and 1.
//
// Main thread only.

namespace platform::av {

inline constexpr const char* kSystemVolumeDidChangeNotification = "AVSystemController_SystemVolumeDidChangeNotification";
inline constexpr const char* kAudioVolumeNotificationParameter = "AVSystemController_AudioVolumeNotificationParameter";

class SystemVolume {
public:
    static constexpr float kButtonStep = 1.0f / 16;
    enum class Button { Up, Down };

    static SystemVolume& shared();

    float volume() const { return volume_; }
    void setVolume(float volume);
    // A press of a hardware volume button.
    void press(Button button);

    void resetForTesting() { volume_ = kInitialVolume; }

private:
    static constexpr float kInitialVolume = 0.5f;
    SystemVolume() = default;
    float volume_ = kInitialVolume;
};

}  // namespace platform::av
