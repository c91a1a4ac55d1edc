#include "Platform/Foundation/FileLocations.hpp"

#include <cstdlib>
#include <system_error>

namespace platform {
namespace {

std::filesystem::path ensured(std::filesystem::path directory) {
    std::error_code ignored;
    std::filesystem::create_directories(directory, ignored);
    std::filesystem::permissions(directory, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace,
                                 ignored);
    return directory;
}

std::filesystem::path underHome(const char* xdgVariable, const char* fallback) {
    if (const char* home = std::getenv("NQVQX_HOME"); home && *home) return ensured(home);
    if (const char* xdg = std::getenv(xdgVariable); xdg && *xdg) return ensured(std::filesystem::path(xdg) / "nqvqx");
    const char* user = std::getenv("HOME");
    return ensured(std::filesystem::path(user && *user ? user : "/tmp") / fallback / "nqvqx");
}

}  // namespace

std::filesystem::path configurationDirectory() { return underHome("XDG_CONFIG_HOME", ".config"); }

std::filesystem::path dataDirectory() { return underHome("XDG_DATA_HOME", ".local/share"); }

}  // namespace platform
