// The hardware volume buttons while captured: presses reach the delegate as up or down, the system
// volume goes back to the reference, the ends of the scale, the application's active state, and
// the cast manager stepping the device volume from them.
#include <gtest/gtest.h>

#include "Classes/Chromecast/ChromecastManager.hpp"
#include "Classes/Chromecast/VolumeChangeController.hpp"
#include "Platform/AV/AudioSession.hpp"
#include "Platform/AV/SystemVolume.hpp"
#include "Platform/Dispatch/RunLoop.hpp"
#include "Platform/Reactive/ApplicationNotifications.hpp"
#include "Platform/UIKit/Window.hpp"
#include "Tests/Support/Settle.hpp"
#include "Tools/StandIn/CastReceiverStandIn.hpp"

namespace nqv {
namespace {

using platform::av::SystemVolume;

// Records each reported press as "+" or "-", in the order they arrive.
class VolumePressRecorder : public VolumeChangeControllerDelegate {
public:
    void didChangeVolumeUp() override { presses += "+"; }
    void didChangeVolumeDown() override { presses += "-"; }
    std::string presses;
};

class VolumeChangeControllerTest : public ::testing::Test {
protected:
    // The shared system volume and audio session are reset so no state carries over between tests;
    // the delegate is set before any capture.
    void SetUp() override {
        SystemVolume::shared().resetForTesting();
        platform::av::AudioSession::shared().resetForTesting();
        controller = VolumeChangeController::make();
        controller->setDelegate(recorder);
    }
    void TearDown() override {
        controller.reset();
        SystemVolume::shared().resetForTesting();
        platform::av::AudioSession::shared().resetForTesting();
    }
    // Presses with the re-enabling delay let pass after each, as a person would.
    void press(const std::string& buttons) {
        // Each press is followed by the re-enabling delay on the virtual clock.
        for (char button : buttons) {
            SystemVolume::shared().press(button == '+' ? SystemVolume::Button::Up : SystemVolume::Button::Down);
            time.advance(VolumeChangeController::kNotificationDelay);
        }
    }

