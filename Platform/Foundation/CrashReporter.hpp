#pragma once
// The crash reporter: configured with the application's crash-report identifier and started at
// launch. With an identifier it catches the fatal signals (SIGSEGV, SIGBUS, SIGILL, SIGFPE,
// SIGABRT), writes a report (the signal and the backtrace) as "crash-<pid>.txt" in the
// "CrashReports" folder of the state folder, then lets the signal end the process as before. Without
// an identifier it is off and installs nothing. The identifier is kept but never logged or written.
//
// configure and start on the main thread at launch; the signal handler only writes to a file it
// opens, with a path prepared at start.

#include <filesystem>
#include <optional>
#include <string>

namespace platform {

class CrashReporter {
public:
    static CrashReporter& shared();

    // No identifier (or an empty one): crash reporting stays off.
    void configure(std::optional<std::string> identifier);
    // Installs the handlers when configured; true when crash reporting is on.
    bool start();
    bool isEnabled() const { return enabled_; }
    bool isConfigured() const { return identifier_.has_value(); }
    // Where reports go.
    static std::filesystem::path reportDirectory();
    // Writes the report of a fatal signal as the handler does, without ending the process (tests).
    static void writeReportForSignal(int signal);

    // Off again, handlers put back as they were (tests).
    void resetForTesting();

private:
    CrashReporter() = default;
    std::optional<std::string> identifier_;
    bool enabled_ = false;
};

}  // namespace platform
