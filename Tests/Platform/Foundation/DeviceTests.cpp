// Device and ProcessInfo: the idiom setting, the vendor identifier and the launch arguments.

#include <cstdlib>

#include <gmock/gmock.h>

#include "Platform/Foundation/Device.hpp"
#include "Platform/Foundation/ProcessInfo.hpp"

namespace platform {
namespace {

TEST(Device, IdiomSettingTexts) {
    EXPECT_EQ(userInterfaceIdiomFromSetting("tablet"), UserInterfaceIdiom::Pad);
    EXPECT_EQ(userInterfaceIdiomFromSetting("PAD"), UserInterfaceIdiom::Pad);
    EXPECT_EQ(userInterfaceIdiomFromSetting("phone"), UserInterfaceIdiom::Phone);
    EXPECT_EQ(userInterfaceIdiomFromSetting(""), UserInterfaceIdiom::Phone);
    EXPECT_EQ(userInterfaceIdiomFromSetting("tv"), UserInterfaceIdiom::Phone);
}

TEST(Device, EnvironmentSettingAndExplicitIdiom) {
    auto& device = Device::current();
    ::setenv("NQVQX_DEVICE_CLASS", "tablet", 1);
    device.resetUserInterfaceIdiomForTesting();
    EXPECT_EQ(device.userInterfaceIdiom(), UserInterfaceIdiom::Pad);
    device.setUserInterfaceIdiom(UserInterfaceIdiom::Phone);
    EXPECT_EQ(device.userInterfaceIdiom(), UserInterfaceIdiom::Phone);
    ::unsetenv("NQVQX_DEVICE_CLASS");
    device.resetUserInterfaceIdiomForTesting();
    EXPECT_EQ(device.userInterfaceIdiom(), UserInterfaceIdiom::Phone);
}

TEST(Device, VendorIdentifierIsStableWithinTheProcess) {
    auto& device = Device::current();
    device.resetIdentifierForVendorForTesting();
    auto first = device.identifierForVendor();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->size(), 36u);
    EXPECT_EQ(device.identifierForVendor(), first);
    device.setIdentifierForVendorForTesting(std::nullopt);
    EXPECT_FALSE(device.identifierForVendor());
    device.resetIdentifierForVendorForTesting();
    EXPECT_FALSE(device.machine().empty());
}

TEST(ProcessInfo, ArgumentsComeFromTheCommandLine) {
    auto arguments = ProcessInfo::processInfo().arguments();
    ASSERT_FALSE(arguments.empty());
    EXPECT_THAT(arguments.front(), ::testing::HasSubstr("tests"));
    ProcessInfo::processInfo().setArgumentsForTesting(std::vector<std::string>{"x", "-y"});
    EXPECT_THAT(ProcessInfo::processInfo().arguments(), ::testing::ElementsAre("x", "-y"));
    ProcessInfo::processInfo().setArgumentsForTesting(std::nullopt);
}

}  // namespace
}  // namespace platform
