/*
 * Scans two equally long spans once and records the count, the first pair out of tolerance, and
 * the largest difference with its index. A length mismatch stops at once with only sizesDiffer
 * set.
 */
#include "support/SignalDifference.h"

#include <cmath>

namespace kest::test
{
SignalDifference findDifference (std::span<const float> expected, std::span<const float> actual, double tolerance)
{
    SignalDifference d;

    if (expected.size() != actual.size())
    {
        d.sizesDiffer = true;
        return d;
    }

    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        // NaN on either side counts as out of tolerance.
        const double diff = std::abs (static_cast<double> (expected[i]) - static_cast<double> (actual[i]));

        if (diff <= tolerance)
            continue;

        // A NaN difference is stored as infinity, so it still wins the largest comparison, which
        // NaN would always lose.
        const double shown = std::isnan (diff) ? INFINITY : diff;

        if (d.count == 0)
        {
            d.firstIndex = i;
            d.expected = expected[i];
            d.actual = actual[i];
        }

        if (shown > d.largest)
        {
            d.largest = shown;
            d.largestIndex = i;
        }

        ++d.count;
    }

    return d;
}
} // namespace kest::test
