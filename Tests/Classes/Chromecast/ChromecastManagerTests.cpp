// The cast manager, its connection and channels against the receiver stand-in over TLS on
// loopback, on the run loop's virtual clock (the receiver's stream position moves with it).
#include <gtest/gtest.h>

#include "Classes/Chromecast/ChromecastManager.hpp"
#include "Classes/Chromecast/ChromecastMediaDataModel.hpp"
#include "Classes/QXResponses/QXCatalogAssetResponses.hpp"
#include "Platform/Dispatch/RunLoop.hpp"
#include "Tests/Support/Settle.hpp"
#include "Tools/StandIn/CastReceiverStandIn.hpp"

namespace nqv {
namespace {

using standin::CastReceiverStandIn;

// Pumps the main run loop until the condition holds or the limit of 10 passed to runUntil is
// reached, and returns whether it held.
bool castManagerWait(const std::function<bool()>& condition) { return platform::RunLoop::main().runUntil(condition, 10); }

class ChromecastManagerTest : public ::testing::Test {
protected:
    // Starts a receiver that accepts only the production application ID, makes it the only
    // configured device, and waits until the manager reports devices available, which the tests
    // need before they scan or connect.
    void SetUp() override {
        CastReceiverStandIn::Options options;
        options.applicationIDs = {kNQVChromecastID};
        receiver = std::make_unique<CastReceiverStandIn>(options);
        ASSERT_TRUE(receiver->start());
        platform::cast::setConfiguredDevices({receiver->device()});
        manager = ChromecastManager::make();
        ASSERT_TRUE(castManagerWait([&] { return manager->devicesAvailable().value(); }));
    }
    // Disconnects before releasing the manager and clears the devices before stopping the
    // receiver; the final runUntilIdle runs callbacks posted during teardown so none is left over
    // for the next test.
    void TearDown() override {
        manager->disconnect();
        manager.reset();
        platform::cast::setConfiguredDevices({});
        receiver->stop();
        platform::RunLoop::main().runUntilIdle();
    }
    // A connection counts as made only when the promise settled without an error and the state
    // then reports ready.
    void connect() {
        auto settled = testing::settle(manager->connectToDevice(receiver->device()));
        ASSERT_TRUE(settled.isSettled && !settled.error);
        ASSERT_TRUE(castManagerWait([&] { return manager->state().value().ready; }));
    }
    // The media carries its own device, "other-device", so the load test can tell that the custom
    // data uses the connected device instead.
    std::shared_ptr<ChromecastMediaDataModel> programme(const std::string& key = "FEATURE-M1") {
        QXAssetResponse asset;
        asset.TKey = key;
        asset.title = "The Programme";
        return ChromecastMediaDataModel::initWithQXAssetResponse(asset, nullptr, std::string("saml-value"),
                                                                 std::string("auth-value"),
                                                                 std::make_shared<ChromecastDevice>("other-device", "Other"));
    }

