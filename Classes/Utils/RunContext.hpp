#pragma once
// Whether the process was started by the unit-test runner. Class operation only; any thread.

namespace nqv {

class RunContext {
public:
    RunContext() = delete;

    // True when a launch argument equals "-XCTest" or "-XCTestScopeFile" (whole arguments only).
    static bool isTesting();
};

}  // namespace nqv
