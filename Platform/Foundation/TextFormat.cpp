/*
 * A small printf interpreter for format texts that come from resources. `formatText` copies
 * literal bytes as they are. For each "%" it parses an optional position, then flags, width,
 * precision and size letters into a Specifier, and then the conversion letter. The conversion
 * chooses how the argument is read: `asText`, `asInteger` or `asReal`. `signPrefix` and `pad` then
 * apply the sign and the width. `nextArgument` advances only for specifiers that have no position.
 */
#include "Platform/Foundation/TextFormat.hpp"

#include <cmath>

#include <fmt/format.h>

#include "Platform/Foundation/TextValues.hpp"

namespace platform {
namespace {

// The flags of one specifier; a width or precision of -1 means none was given.
struct Specifier {
    bool leftAlign = false;
    bool plusSign = false;
    bool spaceSign = false;
    bool zeroPad = false;
    int width = -1;
    int precision = -1;
};

// Text already at least as wide as the width is returned whole, never cut. Left alignment wins
// over zero padding. Zeros go after any sign, so "-42" at width 6 becomes "-00042".
std::string pad(std::string text, const Specifier& specifier, bool isNumeric) {
    if (specifier.width < 0 || static_cast<int>(text.size()) >= specifier.width) return text;
    std::size_t missing = static_cast<std::size_t>(specifier.width) - text.size();
    if (specifier.leftAlign) return text + std::string(missing, ' ');
    if (specifier.zeroPad && isNumeric) {
        std::size_t signLength = (!text.empty() && (text[0] == '-' || text[0] == '+' || text[0] == ' ')) ? 1 : 0;
        return text.substr(0, signLength) + std::string(missing, '0') + text.substr(signLength);
    }
    return std::string(missing, ' ') + text;
}

// A double is truncated toward zero. A value that is not finite or beyond ±9.2e18 gives 0, which
// keeps the cast inside the int64 range. Text is read by `textIntegerValue`, so "12abc" gives 12.
std::int64_t asInteger(const FormatArgument& argument) {
    if (auto integer = std::get_if<std::int64_t>(&argument)) return *integer;
    if (auto real = std::get_if<double>(&argument)) {
        if (!std::isfinite(*real) || std::fabs(*real) > 9.2e18) return 0;
        return static_cast<std::int64_t>(*real);
    }
    return textIntegerValue(std::get<std::string>(argument));
}

// Text is read as an integer only, so "2.5" gives 2.0.
double asReal(const FormatArgument& argument) {
    if (auto real = std::get_if<double>(&argument)) return *real;
    if (auto integer = std::get_if<std::int64_t>(&argument)) return static_cast<double>(*integer);
    return static_cast<double>(textIntegerValue(std::get<std::string>(argument)));
}

// A double uses fmt's shortest form, so 0.5 gives "0.5".
std::string asText(const FormatArgument& argument) {
    if (auto text = std::get_if<std::string>(&argument)) return *text;
    if (auto integer = std::get_if<std::int64_t>(&argument)) return std::to_string(*integer);
    return fmt::format("{}", std::get<double>(argument));
}

// A negative value always gets "-". Otherwise the "+" flag wins over the space flag.
std::string signPrefix(bool negative, const Specifier& specifier) {
    if (negative) return "-";
    if (specifier.plusSign) return "+";
    if (specifier.spaceSign) return " ";
    return {};
}

}  // namespace

std::string formatText(std::string_view format, const std::vector<FormatArgument>& arguments) {
    std::string result;
    std::size_t nextArgument = 0;
    std::size_t index = 0;
    while (index < format.size()) {
        char character = format[index];
        if (character != '%') {
            result += character;
            ++index;
            continue;
        }
        // `start` keeps the position of the "%", so an unfinished or unknown specifier can be
        // copied back exactly as written.
        std::size_t start = index++;
        if (index < format.size() && format[index] == '%') {
            result += '%';
            ++index;
            continue;
        }
        // Optional position "n$".
        std::size_t position = 0;
        // Digits count as a position only when a "$" follows them. Otherwise `scan` is dropped and
        // the same digits are read again as flags and width. For example, in "%05d" the scan reads
        // 5 and then meets "d", so there is no position: "0" becomes a flag and 5 the width. A
        // position of 0, or one above 1000, is never taken.
        std::size_t scan = index;
        while (scan < format.size() && format[scan] >= '0' && format[scan] <= '9') {
            position = position * 10 + static_cast<std::size_t>(format[scan] - '0');
            if (position > 1000) break;
            ++scan;
        }
        bool hasPosition = scan < format.size() && scan > index && format[scan] == '$' && position > 0;
        if (hasPosition) index = scan + 1;

        Specifier specifier;
        // "#" is accepted and ignored.
        for (; index < format.size(); ++index) {
            char flag = format[index];
            if (flag == '-') specifier.leftAlign = true;
            else if (flag == '+') specifier.plusSign = true;
            else if (flag == ' ') specifier.spaceSign = true;
            else if (flag == '0') specifier.zeroPad = true;
            else if (flag == '#') continue;
            else break;
        }
        for (; index < format.size() && format[index] >= '0' && format[index] <= '9'; ++index) {
            // std::max turns the unset -1 into 0 before the first digit. The cap of 4096 limits
            // how much padding one specifier can produce.
            specifier.width = std::max(specifier.width, 0) * 10 + (format[index] - '0');
            if (specifier.width > 4096) specifier.width = 4096;
        }
        if (index < format.size() && format[index] == '.') {
            ++index;
            specifier.precision = 0;
            for (; index < format.size() && format[index] >= '0' && format[index] <= '9'; ++index) {
                specifier.precision = specifier.precision * 10 + (format[index] - '0');
                // The precision is capped at 64.
                if (specifier.precision > 64) specifier.precision = 64;
            }
        }
        // Size letters are skipped; the value's width already comes from the FormatArgument type.
        while (index < format.size() &&
               (format[index] == 'l' || format[index] == 'h' || format[index] == 'z' || format[index] == 'q' ||
                format[index] == 'j' || format[index] == 't')) {
            ++index;
        }
        // When the format ends inside a specifier, everything from the "%" on is copied and the
        // loop ends.
        if (index >= format.size()) {
            result.append(format.substr(start));
            break;
        }
        char conversion = format[index++];
        std::string_view written = format.substr(start, index - start);
        bool known = std::string_view("@sdiuxXfFgGeE").find(conversion) != std::string_view::npos;
        std::size_t argumentIndex = hasPosition ? position - 1 : nextArgument;
        // An unknown conversion or a missing argument keeps the text as written and uses up no
        // argument. So in "%k %d" with [5], "%k" stays as it is and "%d" takes 5.
        if (!known || argumentIndex >= arguments.size()) {
            result.append(written);
            continue;
        }
        // Positioned specifiers leave the running counter alone, so "%2$@ %@" takes argument 2 and
        // then argument 1.
        if (!hasPosition) ++nextArgument;
        const FormatArgument& argument = arguments[argumentIndex];

        switch (conversion) {
            case '@':
            case 's': {
                std::string text = asText(argument);
                // The precision counts bytes, not characters.
                if (specifier.precision >= 0 && static_cast<int>(text.size()) > specifier.precision) {
                    text.resize(static_cast<std::size_t>(specifier.precision));
                }
                // The "0" flag does not apply to text; text is padded with spaces.
                specifier.zeroPad = false;
                result += pad(std::move(text), specifier, false);
                break;
            }
            case 'd':
            case 'i':
            case 'u': {
                std::int64_t value = asInteger(argument);
                bool negative = value < 0;
                // Computing -(value + 1) + 1 reaches 2^63 for the lowest int64 without overflow:
                // -(min + 1) is max, and adding 1 in unsigned arithmetic gives 2^63.
                std::uint64_t magnitude =
                    negative ? static_cast<std::uint64_t>(-(value + 1)) + 1 : static_cast<std::uint64_t>(value);
                std::string digits = std::to_string(magnitude);
                // A precision sets the minimum number of digits, so "%.3d" of 7 gives "007". It
                // also makes `pad` use spaces instead of zeros.
                if (specifier.precision >= 0 && static_cast<int>(digits.size()) < specifier.precision) {
                    digits.insert(0, static_cast<std::size_t>(specifier.precision) - digits.size(), '0');
                }
                result += pad(signPrefix(negative, specifier) + digits, specifier, specifier.precision < 0);
                break;
            }
            case 'x':
            case 'X': {
                // A negative value is shown as its 64-bit two's complement, so -1 gives
                // "ffffffffffffffff". Hex output gets no sign and no precision.
                auto value = static_cast<std::uint64_t>(asInteger(argument));
                std::string digits = conversion == 'x' ? fmt::format("{:x}", value) : fmt::format("{:X}", value);
                result += pad(std::move(digits), specifier, true);
                break;
            }
            default: {
                double value = asReal(argument);
                // When no precision is given, 6 is used. The "g" forms need a precision of at
                // least 1.
                int precision = specifier.precision >= 0 ? specifier.precision : 6;
                std::string text;
                switch (conversion) {
                    case 'f': case 'F': text = fmt::format("{:.{}f}", value, precision); break;
                    case 'e': text = fmt::format("{:.{}e}", value, precision); break;
                    case 'E': text = fmt::format("{:.{}E}", value, precision); break;
                    case 'G': text = fmt::format("{:.{}G}", value, std::max(precision, 1)); break;
                    default: text = fmt::format("{:.{}g}", value, std::max(precision, 1)); break;
                }
                // fmt already writes "-" for negative values, so only a "+" or a space is added
                // here.
                if (!text.empty() && text[0] != '-') text = signPrefix(false, specifier) + text;
                result += pad(std::move(text), specifier, true);
                break;
            }
        }
    }
    return result;
}

}  // namespace platform
