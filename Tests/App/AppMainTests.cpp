// The process entry: in Dev it starts a stand-in of its own on a free port (or uses the external
// one the viewer named), launches the application, shows its screen as text, runs the viewer's
// commands from its input and writes the snapshot; on a phone and on a tablet.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <set>
#include <sstream>

#include "App/AppMain.hpp"
#include "Classes/Chromecast/ChromecastDeviceConnection.hpp"
#include "Classes/Configuration/AppConfiguration.hpp"
#include "Classes/Session/QXSessionUtils.hpp"
#include "Classes/Configuration/QXUrlRegistry.hpp"
#include "Platform/Foundation/FileLocations.hpp"
#include "Platform/Foundation/SecureStore.hpp"
#include "Platform/Foundation/UserDefaults.hpp"
#include "Platform/UIKit/Image.hpp"
#include "Tests/Classes/ViewControllers/ShellHarness.hpp"
#include "Tests/Support/ProcessState.hpp"
#include "Platform/Cast/DeviceScanner.hpp"
#include "Tools/StandIn/CastReceiverStandIn.hpp"
#include "Tools/StandIn/PlaybackServices.hpp"
#include "Tools/StandIn/StandInServer.hpp"

namespace nqv {
namespace {

// A port that nothing listens on right now.
int unusedPort() {
    const int handle = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(handle, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(handle, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(handle);
    return ntohs(address.sin_port);
}

struct EntryRun {
    int status = -1;
    std::string printed;
    std::string errors;
    // The port of the stand-in the entry started, 0 when it started none.
    int startedPort = 0;
};

// Runs the entry in Dev with those commands on its input; `namedPort` names an external stand-in
// as NQVQX_STANDIN_PORT does.
EntryRun runEntry(std::optional<int> namedPort = std::nullopt, const char* region = kRegion_US,
                  const std::string& input = "", std::vector<std::string> arguments = {}) {
    platform::UserDefaults::standard().setString(kSettingsKeyRegion, region);
    if (namedPort) ::setenv("NQVQX_STANDIN_PORT", std::to_string(*namedPort).c_str(), 1);
    else ::unsetenv("NQVQX_STANDIN_PORT");
    platform::UserDefaults::standard().removeObjectForKey(kSettingsKeyEnvironment);
    platform::UserDefaults::standard().removeObjectForKey(kSettingsKeyStandInPort);
    AppConfiguration::resetForTesting();
    QXUrlRegistry::resetForTesting();

    std::ostringstream out, err;
    std::istringstream in(input);
    EntryRun run;
    run.status = app::runApplication(arguments, in, out, err);

    ::unsetenv("NQVQX_STANDIN_PORT");
    platform::UserDefaults::standard().removeObjectForKey(kSettingsKeyEnvironment);
    platform::UserDefaults::standard().removeObjectForKey(kSettingsKeyRegion);
    AppConfiguration::resetForTesting();
    QXUrlRegistry::resetForTesting();
    run.printed = out.str();
    run.errors = err.str();
    const std::string started = "Started the local stand-in service on 127.0.0.1:";
    if (auto at = run.printed.find(started); at != std::string::npos) {
        run.startedPort = std::stoi(run.printed.substr(at + started.size()));
    }
    return run;
}


bool printedHas(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// How many different colours a PNG holds: a blank screen has one or two.
std::size_t coloursIn(const std::filesystem::path& file) {
    auto image = platform::ui::Image::fromFile(file);
    if (!image) return 0;
    std::set<std::uint32_t> colours;
    const auto& pixels = image->pixels();
    for (std::size_t at = 0; at + 3 < pixels.size(); at += 4) {
        colours.insert(std::uint32_t(pixels[at]) << 24 | std::uint32_t(pixels[at + 1]) << 16 |
                       std::uint32_t(pixels[at + 2]) << 8 | pixels[at + 3]);
    }
    return colours.size();
}

TEST(AppMainTests, FreshRunStartsItsOwnStandInAndShowsTheHomeScreen) {
    QXSessionUtils::deleteDeviceRegistrationToken();
    const auto run = runEntry();

    EXPECT_EQ(run.status, 0) << run.errors;
    const auto& printed = run.printed;
    EXPECT_GT(run.startedPort, 0) << printed;
    EXPECT_TRUE(printedHas(printed, "== [NQVQXlogo] ==")) << printed;
    EXPECT_TRUE(printedHas(printed, "[1] menu")) << printed;
    EXPECT_TRUE(printedHas(printed, "] search\n")) << printed;
    // The home's featured rows.
    EXPECT_TRUE(printedHas(printed, "] North Road \u00B7 TV-MA\n")) << printed;
    // The stand-in it started is gone again.
    EXPECT_FALSE(app::isListening(run.startedPort));
}

// The section a viewer names is opened through the menu, shown as text and drawn into the PNG, on
// a phone and on a tablet.
TEST(AppMainTests, TappingASectionTitleShowsTheSectionAndWritesASnapshot) {
    QXSessionUtils::deleteDeviceRegistrationToken();
    for (const char* device : {"phone", "tablet"}) {
        SCOPED_TRACE(device);
        const auto shot = std::filesystem::temp_directory_path() / ("nqvqx-shot-" + std::string(device) + ".png");
        std::filesystem::remove(shot);
        const auto run = runEntry(std::nullopt, kRegion_US, "tap \"Movies\"\n", {"--device", device, "--snapshot", shot.string()});
        EXPECT_EQ(run.status, 0) << run.errors << run.printed;
        EXPECT_TRUE(printedHas(run.printed, "> tap \"Movies\"\n== Movies ==\n")) << run.printed;
        // The category page: the featured carousel over the strip of sub-categories.
        EXPECT_TRUE(printedHas(run.printed, "] PageControl\n")) << run.printed;
        EXPECT_TRUE(printedHas(run.printed, "] NQVSegmentedControl\n")) << run.printed;
        EXPECT_TRUE(printedHas(run.printed, "Wrote " + shot.string())) << run.printed;
        EXPECT_GT(coloursIn(shot), 3u) << "the snapshot is not blank";
        auto image = platform::ui::Image::fromFile(shot);
        ASSERT_NE(image, nullptr);
        const bool tablet = std::string(device) == "tablet";
        EXPECT_EQ(image->pixelWidth() > image->pixelHeight(), tablet) << "tablets run in landscape";
        std::filesystem::remove(shot);
    }
}

// The first screen is the home of the device class: its outline for a signed-out and a signed-in
// viewer, and a picture that is not blank. (Nothing loads the watchlist at start-up yet, so the
// signed-in viewer has no last played programme there; the home tests cover that row.)
TEST(AppMainTests, TheHomeScreenOfEachDeviceClassForSignedOutAndSignedInViewers) {
    struct Case {
        const char* device;
        bool signedIn;
        std::vector<std::string> shown;
        std::vector<std::string> absent;
    };
    const std::vector<Case> cases = {
        {"phone", false, {"] North Road \u00B7 TV-MA\n", "] Harbour Lights\n"}, {"CONTINUE WATCHING"}},
        {"phone", true, {"] North Road \u00B7 TV-MA\n", "] Harbour Lights\n"}, {}},
        {"tablet", false, {"] TV-MA \u00B7 North Road\n", "] PageControl\n", "] FEATURED \u00B7 TV-MA \u00B7 The Open S\n"},
         {"CONTINUE WATCHING"}},
        {"tablet", true, {"] TV-MA \u00B7 North Road\n", "] PageControl\n"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.device) + (c.signedIn ? " signed in" : " signed out"));
        QXSessionUtils::deleteDeviceRegistrationToken();
        if (c.signedIn) testing::storeViewerToken();
        const auto shot = std::filesystem::temp_directory_path() / ("nqvqx-home-" + std::string(c.device) + ".png");
        std::filesystem::remove(shot);
        const auto run = runEntry(std::nullopt, kRegion_US, "wait 1\n", {"--device", c.device, "--snapshot", shot.string()});
        EXPECT_EQ(run.status, 0) << run.errors << run.printed;
        const auto at = run.printed.rfind("> wait 1\n");
        ASSERT_NE(at, std::string::npos) << run.printed;
        const std::string outline = run.printed.substr(at);
        // The cast button joins them once the stand-in's receiver has been found.
        EXPECT_TRUE(printedHas(outline, "== [NQVQXlogo] ==\n[1] menu    ")) << outline;
        EXPECT_TRUE(printedHas(outline, "] search\n")) << outline;
        for (const auto& part : c.shown) EXPECT_TRUE(printedHas(outline, part)) << part << "\n" << outline;
        for (const auto& part : c.absent) EXPECT_FALSE(printedHas(outline, part)) << part << "\n" << outline;
        EXPECT_GT(coloursIn(shot), 3u) << "the home is not blank";
        std::filesystem::remove(shot);
    }
    QXSessionUtils::deleteDeviceRegistrationToken();
}

TEST(AppMainTests, CommandsMoveThroughTheMenuAndBack) {
    QXSessionUtils::deleteDeviceRegistrationToken();
    const auto shot = std::filesystem::temp_directory_path() / "nqvqx-menu-shot.png";
    std::filesystem::remove(shot);
    const auto run = runEntry(std::nullopt, kRegion_US,
                              "tap 1\n"
                              "tap \"Settings\"\n"
                              "back\n"
                              "scroll down\n"
                              "wait 2\n"
                              "shot " + shot.string() + "\n"
                              "tap \"Series\"\n"
                              "quit\n"
                              "tap 99\n");
    EXPECT_EQ(run.status, 0) << run.errors << run.printed;
    // The menu lists the sections, the sign-in entry and the settings button.
    for (const char* entry : {"] Home", "] Series", "] Movies", "] Documentaries", "] Collections", "] Sign In", "] Settings"}) {
        EXPECT_TRUE(printedHas(run.printed, entry)) << entry << "\n" << run.printed;
    }
    // The settings list, signed out.
    EXPECT_TRUE(printedHas(run.printed, "== Settings ==\n[1] \u2039\nAccount\n[2] Sign In\n")) << run.printed;
    EXPECT_TRUE(printedHas(run.printed, "== Series ==")) << run.printed;
    // The series sub-menu stacks the screens of its entries: the list of all series first.
    EXPECT_TRUE(printedHas(run.printed, "] search\nAll Series\n[")) << run.printed;
    EXPECT_TRUE(printedHas(run.printed, "] North Road Files\n")) << run.printed;
    EXPECT_GT(coloursIn(shot), 3u);
    std::filesystem::remove(shot);
}

TEST(AppMainTests, AFailingCommandEndsTheRunWithAMessage) {
    QXSessionUtils::deleteDeviceRegistrationToken();
    struct Case {
        const char* input;
        const char* message;
    } cases[] = {
        {"tap 99\n", "there is no element 99 on this screen"},
        {"tap \"Nowhere\"\n", "nothing on this screen shows \"Nowhere\""},
        {"type hello\n", "no text field is being edited"},
        {"fly\n", "unknown command \"fly\""},
        {"scroll sideways\n", "scroll up or scroll down"},
        {"wait forever\n", "wait how long?"},
        {"wait 100000\n", "up to 600"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        const auto run = runEntry(std::nullopt, kRegion_US, c.input);
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(printedHas(run.errors, c.message)) << run.errors;
    }
}

TEST(AppMainTests, HelpExplainsAndBadOptionsAreRefused) {
    std::ostringstream out, err;
    std::istringstream in;
    EXPECT_EQ(app::runApplication({"--help"}, in, out, err), 0);
    EXPECT_TRUE(printedHas(out.str(), "tap \"TEXT\"")) << out.str();
    EXPECT_TRUE(printedHas(out.str(), "--device phone|tablet"));
    EXPECT_EQ(app::runApplication({"--device", "watch"}, in, out, err), 1);
    EXPECT_TRUE(printedHas(err.str(), "--device takes")) << err.str();
    EXPECT_EQ(app::runApplication({"--frobnicate"}, in, out, err), 1);
    EXPECT_TRUE(printedHas(err.str(), "unknown option \"--frobnicate\""));
}

// Every region the configuration offers has its own catalogue; the menu comes with the
// application (Spanish for LAT).
TEST(AppMainTests, EachRegionShowsItsOwnMenu) {
    QXSessionUtils::deleteDeviceRegistrationToken();
    struct Case {
        const char* region;
        const char* home;
        const char* menuEntry;
    };
    const Case cases[] = {
        {kRegion_US, "Home", "Documentaries"},
        {kRegion_LAT, "Inicio", "Documentales"},
        {kRegion_BR, "Home", "Documentaries"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.region);
        const auto run = runEntry(std::nullopt, c.region, "tap 1\n");
        EXPECT_EQ(run.status, 0) << run.errors;
        EXPECT_TRUE(printedHas(run.printed, std::string(c.home) + "\n")) << run.printed;
        EXPECT_TRUE(printedHas(run.printed, c.menuEntry)) << run.printed;
    }
}

TEST(AppMainTests, WhateverListensOnTheUsualPortIsNotUsedUnlessNamed) {
    QXSessionUtils::deleteDeviceRegistrationToken();
    // Someone else's server on the port a stand-in used to have by default.
    standin::StandInServer::Options options;
    options.port = kDefaultStandInPort;
    standin::StandInServer other(options);
    const bool otherListens = other.start();

    const auto run = runEntry();
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_GT(run.startedPort, 0);
    EXPECT_NE(run.startedPort, kDefaultStandInPort);
    if (otherListens) {
        EXPECT_EQ(other.requestCount(), 0u) << "nothing was sent to the other server";
    }
}

TEST(AppMainTests, ANamedStandInIsUsedAndNoneIsStarted) {
    QXSessionUtils::deleteDeviceRegistrationToken();
    // No provider list from an earlier run in this process: the start-up asks the service for it.
    testing::ProcessState::resetAll();
    standin::StandInServer external;
    ASSERT_TRUE(external.start());

    const auto run = runEntry(external.port());
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.startedPort, 0) << run.printed;
    EXPECT_TRUE(printedHas(run.printed, "Using the stand-in service at 127.0.0.1:" + std::to_string(external.port())));
    EXPECT_TRUE(printedHas(run.printed, "] North Road \u00B7 TV-MA\n")) << run.printed;
    EXPECT_GT(external.requestCount(), 0u);
}

TEST(AppMainTests, ANamedStandInThatDoesNotAnswerIsAnErrorAndNothingIsStartedInItsPlace) {
    const int port = unusedPort();
    const auto run = runEntry(port);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.startedPort, 0);
    EXPECT_TRUE(printedHas(run.errors, "nothing answers at 127.0.0.1:" + std::to_string(port))) << run.errors;
    EXPECT_FALSE(app::isListening(port));
}

TEST(AppMainTests, AStoredTokenSignsInAtStartAndTheMenuShowsTheSignedInEntries) {
    testing::storeViewerToken();

    const auto run = runEntry(std::nullopt, kRegion_US, "tap \"menu\"\n");
    QXSessionUtils::deleteDeviceRegistrationToken();

    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_TRUE(printedHas(run.printed, "] Watchlist")) << run.printed;
    EXPECT_FALSE(printedHas(run.printed, "] Sign In")) << run.printed;
}

// The service renews the registration at sign-in; when the state folder cannot take it, the run
// says so and does not exit as if all were well, and the renewed token stays usable in the run.
TEST(AppMainTests, ARenewedTokenThatCannotBeSavedFailsTheRunVisibly) {
    DeviceRegistrationToken token;
    token.token = "DEVREG-STORED";
    token.userTkey = "U1";
    token.authnDataElement = "AUTHN-STORED";
    token.expirationTime = std::chrono::system_clock::now() + std::chrono::hours(24);
    token.affiliateCode = "CABLECO";
    ASSERT_TRUE(QXSessionUtils::saveDeviceRegistrationToken(token));
    // A folder where the settings file belongs cannot be replaced, not even by root.
    auto settings = platform::UserDefaults::standard().filePath();
    std::filesystem::remove(settings);
    std::filesystem::create_directories(settings / "blocked");

    const auto run = runEntry();
    bool keptInMemory = QXSessionUtils::hasUnsavedDeviceRegistrationToken();
    auto inMemory = QXSessionUtils::loadRegisterDeviceToken();
    std::filesystem::remove_all(settings);
    QXSessionUtils::deleteDeviceRegistrationToken();

    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.errors.find("the device registration could not be saved"), std::string::npos) << run.errors;
    EXPECT_TRUE(keptInMemory);
    ASSERT_TRUE(inMemory);
    EXPECT_TRUE(inMemory->token);
}

// The player's elapsed times, in seconds, in the order the outline showed its controls.
std::vector<int> elapsedTimesShown(const std::string& printed, const std::string& title) {
    std::vector<int> seconds;
    const std::regex controls("(\\d\\d):(\\d\\d) \u00B7 \\d\\d:\\d\\d \u00B7 " + title);
    for (auto it = std::sregex_iterator(printed.begin(), printed.end(), controls); it != std::sregex_iterator(); ++it) {
        seconds.push_back(std::stoi((*it)[1]) * 60 + std::stoi((*it)[2]));
    }
    return seconds;
}

// A viewer signs in through the provider's web login by typed commands: the flow ends on the home
// screen, the menu has the signed-in entries, and the password never shows.
TEST(AppMainTests, TypedCommandsSignTheViewerIn) {
    QXSessionUtils::deleteDeviceRegistrationToken();
    // No provider list from an earlier run in this process, whose stand-in has gone.
    testing::ProcessState::resetAll();
    const auto run = runEntry(std::nullopt, kRegion_US,
                              "tap 1\ntap \"Sign In\"\ntap \"United States\"\ntap \"Cable Co\"\ntap 3\ntype viewer\n"
                              "tap 4\ntype secret\ntap \"Sign In\"\nwait 1\ntap \"menu\"\n");
    const bool stored = QXSessionUtils::loadRegisterDeviceToken().has_value();
    QXSessionUtils::deleteDeviceRegistrationToken();

    EXPECT_EQ(run.status, 0) << run.errors << run.printed;
    EXPECT_TRUE(printedHas(run.printed, "[4] ******\n")) << run.printed;
    EXPECT_FALSE(printedHas(run.printed, "] secret")) << run.printed;
    const auto signedIn = run.printed.find("> tap \"Sign In\"\n== [NQVQXlogo] ==");
    ASSERT_NE(signedIn, std::string::npos) << run.printed;
    const std::string after = run.printed.substr(signedIn);
    EXPECT_TRUE(printedHas(after, "] Watchlist")) << after;
    EXPECT_FALSE(printedHas(after, "] Sign In\n")) << after;
    EXPECT_TRUE(stored);
}

// A signed-in viewer chooses an episode on its series screen: the player plays it, and its
// controls with the series and episode show in the picture.
TEST(AppMainTests, AnEpisodeChosenOnItsSeriesScreenPlays) {
    testing::storeViewerToken();
    const auto shot = std::filesystem::temp_directory_path() / "nqvqx-episode.png";
    std::filesystem::remove(shot);
    const auto run = runEntry(std::nullopt, kRegion_US,
                              "tap 1\ntap \"Series\"\ntap \"Harbour Lights\"\ntap \"Ep\"\nwait 1\ntap 1\nshot " +
                                  shot.string() + "\nwait 4\ntap 1\n");
    QXSessionUtils::deleteDeviceRegistrationToken();

    EXPECT_EQ(run.status, 0) << run.errors << run.printed;
    // The first episode's row; its texts keep "Sn 1 Ep 1" together with no-break spaces.
    const auto times = elapsedTimesShown(run.printed, "[^\\n]*Harbour Lights");
    ASSERT_GE(times.size(), 2u) << run.printed;
    EXPECT_GT(times.back(), times.front()) << run.printed;
    EXPECT_GT(coloursIn(shot), 3u) << "the controls are drawn";
    std::filesystem::remove(shot);
}

// The cast remote's elapsed times, in seconds, in the order the outline showed them.
std::vector<int> castRemoteElapsedTimesShown(const std::string& printed) {
    std::vector<int> seconds;
    const std::regex remote("(\\d\\d):(\\d\\d) +\\[\\d+\\] seek +\\d\\d:\\d\\d");
    for (auto it = std::sregex_iterator(printed.begin(), printed.end(), remote); it != std::sregex_iterator(); ++it) {
        seconds.push_back(std::stoi((*it)[1]) * 60 + std::stoi((*it)[2]));
    }
    return seconds;
}

// A signed-in viewer casts: the cast button lists the receiver, a tap connects, a programme's
// details page plays it on the receiver and shows the remote with the receiver's position moving
// on, a volume button steps the receiver's volume, and after "Disconnect" the page plays locally.
// The run uses a stand-in and a receiver of the test's own, so that the receiver can be asked
// what it was sent.
TEST(AppMainTests, ATitleIsCastFromItsDetailsPageAndTheRemoteFollowsTheReceiver) {
    for (const char* device : {"phone", "tablet"}) {
        SCOPED_TRACE(device);
        testing::storeViewerToken();
        standin::StandInServer service;
        ASSERT_TRUE(service.start());
        standin::CastReceiverStandIn::Options options;
        options.applicationIDs = {kNQVChromecastID, kNQVChromecastIDQA, kNQVChromecastIDDev};
        auto playback = std::make_shared<standin::PlaybackServices>(standin::StandInServer::defaultDataDirectory());
        options.programmeRuntime = [playback](const std::string& programme) { return playback->runtimeOf(programme); };
        standin::CastReceiverStandIn receiver(options);
        ASSERT_TRUE(receiver.start());
        platform::cast::setConfiguredDevices({receiver.device()});
        const float volumeBefore = receiver.volume();
        const auto shot = std::filesystem::temp_directory_path() / ("nqvqx-cast-remote-" + std::string(device) + ".png");
        std::filesystem::remove(shot);

        const auto run = runEntry(service.port(), kRegion_US,
                                  "tap \"cast\"\ntap \"Stand-in Receiver\"\nwait 2\nback\n"
                                  "tap \"A to Z\"\ntap \"TV-MA\"\ntap \"RemoteImageView\"\nwait 1\nshot " + shot.string() +
                                      "\nwait 4\nvolume up\ntap \"cast\"\ntap \"Disconnect\"\nback\n"
                                      "tap \"RemoteImageView\"\n",
                                  {"--device", device});
        QXSessionUtils::deleteDeviceRegistrationToken();
        platform::cast::setConfiguredDevices({});

        EXPECT_EQ(run.status, 0) << run.errors << run.printed;
        const auto listed = run.printed.find("> tap \"cast\"\n");
        ASSERT_NE(listed, std::string::npos) << run.printed;
        EXPECT_TRUE(printedHas(run.printed.substr(listed), "] Stand-in Receiver \u00B7 NQV QX Cast Stand-in\n")) << run.printed;
        EXPECT_EQ(receiver.lastLoad()["media"]["contentId"], "MZ01");
        const auto times = castRemoteElapsedTimesShown(run.printed);
        ASSERT_GE(times.size(), 2u) << run.printed;
        EXPECT_GT(times.back(), times.front()) << run.printed;
        EXPECT_GT(coloursIn(shot), 3u) << "the remote is drawn";
        EXPECT_NEAR(receiver.volume(), volumeBefore + 0.1f, 1e-4) << "volume up steps the receiver's volume";

        // Disconnected, the hero plays the programme on this device.
        const auto disconnected = run.printed.find("> tap \"Disconnect\"\n");
        ASSERT_NE(disconnected, std::string::npos) << run.printed;
        const std::string after = run.printed.substr(disconnected);
        EXPECT_TRUE(castRemoteElapsedTimesShown(after).empty()) << after;
        EXPECT_FALSE(elapsedTimesShown(after, "Abyss Line").empty()) << after;
        receiver.stop();
        std::filesystem::remove(shot);
    }
}

// A signed-in viewer chooses a title of the A to Z list: the player screen plays it. A tap shows
// the controls with the programme's title, and its elapsed time moves on while the viewer waits.
TEST(AppMainTests, AChosenTitleOpensThePlayerScreenAndPlays) {
    for (const char* device : {"phone", "tablet"}) {
        SCOPED_TRACE(device);
        testing::storeViewerToken();
        const auto shot = std::filesystem::temp_directory_path() / ("nqvqx-player-" + std::string(device) + ".png");
        std::filesystem::remove(shot);
        const auto run = runEntry(std::nullopt, kRegion_US,
                                  "tap \"A to Z\"\ntap \"Abyss Line\"\nwait 1\ntap 1\nshot " + shot.string() +
                                      "\nwait 6\ntap 1\n",
                                  {"--device", device});
        QXSessionUtils::deleteDeviceRegistrationToken();

        EXPECT_EQ(run.status, 0) << run.errors << run.printed;
        const auto times = elapsedTimesShown(run.printed, "Abyss Line");
        ASSERT_GE(times.size(), 2u) << run.printed;
        EXPECT_GT(times.back(), times.front()) << run.printed;
        EXPECT_GT(coloursIn(shot), 3u) << "the controls are drawn";
        std::filesystem::remove(shot);
    }
}

// A signed-in viewer opens a title's details page from the home screen, adds it to the watchlist
// and plays it from the page's picture, on a phone and on a tablet; each step is drawn.
TEST(AppMainTests, FromHomeADetailsPageAddsToTheWatchlistAndPlays) {
    struct Case {
        const char* device;
        const char* toDetails;  // the commands from the home screen to the title's page
        const char* title;
    };
    // The phone's rows open their page from the words under the picture (the picture plays).
    const Case cases[] = {{"phone", "scroll down\nscroll down\ntap \"TV-MA\"\n", "The Anchor"},
                          {"tablet", "tap \"The Open S\"\n", "The Open Sea"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device);
        testing::storeViewerToken();
        const auto shot = [&](const char* step) {
            return std::filesystem::temp_directory_path() / ("nqvqx-details-" + std::string(c.device) + "-" + step + ".png");
        };
        for (const char* step : {"page", "added", "player"}) std::filesystem::remove(shot(step));
        const auto run = runEntry(std::nullopt, kRegion_US,
                                  std::string(c.toDetails) + "wait 1\nshot " + shot("page").string() +
                                      "\ntap \"ADD TO WATCHLIST\"\nwait 1\nshot " + shot("added").string() +
                                      "\ntap \"RemoteImageView\"\nwait 1\ntap 1\nshot " + shot("player").string() +
                                      "\nwait 4\ntap 1\n",
                                  {"--device", c.device});
        QXSessionUtils::deleteDeviceRegistrationToken();

        EXPECT_EQ(run.status, 0) << run.errors << run.printed;
        const auto page = run.printed.find("== Movie ==");
        ASSERT_NE(page, std::string::npos) << run.printed;
        const auto added = run.printed.find("> tap \"ADD TO WATCHLIST\"\n");
        ASSERT_NE(added, std::string::npos) << run.printed;
        EXPECT_TRUE(printedHas(run.printed.substr(page, added - page), "] ADD TO WATCHLIST\n")) << run.printed;
        EXPECT_TRUE(printedHas(run.printed.substr(added), "] REMOVE FROM WATCHLIST\n")) << run.printed;
        const auto times = elapsedTimesShown(run.printed, c.title);
        ASSERT_GE(times.size(), 2u) << run.printed;
        EXPECT_GT(times.back(), times.front()) << run.printed;
        for (const char* step : {"page", "added", "player"}) {
            EXPECT_GT(coloursIn(shot(step)), 3u) << step;
            std::filesystem::remove(shot(step));
        }
    }
}

// A signed-in viewer reaches the browse screens from the home screen by taps: the Movies category
// page with its carousel and sub-categories, the Highlights slideshow, a series with its seasons
// and, on a phone, the season picker; none of them is drawn blank.
TEST(AppMainTests, FromHomeTheCategorySlideshowAndSeriesScreensShow) {
    struct Case {
        const char* device;
        const char* seasons;  // the commands on the series screen, and what they show
        const char* seasonsShown;
    };
    // Season names and episode numbers keep their words together with no-break spaces.
    const Case cases[] = {
        {"phone", "tap \"SEASON\"\nwait 1\nshot {picker}\ntap \"Season\u00A02\"\nwait 1\n", "Sn\u00A02 Ep\u00A01"},
        {"tablet", "", "Sn\u00A01 Ep\u00A03"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device);
        testing::storeViewerToken();
        const auto shot = [&](const std::string& step) {
            return std::filesystem::temp_directory_path() / ("nqvqx-browse-" + std::string(c.device) + "-" + step + ".png");
        };
        std::string seasons = c.seasons;
        if (auto at = seasons.find("{picker}"); at != std::string::npos) seasons.replace(at, 8, shot("picker").string());
        const auto run = runEntry(std::nullopt, kRegion_US,
                                  "tap \"Movies\"\nwait 1\nshot " + shot("movies").string() + "\ntap \"Highlights\"\nwait 1\nshot " +
                                      shot("highlights").string() + "\ntap \"Series\"\ntap \"Harbour Lights\"\nwait 1\nshot " +
                                      shot("series").string() + "\n" + seasons + "shot " + shot("seasons").string() + "\n",
                                  {"--device", c.device});
        QXSessionUtils::deleteDeviceRegistrationToken();

        EXPECT_EQ(run.status, 0) << run.errors << run.printed;
        for (const char* screen : {"> tap \"Movies\"\n== Movies ==", "> tap \"Highlights\"\n== Highlights ==",
                                   "> tap \"Harbour Lights\"\n== Series =="}) {
            EXPECT_TRUE(printedHas(run.printed, screen)) << screen << "\n" << run.printed;
        }
        EXPECT_TRUE(printedHas(run.printed, "] NQVSegmentedControl")) << "the sub-categories" << run.printed;
        EXPECT_TRUE(printedHas(run.printed, "] PageControl")) << "the carousel and the slides" << run.printed;
        const auto series = run.printed.rfind("> tap \"Harbour Lights\"\n");
        ASSERT_NE(series, std::string::npos);
        EXPECT_TRUE(printedHas(run.printed.substr(series), "Harbour Lights  Sn\u00A01 Ep\u00A01")) << run.printed;
        EXPECT_TRUE(printedHas(run.printed.substr(series), c.seasonsShown)) << run.printed;
        for (const char* step : {"movies", "highlights", "series", "picker", "seasons"}) {
            if (std::string(step) == "picker" && std::string(c.seasons).empty()) continue;
            EXPECT_GT(coloursIn(shot(step)), 3u) << step;
            std::filesystem::remove(shot(step));
        }
    }
}

// A viewer signs in (by typed commands on the phone, with a stored registration on the tablet),
// finds a film by typing into search, opens its details page and adds it to the watchlist, which
// then lists it; Clear All empties the list. Each step's picture is drawn (not blank).
TEST(AppMainTests, ASearchedTitleAddedFromItsDetailsPageIsOnTheWatchlistUntilClearAll) {
    for (const char* device : {"phone", "tablet"}) {
        SCOPED_TRACE(device);
        QXSessionUtils::deleteDeviceRegistrationToken();
        const bool typedSignIn = std::string(device) == "phone";
        if (!typedSignIn) testing::storeViewerToken();
        const auto shots = std::filesystem::temp_directory_path() / ("nqvqx-watchlist-walk-" + std::string(device));
        std::filesystem::create_directories(shots);
        const std::vector<std::string> steps = {"search", "details", "watchlist", "cleared"};
        const auto shot = [&](int step) { return "shot " + (shots / (steps[step] + ".png")).string() + "\n"; };
        const std::string signIn = typedSignIn ? "tap 1\ntap \"Sign In\"\ntap \"United States\"\ntap \"Cable Co\"\ntap 3\n"
                                                 "type viewer\ntap 4\ntype secret\ntap \"Sign In\"\nwait 1\n"
                                               : "";
        const auto run = runEntry(std::nullopt, kRegion_US,
                                  signIn + "tap \"search\"\ntype Abyss\n" + shot(0) +
                                      "tap \"Abyss Line\"\ntap \"ADD TO WATCHLIST\"\nwait 1\n" + shot(1) +
                                      "tap \"search\"\ntap \"Cancel\"\ntap \"menu\"\ntap \"Watchlist\"\nwait 1\n" + shot(2) +
                                      "tap \"Edit\"\ntap \"Clear All\"\ntap \"YES\"\nwait 1\n" + shot(3),
                                  {"--device", device});
        QXSessionUtils::deleteDeviceRegistrationToken();

        EXPECT_EQ(run.status, 0) << run.errors << run.printed;
        const auto& printed = run.printed;
        // The result row, then the details page with its watchlist button turned.
        EXPECT_TRUE(printedHas(printed, "> type Abyss\n== [] ==\n[1] Cancel\n")) << printed;
        EXPECT_TRUE(printedHas(printed, "] REMOVE FROM WATCHLIST\n")) << printed;
        const auto listed = printed.find("> tap \"Watchlist\"\n== Watchlist ==");
        const auto cleared = printed.find("> tap \"YES\"\n== Watchlist ==");
        ASSERT_NE(listed, std::string::npos) << printed;
        ASSERT_NE(cleared, std::string::npos) << printed;
        const std::string watchlist = printed.substr(listed, printed.find("> ", listed + 2) - listed);
        EXPECT_TRUE(printedHas(watchlist, "] Abyss Line")) << watchlist;
        const std::string empty = printed.substr(cleared);
        EXPECT_TRUE(printedHas(empty, "No items in your watchlist")) << empty;
        EXPECT_FALSE(printedHas(empty, "] Abyss Line")) << empty;
        for (const auto& step : steps) EXPECT_GT(coloursIn(shots / (step + ".png")), 3u) << step;
        std::filesystem::remove_all(shots);
    }
}

// The files under the state folder that hold a credential: the secure store's items (the device
// identifier aside, which names the device, not the viewer) and the cookies the jar keeps.
std::vector<std::string> storedCredentials() {
    std::vector<std::string> found;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(platform::SecureStore::defaultDirectory(), ignored)) {
        const auto name = entry.path().filename().string();
        if (name.find("udidKey") == std::string::npos) found.push_back(name);
    }
    std::ifstream cookies(platform::dataDirectory() / "Cookies.json");
    if (cookies) {
        const auto document = nlohmann::json::parse(cookies, nullptr, false);
        if (document.is_discarded() || !document.contains("cookies")) found.push_back("Cookies.json (unreadable)");
        else for (const auto& cookie : document["cookies"]) found.push_back("cookie " + cookie.value("name", std::string("?")));
    }
    return found;
}

// The viewer's whole settings walk by typed commands, against a stand-in the test runs: sign in,
// open parental controls through the PIN pad, change two levels, change the PIN (phone), edit the
// profile; the stand-in keeps every change. A second run signs in with the stored token and signs
// out: the signed-out home returns and no credential is left in the state folder.
TEST(AppMainTests, TypedCommandsChangeParentalLevelsAndTheProfileThenSignOut) {
    for (const std::string device : {"phone", "tablet"}) {
        SCOPED_TRACE(device);
        const bool phone = device == "phone";
        QXSessionUtils::deleteDeviceRegistrationToken();
        // A first viewer on this machine: no provider remembered from the last walk's sign-in.
        std::filesystem::remove(platform::UserDefaults::standard().filePath());
        testing::ProcessState::resetAll();
        standin::StandInServer standIn;
        ASSERT_TRUE(standIn.start());
        const auto levelsShot = std::filesystem::temp_directory_path() / ("nqvqx-levels-" + device + ".png");
        const auto homeShot = std::filesystem::temp_directory_path() / ("nqvqx-signed-out-" + device + ".png");

        const std::string signIn =
            "tap 1\ntap \"Sign In\"\ntap \"United States\"\ntap \"Cable Co\"\ntap 3\ntype viewer\ntap 4\ntype secret\n"
            "tap \"Sign In\"\nwait 1\n";
        // The rows show their levels: the sub-accounts' TV is TV-PG, the primary account's movies PG-13.
        const std::string levels = "tap \"menu\"\ntap \"Settings\"\ntap \"Parental Controls\"\ntype 1234\n"
                                   "tap \"TV-PG\"\ntap \"TV-G - General\"\ntap \"PG-13\"\ntap \"R - Restricted\"\nwait 2\n"
                                   "shot " + levelsShot.string() + "\n";
        const std::string changePIN = phone ? "tap \"Change PIN\"\ntype 0427\ntype 0427\ntap \"OK\"\nback\nback\n" : "";
        const std::string profile = phone ? "tap \"Profile\"\ntap \"NQV QX ID\"\ntype 2\ntap \"Done\"\ntap \"OK\"\n"
                                          : "tap \"Profile\"\ntap \"NQV QX ID\"\ntype 2\ntap \"Save Changes\"\ntap \"OK\"\n";
        const auto first = runEntry(standIn.port(), kRegion_US, signIn + levels + changePIN + profile, {"--device", device});
        EXPECT_EQ(first.status, 0) << first.errors << first.printed;
        EXPECT_TRUE(printedHas(first.printed, "Movies \u00B7 R - Restricted")) << first.printed;

        auto& services = standIn.sessionServices();
        auto saved = services.parentalLevelsFor("U1");
        ASSERT_TRUE(saved) << first.printed;
        EXPECT_EQ(saved->value("defaultSubAccountTVRating", ""), "TVG") << saved->dump();
        EXPECT_EQ(saved->value("masterTHEARating", ""), "R") << saved->dump();
        EXPECT_EQ(saved->value("masterTVRating", ""), "TV14") << saved->dump();
        EXPECT_EQ(services.parentalPINFor("U1"), phone ? "427" : "1234");
        auto profileSaved = services.profiles().savedProfile("U1");
        ASSERT_TRUE(profileSaved) << first.printed;
        EXPECT_EQ(profileSaved->value("displayName", ""), "viewer12");
        EXPECT_EQ(profileSaved->value("emailAddress", ""), "viewer@mail.example");
        EXPECT_GT(coloursIn(levelsShot), 3u);
        EXPECT_FALSE(storedCredentials().empty()) << "signed in, the registration is stored";

        // Signed out, the home screen is back (drawn into the picture, the menu closed), and its menu
        // offers to sign in.
        const std::string signOut = std::string("tap \"menu\"\ntap \"Settings\"\ntap \"Sign Out\"\ntap \"YES\"\n") +
                                    (phone ? "back\n" : "tap \"Done\"\n") + "tap \"menu\"\n" + "shot " + homeShot.string() +
                                    "\ntap \"menu\"\n";
        const auto second = runEntry(standIn.port(), kRegion_US, signOut, {"--device", device});
        EXPECT_EQ(second.status, 0) << second.errors << second.printed;
        const auto shot = second.printed.find("> shot ");
        ASSERT_NE(shot, std::string::npos) << second.printed;
        EXPECT_TRUE(printedHas(second.printed.substr(shot), phone ? "] North Road \u00B7 TV-MA\n" : "] TV-MA \u00B7 North Road\n"))
            << second.printed.substr(shot);
        const std::string menu = second.printed.substr(second.printed.rfind("> tap \"menu\""));
        EXPECT_TRUE(printedHas(menu, "] Sign In\n")) << menu;
        EXPECT_FALSE(printedHas(menu, "] Watchlist")) << menu;
        EXPECT_EQ(storedCredentials(), std::vector<std::string>{});
        EXPECT_FALSE(QXSessionUtils::loadRegisterDeviceToken());
        EXPECT_GT(coloursIn(homeShot), 3u);
        std::filesystem::remove(levelsShot);
        std::filesystem::remove(homeShot);
    }
    // The provider the walk remembered would choose itself in the next sign-in of this process.
    std::filesystem::remove(platform::UserDefaults::standard().filePath());
    testing::ProcessState::resetAll();
    QXSessionUtils::deleteDeviceRegistrationToken();
}

// The developer settings' picker wheel shows its rows and a row is chosen by its text, as a
// finger would (nothing is saved without "Save").
TEST(AppMainTests, APickerRowIsChosenByItsText) {
    QXSessionUtils::deleteDeviceRegistrationToken();
    const auto run = runEntry(std::nullopt, kRegion_US,
                              "tap \"menu\"\ntap \"Settings\"\nscroll down\ntap \"Environment\"\ntap \"Environment\"\ntap \"QA\"\n");
    EXPECT_EQ(run.status, 0) << run.errors << run.printed;
    const auto chosen = run.printed.rfind("> tap \"QA\"");
    ASSERT_NE(chosen, std::string::npos) << run.printed;
    const std::string after = run.printed.substr(chosen);
    EXPECT_TRUE(printedHas(after, "] Environment \u00B7 QA\n")) << after;
    EXPECT_TRUE(printedHas(after, "] Prod \u00B7 QA \u00B7 Staging \u00B7 Dev\n")) << after;
}

}  // namespace
}  // namespace nqv
