#include "Platform/Foundation/ProcessInfo.hpp"

#include <fstream>
#include <iterator>

namespace platform {

ProcessInfo& ProcessInfo::processInfo() {
    static ProcessInfo info;
    return info;
}

std::vector<std::string> ProcessInfo::arguments() const {
    {
        std::lock_guard lock(mutex_);
        if (testArguments_) return *testArguments_;
    }
    std::ifstream file("/proc/self/cmdline", std::ios::binary);
    std::string contents((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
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
