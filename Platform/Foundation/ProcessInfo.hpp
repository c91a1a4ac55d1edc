#pragma once
// Facts about this process: its launch arguments. Any thread.

#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class ProcessInfo {
public:
    static ProcessInfo& processInfo();

    // The launch arguments, the program's name first (from /proc/self/cmdline).
    std::vector<std::string> arguments() const;
    // Tests replace the arguments; absent restores the real ones.
    void setArgumentsForTesting(std::optional<std::vector<std::string>> arguments);

private:
    ProcessInfo() = default;

    mutable std::mutex mutex_;
    std::optional<std::vector<std::string>> testArguments_;
};

}  // namespace platform
