#include "Classes/Configuration/AppConfiguration.hpp"

#include <atomic>
#include <cstdlib>
#include <map>

#include <pugixml.hpp>

#include "Categories/NSArray+Map.hpp"
#include "Classes/Configuration/PlatformUtilities.hpp"
#include "Classes/Configuration/QXUrlRegistry.hpp"
#include "Classes/DataModels/WEVNavigationMenuItem.hpp"
#include "Platform/Foundation/Bundle.hpp"
#include "Platform/Foundation/Precondition.hpp"
#include "Platform/Foundation/PropertyList.hpp"
#include "Platform/Foundation/ResettableOnce.hpp"
#include "Platform/Foundation/StringTable.hpp"
#include "Platform/Foundation/SystemLog.hpp"
#include "Platform/Foundation/TextValues.hpp"
#include "Platform/Foundation/UserDefaults.hpp"

namespace nqv {
namespace {

using RatingTable = std::map<std::string, std::shared_ptr<const QXParentalControl>>;

struct ConfigurationState {
    std::string currentEnvironment;
    std::string currentRegion;
    std::string currentChromecast;
    // Holds the port named by the environment or the stored settings, if there is one.
    std::optional<std::uint16_t> namedStandInPort;
    nlohmann::json config;
    // Maps a country code to its postal-code pattern.
    std::map<std::string, std::string> postalCodeRegexDict;
    // Maps a region code to a service code, fixed to the three known regions.
    std::map<std::string, std::string> regionCodes;
    // Holds the same rating records twice per kind: the lists keep the configured order, and the
    // maps serve lookups by code.
    ParentalControlList ratingsArrayTV;
    ParentalControlList ratingsArrayTheatrical;
    RatingTable ratingsDictTV;
    RatingTable ratingsDictTheatrical;
};

platform::ResettableOnce<ConfigurationState>& holder() {
    static platform::ResettableOnce<ConfigurationState> once;
    return once;
}

std::optional<std::uint16_t> portFromText(const std::string& text) {
    // Accepts digits only and at most five of them, so stoi cannot overflow. Example: "08080"
    // passes as 8080, while "70000" and "0" fail the range check.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 5) return std::nullopt;
    int port = std::stoi(text);
    if (port < 1 || port > 65535) return std::nullopt;
    return static_cast<std::uint16_t>(port);
}

// The port of the stand-in this process started; 0 while there is none.
std::atomic<std::uint16_t>& startedStandInPort() {
    // Zero is the mark for "none", so a started port of 0 can never be recorded.
    static std::atomic<std::uint16_t> port{0};
    return port;
}

std::optional<std::uint16_t> loadStandInPort(const platform::UserDefaults& defaults) {
    // The environment variable wins when it is set and non-empty. An unusable value is logged, and
    // the stored setting is tried next.
    if (const char* variable = std::getenv("NQVQX_STANDIN_PORT"); variable && *variable) {
        if (auto port = portFromText(variable)) return *port;
        platform::logFormat(platform::LogLevel::Warning, "NQVQX_STANDIN_PORT \"{}\" is not a port; ignoring it",
                            variable);
    }
    if (auto stored = defaults.objectForKey(kSettingsKeyStandInPort)) {
        std::optional<std::uint16_t> port;
        // A stored value may be text or an integer. Any other type, or a number outside 1 to
        // 65535, counts as not a port and is logged.
        if (stored->is_string()) port = portFromText(stored->get<std::string>());
        if (stored->is_number_integer() || stored->is_number_unsigned()) {
            auto number = defaults.integerForKey(kSettingsKeyStandInPort);
            if (number >= 1 && number <= 65535) port = static_cast<std::uint16_t>(number);
        }
        if (port) return *port;
        platform::logMessage(platform::LogLevel::Warning, "The stored stand-in port is not a port; ignoring it");
    }
    return std::nullopt;
}

void loadSettings(ConfigurationState& state, const platform::UserDefaults& defaults) {
    // Each unset setting falls back to production, the US region and the production cast
    // environment.
    state.currentEnvironment = defaults.stringForKey(kSettingsKeyEnvironment).value_or(kServerEnvironment_Prod);
    state.currentRegion = defaults.stringForKey(kSettingsKeyRegion).value_or(kRegion_US);
    state.currentChromecast =
        defaults.stringForKey(kSettingsKeyChromecastEnvironment).value_or(kChromecastEnvironment_Prod);
    state.namedStandInPort = loadStandInPort(defaults);
}

// The postal-code patterns by country from the CLDR-layout data file: under the root element,
// "postalCodeData" holds the "postCodeRegex" elements with a "territoryId" and the pattern as text.
std::optional<std::map<std::string, std::string>> loadPostalCodeRegexes() {
    auto contents = platform::Bundle::main().contentsOfResource("UnicodePostalCodeRegex", "xml");
    if (!contents) return std::nullopt;
    pugi::xml_document document;
    // A missing file, a parse failure and a missing "postalCodeData" element all give nothing,
    // which initialize turns into a requireParameter failure.
    if (!document.load_buffer(contents->data(), contents->size(), pugi::parse_default)) return std::nullopt;
    auto data = document.document_element().child("postalCodeData");
    if (!data) return std::nullopt;
    std::map<std::string, std::string> table;
    for (auto element : data.children("postCodeRegex")) {
        std::string territory = element.attribute("territoryId").as_string();
        std::string pattern = element.text().as_string();
        // An entry without a territory or a pattern is dropped rather than stored with an empty
        // value.
        if (territory.empty() || pattern.empty()) {
            platform::logMessage(platform::LogLevel::Warning, "Postal-code entry without a country or a pattern; skipped");
            continue;
        }
        table[territory] = pattern;  // a later element for the same country wins
    }
    return table;
}

// Walks a configured option list (dictionaries from rating code to description) in order and
// hands each entry to `visit`.
template <typename Visit>
void walkRatingOptions(const nlohmann::json& options, Visit visit) {
    // A missing entry arrives here as null and yields no ratings; array items that are not objects
    // are skipped.
    if (!options.is_array()) return;
    for (const auto& dictionary : options) {
        if (!dictionary.is_object()) continue;
        // The array order is kept, but nlohmann::json keeps object keys sorted by default. So
        // several codes inside one dictionary come out in key order, not in file order.
        for (const auto& [code, description] : dictionary.items()) {
            // A description that is not text becomes an empty string.
            visit(code, description.is_string() ? description.template get<std::string>() : std::string());
        }
    }
}

ParentalControlList createParentalControlsArray(const nlohmann::json& options) {
    ParentalControlList list;
    walkRatingOptions(options, [&](const std::string& code, const std::string& description) {
        // A code that appears twice is listed twice.
        list.push_back(QXParentalControl::initWithRatingCode(code, description));
    });
    return list;
}

RatingTable createParentalControlsDictionary(const nlohmann::json& options) {
    RatingTable table;
    walkRatingOptions(options, [&](const std::string& code, const std::string& description) {
        // A code that appears twice keeps the record from its last occurrence.
        table[code] = QXParentalControl::initWithRatingCode(code, description);
    });
    return table;
}

nlohmann::json configEntry(const nlohmann::json& config, const char* key) {
    auto found = config.find(key);
    // A missing key gives a null value rather than an error.
    return found == config.end() ? nlohmann::json() : *found;
}

ConfigurationState initialize() {
    ConfigurationState state;
    const auto& defaults = platform::UserDefaults::standard();
    loadSettings(state, defaults);

    std::optional<nlohmann::json> config;
    // The region from settings picks the bundled file "AppConfiguration_" followed by that region
    // code. If no such file exists or it does not read as a dictionary, requireParameter fails
    // below.
    if (auto path = platform::Bundle::main().pathForResource("AppConfiguration_" + state.currentRegion, "plist")) {
        config = platform::PropertyList::readFile(*path);
    }
    platform::requireParameter(config && config->is_object(), "config");
    state.config = std::move(*config);

    auto postalCodes = loadPostalCodeRegexes();
    platform::requireParameter(postalCodes.has_value(), "postalCodeRegexDict");
    state.postalCodeRegexDict = std::move(*postalCodes);

    state.regionCodes = {{kRegion_US, kServiceCodeNQV_US},
                         {kRegion_LAT, kServiceCodeNQV_LAT},
                         {kRegion_BR, kServiceCodeNQV_BR}};

    auto movieOptions = configEntry(state.config, "parentalControlMoviesOptions");
    auto tvOptions = configEntry(state.config, "parentalControlTVOptions");
    state.ratingsDictTheatrical = createParentalControlsDictionary(movieOptions);
    state.ratingsArrayTheatrical = createParentalControlsArray(movieOptions);
    state.ratingsDictTV = createParentalControlsDictionary(tvOptions);
    state.ratingsArrayTV = createParentalControlsArray(tvOptions);
    return state;
}

// Every accessor that needs the snapshot goes through here, so the first such call pays for
// loading it.
const ConfigurationState& state() { return holder().get(initialize); }

bool configBool(const char* key) {
    const auto& config = state().config;
    auto found = config.find(key);
    // A missing key reads as false; otherwise jsonBoolValue decides how the value is read.
    return found != config.end() && platform::jsonBoolValue(*found);
}

std::optional<std::string> configText(const char* key) {
    const auto& config = state().config;
    auto found = config.find(key);
    // A missing value, or one that is not text, gives nothing.
    if (found == config.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

std::vector<std::string> codesOf(const ParentalControlList& list) {
    return map(list, [](const std::shared_ptr<const QXParentalControl>& record) { return record->code(); });
}

}  // namespace

std::string AppConfiguration::serviceCode() {
    const auto& current = state();
    auto found = current.regionCodes.find(current.currentRegion);
    // A stored region outside the three mapped ones fails here.
    platform::requireParameter(found != current.regionCodes.end(), "serviceCode");
    return found->second;
}

std::string AppConfiguration::platformCode() { return "MOBILE"; }

std::string AppConfiguration::serverName() {
    // This call only ensures the configuration is loaded before the URL registry is asked. Without
    // a SERVER_NAME entry, the fallback name is returned.
    state();
    return QXUrlRegistry::domainValue("SERVER_NAME").value_or("nqv.example");
}

const std::string& AppConfiguration::environment() { return state().currentEnvironment; }
const std::string& AppConfiguration::regionCode() { return state().currentRegion; }
const std::string& AppConfiguration::chromecastEnvironment() { return state().currentChromecast; }
std::uint16_t AppConfiguration::standInPort() {
    // A port recorded by setStandInPort beats the named port, which in turn beats
    // kDefaultStandInPort.
    if (auto started = startedStandInPort().load()) return started;
    return state().namedStandInPort.value_or(kDefaultStandInPort);
}

std::optional<std::uint16_t> AppConfiguration::namedStandInPort() { return state().namedStandInPort; }

void AppConfiguration::setStandInPort(std::uint16_t port) { startedStandInPort().store(port); }

std::shared_ptr<WEVNavigationMenuItem> AppConfiguration::rootNavigationItem() {
    std::string url = "mock:RootNav";
    // Example: the LAT region on an iPad gives "mock:RootNav-LA-iPad.json".
    if (regionCode() == kRegion_LAT) url += "-LA";
    if (PlatformUtilities::deviceCode() == kDeviceCodeIPad) url += "-iPad";
    url += ".json";
    auto item = std::make_shared<WEVNavigationMenuItem>();
    item->setUrl(platform::URL::fromString(url));
    item->setDataType("navigationMenuResponse");
    item->setTitle(platform::localizedString("Menu"));
    return item;
}

bool AppConfiguration::requiresEmailForRegistration() { return configBool("requiresEmailForRegistration"); }
bool AppConfiguration::requiresCityForRegistration() { return configBool("requiresCityForRegistration"); }
bool AppConfiguration::requiresCountryForRegistration() { return configBool("requiresCountryForRegistration"); }
bool AppConfiguration::collectsCityForRegistration() { return configBool("collectsCityForRegistration"); }
bool AppConfiguration::collectsCountryForRegistration() { return configBool("collectsCountryForRegistration"); }
bool AppConfiguration::collectsPhoneForRegistration() { return configBool("collectsPhoneForRegistration"); }
bool AppConfiguration::collectsZipCodeForRegistration() { return configBool("collectsZipCodeForRegistration"); }
bool AppConfiguration::unifiedRating() { return configBool("unifiedRating"); }
bool AppConfiguration::userCanSwitchEnvironment() { return configBool("userCanSwitchEnvironment"); }
bool AppConfiguration::userCanSwitchRegion() { return configBool("userCanSwitchRegion"); }

bool AppConfiguration::videoPlaybackWifiOnly() {
    state();
    // The value is read from user defaults on every call, so a changed setting shows up without a
    // reset.
    return platform::UserDefaults::standard().boolForKey(kSettingsKeyVideoPlaybackWifiOnly);
}

bool AppConfiguration::videoCellularPlaybackWarning() {
    state();
    return platform::UserDefaults::standard().boolForKey(kSettingsKeyVideoCellularPlaybackWarning);
}

bool AppConfiguration::hasLoggedInOnce() {
    state();
    return platform::UserDefaults::standard().boolForKey(kUserDefaultsKeyHasLoggedInOnce);
}

std::optional<std::string> AppConfiguration::regexForZipCodeValidation(const std::string& countryCode) {
    const auto& table = state().postalCodeRegexDict;
    auto found = table.find(countryCode);
    if (found == table.end()) return std::nullopt;
    return found->second;
}

const ParentalControlList& AppConfiguration::ratingsTV() { return state().ratingsArrayTV; }
const ParentalControlList& AppConfiguration::ratingsTheatrical() { return state().ratingsArrayTheatrical; }
std::vector<std::string> AppConfiguration::ratingCodesTV() { return codesOf(ratingsTV()); }
std::vector<std::string> AppConfiguration::ratingCodesTheatrical() { return codesOf(ratingsTheatrical()); }
std::optional<std::string> AppConfiguration::highestDefaultTVRatingCode() { return configText("highestTVRatingCode"); }
std::optional<std::string> AppConfiguration::highestDefaultTheatricalRatingCode() {
    return configText("highestMovieRatingCode");
}

// A kind other than TV or theatrical gives nullptr. A missing default code is looked up as "",
// which takes the logged not-found path unless some rating has that code.
std::shared_ptr<const QXParentalControl> AppConfiguration::highestDefaultRating(const std::string& kind) {
    if (kind == kParentalControlTypeTheatrical) {
        return parentalControlForType(kParentalControlTypeTheatrical, highestDefaultTheatricalRatingCode().value_or(""));
    }
    if (kind == kParentalControlTypeTV) {
        return parentalControlForType(kParentalControlTypeTV, highestDefaultTVRatingCode().value_or(""));
    }
    return nullptr;
}

std::shared_ptr<const QXParentalControl> AppConfiguration::parentalControlForType(const std::string& kind,
                                                                                  const std::string& ratingCode) {
    platform::requireParameter(kind == kParentalControlTypeTV || kind == kParentalControlTypeTheatrical,
                               "kind == kParentalControlTypeTV || kind == kParentalControlTypeTheatrical");
    const auto& current = state();
    // The kind was checked above, so any kind that is not TV here is theatrical.
    const auto& table = kind == kParentalControlTypeTV ? current.ratingsDictTV : current.ratingsDictTheatrical;
    auto found = table.find(ratingCode);
    if (found == table.end()) {
        // Rating codes arrive in viewer profiles from the service: one this region does not list
        // is reported, not fatal.
        platform::logMessage(platform::LogLevel::Error,
                             platform::invalidParameterMessage("ratings[ratingCode] is a QXParentalControl"));
        return nullptr;
    }
    return found->second;
}

bool AppConfiguration::videoQualityProduction() { return configBool("videoQualityProduction"); }
bool AppConfiguration::videoQualityInternational() { return configBool("videoQualityInternational"); }

std::optional<std::string> AppConfiguration::videoQualityCustomerKey() {
    const auto& config = state().config;
    auto keys = config.find("videoQualityCustomerKeys");
    if (keys == config.end() || !keys->is_object()) return std::nullopt;
    // Production and international together pick the key name. For example, production without
    // international reads "ProdDomestic", and neither reads "DevDomestic".
    const char* name = videoQualityProduction() ? (videoQualityInternational() ? "ProdInternational" : "ProdDomestic")
                                                : (videoQualityInternational() ? "DevInternational" : "DevDomestic");
    auto key = keys->find(name);
    if (key == keys->end() || !key->is_string()) return std::nullopt;
    return key->get<std::string>();
}

bool AppConfiguration::videoQualityTraceEnabled() {
    return platform::UserDefaults::standard().boolForKey(kSettingsKeyVideoQualityTrace);
}

std::optional<std::string> AppConfiguration::crashReportIdentifier() {
    const auto& config = state().config;
    auto identifier = config.find("crashReportIdentifier");
    // An empty identifier counts as none.
    if (identifier == config.end() || !identifier->is_string() || identifier->get<std::string>().empty()) {
        return std::nullopt;
    }
    return identifier->get<std::string>();
}

std::optional<std::string> AppConfiguration::developerStylesheetPath() {
    auto path = platform::UserDefaults::standard().stringForKey(kSettingsKeyDeveloperStylesheet);
    // An empty path counts as none. Like videoQualityTraceEnabled, this reads settings without
    // loading the configuration.
    if (!path || path->empty()) return std::nullopt;
    return path;
}

void AppConfiguration::resetForTesting() {
    holder().resetForTesting();
    // The started port is forgotten too, so standInPort falls back to the named or default port.
    startedStandInPort().store(0);
}

}  // namespace nqv
