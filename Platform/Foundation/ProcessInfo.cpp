/*
 * Serves the launch arguments from a mutex-guarded test override when one is set. Otherwise each
 * call re-reads /proc/self/cmdline and splits it at its NUL separators.
 */
#include "Platform/Foundation/ProcessInfo.hpp"

#include "Platform/Foundation/FileAccess.hpp"

namespace platform {

ProcessInfo& ProcessInfo::processInfo() {
    static ProcessInfo info;
    return info;
}

std::vector<std::string> ProcessInfo::arguments() const {
    {
        std::lock_guard lock(mutex_);
        // The lock is released before the file is read; the override is returned as a copy.
        if (testArguments_) return *testArguments_;
    }
    // An unreadable file gives an empty list.
    std::string contents = contentsOfFile("/proc/self/cmdline").value_or(std::string());
    std::vector<std::string> arguments;
    std::size_t start = 0;
    while (start < contents.size()) {
        auto end = contents.find('\0', start);
        if (end == std::string::npos) end = contents.size();
        arguments.emplace_back(contents.substr(start, end - start));
        start = end + 1;
    }
    return arguments;
}

void ProcessInfo::setArgumentsForTesting(std::optional<std::vector<std::string>> arguments) {
    std::lock_guard lock(mutex_);
    testArguments_ = std::move(arguments);
}

}  // namespace platform
