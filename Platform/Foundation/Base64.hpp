#pragma once
// Standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks). Decoding is strict: any byte
// outside the alphabet, a misplaced or missing pad, or a length that is not a multiple of four
// gives nothing, so that a damaged reply is told apart from an empty one. Any thread.

#include <optional>
#include <string>
#include <string_view>

namespace platform {

std::string base64Encoded(std::string_view bytes);
// The decoded bytes; absent when the text is not Base64. The empty text decodes to no bytes.
std::optional<std::string> base64Decoded(std::string_view text);

}  // namespace platform
