/*
 * Decides whether property list bytes may be handed to libplist by walking their structure without
 * building anything. Bytes with the binary header go to BinaryShape. It reads the trailer, then
 * walks the object graph from the top object with an explicit stack, recording for each object
 * whether it is new, on the stack or done, plus its height and expanded node count. Any other
 * bytes are scanned as XML markup, counting open elements. Neither path recurses, so deep nesting
 * cannot exhaust the stack here.
 */
#include "Platform/Foundation/PropertyListShape.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Foundation/XMLMarkupScanner.hpp"

namespace platform {
namespace {

// Refuses any NUL byte, then tracks element depth through start and end tags. An end tag never
// takes the depth below zero, so stray closing tags cannot buy extra depth later. Example: with a
// limit of 2, <a><b><c> fails on the third start tag.
bool isXMLWithinLimits(std::string_view bytes, int maximumDepth) {
    if (bytes.find('\0') != std::string_view::npos) return false;
    int depth = 0;
    XMLMarkupScanner scanner(bytes);
    while (auto markup = scanner.next()) {
        if (markup->kind == XMLMarkup::Kind::EndTag) {
            depth = std::max(depth - 1, 0);
        } else if (markup->kind == XMLMarkup::Kind::StartTag && ++depth > maximumDepth) {
            return false;
        }
    }
    // Markup cut off at the end of the bytes is refused, even when every complete tag stayed
    // within the limit.
    return !scanner.isTruncated();
}

// The binary form: objects, an offset table and a 32-byte trailer. Only what libplist would
// recurse through is checked here; libplist still validates everything else itself.
class BinaryShape {
public:
    explicit BinaryShape(std::string_view bytes) : bytes_(bytes) {}

    bool isWithin(const PropertyListShapeLimits& limits) {
        // At least the 8-byte header plus the 32-byte trailer. Trailer fields are read at fixed
        // offsets from its start. For 100 bytes the trailer starts at 68, the two widths are bytes
        // 74 and 75, and the object count, top object and table offset are big-endian 8-byte
        // numbers at 76, 84 and 92.
        if (bytes_.size() < 8 + 32) return false;
        auto trailer = bytes_.size() - 32;
        offsetSize_ = static_cast<unsigned char>(bytes_[trailer + 6]);
        referenceSize_ = static_cast<unsigned char>(bytes_[trailer + 7]);
        if (offsetSize_ < 1 || offsetSize_ > 8 || referenceSize_ < 1 || referenceSize_ > 8) return false;
        objectCount_ = number(trailer + 8, 8);
        auto top = number(trailer + 16, 8);
        tableOffset_ = number(trailer + 24, 8);
        // The top must be a real object, and the offset table must lie between header and trailer
        // with one entry per object. Dividing instead of multiplying keeps a huge object count
        // from overflowing.
        if (objectCount_ == 0 || top >= objectCount_ || tableOffset_ < 8 || tableOffset_ > trailer ||
            objectCount_ > (trailer - tableOffset_) / offsetSize_) {
            return false;
        }
        return walk(top, limits);
    }

private:
    struct Object {
        std::uint64_t firstReference = 0;
        std::uint64_t referenceCount = 0;
    };

    std::uint64_t number(std::uint64_t at, unsigned size) const {
        std::uint64_t value = 0;
        for (unsigned index = 0; index < size; ++index) value = (value << 8) | static_cast<unsigned char>(bytes_[at + index]);
        return value;
    }

