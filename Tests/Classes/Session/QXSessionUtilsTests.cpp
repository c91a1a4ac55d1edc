// QXSessionUtils: the device-registration token kept in the secure store across runs, and the
// date-time text of its expiry.

#include <fstream>
#include <iterator>

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <gmock/gmock.h>

#include "Classes/Session/QXSessionUtils.hpp"
#include "Classes/Utils/UDID.hpp"
#include "Platform/Foundation/SecureStore.hpp"
#include "Platform/Foundation/SystemLog.hpp"
#include "Platform/Foundation/UserDefaults.hpp"
#include "Tests/Classes/Utils/FreshProcess.hpp"

// The child process in runChild gets a copy of this process's environment, read through environ,
// plus three variables of its own.
extern char** environ;

namespace nqv {
namespace {

using namespace std::chrono;
using platform::Date;

// Builds a UTC time point from calendar fields through sys_days, so no time zone takes part.
// at(2014, 11, 5, 17, 3, 9) is that day's midnight plus 17h 3m 9s.
Date at(int year, unsigned month, unsigned day, int hour, int minute, int second) {
    return sys_days{std::chrono::year(year) / std::chrono::month(month) / std::chrono::day(day)} + hours(hour) +
           minutes(minute) + seconds(second);
}

// Fields in order: token, user key, authn element, expiry and provider code. Each secret is
// distinct, so a leak of any one into the defaults file or the log can be found.
DeviceRegistrationToken sampleToken() {
    return {"token-secret-1", "user-key-2", "auth-data-3", at(2014, 11, 5, 17, 3, 9), "PROVIDER"};
}

// Reads the whole file as bytes. A file that cannot be opened gives an empty string.
std::string fileContents(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// Each test owns a FreshProcess. The unsaved-token test restarts it to check what a later run
// reads back.
class QXSessionUtilsTest : public ::testing::Test {
protected:
    testing::FreshProcess process;
};

// Comparing whole tokens checks all five fields, including the expiry to the second.
TEST_F(QXSessionUtilsTest, SaveThenLoadGivesTheSameFields) {
    QXSessionUtils::saveDeviceRegistrationToken(sampleToken());
    EXPECT_EQ(QXSessionUtils::loadRegisterDeviceToken(), sampleToken());
}

// A state folder that cannot be written (here a file where the store's folder belongs, which
// stops root as well): the token the service has just issued is reported and kept for the run.
TEST_F(QXSessionUtilsTest, ATokenThatCannotBeStoredIsReportedAndKeptForTheRun) {
    // The first save must succeed so that a store folder exists to be replaced by a plain file.
    ASSERT_TRUE(QXSessionUtils::saveDeviceRegistrationToken(sampleToken()));
    auto store = platform::SecureStore::defaultDirectory();
    std::filesystem::remove_all(store);
    std::ofstream(store) << "not a folder";
    auto renewed = sampleToken();
    renewed.token = "token-secret-renewed";
    platform::ScopedLogCapture log;
    // The save reports failure, and the log names the failure but never the token value.
    EXPECT_FALSE(QXSessionUtils::saveDeviceRegistrationToken(renewed));
    EXPECT_TRUE(log.contains("could not be stored"));
    EXPECT_FALSE(log.contains("token-secret-renewed"));
    // The unsaved token is held in memory, so loading returns the renewed token rather than the
    // one still on disk.
    EXPECT_TRUE(QXSessionUtils::hasUnsavedDeviceRegistrationToken());
    EXPECT_EQ(QXSessionUtils::loadRegisterDeviceToken(), renewed);
    // Once the folder can be written again, the next save stores it and memory lets go.
    std::filesystem::remove(store);
    // With the blocking file gone, the save succeeds and the unsaved flag clears. The restart then
    // proves the token reached the disk.
    EXPECT_TRUE(QXSessionUtils::saveDeviceRegistrationToken(renewed));
    EXPECT_FALSE(QXSessionUtils::hasUnsavedDeviceRegistrationToken());
    process.restart();
    EXPECT_EQ(QXSessionUtils::loadRegisterDeviceToken(), renewed);
    QXSessionUtils::deleteDeviceRegistrationToken();
    EXPECT_FALSE(QXSessionUtils::loadRegisterDeviceToken());
}

// Deleting clears the secure store and the provider name in the user defaults. A second delete on
// an empty store must not fail.
TEST_F(QXSessionUtilsTest, DeleteThenLoadGivesNothing) {
    QXSessionUtils::saveDeviceRegistrationToken(sampleToken());
    QXSessionUtils::deleteDeviceRegistrationToken();
    EXPECT_FALSE(QXSessionUtils::loadRegisterDeviceToken());
    EXPECT_FALSE(platform::UserDefaults::standard().objectForKey(kTokenAffiliateName));
    // Deleting again is harmless.
    QXSessionUtils::deleteDeviceRegistrationToken();
}

TEST_F(QXSessionUtilsTest, OnlyTheTokenStoredLoadsWithOnlyTheToken) {
    // Writes only the token entry, straight into the store under "com.nqv".
    platform::SecureStore("com.nqv", "com.nqv").setString(kTokenToken, "only");
    auto loaded = QXSessionUtils::loadRegisterDeviceToken();
    // A token entry alone is enough to load; every other field comes back empty.
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->token, "only");
    EXPECT_FALSE(loaded->userTkey);
    EXPECT_FALSE(loaded->authnDataElement);
    EXPECT_FALSE(loaded->expirationTime);
    EXPECT_FALSE(loaded->affiliateCode);
}

// Saving a token whose expiry is absent deletes the stored expiry entry, rather than keeping the
// old value from the first save.
TEST_F(QXSessionUtilsTest, AnAbsentFieldRemovesItsEntryAndKeepsTheOthers) {
    QXSessionUtils::saveDeviceRegistrationToken(sampleToken());
    auto withoutExpiry = sampleToken();
    withoutExpiry.expirationTime.reset();
    QXSessionUtils::saveDeviceRegistrationToken(withoutExpiry);
    EXPECT_EQ(QXSessionUtils::loadRegisterDeviceToken(), withoutExpiry);
    EXPECT_FALSE(platform::SecureStore("com.nqv", "com.nqv").stringForKey(kTokenExpirationTime));
}

TEST_F(QXSessionUtilsTest, TheTokenStaysOutOfTheDefaultsFileAndTheLog) {
    platform::ScopedLogCapture log;
    QXSessionUtils::saveDeviceRegistrationToken(sampleToken());
    QXSessionUtils::loadRegisterDeviceToken();
    auto defaultsFile = platform::UserDefaults::standard().filePath();
    auto defaults = fileContents(defaultsFile);
    // Only the provider code goes to the defaults file. Finding it there also proves that the file
    // was written at once.
    EXPECT_THAT(defaults, ::testing::HasSubstr("PROVIDER"));  // written at once, with the provider code
    for (const char* secret : {"token-secret-1", "user-key-2", "auth-data-3", "DevRegToken"}) {
        EXPECT_THAT(defaults, ::testing::Not(::testing::HasSubstr(secret)));
        EXPECT_FALSE(log.contains(secret));
    }
    platform::SecureStore keychain("com.nqv", "com.nqv");
    // Each of the four secret fields has its own file, readable only by its owner (0600), inside a
    // folder closed to others (0700).
    for (const char* key : {kTokenToken, kTokenUserTkey, kTokenAuthDataElement, kTokenExpirationTime}) {
        struct stat status {};
        ASSERT_EQ(::stat(keychain.pathForKey(key).c_str(), &status), 0) << key;
        EXPECT_EQ(status.st_mode & 0777, 0600u) << key;
    }
    struct stat directory {};
    ASSERT_EQ(::stat(keychain.pathForKey(kTokenToken).parent_path().c_str(), &directory), 0);
    EXPECT_EQ(directory.st_mode & 0777, 0700u);
}

TEST_F(QXSessionUtilsTest, StringForDateIsPosixUTCWhateverTheZoneAndLocale) {
    const char* previousZone = std::getenv("TZ");
    std::string savedZone = previousZone ? previousZone : "";
    ::setenv("TZ", "Asia/Kathmandu", 1);
    ::tzset();
    EXPECT_EQ(QXSessionUtils::stringForDate(at(2014, 11, 5, 17, 3, 9)), "2014-11-05T17:03:09Z");
    EXPECT_EQ(QXSessionUtils::stringForDate(at(2014, 11, 5, 17, 3, 9) + milliseconds(999)), "2014-11-05T17:03:09Z");
    EXPECT_EQ(QXSessionUtils::stringForDate(at(1969, 12, 31, 23, 59, 59)), "1969-12-31T23:59:59Z");
    // Restores TZ, or unsets it if it was unset, so that later tests see the original zone.
    if (previousZone) ::setenv("TZ", savedZone.c_str(), 1);
    else ::unsetenv("TZ");
    ::tzset();
}

// Only the exact "YYYY-MM-DDTHH:MM:SSZ" form with a real calendar date is accepted. Fractions,
// offsets, a space separator, a missing "Z", month 13, 29 February 2015, hour 24 and minute 60 are
// all refused.
TEST_F(QXSessionUtilsTest, DateForStringAcceptsOnlyThePattern) {
    EXPECT_EQ(QXSessionUtils::dateForString("2014-11-05T17:03:09Z"), at(2014, 11, 5, 17, 3, 9));
    EXPECT_EQ(QXSessionUtils::dateForString("2016-02-29T00:00:00Z"), at(2016, 2, 29, 0, 0, 0));
    for (const char* text : {"2014-11-05T17:03:09.123Z", "2014-11-05T17:03:09+01:00", "2014-11-05 17:03:09Z",
                             "2014-11-05T17:03:09", "2014-13-05T17:03:09Z", "2015-02-29T00:00:00Z",
                             "2014-11-05T24:00:00Z", "2014-11-05T17:60:09Z", "", "Z014-11-05T17:03:09Z"}) {
        EXPECT_FALSE(QXSessionUtils::dateForString(text)) << text;
    }
    auto date = at(2031, 7, 14, 9, 8, 7);
    // Formatting and then parsing gives back the same time point.
    EXPECT_EQ(QXSessionUtils::dateForString(QXSessionUtils::stringForDate(date)), date);
}

TEST_F(QXSessionUtilsTest, ServiceCodeIsForwarded) { EXPECT_EQ(QXSessionUtils::serviceCode(), "NQV"); }

// The child half of the restart test below: run in a process of its own by that test only.
TEST(QXSessionUtilsChildProcess, DISABLED_Run) {
    // Without the three variables that runChild sets, the child test skips, even under
    // --gtest_also_run_disabled_tests.
    const char* home = std::getenv("NQV_CHILD_HOME");
    const char* action = std::getenv("NQV_CHILD_ACTION");
    const char* output = std::getenv("NQV_CHILD_OUTPUT");
    if (!home || !action || !output) GTEST_SKIP() << "run by QXSessionUtilsRestart only";
    ::setenv("NQVQX_HOME", home, 1);
    testing::FreshProcess::resetAll();
    // Only the "save" run writes. The "load" run must find the token left by the earlier process.
    if (std::string(action) == "save") QXSessionUtils::saveDeviceRegistrationToken(sampleToken());
    auto loaded = QXSessionUtils::loadRegisterDeviceToken();
    // Writes "token" or "none", then the device identifier, so that a single string comparison
    // covers both.
    std::ofstream(output) << (loaded && *loaded == sampleToken() ? "token" : "none") << " "
                          << UDID::udid().value_or("none");
}

// Re-runs this test binary limited to the child test, with stdout discarded. It returns the
// child's output file, an empty string if the spawn fails, or "child failed" on an abnormal or
// non-zero exit.
std::string runChild(const std::filesystem::path& home, const char* action) {
    auto output = home / (std::string(action) + ".out");
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) environment.emplace_back(*entry);
    environment.push_back("NQV_CHILD_HOME=" + home.string());
    environment.push_back(std::string("NQV_CHILD_ACTION=") + action);
    environment.push_back("NQV_CHILD_OUTPUT=" + output.string());
    std::vector<char*> environmentPointers;
    for (auto& entry : environment) environmentPointers.push_back(entry.data());
    environmentPointers.push_back(nullptr);
    // Finds the running binary through /proc/self/exe, so this only works where /proc exists.
    std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=QXSessionUtilsChildProcess.DISABLED_Run";
    std::string alsoDisabled = "--gtest_also_run_disabled_tests";
    // posix_spawn needs a null-terminated argument array of mutable char pointers. The strings
    // above own that memory until the spawn is done.
    char* arguments[] = {program.data(), filter.data(), alsoDisabled.data(), nullptr};
    // The child's own test report would only clutter this one.
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    int spawned = ::posix_spawn(&child, program.c_str(), &actions, nullptr, arguments, environmentPointers.data());
    ::posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return {};
    int status = 0;
    ::waitpid(child, &status, 0);
    // A crash or a failed assertion in the child shows up as this fixed text, which can never
    // match the expected pattern.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "child failed";
    return fileContents(output);
}

// A save run and then a load run in the same home must print the same line. That proves the token
// and the device identifier both persist across processes.
TEST(QXSessionUtilsRestart, TokenAndDeviceIdentifierSurviveARestartOfTheProcess) {
    testing::FreshProcess process;
    auto saved = runChild(process.home(), "save");
    auto loaded = runChild(process.home(), "load");
    // "token" followed by a 32-character lowercase hex identifier. A "none" for either part fails
    // the match.
    EXPECT_THAT(saved, ::testing::MatchesRegex("token [0-9a-f]{32}"));
    EXPECT_EQ(loaded, saved);
}

}  // namespace
}  // namespace nqv
