// NSString(Additions), NSNumber(ViewModel), NSURL(Additions), NSDate(Additions) and
// NSTimeZone(Additions): the helper tables.

#include <memory>

#include <gmock/gmock.h>
#include <unicode/timezone.h>

#include "Categories/NSDate+Additions.hpp"
#include "Categories/NSNumber+ViewModel.hpp"
#include "Categories/NSString+Additions.hpp"
#include "Categories/NSTimeZone+Additions.hpp"
#include "Categories/NSURL+Additions.hpp"

namespace nqv {
namespace {

// Case is folded, accents are stripped in both encodings, and a leading "The" is dropped only when
// a space follows it. "Theatre" keeps its letters and a lone "The" stays as "the". The article is
// only recognised at the very start: " The Garden" keeps it, and the extra space in "The  Valley"
// is trimmed away.
TEST(NSStringAdditions, StringForComparison) {
    struct Case {
        const char* text;
        const char* key;
    };
    const Case cases[] = {
        {"The Garden", "garden"},
        {"THE HARBOUR", "harbour"},
        {"Theatre", "theatre"},
        {"The", "the"},
        {"The  Valley", "valley"},
        {" The Garden", "the garden"},
        {"\xC3\x89rase", "erase"},                        // Érase, precomposed
        {"E\xCC\x81mile", "emile"},                       // Émile, decomposed
        {"\xC2\xA0\tNo Break\xC2\xA0", "no break"},       // no-break spaces and a tab trimmed
        {"Line\n", "line\n"},                             // line ends are not trimmed
        {"\xEF\xBC\xA1", "\xEF\xBD\x81"},                 // a full-width A folds case but keeps its width
    };
    for (const auto& [text, key] : cases) EXPECT_EQ(stringForComparison(text), key) << text;
}

// Matching is case-sensitive, and an empty needle never matches, even in an empty string.
// Precomposed and decomposed forms are treated as equal, but a bare letter does not match a letter
// carrying a mark.
TEST(NSStringAdditions, Contains) {
    EXPECT_TRUE(contains("abc", "b"));
    EXPECT_FALSE(contains("abc", "B"));
    EXPECT_FALSE(contains("abc", ""));
    EXPECT_FALSE(contains("", ""));
    EXPECT_TRUE(contains("caf\xC3\xA9", "cafe\xCC\x81"));   // precomposed and decomposed match
    EXPECT_TRUE(contains("cafe\xCC\x81", "caf\xC3\xA9"));
    EXPECT_FALSE(contains("caf\xC3\xA9", "cafe"));          // a letter is not split from its mark
    EXPECT_TRUE(contains("/login/provider?x=1", "/login/"));
}

// Only an absent or zero-length string counts as empty; a single space does not. ensureString
// turns an absent string into "".
TEST(NSStringAdditions, EmptyOrNullAndEnsure) {
    EXPECT_TRUE(isEmptyOrNull(std::nullopt));
    EXPECT_TRUE(isEmptyOrNull(std::string()));
    EXPECT_FALSE(isEmptyOrNull(std::string(" ")));
    EXPECT_EQ(ensureString(std::nullopt), "");
    EXPECT_EQ(ensureString(std::string("x")), "x");
}

TEST(NSNumberViewModel, RuntimeDisplay) {
    struct Case {
        double seconds;
        const char* display;
    };
    const Case cases[] = {
        {0, ""},          {59, ""},           {60, "1 min"},          {120, "2 mins"},   {3599, "59 mins"},
        {3600, "1 hr"},   {3660, "1 hr 1 min"}, {7320, "2 hrs 2 mins"}, {10800, "3 hrs"}, {36000, "10 hrs"},
        {3725.9, "1 hr 2 mins"}, {5400, "1 hr 30 mins"}, {-3600, "-1 hrs"}, {-60, "-1 mins"},
    };
    for (const auto& [seconds, display] : cases) EXPECT_EQ(runtimeDisplay(seconds), display) << seconds;
    // Values past the 32-bit range are pinned to its maximum, so 1e12 prints the same as
    // 2147483647.
    EXPECT_EQ(runtimeDisplay(1e12), runtimeDisplay(2147483647.0));  // beyond 32 bits: pinned, no overflow
}

// The last duplicate key wins, values stay percent-encoded, and a key without '=' is dropped. A
// value ends at a second '=', so a=b=c gives "b", and the fragment is not part of the query.
TEST(NSURLAdditions, QueryStringParameters) {
    using Map = std::map<std::string, std::string>;
    struct Case {
        const char* url;
        Map parameters;
    };
    const Case cases[] = {
        {"category", {}},
        {"category?playable=true&columns=2", {{"playable", "true"}, {"columns", "2"}}},
        {"x?a=1&a=2", {{"a", "2"}}},
        {"x?a=%20b", {{"a", "%20b"}}},
        {"x?a", {}},
        {"x?", {}},
        {"x?a=1&b", {{"a", "1"}}},
        {"x?a=b=c", {{"a", "b"}}},
        {"https://h.example/p?k=v#frag", {{"k", "v"}}},
    };
    for (const auto& [text, parameters] : cases) {
        auto url = platform::URL::fromString(text);
        ASSERT_TRUE(url) << text;
        EXPECT_EQ(queryStringParameters(*url), parameters) << text;
    }
}

// Installs a named ICU default time zone for the lifetime of the object and puts the previous one
// back on destruction. adoptDefault takes ownership, which is why the saved zone is released to
// it.
class DefaultTimeZone {
public:
    explicit DefaultTimeZone(const char* identifier) : previous_(icu::TimeZone::createDefault()) {
        icu::TimeZone::adoptDefault(icu::TimeZone::createTimeZone(identifier));
    }
    ~DefaultTimeZone() { icu::TimeZone::adoptDefault(previous_.release()); }

private:
    std::unique_ptr<icu::TimeZone> previous_;
};

TEST(NSTimeZoneAdditions, TimeZoneOffset) {
    struct Case {
        const char* zone;
        const char* offset;
    };
    // The offset is hours as decimal text, fractions included: 5.5 for Kolkata and 5.75 for
    // Kathmandu. Etc/GMT+5 is five hours behind UTC under the POSIX sign convention, hence -5.
    for (const auto& [zone, offset] : {Case{"GMT", "0"}, Case{"Etc/GMT+5", "-5"}, Case{"Asia/Kolkata", "5.5"},
                                       Case{"Asia/Kathmandu", "5.75"}}) {
        DefaultTimeZone scoped(zone);
        EXPECT_EQ(timeZoneOffset(), offset) << zone;
    }
    // The argument is seconds: -12600 s is -3.5 hours, and 19200 s is 5.333333 hours, printed to
    // six decimals.
    EXPECT_EQ(timeZoneOffsetText(-3 * 3600 - 1800), "-3.5");
    EXPECT_EQ(timeZoneOffsetText(5 * 3600 + 1200), "5.333333");
}

TEST(NSDateAdditions, TimeStampUsesTheTwelveHourClock) {
    DefaultTimeZone scoped("Asia/Kolkata");
    using namespace std::chrono;
    // 7 March 2015 in Kolkata (UTC+5:30).
    auto localMidnight = sys_days{2015y / March / 7} - hours(5) - minutes(30);
    // Because the clock is twelve-hour with no AM/PM marker, 14:05:09 local prints as 02:05:09,
    // and a fixed ":00" follows the seconds.
    EXPECT_EQ(timeStampForDate(localMidnight + hours(14) + minutes(5) + seconds(9)), "2015-03-07-02:05:09:00");
    // Half past midnight prints as hour 12, not 00.
    EXPECT_EQ(timeStampForDate(localMidnight + minutes(30)), "2015-03-07-12:30:00:00");
    // 09:00 and 21:00 give identical stamps, since the clock drops the half of the day.
    EXPECT_EQ(timeStampForDate(localMidnight + hours(9)), timeStampForDate(localMidnight + hours(21)));
    // The current stamp has the same fixed width as any other stamp.
    EXPECT_EQ(curentTimeStamp().size(), std::string("2015-03-07-02:05:09:00").size());
}

}  // namespace
}  // namespace nqv
