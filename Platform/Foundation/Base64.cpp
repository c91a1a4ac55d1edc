/*
 * Encodes bytes as Base64 text and strictly decodes it back, three bytes for every four
 * characters. The encoder packs each full group of three bytes into a 24-bit number and emits four
 * 6-bit indexes into the alphabet, then pads a short tail with '='. The decoder reverses this for
 * each four-character group and rejects anything the alphabet or padding rules do not allow.
 */
#include "Platform/Foundation/Base64.hpp"

#include <array>
#include <cstdint>

namespace platform {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Gives a character's 6-bit value in alphabet order; -1 marks anything outside the alphabet, and
// the decoder turns that into failure.
int valueOf(char character) {
    if (character >= 'A' && character <= 'Z') return character - 'A';
    if (character >= 'a' && character <= 'z') return character - 'a' + 26;
    if (character >= '0' && character <= '9') return character - '0' + 52;
    if (character == '+') return 62;
    if (character == '/') return 63;
    return -1;
}

}  // namespace

std::string base64Encoded(std::string_view bytes) {
    std::string text;
    // Every group of three bytes, even a partial one, becomes four characters: 4 bytes reserve
    // (4+2)/3*4 = 8.
    text.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t index = 0;
    for (; index + 3 <= bytes.size(); index += 3) {
        std::uint32_t group = (std::uint8_t(bytes[index]) << 16) | (std::uint8_t(bytes[index + 1]) << 8) |
                              std::uint8_t(bytes[index + 2]);
        for (int shift : {18, 12, 6, 0}) text.push_back(kAlphabet[(group >> shift) & 0x3F]);
    }
    // A one-byte tail gives two characters and "=="; a two-byte tail gives three characters and
    // "=". For example the byte 'M' (77) makes the group 77<<16, whose indexes 19 and 16 give
    // "TQ==".
    const std::size_t rest = bytes.size() - index;
    if (rest > 0) {
        std::uint32_t group = std::uint8_t(bytes[index]) << 16;
        if (rest == 2) group |= std::uint8_t(bytes[index + 1]) << 8;
        text.push_back(kAlphabet[(group >> 18) & 0x3F]);
        text.push_back(kAlphabet[(group >> 12) & 0x3F]);
        text.push_back(rest == 2 ? kAlphabet[(group >> 6) & 0x3F] : '=');
        text.push_back('=');
    }
    return text;
}

std::optional<std::string> base64Decoded(std::string_view text) {
    // The empty text passes this check and decodes to no bytes.
    if (text.size() % 4 != 0) return std::nullopt;
    std::string bytes;
    bytes.reserve(text.size() / 4 * 3);
    for (std::size_t index = 0; index < text.size(); index += 4) {
        const bool last = index + 4 == text.size();
        std::array<int, 4> values{};
        int padding = 0;
        for (int offset = 0; offset < 4; ++offset) {
            char character = text[index + offset];
            if (character == '=') {
                // Padding only at the end of the last group, and at most two.
                if (!last || offset < 2) return std::nullopt;
                ++padding;
                values[offset] = 0;
                continue;
            }
            // A real character after a '=' in the same group means the padding was not at the end.
            if (padding > 0) return std::nullopt;
            values[offset] = valueOf(character);
            if (values[offset] < 0) return std::nullopt;
        }
        // Pads count as zero so the group still packs to 24 bits; each pad then drops one trailing
        // byte.
        std::uint32_t group = (values[0] << 18) | (values[1] << 12) | (values[2] << 6) | values[3];
        bytes.push_back(char((group >> 16) & 0xFF));
        if (padding < 2) bytes.push_back(char((group >> 8) & 0xFF));
        if (padding < 1) bytes.push_back(char(group & 0xFF));
    }
    return bytes;
}

}  // namespace platform
