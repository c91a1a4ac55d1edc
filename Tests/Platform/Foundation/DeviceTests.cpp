// Device and ProcessInfo: the idiom setting, the vendor identifier and the launch arguments.

#include <cstdlib>

#include <gmock/gmock.h>

#include "Platform/Foundation/Device.hpp"
#include "Platform/Foundation/ProcessInfo.hpp"

namespace platform {
namespace {

// Matching ignores case ('PAD'), 'tablet' counts as a pad, and anything unrecognised, including
// empty text, falls back to phone.
TEST(Device, IdiomSettingTexts) {
    EXPECT_EQ(userInterfaceIdiomFromSetting("tablet"), UserInterfaceIdiom::Pad);
    EXPECT_EQ(userInterfaceIdiomFromSetting("PAD"), UserInterfaceIdiom::Pad);
    EXPECT_EQ(userInterfaceIdiomFromSetting("phone"), UserInterfaceIdiom::Phone);
    EXPECT_EQ(userInterfaceIdiomFromSetting(""), UserInterfaceIdiom::Phone);
    EXPECT_EQ(userInterfaceIdiomFromSetting("tv"), UserInterfaceIdiom::Phone);
}

// Device::current() is process-wide, so the test clears the variable and resets the identity
// before it ends.
TEST(Device, EnvironmentSettingAndExplicitIdentity) {
    auto& device = Device::current();
    ::setenv("NQVQX_DEVICE_CLASS", "tablet", 1);
    // The reset makes the identity follow the newly set environment variable.
    device.resetIdentityForTesting();
    // The setting names the whole identity, not just the idiom: a tablet has a tablet's screen.
    EXPECT_EQ(device.userInterfaceIdiom(), UserInterfaceIdiom::Pad);
    EXPECT_EQ(device.identity(), DeviceIdentity::tablet());
    // An explicit identity overrides the environment setting.
    device.setIdentity(DeviceIdentity::phone());
    EXPECT_EQ(device.userInterfaceIdiom(), UserInterfaceIdiom::Phone);
    ::unsetenv("NQVQX_DEVICE_CLASS");
    device.resetIdentityForTesting();
    // With the variable gone, the default identity is the phone.
    EXPECT_EQ(device.identity(), DeviceIdentity::phone());
}

TEST(Device, IdentitiesFromSettingsDocuments) {
    // Width and height come from the document; scale is not given, yet it comes out as 2.
    auto configured = DeviceIdentity::fromSettings({{"idiom", "tablet"}, {"width", 768}, {"height", 1024}});
    ASSERT_TRUE(configured.has_value());
    EXPECT_EQ(configured->idiom, UserInterfaceIdiom::Pad);
    EXPECT_EQ(configured->screenWidth, 768);
    EXPECT_EQ(configured->screenHeight, 1024);
    EXPECT_EQ(configured->scale, 2);
    // An unknown idiom, a width that is not a number, or a document that is not an object each
    // give no identity.
    EXPECT_FALSE(DeviceIdentity::fromSettings({{"idiom", "watch"}}).has_value());
    EXPECT_FALSE(DeviceIdentity::fromSettings({{"width", "wide"}}).has_value());
    EXPECT_FALSE(DeviceIdentity::fromSettings(nlohmann::json("phone")).has_value());
    EXPECT_EQ(DeviceIdentity::phone().systemMajorVersion(), 7);
    // An unspecified idiom keeps a phone's screen but is no phone.
    EXPECT_EQ(DeviceIdentity::forIdiom(UserInterfaceIdiom::Unspecified).idiom, UserInterfaceIdiom::Unspecified);
    EXPECT_EQ(DeviceIdentity::forIdiom(UserInterfaceIdiom::Unspecified).screenWidth, 375);
}

TEST(Device, VendorIdentifierIsStableWithinTheProcess) {
    auto& device = Device::current();
    // The reset clears any cached identifier, so the first call below produces one.
    device.resetIdentifierForVendorForTesting();
    auto first = device.identifierForVendor();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->size(), 36u);
    // The second call returns the same value as the first.
    EXPECT_EQ(device.identifierForVendor(), first);
    // Forcing nullopt makes the identifier absent; the reset after it restores the normal
    // behaviour.
    device.setIdentifierForVendorForTesting(std::nullopt);
    EXPECT_FALSE(device.identifierForVendor());
    device.resetIdentifierForVendorForTesting();
    EXPECT_FALSE(device.machine().empty());
}

TEST(ProcessInfo, ArgumentsComeFromTheCommandLine) {
    auto arguments = ProcessInfo::processInfo().arguments();
    ASSERT_FALSE(arguments.empty());
    // The binary's path holds "tests", showing that the real command line was captured.
    EXPECT_THAT(arguments.front(), ::testing::HasSubstr("tests"));
    ProcessInfo::processInfo().setArgumentsForTesting(std::vector<std::string>{"x", "-y"});
    EXPECT_THAT(ProcessInfo::processInfo().arguments(), ::testing::ElementsAre("x", "-y"));
    // nullopt brings back the real command line for later tests.
    ProcessInfo::processInfo().setArgumentsForTesting(std::nullopt);
}

}  // namespace
}  // namespace platform