    // Virtual time moves only through advance, which makes the 15-second scan and the stream
    // positions exact.
    platform::VirtualTimeScope time;
    std::unique_ptr<CastReceiverStandIn> receiver;
    ChromecastManagerPtr manager;
};

// Only the exact strings "QA" and "Dev" choose their own IDs; anything else, including lower-case
// "dev" and the empty string, falls back to production.
TEST(ChromecastManagerTables, ApplicationIDsPerEnvironment) {
    EXPECT_EQ(ChromecastDeviceConnection::chromecastAppIDForEnvironment("Prod"), kNQVChromecastID);
    EXPECT_EQ(ChromecastDeviceConnection::chromecastAppIDForEnvironment("QA"), kNQVChromecastIDQA);
    EXPECT_EQ(ChromecastDeviceConnection::chromecastAppIDForEnvironment("Dev"), kNQVChromecastIDDev);
    EXPECT_EQ(ChromecastDeviceConnection::chromecastAppIDForEnvironment("dev"), kNQVChromecastID);
    EXPECT_EQ(ChromecastDeviceConnection::chromecastAppIDForEnvironment(""), kNQVChromecastID);
}

TEST(ChromecastManagerTables, VolumeSteps) {
    struct Case {
        float from;
        bool up;
        float to;
    };
    // Steps are 0.1, clamped to the range 0 to 1: 0.5 up gives 0.6, 0.95 up gives 1.0 rather than
    // 1.05, and 0.05 down gives 0.
    for (const auto& c : std::vector<Case>{{0.95f, true, 1.0f}, {0.05f, false, 0.0f}, {1.0f, true, 1.0f}, {0.5f, true, 0.6f}, {0.0f, false, 0.0f}})
        EXPECT_FLOAT_EQ(ChromecastManager::steppedVolume(c.from, c.up), c.to) << c.from << (c.up ? " up" : " down");
}

TEST(ChromecastManagerTables, ReceiverStates) {
    struct Case {
        std::optional<std::string> state;
        bool playing, ready, casting;
    };
    // Only the exact upper-case names are recognized: buffering counts as playing, ENDED and
    // APPLICATION_WAITING set ready without casting, and an unknown, lower-case or missing state
    // clears all three flags.
    const std::vector<Case> cases = {
        {"MEDIA_PAUSED", false, false, true},        {"MEDIA_PLAYING", true, false, true},   {"MEDIA_BUFFERING", true, false, true},
        {"MEDIA_ENDED", false, true, false},         {"MEDIA_ERROR", false, false, false},   {"APPLICATION_LOADING", false, false, false},
        {"APPLICATION_WAITING", false, true, false}, {"APPLICATION_ERROR", false, false, false}, {"media_playing", false, false, false},
        {std::nullopt, false, false, false},
    };
    // Every flag starts true, so each case shows which ones the state clears; the title must never
    // change.
    ChromecastStateDataModel start{.playing = true, .casting = true, .title = "kept", .ready = true};
    for (const auto& c : cases) {
        const auto updated = start.updatedWithPlayerState(c.state);
        EXPECT_EQ(updated.playing, c.playing) << c.state.value_or("(none)");
        EXPECT_EQ(updated.ready, c.ready) << c.state.value_or("(none)");
        EXPECT_EQ(updated.casting, c.casting) << c.state.value_or("(none)");
        EXPECT_EQ(updated.title, "kept");
    }
}

TEST_F(ChromecastManagerTest, AScanReplacesTheDevicesWithWhatItFoundAfterFifteenSeconds) {
    auto scan = manager->scan();
    bool done = false;
    std::vector<ChromecastDevicePtr> found;
    auto handle = scan.done([&](const std::vector<ChromecastDevicePtr>& devices) {
        found = devices;
        done = true;
    });

    // At 14.9 the scan has not finished; it completes once the clock reaches 15.
    time.advance(14.9);
    EXPECT_FALSE(done);
    time.advance(0.1);
    // The completion arrives through the run loop, so the loop is pumped after the clock reaches
    // 15.
    ASSERT_TRUE(castManagerWait([&] { return done; }));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->deviceID(), receiver->device()->deviceID());

    // The device leaves the network: the passive scan drops it, an empty scan says so too.
    platform::cast::setConfiguredDevices({});
    // Waits until the passive discovery has dropped the device, so the next scan starts with
    // nothing to find.
    ASSERT_TRUE(castManagerWait([&] { return !manager->devicesAvailable().value(); }));
    done = false;
    auto empty = manager->scan().done([&](const std::vector<ChromecastDevicePtr>& devices) {
        found = devices;
        done = true;
    });
    // An empty scan still completes after 15, with an empty list rather than an error.
    time.advance(15);
    ASSERT_TRUE(castManagerWait([&] { return done; }));
    EXPECT_TRUE(found.empty());
}

TEST_F(ChromecastManagerTest, ConnectsLaunchesAndAsksForTheAssetDetails) {
    std::vector<unsigned> statuses;
    // The statuses must be exactly 0, 1 and 2, in that order and with no repeats.
    auto observation = manager->connectionStatus().observe([&](const unsigned& status) { statuses.push_back(status); });
    connect();
    EXPECT_EQ(statuses, (std::vector<unsigned>{0, 1, 2}));
    EXPECT_EQ(manager->device()->deviceID(), receiver->device()->deviceID());
    EXPECT_EQ(receiver->runningApplicationID(), kNQVChromecastID);
    // Connecting sends exactly one custom message, an ASSET_DETAILS request.
    const auto messages = receiver->customMessagesReceived();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].starts_with(R"({"type":"ASSET_DETAILS","requestID":)")) << messages[0];
    EXPECT_TRUE(messages[0].ends_with("}"));
    // The message is compact JSON: it starts with "type" followed by "requestID" and contains no
    // spaces.
    EXPECT_EQ(messages[0].find(' '), std::string::npos);
}

