#include "Classes/QXResponses/Number.hpp"

#include <limits>

#include <fmt/format.h>

namespace nqv {

// Any nonzero value of any kind is true, including NaN, since NaN != 0.
bool Number::boolValue() const {
    return std::visit([](auto value) { return value != 0; }, value_);
}

// Converts each kind to a signed integer. Reals need their own path because casting NaN or a value
// out of range to int64 is undefined.
std::int64_t Number::integerValue() const {
    if (type() == Type::Real) {
        // Truncated toward zero; values beyond the integer range are clamped to it.
        double value = std::get<double>(value_);
        // value == value is false only for NaN, which reads as 0.
        if (!(value == value)) return 0;
        // 9.2233720368547758e18 is 2^63, the first double past the int64 maximum. Values at or
        // beyond either bound take the limit.
        if (value >= 9.2233720368547758e18) return std::numeric_limits<std::int64_t>::max();
        if (value <= -9.2233720368547758e18) return std::numeric_limits<std::int64_t>::min();
        return static_cast<std::int64_t>(value);
    }
    // Booleans give 0 or 1, and integers pass through the cast.
    return std::visit([](auto value) { return static_cast<std::int64_t>(value); }, value_);
}

double Number::doubleValue() const {
    return std::visit([](auto value) { return static_cast<double>(value); }, value_);
}

std::string Number::stringValue() const {
    switch (type()) {
        case Type::Boolean: return std::get<bool>(value_) ? "1" : "0";
        case Type::Integer: return std::to_string(std::get<std::int64_t>(value_));
        case Type::UnsignedInteger: return std::to_string(std::get<std::uint64_t>(value_));
        // fmt's "{}" writes the shortest text that reads back the same double, for example 1.5
        // gives "1.5".
        case Type::Real: return fmt::format("{}", std::get<double>(value_));
    }
    // Reached only if the variant held an index outside the four enumerators.
    return {};
}

bool Number::operator==(const Number& other) const {
    // If either side is real, both are compared as doubles, so 1 equals 1.0 and NaN equals
    // nothing.
    if (type() == Type::Real || other.type() == Type::Real) return doubleValue() == other.doubleValue();
    // Both integral: compare exactly, minding the sign of an unsigned value beyond the signed range.
    auto asWide = [](const Number& number) -> std::pair<bool, std::uint64_t> {
        switch (number.type()) {
            case Type::Boolean: return {false, std::get<bool>(number.value_) ? 1u : 0u};
            case Type::Integer: {
                auto value = std::get<std::int64_t>(number.value_);
                return {value < 0, static_cast<std::uint64_t>(value)};
            }
            // Only UnsignedInteger reaches this case, because reals returned above.
            default: return {false, std::get<std::uint64_t>(number.value_)};
        }
    };
    return asWide(*this) == asWide(other);
}

}  // namespace nqv
