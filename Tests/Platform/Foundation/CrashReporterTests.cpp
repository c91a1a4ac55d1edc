// The crash reporter: off without an identifier, and with one a fatal signal's report (the signal
// and the backtrace) under the state folder, never holding the identifier.

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Platform/Foundation/CrashReporter.hpp"
#include "Platform/Foundation/SystemLog.hpp"

namespace platform {
namespace {

// Each test gets a folder of its own, named with the process id and set as NQVQX_HOME, and the
// shared reporter is reset on both sides so that no configuration carries over.
class CrashReporterTests : public ::testing::Test {
protected:
    void SetUp() override {
        home_ = std::filesystem::temp_directory_path() / ("nqvqx-crash-" + std::to_string(::getpid()));
        std::filesystem::create_directories(home_);
        ::setenv("NQVQX_HOME", home_.c_str(), 1);
        CrashReporter::shared().resetForTesting();
    }
    void TearDown() override {
        CrashReporter::shared().resetForTesting();
        ::unsetenv("NQVQX_HOME");
        std::filesystem::remove_all(home_);
    }
    std::filesystem::path home_;
};

TEST_F(CrashReporterTests, WithoutAnIdentifierItStaysOffAndInstallsNothing) {
    // The SIGSEGV disposition is saved before configuring so it can be compared afterwards.
    struct sigaction before {};
    ::sigaction(SIGSEGV, nullptr, &before);
    // Both an absent identifier and an empty one must keep the reporter off.
    for (std::optional<std::string> identifier : {std::optional<std::string>(), std::optional<std::string>("")}) {
        CrashReporter::shared().configure(identifier);
        EXPECT_FALSE(CrashReporter::shared().start());
        EXPECT_FALSE(CrashReporter::shared().isEnabled());
        struct sigaction current {};
        ::sigaction(SIGSEGV, nullptr, &current);
        EXPECT_EQ(current.sa_handler, before.sa_handler) << "no handler of ours";
        // Called directly, with no real signal; while off, it must leave no report file.
        CrashReporter::shared().writeReportForSignal(SIGSEGV);
        EXPECT_FALSE(std::filesystem::exists(CrashReporter::reportDirectory() / ("crash-" + std::to_string(::getpid()) + ".txt")));
    }
}

TEST_F(CrashReporterTests, WithAnIdentifierAFatalSignalLeavesAReportWithoutTheIdentifier) {
    const std::string identifier = "0123456789abcdef0123456789abcdef";
    ScopedLogCapture log;
    CrashReporter::shared().configure(identifier);
    ASSERT_TRUE(CrashReporter::shared().start());
    // The report is written directly rather than by raising SIGSEGV, so the test process survives.
    CrashReporter::shared().writeReportForSignal(SIGSEGV);

    const auto report = CrashReporter::reportDirectory() / ("crash-" + std::to_string(::getpid()) + ".txt");
    ASSERT_TRUE(std::filesystem::exists(report));
    std::ifstream file(report);
    std::stringstream contents;
    contents << file.rdbuf();
    // rfind anchored at 0 checks that the report starts with the signal line and the backtrace
    // header.
    EXPECT_EQ(contents.str().rfind("signal " + std::to_string(SIGSEGV) + "\nbacktrace:\n", 0), 0u) << contents.str();
    // For SIGSEGV as 11 the header "signal 11\nbacktrace:\n" is 21 bytes, so more than 30 needs at
    // least 10 bytes of frames after it.
    EXPECT_GT(contents.str().size(), 30u) << "the backtrace has frames";
    EXPECT_EQ(contents.str().find(identifier), std::string::npos);
    EXPECT_FALSE(log.contains(identifier)) << "the identifier is never logged";
    // Others get no permission bits on the report.
    EXPECT_EQ(std::filesystem::status(report).permissions() & std::filesystem::perms::others_all,
              std::filesystem::perms::none);
}

}  // namespace
}  // namespace platform
