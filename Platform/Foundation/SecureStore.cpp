#include "Platform/Foundation/SecureStore.hpp"

#include <cerrno>
#include <mutex>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Platform/Foundation/FileAccess.hpp"
#include "Platform/Foundation/FileLocations.hpp"
#include "Platform/Foundation/SystemLog.hpp"
#include "Platform/Foundation/URL.hpp"

namespace platform {
namespace {

std::mutex& storeMutex() {
    static std::mutex mutex;
    return mutex;
}

// File names carry the three names percent-encoded, so that no name can leave the directory or
// collide with another ("." separates them and is itself always encoded).
std::string encodeName(const std::string& name) { return URL::percentEncoded(name, "-_"); }

constexpr auto kItemPermissions = std::filesystem::perms::owner_read | std::filesystem::perms::owner_write;
// Items are small secrets; anything larger is not one of ours.
constexpr std::uint64_t kItemSizeLimit = 64 * 1024;

}  // namespace

SecureStore::SecureStore(std::string service, std::string accessGroup)
    : SecureStore(std::move(service), std::move(accessGroup), defaultDirectory()) {}

SecureStore::SecureStore(std::string service, std::string accessGroup, std::filesystem::path directory)
    : service_(std::move(service)), accessGroup_(std::move(accessGroup)), directory_(std::move(directory)) {}

std::filesystem::path SecureStore::defaultDirectory() { return dataDirectory() / "secure-store"; }

std::filesystem::path SecureStore::pathForKey(const std::string& key) const {
    return directory_ / (encodeName(accessGroup_) + "." + encodeName(service_) + "." + encodeName(key) + ".item");
}

bool SecureStore::ensureDirectory() const {
    // A link or another user's folder in the store's place is refused, never followed or chmod'ed.
    return ensurePrivateDirectory(directory_);
}

bool SecureStore::isExistingDirectoryUsable() const {
    struct stat status {};
    if (::lstat(directory_.c_str(), &status) != 0) return false;
    return ensurePrivateDirectory(directory_);
}

std::optional<std::string> SecureStore::stringForKey(const std::string& key) const {
    std::lock_guard lock(storeMutex());
    if (!isExistingDirectoryUsable()) return std::nullopt;
    auto path = pathForKey(key);
    // An item is a plain file of ours: a link, another user's file or anything but a regular file
    // in its place is refused; an item that others could read is tightened first.
    int descriptor = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        if (errno == ELOOP) logFormat(LogLevel::Error, "Secure store: the item \"{}\" is a link; refused", key);
        return std::nullopt;
    }
    struct stat status {};
    bool usable = ::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == ::geteuid();
    if (!usable) {
        logFormat(LogLevel::Error, "Secure store: the item \"{}\" is not a file of this user; refused", key);
    } else if ((status.st_mode & 077) != 0) {
        usable = ::fchmod(descriptor, 0600) == 0;
        if (usable) {
            logFormat(LogLevel::Warning, "Secure store: the item \"{}\" was open to other users (mode {:o}); now 0600",
                      key, status.st_mode & 07777);
        } else {
            logFormat(LogLevel::Error, "Secure store: the item \"{}\" is open to other users and cannot be tightened",
                      key);
        }
    }
    ::close(descriptor);
    if (!usable) return std::nullopt;
    auto contents = readWholeFile(path, kItemSizeLimit, FileLinkPolicy::Refuse);
    if (!contents.isRead()) return std::nullopt;
    return std::move(contents.bytes);
}

bool SecureStore::setString(const std::string& key, const std::optional<std::string>& value) {
    if (!value) return removeItem(key);
    std::lock_guard lock(storeMutex());
    if (!ensureDirectory() || !writeFileAtomically(pathForKey(key), *value, kItemPermissions)) {
        logFormat(LogLevel::Error, "Secure store: could not write the item \"{}\"", key);
        return false;
    }
    return true;
}

bool SecureStore::removeItem(const std::string& key) {
    std::lock_guard lock(storeMutex());
    auto path = pathForKey(key);
    struct stat status {};
    if (::lstat(directory_.c_str(), &status) != 0 && errno == ENOENT) return true;
    // Never unlink inside a folder that is not the store's own.
    if (isExistingDirectoryUsable() && (::unlink(path.c_str()) == 0 || errno == ENOENT)) return true;
    logFormat(LogLevel::Error, "Secure store: could not remove the item \"{}\"", key);
    return false;
}

}  // namespace platform
