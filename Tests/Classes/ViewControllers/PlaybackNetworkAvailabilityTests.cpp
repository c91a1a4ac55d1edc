// The network check before local playback: the network state and the two settings decide
// between going on, a refusal with its alert, and the cellular warning, which answers only for
// its own request.

#include <gtest/gtest.h>

#include "Categories/NSError+NQV.hpp"
#include "Classes/Configuration/AppConfiguration.hpp"
#include "Classes/NQVNetworking/NQVNetworking.hpp"
#include "Classes/ViewControllers/PlaybackNetworkAvailability.hpp"
#include "Platform/Dispatch/RunLoop.hpp"
#include "Platform/Foundation/UserDefaults.hpp"
#include "Platform/Net/Reachability.hpp"
#include "Platform/UIKit/AlertCenter.hpp"
#include "Platform/UIKit/Animated.hpp"
#include "Platform/UIKit/AlertView.hpp"
#include "Tests/Classes/Utils/FreshProcess.hpp"

namespace nqv {
namespace {

using platform::net::Reachability;
using platform::net::ReachabilityStatus;
using platform::ui::AlertCenter;

// Fixture that forces a reachability status and writes the two playback settings, then reads back
// the state of the promise from validatePlaybackNetworkEnvironment and the text of whichever alert
// is on screen.
class PlaybackNetworkAvailabilityTest : public ::testing::Test {
protected:
    // Clears alerts before each test, so alertText and count see only what the test itself shows.
    void SetUp() override { AlertCenter::shared().resetForTesting(); }
    // Drops the forced status first, so later tests read real reachability again. It then drains
    // the main run loop, so callbacks the test queued run before the alerts are cleared.
    void TearDown() override {
        Reachability::shared().setForcedStatus(std::nullopt);
        platform::RunLoop::main().runUntilIdle();
        AlertCenter::shared().resetForTesting();
    }
    // The forced status is awaited, with 5 as the runUntil limit, because the check would
    // otherwise read the previous status. The loop is then drained, so observers of the change
    // have run. The settings are written last; the check reads both of them.
    void network(ReachabilityStatus status, bool wifiOnly, bool warning) {
        NQVNetworking::hasConnection();
        Reachability::shared().setForcedStatus(status);
        platform::RunLoop::main().runUntil([status] { return Reachability::shared().status().value() == status; }, 5);
        platform::RunLoop::main().runUntilIdle();
        auto& defaults = platform::UserDefaults::standard();
        defaults.setBool(kSettingsKeyVideoPlaybackWifiOnly, wifiOnly);
        defaults.setBool(kSettingsKeyVideoCellularPlaybackWarning, warning);
    }
    // 'F' fulfilled, 'R' rejected, 'P' pending.
    static char outcome(const Promise<None>& promise) {
        // Drains the run loop first, so a promise settled asynchronously already reports its
        // state. A check still waiting for an alert answer stays pending and maps to 'P'.
        platform::RunLoop::main().runUntilIdle();
        // Any state other than Fulfilled or Rejected counts as pending.
        switch (promise.promiseState()) {
            case NQVPromise::Fulfilled: return 'F';
            case NQVPromise::Rejected: return 'R';
            default: return 'P';
        }
    }
    // Gives "title | message" of the visible alert, or "" when none is shown, so table rows can
    // expect no alert.
    static std::string alertText() {
        auto alert = AlertCenter::shared().visibleAlert();
        return alert ? alert->title() + " | " + alert->message() : "";
    }

