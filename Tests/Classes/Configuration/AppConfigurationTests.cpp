// AppConfiguration: settings read once per process, the region's configuration file, the rating
// tables and the root navigation item.

#include <filesystem>
#include <fstream>

#include <gmock/gmock.h>

#include "Classes/Configuration/AppConfiguration.hpp"
#include "Classes/DataModels/WEVNavigationMenuItem.hpp"
#include "Platform/Foundation/Device.hpp"
#include "Platform/Foundation/Precondition.hpp"
#include "Platform/Foundation/PropertyList.hpp"
#include "Platform/Foundation/SystemLog.hpp"
#include "Platform/Foundation/UserDefaults.hpp"
#include "Tests/Classes/Utils/FreshProcess.hpp"
#include "Tests/Support/ScopedDevice.hpp"

namespace nqv {
namespace {

using ::testing::ElementsAre;
using platform::UserDefaults;

// Each test gets its own FreshProcess. The tests use its home(), restart() and useResources() to
// place files and to make stored settings take effect.
class AppConfigurationTest : public ::testing::Test {
protected:
    testing::FreshProcess process;

    // A resource folder holding the real postal-code data, services and domains files and the given
    // configuration file as AppConfiguration_US.
    void useConfiguration(const nlohmann::json& configuration) {
        // The folder sits under the process home. Only regular files are copied from the original
        // resources, so subfolders are left out.
        auto directory = process.home() / "resources";
        std::filesystem::create_directories(directory);
        for (const auto& entry : std::filesystem::directory_iterator(process.originalResources())) {
            if (entry.is_regular_file()) {
                std::filesystem::copy_file(entry.path(), directory / entry.path().filename(),
                                           std::filesystem::copy_options::overwrite_existing);
            }
        }
        // Written after the copy on purpose: the copy overwrites existing files, so writing first
        // would have the real US file replace the given one.
        ASSERT_TRUE(platform::PropertyList::writeFile(directory / "AppConfiguration_US.plist", configuration));
        process.useResources(directory);
    }
};

// With nothing stored, the process reads Prod, US, port 18080 and the US server name. The three
// user switches read false.
TEST_F(AppConfigurationTest, FreshRunReadsTheDefaults) {
    EXPECT_EQ(AppConfiguration::environment(), "Prod");
    EXPECT_EQ(AppConfiguration::regionCode(), "US");
    EXPECT_EQ(AppConfiguration::chromecastEnvironment(), "Prod");
    EXPECT_EQ(AppConfiguration::serviceCode(), "NQV");
    EXPECT_EQ(AppConfiguration::platformCode(), "MOBILE");
    EXPECT_EQ(AppConfiguration::standInPort(), 18080);
    EXPECT_EQ(AppConfiguration::serverName(), "us.nqv.example");
    // The US file: e-mail required, postal code collected.
    EXPECT_TRUE(AppConfiguration::requiresEmailForRegistration());
    EXPECT_TRUE(AppConfiguration::collectsZipCodeForRegistration());
    EXPECT_FALSE(AppConfiguration::videoPlaybackWifiOnly());
    EXPECT_FALSE(AppConfiguration::videoCellularPlaybackWarning());
    EXPECT_FALSE(AppConfiguration::hasLoggedInOnce());
}

// Each region needs a restart, because the region is read once per process.
TEST_F(AppConfigurationTest, ServiceCodeFollowsTheStoredRegion) {
    struct Case {
        const char* region;
        const char* serviceCode;
    };
    for (const auto& [region, serviceCode] : {Case{"US", "NQV"}, Case{"LAT", "NQV_LA"}, Case{"BR", "NQV_BR"}}) {
        UserDefaults::standard().setString(kSettingsKeyRegion, region);
        process.restart();
        EXPECT_EQ(AppConfiguration::regionCode(), region);
        EXPECT_EQ(AppConfiguration::serviceCode(), serviceCode) << region;
    }
}

// Values stored mid-run, even after synchronize(), leave region, environment and service code
// unchanged. After restart() all of them change, and the server name becomes "qa.br.nqv.example"
// for QA in BR.
TEST_F(AppConfigurationTest, SettingsStoredDuringARunTakeEffectAtTheNextStart) {
    EXPECT_EQ(AppConfiguration::regionCode(), "US");
    auto& defaults = UserDefaults::standard();
    defaults.setString(kSettingsKeyRegion, "BR");
    defaults.setString(kSettingsKeyEnvironment, "QA");
    defaults.setString(kSettingsKeyChromecastEnvironment, "Dev");
    defaults.synchronize();
    EXPECT_EQ(AppConfiguration::regionCode(), "US");
    EXPECT_EQ(AppConfiguration::environment(), "Prod");
    EXPECT_EQ(AppConfiguration::serviceCode(), "NQV");

    process.restart();
    EXPECT_EQ(AppConfiguration::regionCode(), "BR");
    EXPECT_EQ(AppConfiguration::environment(), "QA");
    EXPECT_EQ(AppConfiguration::chromecastEnvironment(), "Dev");
    EXPECT_EQ(AppConfiguration::serviceCode(), "NQV_BR");
    EXPECT_EQ(AppConfiguration::serverName(), "qa.br.nqv.example");
}

// Unlike region and environment, these settings are read on every call. The string "YES" and the
// integer 1 both read as true.
TEST_F(AppConfigurationTest, PlaybackPreferencesAreReadOnEveryCall) {
    EXPECT_FALSE(AppConfiguration::videoPlaybackWifiOnly());
    UserDefaults::standard().setBool(kSettingsKeyVideoPlaybackWifiOnly, true);
    EXPECT_TRUE(AppConfiguration::videoPlaybackWifiOnly());
    UserDefaults::standard().setString(kSettingsKeyVideoCellularPlaybackWarning, "YES");
    EXPECT_TRUE(AppConfiguration::videoCellularPlaybackWarning());
    UserDefaults::standard().setInteger(kUserDefaultsKeyHasLoggedInOnce, 1);
    EXPECT_TRUE(AppConfiguration::hasLoggedInOnce());
}

// LAT gets its own documents, while BR shares the US ones. Only the Pad idiom selects a tablet
// document. ScopedDevice is created after restart() so the restart does not replace the chosen
// idiom.
TEST_F(AppConfigurationTest, RootNavigationItemByRegionAndDevice) {
    struct Case {
        const char* region;
        platform::UserInterfaceIdiom idiom;
        const char* url;
    };
    const Case cases[] = {
        {"US", platform::UserInterfaceIdiom::Phone, "mock:RootNav.json"},
        {"US", platform::UserInterfaceIdiom::Pad, "mock:RootNav-iPad.json"},
        {"LAT", platform::UserInterfaceIdiom::Phone, "mock:RootNav-LA.json"},
        {"LAT", platform::UserInterfaceIdiom::Pad, "mock:RootNav-LA-iPad.json"},
        {"BR", platform::UserInterfaceIdiom::Phone, "mock:RootNav.json"},
        {"BR", platform::UserInterfaceIdiom::Pad, "mock:RootNav-iPad.json"},
        // A device of another idiom is no tablet.
        {"LAT", platform::UserInterfaceIdiom::Unspecified, "mock:RootNav-LA.json"},
    };
    for (const auto& testCase : cases) {
        UserDefaults::standard().setString(kSettingsKeyRegion, testCase.region);
        process.restart();
        testing::ScopedDevice device(testCase.idiom);
        auto item = AppConfiguration::rootNavigationItem();
        ASSERT_TRUE(item->url().has_value());
        EXPECT_EQ(item->url()->absoluteString(), testCase.url) << testCase.region;
        EXPECT_EQ(item->dataType(), "navigationMenuResponse");
        EXPECT_EQ(item->title(), "Menu");
        EXPECT_FALSE(item->viewParameters());
        EXPECT_FALSE(item->menuItems());
        // Each call makes a new item.
        EXPECT_NE(AppConfiguration::rootNavigationItem(), item);
    }
}

// The environment variable alone, once the device identity is reset, makes the device a tablet
// without a ScopedDevice.
TEST_F(AppConfigurationTest, TheDeviceClassSettingChoosesTheTabletDocument) {
    ::setenv("NQVQX_DEVICE_CLASS", "tablet", 1);
    platform::Device::current().resetIdentityForTesting();
    EXPECT_EQ(AppConfiguration::rootNavigationItem()->url()->absoluteString(), "mock:RootNav-iPad.json");
}

// An unknown region fails on the first accessor call. The thrown failure is also logged with the
// condition name "config".
TEST_F(AppConfigurationTest, UnknownRegionFailsThePreconditionConfig) {
    UserDefaults::standard().setString(kSettingsKeyRegion, "XX");
    process.restart();
    platform::ScopedLogCapture log;
    EXPECT_THROW(AppConfiguration::regionCode(), platform::PreconditionFailure);
    EXPECT_TRUE(log.contains("Invalid parameter not satisfying: config"));
}

// A region holding a path is rejected by the same precondition as an unknown one.
TEST_F(AppConfigurationTest, RegionNamesCannotReachOutsideTheResources) {
    UserDefaults::standard().setString(kSettingsKeyRegion, "../../etc/passwd");
    process.restart();
    EXPECT_THROW(AppConfiguration::serviceCode(), platform::PreconditionFailure);
}

TEST_F(AppConfigurationTest, MissingPostalCodeDataFailsItsPrecondition) {
    // The empty configuration is written first so that the resource directory is the copied
    // folder. Removing the XML there leaves the packaged resources untouched. resetForTesting()
    // makes the next accessor initialise again.
    useConfiguration(nlohmann::json::object());
    std::filesystem::remove(platform::Bundle::main().resourceDirectory() / "UnicodePostalCodeRegex.xml");
    AppConfiguration::resetForTesting();
    platform::ScopedLogCapture log;
    EXPECT_THROW(AppConfiguration::serviceCode(), platform::PreconditionFailure);
    EXPECT_TRUE(log.contains("Invalid parameter not satisfying: postalCodeRegexDict"));
}

// A present entry reads as a boolean from "YES", 1 or true, and the string "false" reads false.
// Absent switches read false, an absent rating list is empty and an absent highest code yields an
// empty result.
TEST_F(AppConfigurationTest, AbsentSwitchesReadFalseAndEntriesReadAsBooleans) {
    useConfiguration({{"requiresEmailForRegistration", "YES"},
                      {"requiresCityForRegistration", 1},
                      {"collectsCityForRegistration", "false"},
                      {"userCanSwitchEnvironment", true}});
    EXPECT_TRUE(AppConfiguration::requiresEmailForRegistration());
    EXPECT_TRUE(AppConfiguration::requiresCityForRegistration());
    EXPECT_FALSE(AppConfiguration::collectsCityForRegistration());
    EXPECT_TRUE(AppConfiguration::userCanSwitchEnvironment());
    EXPECT_FALSE(AppConfiguration::userCanSwitchRegion());
    EXPECT_FALSE(AppConfiguration::unifiedRating());
    EXPECT_TRUE(AppConfiguration::ratingsTV().empty());
    EXPECT_FALSE(AppConfiguration::highestDefaultTVRatingCode());
}

// Lists keep file order (R before G). highestDefaultRating returns nullptr for an unknown type
// such as "XX", where parentalControlForType throws.
TEST_F(AppConfigurationTest, RatingListsKeepConfigurationOrder) {
    useConfiguration({{"parentalControlMoviesOptions", {{{"R", "Restricted"}}, {{"G", "General"}}}},
                      {"parentalControlTVOptions", {{{"TVMA", "Mature"}}, {{"TVY", "Children"}}}},
                      {"highestMovieRatingCode", "R"},
                      {"highestTVRatingCode", "TVMA"}});
    ASSERT_EQ(AppConfiguration::ratingsTheatrical().size(), 2u);
    EXPECT_EQ(AppConfiguration::ratingsTheatrical()[0]->_description(), "Restricted");
    EXPECT_THAT(AppConfiguration::ratingCodesTheatrical(), ElementsAre("R", "G"));
    EXPECT_THAT(AppConfiguration::ratingCodesTV(), ElementsAre("TVMA", "TVY"));
    EXPECT_EQ(AppConfiguration::highestDefaultRating(kParentalControlTypeTheatrical)->code(), "R");
    EXPECT_EQ(AppConfiguration::highestDefaultRating(kParentalControlTypeTV)->code(), "TVMA");
    EXPECT_EQ(AppConfiguration::highestDefaultRating("XX"), nullptr);
}

// Both duplicates stay in the list, and the later one wins the lookup. The lookup also returns a
// different object from the list's second entry.
TEST_F(AppConfigurationTest, ARepeatedCodeIsListedTwiceAndTheLaterEntryIsLookedUp) {
    useConfiguration({{"parentalControlTVOptions", {{{"TV14", "First"}}, {{"TV14", "Second"}}}}});
    ASSERT_EQ(AppConfiguration::ratingsTV().size(), 2u);
    auto found = AppConfiguration::parentalControlForType(kParentalControlTypeTV, "TV14");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->_description(), "Second");
    // The lookup table holds records of its own, equal in content to the list's.
    EXPECT_NE(found, AppConfiguration::ratingsTV()[1]);
}

// A code from the other table returns nullptr and only logs a precondition message. A type that is
// neither kind throws.
TEST_F(AppConfigurationTest, LookupsUseOnlyTheTableOfTheirKind) {
    useConfiguration({{"parentalControlMoviesOptions", {{{"PG", "Parental Guidance"}}}}});
    platform::ScopedLogCapture log;
    EXPECT_EQ(AppConfiguration::parentalControlForType(kParentalControlTypeTV, "PG"), nullptr);
    EXPECT_TRUE(log.contains("Invalid parameter not satisfying:"));
    EXPECT_EQ(AppConfiguration::parentalControlForType(kParentalControlTypeTheatrical, "PG")->code(), "PG");
    EXPECT_THROW(AppConfiguration::parentalControlForType("MOVIE", "PG"), platform::PreconditionFailure);
}

// An empty description aborts initialisation, so even regionCode(), which has nothing to do with
// ratings, throws.
TEST_F(AppConfigurationTest, AnEmptyRatingEntryFailsAtInitialisation) {
    useConfiguration({{"parentalControlTVOptions", {{{"TVY", ""}}}}});
    EXPECT_THROW(AppConfiguration::regionCode(), platform::PreconditionFailure);
}

// Patterns come from the postal-code data keyed by country code. An unknown or empty code yields
// an empty result.
TEST_F(AppConfigurationTest, PostalCodePatternsByCountry) {
    EXPECT_EQ(AppConfiguration::regexForZipCodeValidation("US"), "\\d{5}([ \\-]\\d{4})?");
    EXPECT_EQ(AppConfiguration::regexForZipCodeValidation("BR"), "\\d{5}[\\-]?\\d{3}");
    EXPECT_FALSE(AppConfiguration::regexForZipCodeValidation("ZZ"));
    EXPECT_FALSE(AppConfiguration::regexForZipCodeValidation(""));
}

// The environment variable outranks the stored setting, which outranks 18080. When both are
// unusable (99999 is above 65535 and "http" is not a number), the default returns and
// namedStandInPort() is empty. setStandInPort() lasts only until restart().
TEST_F(AppConfigurationTest, StandInPortSettingAndOverride) {
    UserDefaults::standard().setInteger(kSettingsKeyStandInPort, 19000);
    process.restart();
    EXPECT_EQ(AppConfiguration::standInPort(), 19000);
    ::setenv("NQVQX_STANDIN_PORT", "19555", 1);
    process.restart();
    EXPECT_EQ(AppConfiguration::standInPort(), 19555);
    EXPECT_EQ(AppConfiguration::namedStandInPort(), std::optional<std::uint16_t>(19555));
    // A value that is no port is ignored.
    ::setenv("NQVQX_STANDIN_PORT", "99999", 1);
    UserDefaults::standard().setString(kSettingsKeyStandInPort, "http");
    process.restart();
    EXPECT_EQ(AppConfiguration::standInPort(), 18080);
    EXPECT_FALSE(AppConfiguration::namedStandInPort()) << "nothing usable was named";
    // The port of a stand-in this process started wins over the default, until a new start.
    AppConfiguration::setStandInPort(40123);
    EXPECT_EQ(AppConfiguration::standInPort(), 40123);
    process.restart();
    EXPECT_EQ(AppConfiguration::standInPort(), 18080);
}

}  // namespace
}  // namespace nqv
