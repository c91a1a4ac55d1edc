#pragma once
// Test support: makes the process look freshly started on an empty home (NQVQX_HOME pointed at a
// new temporary folder, no stand-in port or device-class override in the environment, every
// process-wide holder of configuration and identity reset), and restores everything when it ends.
// `restart()` keeps the files and forgets the memory, as a new process on the same home would.

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "Classes/Configuration/AppConfiguration.hpp"
#include "Classes/Configuration/QXUrlRegistry.hpp"
#include "Classes/Utils/UDID.hpp"
#include "Platform/Foundation/Bundle.hpp"
#include "Platform/Foundation/Device.hpp"
#include "Platform/Foundation/UserDefaults.hpp"

namespace nqv::testing {

class FreshProcess {
public:
    FreshProcess() {
        static int counter = 0;
        home_ = std::filesystem::temp_directory_path() /
                ("nqvqx-fresh-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        std::filesystem::create_directories(home_);
        for (const char* name : {"NQVQX_HOME", "NQVQX_STANDIN_PORT", "NQVQX_DEVICE_CLASS"}) {
            const char* value = std::getenv(name);
            saved_.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
            ::unsetenv(name);
        }
        ::setenv("NQVQX_HOME", home_.c_str(), 1);
        originalResources_ = platform::Bundle::main().resourceDirectory();
        resetAll();
    }

    ~FreshProcess() {
        platform::UserDefaults::resetStandardForTesting();
        for (const auto& [name, value] : saved_) {
            if (value) ::setenv(name.c_str(), value->c_str(), 1);
            else ::unsetenv(name.c_str());
        }
        platform::Bundle::main().setResourceDirectoryForTesting(originalResources_);
        resetAll();
        std::error_code ignored;
        std::filesystem::remove_all(home_, ignored);
    }

    FreshProcess(const FreshProcess&) = delete;
    FreshProcess& operator=(const FreshProcess&) = delete;

    const std::filesystem::path& home() const { return home_; }
    const std::filesystem::path& originalResources() const { return originalResources_; }

    // A new process on the same home: what was written stays, what was only in memory is lost
    // (the standard defaults are written at exit, so they are saved first).
    void restart() {
        platform::UserDefaults::standard().synchronize();
        resetAll();
    }

    // Points the bundle at another resource folder until the end of the test.
    void useResources(const std::filesystem::path& directory) {
        platform::Bundle::main().setResourceDirectoryForTesting(directory);
        resetAll();
    }

    static void resetAll() {
        platform::UserDefaults::resetStandardForTesting();
        AppConfiguration::resetForTesting();
        QXUrlRegistry::resetForTesting();
        UDID::resetForTesting();
        platform::Device::current().resetIdentityForTesting();
        platform::Device::current().resetIdentifierForVendorForTesting();
    }

private:
    std::filesystem::path home_;
    std::filesystem::path originalResources_;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace nqv::testing
