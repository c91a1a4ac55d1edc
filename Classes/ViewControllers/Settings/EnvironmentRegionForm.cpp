/*
 * Backs the developer settings form. It starts the three properties from the configuration in
 * force. When the configuration allows switching, it turns a row into a picker of fixed options.
 * Every value set on the environment, region or chromecast key is matched against that key's
 * option list without regard to letter case, and only the list's own spelling is kept.
 * saveSettings checks all three values against their lists again before writing them to the user
 * defaults, because the starting values come from configuration and were never matched. Alerts go
 * through the held presenter, which a caller may replace.
 */
#include "Classes/ViewControllers/Settings/EnvironmentRegionForm.hpp"

#include <algorithm>
#include <optional>

#include "Categories/NSString+Additions.hpp"
#include "Classes/Configuration/AppConfiguration.hpp"
#include "Classes/Context/AlertViewPresenter.hpp"
#include "Classes/Views/CustomButtonCell.hpp"
#include "Platform/Foundation/StringTable.hpp"
#include "Platform/Foundation/SystemLog.hpp"
#include "Platform/Foundation/UserDefaults.hpp"

namespace nqv {

namespace ui = platform::ui;

namespace {

// Maps a row key to its option list. A null result tells setValueForKey to hand the key to the
// base form without any check.
const std::vector<std::string>* environmentRegionOptionsFor(const std::string& key) {
    if (key == "environment") return &EnvironmentRegionForm::environmentOptions();
    if (key == "region") return &EnvironmentRegionForm::regionOptions();
    if (key == "chromecast") return &EnvironmentRegionForm::chromecastOptions();
    return nullptr;
}

// Each byte goes through unsigned char, so a negative char never reaches tolower. In the default C
// locale only A to Z change.
std::string environmentRegionLowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The option a text names, in the list's spelling.
std::optional<std::string> environmentRegionOption(const std::vector<std::string>& options, const std::string& text) {
    // Scans in list order and returns the first entry that matches without regard to case. For an
    // entry spelled "Prod", the text "pROD" returns "Prod".
    for (const auto& option : options) {
        if (environmentRegionLowered(option) == environmentRegionLowered(text)) return option;
    }
    // No entry matched. An empty text also ends here unless some option is itself empty.
    return std::nullopt;
}

// Fills in only the picker settings of a row. Title and placeholder are localized, and the options
// are copied into form values in list order.
ui::FormField environmentRegionPicker(const char* title, const std::vector<std::string>& options) {
    ui::FormField field;
    field.title = platform::localizedString(title);
    field.type = ui::FormFieldType::OptionPicker;
    field.options = std::vector<ui::FormValue>(options.begin(), options.end());
    field.placeholder = platform::localizedString("Select\u2026");
    return field;
}

}  // namespace

// The starting values are read from the configuration and are not matched against the lists here.
// saveSettings catches one that names no option.
EnvironmentRegionForm::EnvironmentRegionForm() : alertPresenter_(std::make_shared<AlertViewPresenter>()) {
    registerProperty("environment", environment);
    registerProperty("region", region);
    registerProperty("chromecast", chromecast);
    environment.set(AppConfiguration::environment());
    region.set(AppConfiguration::regionCode());
    chromecast.set(AppConfiguration::chromecastEnvironment());
}

// Built once, on the first call, and shared after that. The list order is the order the picker
// shows.
const std::vector<std::string>& EnvironmentRegionForm::environmentOptions() {
    static const std::vector<std::string> options{kServerEnvironment_Prod, kServerEnvironment_QA, kServerEnvironment_Staging,
                                                  kServerEnvironment_Dev};
    return options;
}

const std::vector<std::string>& EnvironmentRegionForm::regionOptions() {
    static const std::vector<std::string> options{kRegion_US, kRegion_LAT, kRegion_BR};
    return options;
}

const std::vector<std::string>& EnvironmentRegionForm::chromecastOptions() {
    static const std::vector<std::string> options{kChromecastEnvironment_Prod, kChromecastEnvironment_QA,
                                                  kChromecastEnvironment_Dev};
    return options;
}

// The save row has no key, so it holds no value. Its action name is what the screen's handleAction
// matches to save.
std::vector<ui::FormField> EnvironmentRegionForm::fields() {
    return {
        ui::FormField{.key = "environment"},
        ui::FormField{.key = "region"},
        // Shown empty; nothing keeps what is typed there.
        ui::FormField{.key = "server", .title = platform::localizedString("Server"), .type = ui::FormFieldType::Text},
        ui::FormField{.key = "chromecast"},
        ui::FormField{.title = platform::localizedString("Save"),
                      .header = "",
                      .cellClass = ui::ViewClass::of<CustomButtonCell>(),
                      .action = "saveSettings"},
    };
}

// A picker is returned only when the configuration permits switching. The chromecast row follows
// the environment permission, not one of its own. Otherwise nullopt adds no extra settings to the
// row.
std::optional<ui::FormField> EnvironmentRegionForm::extraSettingsForField(const std::string& key) {
    if (key == "environment" && AppConfiguration::userCanSwitchEnvironment()) {
        return environmentRegionPicker("Environment", environmentOptions());
    }
    if (key == "region" && AppConfiguration::userCanSwitchRegion()) return environmentRegionPicker("Region", regionOptions());
    if (key == "chromecast" && AppConfiguration::userCanSwitchEnvironment()) {
        return environmentRegionPicker("Chromecast Environment", chromecastOptions());
    }
    return std::nullopt;
}

// Keys without an option list pass straight to the base form. For a listed key, a value that is
// not a string, or text that names no option, returns false and changes nothing. A match is stored
// in the list's spelling.
bool EnvironmentRegionForm::setValueForKey(const std::string& key, const ui::FormValue& value) {
    const auto* options = environmentRegionOptionsFor(key);
    if (!options) return ui::Form::setValueForKey(key, value);
    auto option = value.is_string() ? environmentRegionOption(*options, value.get<std::string>()) : std::nullopt;
    // Typed text that names no option is not kept: the value in the form stays one of the list.
    if (!option) return false;
    return ui::Form::setValueForKey(key, *option);
}

void EnvironmentRegionForm::saveSettings() {
    // All three values must name an option. The && chain stops at the first failure, so one alert
    // covers any bad value.
    const bool valid = environmentRegionOption(environmentOptions(), environment.value()) &&
                       environmentRegionOption(regionOptions(), region.value()) &&
                       environmentRegionOption(chromecastOptions(), chromecast.value());
    if (!valid) {
        alertPresenter_->showAlert("ERROR", "Choose an environment and a region from the lists.", "OK");
        return;
    }
    auto& defaults = platform::UserDefaults::standard();
    defaults.setString(kSettingsKeyEnvironment, environment.value());
    defaults.setString(kSettingsKeyRegion, region.value());
    defaults.setString(kSettingsKeyChromecastEnvironment, chromecast.value());
    // If synchronising fails, the method returns without any alert, so the viewer sees neither
    // success nor error.
    if (!defaults.synchronize()) return;
    alertPresenter_->showAlert(
        "SUCCESS", "Your changes have been saved.  Server and region settings will not take effect until app relaunch.", "OK");
}

}  // namespace nqv
