#pragma once
// Property lists (XML or binary, read with libplist) as nlohmann::json values, and back to XML.
// Strings, booleans, integers, reals, arrays and dictionaries map to their JSON kinds; binary data
// becomes a JSON binary value; a date becomes the JSON form of Date ({"$date": seconds since 1970},
// made and read with `dateJSON` / `dateFromJSON`). Stateless; any thread.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "Platform/Foundation/Date.hpp"
#include "Platform/Foundation/FileAccess.hpp"

namespace platform {

class PropertyList {
public:
    // The value of an XML or binary property list; absent when the bytes are not one.
    static std::optional<nlohmann::json> fromData(std::string_view bytes);
    // The property list stored in a regular file within the size limit; absent otherwise.
    static std::optional<nlohmann::json> readFile(const std::filesystem::path& file,
                                                  std::uint64_t sizeLimit = kDefaultFileSizeLimit);

    // XML text of a value. Nulls cannot be stored in a property list: null entries of arrays and
    // dictionaries are left out, and a null root gives an empty dictionary.
    static std::string toXML(const nlohmann::json& value);
    // Writes the XML form atomically (a temporary file beside it, then a rename) with the given
    // permissions. False when it could not be written; an existing file is then left as it was.
    static bool writeFile(const std::filesystem::path& file, const nlohmann::json& value,
                          std::filesystem::perms permissions = std::filesystem::perms::owner_read |
                                                               std::filesystem::perms::owner_write);
};

}  // namespace platform
