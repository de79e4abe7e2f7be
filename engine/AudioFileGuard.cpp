#include "engine/AudioFileGuard.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace kest
{
namespace
{
using Bytes = std::span<const std::uint8_t>;
using FourCC = std::array<char, 4>;

// Chunk header: a four-character type, then a 32-bit body length; bodies of odd length are
// followed by one pad byte. The container's own header adds the form type.
constexpr std::size_t kChunkHeaderBytes = 8;
constexpr std::size_t kContainerHeaderBytes = 12;

// WAV format chunk: tag, channels, rate, bytes per second, block align, bits per sample;
// the extensible form adds its size, valid bits, channel mask and sub-format identifier.
constexpr std::size_t kWaveFormatBytes = 16;
constexpr std::size_t kExtensibleFormatBytes = 40;
constexpr std::size_t kSubFormatOffset = 24;
constexpr std::uint16_t kWavePcm = 1;
constexpr std::uint16_t kWaveFloat = 3;
constexpr std::uint16_t kWaveExtensible = 0xFFFE;

// The sub-format identifiers the framework decodes, as stored (little-endian fields first).
constexpr std::array<std::uint8_t, 16> kPcmSubFormat { 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                                       0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71 };
constexpr std::array<std::uint8_t, 16> kFloatSubFormat { 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                                         0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71 };
constexpr std::array<std::uint8_t, 16> kAmbisonicPcmSubFormat { 0x01, 0x00, 0x00, 0x00, 0x21, 0x07, 0xD3, 0x11,
                                                                0x86, 0x44, 0xC8, 0xC1, 0xCA, 0x00, 0x00, 0x00 };

// AIFF common chunk: channels, frames, bits, an 80-bit extended rate; AIFF-C adds the
// compression type (and a name the framework does not read).
constexpr std::size_t kAiffCommonBytes = 18;
constexpr std::size_t kAifcCommonBytes = 22;
// Sound data chunk: offset to the first frame, block size, then the frames.
constexpr std::size_t kSoundHeaderBytes = 8;

constexpr std::uint32_t kMinimalRate = 48000;
// 48000 as an 80-bit extended float: exponent 16383 + 15, mantissa 48000 << 48.
constexpr std::array<std::uint8_t, 10> kMinimalAiffRate { 0x40, 0x0E, 0xBB, 0x80, 0, 0, 0, 0, 0, 0 };

constexpr std::size_t kMinimalWaveHeader = kContainerHeaderBytes + kChunkHeaderBytes + kWaveFormatBytes + kChunkHeaderBytes;
constexpr std::size_t kMinimalAiffHeader = kContainerHeaderBytes + kChunkHeaderBytes + kAiffCommonBytes + kChunkHeaderBytes + kSoundHeaderBytes;
constexpr std::size_t kMinimalAifcHeader = kMinimalAiffHeader + (kAifcCommonBytes - kAiffCommonBytes);

bool is (Bytes bytes, std::size_t at, const char* type) noexcept
{
    return std::memcmp (bytes.data() + at, type, 4) == 0;
}

// Unsigned fields in the container's byte order, read with the framework's byte readers.
std::uint32_t little16 (Bytes b, std::size_t at) noexcept { return juce::ByteOrder::littleEndianShort (b.data() + at); }
std::uint32_t little32 (Bytes b, std::size_t at) noexcept { return juce::ByteOrder::littleEndianInt (b.data() + at); }
std::uint32_t big16 (Bytes b, std::size_t at) noexcept { return juce::ByteOrder::bigEndianShort (b.data() + at); }
std::uint32_t big32 (Bytes b, std::size_t at) noexcept { return juce::ByteOrder::bigEndianInt (b.data() + at); }

bool isDecodedSampleSize (std::uint32_t bits) noexcept
{
    return bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

bool isSourceChannelCount (std::uint32_t channels) noexcept
{
    return channels >= 1 && channels <= static_cast<std::uint32_t> (kMaxImportChannels);
}

struct Chunk
{
    std::size_t body;   // offset of the first body byte
    std::uint32_t size; // body length as declared
};

// Walks the chunks of a container whose chunk table runs from kContainerHeaderBytes to end,
// handing each to visit (which answers false to refuse the file). Refuses a chunk running past
// the container, too many chunks, and more than the metadata allowance outside the chunks
// visit calls sound data. The last chunk may lack its pad byte.
template <typename Visit>
bool walkChunks (Bytes file, std::size_t end, bool bigEndian, Visit&& visit) noexcept
{
    std::size_t position = kContainerHeaderBytes;
    std::size_t soundBytes = 0;
    int chunks = 0;

    while (position + kChunkHeaderBytes <= end)
    {
        if (++chunks > kMaxImportChunks)
            return false;

        const std::uint32_t size = bigEndian ? big32 (file, position + 4) : little32 (file, position + 4);
        const Chunk chunk { position + kChunkHeaderBytes, size };

        if (size > end - chunk.body)
            return false;

        bool isSound = false;

        if (! visit (position, chunk, isSound))
            return false;

        if (isSound)
            soundBytes += size;

        position = chunk.body + size + (size & 1u);
    }

    // A few stray bytes after the last chunk are ignored, as the framework does.
    return end - soundBytes <= kMaxImportMetadataBytes;
}

// The container ends where its header says, which must lie within the file; an odd-sized last
// chunk may lack its pad byte at the very end of the file.
std::optional<std::size_t> containerEnd (Bytes file, std::uint32_t declared) noexcept
{
    const std::size_t end = kChunkHeaderBytes + static_cast<std::size_t> (declared);

    if (end < kContainerHeaderBytes || end > file.size() + 1)
        return std::nullopt;

    return std::min (end, file.size());
}

std::optional<AudioFileLayout> inspectWave (Bytes file) noexcept
{
    const auto end = containerEnd (file, little32 (file, 4));

    if (! end.has_value())
        return std::nullopt;

    AudioFileLayout layout;
    layout.container = AudioContainer::wave;
    layout.littleEndian = true;
    bool formatSeen = false;
    bool soundSeen = false;
    std::uint32_t soundBytes = 0;

    const auto visit = [&] (std::size_t header, const Chunk& chunk, bool& isSound)
    {
        if (is (file, header, "fmt "))
        {
            if (formatSeen || chunk.size < kWaveFormatBytes)
                return false;

            formatSeen = true;
            const auto tag = little16 (file, chunk.body);
            const auto channels = little16 (file, chunk.body + 2);
            const auto bits = little16 (file, chunk.body + 14);
            bool floatingPoint = tag == kWaveFloat;

            if (tag == kWaveExtensible)
            {
                if (chunk.size < kExtensibleFormatBytes)
                    return false;

                const auto* subFormat = file.data() + chunk.body + kSubFormatOffset;
                const auto matches = [subFormat] (const auto& id) { return std::equal (id.begin(), id.end(), subFormat); };
                floatingPoint = matches (kFloatSubFormat);

                if (! floatingPoint && ! matches (kPcmSubFormat) && ! matches (kAmbisonicPcmSubFormat))
                    return false;
            }
            else if (tag != kWavePcm && tag != kWaveFloat)
            {
                return false;
            }

            if (! isSourceChannelCount (channels) || ! isDecodedSampleSize (bits) || (floatingPoint && bits != 32))
                return false;

            layout.channels = static_cast<int> (channels);
            layout.bitsPerSample = static_cast<int> (bits);
            layout.floatingPoint = floatingPoint;
            return true;
        }

        if (is (file, header, "data"))
        {
            if (! formatSeen || soundSeen)
                return false;

            soundSeen = isSound = true;
            layout.dataOffset = chunk.body;
            soundBytes = chunk.size;
        }

        return true;
    };

    if (! walkChunks (file, *end, false, visit) || ! soundSeen)
        return std::nullopt;

    layout.frames = soundBytes / static_cast<std::uint32_t> (layout.bytesPerFrame());
    return layout;
}

std::optional<AudioFileLayout> inspectAiff (Bytes file) noexcept
{
    const auto end = containerEnd (file, big32 (file, 4));

    if (! end.has_value())
        return std::nullopt;

    AudioFileLayout layout;
    layout.container = AudioContainer::aiff;
    bool commonSeen = false;
    bool soundSeen = false;
    std::uint32_t declaredFrames = 0;
    std::size_t soundBytes = 0;

    const auto visit = [&] (std::size_t header, const Chunk& chunk, bool& isSound)
    {
        if (is (file, header, "COMM"))
        {
            if (commonSeen || chunk.size < kAiffCommonBytes)
                return false;

            commonSeen = true;
            const auto channels = big16 (file, chunk.body);
            const auto bits = big16 (file, chunk.body + 6);
            declaredFrames = big32 (file, chunk.body + 2);

            // The framework reads a compression type from any longer common chunk.
            if (chunk.size > kAiffCommonBytes)
            {
                if (chunk.size < kAifcCommonBytes)
                    return false;

                const auto type = chunk.body + kAiffCommonBytes;

                if (is (file, type, "sowt"))
                    layout.littleEndian = true;
                else if (is (file, type, "fl32") || is (file, type, "FL32"))
                    layout.floatingPoint = true;
                else if (! is (file, type, "NONE") && ! is (file, type, "twos"))
                    return false;
            }

            if (! isSourceChannelCount (channels) || ! isDecodedSampleSize (bits) || (layout.floatingPoint && bits != 32))
                return false;

            layout.channels = static_cast<int> (channels);
            layout.bitsPerSample = static_cast<int> (bits);
            return true;
        }

        if (is (file, header, "SSND"))
        {
            if (! commonSeen || soundSeen || chunk.size < kSoundHeaderBytes)
                return false;

            const auto offset = big32 (file, chunk.body);

            if (offset > chunk.size - kSoundHeaderBytes)
                return false;

            soundSeen = isSound = true;
            layout.dataOffset = chunk.body + kSoundHeaderBytes + offset;
            soundBytes = chunk.size - kSoundHeaderBytes - offset;
        }

        return true;
    };

    if (! walkChunks (file, *end, true, visit) || ! soundSeen)
        return std::nullopt;

    // The framework plays the shorter of the declared frames and the frames present.
    const auto framesPresent = soundBytes / static_cast<std::size_t> (layout.bytesPerFrame());
    layout.frames = static_cast<std::int64_t> (std::min<std::size_t> (declaredFrames, framesPresent));
    return layout;
}

class HeaderWriter
{
public:
    explicit HeaderWriter (std::uint8_t* start) noexcept : out (start) {}

    void type (const char* t) noexcept
    {
        std::memcpy (out, t, 4);
        out += 4;
    }

    void little (std::uint32_t value, int bytes) noexcept
    {
        for (int i = 0; i < bytes; ++i)
            *out++ = static_cast<std::uint8_t> (value >> (8 * i));
    }

    void big (std::uint32_t value, int bytes) noexcept
    {
        for (int i = bytes; --i >= 0;)
            *out++ = static_cast<std::uint8_t> (value >> (8 * i));
    }

    void raw (const std::uint8_t* data, std::size_t size) noexcept
    {
        std::memcpy (out, data, size);
        out += size;
    }

private:
    std::uint8_t* out;
};
} // namespace

std::optional<AudioFileLayout> inspectAudioFile (std::span<const std::uint8_t> file) noexcept
{
    if (file.size() < kContainerHeaderBytes || file.size() > kMaxImportFileBytes)
        return std::nullopt;

    if (is (file, 0, "RIFF") && is (file, 8, "WAVE"))
        return inspectWave (file);

    if (is (file, 0, "FORM") && (is (file, 8, "AIFF") || is (file, 8, "AIFC")))
        return inspectAiff (file);

    return std::nullopt;
}

std::span<const std::uint8_t> writeMinimalAudioFile (std::span<std::uint8_t> file, const AudioFileLayout& layout) noexcept
{
    const auto frameBytes = static_cast<std::uint32_t> (layout.bytesPerFrame());
    const auto soundBytes = static_cast<std::uint32_t> (layout.frames) * frameBytes;
    const bool compressed = layout.container == AudioContainer::aiff && (layout.littleEndian || layout.floatingPoint);
    const std::size_t headerBytes = layout.container == AudioContainer::wave ? kMinimalWaveHeader
                                    : compressed                             ? kMinimalAifcHeader
                                                                             : kMinimalAiffHeader;

    if (layout.dataOffset < headerBytes || layout.dataOffset + soundBytes > file.size())
        return {};

    const auto start = layout.dataOffset - headerBytes;
    HeaderWriter out (file.data() + start);
    const auto totalAfterSize = static_cast<std::uint32_t> (headerBytes - kChunkHeaderBytes + soundBytes);

    if (layout.container == AudioContainer::wave)
    {
        out.type ("RIFF");
        out.little (totalAfterSize, 4);
        out.type ("WAVE");
        out.type ("fmt ");
        out.little (static_cast<std::uint32_t> (kWaveFormatBytes), 4);
        out.little (layout.floatingPoint ? kWaveFloat : kWavePcm, 2);
        out.little (static_cast<std::uint32_t> (layout.channels), 2);
        out.little (kMinimalRate, 4);
        out.little (kMinimalRate * frameBytes, 4);
        out.little (frameBytes, 2);
        out.little (static_cast<std::uint32_t> (layout.bitsPerSample), 2);
        out.type ("data");
        out.little (soundBytes, 4);
    }
    else
    {
        out.type ("FORM");
        out.big (totalAfterSize, 4);
        out.type (compressed ? "AIFC" : "AIFF");
        out.type ("COMM");
        out.big (static_cast<std::uint32_t> (compressed ? kAifcCommonBytes : kAiffCommonBytes), 4);
        out.big (static_cast<std::uint32_t> (layout.channels), 2);
        out.big (static_cast<std::uint32_t> (layout.frames), 4);
        out.big (static_cast<std::uint32_t> (layout.bitsPerSample), 2);
        out.raw (kMinimalAiffRate.data(), kMinimalAiffRate.size());

        if (compressed)
            out.type (layout.floatingPoint ? "fl32" : "sowt");

        out.type ("SSND");
        out.big (static_cast<std::uint32_t> (kSoundHeaderBytes) + soundBytes, 4);
        out.big (0, 4); // offset
        out.big (0, 4); // block size
    }

    return { file.data() + start, headerBytes + soundBytes };
}
} // namespace kest
