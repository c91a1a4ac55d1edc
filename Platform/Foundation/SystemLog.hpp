#pragma once
// The system log: diagnostics with fixed texts go here. Any thread may write. Tests capture
// what is written with a ScopedLogCapture; the default sink is standard error.

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace platform {

enum class LogLevel { Debug, Info, Warning, Error };

void logMessage(LogLevel level, std::string_view message);
inline void logMessage(std::string_view message) { logMessage(LogLevel::Info, message); }

template <typename... Args>
void logFormat(LogLevel level, fmt::format_string<Args...> format, Args&&... args) {
    logMessage(level, fmt::format(format, std::forward<Args>(args)...));
}

// Sets whether debug-level lines are written (off by default).
void setDebugLogging(bool enabled);

// Collects every line written while it lives (nested captures each get every line).
class ScopedLogCapture {
public:
    ScopedLogCapture();
    ~ScopedLogCapture();
    ScopedLogCapture(const ScopedLogCapture&) = delete;
    ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;

    std::vector<std::string> lines() const;
    bool contains(std::string_view text) const;
    void clear();

private:
    friend void logMessage(LogLevel, std::string_view);
    void append(std::string_view line);
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

}  // namespace platform
