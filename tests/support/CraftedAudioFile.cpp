/*
 * Builds RIFF/WAVE and FORM/AIFF byte images by hand. Each chunk call appends a four-character
 * type, a size in the container's byte order, the body and, for odd bodies, a pad byte to the
 * accumulated body; bytes then prefixes the container type, its size and the form type. The free
 * helpers produce format, common and sound chunk bodies and raw float samples to pass to chunk.
 */
#include "support/CraftedAudioFile.h"

#include <cstring>

namespace kest::test
{
void appendLittle (ByteVector& out, std::uint32_t value, int bytes)
{
    // Lowest byte first: value 0x0102 with bytes 2 gives 02 01.
    for (int i = 0; i < bytes; ++i)
        out.push_back (static_cast<std::uint8_t> (value >> (8 * i)));
}

void appendBig (ByteVector& out, std::uint32_t value, int bytes)
{
    // Highest byte first: the same 0x0102 gives 01 02.
    for (int i = bytes; --i >= 0;)
        out.push_back (static_cast<std::uint8_t> (value >> (8 * i)));
}

void appendType (ByteVector& out, const char* type)
{
    // Exactly four characters are copied, with no terminator.
    for (int i = 0; i < 4; ++i)
        out.push_back (static_cast<std::uint8_t> (type[i]));
}

CraftedAudioFile::CraftedAudioFile (const char* containerType, const char* formType, bool isBigEndian)
    : container (containerType), form (formType), bigEndian (isBigEndian)
{
}

CraftedAudioFile& CraftedAudioFile::chunk (const char* type, const ByteVector& chunkBody, std::optional<std::uint32_t> declaredSize)
{
    appendType (body, type);
    // A declared size replaces only the number written; the real body still follows, so the two
    // can disagree.
    const auto size = declaredSize.value_or (static_cast<std::uint32_t> (chunkBody.size()));
    bigEndian ? appendBig (body, size, 4) : appendLittle (body, size, 4);
    body.insert (body.end(), chunkBody.begin(), chunkBody.end());

    // The pad byte is not counted in the chunk's size.
    if ((chunkBody.size() & 1) != 0)
        body.push_back (0);

    return *this;
}

CraftedAudioFile& CraftedAudioFile::declareContainerSize (std::uint32_t size)
{
    containerSize = size;
    return *this;
}

ByteVector CraftedAudioFile::bytes() const
{
    ByteVector out;
    appendType (out, container.c_str());
    // Four bytes of form type plus the chunks: a 16-byte fmt body and a 64-byte data body take 24
    // and 72 bytes, so the size is 100.
    const auto size = containerSize.value_or (static_cast<std::uint32_t> (4 + body.size()));
    bigEndian ? appendBig (out, size, 4) : appendLittle (out, size, 4);
    appendType (out, form.c_str());
    out.insert (out.end(), body.begin(), body.end());
    return out;
}

ByteVector waveFormat (std::uint16_t tag, std::uint32_t channels, std::uint32_t bits)
{
    constexpr std::uint32_t rate = 48000;
    // Bytes per frame: 2 channels at 16 bits give 4, and a byte rate of 192000.
    const std::uint32_t frameBytes = channels * bits / 8;
    ByteVector out;
    appendLittle (out, tag, 2);
    appendLittle (out, channels, 2);
    appendLittle (out, rate, 4);
    appendLittle (out, rate * frameBytes, 4);
    appendLittle (out, frameBytes, 2);
    appendLittle (out, bits, 2);
    return out;
}

ByteVector extensibleWaveFormat (std::uint32_t channels, std::uint32_t bits, std::uint32_t channelMask, bool floatingPoint)
{
    constexpr std::uint16_t extensible = 0xFFFE;
    // The count of extension bytes that follow: 2 of valid bits, 4 of mask and 16 of sub-format.
    constexpr std::uint32_t extensionBytes = 22;
    auto out = waveFormat (extensible, channels, bits);
    appendLittle (out, extensionBytes, 2);
    appendLittle (out, bits, 2);
    appendLittle (out, channelMask, 4);
    const std::uint8_t subFormat[16] { floatingPoint ? std::uint8_t { 3 } : std::uint8_t { 1 }, 0, 0, 0, 0, 0, 0x10, 0,
                                       0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71 };
    out.insert (out.end(), std::begin (subFormat), std::end (subFormat));
    return out;
}

ByteVector aiffCommon (std::uint32_t channels, std::uint32_t frames, std::uint32_t bits, const char* compression)
{
    // 48000 as an 80-bit extended float.
    constexpr std::uint8_t rate[10] { 0x40, 0x0E, 0xBB, 0x80, 0, 0, 0, 0, 0, 0 };
    ByteVector out;
    appendBig (out, channels, 2);
    appendBig (out, frames, 4);
    appendBig (out, bits, 2);
    out.insert (out.end(), std::begin (rate), std::end (rate));

    // Without a compression type the body ends after the rate, the plain AIFF layout.
    if (compression != nullptr)
    {
        appendType (out, compression);
        out.push_back (0); // empty name, padded
        out.push_back (0);
    }

    return out;
}

ByteVector aiffSound (const ByteVector& data)
{
    ByteVector out;
    appendBig (out, 0, 4);
    appendBig (out, 0, 4);
    out.insert (out.end(), data.begin(), data.end());
    return out;
}

ByteVector floatSamples (const std::vector<float>& values)
{
    ByteVector out;

    for (const float v : values)
    {
        std::uint32_t bits = 0;
        // memcpy takes the float's bits without breaking aliasing rules; they are then written low
        // byte first.
        std::memcpy (&bits, &v, sizeof (bits));
        appendLittle (out, bits, 4);
    }

    return out;
}

ByteVector floatSamples (std::initializer_list<float> values)
{
    return floatSamples (std::vector<float> (values));
}
} // namespace kest::test