TEST_F(ChromecastManagerTest, LoadsAProgrammeWithItsCustomDataAndControlsIt) {
    connect();
    // loadMedia returns nothing to wait on, so the test waits until the state shows playing and a
    // positive duration.
    manager->loadMedia(programme());
    ASSERT_TRUE(castManagerWait([&] { return manager->state().value().playing && manager->duration() > 0; }));
    const auto load = receiver->lastLoad();
    EXPECT_EQ(load["media"]["contentId"], "FEATURE-M1");
    EXPECT_EQ(load["media"]["contentType"], "video/mp4");
    EXPECT_EQ(load["media"]["metadata"]["title"], "The Programme");
    EXPECT_EQ(load["autoplay"], true);
    const auto& custom = load["customData"];
    // The customData deviceId is taken from the connected receiver, not from the media's
    // "other-device".
    EXPECT_EQ(custom["deviceId"], receiver->device()->deviceID()) << "the connected device, not the media's own";
    EXPECT_EQ(custom["saml"], "saml-value");
    EXPECT_EQ(custom["auth"], "auth-value");
    // A fresh load starts at position 0, not as a preview, with language "eng".
    EXPECT_EQ(custom["position"], 0);
    EXPECT_EQ(custom["isPreview"], false);
    EXPECT_EQ(custom["language"], "eng");
    EXPECT_TRUE(manager->state().value().casting);

    // The position follows the receiver on the run loop's clock.
    const double before = manager->normalizedPosition() * manager->duration();
    // Ten units of virtual time move both the manager's position and the receiver's stream by 10,
    // within 0.01.
    time.advance(10);
    EXPECT_NEAR(manager->normalizedPosition() * manager->duration(), before + 10, 0.01);
    EXPECT_NEAR(receiver->streamPosition(), before + 10, 0.01);

    manager->pause();
    ASSERT_TRUE(castManagerWait([&] { return !manager->state().value().playing; }));
    EXPECT_TRUE(manager->state().value().casting);
    manager->resume();
    ASSERT_TRUE(castManagerWait([&] { return manager->state().value().playing; }));
    // seekToPosition gives an optional promise, which is present while connected, so it can be
    // dereferenced here.
    auto seek = testing::settle(*manager->seekToPosition(600));
    EXPECT_FALSE(seek.error);
    EXPECT_NEAR(manager->normalizedPosition() * manager->duration(), 600, 0.01);
}

TEST_F(ChromecastManagerTest, SetsAndStepsTheDeviceVolume) {
    connect();
    manager->setVolume(0.95f);
    ASSERT_TRUE(castManagerWait([&] { return manager->volume() > 0.94f; }));
    manager->changeVolumeIncrease(true);
    ASSERT_TRUE(castManagerWait([&] { return manager->volume() == 1.0f; }));
    EXPECT_FLOAT_EQ(receiver->volume(), 1.0f);
}

TEST_F(ChromecastManagerTest, DisconnectingResetsTheStatusAndAReconnectWorks) {
    connect();
    manager->disconnect();
    EXPECT_EQ(manager->connectionStatus().value(), kChromecastStatusDisconnected);
    EXPECT_EQ(manager->device(), nullptr);
    // The state is reset to a default-constructed value.
    EXPECT_EQ(manager->state().value(), ChromecastStateDataModel{});
    // Without a connection the commands do nothing.
    EXPECT_FALSE(manager->seekToPosition(1));
    EXPECT_EQ(manager->normalizedPosition(), 0);
    connect();
    EXPECT_EQ(manager->connectionStatus().value(), kChromecastStatusConnected);
}

