// The sender's device manager and channels against the receiver stand-in, over TLS on loopback.
#include <gtest/gtest.h>

#include "Platform/Cast/DeviceManager.hpp"
#include "Platform/Cast/MediaControlChannel.hpp"
#include "Platform/Dispatch/RunLoop.hpp"
#include "Tools/StandIn/CastReceiverStandIn.hpp"

using namespace platform::cast;
using nqv::standin::CastReceiverStandIn;
using platform::ErrorPtr;

namespace {

// The only application ID the receiver accepts, so launching any other ID fails.
constexpr const char* kDeviceManagerTestAppID = "0A1B2C3D";

struct DeviceManagerTestDelegate : DeviceManagerDelegate {
    std::vector<std::string> events;
    ErrorPtr lastError;
    void deviceManagerDidConnect(DeviceManager&) override { events.push_back("connected"); }
    void deviceManagerDidFailToConnect(DeviceManager&, const ErrorPtr& e) override {
        events.push_back("failed");
        lastError = e;
    }
    void deviceManagerDidDisconnect(DeviceManager&, const ErrorPtr& e) override {
        // A disconnect that carries an error is recorded as dropped; one without an error counts
        // as an asked-for disconnect.
        events.push_back(e ? "dropped" : "disconnected");
        lastError = e;
    }
    void deviceManagerDidConnectToApplication(DeviceManager&, const ApplicationMetadata&, const std::string&, bool launched) override {
        // launched is true for a fresh launch and false when an application already running was
        // joined.
        events.push_back(launched ? "app launched" : "app joined");
    }
    void deviceManagerDidFailToConnectToApplication(DeviceManager&, const ErrorPtr& e) override {
        events.push_back("app failed");
        lastError = e;
    }
    void deviceManagerDidDisconnectFromApplication(DeviceManager&, const ErrorPtr&) override { events.push_back("app gone"); }
    void deviceManagerVolumeDidChange(DeviceManager&, float, bool) override { ++volumeReports; }
    int volumeReports = 0;
    bool has(const std::string& event) const { return std::find(events.begin(), events.end(), event) != events.end(); }
};

struct DeviceManagerTestChannel : CastChannel {
    DeviceManagerTestChannel() : CastChannel(CastReceiverStandIn::kCustomNamespace) {}
    std::vector<std::string> received;
    int connects = 0;
    int disconnects = 0;
    void didReceiveTextMessage(const std::string& text) override { received.push_back(text); }
    void didConnect() override { ++connects; }
    void didDisconnect() override { ++disconnects; }
};

struct DeviceManagerTestMedia : MediaControlChannelDelegate {
    std::vector<std::string> events;
    void mediaControlChannelDidCompleteLoad(MediaControlChannel&, std::int64_t) override { events.push_back("loaded"); }
    void mediaControlChannelDidFailToLoad(MediaControlChannel&, const ErrorPtr&) override { events.push_back("load failed"); }
    void mediaControlChannelRequestDidComplete(MediaControlChannel&, std::int64_t id) override { events.push_back("done " + std::to_string(id)); }
    void mediaControlChannelRequestDidFail(MediaControlChannel&, std::int64_t id, const ErrorPtr&) override {
        events.push_back("failed " + std::to_string(id));
    }
};

// Runs the main run loop up to the limit of 10 and returns whether the condition came true.
bool deviceManagerWait(const std::function<bool()>& condition) { return platform::RunLoop::main().runUntil(condition, 10); }

class DeviceManagerTest : public ::testing::Test {
protected:
    // Each test gets a fresh receiver that accepts only kDeviceManagerTestAppID, plus a manager
    // with the delegate and custom channel already attached.
    void SetUp() override {
        CastReceiverStandIn::Options options;
        options.applicationIDs = {kDeviceManagerTestAppID};
        receiver = std::make_unique<CastReceiverStandIn>(options);
        ASSERT_TRUE(receiver->start());
        manager = DeviceManager::make(receiver->device(), "com.nqv.nqvqx");
        manager->setDelegate(delegate);
        manager->addChannel(channel);
    }
    // The manager is disconnected and released before the receiver stops. The run loop is then
    // drained so no queued callback outlives the test.
    void TearDown() override {
        manager->disconnect();
        manager.reset();
        receiver->stop();
        platform::RunLoop::main().runUntilIdle();
    }
    // Accepts a join as well as a launch, so the reconnect test can reuse it. An ASSERT failure in
    // here returns only from this helper, and the calling test carries on.
    void connectAndLaunch() {
        manager->connect();
        ASSERT_TRUE(deviceManagerWait([&] { return delegate->has("connected"); }));
        // kInvalidRequestID means the launch request could not be sent.
        ASSERT_NE(manager->launchApplication(kDeviceManagerTestAppID), kInvalidRequestID);
        ASSERT_TRUE(deviceManagerWait([&] { return delegate->has("app launched") || delegate->has("app joined"); }));
    }

