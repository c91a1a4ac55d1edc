#pragma once
// A number as the service sent it: a boolean, an integer or a real, kept with its kind so that
// a flag stays a flag and an integer an integer. Immutable value; any thread.

#include <cstdint>
#include <string>
#include <variant>

namespace nqv {

class Number {
public:
    enum class Type { Boolean, Integer, UnsignedInteger, Real };

    static Number boolean(bool value) { return Number(value); }
    static Number integer(std::int64_t value) { return Number(value); }
    static Number unsignedInteger(std::uint64_t value) { return Number(value); }
    static Number real(double value) { return Number(value); }

    Type type() const { return static_cast<Type>(value_.index()); }
    bool isBoolean() const { return type() == Type::Boolean; }

    bool boolValue() const;
    std::int64_t integerValue() const;
    double doubleValue() const;
    // The decimal text: 42, 1.5; a boolean gives "1" or "0".
    std::string stringValue() const;

    // Numeric equality across kinds (1, 1.0 and true are equal), as number objects compare.
    bool operator==(const Number& other) const;

private:
    template <typename T>
    explicit Number(T value) : value_(value) {}
    std::variant<bool, std::int64_t, std::uint64_t, double> value_;
};

}  // namespace nqv
