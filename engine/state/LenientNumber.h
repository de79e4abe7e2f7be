#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

// The framework's lenient reading of a stored text as a number, used for settings, format
// versions and indices: leading blanks are skipped, the leading number is taken and the rest
// ignored, and a text without a number reads as 0. The framework's own conversion overflows a
// signed int on a long exponent, and its integer reading negates INT_MIN, so a crafted state
// could reach undefined behaviour there; these follow the same rules without either, and
// never depend on the process locale.

// As juce::String::getIntValue: an optional minus sign, then decimal digits. A magnitude
// beyond the 32-bit range saturates instead of wrapping, so it stays out of every range.
std::int64_t readLenientInteger (const juce::String& text) noexcept;

// As juce::String::getDoubleValue: an optional sign, then "nan" or "inf" in any case, or
// digits with at most one full stop and an optional exponent.
double readLenientDouble (const juce::String& text) noexcept;
