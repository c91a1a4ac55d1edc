/*
 * Scans the launch arguments for the test runner's flags on every call. Nothing is cached.
 */
#include "Classes/Utils/RunContext.hpp"

#include <algorithm>

#include "Platform/Foundation/ProcessInfo.hpp"

namespace nqv {

bool RunContext::isTesting() {
    auto arguments = platform::ProcessInfo::processInfo().arguments();
    return std::any_of(arguments.begin(), arguments.end(), [](const std::string& argument) {
        return argument == "-XCTest" || argument == "-XCTestScopeFile";
    });
}

}  // namespace nqv
