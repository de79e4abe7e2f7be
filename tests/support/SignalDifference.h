#pragma once

#include <cstddef>
#include <span>
#include <string>

namespace kest::test
{
// Compares two equally long runs of values within an absolute tolerance. The text is empty
// when they agree; otherwise it names the first value out of tolerance, where it sits, and
// the largest difference, so a failure says how and where, not only that it differs.
// describe turns an index into its place ("sample 120 (left, 0.0025 s)").
struct SignalDifference
{
    std::size_t firstIndex {};
    float expected {};
    float actual {};
    double largest {};
    std::size_t largestIndex {};
    std::size_t count {};      // values out of tolerance
    bool sizesDiffer {};

    bool within() const noexcept { return count == 0 && ! sizesDiffer; }
};

SignalDifference findDifference (std::span<const float> expected, std::span<const float> actual, double tolerance);

template <typename Describe>
std::string describeDifference (const SignalDifference& d, Describe&& describe)
{
    if (d.sizesDiffer)
        return "the lengths differ";

    if (d.within())
        return {};

    return std::to_string (d.count) + " values out of tolerance; first at " + describe (d.firstIndex) + ": expected "
         + std::to_string (d.expected) + ", got " + std::to_string (d.actual) + "; largest difference "
         + std::to_string (d.largest) + " at " + describe (d.largestIndex);
}
} // namespace kest::test