TEST_F(ChromecastManagerTest, ADeviceThatDropsTheConnectionResetsTheStatus) {
    connect();
    // The drop comes from the receiver's side, so the manager only learns of it asynchronously.
    receiver->dropConnections();
    ASSERT_TRUE(castManagerWait([&] { return manager->connectionStatus().value() == kChromecastStatusDisconnected; }));
    EXPECT_EQ(manager->device(), nullptr);
    EXPECT_FALSE(manager->state().value().ready);
}

TEST_F(ChromecastManagerTest, AFailedConnectionGoesBackToNotConnected) {
    auto device = receiver->device();
    // The receiver is stopped before the connection attempt, so it fails; the status must then go
    // back to disconnected.
    receiver->stop();
    auto settled = testing::settle(manager->connectToDevice(device));
    ASSERT_TRUE(settled.error);
    EXPECT_EQ(manager->connectionStatus().value(), kChromecastStatusDisconnected);
}

TEST_F(ChromecastManagerTest, ALoadWithoutAnAnswerTimesOutAndFreesTheNextLoad) {
    connect();
    // Uses the media channel directly to queue two loads while the receiver ignores loads.
    auto channel = manager->connection()->mediaControlChannel();
    receiver->setIgnoresLoads(true);
    platform::cast::MediaInformation media;
    media.contentID = "FEATURE-M1";
    const nlohmann::json custom = {{"featureTkey", "FEATURE-M1"}, {"deviceId", "D"}, {"auth", "secret"}};
    auto first = channel->loadMedia(media, true, 0, custom);
    auto second = channel->loadMedia(media, true, 0, custom);
    // Both loads are held as pending at the same time.
    EXPECT_EQ(channel->pendingLoadCount(), 2u);
    // Pumps the loop without advancing the clock; the ignored load is not counted by the receiver.
    testing::runUntil([] { return false; }, 0.2);
    EXPECT_EQ(receiver->loadCount(), 0u);
    receiver->setIgnoresLoads(false);
    // After the timeout the first load fails; the second then succeeds and is the only load
    // counted, which shows it waited for the first.
    time.advance(NQVMediaChannel::kLoadTimeout);
    auto failed = testing::settle(first);
    ASSERT_TRUE(failed.error);
    auto loaded = testing::settle(second);
    EXPECT_FALSE(loaded.error);
    EXPECT_EQ(receiver->loadCount(), 1u);
}

TEST_F(ChromecastManagerTest, ARefusedLoadsErrorCarriesNoSecrets) {
    connect();
    auto channel = manager->connection()->mediaControlChannel();
    // The channel is kept while the manager disconnects, so loads on it are refused.
    manager->disconnect();
    platform::cast::MediaInformation media;
    const nlohmann::json custom = {{"featureTkey", "F"}, {"deviceId", "D"}, {"auth", "a"}, {"saml", "s"}, {"userTkey", "u"}};
    auto refused = testing::settle(channel->loadMedia(media, true, 0, custom));
    ASSERT_TRUE(refused.error);
    EXPECT_EQ(refused.error->domain, kNQVMediaChannelErrorDomain);
    EXPECT_EQ(refused.error->code, 0);
    // Of the custom data, the error keeps only featureTkey and deviceId; auth, saml and userTkey
    // are dropped.
    EXPECT_EQ(refused.error->userInfo, (nlohmann::json{{"featureTkey", "F"}, {"deviceId", "D"}}));
    // Other commands on the disconnected channel fail with the same code 0.
    auto pause = testing::settle(channel->pause());
    ASSERT_TRUE(pause.error);
    EXPECT_EQ(pause.error->code, 0);
}

}  // namespace
}  // namespace nqv
