#pragma once
// The application's string table: the resource "Localizable.strings" of the main bundle, lines of
// the form "key" = "value"; with /* */ and // comments and the usual escapes (\" \\ \n \t \r
// \uXXXX). A key without an entry gives the key itself. The table is read on first use and again
// when the bundle's resource directory changes (tests). Any thread.

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class StringTable {
public:
    static StringTable& main();

    // The entry for `key`, or the key itself when the table has none.
    std::string localizedString(const std::string& key);

    // The entries of a strings text; absent when it is malformed (what it says is then unusable).
    static std::optional<std::map<std::string, std::string>> parse(std::string_view text);

private:
    StringTable() = default;

    std::mutex mutex_;
    std::optional<std::string> loadedFrom_;
    std::map<std::string, std::string> entries_;
};

// StringTable::main().localizedString(key).
std::string localizedString(const std::string& key);

}  // namespace platform
