#include "Platform/Foundation/SecureStore.hpp"

#include <cerrno>
#include <mutex>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Platform/Foundation/FileLocations.hpp"
#include "Platform/Foundation/PropertyList.hpp"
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
    std::error_code error;
    std::filesystem::create_directories(directory_, error);
    if (!std::filesystem::is_directory(directory_, error)) return false;
    std::filesystem::permissions(directory_, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace,
                                 error);
    return !error;
}

std::optional<std::string> SecureStore::stringForKey(const std::string& key) const {
    std::lock_guard lock(storeMutex());
    auto path = pathForKey(key);
    // An item is a plain file of ours: a link put in its place is not followed.
    int descriptor = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0) return std::nullopt;
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        return std::nullopt;
    }
    std::string contents;
    char buffer[4096];
    while (true) {
        ssize_t count = ::read(descriptor, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) break;
        contents.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(descriptor);
    return contents;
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
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
    logFormat(LogLevel::Error, "Secure store: could not remove the item \"{}\"", key);
    return false;
}

}  // namespace platform
