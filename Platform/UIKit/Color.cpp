/*
 * Turns colour text into a Color and formats a Color back as hex text. Parsing lowercases and
 * trims the input first. It then picks one path: a leading '#' goes to the hex reader, any '('
 * goes to the rgb()/rgba() reader, and anything else is looked up as a name. Each path builds its
 * result through rgba, so channels always end up clamped to 0..1.
 */
#include "Platform/UIKit/Color.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <vector>

#include <fmt/format.h>

namespace platform::ui {

Color Color::rgba(double red, double green, double blue, double alpha) {
    // Out-of-range channels are clamped rather than rejected; rgba(1.2, -0.1, 0.5) gives (1, 0,
    // 0.5, 1).
    auto clamp = [](double value) { return std::clamp(value, 0.0, 1.0); };
    return {clamp(red), clamp(green), clamp(blue), clamp(alpha)};
}

Color Color::white(double level, double alpha) { return rgba(level, level, level, alpha); }

namespace {

std::string lowercase(std::string_view text) {
    std::string result(text);
    // The cast to unsigned char keeps std::tolower defined for bytes above 127.
    for (auto& character : result) character = static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
    return result;
}

std::optional<int> hexDigit(char character) {
    if (character >= '0' && character <= '9') return character - '0';
    // Only lowercase letters are accepted, which relies on parse having lowercased the text.
    if (character >= 'a' && character <= 'f') return character - 'a' + 10;
    return std::nullopt;
}

std::optional<Color> parseHex(const std::string& digits) {
    std::vector<int> values;
    for (char character : digits) {
        auto value = hexDigit(character);
        if (!value) return std::nullopt;
        values.push_back(*value);
    }
    // A doubled digit repeats one nibble, so "#f80" reads its middle channel as 8*16+8 = 136, or
    // 136/255.
    auto channel = [&](std::size_t index, bool doubled) {
        return doubled ? (values[index] * 16 + values[index]) / 255.0 : (values[index] * 16 + values[index + 1]) / 255.0;
    };
    switch (values.size()) {
    case 3: return Color::rgba(channel(0, true), channel(1, true), channel(2, true));
    // Six digits leave alpha at rgba's default of 1.
    case 6: return Color::rgba(channel(0, false), channel(2, false), channel(4, false));
    case 8: return Color::rgba(channel(0, false), channel(2, false), channel(4, false), channel(6, false));
    default: return std::nullopt;
    }
}

std::optional<Color> parseFunction(const std::string& text) {
    auto open = text.find('(');
    auto close = text.rfind(')');
    // rfind takes the last ')', and close < open rejects text such as ")(".
    if (open == std::string::npos || close == std::string::npos || close < open) return std::nullopt;
    // Trailing spaces are stripped from the name, so "rgb (1,2,3)" still matches.
    std::string name = text.substr(0, open);
    while (!name.empty() && std::isspace(static_cast<unsigned char>(name.back()))) name.pop_back();
    std::vector<double> numbers;
    std::string arguments = text.substr(open + 1, close - open - 1);
    std::size_t start = 0;
    // The <= bound makes even empty arguments yield one part, which strtod then rejects, so
    // "rgb()" fails.
    while (start <= arguments.size()) {
        auto comma = arguments.find(',', start);
        std::string part = arguments.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        char* end = nullptr;
        double value = std::strtod(part.c_str(), &end);
        while (end && *end && std::isspace(static_cast<unsigned char>(*end))) ++end;
        // A part fails when strtod consumed nothing or left non-space characters after the number.
        if (end == part.c_str() || (end && *end)) return std::nullopt;
        numbers.push_back(value);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    // Channels are taken on a 0-255 scale and alpha as is; rgba(255, 128, 0, 0.5) gives (1,
    // 128/255, 0, 0.5).
    if (name == "rgb" && numbers.size() == 3) return Color::rgba(numbers[0] / 255, numbers[1] / 255, numbers[2] / 255);
    if (name == "rgba" && numbers.size() == 4) {
        return Color::rgba(numbers[0] / 255, numbers[1] / 255, numbers[2] / 255, numbers[3]);
    }
    return std::nullopt;
}

}  // namespace

std::optional<Color> Color::parse(std::string_view input) {
    std::string text = lowercase(input);
    auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return std::nullopt;
    text = text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
    // text cannot be empty here, because all-whitespace input already returned.
    if (text[0] == '#') return parseHex(text.substr(1));
    if (text.find('(') != std::string::npos) return parseFunction(text);
    // The table is built once, on the first call that reaches it.
    static const std::map<std::string, Color> names = {
        {"black", black()},      {"white", whiteColor()},  {"clear", clear()},         {"transparent", clear()},
        {"red", rgba(1, 0, 0)},  {"green", rgba(0, 1, 0)}, {"blue", rgba(0, 0, 1)},    {"yellow", rgba(1, 1, 0)},
        {"gray", gray()},        {"grey", gray()},         {"lightgray", lightGray()}, {"lightgrey", lightGray()},
        {"darkgray", darkGray()}, {"darkgrey", darkGray()}, {"orange", rgba(1, 0.5, 0)}};
    auto found = names.find(text);
    if (found == names.end()) return std::nullopt;
    return found->second;
}

std::string Color::hexString() const {
    // Rounds to the nearest byte; 0.5 becomes 127.5, then 128, printed as "80".
    auto byte = [](double value) { return static_cast<int>(std::lround(value * 255)); };
    if (alpha >= 1) return fmt::format("#{:02x}{:02x}{:02x}", byte(red), byte(green), byte(blue));
    return fmt::format("#{:02x}{:02x}{:02x}{:02x}", byte(red), byte(green), byte(blue), byte(alpha));
}

}  // namespace platform::ui
