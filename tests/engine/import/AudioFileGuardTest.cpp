/*
 * Tests kest::inspectAudioFile, which reads the layout of a WAV, AIFF or AIFF-C byte image or
 * refuses it, and kest::writeMinimalAudioFile, which rebuilds a file from that layout. Files are
 * built chunk by chunk with CraftedAudioFile, so each case controls chunk order, declared sizes
 * and metadata. The accepted cases check container, channel count, sample width, float and
 * byte-order flags, and frame count. The refused cases expect an empty optional. The last test
 * rebuilds minimal files and inspects them again to confirm the layout survives.
 */
#include "engine/AudioFileGuard.h"
#include "support/CraftedAudioFile.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
using namespace kest::test;
using kest::AudioContainer;

// Builds a plain 16-bit WAV with format code 1 and a data chunk of dataBytes bytes of 0x11, so the
// frame count is dataBytes / (2 * channels).
ByteVector pcm16Wave (std::uint32_t channels, std::uint32_t dataBytes)
{
    return CraftedAudioFile::wave().chunk ("fmt ", waveFormat (1, channels, 16)).chunk ("data", ByteVector (dataBytes, 0x11)).bytes();
}

// One file that must be accepted, together with every layout field the test expects to read from
// it.
struct Accepted
{
    const char* name;
    ByteVector file;
    AudioContainer container;
    int channels, bits;
    bool floatingPoint, littleEndian;
    // Whole frames only: data bytes divided by the bytes per frame, rounded down.
    std::int64_t frames;
};

