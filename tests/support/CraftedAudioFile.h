#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace kest::test
{
using ByteVector = std::vector<std::uint8_t>;

// Byte-exact WAV and AIFF files for tests that need what no writer produces: wrong lengths,
// odd formats, hostile metadata. Chunks are written in the order added; each takes its body's
// length unless told to declare another, and odd bodies get their pad byte.
//
//     const auto bytes = CraftedAudioFile::wave()
//                            .chunk ("fmt ", waveFormat (1, 1, 16))
//                            .chunk ("data", ByteVector (64))
//                            .bytes();
class CraftedAudioFile
{
public:
    static CraftedAudioFile wave() { return CraftedAudioFile ("RIFF", "WAVE", false); }
    static CraftedAudioFile aiff (const char* formType = "AIFF") { return CraftedAudioFile ("FORM", formType, true); }

    CraftedAudioFile& chunk (const char* type, const ByteVector& body, std::optional<std::uint32_t> declaredSize = std::nullopt);

    // The container declares its true size unless told otherwise.
    CraftedAudioFile& declareContainerSize (std::uint32_t size);

    ByteVector bytes() const;

private:
    CraftedAudioFile (const char* containerType, const char* formType, bool bigEndian);

    std::string container, form;
    bool bigEndian;
    ByteVector body;
    std::optional<std::uint32_t> containerSize;
};

void appendLittle (ByteVector& out, std::uint32_t value, int bytes);
void appendBig (ByteVector& out, std::uint32_t value, int bytes);
void appendType (ByteVector& out, const char* type);

// A WAV format chunk body: tag (1 PCM, 3 float), channels, bits per sample, 48 kHz.
ByteVector waveFormat (std::uint16_t tag, std::uint32_t channels, std::uint32_t bits);

// An extensible WAV format chunk body with the PCM (or float) sub-format and a channel mask.
ByteVector extensibleWaveFormat (std::uint32_t channels, std::uint32_t bits, std::uint32_t channelMask, bool floatingPoint = false);

// An AIFF common chunk body at 48 kHz; with a compression type, the AIFF-C form.
ByteVector aiffCommon (std::uint32_t channels, std::uint32_t frames, std::uint32_t bits, const char* compression = nullptr);

// An AIFF sound data chunk body: offset 0, block size 0, then the data.
ByteVector aiffSound (const ByteVector& data);

// Little-endian 32-bit floats, as a float WAV stores them.
ByteVector floatSamples (std::initializer_list<float> values);
ByteVector floatSamples (const std::vector<float>& values);
} // namespace kest::test
