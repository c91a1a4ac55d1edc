// The launch sequence: its order, the campaign of the launch URL, the audio category, crash
// reporting only with a configured identifier, and the provider list before the automatic sign-in
// (tried once more when the network comes back after a failed provider list).

#include <gtest/gtest.h>

#include "App/AppDelegate.hpp"
#include "Classes/Chromecast/ChromecastManager.hpp"
#include "Classes/Context/ApplicationContext.hpp"
#include "Classes/Metrics/NQVMetrics.hpp"
#include "Classes/ViewControllers/RootViewController.hpp"
#include "Platform/AV/AudioSession.hpp"
#include "Platform/Analytics/AnalyticsTracker.hpp"
#include "Platform/Foundation/CrashReporter.hpp"
#include "Platform/Net/Reachability.hpp"
#include "Tests/Classes/ViewControllers/ShellHarness.hpp"

namespace nqv {
namespace {

struct LaunchFixture {
    testing::FreshProcess process;
    testing::StandInFixture standIn;
    platform::VirtualTimeScope clock;
    std::shared_ptr<AppDelegate> delegate = std::make_shared<AppDelegate>();

    LaunchFixture() {
        platform::av::AudioSession::shared().resetForTesting();
        platform::CrashReporter::shared().resetForTesting();
    }
    ~LaunchFixture() {
        platform::ui::Application::shared().resetForTesting();
        platform::net::Reachability::shared().setForcedStatus(std::nullopt);
        platform::CrashReporter::shared().resetForTesting();
        delegate.reset();
        platform::RunLoop::main().runUntilIdle();
    }
    void launch(nlohmann::json options = nlohmann::json::object()) {
        auto& application = platform::ui::Application::shared();
        application.setDelegate(delegate);
        application.launch(options);
        testing::settleShell();
    }
};

TEST(AppDelegate, LaunchesInOrderAndSignsInOnlyAfterTheProviderList) {
    LaunchFixture f;
    f.launch();
    const std::vector<std::string> expected{"crashReporter", "audioSession", "window",  "context",    "chromecast",
                                            "campaign",      "configuration", "root",   "visible",    "stylesheet",
                                            "providers",     "autoLogin"};
    EXPECT_EQ(f.delegate->launchSteps(), expected);
    EXPECT_EQ(platform::av::AudioSession::shared().category(), platform::av::kAudioSessionCategoryPlayback);
    // The context and the cast manager know each other; the root sees the manager.
    ASSERT_NE(f.delegate->context()->chromecast(), nullptr);
    EXPECT_EQ(f.delegate->context()->chromecast()->context(), f.delegate->context());
    EXPECT_EQ(f.delegate->rootViewController()->context(), f.delegate->context());
    EXPECT_TRUE(f.delegate->window()->isKeyWindow());
    EXPECT_EQ(platform::ui::Application::shared().rootViewController(*f.delegate->window()), f.delegate->rootViewController());
    EXPECT_EQ(f.delegate->window()->styleMode(), platform::ui::StyleMode::Normal);
    // The default section fills the root.
    EXPECT_EQ(f.delegate->rootViewController()->viewControllers().size(), 1u);
    // No crash-report identifier in the configuration: crash reporting is off.
    EXPECT_FALSE(platform::CrashReporter::shared().isEnabled());
}

TEST(AppDelegate, TheLaunchURLsCampaignGoesToTheAnalyticsFacade) {
    LaunchFixture f;
    platform::analytics::AnalyticsTracker::shared().clearTrackedStates();
    f.launch({{AppDelegate::kLaunchOptionsURLKey, "nqvqx://open?camp=SPRING24"}});
    // The home's page view, the first one, carries the campaign and uses it up.
    std::vector<std::string> campaigns;
    for (const auto& state : platform::analytics::AnalyticsTracker::shared().trackedStates()) {
        if (state.contextData.contains(kCampaignValueKey)) campaigns.push_back(state.contextData[kCampaignValueKey].get<std::string>());
    }
    EXPECT_EQ(campaigns, std::vector<std::string>{"SPRING24"});
    EXPECT_EQ(f.delegate->context()->metrics()->campaignId(), std::nullopt);
}

TEST(AppDelegate, AFailedProviderListIsTriedOnceMoreWhenTheNetworkComesBack) {
    LaunchFixture f;
    testing::StandInFixture::server().failRoute("GET", "/qx/NQV/affiliate/errordefinitions");
    f.launch();
    auto steps = f.delegate->launchSteps();
    EXPECT_EQ(steps.back(), "providers") << "no automatic sign-in without the provider list";

    testing::StandInFixture::server().clearRoutes();
    auto& reachability = platform::net::Reachability::shared();
    reachability.setForcedStatus(platform::net::ReachabilityStatus::NotReachable);
    testing::settleShell();
    EXPECT_EQ(f.delegate->launchSteps().back(), "providers");
    reachability.setForcedStatus(platform::net::ReachabilityStatus::ReachableViaWiFi);
    testing::settleShell();
    EXPECT_EQ(f.delegate->launchSteps().back(), "autoLogin");
}

}  // namespace
}  // namespace nqv