    std::unique_ptr<CastReceiverStandIn> receiver;
    std::shared_ptr<DeviceManagerTestDelegate> delegate = std::make_shared<DeviceManagerTestDelegate>();
    std::shared_ptr<DeviceManagerTestChannel> channel = std::make_shared<DeviceManagerTestChannel>();
    DeviceManagerPtr manager;
};

TEST_F(DeviceManagerTest, ConnectsLaunchesAndTalksOnTheCustomNamespace) {
    connectAndLaunch();
    EXPECT_TRUE(delegate->has("app launched"));
    EXPECT_EQ(receiver->runningApplicationID(), kDeviceManagerTestAppID);
    // The channel connects once, when the application comes up.
    EXPECT_EQ(channel->connects, 1);
    ASSERT_TRUE(channel->sendTextMessage(R"({"type":"ASSET_DETAILS","requestID":7})"));
    ASSERT_TRUE(deviceManagerWait([&] { return !channel->received.empty(); }));
    const auto answer = nlohmann::json::parse(channel->received.front());
    EXPECT_EQ(answer["type"], "ASSET_DETAILS");
    EXPECT_EQ(answer["requestID"], 7);
    // The receiver recorded the exact text that was sent.
    EXPECT_EQ(receiver->customMessagesReceived().back(), R"({"type":"ASSET_DETAILS","requestID":7})");
}

TEST_F(DeviceManagerTest, AnUnknownApplicationFailsToLaunch) {
    manager->connect();
    ASSERT_TRUE(deviceManagerWait([&] { return delegate->has("connected"); }));
    manager->launchApplication("FFFFFFFF");
    ASSERT_TRUE(deviceManagerWait([&] { return delegate->has("app failed"); }));
    // The code marks a refused launch rather than a connection failure.
    EXPECT_EQ(delegate->lastError->code, kCastErrorLaunchFailed);
    // With no application connected, the custom channel cannot send.
    EXPECT_FALSE(channel->sendTextMessage("{}"));
}

TEST_F(DeviceManagerTest, SetsTheDeviceVolume) {
    connectAndLaunch();
    manager->setVolume(0.8f);
    // Polled against 0.79 rather than tested for equality, since the volume comes back as a float.
    ASSERT_TRUE(deviceManagerWait([&] { return manager->deviceVolume() > 0.79f; }));
    EXPECT_FLOAT_EQ(receiver->volume(), 0.8f);
}

TEST_F(DeviceManagerTest, ReportsADroppedConnectionAndReconnects) {
    connectAndLaunch();
    // Closing from the receiver's side is expected to report dropped, then the application gone,
    // and one channel disconnect.
    receiver->dropConnections();
    ASSERT_TRUE(deviceManagerWait([&] { return delegate->has("dropped"); }));
    EXPECT_TRUE(delegate->has("app gone"));
    EXPECT_EQ(channel->disconnects, 1);
    EXPECT_FALSE(manager->isConnected());
    delegate->events.clear();
    // The application still runs on the device: launching again joins it.
    connectAndLaunch();
    EXPECT_TRUE(delegate->has("app joined"));
    // The receiver still counts one launch, while the channel has now connected twice.
    EXPECT_EQ(receiver->launchCount(), 1u);
    EXPECT_EQ(channel->connects, 2);
}

TEST_F(DeviceManagerTest, TheApplicationEndingOnTheDeviceIsReported) {
    connectAndLaunch();
    receiver->endApplication();
    ASSERT_TRUE(deviceManagerWait([&] { return delegate->has("app gone"); })) << ::testing::PrintToString(delegate->events);
    EXPECT_FALSE(manager->isConnectedToApplication());
    // The application ended, but the device connection stays up.
    EXPECT_TRUE(manager->isConnected());
}

TEST_F(DeviceManagerTest, RefusesADeviceWhoseCertificateIsNotThePinnedOne) {
    auto device = receiver->device();
    // Same host and port, but a pinned fingerprint that differs from the receiver's certificate,
    // so the connect fails with kCastErrorCertificateMismatch.
    auto impostor = std::make_shared<Device>(device->deviceID(), "Impostor", "", device->host(), device->port(), std::string(64, '0'));
    auto other = DeviceManager::make(impostor, "com.nqv.nqvqx");
    other->setDelegate(delegate);
    other->connect();
    ASSERT_TRUE(deviceManagerWait([&] { return delegate->has("failed"); }));
    EXPECT_EQ(delegate->lastError->code, kCastErrorCertificateMismatch);
}

TEST_F(DeviceManagerTest, NothingListeningIsAConnectFailure) {
    auto device = receiver->device();
    // The receiver is stopped before connect, so nothing accepts the connection.
    receiver->stop();
    manager->connect();
    ASSERT_TRUE(deviceManagerWait([&] { return delegate->has("failed"); }));
    EXPECT_EQ(delegate->lastError->code, kCastErrorConnectFailed);
}

TEST_F(DeviceManagerTest, LoadsAndControlsMediaOnTheMediaNamespace) {
    auto media = std::make_shared<MediaControlChannel>();
    auto mediaDelegate = std::make_shared<DeviceManagerTestMedia>();
    media->setDelegate(mediaDelegate);
    manager->addChannel(media);
    // Not connected: nothing can be sent.
    EXPECT_EQ(media->pause(), kInvalidRequestID);
    connectAndLaunch();
    MediaInformation info;
    info.contentID = "TK1";
    info.contentType = "video/mp4";
    info.metadata.metadataType = kMediaMetadataTypeMovie;
    info.metadata.setString(kMetadataKeyTitle, "A Title");
    // The custom data carries a start position of 30, which the check on approximateStreamPosition
    // expects to see reflected after loading.
    ASSERT_NE(media->loadMedia(info, true, 0, {{"featureTkey", "TK1"}, {"deviceId", "D"}, {"position", 30}}), kInvalidRequestID);
    ASSERT_TRUE(deviceManagerWait([&] { return !mediaDelegate->events.empty(); }));
    EXPECT_EQ(mediaDelegate->events.front(), "loaded");
    EXPECT_EQ(media->mediaStatus()->playerState, "PLAYING");
    EXPECT_GE(media->approximateStreamPosition(), 30.0);
    const auto pause = media->pause();
    ASSERT_TRUE(deviceManagerWait([&] { return mediaDelegate->events.size() == 2; }));
    // Completion reports carry the request ID that pause returned.
    EXPECT_EQ(mediaDelegate->events.back(), "done " + std::to_string(pause));
    const auto seek = media->seekToTimeInterval(100);
    ASSERT_TRUE(deviceManagerWait([&] { return mediaDelegate->events.size() == 3; }));
    EXPECT_EQ(mediaDelegate->events.back(), "done " + std::to_string(seek));
    // Once the seek completes, the position is exactly the target.
    EXPECT_DOUBLE_EQ(media->approximateStreamPosition(), 100.0);
    // The receiver now refuses loads, which reaches the delegate as a load failure.
    receiver->setRefusesLoads(true);
    media->loadMedia(info, true, 0, {{"featureTkey", "TK1"}, {"deviceId", "D"}});
    ASSERT_TRUE(deviceManagerWait([&] { return mediaDelegate->events.size() == 4; }));
    EXPECT_EQ(mediaDelegate->events.back(), "load failed");
}

}  // namespace
