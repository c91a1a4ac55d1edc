/*
 * Sends messages to a process-wide stderr logger and to every registered ScopedLogCapture.
 * LogState, built on first use, holds the logger and the capture list under one mutex. Captures
 * register in their constructor and remove themselves in their destructor. Debug messages are
 * dropped before either destination unless setDebugLogging enabled them.
 */
#include "Platform/Foundation/SystemLog.hpp"

#include <algorithm>
#include <atomic>
#include <cstdlib>

#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

namespace platform {
namespace {

struct LogState {
    std::mutex mutex;
    std::vector<ScopedLogCapture*> captures;
    std::shared_ptr<spdlog::logger> logger;
    LogState() {
        logger = spdlog::stderr_logger_mt("nqvqx");
        logger->set_pattern("%Y-%m-%d %H:%M:%S.%e nqvqx[%t] %v");
        // Debug level lets through every message logMessage passes on, since the debug switch is
        // applied before the logger.
        logger->set_level(spdlog::level::debug);
        // Tests keep the terminal quiet unless asked; captures still see every line.
        if (const char* quiet = std::getenv("NQV_QUIET_LOG"); quiet && *quiet == '1') {
            logger->set_level(spdlog::level::off);
        }
    }
};

LogState& state() {
    static LogState* instance = new LogState();  // lives until exit, also for late static writers
    return *instance;
}

std::atomic<bool> debugEnabled{false};

}  // namespace

void setDebugLogging(bool enabled) { debugEnabled = enabled; }

void logMessage(LogLevel level, std::string_view message) {
    if (level == LogLevel::Debug && !debugEnabled) return;
    auto& s = state();
    {
        std::lock_guard lock(s.mutex);
        // Captures are fed under the state mutex, so a capture removing itself waits for this
        // loop. The logger is written after the lock is released.
        for (auto* capture : s.captures) capture->append(message);
    }
    switch (level) {
        case LogLevel::Debug: s.logger->debug("{}", message); break;
        case LogLevel::Info: s.logger->info("{}", message); break;
        case LogLevel::Warning: s.logger->warn("{}", message); break;
        case LogLevel::Error: s.logger->error("{}", message); break;
    }
}

ScopedLogCapture::ScopedLogCapture() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.captures.push_back(this);
}

ScopedLogCapture::~ScopedLogCapture() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    // Erasing under the same mutex means logMessage cannot reach this capture once the destructor
    // has run.
    std::erase(s.captures, this);
}

void ScopedLogCapture::append(std::string_view line) {
    std::lock_guard lock(mutex_);
    lines_.emplace_back(line);
}

std::vector<std::string> ScopedLogCapture::lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

bool ScopedLogCapture::contains(std::string_view text) const {
    std::lock_guard lock(mutex_);
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

void ScopedLogCapture::clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

}  // namespace platform
