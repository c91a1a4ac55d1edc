// One device identity: with the device class set to tablet in the settings, the service calls,
// the configuration, the layout metrics and analytics all see a tablet.

#include <gtest/gtest.h>

#include "Classes/Views/UIView+NQVLayout.hpp"
#include "Classes/Configuration/AppConfiguration.hpp"
#include "Classes/DataModels/WEVNavigationMenuItem.hpp"
#include "Classes/DataLayer/QXCatalog.hpp"
#include "Classes/Metrics/NQVMetrics.hpp"
#include "Platform/Analytics/AnalyticsTracker.hpp"
#include "Platform/UIKit/Device.hpp"
#include "Tests/Classes/Utils/FreshProcess.hpp"
#include "Tests/Support/ScopedDevice.hpp"
#include "Tests/Support/Settle.hpp"
#include "Tests/Support/StandInFixture.hpp"

namespace nqv {
namespace {

// The device class is read from the environment only while fromSettings runs and is removed right
// after, so every later check sees the tablet only through what that call captured.
TEST(DeviceIdentity, ATabletSettingIsSeenByServiceCallsLayoutMetricsAndAnalytics) {
    testing::FreshProcess process;
    testing::StandInFixture standIn;
    ::setenv("NQVQX_DEVICE_CLASS", "tablet", 1);
    // What the application does once at start.
    auto device = testing::ScopedDevice::fromSettings();
    ::unsetenv("NQVQX_DEVICE_CLASS");
    // Analytics is reset here and again at the end, so the context data read below holds nothing
    // from earlier tests and this test leaves nothing behind.
    platform::analytics::AnalyticsTracker::shared().resetForTesting();

    auto catalog = std::make_shared<QXCatalog>();
    auto result = testing::settle(catalog->loadBundle("B20"));
    ASSERT_TRUE(result.isSettled);
    EXPECT_EQ(result.error, nullptr);
    auto requests = testing::StandInFixture::server().requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_NE(requests[0].query.find("deviceCode=IPAD"), std::string::npos) << requests[0].query;
    EXPECT_EQ(AppConfiguration::rootNavigationItem()->url()->absoluteString(), "mock:RootNav-iPad.json");

    auto screen = platform::ui::Screen::main().bounds().size;
    // The main screen's bounds have to classify as iPad, which shows the device identity reaches
    // the screen size as well as the service calls.
    EXPECT_EQ(NQVLayout::deviceClassForScreenSize(screen), NQVDeviceClass::IPad);
    NQVLayout::initializeForScreenBounds(screen);
    // A gutter of 60 and a left menu margin of 21 are the values expected once layout is
    // initialised with the tablet bounds.
    EXPECT_EQ(NQVLayout::collectionViewRightSideGutterWidth(), 60);
    EXPECT_EQ(NQVLayout::menuMarginLeft(), 21);

    auto data = NQVMetrics::make({})->sharedContextData();
    EXPECT_EQ(data.at("Device"), "iPad");
    EXPECT_EQ(data.at("DeviceDetail"), "iPad");
    EXPECT_EQ(data.at("ScreenOrientation"), "Landscape");
    platform::analytics::AnalyticsTracker::shared().resetForTesting();
    // Layout is put back to 375 by 667 bounds so tests that follow in the same process do not
    // inherit tablet metrics.
    NQVLayout::initializeForScreenBounds({375, 667});
}

}  // namespace
}  // namespace nqv
