#pragma once
// The user-defaults store: a dictionary of settings kept in a property-list file under the user's
// configuration directory. Any thread (one lock guards the values). Changes live in memory until
// `synchronize` writes the file; the standard store also writes unsaved changes at process exit.
// Values are JSON as the property-list reader gives them (a date in its JSON form, see Date.hpp).

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "Platform/Foundation/Date.hpp"

namespace platform {

class UserDefaults {
public:
    // The application's store: "<bundle identifier>.plist" in configurationDirectory().
    static UserDefaults& standard();
    // Tests: forget the standard store's memory and read it afresh from the file under the
    // configuration directory in force now (as a new process would).
    static void resetStandardForTesting();

    // A store backed by `file`; reads it now (a missing or unreadable file gives an empty store).
    explicit UserDefaults(std::filesystem::path file);
    // Writes unsaved changes (without creating directories: at exit the home may be gone).
    ~UserDefaults();
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    std::optional<nlohmann::json> objectForKey(const std::string& key) const;
    // A stored text; absent when the key is missing or holds something else.
    std::optional<std::string> stringForKey(const std::string& key) const;
    // The stored value read as a truth value (PropertyList kinds, texts by their boolean reading);
    // false when absent.
    bool boolForKey(const std::string& key) const;
    // A stored number (truncated) or a text's leading integer; 0 when absent.
    std::int64_t integerForKey(const std::string& key) const;
    std::optional<Date> dateForKey(const std::string& key) const;

    // Storing null removes the key.
    void setObject(const std::string& key, nlohmann::json value);
    void setString(const std::string& key, const std::string& value) { setObject(key, value); }
    void setBool(const std::string& key, bool value) { setObject(key, value); }
    void setInteger(const std::string& key, std::int64_t value) { setObject(key, value); }
    void setDate(const std::string& key, Date value);
    void removeObjectForKey(const std::string& key);

    nlohmann::json dictionaryRepresentation() const;
    const std::filesystem::path& filePath() const { return file_; }

    // Writes the file now if anything changed since the last write. False when it could not be written.
    bool synchronize();

private:
    void load();
    bool write(bool mayCreateDirectory);
    void writeIfChanged();

    mutable std::mutex mutex_;
    std::filesystem::path file_;
    nlohmann::json values_ = nlohmann::json::object();
    bool isDirty_ = false;
};

}  // namespace platform
