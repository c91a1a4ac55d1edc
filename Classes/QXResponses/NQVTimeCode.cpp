/*
 * Reads HH:MM:SS:FF text into four unsigned counts and turns them into a position in seconds, a
 * hash, a diagnostic description and a JSON archive. timeCodeWithString checks the form first, and
 * only then does the private constructor cut the text into two-character fields. unarchive
 * rebuilds a value only when all four fields are present as unsigned numbers.
 */
#include "Classes/QXResponses/NQVTimeCode.hpp"

#include <cctype>

#include <fmt/format.h>

#include "Platform/Foundation/Precondition.hpp"
#include "Platform/Foundation/SystemLog.hpp"

namespace nqv {
namespace {

// Reads a field the way a text's integer value is read: leading white space skipped, one
// optional sign, then digits up to the first other character; no digits read as 0. A negative
// field has no meaning for an unsigned count and reads as 0.
std::uint64_t readField(std::string_view field) {
    // Callers pass two characters, so the value is at most 99. For example " 7" gives 7, "1a"
    // gives 1, "ab" gives 0 and "-5" gives 0.
    std::size_t i = 0;
    while (i < field.size() && std::isspace(static_cast<unsigned char>(field[i]))) ++i;
    bool negative = false;
    // A single sign is consumed; only '-' marks the field negative.
    if (i < field.size() && (field[i] == '+' || field[i] == '-')) negative = field[i++] == '-';
    std::uint64_t value = 0;
    for (; i < field.size() && std::isdigit(static_cast<unsigned char>(field[i])); ++i) value = value * 10 + (field[i] - '0');
    return negative ? 0 : value;
}

}  // namespace

std::optional<NQVTimeCode> NQVTimeCode::timeCodeWithString(std::string_view colonSeparateString) {
    const char* failedCondition = nullptr;
    // The checks run in order and stop at the first failure, so only that condition is logged.
    if (colonSeparateString.size() != 11) {
        failedCondition = "colonSeparateString.length == 11";
    } else if (colonSeparateString[2] != ':') {
        failedCondition = "[colonSeparateString characterAtIndex:2] == ':'";
    } else if (colonSeparateString[5] != ':') {
        failedCondition = "[colonSeparateString characterAtIndex:5] == ':'";
    } else if (colonSeparateString[8] != ':') {
        failedCondition = "[colonSeparateString characterAtIndex:8] == ':'";
    }
    if (failedCondition) {
        // The text logged is the condition that failed, not the input.
        platform::logMessage(platform::LogLevel::Warning, platform::invalidParameterMessage(failedCondition));
        return std::nullopt;
    }
    return NQVTimeCode(colonSeparateString);
}

// Fields start at 0, 3, 6 and 9. For example "01:02:03:04" gives 1, 2, 3 and 4. Values are not
// range-checked, so "00:75:99:xx" gives minutes 75, seconds 99 and frames 0.
NQVTimeCode::NQVTimeCode(std::string_view timeCode)
    : hours_(readField(timeCode.substr(0, 2))),
      minutes_(readField(timeCode.substr(3, 2))),
      seconds_(readField(timeCode.substr(6, 2))),
      frames_(readField(timeCode.substr(9, 2))) {}

double NQVTimeCode::positionInSeconds() const {
    // For 01:02:03:04 the result is (1*60+2)*60+3 = 3723. Doubles are used so the sum cannot wrap.
    return (static_cast<double>(hours_) * 60.0 + static_cast<double>(minutes_)) * 60.0 + static_cast<double>(seconds_);
}

std::size_t NQVTimeCode::hash() const {
    std::size_t result = std::hash<std::uint64_t>{}(hours_);
    // The fields are mixed in a fixed order with factor 31, so equal time codes, as operator==
    // defines them, hash equally.
    for (auto field : {minutes_, seconds_, frames_}) result = result * 31 + std::hash<std::uint64_t>{}(field);
    return result;
}

std::string NQVTimeCode::description() const {
    // {:02} pads to two digits, while a larger count prints in full.
    return fmt::format("<NQVTimeCode: {:02}:{:02}:{:02}:{:02}>", hours_, minutes_, seconds_, frames_);
}

nlohmann::json NQVTimeCode::archive() const {
    return {{"hours", hours_}, {"minutes", minutes_}, {"seconds", seconds_}, {"frames", frames_}};
}

std::optional<NQVTimeCode> NQVTimeCode::unarchive(const nlohmann::json& archive) {
    // An array, number or null is rejected before any key is looked up.
    if (!archive.is_object()) return std::nullopt;
    // The default constructor gives zeros, each of which is overwritten below.
    NQVTimeCode timeCode;
    auto read = [&](const char* key, std::uint64_t& field) {
        auto found = archive.find(key);
        // is_number_unsigned holds only for values stored as unsigned. A negative, real or string
        // value fails, and so does a signed integer even when it is non-negative.
        if (found == archive.end() || !found->is_number_unsigned()) return false;
        field = found->get<std::uint64_t>();
        return true;
    };
    // Evaluation stops at the first missing field, so all four keys are required. Any other keys
    // are ignored.
    if (!read("hours", timeCode.hours_) || !read("minutes", timeCode.minutes_) || !read("seconds", timeCode.seconds_) ||
        !read("frames", timeCode.frames_)) {
        return std::nullopt;
    }
    return timeCode;
}

}  // namespace nqv