    platform::VirtualTimeScope time;
    std::shared_ptr<VolumePressRecorder> recorder = std::make_shared<VolumePressRecorder>();
    std::shared_ptr<VolumeChangeController> controller;
};

TEST_F(VolumeChangeControllerTest, PressesReachTheDelegateAndTheSystemVolumeGoesBack) {
    // Capturing activates the audio session and creates a volume view; changes are observed only
    // about 0.1 after the capture, not yet at 0.05 but by 0.11.
    controller->captureVolumeButtons();
    EXPECT_TRUE(platform::av::AudioSession::shared().isActive());
    EXPECT_NE(controller->volumeView(), nullptr);
    EXPECT_FALSE(controller->observesVolumeChanges()) << "only 0.1 s after the capture";
    time.advance(0.05);
    EXPECT_FALSE(controller->observesVolumeChanges());
    time.advance(0.06);
    EXPECT_TRUE(controller->observesVolumeChanges());

    press("++-");
    EXPECT_EQ(recorder->presses, "++-");
    // Each press sets the system volume back to the reference, so after three presses it reads 0.5
    // again.
    EXPECT_FLOAT_EQ(SystemVolume::shared().volume(), 0.5f);

    // Releasing deactivates the session and removes the view; a later press is not reported and
    // moves the system volume by one button step.
    controller->releaseVolumeButtons();
    EXPECT_FALSE(platform::av::AudioSession::shared().isActive());
    EXPECT_EQ(controller->volumeView(), nullptr);
    press("+");
    EXPECT_EQ(recorder->presses, "++-");
    EXPECT_FLOAT_EQ(SystemVolume::shared().volume(), 0.5f + SystemVolume::kButtonStep);
}

TEST_F(VolumeChangeControllerTest, AtTheEndsOfTheScaleTheReferenceMovesInside) {
    struct Case {
        float systemVolume;
        float reference;
        std::string presses;
        std::string heard;
    };
    // At full volume the reference becomes 0.95 and at zero 0.05, so presses toward the end still
    // register; a volume in between, here 0.3, is kept as the reference.
    const std::vector<Case> cases = {
        // At the top a press up changes nothing; the first press down puts the system at 0.95.
        {1.0f, 0.95f, "+-+-", "-+-"},
        {0.0f, 0.05f, "-+-+", "+-+"},
        {0.3f, 0.3f, "+-", "+-"},
    };
    for (const auto& c : cases) {
        recorder->presses.clear();
        // The volume is set before capturing because capture takes its reference from the current
        // system volume.
        SystemVolume::shared().setVolume(c.systemVolume);
        controller->captureVolumeButtons();
        // Waits for observation to start, or the first press would be missed.
        time.advance(VolumeChangeController::kNotificationDelay);
        EXPECT_FLOAT_EQ(controller->initialVolume(), c.reference) << c.systemVolume;
        press(c.presses);
        EXPECT_EQ(recorder->presses, c.heard) << c.systemVolume;
        controller->releaseVolumeButtons();
    }
}

TEST_F(VolumeChangeControllerTest, ACaptureTwiceOrAReleaseTwiceDoesNothingTheSecondTime) {
    // A second capture keeps the same volume view rather than making a new one.
    controller->captureVolumeButtons();
    auto view = controller->volumeView();
    controller->captureVolumeButtons();
    EXPECT_EQ(controller->volumeView(), view);
    controller->releaseVolumeButtons();
    controller->releaseVolumeButtons();
    EXPECT_FALSE(controller->capturedVolumeButtons());
    // The re-enabling due after the release does not bring the observation back.
    time.advance(1);
    EXPECT_FALSE(controller->observesVolumeChanges());
}

TEST_F(VolumeChangeControllerTest, ResigningActiveReleasesAndBecomingActiveCapturesAfresh) {
    // The application notices are posted on the default center, which the controller observes
    // while it is captured.
    auto& center = platform::NotificationCenter::defaultCenter();
    controller->captureVolumeButtons();
    time.advance(0.1);
    // Resigning active releases the buttons, marks the app inactive, removes the view and
    // deactivates the session.
    center.post(platform::kApplicationWillResignActiveNotification);
    EXPECT_FALSE(controller->capturedVolumeButtons());
    EXPECT_FALSE(controller->isAppActive());
    EXPECT_EQ(controller->volumeView(), nullptr);
    EXPECT_FALSE(platform::av::AudioSession::shared().isActive());

    // A release while paused changes nothing; becoming active captures with the volume of then.
    controller->releaseVolumeButtons();
    // The volume set while inactive becomes the new reference on the next capture.
    SystemVolume::shared().setVolume(0.25f);
    center.post(platform::kApplicationDidBecomeActiveNotification);
    EXPECT_TRUE(controller->capturedVolumeButtons());
    EXPECT_TRUE(controller->isAppActive());
    EXPECT_FLOAT_EQ(controller->initialVolume(), 0.25f);
    // After the new capture, observation again starts only after the delay.
    time.advance(0.1);
    press("-");
    EXPECT_EQ(recorder->presses, "-");

    controller->releaseVolumeButtons();
    // After a release while active, becoming active again does not capture.
    center.post(platform::kApplicationDidBecomeActiveNotification);
    EXPECT_FALSE(controller->capturedVolumeButtons()) << "released while active: the notices are no longer observed";
}

TEST(ChromecastManagerVolumeButtons, ThePressesOfAConnectionStepTheDeviceVolume) {
    // Uses its own clock and receiver without the fixture, and connects to the receiver's device
    // directly.
    platform::VirtualTimeScope time;
    SystemVolume::shared().resetForTesting();
    standin::CastReceiverStandIn::Options options;
    options.applicationIDs = {kNQVChromecastID};
    standin::CastReceiverStandIn receiver(options);
    ASSERT_TRUE(receiver.start());
    auto manager = ChromecastManager::make();
    auto connected = testing::settle(manager->connectToDevice(receiver.device()));
    ASSERT_FALSE(connected.error);
    // Connecting captures the volume buttons on the manager's controller.
    EXPECT_TRUE(manager->volumeChangeController()->capturedVolumeButtons());
    // Waits until the manager reads the device volume of 0.5.
    ASSERT_TRUE(testing::runUntil([&] { return std::abs(manager->volume() - 0.5f) < 1e-4; }, 10));
    // Observation starts only after the delay, so the press below is seen.
    time.advance(VolumeChangeController::kNotificationDelay);

    // One press up steps the device from 0.5 to 0.6 while the system volume stays at 0.5.
    SystemVolume::shared().press(SystemVolume::Button::Up);
    ASSERT_TRUE(testing::runUntil([&] { return std::abs(receiver.volume() - 0.6f) < 1e-4; }, 10));
    EXPECT_FLOAT_EQ(SystemVolume::shared().volume(), 0.5f) << "the phone's own volume stays";

    manager->disconnect();
    // Disconnecting releases the buttons.
    EXPECT_FALSE(manager->volumeChangeController()->capturedVolumeButtons());
    manager.reset();
    receiver.stop();
    // Runs callbacks posted during teardown before the shared volume is reset.
    platform::RunLoop::main().runUntilIdle();
    SystemVolume::shared().resetForTesting();
}

}  // namespace
}  // namespace nqv
