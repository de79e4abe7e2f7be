/*
 * Converts float arrays to and from the framework's memory-block text. Writing copies each float's
 * bits in little-endian order into a block and lets the framework encode it. Reading checks the
 * leading count, the exact number of body characters and their alphabet first, and only then lets
 * the framework decode.
 */
#include "engine/state/MemoryBlockText.h"

#include "engine/state/LenientNumber.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace
{
constexpr int kBytesPerFloat = 4;
constexpr int kBitsPerCharacter = 6;
constexpr int kBitsPerByte = 8;

bool isAlphabetCharacter (juce::juce_wchar c) noexcept
{
    return c == '.' || c == '+' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

std::size_t charactersForBytes (std::size_t byteCount) noexcept
{
    // Rounds up to whole characters: four floats are 16 bytes or 128 bits, which need (128 + 5) /
    // 6 = 22 characters.
    return (byteCount * kBitsPerByte + kBitsPerCharacter - 1) / kBitsPerCharacter;
}
} // namespace

juce::String floatsToMemoryBlockText (const float* values, int count)
{
    juce::MemoryBlock block (static_cast<std::size_t> (count) * kBytesPerFloat);
    auto* bytes = static_cast<char*> (block.getData());

    for (int i = 0; i < count; ++i)
    {
        // swapIfBigEndian yields little-endian bytes on either kind of platform, matching the
        // decoding below.
        const auto bits = juce::ByteOrder::swapIfBigEndian (std::bit_cast<std::uint32_t> (values[i]));
        std::memcpy (bytes + static_cast<std::size_t> (i) * kBytesPerFloat, &bits, sizeof (bits));
    }

    return block.toBase64Encoding();
}

bool memoryBlockTextToFloats (const juce::String& text, float* out, int count)
{
    const auto byteCount = static_cast<std::size_t> (count) * kBytesPerFloat;
    const int dot = text.indexOfChar ('.');

    if (dot < 0)
        return false;

    // The count decides the allocation inside the framework's decoder, so it is settled first.
    if (readLenientInteger (text.substring (0, dot)) != static_cast<std::int64_t> (byteCount))
        return false;

    auto body = text.getCharPointer() + dot + 1;
    std::size_t characters = 0;

    // The loop refuses any character outside the alphabet and stops at the first one beyond the
    // expected count; one float needs exactly 6 characters.
    for (; ! body.isEmpty(); ++body, ++characters)
        if (! isAlphabetCharacter (*body) || characters == charactersForBytes (byteCount))
            return false;

    if (characters != charactersForBytes (byteCount))
        return false;

    juce::MemoryBlock block;

    // The decoder is given the whole text, count included; the size test guards the float loop
    // below.
    if (! block.fromBase64Encoding (text) || block.getSize() != byteCount)
        return false;

    const auto* bytes = static_cast<const char*> (block.getData());

    for (int i = 0; i < count; ++i)
    {
        // memcpy reads the bytes without assuming the block's alignment suits a uint32_t.
        std::uint32_t bits = 0;
        std::memcpy (&bits, bytes + static_cast<std::size_t> (i) * kBytesPerFloat, sizeof (bits));
        out[i] = std::bit_cast<float> (juce::ByteOrder::swapIfBigEndian (bits));
    }

    return true;
}
