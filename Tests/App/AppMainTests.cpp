// The process entry: in Dev it starts a stand-in of its own on a free port (or uses the external
// one the viewer named), prints the root menu and the default landing page, and succeeds.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <sstream>

#include "App/AppMain.hpp"
#include "Classes/Configuration/AppConfiguration.hpp"
#include "Classes/Session/QXSessionUtils.hpp"
#include "Classes/Configuration/QXUrlRegistry.hpp"
#include "Platform/Foundation/UserDefaults.hpp"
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

// Runs the entry in Dev; `namedPort` names an external stand-in as NQVQX_STANDIN_PORT does.
EntryRun runEntry(std::optional<int> namedPort = std::nullopt, const char* region = kRegion_US) {
    platform::UserDefaults::standard().setString(kSettingsKeyRegion, region);
    if (namedPort) ::setenv("NQVQX_STANDIN_PORT", std::to_string(*namedPort).c_str(), 1);
    else ::unsetenv("NQVQX_STANDIN_PORT");
    platform::UserDefaults::standard().removeObjectForKey(kSettingsKeyEnvironment);
    platform::UserDefaults::standard().removeObjectForKey(kSettingsKeyStandInPort);
    AppConfiguration::resetForTesting();
    QXUrlRegistry::resetForTesting();

    std::ostringstream out, err;
    EntryRun run;
    run.status = app::runApplication(out, err);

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

TEST(AppMainTests, FreshRunStartsItsOwnStandInAndPrintsTheMenuAndLandingPage) {
    QXSessionUtils::deleteDeviceRegistrationToken();
    const auto run = runEntry();

    EXPECT_EQ(run.status, 0) << run.errors;
    const auto& printed = run.printed;
    EXPECT_GT(run.startedPort, 0) << printed;
    EXPECT_NE(printed.find("Root menu (signed out)"), std::string::npos) << printed;
    EXPECT_NE(printed.find("Home  [landingResponse] (default)"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("Watchlist"), std::string::npos) << "signed-in entries are hidden";
    EXPECT_NE(printed.find("Landing page: Home"), std::string::npos) << printed;
    EXPECT_NE(printed.find("North Road"), std::string::npos) << printed;
    // The stand-in it started is gone again.
    EXPECT_FALSE(app::isListening(run.startedPort));
}

// Every region the configuration offers has its own catalogue at the stand-in, in its language
// where the region's documents are (the root menu comes with the application: Spanish for LAT).
TEST(AppMainTests, EachRegionPrintsItsOwnMenuAndLandingPage) {
    QXSessionUtils::deleteDeviceRegistrationToken();
    struct Case {
        const char* region;
        const char* defaultEntry;
        const char* menuEntry;
        const char* landingTitle;
    };
    const Case cases[] = {
        {kRegion_US, "Home", "Documentaries  [productBrowseResponse]", "North Road"},
        {kRegion_LAT, "Inicio", "Documentales  [productBrowseResponse]", "Camino del Norte"},
        {kRegion_BR, "Home", "Documentaries  [productBrowseResponse]", "Estrada do Norte"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.region);
        const auto run = runEntry(std::nullopt, c.region);
        EXPECT_EQ(run.status, 0) << run.errors;
        EXPECT_NE(run.printed.find(std::string(c.defaultEntry) + "  [landingResponse] (default)"), std::string::npos)
            << run.printed;
        EXPECT_NE(run.printed.find(c.menuEntry), std::string::npos) << run.printed;
        EXPECT_NE(run.printed.find(std::string("Landing page: ") + c.defaultEntry), std::string::npos) << run.printed;
        EXPECT_NE(run.printed.find(c.landingTitle), std::string::npos) << run.printed;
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
    standin::StandInServer external;
    ASSERT_TRUE(external.start());

    const auto run = runEntry(external.port());
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.startedPort, 0) << run.printed;
    EXPECT_NE(run.printed.find("Using the stand-in service at 127.0.0.1:" + std::to_string(external.port())),
              std::string::npos);
    EXPECT_NE(run.printed.find("Landing page: Home"), std::string::npos) << run.printed;
    EXPECT_GT(external.requestCount(), 0u);
}

TEST(AppMainTests, ANamedStandInThatDoesNotAnswerIsAnErrorAndNothingIsStartedInItsPlace) {
    const int port = unusedPort();
    const auto run = runEntry(port);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.startedPort, 0);
    EXPECT_NE(run.errors.find("nothing answers at 127.0.0.1:" + std::to_string(port)), std::string::npos) << run.errors;
    EXPECT_FALSE(app::isListening(port));
}

TEST(AppMainTests, AStoredTokenSignsInAtStartAndShowsTheSignedInMenu) {
    DeviceRegistrationToken token;
    token.token = "DEVREG-STORED";
    token.userTkey = "U1";
    token.authnDataElement = "AUTHN-STORED";
    token.expirationTime = std::chrono::system_clock::now() + std::chrono::hours(24);
    token.affiliateCode = "CABLECO";
    QXSessionUtils::saveDeviceRegistrationToken(token);

    const auto run = runEntry();
    QXSessionUtils::deleteDeviceRegistrationToken();

    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_NE(run.printed.find("Signed in as"), std::string::npos) << run.printed;
    EXPECT_NE(run.printed.find("Root menu (signed in)"), std::string::npos) << run.printed;
    EXPECT_NE(run.printed.find("Watchlist"), std::string::npos) << run.printed;
    EXPECT_NE(run.printed.find("Landing page: Home"), std::string::npos) << run.printed;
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
    EXPECT_NE(run.printed.find("Root menu (signed in)"), std::string::npos) << run.printed;
    EXPECT_TRUE(keptInMemory);
    ASSERT_TRUE(inMemory);
    EXPECT_TRUE(inMemory->token);
}

}  // namespace
}  // namespace nqv
