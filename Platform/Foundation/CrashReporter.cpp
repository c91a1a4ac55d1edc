/*
 * Installs handlers for fatal signals that write a crash report and then let the signal take its
 * course. start prepares everything the handler needs beforehand: the report path in a fixed
 * buffer, the unwinder loaded, and each signal's previous action saved by index, so the report is
 * written without allocating. The handler restores the saved action before raising again, and
 * resetForTesting restores them all.
 */
#include "Platform/Foundation/CrashReporter.hpp"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cstring>

#include "Platform/Foundation/FileLocations.hpp"
#include "Platform/Foundation/SystemLog.hpp"

namespace platform {

namespace {

constexpr std::array<int, 5> kFatalSignals{SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
// The report's path, prepared at start so that the handler does no allocation.
char reportPath[4096];
struct sigaction previousActions[kFatalSignals.size()];
bool handlersInstalled = false;

void writeText(int file, const char* text) {
    const auto length = std::strlen(text);
    if (::write(file, text, length) < 0) return;
}

// Fills a stack buffer from its end, because the handler must not use library formatting. For
// example, -42 stores '2', then '4', then '-', and writes the three bytes that start at the '-'.
void writeNumber(int file, long value) {
    char digits[24];
    int at = sizeof digits;
    const bool negative = value < 0;
    unsigned long rest = negative ? static_cast<unsigned long>(-value) : static_cast<unsigned long>(value);
    do {
        digits[--at] = static_cast<char>('0' + rest % 10);
        rest /= 10;
    } while (rest != 0 && at > 1);
    if (negative) digits[--at] = '-';
    if (::write(file, digits + at, sizeof digits - static_cast<std::size_t>(at)) < 0) return;
}

// Only async-signal-safe calls from here on.
void writeReport(int signal) {
    // An empty path means start prepared none, or a test cleared it.
    if (reportPath[0] == '\0') return;
    // O_TRUNC replaces an earlier report with the same process id, O_NOFOLLOW refuses a symbolic
    // link at the path, and 0600 keeps the file to its owner.
    const int file = ::open(reportPath, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (file < 0) return;
    writeText(file, "signal ");
    writeNumber(file, signal);
    writeText(file, "\nbacktrace:\n");
    void* frames[64];
    const int count = ::backtrace(frames, 64);
    ::backtrace_symbols_fd(frames, count, file);
    ::close(file);
}

// Restoring the saved action before raising again hands the signal to whatever handled it before.
void handleFatalSignal(int signal) {
    writeReport(signal);
    // The signal then ends the process as it would have without us.
    for (std::size_t index = 0; index < kFatalSignals.size(); ++index) {
        if (kFatalSignals[index] == signal) ::sigaction(signal, &previousActions[index], nullptr);
    }
    ::raise(signal);
}

void restoreHandlers() {
    if (!handlersInstalled) return;
    for (std::size_t index = 0; index < kFatalSignals.size(); ++index) {
        ::sigaction(kFatalSignals[index], &previousActions[index], nullptr);
    }
    handlersInstalled = false;
}

}  // namespace

CrashReporter& CrashReporter::shared() {
    static CrashReporter reporter;
    return reporter;
}

void CrashReporter::configure(std::optional<std::string> identifier) {
    // An empty identifier is treated as none, so a later start reports crash reporting as off.
    if (identifier && identifier->empty()) identifier.reset();
    identifier_ = std::move(identifier);
}

std::filesystem::path CrashReporter::reportDirectory() { return dataDirectory() / "CrashReports"; }

bool CrashReporter::start() {
    if (!identifier_) {
        logMessage(LogLevel::Info, "Crash reporting is off: the configuration names no crash-report identifier");
        return false;
    }
    // A second start returns here, so the saved previous actions are not overwritten with this
    // reporter's own handlers.
    if (enabled_) return true;
    const auto directory = reportDirectory();
    if (!ensurePrivateDirectory(directory)) {
        logMessage(LogLevel::Warning, "Crash reporting is off: its folder cannot be made");
        return false;
    }
    const auto path = (directory / ("crash-" + std::to_string(::getpid()) + ".txt")).string();
    // A path that does not fit the buffer together with its terminating zero leaves reporting off.
    if (path.size() >= sizeof reportPath) return false;
    std::memcpy(reportPath, path.c_str(), path.size() + 1);
    // The unwinder loads on first use; loading it here keeps the handler from doing it.
    void* warmUp[1];
    ::backtrace(warmUp, 1);
    for (std::size_t index = 0; index < kFatalSignals.size(); ++index) {
        struct sigaction action {};
        action.sa_handler = handleFatalSignal;
        sigemptyset(&action.sa_mask);
        // SA_RESETHAND puts the default action back once the handler is entered, so a fault during
        // the report does not re-enter it.
        action.sa_flags = SA_RESETHAND;
        ::sigaction(kFatalSignals[index], &action, &previousActions[index]);
    }
    handlersInstalled = true;
    enabled_ = true;
    logMessage(LogLevel::Info, "Crash reporting is on");
    return true;
}

void CrashReporter::writeReportForSignal(int signal) { writeReport(signal); }

void CrashReporter::resetForTesting() {
    restoreHandlers();
    identifier_.reset();
    enabled_ = false;
    reportPath[0] = '\0';
}

}  // namespace platform
