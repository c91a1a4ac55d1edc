#pragma once
// Checks on the bytes of a property list before libplist sees them. libplist recurses once per
// nesting level when it parses and frees a document, follows references of the binary form
// without looking for cycles, and stops the process (an assertion) on a text with a NUL byte
// inside; none of that can be caught afterwards. Stateless; any thread.

#include <cstdint>
#include <string_view>

#include "Platform/Foundation/NestingDepth.hpp"

namespace platform {

struct PropertyListShapeLimits {
    int maximumDepth = static_cast<int>(kMaximumNestingDepth);
    // Nodes of the document once shared binary objects are expanded (libplist copies them).
    std::uint64_t maximumNodes = 1u << 22;
};

// True when `bytes` can be handed to libplist: an XML document without NUL bytes and with
// elements nested no deeper than the limit, or a binary document whose object references are
// in range, acyclic, and within the depth and node limits. Anything else is refused.
bool isPropertyListWithinLimits(std::string_view bytes, const PropertyListShapeLimits& limits = {});

}  // namespace platform
