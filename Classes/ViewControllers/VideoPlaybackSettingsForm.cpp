#include "Classes/ViewControllers/VideoPlaybackSettingsForm.hpp"

#include "Classes/Configuration/AppConfiguration.hpp"
#include "Platform/Foundation/StringTable.hpp"
#include "Platform/Foundation/UserDefaults.hpp"

namespace nqv {

namespace ui = platform::ui;

VideoPlaybackSettingsForm::VideoPlaybackSettingsForm() {
    registerProperty("wifiOnly", wifiOnly);
    registerProperty("cellularPlaybackWarning", cellularPlaybackWarning);
    updateSettings();
    // Each observation delivers the current value at once, so both keys are stored from here on.
    // The properties belong to this form and the subscriptions end with it, so `this` is safe.
    observations_.push_back(wifiOnly.observe([this](const bool&) { saveSettings(); }));
    observations_.push_back(cellularPlaybackWarning.observe([this](const bool&) { saveSettings(); }));
}

void VideoPlaybackSettingsForm::updateSettings() {
    wifiOnly.set(AppConfiguration::videoPlaybackWifiOnly());
    cellularPlaybackWarning.set(AppConfiguration::videoCellularPlaybackWarning());
}

void VideoPlaybackSettingsForm::saveSettings() {
    auto& defaults = platform::UserDefaults::standard();
    defaults.setBool(kSettingsKeyVideoPlaybackWifiOnly, wifiOnly.value());
    defaults.setBool(kSettingsKeyVideoCellularPlaybackWarning, cellularPlaybackWarning.value());
    defaults.synchronize();
}

std::vector<ui::FormField> VideoPlaybackSettingsForm::fields() {
    return {
        ui::FormField{.key = "wifiOnly", .header = platform::localizedString("VIDEO PLAYBACK")},
        ui::FormField{.key = "cellularPlaybackWarning"},
    };
}

}  // namespace nqv