    // An object's references (arrays, sets, dictionaries) and its sanity; absent when broken.
    std::optional<Object> object(std::uint64_t index) const {
        // The offset must point past the header and before the offset table, so later reads of the
        // object's body stay inside the object area.
        auto at = number(tableOffset_ + index * offsetSize_, offsetSize_);
        if (at < 8 || at >= tableOffset_) return std::nullopt;
        auto marker = static_cast<unsigned char>(bytes_[at]);
        unsigned kind = marker >> 4;
        std::uint64_t count = marker & 0xF;
        std::uint64_t position = at + 1;
        bool hasCount = kind == 0x4 || kind == 0x5 || kind == 0x6 || kind == 0xA || kind == 0xC || kind == 0xD;
        // A low nibble of 0xF means the real count follows as an integer whose marker's low bits
        // give its width as a power of two. Example: 0xAF 0x11 0x01 0x00 has width 2 and count
        // 256.
        if (hasCount && count == 0xF) {
            if (position >= tableOffset_) return std::nullopt;
            auto sizeMarker = static_cast<unsigned char>(bytes_[position]);
            unsigned size = 1u << (sizeMarker & 0xF);
            if ((sizeMarker >> 4) != 0x1 || size > 8 || position + 1 + size > tableOffset_) return std::nullopt;
            count = number(position + 1, size);
            position += 1 + size;
        }
        Object result;
        if (kind == 0x5 || kind == 0x6) {
            // Texts: a NUL inside one stops libplist when the text is read back.
            std::uint64_t unit = kind == 0x6 ? 2 : 1;
            // The whole text must lie before the offset table, and no unit may be zero; kind 0x6
            // has two-byte units.
            if (count > (tableOffset_ - position) / unit) return std::nullopt;
            for (std::uint64_t offset = 0; offset < count; ++offset) {
                if (number(position + offset * unit, static_cast<unsigned>(unit)) == 0) return std::nullopt;
            }
        } else if (kind == 0xA || kind == 0xC || kind == 0xD) {
            // Bounding count by the table offset first keeps the doubling for kind 0xD from
            // overflowing; all references must fit before the offset table.
            std::uint64_t references = kind == 0xD ? count * 2 : count;
            if (count > tableOffset_ || references > (tableOffset_ - position) / referenceSize_) return std::nullopt;
            result.firstReference = position;
            result.referenceCount = references;
        }
        return result;
    }

    // A finished object reached again is not walked twice, but its recorded height and node count
    // are added again, because libplist copies shared objects.
    bool walk(std::uint64_t top, const PropertyListShapeLimits& limits) {
        enum : unsigned char { kNew, kOpen, kDone };
        std::vector<unsigned char> state(objectCount_, kNew);
        std::vector<std::uint32_t> height(objectCount_, 0);
        std::vector<std::uint64_t> nodes(objectCount_, 0);
        struct Frame {
            std::uint64_t index;
            Object object;
            std::uint64_t next = 0;
        };
        std::vector<Frame> stack;
        auto open = [&](std::uint64_t index) {
            auto found = object(index);
            // A new frame is refused once the stack already holds the maximum depth.
            if (!found || static_cast<int>(stack.size()) >= limits.maximumDepth) return false;
            state[index] = kOpen;
            height[index] = 1;
            nodes[index] = 1;
            stack.push_back({index, *found});
            return true;
        };
        if (!open(top)) return false;
        while (!stack.empty()) {
            auto& frame = stack.back();
            if (frame.next == frame.object.referenceCount) {
                state[frame.index] = kDone;
                auto finished = frame.index;
                stack.pop_back();
                if (!stack.empty()) {
                    auto parent = stack.back().index;
                    height[parent] = std::max(height[parent], height[finished] + 1);
                    // Capped at one past the limit, so the sum cannot overflow and the comparison
                    // still fails.
                    nodes[parent] = std::min(nodes[parent] + nodes[finished], limits.maximumNodes + 1);
                    if (nodes[parent] > limits.maximumNodes) return false;
                }
                continue;
            }
            auto child = number(frame.object.firstReference + frame.next * referenceSize_, referenceSize_);
            ++frame.next;
            if (child >= objectCount_ || state[child] == kOpen) return false;  // out of range, or a cycle
            if (state[child] == kDone) {
                // Reusing a finished subtree reaches as deep as the current stack plus that
                // subtree's height.
                if (stack.size() + height[child] > static_cast<std::size_t>(limits.maximumDepth)) return false;
                auto parent = frame.index;
                height[parent] = std::max(height[parent], height[child] + 1);
                nodes[parent] = std::min(nodes[parent] + nodes[child], limits.maximumNodes + 1);
                if (nodes[parent] > limits.maximumNodes) return false;
                continue;
            }
            if (!open(child)) return false;
        }
        return true;
    }

    std::string_view bytes_;
    unsigned offsetSize_ = 0;
    unsigned referenceSize_ = 0;
    std::uint64_t objectCount_ = 0;
    std::uint64_t tableOffset_ = 0;
};

}  // namespace

bool isPropertyListWithinLimits(std::string_view bytes, const PropertyListShapeLimits& limits) {
    // Only the exact header "bplist00" selects the binary check; any other input is judged as XML.
    if (bytes.starts_with("bplist00")) return BinaryShape(bytes).isWithin(limits);
    return isXMLWithinLimits(bytes, limits.maximumDepth);
}

}  // namespace platform
