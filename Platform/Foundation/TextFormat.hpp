#pragma once
// Fills a printf-style format text that comes from resources (the string table) with typed
// values, without handing the text to printf. Understood: "%%", "%@" and "%s" (text), "%d", "%i",
// "%u", "%x", "%X" (integers, with "l", "ll", "h", "z", "q" size letters ignored), "%f", "%g",
// "%e" (reals), flags "-", "+", " ", "0", a width, a precision, and positions ("%2$@").
// A specifier without a matching value, or one not understood, stays in the text as written.
// Stateless; any thread.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

using FormatArgument = std::variant<std::int64_t, double, std::string>;

std::string formatText(std::string_view format, const std::vector<FormatArgument>& arguments);

}  // namespace platform
