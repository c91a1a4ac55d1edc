#pragma once
// The two playback network settings as a table form: play on Wi-Fi only, and ask before playing
// over a cellular network. The user defaults are the one source of truth; the form's values are
// copies read from the configuration, and every change of either one writes both keys at once, so
// a flipped switch is stored before the viewer leaves the screen. Both keys are written as soon
// as a form exists (an absent key is stored as false).
//
// Main thread only. The form's observations end with it.

#include <vector>

#include "Platform/Reactive/Property.hpp"
#include "Platform/UIKit/Form/Form.hpp"

namespace nqv {

class VideoPlaybackSettingsForm : public platform::ui::Form {
public:
    VideoPlaybackSettingsForm();

    platform::Property<bool> wifiOnly{false};
    platform::Property<bool> cellularPlaybackWarning{false};

    // Reads both values from the configuration (which saves them again).
    void updateSettings();
    // Writes both values to the user defaults and synchronises them.
    void saveSettings();

    std::vector<platform::ui::FormField> fields() override;

private:
    std::vector<platform::Subscription> observations_;
};

}  // namespace nqv