TEST (AudioFileGuard, ReadsTheLayoutOfEveryFormatTheImporterTakes)
{
    const ByteVector junk (30, 0xEE);
    // Worked frame counts: 7 bytes of 8-bit stereo at 2 bytes per frame give 3 frames; 90 bytes at
    // 6 channels of 24 bits (18 bytes per frame) give 5; 384 bytes at 64 channels of 16 bits give
    // 3. Also, AIFF declaring 100 frames over 10 bytes of 16-bit mono gives 5.
    const Accepted cases[] {
        { "PCM 16 mono", pcm16Wave (1, 64), AudioContainer::wave, 1, 16, false, true, 32 },
        { "PCM 8, partial last frame dropped",
          CraftedAudioFile::wave().chunk ("fmt ", waveFormat (1, 2, 8)).chunk ("data", ByteVector (7)).bytes(),
          AudioContainer::wave, 2, 8, false, true, 3 },
        { "float with metadata around it",
          CraftedAudioFile::wave().chunk ("JUNK", junk).chunk ("fmt ", waveFormat (3, 1, 32)).chunk ("LIST", junk)
              .chunk ("data", floatSamples ({ 0.5f, -0.5f })).chunk ("cue ", junk).bytes(),
          AudioContainer::wave, 1, 32, true, true, 2 },
        { "extensible 24-bit, 6 channels",
          CraftedAudioFile::wave().chunk ("fmt ", extensibleWaveFormat (6, 24, 0x3F)).chunk ("data", ByteVector (18 * 5)).bytes(),
          AudioContainer::wave, 6, 24, false, true, 5 },
        { "extensible float",
          CraftedAudioFile::wave().chunk ("fmt ", extensibleWaveFormat (2, 32, 3, true)).chunk ("data", ByteVector (16)).bytes(),
          AudioContainer::wave, 2, 32, true, true, 2 },
        { "64 channels", pcm16Wave (64, 128 * 3), AudioContainer::wave, 64, 16, false, true, 3 },
        { "empty sound data", pcm16Wave (1, 0), AudioContainer::wave, 1, 16, false, true, 0 },
        { "AIFF 24-bit",
          CraftedAudioFile::aiff().chunk ("COMM", aiffCommon (1, 4, 24)).chunk ("SSND", aiffSound (ByteVector (12))).bytes(),
          AudioContainer::aiff, 1, 24, false, false, 4 },
        { "AIFF plays the shorter of declared and present frames",
          CraftedAudioFile::aiff().chunk ("COMM", aiffCommon (1, 100, 16)).chunk ("SSND", aiffSound (ByteVector (10))).bytes(),
          AudioContainer::aiff, 1, 16, false, false, 5 },
        { "AIFF-C little-endian",
          CraftedAudioFile::aiff ("AIFC").chunk ("FVER", ByteVector (4)).chunk ("COMM", aiffCommon (2, 2, 16, "sowt"))
              .chunk ("SSND", aiffSound (ByteVector (8))).bytes(),
          AudioContainer::aiff, 2, 16, false, true, 2 },
        { "AIFF-C float",
          CraftedAudioFile::aiff ("AIFC").chunk ("COMM", aiffCommon (1, 3, 32, "fl32")).chunk ("MARK", junk)
              .chunk ("SSND", aiffSound (ByteVector (12))).bytes(),
          AudioContainer::aiff, 1, 32, true, false, 3 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Takes the whole byte image and returns an optional layout, which must hold a value for
        // every case here.
        const auto layout = kest::inspectAudioFile (c.file);
        ASSERT_TRUE (layout.has_value());
        EXPECT_EQ (layout->container, c.container);
        EXPECT_EQ (layout->channels, c.channels);
        EXPECT_EQ (layout->bitsPerSample, c.bits);
        EXPECT_EQ (layout->floatingPoint, c.floatingPoint);
        EXPECT_EQ (layout->littleEndian, c.littleEndian);
        EXPECT_EQ (layout->frames, c.frames);
    }
}

// Checks that dataOffset skips the offset stored at the start of an AIFF sound chunk, not just the
// chunk's own header.
TEST (AudioFileGuard, FindsTheFirstSampleAfterAnAiffSoundOffset)
{
    ByteVector sound;
    appendBig (sound, 3, 4); // offset
    appendBig (sound, 0, 4);
    // With an offset of 3, the three zero bytes are skipped and the single 16-bit frame starts at
    // 0x12.
    sound.insert (sound.end(), { 0, 0, 0, 0x12, 0x34 });
    const auto file = CraftedAudioFile::aiff().chunk ("COMM", aiffCommon (1, 1, 16)).chunk ("SSND", sound).bytes();

    const auto layout = kest::inspectAudioFile (file);
    ASSERT_TRUE (layout.has_value());
    EXPECT_EQ (layout->frames, 1);
    // dataOffset is an absolute index into the file, so it can index the byte image directly.
    EXPECT_EQ (file[layout->dataOffset], 0x12);
}

// A file the guard must refuse. Only its name is kept, for the failure trace.
struct Refused
{
    const char* name;
    ByteVector file;
};

// Each case breaks one rule: declared sizes beyond the file, missing, duplicate or misordered
// format and sound chunks, channel counts of 0 or above 64, unsupported sample widths or
// encodings, chunk-count and metadata limits, or bad AIFF sound offsets.
TEST (AudioFileGuard, RefusesWhatTheFrameworkReadersCannotBeTrustedWith)
{
    const auto format = waveFormat (1, 1, 16);
    const auto sound = ByteVector (8);
    const auto common = aiffCommon (1, 4, 16);
    // Starts from a valid file so that only the declared container size is wrong.
    auto riffTooShort = pcm16Wave (1, 8);
    // The RIFF size field sits at byte 4. With 20 there, the container ends 28 bytes into the
    // file, while the format chunk runs from byte 12 past byte 34.
    riffTooShort[4] = 20; // the container ends inside the format chunk
    // Two bytes appended to the common chunk make it 20 bytes, long enough to reach into the
    // compression-type field of an AIFF-C common chunk but too short to hold it.
    auto commonOf20Bytes = common;
    commonOf20Bytes.insert (commonOf20Bytes.end(), { 0, 0 });
    const auto extensible = extensibleWaveFormat (1, 16, 4);
    // Only the four-byte identifier changes to RF64, so the refusal rests on the identifier alone.
    auto rf64 = pcm16Wave (1, 8);
    std::memcpy (rf64.data(), "RF64", 4);

    // The format chunk, kMaxImportChunks empty JUNK chunks and the data chunk make
    // kMaxImportChunks + 2 chunks in all.
    CraftedAudioFile tooManyChunks = CraftedAudioFile::wave().chunk ("fmt ", format);
    for (int i = 0; i < kest::kMaxImportChunks; ++i)
        tooManyChunks.chunk ("JUNK", {});
    tooManyChunks.chunk ("data", sound);

    // The third argument of chunk declares a size other than the bytes given, which is how the
    // cue, smpl, data and cate chunks claim to reach past the file.
    const Refused cases[] {
        { "not audio", ByteVector { 'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!' } },
        { "shorter than a header", ByteVector { 'R', 'I', 'F', 'F', 4, 0, 0, 0 } },
        { "RF64", rf64 },
        { "container past the file", CraftedAudioFile::wave().chunk ("fmt ", format).chunk ("data", sound).declareContainerSize (1000).bytes() },
        { "container ends inside a chunk", riffTooShort },
        { "sound data past the file", CraftedAudioFile::wave().chunk ("fmt ", format).chunk ("data", sound, 4000).bytes() },
        { "cue chunk past the file", CraftedAudioFile::wave().chunk ("fmt ", format).chunk ("cue ", ByteVector (12), 0x55555555).chunk ("data", sound).bytes() },
        { "sample chunk of 4 GB", CraftedAudioFile::wave().chunk ("fmt ", format).chunk ("data", sound).chunk ("smpl", ByteVector (36), 0xFFFFFFF0).bytes() },
        { "no format", CraftedAudioFile::wave().chunk ("data", sound).bytes() },
        { "no sound", CraftedAudioFile::wave().chunk ("fmt ", format).bytes() },
        { "sound before format", CraftedAudioFile::wave().chunk ("data", sound).chunk ("fmt ", format).bytes() },
        { "two formats", CraftedAudioFile::wave().chunk ("fmt ", format).chunk ("fmt ", format).chunk ("data", sound).bytes() },
        { "two sound chunks", CraftedAudioFile::wave().chunk ("fmt ", format).chunk ("data", sound).chunk ("data", sound).bytes() },
        { "short format", CraftedAudioFile::wave().chunk ("fmt ", ByteVector (format.begin(), format.begin() + 14)).chunk ("data", sound).bytes() },
        { "0 channels", CraftedAudioFile::wave().chunk ("fmt ", waveFormat (1, 0, 16)).chunk ("data", sound).bytes() },
        { "65 channels", CraftedAudioFile::wave().chunk ("fmt ", waveFormat (1, 65, 16)).chunk ("data", ByteVector (130)).bytes() },
        { "2000 channels", CraftedAudioFile::wave().chunk ("fmt ", waveFormat (1, 2000, 16)).chunk ("data", sound).bytes() },
        { "12-bit samples", CraftedAudioFile::wave().chunk ("fmt ", waveFormat (1, 1, 12)).chunk ("data", sound).bytes() },
        { "4-bit samples", CraftedAudioFile::wave().chunk ("fmt ", waveFormat (1, 1, 4)).chunk ("data", sound).bytes() },
        { "64-bit float", CraftedAudioFile::wave().chunk ("fmt ", waveFormat (3, 1, 64)).chunk ("data", sound).bytes() },
        { "compressed WAV", CraftedAudioFile::wave().chunk ("fmt ", waveFormat (2, 1, 16)).chunk ("data", sound).bytes() },
        { "extensible, 200 unnamed channels", CraftedAudioFile::wave().chunk ("fmt ", extensibleWaveFormat (200, 16, 0)).chunk ("data", sound).bytes() },
        { "extensible, short", CraftedAudioFile::wave().chunk ("fmt ", ByteVector (extensible.begin(), extensible.begin() + 24)).chunk ("data", sound).bytes() },
        { "too many chunks", tooManyChunks.bytes() },
        { "metadata over the allowance", CraftedAudioFile::wave().chunk ("fmt ", format).chunk ("JUNK", ByteVector (kest::kMaxImportMetadataBytes)).chunk ("data", sound).bytes() },
        { "AIFF sound before common", CraftedAudioFile::aiff().chunk ("SSND", aiffSound (sound)).chunk ("COMM", common).bytes() },
        { "AIFF 0 bytes per frame", CraftedAudioFile::aiff().chunk ("COMM", aiffCommon (1, 4, 4)).chunk ("SSND", aiffSound (sound)).bytes() },
        { "AIFF 0 channels", CraftedAudioFile::aiff().chunk ("COMM", aiffCommon (0, 4, 16)).chunk ("SSND", aiffSound (sound)).bytes() },
        { "AIFF common cut before its compression type", CraftedAudioFile::aiff ("AIFC").chunk ("COMM", commonOf20Bytes).chunk ("SSND", aiffSound (sound)).bytes() },
        { "AIFF-C compressed", CraftedAudioFile::aiff ("AIFC").chunk ("COMM", aiffCommon (1, 4, 16, "ulaw")).chunk ("SSND", aiffSound (sound)).bytes() },
        { "AIFF-C float of 16 bits", CraftedAudioFile::aiff ("AIFC").chunk ("COMM", aiffCommon (1, 4, 16, "fl32")).chunk ("SSND", aiffSound (sound)).bytes() },
        { "AIFF sound offset past its chunk", [&] { ByteVector s; appendBig (s, 100, 4); appendBig (s, 0, 4); return CraftedAudioFile::aiff().chunk ("COMM", common).chunk ("SSND", s).bytes(); }() },
        { "AIFF category chunk past the file", CraftedAudioFile::aiff().chunk ("COMM", common).chunk ("SSND", aiffSound (sound)).chunk ("cate", ByteVector { 'R', 'o', 'c' }, 0x7FFFFFFF).bytes() },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Refusal is an empty optional, not an exception, so every case must return normally.
        EXPECT_FALSE (kest::inspectAudioFile (c.file).has_value());
    }
}

// The file ends one byte short of what the RIFF size declares, yet it is still accepted.
TEST (AudioFileGuard, AMissingPadByteAtTheEndIsForgiven)
{
    auto file = CraftedAudioFile::wave().chunk ("fmt ", waveFormat (1, 1, 8)).chunk ("data", ByteVector (5)).bytes();
    // Five bytes of 8-bit mono make an odd-sized data chunk, so the builder adds one pad byte at
    // the end.
    file.pop_back(); // the pad byte; the container still counts it

    const auto layout = kest::inspectAudioFile (file);
    ASSERT_TRUE (layout.has_value());
    // All 5 frames are still counted, because the missing byte was padding, not sound.
    EXPECT_EQ (layout->frames, 5);
}

// Checks that the minimal file holds a fixed-size header followed by exactly the whole-frame sound
// bytes, and that it reads back with the same layout.
TEST (AudioFileGuard, TheMinimalFileKeepsOnlyFormatAndSound)
{
    struct Case
    {
        const char* name;
        ByteVector file;
        // Header size of the rebuilt file: for WAV, 44 = 12 (RIFF) + 24 (format chunk with a
        // 16-byte body) + 8 (data header), so the extensible format is written back as a plain
        // one.
        std::size_t headerBytes;
    };

    const ByteVector junk (40, 0xEE);
    // The WAV data has 9 bytes at 4 bytes per frame, so only 8 bytes, making 2 frames, are carried
    // over. The AIFF inputs hold 3 frames of 16-bit mono.
    const Case cases[] {
        { "WAV", CraftedAudioFile::wave().chunk ("bext", junk).chunk ("fmt ", extensibleWaveFormat (2, 16, 3)).chunk ("cue ", junk)
                     .chunk ("data", ByteVector { 1, 2, 3, 4, 5, 6, 7, 8, 9 }).chunk ("smpl", junk).bytes(), 44 },
        { "AIFF", CraftedAudioFile::aiff().chunk ("MARK", junk).chunk ("COMM", aiffCommon (1, 3, 16)).chunk ("cate", junk)
                      .chunk ("SSND", aiffSound ({ 1, 2, 3, 4, 5, 6, 7 })).bytes(), 54 },
        { "AIFF-C", CraftedAudioFile::aiff ("AIFC").chunk ("COMM", aiffCommon (1, 3, 16, "sowt")).chunk ("SSND", aiffSound ({ 1, 2, 3, 4, 5, 6 })).bytes(), 58 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto bytes = c.file;
        const auto layout = kest::inspectAudioFile (bytes);
        ASSERT_TRUE (layout.has_value());
        // Takes only frames * bytesPerFrame bytes, which leaves out trailing partial frames and
        // bytes after the sound.
        const ByteVector sound (bytes.begin() + static_cast<std::ptrdiff_t> (layout->dataOffset),
                                bytes.begin() + static_cast<std::ptrdiff_t> (layout->dataOffset) + layout->frames * layout->bytesPerFrame());

        // Rebuilds from the original bytes and the layout, which drops every chunk other than
        // format and sound.
        const auto minimal = kest::writeMinimalAudioFile (bytes, *layout);
        // ASSERT, so the std::equal below never reads past the end of minimal.
        ASSERT_EQ (minimal.size(), c.headerBytes + sound.size());
        EXPECT_TRUE (std::equal (sound.begin(), sound.end(), minimal.begin() + static_cast<std::ptrdiff_t> (c.headerBytes)));

        // Copies the result into a ByteVector, so the second inspection gets the same kind of
        // input as the first.
        const ByteVector copy (minimal.begin(), minimal.end());
        const auto again = kest::inspectAudioFile (copy);
        ASSERT_TRUE (again.has_value());
        // In the rebuilt file, the sound starts right after the fixed header.
        EXPECT_EQ (again->dataOffset, c.headerBytes);
        EXPECT_EQ (again->frames, layout->frames);
        EXPECT_EQ (again->channels, layout->channels);
        EXPECT_EQ (again->bitsPerSample, layout->bitsPerSample);
        EXPECT_EQ (again->littleEndian, layout->littleEndian);
        EXPECT_EQ (again->floatingPoint, layout->floatingPoint);
    }
}
} // namespace
