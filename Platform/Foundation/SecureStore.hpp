#pragma once
// The keychain stand-in: small secret items (device identifier, registration token) kept one file
// per item in a private directory under the user's data directory ("secure-store", mode 0700),
// each file mode 0600 and replaced atomically. A store folder or item that is a link or belongs
// to another user is refused; group or other access on existing ones is removed and logged. Items are found by service, access group and key,
// like generic-password items. Any thread (file operations are serialised process-wide).
// Values are never logged; failures are logged by key name only.

#include <filesystem>
#include <optional>
#include <string>

namespace platform {

class SecureStore {
public:
    // Items of `service` in `accessGroup`, in the default directory.
    SecureStore(std::string service, std::string accessGroup);
    // The same in another directory (tests).
    SecureStore(std::string service, std::string accessGroup, std::filesystem::path directory);

    // dataDirectory()/"secure-store", resolved when a store is made.
    static std::filesystem::path defaultDirectory();

    // The item's bytes; absent when there is none or it cannot be read.
    std::optional<std::string> stringForKey(const std::string& key) const;
    // Stores the bytes, replacing the item; an absent value removes the item. False on failure.
    bool setString(const std::string& key, const std::optional<std::string>& value);
    // Removes the item; true when none is left.
    bool removeItem(const std::string& key);

    // The file that holds an item (tests check its mode).
    std::filesystem::path pathForKey(const std::string& key) const;

private:
    bool ensureDirectory() const;
    bool isExistingDirectoryUsable() const;

    std::string service_;
    std::string accessGroup_;
    std::filesystem::path directory_;
};

}  // namespace platform
