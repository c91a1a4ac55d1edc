#pragma once
// The shared audio session: the application's audio category (playback, ambient, ...) and whether
// it is active. Nothing is routed here; the category is recorded so that the application and its
// tests can see what was asked. Main thread only.

#include <string>

namespace platform::av {

inline constexpr const char* kAudioSessionCategoryAmbient = "AVAudioSessionCategoryAmbient";
inline constexpr const char* kAudioSessionCategorySoloAmbient = "AVAudioSessionCategorySoloAmbient";
inline constexpr const char* kAudioSessionCategoryPlayback = "AVAudioSessionCategoryPlayback";

class AudioSession {
public:
    static AudioSession& shared() {
        static AudioSession session;
        return session;
    }

    // The platform's default until the application chooses.
    const std::string& category() const { return category_; }
    // True when the category is one the session knows.
    bool setCategory(const std::string& category) {
        if (category != kAudioSessionCategoryAmbient && category != kAudioSessionCategorySoloAmbient &&
            category != kAudioSessionCategoryPlayback) {
            return false;
        }
        category_ = category;
        return true;
    }
    bool isActive() const { return active_; }
    void setActive(bool active) { active_ = active; }

    void resetForTesting() {
        category_ = kAudioSessionCategorySoloAmbient;
        active_ = false;
    }

private:
    AudioSession() = default;
    std::string category_ = kAudioSessionCategorySoloAmbient;
    bool active_ = false;
};

}  // namespace platform::av
