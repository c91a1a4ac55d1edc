/*
 * Resolves the application's folders from the environment and makes each private before returning
 * it. ownFolder takes NQVQX_HOME, then the given XDG variable, then HOME (or /tmp) with a fallback
 * suffix, and appends the own folder name. It passes that folder through ensurePrivateDirectory,
 * whose result is logged but not returned, so callers get the path either way.
 * ensurePrivateDirectory creates a missing folder as 0700, then reopens it without following links
 * to check owner and mode through the descriptor.
 */
#include "Platform/Foundation/FileLocations.hpp"

#include <cerrno>
#include <cstdlib>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Platform/Foundation/SystemLog.hpp"

namespace platform {
namespace {

constexpr const char* kOwnFolderName = "nqvqx";

std::filesystem::path ownFolder(const char* xdgVariable, const char* fallback) {
    std::filesystem::path base;
    // An empty variable counts as unset, here and for the XDG variable and HOME.
    if (const char* home = std::getenv("NQVQX_HOME"); home && *home) {
        base = home;
    } else if (const char* xdg = std::getenv(xdgVariable); xdg && *xdg) {
        base = xdg;
    } else {
        const char* user = std::getenv("HOME");
        base = std::filesystem::path(user && *user ? user : "/tmp") / fallback;
    }
    auto folder = base / kOwnFolderName;
    ensurePrivateDirectory(folder);
    return folder;
}

}  // namespace

std::filesystem::path configurationDirectory() { return ownFolder("XDG_CONFIG_HOME", ".config"); }

std::filesystem::path dataDirectory() { return ownFolder("XDG_DATA_HOME", ".local/share"); }

std::filesystem::path cachesDirectory() {
    if (const char* home = std::getenv("NQVQX_HOME"); home && *home) {
        auto folder = std::filesystem::path(home) / kOwnFolderName / "Caches";
        // Under NQVQX_HOME, Caches sits inside the own folder, so that folder is made private
        // first; the XDG route puts the own folder directly under the cache base.
        ensurePrivateDirectory(folder.parent_path());
        ensurePrivateDirectory(folder);
        return folder;
    }
    return ownFolder("XDG_CACHE_HOME", ".cache");
}

bool ensurePrivateDirectory(const std::filesystem::path& directory) {
    struct stat status {};
    if (::lstat(directory.c_str(), &status) != 0) {
        if (errno != ENOENT) {
            logFormat(LogLevel::Error, "Folder {} cannot be examined: {}", directory.string(),
                      std::error_code(errno, std::generic_category()).message());
            return false;
        }
        std::error_code ignored;
        // Errors here are ignored because mkdir reports them. EEXIST is accepted, so a folder made
        // by someone else between lstat and mkdir still gets checked below.
        std::filesystem::create_directories(directory.parent_path(), ignored);
        if (::mkdir(directory.c_str(), 0700) != 0 && errno != EEXIST) {
            logFormat(LogLevel::Error, "Folder {} cannot be made: {}", directory.string(),
                      std::error_code(errno, std::generic_category()).message());
            return false;
        }
    }
    // Examined through a descriptor, so that what is checked is what gets tightened.
    int descriptor = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0 || ::fstat(descriptor, &status) != 0) {
        if (descriptor >= 0) ::close(descriptor);
        logFormat(LogLevel::Error, "Folder {} is refused: it is a link or not a folder", directory.string());
        return false;
    }
    bool usable = true;
    // A folder of another user is refused and left unchanged.
    if (status.st_uid != ::geteuid()) {
        logFormat(LogLevel::Error, "Folder {} is refused: it belongs to another user", directory.string());
        usable = false;
    } else if ((status.st_mode & 077) != 0) {
        // Keeps only the owner bits: 0755 and 0750 both become 0700, and setuid, setgid and sticky
        // bits are dropped too.
        if (::fchmod(descriptor, status.st_mode & 0700) == 0) {
            logFormat(LogLevel::Warning, "Folder {} was open to other users (mode {:o}); now 0700", directory.string(),
                      status.st_mode & 07777);
        } else {
            logFormat(LogLevel::Error, "Folder {} is open to other users and cannot be tightened", directory.string());
            usable = false;
        }
    }
    ::close(descriptor);
    return usable;
}

bool isOwnDirectory(const std::filesystem::path& directory) {
    struct stat status {};
    return ::lstat(directory.c_str(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == ::geteuid();
}

}  // namespace platform
