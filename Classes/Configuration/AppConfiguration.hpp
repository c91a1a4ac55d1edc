#pragma once
// Which service deployment the application talks to and how the current region behaves. Class
// operations only. The developer settings (environment, region, cast environment) and the
// region's configuration file are read once per process, at the first call of any operation (the
// first caller builds the state while concurrent callers wait; afterwards every operation reads it
// without a lock, from any thread), so a setting stored during a run takes effect at the next
// start. The playback preferences and the first-sign-in flag are read from the user defaults on
// every call.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/Configuration/QXParentalControl.hpp"

namespace nqv {

// The configuration stands above the content models: it makes menu entries, models never ask it.
class WEVNavigationMenuItem;

inline constexpr const char* kRegion_US = "US";
inline constexpr const char* kRegion_LAT = "LAT";
inline constexpr const char* kRegion_BR = "BR";
inline constexpr const char* kServiceCodeNQV_US = "NQV";
inline constexpr const char* kServiceCodeNQV_LAT = "NQV_LA";
inline constexpr const char* kServiceCodeNQV_BR = "NQV_BR";

inline constexpr const char* kServerEnvironment_Prod = "Prod";
inline constexpr const char* kServerEnvironment_QA = "QA";
inline constexpr const char* kServerEnvironment_Staging = "Staging";
inline constexpr const char* kServerEnvironment_Dev = "Dev";
inline constexpr const char* kChromecastEnvironment_Prod = "Prod";
inline constexpr const char* kChromecastEnvironment_QA = "QA";
inline constexpr const char* kChromecastEnvironment_Dev = "Dev";

inline constexpr const char* kSettingsKeyEnvironment = "environment";
inline constexpr const char* kSettingsKeyRegion = "region";
inline constexpr const char* kSettingsKeyChromecastEnvironment = "chromecastEnvironment";
inline constexpr const char* kSettingsKeyVideoPlaybackWifiOnly = "videoPlaybackWifiOnly";
inline constexpr const char* kSettingsKeyVideoCellularPlaybackWarning = "cellularPlaybackWarning";
inline constexpr const char* kUserDefaultsKeyHasLoggedInOnce = "hasLoggedInOnce";
// The port of an external stand-in service that the "Dev" environment talks to; the environment
// variable NQVQX_STANDIN_PORT overrides it. Without either, the entry starts a stand-in of its own.
inline constexpr const char* kSettingsKeyStandInPort = "standInPort";
inline constexpr std::uint16_t kDefaultStandInPort = 18080;
// Debug setting (user default, boolean): the video-quality library's trace output; off when unset.
inline constexpr const char* kSettingsKeyVideoQualityTrace = "videoQualityTrace";
// Developer setting (user default, path): a stylesheet file that start-up loads as the application
// stylesheet; none is read without it.
inline constexpr const char* kSettingsKeyDeveloperStylesheet = "developerStylesheet";

using ParentalControlList = std::vector<std::shared_ptr<const QXParentalControl>>;

class AppConfiguration {
public:
    AppConfiguration() = delete;

    // The region's service code; a region without one fails the precondition "serviceCode".
    static std::string serviceCode();
    static std::string platformCode();  // "MOBILE"
    // The service's host name for the region and environment in force (the domains file's
    // "SERVER_NAME").
    static std::string serverName();
    static const std::string& environment();
    static const std::string& regionCode();
    static const std::string& chromecastEnvironment();
    // The stand-in's port for the "Dev" environment: the one this process started (see
    // `setStandInPort`), else the named one, else kDefaultStandInPort.
    static std::uint16_t standInPort();
    // The port of an external stand-in the viewer named (NQVQX_STANDIN_PORT, else the
    // "standInPort" setting), read at start like the other settings; none when not named.
    static std::optional<std::uint16_t> namedStandInPort();
    // The port of the stand-in this process started. Main thread, at start, before the URL
    // registry is first used.
    static void setStandInPort(std::uint16_t port);

    // A new entry on every call: URL "mock:RootNav[-LA][-iPad].json" by region and device code,
    // data type "navigationMenuResponse", title the string table's "Menu".
    static std::shared_ptr<WEVNavigationMenuItem> rootNavigationItem();

    static bool requiresEmailForRegistration();
    static bool requiresCityForRegistration();
    static bool requiresCountryForRegistration();
    static bool collectsCityForRegistration();
    static bool collectsCountryForRegistration();
    static bool collectsPhoneForRegistration();
    static bool collectsZipCodeForRegistration();
    static bool unifiedRating();
    static bool userCanSwitchEnvironment();
    static bool userCanSwitchRegion();

    static bool videoPlaybackWifiOnly();
    static bool videoCellularPlaybackWarning();
    static bool hasLoggedInOnce();

    // The country's postal-code pattern; absent for a country the data file lacks.
    static std::optional<std::string> regexForZipCodeValidation(const std::string& countryCode);

    static const ParentalControlList& ratingsTV();
    static const ParentalControlList& ratingsTheatrical();
    static std::vector<std::string> ratingCodesTV();
    static std::vector<std::string> ratingCodesTheatrical();
    static std::optional<std::string> highestDefaultTVRatingCode();
    static std::optional<std::string> highestDefaultTheatricalRatingCode();
    // The record of the kind's highest default code; no record (and no report) for another kind.
    static std::shared_ptr<const QXParentalControl> highestDefaultRating(const std::string& kind);
    // The kind must be "TV" or "TH" (a failed precondition otherwise). A code the kind's table
    // lacks is reported with the precondition text and gives no record.
    static std::shared_ptr<const QXParentalControl> parentalControlForType(const std::string& kind,
                                                                           const std::string& ratingCode);

    // The video-quality service's account: the two switches that choose the customer key and
    // the key they choose (absent when the configuration lacks it).
    static bool videoQualityProduction();
    static bool videoQualityInternational();
    static std::optional<std::string> videoQualityCustomerKey();
    // The debug setting that turns the video-quality library's trace output on (read each call).
    static bool videoQualityTraceEnabled();
    // The crash reporter's identifier ("crashReportIdentifier" in the configuration); none turns
    // crash reporting off. Never logged.
    static std::optional<std::string> crashReportIdentifier();
    // The developer stylesheet file the settings name, if any.
    static std::optional<std::string> developerStylesheetPath();

    // Tests: read the settings and files again at the next call, as a new process would.
    static void resetForTesting();
};

}  // namespace nqv
