#pragma once
// Options for reading JSON documents and files, as bit sets that combine with `|`. Decoded JSON
// values are always the caller's own mutable copies, so no option asks for mutable results.

#include <type_traits>

namespace platform {

enum class JSONReadingOptions : unsigned {
    None = 0,
    // A document whose top level is not an object or a list (a text, a number, true, false or
    // null) is read too; without it such a document is refused.
    FragmentsAllowed = 1u << 2,
};

enum class DataReadingOptions : unsigned {
    None = 0,
    // The file is read once: the system is told not to keep its pages cached afterwards.
    Uncached = 1u << 1,
};

template <typename Options>
    requires std::is_same_v<Options, JSONReadingOptions> || std::is_same_v<Options, DataReadingOptions>
constexpr Options operator|(Options a, Options b) {
    return static_cast<Options>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}

template <typename Options>
    requires std::is_same_v<Options, JSONReadingOptions> || std::is_same_v<Options, DataReadingOptions>
constexpr bool hasOption(Options options, Options option) {
    return (static_cast<unsigned>(options) & static_cast<unsigned>(option)) != 0;
}

}  // namespace platform
