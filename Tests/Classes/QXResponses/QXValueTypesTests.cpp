/*
 * Checks the Number value type and the platform date description. It covers the decimal text each
 * Number kind writes, value comparison across kinds, how a real converts to a 64-bit integer, and
 * how instants are printed in UTC.
 */
#include <limits>

#include <gtest/gtest.h>

#include "Classes/QXResponses/Number.hpp"
#include "Platform/Foundation/Date.hpp"

namespace nqv {
namespace {

// A whole real prints without a fraction (42.0 gives "42"), booleans print as 1 and 0, and the
// largest unsigned 64-bit value prints exactly, which a double or signed conversion could not do.
TEST(NumberTests, KeepsItsKindAndWritesItsDecimalText) {
    EXPECT_EQ(Number::integer(42).stringValue(), "42");
    EXPECT_EQ(Number::integer(-7).stringValue(), "-7");
    EXPECT_EQ(Number::real(1.5).stringValue(), "1.5");
    EXPECT_EQ(Number::real(42.0).stringValue(), "42");
    EXPECT_EQ(Number::boolean(true).stringValue(), "1");
    EXPECT_EQ(Number::boolean(false).stringValue(), "0");
    EXPECT_EQ(Number::unsignedInteger(18446744073709551615u).stringValue(), "18446744073709551615");
    EXPECT_TRUE(Number::boolean(true).isBoolean());
    EXPECT_EQ(Number::integer(3).type(), Number::Type::Integer);
}

// Equality is by numeric value, so integer 1, real 1.0 and true are equal. Integer -1 and the
// largest unsigned value differ, so the bits are not reinterpreted.
TEST(NumberTests, ComparesByValueAcrossKinds) {
    EXPECT_EQ(Number::integer(1), Number::real(1.0));
    EXPECT_EQ(Number::integer(1), Number::boolean(true));
    EXPECT_NE(Number::integer(-1), Number::unsignedInteger(18446744073709551615u));
    EXPECT_NE(Number::integer(2), Number::real(2.5));
}

// integerValue truncates toward zero: 2.9 gives 2 and -2.9 gives -2. Reals beyond the int64 range
// saturate at its limits instead of overflowing.
TEST(NumberTests, AnIntegerValueOfARealIsTruncatedAndClamped) {
    EXPECT_EQ(Number::real(2.9).integerValue(), 2);
    EXPECT_EQ(Number::real(-2.9).integerValue(), -2);
    EXPECT_EQ(Number::real(1e300).integerValue(), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(Number::real(-1e300).integerValue(), std::numeric_limits<std::int64_t>::min());
}

// The sub-second part is dropped, and a negative interval gives the last second before the epoch.
// The largest four-digit-year instant still formats, and an interval too large for the calendar
// falls back to "<seconds> seconds since 1970".
TEST(DateTests, DescribesAnInstantInUTC) {
    EXPECT_EQ(platform::dateDescription(platform::dateWithTimeIntervalSince1970(1398945600.7)), "2014-05-01 12:00:00 +0000");
    EXPECT_EQ(platform::dateDescription(platform::dateWithTimeIntervalSince1970(-1)), "1969-12-31 23:59:59 +0000");
    EXPECT_EQ(platform::dateDescription(platform::dateWithTimeIntervalSince1970(253402300799)), "9999-12-31 23:59:59 +0000");
    EXPECT_EQ(platform::dateDescription(platform::dateWithTimeIntervalSince1970(1e300)), "1e+300 seconds since 1970");
}

}  // namespace
}  // namespace nqv
