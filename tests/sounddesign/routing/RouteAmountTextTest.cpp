/*
 * Checks readRouteAmountText against one table of texts. Any text that reads as a percentage from
 * -100 to 100 maps to a depth from -1 to 1: a sign, an exponent, surrounding spaces and one
 * percent sign are accepted. Anything else gives no value, including a comma decimal point. The
 * same table runs again under a comma-decimal locale, where the full stop must still be read as
 * the decimal point.
 */
#include "sounddesign/routing/RouteAmountPanel.h"

#include "support/CommaLocale.h"

#include <gtest/gtest.h>

namespace
{
struct AmountCase
{
    const char* text;
    std::optional<float> depth;
};

// Worked readings: "+5e1" is 50, or 0.5, while "1e3" and "100.5" lie just past the ±100 range and
// "1e999" overflows a float.
const AmountCase amountCases[] {
    { "50", 0.5f },
    { "50%", 0.5f },
    { " 50 % ", 0.5f },
    { "+5e1", 0.5f },
    { "-100", -1.0f },
    { "100", 1.0f },
    { "12.5", 0.125f },
    { "100.5", std::nullopt },
    { "1e3", std::nullopt },
    { "", std::nullopt },
    { "%", std::nullopt },
    { "0x10", std::nullopt },
    { "50%%", std::nullopt },
    { "12,5", std::nullopt },
    { "5 0", std::nullopt },
    { "nan", std::nullopt },
    { "1e999", std::nullopt },
    { "-", std::nullopt },
};

void expectAmounts()
{
    for (const auto& c : amountCases)
    {
        const auto depth = readRouteAmountText (c.text);
        ASSERT_EQ (depth.has_value(), c.depth.has_value()) << '"' << c.text << '"';
        if (depth.has_value())
        {
            EXPECT_FLOAT_EQ (*depth, *c.depth) << '"' << c.text << '"';
        }
    }
}

TEST (RouteAmountText, ReadsOnePercentFromMinusToPlusHundred)
{
    expectAmounts();
}

TEST (RouteAmountText, AFullStopIsTheDecimalPointUnderACommaLocale)
{
    const kest::test::CommaLocale comma;
    // The test is skipped when the machine offers no comma-decimal locale, since it would prove
    // nothing there.
    if (! comma.isActive())
        GTEST_SKIP() << "no comma-decimal locale";
    expectAmounts();
}
} // namespace
