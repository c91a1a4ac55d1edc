/*
 * Converts property lists to and from JSON values through libplist. fromData refuses empty or
 * oversized input and checks shape limits on the raw bytes before parsing. It then converts the
 * tree recursively; a string with an embedded NUL throws UnreadableList, which refuses the whole
 * list. Dates go through dateJSON and dateFromJSON, and nodes that cannot be represented are left
 * out of their container. toXML always yields a document, writing an empty dictionary for null or
 * unconvertible values, and writeFile stores that text with writeFileAtomically.
 */
#include "Platform/Foundation/PropertyList.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <system_error>

#include <plist/plist.h>

#include "Platform/Foundation/FileAccess.hpp"
#include "Platform/Foundation/PropertyListShape.hpp"

namespace platform {
namespace {

// Property-list dates count from 2001-01-01T00:00:00Z.
constexpr double kSecondsFrom1970To2001 = 978307200.0;
// Nesting beyond this is refused rather than followed (a corrupt file must not exhaust the stack).
constexpr int kMaximumDepth = 256;

// Thrown while converting a node that cannot be read; the whole list is then unreadable.
struct UnreadableList {};

// Frees a libplist tree with plist_free, so a handle releases the root and all its children on
// every return path.
struct PlistDeleter {
    void operator()(plist_t node) const {
        if (node) plist_free(node);
    }
};
using PlistHandle = std::unique_ptr<void, PlistDeleter>;

// Takes ownership of a libplist string: copies it, then frees the original with free; null gives
// an empty string.
std::string takeString(char* raw) {
    std::string text = raw ? std::string(raw) : std::string();
    std::free(raw);
    return text;
}

nlohmann::json toJSON(plist_t node, int depth) {
    // Null means "leave this node out": callers skip null elements, so unknown types and nodes
    // deeper than the limit vanish from their container without failing the list.
    if (!node || depth > kMaximumDepth) return nullptr;
    switch (plist_get_node_type(node)) {
        case PLIST_BOOLEAN: {
            uint8_t value = 0;
            plist_get_bool_val(node, &value);
            return value != 0;
        }
        case PLIST_UINT: {
            // libplist keeps every integer as 64 bits; negative XML integers come back in two's complement.
            uint64_t value = 0;
            plist_get_uint_val(node, &value);
            // For example, -1 comes back as 2^64-1 and the cast restores -1.
            return static_cast<std::int64_t>(value);
        }
        case PLIST_REAL: {
            double value = 0;
            plist_get_real_val(node, &value);
            return value;
        }
        case PLIST_STRING: {
            // Read by length: libplist's own getter stops the process on a NUL inside the text.
            uint64_t length = 0;
            const char* text = plist_get_string_ptr(node, &length);
            // Any NUL refuses the whole list instead of truncating the text.
            if (!text || std::memchr(text, 0, length)) throw UnreadableList();
            return std::string(text, length);
        }
        case PLIST_KEY: {
            char* raw = nullptr;
            plist_get_key_val(node, &raw);
            return takeString(raw);
        }
        case PLIST_DATA: {
            char* raw = nullptr;
            uint64_t length = 0;
            plist_get_data_val(node, &raw, &length);
            // A null buffer gives empty bytes whatever length was reported.
            std::vector<std::uint8_t> bytes(raw, raw + (raw ? length : 0));
            std::free(raw);
            return nlohmann::json::binary(std::move(bytes));
        }
        case PLIST_DATE: {
            int32_t seconds = 0;
            int32_t microseconds = 0;
            plist_get_date_val(node, &seconds, &microseconds);
            // For example, seconds 0 and microseconds 500000 give 978307200.5 seconds since 1970.
            double since1970 = kSecondsFrom1970To2001 + seconds + microseconds / 1e6;
            return dateJSON(dateWithTimeIntervalSince1970(since1970));
        }
        case PLIST_ARRAY: {
            auto array = nlohmann::json::array();
            uint32_t size = plist_array_get_size(node);
            for (uint32_t index = 0; index < size; ++index) {
                auto element = toJSON(plist_array_get_item(node, index), depth + 1);
                // Skipped elements shift later ones to lower indices.
                if (!element.is_null()) array.push_back(std::move(element));
            }
            return array;
        }
        case PLIST_DICT: {
            auto object = nlohmann::json::object();
            plist_dict_iter iterator = nullptr;
            plist_dict_new_iter(node, &iterator);
            if (!iterator) return object;
            while (true) {
                char* key = nullptr;
                plist_t value = nullptr;
                plist_dict_next_item(node, iterator, &key, &value);
                // The end is signalled by a null value; the key may still have been allocated, so
                // it is freed.
                if (!value) {
                    std::free(key);
                    break;
                }
                std::string name = takeString(key);
                auto element = toJSON(value, depth + 1);
                if (!element.is_null()) object[name] = std::move(element);
            }
            std::free(iterator);
            return object;
        }
        default:
            return nullptr;
    }
}

plist_t fromJSON(const nlohmann::json& value, int depth) {
    if (depth > kMaximumDepth) return nullptr;
    switch (value.type()) {
        case nlohmann::json::value_t::boolean:
            return plist_new_bool(value.get<bool>() ? 1 : 0);
        case nlohmann::json::value_t::number_integer:
            // Negative integers are stored as their 64-bit two's complement, which toJSON casts
            // back.
            return plist_new_uint(static_cast<uint64_t>(value.get<std::int64_t>()));
        case nlohmann::json::value_t::number_unsigned:
            return plist_new_uint(value.get<std::uint64_t>());
        case nlohmann::json::value_t::number_float:
            return plist_new_real(value.get<double>());
        case nlohmann::json::value_t::string:
            return plist_new_string(value.get_ref<const std::string&>().c_str());
        case nlohmann::json::value_t::binary: {
            const auto& bytes = value.get_binary();
            return plist_new_data(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        }
        case nlohmann::json::value_t::array: {
            plist_t array = plist_new_array();
            for (const auto& element : value) {
                if (plist_t item = fromJSON(element, depth + 1)) plist_array_append_item(array, item);
            }
            return array;
        }
        case nlohmann::json::value_t::object: {
            // An object in the date form becomes a date node instead of a dictionary.
            if (auto date = dateFromJSON(value)) {
                double since2001 = timeIntervalSince1970(*date) - kSecondsFrom1970To2001;
                // The format holds 32-bit seconds; dates outside it are pinned to its ends.
                constexpr double lowest = std::numeric_limits<int32_t>::min();
                constexpr double highest = std::numeric_limits<int32_t>::max();
                since2001 = std::clamp(since2001, lowest, highest);
                double whole = std::floor(since2001);
                // floor rounds down, so 10.25 gives 10 and 250000 microseconds, and -0.25 gives -1
                // and 750000.
                auto microseconds = static_cast<int32_t>(std::lround((since2001 - whole) * 1e6));
                // Rounding reaches 1000000 for a fraction within half a microsecond of 1; it is
                // pinned to 999999 instead of carried into the seconds.
                if (microseconds >= 1000000) microseconds = 999999;
                return plist_new_date(static_cast<int32_t>(whole), microseconds);
            }
            plist_t dictionary = plist_new_dict();
            for (const auto& [key, element] : value.items()) {
                if (plist_t item = fromJSON(element, depth + 1)) plist_dict_set_item(dictionary, key.c_str(), item);
            }
            return dictionary;
        }
        default:
            // Null and other types give no node, and the parent leaves them out.
            return nullptr;
    }
}

}  // namespace

std::optional<nlohmann::json> PropertyList::fromData(std::string_view bytes) {
    // plist_from_memory takes a 32-bit length, so longer input is refused before the cast.
    if (bytes.empty() || bytes.size() > std::numeric_limits<uint32_t>::max()) return std::nullopt;
    PropertyListShapeLimits limits;
    limits.maximumDepth = kMaximumDepth;
    // Runs on the raw bytes before libplist builds any tree, with the same depth the conversion
    // uses.
    if (!isPropertyListWithinLimits(bytes, limits)) return std::nullopt;
    plist_t root = nullptr;
    plist_from_memory(bytes.data(), static_cast<uint32_t>(bytes.size()), &root);
    // The handle is made before the null check, so a tree left by a failed parse is still freed.
    PlistHandle handle(root);
    if (!root) return std::nullopt;
    try {
        auto value = toJSON(root, 0);
        // A root of an unsupported type converts to null and counts as unreadable.
        if (value.is_null()) return std::nullopt;
        return value;
    } catch (const UnreadableList&) {
        return std::nullopt;
    }
}

std::optional<nlohmann::json> PropertyList::readFile(const std::filesystem::path& file, std::uint64_t sizeLimit) {
    auto contents = contentsOfFile(file, sizeLimit);
    if (!contents) return std::nullopt;
    return fromData(*contents);
}

std::string PropertyList::toXML(const nlohmann::json& value) {
    // Null, or a value that yields no node, is written as an empty dictionary, so the XML always
    // has a root.
    PlistHandle root(value.is_null() ? plist_new_dict() : fromJSON(value, 0));
    if (!root) root.reset(plist_new_dict());
    char* xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(root.get(), &xml, &length);
    // Copied by the reported length; the buffer is then freed with libplist's own function.
    std::string text(xml ? xml : "", xml ? length : 0);
    if (xml) plist_to_xml_free(xml);
    return text;
}

bool PropertyList::writeFile(const std::filesystem::path& file, const nlohmann::json& value,
                             std::filesystem::perms permissions) {
    // Always synced; on false the previous file is left in place.
    return writeFileAtomically(file, toXML(value), permissions);
}

}  // namespace platform
