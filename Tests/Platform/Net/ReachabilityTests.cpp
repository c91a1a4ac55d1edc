/*
 * Tests how a reachability status is forced by a setting name or the environment, derived from
 * network interfaces, and reported to observers of the shared monitor. The observer test drives
 * the main run loop until reports arrive. It checks that repeating the same forced state gives one
 * report, that a second subscriber hears the same sequence, and that reports reach the first
 * subscriber on the main thread.
 */
#include "Platform/Net/Reachability.hpp"

#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

#include "Platform/Dispatch/RunLoop.hpp"

namespace platform::net {
namespace {

TEST(ReachabilityTests, SettingsThatForceAState) {
    EXPECT_EQ(Reachability::statusFromSetting("wifi"), ReachabilityStatus::ReachableViaWiFi);
    EXPECT_EQ(Reachability::statusFromSetting("cellular"), ReachabilityStatus::ReachableViaWWAN);
    EXPECT_EQ(Reachability::statusFromSetting("none"), ReachabilityStatus::NotReachable);
    // Names match case-sensitively, and an unknown or empty name forces nothing.
    EXPECT_FALSE(Reachability::statusFromSetting("WIFI"));
    EXPECT_FALSE(Reachability::statusFromSetting(""));
}

TEST(ReachabilityTests, TheEnvironmentForcesAStateFromTheStart) {
    // A fresh process, since the shared monitor reads the setting once when it is made.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("NQVQX_REACHABILITY", "cellular", 1);
            auto forced = Reachability::shared().forcedStatus();
            std::exit(forced == ReachabilityStatus::ReachableViaWWAN ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(ReachabilityTests, InterfacesGiveWiFiOrNothing) {
    // Without a forced state, interface inspection yields only WiFi or not reachable, never
    // cellular.
    auto status = Reachability::statusOfInterfaces();
    EXPECT_TRUE(status == ReachabilityStatus::ReachableViaWiFi || status == ReachabilityStatus::NotReachable);
}

TEST(ReachabilityTests, AForcedStateIsReportedOnTheMainQueueAtEveryChange) {
    auto& monitor = Reachability::shared();
    std::vector<ReachabilityStatus> reports;
    std::vector<bool> onMainThread;
    auto subscription = monitor.status().observe([&](ReachabilityStatus status) {
        reports.push_back(status);
        onMainThread.push_back(platform::isMainThread());
    });
    // Any number of subscribers: a second one hears the same reports.
    std::vector<ReachabilityStatus> secondReports;
    auto secondSubscription =
        monitor.status().observe([&](ReachabilityStatus status) { secondReports.push_back(status); });
    // Observing may deliver a report at once. Clearing here keeps only the reports caused by the
    // changes below.
    reports.clear();
    secondReports.clear();
    monitor.setForcedStatus(ReachabilityStatus::ReachableViaWWAN);
    monitor.startMonitoring();
    RunLoop::main().runUntil([&] { return !reports.empty(); });
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), ReachabilityStatus::ReachableViaWWAN);
    EXPECT_EQ(monitor.networkReachabilityStatus(), ReachabilityStatus::ReachableViaWWAN);

    reports.clear();
    monitor.setForcedStatus(ReachabilityStatus::NotReachable);
    // The repeated NotReachable must produce a single report, as the expected list below shows.
    monitor.setForcedStatus(ReachabilityStatus::NotReachable);
    monitor.setForcedStatus(ReachabilityStatus::Unknown);
    RunLoop::main().runUntil([&] { return reports.size() >= 2; });
    EXPECT_EQ(reports, (std::vector<ReachabilityStatus>{ReachabilityStatus::NotReachable, ReachabilityStatus::Unknown}));
    // This list was not cleared after the first change, so it holds all three reports in order.
    EXPECT_EQ(secondReports, (std::vector<ReachabilityStatus>{ReachabilityStatus::ReachableViaWWAN,
                                                              ReachabilityStatus::NotReachable,
                                                              ReachabilityStatus::Unknown}));
    for (bool main : onMainThread) EXPECT_TRUE(main);

    subscription.dispose();
    secondSubscription.dispose();
    // Clearing the forced state and draining the main queue keeps this test's state out of later
    // tests on the shared monitor.
    monitor.setForcedStatus(std::nullopt);
    RunLoop::main().runUntilIdle();
}

}  // namespace
}  // namespace platform::net
