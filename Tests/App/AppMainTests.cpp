// The process entry on a fresh machine: nothing listens on the stand-in's port, so the entry
// starts the stand-in itself, prints the root menu and the default landing page, and succeeds.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "App/AppMain.hpp"
#include "Classes/Configuration/AppConfiguration.hpp"
#include "Classes/Session/QXSessionUtils.hpp"
#include "Classes/Configuration/QXUrlRegistry.hpp"
#include "Platform/Foundation/UserDefaults.hpp"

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

// Runs the entry against a stand-in it starts itself on a port nobody uses, in Dev.
struct EntryRun {
    int status = -1;
    int port = 0;
    std::string printed;
    std::string errors;
};

EntryRun runEntry() {
    EntryRun run;
    run.port = unusedPort();
    EXPECT_FALSE(app::isListening(run.port));
    ::setenv("NQVQX_STANDIN_PORT", std::to_string(run.port).c_str(), 1);
    platform::UserDefaults::standard().removeObjectForKey(kSettingsKeyEnvironment);
    AppConfiguration::resetForTesting();
    QXUrlRegistry::resetForTesting();

    std::ostringstream out, err;
    run.status = app::runApplication(out, err);

    ::unsetenv("NQVQX_STANDIN_PORT");
    platform::UserDefaults::standard().removeObjectForKey(kSettingsKeyEnvironment);
    AppConfiguration::resetForTesting();
    QXUrlRegistry::resetForTesting();
    run.printed = out.str();
    run.errors = err.str();
    return run;
}

TEST(AppMainTests, FreshRunStartsTheStandInAndPrintsTheMenuAndLandingPage) {
    QXSessionUtils::deleteDeviceRegistrationToken();
    const auto run = runEntry();

    EXPECT_EQ(run.status, 0) << run.errors;
    const auto& printed = run.printed;
    EXPECT_NE(printed.find("Started the local stand-in service on 127.0.0.1:" + std::to_string(run.port)), std::string::npos);
    EXPECT_NE(printed.find("Root menu (signed out)"), std::string::npos) << printed;
    EXPECT_NE(printed.find("Home  [landingResponse] (default)"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("Watchlist"), std::string::npos) << "signed-in entries are hidden";
    EXPECT_NE(printed.find("Landing page: Home"), std::string::npos) << printed;
    EXPECT_NE(printed.find("North Road"), std::string::npos) << printed;
    // The stand-in it started is gone again.
    EXPECT_FALSE(app::isListening(run.port));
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

TEST(AppMainTests, DocumentsAreRewrittenForAnotherAddress) {
    auto source = std::filesystem::temp_directory_path() / ("nqvqx-docs-" + std::to_string(::getpid()));
    auto destination = source.string() + "-copy";
    std::filesystem::create_directories(source / "a");
    std::ofstream(source / "a" / "b.json") << R"({"uri":"http://127.0.0.1:18080/qx/x"})";
    std::string error;
    ASSERT_TRUE(app::copyStandInDocuments(source, destination, "http://127.0.0.1:4242", error)) << error;
    std::ifstream copied(std::filesystem::path(destination) / "a" / "b.json");
    std::string text((std::istreambuf_iterator<char>(copied)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, R"({"uri":"http://127.0.0.1:4242/qx/x"})");
    EXPECT_FALSE(app::copyStandInDocuments(source / "missing", destination, "x", error));
    std::filesystem::remove_all(source);
    std::filesystem::remove_all(destination);
}

}  // namespace
}  // namespace nqv
