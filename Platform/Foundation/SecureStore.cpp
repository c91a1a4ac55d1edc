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

namespace platform {
namespace {

std::mutex& storeMutex() {
    static std::mutex mutex;
    return mutex;
}

// File names carry the three names percent-encoded, so that no name can leave the directory or
// collide with another ("." separates them and is itself always encoded).
std::string encodeName(const std::string& name) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    for (unsigned char character : name) {
        bool plain = (character >= 'A' && character <= 'Z') || (character >= 'a' && character <= 'z') ||
                     (character >= '0' && character <= '9') || character == '-' || character == '_';
        if (plain) {
            encoded += static_cast<char>(character);
        } else {
            encoded += '%';
            encoded += kHex[character >> 4];
            encoded += kHex[character & 0xF];
        }
    }
    return encoded;
}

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
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
    logFormat(LogLevel::Error, "Secure store: could not remove the item \"{}\"", key);
    return false;
}

}  // namespace platform
