// The configuration resources as packaged: every region and environment has its files, every
// service the application calls has a template whose variables are all known, no template carries
// a PIN or an e-mail address, and the mock documents fill to valid JSON.

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <set>

#include <gmock/gmock.h>

#include "Classes/Configuration/AppConfiguration.hpp"
#include "Classes/Configuration/QXUrlRegistry.hpp"
#include "Platform/Foundation/Bundle.hpp"
#include "Platform/Foundation/PropertyList.hpp"
#include "Platform/Foundation/URL.hpp"
#include "Platform/Foundation/UserDefaults.hpp"
#include "Tests/Classes/Utils/FreshProcess.hpp"

namespace nqv {
namespace {

// Each service with the variables its callers pass.
const std::map<std::string, std::set<std::string>>& calledServices() {
    // Built on the first call and returned by reference after that. Each key must name an entry in
    // every region's Services file. Each value lists the variables that callers pass: the template
    // test accepts these as known, and the URL test fills each one as "X" plus its name, so TKEY
    // becomes "XTKEY".
    static const std::map<std::string, std::set<std::string>> services = {
        {"AffiliateService", {"DEVICE_CODE"}},
        {"AffiliateErrorDefinitions", {}},
        {"DeviceSessionsService", {}},
        {"FreeVideoService", {"SERVICE_CODE", "TKEY", "DEVICE_CODE", "NETWORK_CODE"}},
        {"Bundle", {"TKEY"}},
        {"ProductBrowse-Category", {"TKEY"}},
        {"ProductInfoService-Feature", {"TKEY"}},
        {"PackageService-Package", {"TKEY"}},
        {"Landing", {"CODE"}},
        {"Offerings", {}},
        {"Search", {}},
        {"MenuService", {}},
        {"BusinessLogic", {}},
        {"SeamlessActivationService", {}},
        {"RegisterDeviceTokenService", {}},
        {"MobileLogin", {"affId"}},
        {"ActivatedVideoPlayback", {"videoTKey", "userTKey", "affId"}},
        {"StopVideoPlayback", {}},
        {"QXSTKeepAlive", {}},
        {"GetWatchlist", {"USER_TKEY"}},
        {"UpdateWatchlist", {"USER_TKEY"}},
        {"GetPlaybackMarker", {"CUTID"}},
        {"SavePlaybackMarker", {}},
        {"ContinueWatching", {}},
        {"RegisterService", {}},
        {"UserProfileService", {"SERVICE_CODE", "DEVICE_CODE"}},
        {"UpdateUserProfile", {}},
        {"EnableParentalControls", {}},
        {"ChangePIN", {"SERVICE_CODE", "DEVICE_CODE", "OLD_PIN", "NEW_PIN", "TKEY"}},
        {"ForgotPIN", {"SERVICE_CODE", "TKEY"}},
        {"Entitlement", {}},
        {"ProfileVerifyRegistrationPin", {"TKEY", "SERVICE_CODE", "VERIFICATION_PIN"}},
        {"ProfileGenerateNewPin", {"TKEY", "SERVICE_CODE", "EMAIL"}},
        {"SeriesPassList", {}},
        {"ActiveDevices", {}},
        {"DeviceList", {}},
        {"StopPlaySession", {"playId"}},
        {"ContinuePlaySession", {"playId"}},
        {"GetSeriesPass", {"USER_TKEY"}},
        {"UpdateSeriesPass", {"USER_TKEY", "TKEY"}},
    };
    return services;
}

// Returns only well-formed names; a duplicate collapses into the set. Trace: "a${TKEY}b${x-y}"
// yields {TKEY}, because "x-y" holds a '-'. "${A${B}" first reads the candidate "A${B", rejects
// it, and then still finds B.
std::set<std::string> variablesIn(const std::string& text) {
    // "${NAME}" with NAME of letters, digits and underscores.
    std::set<std::string> names;
    // The next search starts two characters past the previous "${", not past its '}'. That is why
    // a "${" nested inside a rejected candidate is still found.
    for (auto start = text.find("${"); start != std::string::npos; start = text.find("${", start + 2)) {
        auto end = text.find('}', start + 2);
        // With no '}' after this "${" there is none after any later one either, so stopping loses
        // no names.
        if (end == std::string::npos) break;
        auto name = text.substr(start + 2, end - start - 2);
        // The unsigned char parameter keeps std::isalnum defined for bytes above 127. An empty
        // name such as "${}" is rejected by the emptiness check.
        bool isName = !name.empty() && std::all_of(name.begin(), name.end(), [](unsigned char c) {
            return std::isalnum(c) || c == '_';
        });
        if (isName) names.insert(name);
    }
    return names;
}

// Each region paired with each environment must have a Domains_<region>_<environment> file; the
// two later tests walk all twelve pairs.
const char* const kRegions[] = {"US", "LAT", "BR"};
const char* const kEnvironments[] = {"Prod", "QA", "Staging", "Dev"};

// Runs once per region and looks up AppConfiguration_<region>.plist in the main bundle; ASSERT
// stops the whole test at the first region whose file is missing or is not a dictionary.
TEST(AppConfigurationResources, EveryRegionHasItsConfigurationAndServicesFiles) {
    for (const char* region : kRegions) {
        auto configuration = platform::Bundle::main().pathForResource(std::string("AppConfiguration_") + region, "plist");
        ASSERT_TRUE(configuration) << region;
        auto dictionary = platform::PropertyList::readFile(*configuration);
        ASSERT_TRUE(dictionary && dictionary->is_object()) << region;
        // Both highest default codes are options of their lists.
        for (const auto& [highestKey, listKey] :
             {std::pair{"highestMovieRatingCode", "parentalControlMoviesOptions"},
              std::pair{"highestTVRatingCode", "parentalControlTVOptions"}}) {
            // at() throws on a missing key and get<std::string>() throws on a non-string, so a
            // malformed file fails the test instead of comparing an empty code.
            std::string highest = dictionary->at(highestKey).get<std::string>();
            bool listed = false;
            // Each option is an object keyed by its code, such as {"R": "Restricted"}. The code is
            // listed if any option has it as a key.
            for (const auto& option : dictionary->at(listKey)) listed = listed || option.contains(highest);
            EXPECT_TRUE(listed) << region << " " << highestKey;
        }
    }
}

TEST(AppConfigurationResources, EveryCalledServiceHasATemplateWithKnownVariablesOnly) {
    for (const char* region : kRegions) {
        auto services = QXUrlRegistry::dictionaryFromPlist(std::string("Services_") + region);
        for (const auto& [service, passed] : calledServices()) {
            ASSERT_TRUE(services.contains(service)) << region << " lacks " << service;
            std::string urlTemplate = services.at(service).get<std::string>();
            auto variables = variablesIn(urlTemplate);
            // These names must not appear in any template, even though ChangePIN and the two
            // profile PIN services receive some of them from their callers.
            for (const char* secret : {"OLD_PIN", "NEW_PIN", "VERIFICATION_PIN", "EMAIL"}) {
                EXPECT_FALSE(variables.count(secret)) << service << " puts " << secret << " in its URL";
            }
            for (const char* environment : kEnvironments) {
                auto domains = QXUrlRegistry::dictionaryFromPlist(std::string("Domains_") + region + "_" + environment);
                for (const auto& name : variables) {
                    // A name passes if the caller passes it, if it is SERVICE_CODE or
                    // PLATFORM_CODE (accepted for every service), or if it is a key of this
                    // environment's domains file. A domain key missing from one environment
                    // therefore fails only that region/environment pair.
                    bool known = passed.count(name) || name == "SERVICE_CODE" || name == "PLATFORM_CODE" ||
                                 domains.contains(name);
                    EXPECT_TRUE(known) << region << "/" << environment << ": " << service << " uses ${" << name << "}";
                }
            }
        }
    }
}

TEST(AppConfigurationResources, EveryEnvironmentFillsEveryServiceToAURL) {
    for (const char* region : kRegions) {
        for (const char* environment : kEnvironments) {
            // A new FreshProcess for each pair. Region and environment are written before
            // restart() because stored settings only take effect at the next start.
            testing::FreshProcess process;
            platform::UserDefaults::standard().setString("region", region);
            platform::UserDefaults::standard().setString("environment", environment);
            process.restart();
            // Collected per pair. insert().second is false when a path was already seen.
            std::set<std::string> paths;
            for (const auto& [service, passed] : calledServices()) {
                QXUrlRegistry::Parameters parameters;
                for (const auto& name : passed) parameters[name] = "X" + name;
                auto url = QXUrlRegistry::urlStringForService(service, parameters);
                // A remaining "${" means some variable had no value from the parameters or from
                // the registry.
                EXPECT_EQ(url.find("${"), std::string::npos) << url;
                auto parsed = platform::URL::fromString(url);
                ASSERT_TRUE(parsed) << url;
                // https is required everywhere except Dev, whose URLs must instead point at
                // 127.0.0.1.
                EXPECT_TRUE(parsed->scheme() == "https" || std::string(environment) == "Dev") << url;
                if (std::string(environment) == "Dev") {
                    EXPECT_EQ(parsed->host(), "127.0.0.1") << url;
                }
                // The stand-in tells services apart by their paths.
                EXPECT_TRUE(paths.insert(parsed->path()).second) << "two services share " << parsed->path();
            }
        }
    }
}

TEST(AppConfigurationResources, MockDocumentsFillToJSON) {
    // One process serves all five documents; none of them changes settings.
    testing::FreshProcess process;
    for (const char* name : {"RootNav.json", "RootNav-iPad.json", "RootNav-LA.json", "RootNav-LA-iPad.json",
                             "Settings-iPad.json"}) {
        auto path = platform::Bundle::main().resourceDirectory() / "Mock" / name;
        std::ifstream file(path);
        ASSERT_TRUE(file) << path;
        // Reads the whole file. The extra parentheses keep the first argument from being parsed as
        // a function declaration.
        std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        // Called with the text only and no service parameters, so every variable in these
        // documents must be fillable without caller values.
        auto filled = QXUrlRegistry::replaceVariablesInString(text);
        EXPECT_EQ(filled.find("${"), std::string::npos) << name;
        // With no callback and exceptions disabled, malformed text yields a discarded value
        // instead of throwing; this is checked just below.
        auto document = nlohmann::json::parse(filled, nullptr, false);
        ASSERT_FALSE(document.is_discarded()) << name;
        const auto& menu = document.at("navigationMenuResponse").at("navigationMenu");
        EXPECT_TRUE(menu.at("navElements").at("navElement").is_array()) << name;
        // Exactly one default entry at the top of a root menu.
        if (std::string(name).rfind("RootNav", 0) == 0) {
            int defaults = 0;
            // An entry without isDefault counts 0; a present value must convert to int or value()
            // throws. Two defaults or none both fail.
            for (const auto& entry : menu.at("navElements").at("navElement")) defaults += entry.value("isDefault", 0);
            EXPECT_EQ(defaults, 1) << name;
        }
    }
}

}  // namespace
}  // namespace nqv
