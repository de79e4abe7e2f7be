/*
 * Reads numbers from stored text the way the framework's lenient conversions do, but with bounded
 * arithmetic. Integers saturate at 2^40. Doubles gather the mantissa characters and a clamped
 * exponent into a rebuilt text for std::from_chars, which ignores the locale. When that conversion
 * reports out-of-range, the decimal order of the first significant digit picks infinity or zero.
 */
#include "engine/state/LenientNumber.h"

#include <charconv>
#include <limits>
#include <string>

namespace
{
// Far beyond any decimal exponent a double can hold, and small enough to add up safely.
constexpr std::int64_t kExponentLimit = 100000;
// 2^40 lies far above the 32-bit range, so a saturated value still fails range checks, while
// magnitude * 10 stays far below int64 overflow.
constexpr std::int64_t kIntegerLimit = std::int64_t { 1 } << 40;

bool isDigit (juce::juce_wchar c) noexcept
{
    return c >= '0' && c <= '9';
}

juce::String::CharPointerType afterBlanks (const juce::String& text) noexcept
{
    return text.getCharPointer().findEndOfWhitespace();
}

bool matchesWord (juce::String::CharPointerType p, const char* lowerCaseWord) noexcept
{
    // The string's terminating zero matches no letter, so the comparison stops at the end of the
    // text instead of reading past it.
    for (; *lowerCaseWord != 0; ++lowerCaseWord, ++p)
        if (juce::CharacterFunctions::toLowerCase (*p) != static_cast<juce::juce_wchar> (*lowerCaseWord))
            return false;

    return true;
}
} // namespace

std::int64_t readLenientInteger (const juce::String& text) noexcept
{
    auto p = afterBlanks (text);
    const bool negative = *p == '-';

    if (negative)
        ++p;

    std::int64_t magnitude = 0;

    for (; isDigit (*p); ++p)
        magnitude = std::min (magnitude * 10 + static_cast<std::int64_t> (*p - '0'), kIntegerLimit);

    return negative ? -magnitude : magnitude;
}

double readLenientDouble (const juce::String& text) noexcept
{
    auto p = afterBlanks (text);
    bool negative = false;

    if (*p == '-' || *p == '+')
    {
        negative = *p == '-';
        ++p;
    }

    if (matchesWord (p, "nan"))
        return std::numeric_limits<double>::quiet_NaN();

    if (matchesWord (p, "inf"))
        return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();

    std::string digits;
    bool pointSeen = false;
    int integerDigits = 0;         // significant digits before the full stop
    int zerosAfterPoint = 0;       // zeros between the full stop and the first significant digit
    bool significantSeen = false;

    for (;; ++p)
    {
        if (isDigit (*p))
        {
            const auto digit = static_cast<char> (*p);
            // Leading zeros are not significant: in "00.0012" integerDigits stays 0 and
            // zerosAfterPoint becomes 2.
            significantSeen = significantSeen || digit != '0';

            if (! pointSeen && significantSeen)
                ++integerDigits;
            else if (pointSeen && ! significantSeen)
                ++zerosAfterPoint;

            digits += digit;
        }
        else if (*p == '.' && ! pointSeen)
        {
            pointSeen = true;
            digits += '.';
        }
        else
        {
            break;
        }
    }

    // A lone "." or a bare sign has no digits and reads as 0 before any exponent is looked at.
    if (digits.find_first_of ("0123456789") == std::string::npos)
        return 0.0;

    std::int64_t exponent = 0;

    if (*p == 'e' || *p == 'E')
    {
        // An "e" without digits leaves the exponent 0, so "3e" reads as 3.
        auto q = p + 1;
        const bool negativeExponent = *q == '-';

        if (*q == '-' || *q == '+')
            ++q;

        for (; isDigit (*q); ++q)
            exponent = std::min (exponent * 10 + static_cast<std::int64_t> (*q - '0'), kExponentLimit);

        if (negativeExponent)
            exponent = -exponent;
    }

    // An all-zero mantissa keeps its sign here, so "-0e99999" reads as -0 without reaching the
    // converter.
    if (! significantSeen)
        return negative ? -0.0 : 0.0;

    // The exponent is at most 100000 in size, so the rebuilt text stays short: "1.5E3x" becomes
    // "1.5e3".
    const auto number = digits + "e" + std::to_string (exponent);
    double value = 0.0;
    const auto result = std::from_chars (number.data(), number.data() + number.size(), value, std::chars_format::general);

    if (result.ec == std::errc::result_out_of_range)
    {
        // The decimal order of the first significant digit tells overflow from underflow.
        const auto order = (integerDigits > 0 ? integerDigits : -zerosAfterPoint) + exponent;
        value = order > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    }

    return negative ? -value : value;
}
