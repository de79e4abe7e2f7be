#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

// The checks that a wavetable source file passes on its raw bytes before any framework reader
// is made for it. The framework's WAV and AIFF readers trust what a file declares: they
// allocate whatever length a metadata chunk claims, make strings for every cue that a count
// promises, read past the end of a chunk, divide by a frame of 0 bytes, and loop for ever on a
// frame larger than their read buffer. So a file is taken only when its chunk table is sound
// and its format is one the importer reads, and the framework then reads a copy whose header
// declares nothing but that format and the sound data: none of the file's other chunks ever
// reaches the framework. Pure: reads only the bytes it is given.
namespace kest
{
// Frame sizes the importer cuts a file into, and how many frames a bank holds.
inline constexpr int kMinImportFrameSize = 32;
inline constexpr int kMaxImportFrameSize = 8192;
inline constexpr int kMaxImportFrames = 16;

// A wavetable source has at most 64 channels (the importer uses the first) of 8, 16, 24 or
// 32 bits.
inline constexpr int kMaxImportChannels = 64;
inline constexpr int kMaxImportSampleBytes = 4;

// Everything in a file besides its sound data (headers, the format chunk, markers, text,
// padding) may take 1 MiB, in at most 64 chunks.
inline constexpr std::size_t kMaxImportMetadataBytes = std::size_t { 1 } << 20;
inline constexpr int kMaxImportChunks = 64;

// 16 frames of 8192 samples at the widest frame accepted, plus the metadata allowance:
// 33 MiB. Longer files are refused unread.
inline constexpr std::size_t kMaxImportFileBytes
    = std::size_t { kMaxImportFrames } * kMaxImportFrameSize * kMaxImportChannels * kMaxImportSampleBytes
      + kMaxImportMetadataBytes;

enum class AudioContainer
{
    wave, // RIFF/WAVE, little-endian
    aiff  // FORM/AIFF or FORM/AIFC
};

struct AudioFileLayout
{
    AudioContainer container {};
    int channels {};           // 1 to kMaxImportChannels
    int bitsPerSample {};      // 8, 16, 24 or 32
    bool floatingPoint {};     // 32-bit IEEE floats
    bool littleEndian {};      // always for WAV; AIFF-C "sowt" data
    std::size_t dataOffset {}; // where sample frame 0 starts in the file
    std::int64_t frames {};    // whole sample frames of sound data in the file

    int bytesPerFrame() const noexcept { return channels * bitsPerSample / 8; }
};

// The file's layout, or nothing when the file is refused: not RIFF/WAVE or FORM/AIFF/AIFC,
// longer than kMaxImportFileBytes, a chunk running past its container or the file, no format
// or no sound chunk, either of them twice, sound data before the format, a format the
// framework does not decode (WAV: PCM of 8, 16, 24 or 32 bits, 32-bit float, or their
// extensible forms; AIFF: PCM of 8, 16, 24 or 32 bits big- or little-endian, 32-bit float),
// 0 or more than kMaxImportChannels channels, or more metadata than allowed.
std::optional<AudioFileLayout> inspectAudioFile (std::span<const std::uint8_t> file) noexcept;

// Overwrites the bytes just before the sound data with the smallest header of the file's own
// kind that declares the layout (rate 48 kHz: the importer takes no notice of it), and
// returns that header followed by the layout's frames: a file of two chunks, format and
// sound. The layout must come from inspectAudioFile on these bytes, whose format and sound
// chunk headers always leave room for it.
std::span<const std::uint8_t> writeMinimalAudioFile (std::span<std::uint8_t> file, const AudioFileLayout& layout) noexcept;
} // namespace kest
