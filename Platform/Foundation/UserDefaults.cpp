/*
 * A settings store: one JSON object held in memory under `mutex_`. It is loaded from a
 * property-list file at construction and changed through setters, which set `isDirty_`. Changes
 * are written back by `synchronize`, at destruction, or, for `standard`, at process exit. `load`
 * and `write` take no lock and expect the caller to hold `mutex_`. Getters go through
 * `objectForKey`, which copies the value out under the lock before converting it.
 */
#include "Platform/Foundation/UserDefaults.hpp"

#include <cstdlib>
#include <system_error>

#include "Platform/Foundation/Bundle.hpp"
#include "Platform/Foundation/FileAccess.hpp"
#include "Platform/Foundation/FileLocations.hpp"
#include "Platform/Foundation/PropertyList.hpp"
#include "Platform/Foundation/SystemLog.hpp"
#include "Platform/Foundation/TextValues.hpp"

namespace platform {
namespace {

// The file is named after the bundle identifier and kept in the configuration directory.
std::filesystem::path standardFile() {
    std::string name = Bundle::main().bundleIdentifier();
    name += ".plist";  // appended in place: GCC 12 misreads the temporary of operator+ here
    return configurationDirectory() / name;
}

// The file is readable and writable by its owner only.
constexpr auto kFilePermissions = std::filesystem::perms::owner_read | std::filesystem::perms::owner_write;
// Settings are a few kilobytes; a file far larger is not ours.
constexpr std::uint64_t kFileSizeLimit = 4 * 1024 * 1024;

}  // namespace

UserDefaults& UserDefaults::standard() {
    // Never destroyed: pool workers may still read settings while the process exits. Its
    // unsaved changes are written at exit all the same.
    static UserDefaults* store = [] {
        auto* made = new UserDefaults(standardFile());
        // The static initialiser runs once, so this handler is registered once. It writes pending
        // changes, since the store itself is never destroyed.
        std::atexit([] { standard().writeIfChanged(); });
        return made;
    }();
    return *store;
}

// Reads the path again and reloads the file, dropping any unsaved changes.
void UserDefaults::resetStandardForTesting() {
    auto& store = standard();
    std::lock_guard lock(store.mutex_);
    store.file_ = standardFile();
    store.load();
}

// The lock is taken here because `load` expects `mutex_` to be held.
UserDefaults::UserDefaults(std::filesystem::path file) : file_(std::move(file)) {
    std::lock_guard lock(mutex_);
    load();
}

UserDefaults::~UserDefaults() { writeIfChanged(); }

// Passes false, so a folder that has vanished is not created again on the way out.
void UserDefaults::writeIfChanged() {
    std::lock_guard lock(mutex_);
    if (isDirty_) write(false);
}

void UserDefaults::load() {
    // Reset first, so every failure path below leaves empty settings that are not marked changed.
    values_ = nlohmann::json::object();
    isDirty_ = false;
    auto contents = readWholeFile(file_, kFileSizeLimit);
    // A missing file is an ordinary first start: empty settings, and nothing is logged.
    if (contents.status == FileReadStatus::Missing) return;
    std::optional<nlohmann::json> read;
    if (contents.isRead()) read = PropertyList::fromData(contents.bytes);
    // A readable list that is not a dictionary is treated like a broken file.
    if (read && read->is_object()) {
        values_ = std::move(*read);
        return;
    }
    // The application must start whatever the file holds: the file is kept aside for inspection,
    // out of the way of the next save.
    std::string reason = contents.isRead() ? "not a readable property list" : describeFileRead(contents, kFileSizeLimit);
    if (auto aside = moveFileAside(file_)) {
        logFormat(LogLevel::Error, "User defaults file {} is {}; moved to {} and starting with default settings",
                  file_.string(), reason, aside->filename().string());
    } else {
        logFormat(LogLevel::Error, "User defaults file {} is {} and could not be moved aside; starting with default settings",
                  file_.string(), reason);
    }
}

bool UserDefaults::write(bool mayCreateDirectory) {
    std::error_code error;
    if (mayCreateDirectory) {
        std::filesystem::create_directories(file_.parent_path(), error);
    } else if (!std::filesystem::is_directory(file_.parent_path(), error)) {
        return false;  // the home went away before exit (a test's temporary home): nothing to keep
    }
    // Writing is refused when `isOwnDirectory` does not accept the folder.
    if (!isOwnDirectory(file_.parent_path())) {
        logFormat(LogLevel::Error, "Could not write the user defaults file {}: its folder is a link or another user's",
                  file_.string());
        return false;
    }
    if (!PropertyList::writeFile(file_, values_, kFilePermissions)) {
        logFormat(LogLevel::Error, "Could not write the user defaults file {}", file_.string());
        return false;
    }
    // `isDirty_` is cleared only after a successful write, so a failed write is tried again by the
    // next `synchronize` or at exit.
    isDirty_ = false;
    return true;
}

// Returns a copy, so callers use the value without holding the lock. Because this method locks,
// the other getters must not hold `mutex_` when they call it.
std::optional<nlohmann::json> UserDefaults::objectForKey(const std::string& key) const {
    std::lock_guard lock(mutex_);
    auto found = values_.find(key);
    if (found == values_.end()) return std::nullopt;
    return *found;
}

std::optional<std::string> UserDefaults::stringForKey(const std::string& key) const {
    auto value = objectForKey(key);
    if (!value || !value->is_string()) return std::nullopt;
    return value->get<std::string>();
}

bool UserDefaults::boolForKey(const std::string& key) const {
    auto value = objectForKey(key);
    return value && jsonBoolValue(*value);
}

std::int64_t UserDefaults::integerForKey(const std::string& key) const {
    auto value = objectForKey(key);
    if (!value) return 0;
    // A float outside ±9.2e18 gives 0. Text is read by `textIntegerValue`.
    if (value->is_boolean()) return value->get<bool>() ? 1 : 0;
    if (value->is_number_integer()) return value->get<std::int64_t>();
    if (value->is_number_unsigned()) return static_cast<std::int64_t>(value->get<std::uint64_t>());
    if (value->is_number_float()) {
        double number = value->get<double>();
        if (!(number > -9.2e18 && number < 9.2e18)) return 0;
        return static_cast<std::int64_t>(number);
    }
    if (value->is_string()) return textIntegerValue(value->get_ref<const std::string&>());
    return 0;
}

std::optional<Date> UserDefaults::dateForKey(const std::string& key) const {
    auto value = objectForKey(key);
    if (!value) return std::nullopt;
    return dateFromJSON(*value);
}

void UserDefaults::setObject(const std::string& key, nlohmann::json value) {
    // Setting null removes the key, so null is never stored. `removeObjectForKey` takes the lock
    // itself, which is why it runs before the lock here.
    if (value.is_null()) {
        removeObjectForKey(key);
        return;
    }
    std::lock_guard lock(mutex_);
    values_[key] = std::move(value);
    isDirty_ = true;
}

void UserDefaults::setDate(const std::string& key, Date value) { setObject(key, dateJSON(value)); }

void UserDefaults::removeObjectForKey(const std::string& key) {
    std::lock_guard lock(mutex_);
    // The store is marked changed only when the key existed.
    if (values_.erase(key) > 0) isDirty_ = true;
}

nlohmann::json UserDefaults::dictionaryRepresentation() const {
    std::lock_guard lock(mutex_);
    return values_;
}

bool UserDefaults::synchronize() {
    std::lock_guard lock(mutex_);
    // With no changes it returns true without touching the disk. Otherwise it may create the
    // folder.
    if (!isDirty_) return true;
    return write(true);
}

}  // namespace platform