    // Built before SetUp and destroyed after TearDown, so it spans each whole test.
    testing::FreshProcess process;
};

// No network refuses with noNetwork whatever the settings. WWAN or Unknown with WiFi-only on
// refuses with the wifiOnly text, even when the warning is on. Otherwise WWAN with the warning on
// leaves the check pending with the warning alert. WiFi, Unknown without WiFi-only, and WWAN with
// both settings off go straight on.
TEST_F(PlaybackNetworkAvailabilityTest, TheNetworkAndTheSettingsDecide) {
    const std::string noNetwork = "OOPS | Can't play video - you have no network connection";
    const std::string wifiOnly =
        "OOPS | You have chosen to not allow video playback unless you are on a network WiFi network. You can change "
        "this in Settings.";
    const std::string warning =
        "WARNING | You prefer to not allow video playback unless you are on a network WiFi network (you can change "
        "this in Settings). \n\nWould you like to play this video anyway?";
    struct Case {
        ReachabilityStatus status;
        bool wifiOnly, warning;
        char outcome;
        std::string alert;
    };
    for (const auto& test : std::vector<Case>{
             {ReachabilityStatus::NotReachable, false, false, 'R', noNetwork},
             {ReachabilityStatus::NotReachable, true, true, 'R', noNetwork},
             {ReachabilityStatus::ReachableViaWWAN, true, true, 'R', wifiOnly},
             {ReachabilityStatus::ReachableViaWiFi, true, true, 'F', ""},
             {ReachabilityStatus::Unknown, true, false, 'R', wifiOnly},
             {ReachabilityStatus::Unknown, false, true, 'F', ""},
             {ReachabilityStatus::ReachableViaWWAN, false, false, 'F', ""},
             {ReachabilityStatus::ReachableViaWWAN, false, true, 'P', warning}}) {
        // Each row starts with no alert, so a refusal alert left from the previous row is not read
        // as this row's.
        AlertCenter::shared().resetForTesting();
        network(test.status, test.wifiOnly, test.warning);
        auto check = PlaybackNetworkAvailability::validatePlaybackNetworkEnvironment();
        // The streamed status and flags name the failing row.
        EXPECT_EQ(outcome(check), test.outcome) << int(test.status) << test.wifiOnly << test.warning;
        EXPECT_EQ(alertText(), test.alert) << int(test.status) << test.wifiOnly << test.warning;
    }
}

// The two refusals differ by error domain: no network versus WiFi-only on cellular.
TEST_F(PlaybackNetworkAvailabilityTest, RefusalsCarryTheirOwnDomains) {
    network(ReachabilityStatus::NotReachable, false, false);
    platform::ErrorPtr error;
    // The failure handler only records the error; the drain on the next line lets it run.
    PlaybackNetworkAvailability::validatePlaybackNetworkEnvironment().fail([&](const platform::ErrorPtr& e) { error = e; });
    platform::RunLoop::main().runUntilIdle();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->domain, kErrorNoConnectionDomain);
    // error still holds the first refusal here, so this row passes only if the second check
    // overwrites it with the WiFi-only domain.
    network(ReachabilityStatus::ReachableViaWWAN, true, false);
    PlaybackNetworkAvailability::validatePlaybackNetworkEnvironment().fail([&](const platform::ErrorPtr& e) { error = e; });
    platform::RunLoop::main().runUntilIdle();
    EXPECT_EQ(error->domain, kErrorWifiOnlyDomain);
}

TEST_F(PlaybackNetworkAvailabilityTest, EachWarningAnswersForItsOwnRequest) {
    network(ReachabilityStatus::ReachableViaWWAN, false, true);
    auto first = PlaybackNetworkAvailability::validatePlaybackNetworkEnvironment();
    // Taken before the second call, so this is the first request's warning.
    auto firstAlert = AlertCenter::shared().visibleAlert();
    auto second = PlaybackNetworkAvailability::validatePlaybackNetworkEnvironment();
    // Starting a new check while one waits on its warning rejects the waiting one.
    EXPECT_EQ(outcome(first), 'R') << "a newer check cancels the waiting one";
    EXPECT_EQ(outcome(second), 'P');

    // The older alert, still on screen, answers only for its own (already cancelled) request.
    ASSERT_TRUE(firstAlert && firstAlert->delegate());
    // Goes through the old alert's own delegate and dismissal, so the tap is tied to that alert
    // rather than to whichever alert is on top.
    firstAlert->delegate()->clickedButtonAtIndex(*firstAlert, firstAlert->firstOtherButtonIndex());
    firstAlert->dismissWithClickedButtonIndex(firstAlert->firstOtherButtonIndex(), platform::ui::Animated::No);
    platform::RunLoop::main().runUntilIdle();
    // The old alert's answer must not settle the newer request.
    EXPECT_EQ(outcome(second), 'P');

    // YES on the remaining warning lets the second request go on.
    AlertCenter::shared().tapButton("YES");
    EXPECT_EQ(outcome(second), 'F');

    // A confirmed warning is not remembered; a new check shows the warning again.
    auto third = PlaybackNetworkAvailability::validatePlaybackNetworkEnvironment();
    EXPECT_EQ(outcome(third), 'P') << "every request asks again";
    platform::ErrorPtr error;
    // The handler is attached before the answer, so it catches the rejection.
    third.fail([&](const platform::ErrorPtr& e) { error = e; });
    AlertCenter::shared().tapButton("CANCEL");
    EXPECT_EQ(outcome(third), 'R');
    // CANCEL rejects with an error that nqv_wasCanceled recognises, and no further alert follows
    // it.
    EXPECT_TRUE(nqv_wasCanceled(error));
    EXPECT_EQ(AlertCenter::shared().count(), 0u) << "no alert after a cancel";
}

}  // namespace
}  // namespace nqv
