#pragma once
// The per-installation device identifier: 32 lower-case hexadecimal digits, kept in the secure
// store (service and access group "com.nqv", key "udidKey") so that it stays the same across
// runs. Read, or made and stored, once per process at the first call (concurrent first callers
// wait); afterwards read-only, any thread. Class operations only.

#include <optional>
#include <string>

namespace nqv {

class UDID {
public:
    static constexpr const char* keychainService = "com.nqv";
    static constexpr const char* keychainAccessGroup = "com.nqv";
    static constexpr const char* udidKey = "udidKey";

    UDID() = delete;

    // This run's identifier; absent when none could be made (no vendor identifier).
    static std::optional<std::string> udid();
    // The vendor identifier without its hyphens, in lower case (not random, its name notwithstanding).
    static std::optional<std::string> generateRandomUUID();

    // Tests: read the secure store again at the next call, as a new process would.
    static void resetForTesting();
};

}  // namespace nqv
