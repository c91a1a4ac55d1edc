// The value coercions of the reply parser: text, number, URL and date from one decoded value.
// Pure functions; any thread. Dates are read by hand (no C library date parsing), so that they
// depend neither on the device's time zone nor on its locale.

#include <array>
#include <chrono>

#include <fmt/format.h>

#include "Classes/QXResponses/QXResponseFactory.hpp"
#include "Platform/Foundation/SystemLog.hpp"
#include "Platform/Foundation/NestingDepth.hpp"

namespace nqv {
namespace {

using Json = nlohmann::json;

std::optional<Number> numberOf(const Json& value) {
    switch (value.type()) {
        case Json::value_t::boolean: return Number::boolean(value.get<bool>());
        case Json::value_t::number_integer: return Number::integer(value.get<std::int64_t>());
        case Json::value_t::number_unsigned: return Number::unsignedInteger(value.get<std::uint64_t>());
        case Json::value_t::number_float: return Number::real(value.get<double>());
        default: return std::nullopt;
    }
}

// A list stands for its only element; a longer one for its first, after the report. Lists in
// lists are unwrapped in a loop, down to the decoders' depth limit.
template <typename Conversion>
auto firstOfList(const Json& list, Conversion conversion) -> decltype(conversion(list)) {
    const Json* element = &list;
    for (std::size_t depth = 0; element->is_array(); ++depth) {
        if (element->empty() || depth >= platform::kMaximumNestingDepth) return std::nullopt;
        if (element->size() > 1) {
            platform::logMessage(platform::LogLevel::Warning, "Expected an array of a single value in this scenario");
        }
        element = &(*element)[0];
    }
    return conversion(*element);
}

// Reads one to `maxDigits` decimal digits at `position`.
bool readDigits(std::string_view text, std::size_t& position, std::size_t maxDigits, int& value) {
    std::size_t start = position;
    value = 0;
    while (position < text.size() && position - start < maxDigits && text[position] >= '0' && text[position] <= '9') {
        value = value * 10 + (text[position++] - '0');
    }
    return position > start;
}

bool readCharacter(std::string_view text, std::size_t& position, char expected) {
    if (position >= text.size() || text[position] != expected) return false;
    ++position;
    return true;
}

// Reads the working text: year-month-day, the separator, hour:minute:second and an offset of a
// sign and exactly four digits; what follows the offset is not looked at.
std::optional<platform::Date> readWorkingText(std::string_view text, char separator) {
    std::size_t position = 0;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!readDigits(text, position, 4, year) || !readCharacter(text, position, '-')) return std::nullopt;
    if (!readDigits(text, position, 2, month) || month < 1 || month > 12 || !readCharacter(text, position, '-')) return std::nullopt;
    if (!readDigits(text, position, 2, day) || day < 1 || day > 31) return std::nullopt;
    if (!readCharacter(text, position, separator)) return std::nullopt;
    if (!readDigits(text, position, 2, hour) || hour > 23 || !readCharacter(text, position, ':')) return std::nullopt;
    if (!readDigits(text, position, 2, minute) || minute > 59 || !readCharacter(text, position, ':')) return std::nullopt;
    if (!readDigits(text, position, 2, second) || second > 60) return std::nullopt;
    if (position >= text.size() || (text[position] != '+' && text[position] != '-')) return std::nullopt;
    int sign = text[position++] == '-' ? -1 : 1;
    if (position + 4 > text.size()) return std::nullopt;
    int offsetDigits[4];
    for (int i = 0; i < 4; ++i) {
        char c = text[position + i];
        if (c < '0' || c > '9') return std::nullopt;
        offsetDigits[i] = c - '0';
    }
    int offsetSeconds = sign * ((offsetDigits[0] * 10 + offsetDigits[1]) * 3600 + (offsetDigits[2] * 10 + offsetDigits[3]) * 60);

    // The calendar date taken as UTC (a day past the month's end runs into the next month).
    using namespace std::chrono;
    sys_days firstOfMonth{std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)} / 1};
    auto daysSince1970 = (firstOfMonth + days{day - 1}).time_since_epoch().count();
    std::int64_t seconds = static_cast<std::int64_t>(daysSince1970) * 86400 + hour * 3600 + minute * 60 + second - offsetSeconds;
    return platform::dateWithTimeIntervalSince1970(static_cast<double>(seconds));
}

bool endsWith(std::string_view text, std::string_view suffix) { return text.ends_with(suffix); }

}  // namespace

std::optional<std::string> QXResponseFactory::stringForObject(const Json& object) {
    if (object.is_string()) return object.get<std::string>();
    if (auto number = numberOf(object)) return number->stringValue();
    if (object.is_array()) return firstOfList(object, [](const Json& element) { return stringForObject(element); });
    return std::nullopt;
}

std::optional<Number> QXResponseFactory::numberForObject(const Json& object) {
    if (auto number = numberOf(object)) return number;
    if (object.is_array()) return firstOfList(object, [](const Json& element) { return numberForObject(element); });
    return std::nullopt;
}

std::optional<platform::URL> QXResponseFactory::URLForObject(const Json& object) {
    if (object.is_string()) return platform::URL::fromString(object.get_ref<const std::string&>());
    if (object.is_array()) return firstOfList(object, [](const Json& element) { return URLForObject(element); });
    return std::nullopt;
}

std::optional<platform::Date> QXResponseFactory::dateFromResponse(const Json* object) {
    if (!object || object->is_null()) return std::nullopt;
    if (auto number = numberOf(*object)) return platform::dateWithTimeIntervalSince1970(number->doubleValue());
    if (object->is_string()) return dateFromDateTimeText(object->get_ref<const std::string&>());
    platform::logMessage(platform::LogLevel::Warning, fmt::format("Failed to parse date: {}", reportText(*object)));
    return std::nullopt;
}

std::optional<platform::Date> QXResponseFactory::dateFromDateTimeText(std::string_view text) {
    const std::size_t length = text.size();
    if (length == 0) return std::nullopt;
    // The working text: at most 19 characters of date and time and 5 of offset.
    std::string working;
    working.reserve(24);
    char separator = 'T';
    if (length > 23 && text[10] == ' ' && endsWith(text, "UTC")) {
        working.append(text.substr(0, 19)).append("+0000");
        separator = ' ';
    } else if (length == 20 && endsWith(text, "Z")) {
        working.append(text.substr(0, 19)).append("+0000");
    } else if (length == 25 && text[22] == ':') {
        working.append(text.substr(0, 19)).append(text.substr(19, 3)).append(text.substr(23, 2));
    } else if (length == 24 && endsWith(text, "Z")) {
        working.append(text.substr(0, 19)).append("+0000");
    } else if (length == 29 && text[26] == ':') {
        working.append(text.substr(0, 19)).append(text.substr(23, 3)).append(text.substr(27, 2));
    } else {
        working.append(text.substr(0, 24)).append("+0000");
        working.resize(24);
    }
    return readWorkingText(working, separator);
}

}  // namespace nqv
