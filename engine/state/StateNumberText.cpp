/*
 * Formats a float through std::to_chars on its widened double, which gives the shortest text that
 * reads back exactly, with a full stop regardless of locale; the 32-byte buffer holds the longest
 * such form.
 */
#include "engine/state/StateNumberText.h"

#include <charconv>
#include <iterator>

namespace
{
// Longest shortest-form double: sign, 17 digits, point, exponent.
constexpr int kNumberTextCapacity = 32;
} // namespace

juce::String formatStateNumber (float value)
{
    char text[kNumberTextCapacity] {};
    const auto result = std::to_chars (std::begin (text), std::end (text), static_cast<double> (value));
    jassert (result.ec == std::errc {});
    return juce::String (text, static_cast<size_t> (result.ptr - text));
}
