// PlatformUtilities, UDID and RunContext: device class and codes, the per-installation identifier
// kept in the secure store, and the test-runner check.

#include <sys/stat.h>

#include <gmock/gmock.h>

#include "Classes/Configuration/PlatformUtilities.hpp"
#include "Classes/Utils/RunContext.hpp"
#include "Classes/Utils/UDID.hpp"
#include "Platform/Foundation/Device.hpp"
#include "Platform/Foundation/ProcessInfo.hpp"
#include "Platform/Foundation/SecureStore.hpp"
#include "Tests/Classes/Utils/FreshProcess.hpp"
#include "Tests/Support/ScopedDevice.hpp"

namespace nqv {
namespace {

using platform::UserInterfaceIdiom;

class PlatformUtilitiesTest : public ::testing::Test {
protected:
    testing::FreshProcess process;
};

// Unspecified counts as neither phone nor tablet, yet its code is IPHONE. IPAD is returned only
// for a tablet.
TEST_F(PlatformUtilitiesTest, DeviceClassAndCode) {
    struct Case {
        UserInterfaceIdiom idiom;
        bool isPhone;
        bool isTablet;
        const char* code;
    };
    for (const auto& [idiom, isPhone, isTablet, code] :
         {Case{UserInterfaceIdiom::Phone, true, false, "IPHONE"}, Case{UserInterfaceIdiom::Pad, false, true, "IPAD"},
          Case{UserInterfaceIdiom::Unspecified, false, false, "IPHONE"}}) {
        testing::ScopedDevice device(idiom);
        EXPECT_EQ(PlatformUtilities::isPhone(), isPhone);
        EXPECT_EQ(PlatformUtilities::isTablet(), isTablet);
        EXPECT_EQ(PlatformUtilities::deviceCode(), code);
    }
}

// A stored "tablet" setting takes effect after resetIdentityForTesting(). The environment variable
// "phone" then wins over the still-stored setting.
TEST_F(PlatformUtilitiesTest, PhoneUnlessASettingSaysTablet) {
    EXPECT_EQ(PlatformUtilities::deviceCode(), "IPHONE");
    platform::UserDefaults::standard().setString("deviceClass", "tablet");
    platform::Device::current().resetIdentityForTesting();
    EXPECT_EQ(PlatformUtilities::deviceCode(), "IPAD");
    ::setenv("NQVQX_DEVICE_CLASS", "phone", 1);
    platform::Device::current().resetIdentityForTesting();
    EXPECT_EQ(PlatformUtilities::deviceCode(), "IPHONE");
}

TEST_F(PlatformUtilitiesTest, HardwareNamesAndVersion) {
    EXPECT_FALSE(PlatformUtilities::deviceModel().empty());
    EXPECT_EQ(PlatformUtilities::platform(), PlatformUtilities::deviceModel());
    EXPECT_EQ(PlatformUtilities::appVersion(), platform::Bundle::main().buildVersion());
    EXPECT_EQ(PlatformUtilities::serviceCode(), "NQV");
}

// The vendor identifier loses its hyphens and is lowercased: "E621E1F8-C36C-..." becomes
// "e621e1f8c36c...". With no vendor identifier the result is empty.
TEST_F(PlatformUtilitiesTest, GenerateRandomUUIDStripsAndLowersTheVendorIdentifier) {
    platform::Device::current().setIdentifierForVendorForTesting("E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
    EXPECT_EQ(UDID::generateRandomUUID(), "e621e1f8c36c495a93fc0c247a3e6e5f");
    platform::Device::current().setIdentifierForVendorForTesting(std::nullopt);
    EXPECT_FALSE(UDID::generateRandomUUID());
}

// The real vendor identifier must be an uppercase version-4 UUID, and the derived identifier 32
// lowercase hex digits.
TEST_F(PlatformUtilitiesTest, TheRealVendorIdentifierIsACanonicalUUID) {
    auto vendor = platform::Device::current().identifierForVendor();
    ASSERT_TRUE(vendor);
    EXPECT_THAT(*vendor, ::testing::MatchesRegex("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}"));
    auto identifier = PlatformUtilities::deviceIdentifier();
    ASSERT_TRUE(identifier);
    EXPECT_THAT(*identifier, ::testing::MatchesRegex("[0-9a-f]{32}"));
}

// udid() stores its value under "udidKey" in the store named "com.nqv". The file readable and
// writable only by its owner (0600) is part of the contract. After a restart with another vendor
// identifier, the stored value is still returned.
TEST_F(PlatformUtilitiesTest, TheStoredIdentifierOutlivesTheProcessAndTheVendorIdentifier) {
    platform::Device::current().setIdentifierForVendorForTesting("11111111-2222-4333-8444-555555555555");
    EXPECT_EQ(UDID::udid(), "11111111222243338444555555555555");
    platform::SecureStore keychain("com.nqv", "com.nqv");
    EXPECT_EQ(keychain.stringForKey("udidKey"), "11111111222243338444555555555555");
    struct stat status {};
    ASSERT_EQ(::stat(keychain.pathForKey("udidKey").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);

    process.restart();
    platform::Device::current().setIdentifierForVendorForTesting("AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE");
    EXPECT_EQ(PlatformUtilities::deviceIdentifier(), "11111111222243338444555555555555");
}

// When no identifier can be made, nothing is stored. The next run therefore derives one from
// whatever vendor identifier it then has.
TEST_F(PlatformUtilitiesTest, NoVendorIdentifierLeavesTheRunWithoutOneAndTheNextRunTriesAgain) {
    platform::Device::current().setIdentifierForVendorForTesting(std::nullopt);
    EXPECT_FALSE(UDID::udid());
    EXPECT_FALSE(platform::SecureStore("com.nqv", "com.nqv").stringForKey("udidKey"));
    process.restart();
    platform::Device::current().setIdentifierForVendorForTesting("11111111-2222-4333-8444-555555555555");
    EXPECT_EQ(UDID::udid(), "11111111222243338444555555555555");
}

// Only an argument equal to "-XCTest" or "-XCTestScopeFile" marks a test run; longer names or a
// doubled dash do not. The failure message shows the last argument of each case.
TEST(RunContext, IsTestingOnlyForTheWholeRunnerArguments) {
    struct Case {
        std::vector<std::string> arguments;
        bool isTesting;
    };
    const Case cases[] = {
        {{"nqvqx"}, false},
        {{"nqvqx", "-XCTest", "All"}, true},
        {{"nqvqx", "-XCTestScopeFile", "scope.plist"}, true},
        {{"nqvqx", "-XCTestSomething"}, false},
        {{"nqvqx", "--XCTest"}, false},
    };
    for (const auto& testCase : cases) {
        platform::ProcessInfo::processInfo().setArgumentsForTesting(testCase.arguments);
        EXPECT_EQ(RunContext::isTesting(), testCase.isTesting) << testCase.arguments.back();
    }
    // nullopt restores the real process arguments, which must not be empty.
    platform::ProcessInfo::processInfo().setArgumentsForTesting(std::nullopt);
    EXPECT_FALSE(platform::ProcessInfo::processInfo().arguments().empty());
}

}  // namespace
}  // namespace nqv
