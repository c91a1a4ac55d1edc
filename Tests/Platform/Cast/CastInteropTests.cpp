// The sender against a receiver built on the npm castv2 package (Tools/CastInterop), an
// implementation of the protocol independent of ours: TLS, framing, the receiver launch and a
// custom-namespace exchange on loopback.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "Platform/Cast/DeviceManager.hpp"
#include "Platform/Dispatch/RunLoop.hpp"

using namespace platform::cast;

namespace {

// The application ID passed to the receiver script and later launched.
constexpr const char* kInteropAppID = "5E7A1C09";

struct InteropDelegate : DeviceManagerDelegate {
    std::vector<std::string> events;
    void deviceManagerDidConnect(DeviceManager&) override { events.push_back("connected"); }
    void deviceManagerDidFailToConnect(DeviceManager&, const platform::ErrorPtr&) override { events.push_back("failed"); }
    void deviceManagerDidConnectToApplication(DeviceManager&, const ApplicationMetadata& metadata, const std::string&, bool) override {
        // Records the transport ID; the test waits for "app interop-1".
        events.push_back("app " + metadata.transportID);
    }
    void deviceManagerDidFailToConnectToApplication(DeviceManager&, const platform::ErrorPtr&) override { events.push_back("app failed"); }
    bool has(const std::string& event) const { return std::find(events.begin(), events.end(), event) != events.end(); }
};

struct InteropChannel : CastChannel {
    InteropChannel() : CastChannel("urn:x-cast:nqvqx") {}
    std::vector<std::string> received;
    void didReceiveTextMessage(const std::string& text) override { received.push_back(text); }
};

}  // namespace

TEST(CastInterop, TalksToTheCastv2PackagesReceiver) {
    const std::filesystem::path tool = std::filesystem::path(NQV_SOURCE_DIR) / "Tools/CastInterop";
    // The test runs only when the castv2 module is installed and node is on the PATH.
    if (!std::filesystem::exists(tool / "node_modules/castv2") || std::system("command -v node >/dev/null 2>&1") != 0) {
        // CI installs the peer; a missing one there is a broken setup, not a reason to pass.
        const char* ci = std::getenv("CI");
        // When CI is "true" the missing peer fails the test; anywhere else the test is skipped.
        if (ci && std::string(ci) == "true") FAIL() << "the castv2 peer is not installed in CI (scripts/setup installs it)";
        GTEST_SKIP() << "the castv2 peer is not installed (scripts/setup installs it)";
    }
    auto identity = TLSIdentity::makeSelfSigned("interop");
    // The process ID in the name keeps parallel runs from sharing a directory.
    const auto directory = std::filesystem::temp_directory_path() / ("nqv-cast-interop-" + std::to_string(::getpid()));
    std::filesystem::create_directories(directory);
    // The temporary streams close at the end of each statement, so both files are complete before
    // node reads them.
    std::ofstream(directory / "cert.pem") << identity->certificatePEM();
    std::ofstream(directory / "key.pem") << identity->privateKeyPEM();
    const std::string command = "node " + (tool / "receiver.js").string() + " " + (directory / "cert.pem").string() + " " +
                                (directory / "key.pem").string() + " " + kInteropAppID;
    FILE* peer = popen(command.c_str(), "r");
    ASSERT_NE(peer, nullptr);
    int port = 0;
    // Blocks until the receiver's first output is "PORT" and a number; any other output fails the
    // test.
    ASSERT_EQ(std::fscanf(peer, "PORT %d", &port), 1);

    // The device pins the fingerprint of the certificate just written, so it connects only to this
    // receiver.
    auto device = std::make_shared<Device>("interop", "Interop", "castv2", "127.0.0.1", port, identity->fingerprint());
    auto delegate = std::make_shared<InteropDelegate>();
    auto channel = std::make_shared<InteropChannel>();
    auto manager = DeviceManager::make(device, "com.nqv.nqvqx");
    manager->setDelegate(delegate);
    manager->addChannel(channel);
    manager->connect();
    auto& loop = platform::RunLoop::main();
    ASSERT_TRUE(loop.runUntil([&] { return delegate->has("connected") || delegate->has("failed"); }, 20));
    ASSERT_TRUE(delegate->has("connected"));
    manager->launchApplication(kInteropAppID);
    ASSERT_TRUE(loop.runUntil([&] { return delegate->has("app interop-1") || delegate->has("app failed"); }, 20));
    ASSERT_TRUE(delegate->has("app interop-1"));

    const std::string request = R"({"type":"ASSET_DETAILS","requestID":3})";
    ASSERT_TRUE(channel->sendTextMessage(request));
    ASSERT_TRUE(loop.runUntil([&] { return !channel->received.empty(); }, 20));
    const auto answer = nlohmann::json::parse(channel->received.front());
    EXPECT_EQ(answer["requestID"], 3);
    // The receiver answers with the same requestID and echoes the raw request text in "received".
    EXPECT_EQ(answer["received"], request);

    manager->disconnect();
    // After disconnect the receiver process is expected to exit with status 0.
    EXPECT_EQ(pclose(peer), 0);
    std::filesystem::remove_all(directory);
}
