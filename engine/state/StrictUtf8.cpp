#include "engine/state/StrictUtf8.h"

#include <cstdint>

namespace
{
bool isContinuation (std::uint8_t byte) noexcept
{
    return (byte & 0xC0) == 0x80;
}

// The length of the sequence that lead opens, and the range its second byte must lie in;
// the narrower ranges after E0, ED, F0 and F4 exclude overlong forms, surrogates and code
// points above U+10FFFF. Length 0: no sequence starts with this byte.
struct Sequence
{
    int length;
    std::uint8_t secondLow = 0x80;
    std::uint8_t secondHigh = 0xBF;
};

Sequence sequenceFor (std::uint8_t lead) noexcept
{
    if (lead < 0x80) return { 1 };
    if (lead < 0xC2) return { 0 };
    if (lead < 0xE0) return { 2 };
    if (lead == 0xE0) return { 3, 0xA0, 0xBF };
    if (lead == 0xED) return { 3, 0x80, 0x9F };
    if (lead < 0xF0) return { 3 };
    if (lead == 0xF0) return { 4, 0x90, 0xBF };
    if (lead < 0xF4) return { 4 };
    if (lead == 0xF4) return { 4, 0x80, 0x8F };
    return { 0 };
}
} // namespace

bool isStrictUtf8 (const char* text, std::size_t size) noexcept
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*> (text);
    std::size_t i = 0;

    while (i < size)
    {
        // Runs of plain ASCII, which is nearly all of a state, take the short way.
        if (bytes[i] < 0x80)
        {
            ++i;
            continue;
        }

        const auto sequence = sequenceFor (bytes[i]);
        const auto length = static_cast<std::size_t> (sequence.length);

        if (length == 0 || size - i < length)
            return false;

        if (bytes[i + 1] < sequence.secondLow || bytes[i + 1] > sequence.secondHigh)
            return false;

        for (std::size_t k = 2; k < length; ++k)
            if (! isContinuation (bytes[i + k]))
                return false;

        i += length;
    }

    return true;
}
