/*
 * Checks readLenientInteger and readLenientDouble. Each reads the leading number of a text, skips
 * leading whitespace and ignores whatever follows, giving 0 when no number starts the text.
 * Integer reading stops at a decimal point or exponent and refuses a plus sign. Double reading
 * accepts sign, exponent, infinity and NaN, and saturates overflow to infinity and underflow to 0.
 */
#include "engine/state/LenientNumber.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST (StateReaderLenientNumber, IntegersTakeTheLeadingNumberAndIgnoreTheRest)
{
    struct Case
    {
        const char* text;
        std::int64_t expected;
    };

    // Integer reading stops at the first character that is not a digit, so "11.7" gives 11 and
    // "1e3" gives 1.
    const Case cases[] = {
        { "11", 11 }, { "11.7", 11 }, { " \t7", 7 }, { "100abc", 100 }, { "-3", -3 }, { "1e3", 1 },
        // As the framework reads it: no plus sign, no number, no digits after the minus.
        { "+7", 0 }, { "abc", 0 }, { "", 0 }, { "-", 0 },
        // Beyond 32 bits the framework wraps (to 1 here); this value stays beyond every range.
        { "-2147483648", -2147483648LL }, { "4294967297", 4294967297LL },
        { "99999999999999999999999", std::int64_t { 1 } << 40 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        EXPECT_EQ (readLenientInteger (c.text), c.expected);
    }
}

TEST (StateReaderLenientNumber, DoublesTakeTheLeadingNumberAndIgnoreTheRest)
{
    constexpr double inf = std::numeric_limits<double>::infinity();

    struct Case
    {
        const char* text;
        double expected;
    };

    // "1e" reads 1 because an exponent without digits is ignored, and "7,5" reads 7 because a
    // comma is no decimal point.
    const Case cases[] = {
        { "100", 100.0 }, { "100.5", 100.5 }, { "100abc", 100.0 }, { "  +2.5e1x", 25.0 }, { "-0.125", -0.125 },
        { ".5", 0.5 }, { "5.", 5.0 }, { "1e", 1.0 }, { "2E-1", 0.2 }, { "7,5", 7.0 },
        { "abc", 0.0 }, { "", 0.0 }, { ".", 0.0 }, { "-", 0.0 },
        { "inf", inf }, { "-INF", -inf }, { "1e400", inf }, { "-1e99999999999999", -inf },
        { "1e-400", 0.0 }, { "123e-99999999999999", 0.0 }, { "0.000e999999", 0.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        EXPECT_EQ (readLenientDouble (c.text), c.expected);
    }

    // NaN text is checked with isnan, since NaN never compares equal.
    EXPECT_TRUE (std::isnan (readLenientDouble (" nan")));
    EXPECT_TRUE (std::isnan (readLenientDouble ("-NaN7")));
}
