// libFuzzer target for the wavetable importer. Every input is a file's bytes; it is imported at
// the smallest frame size and, when the file checks out, at a frame size that cuts it into
// whole frames, so that mutations reach the framework's reader and the bank's finishing. An
// import must end with one of the importer's three texts or with a finite bank of 1 to 16
// frames within full scale.
//
// With KORVANE_FUZZ_SEED_DIR set, the target writes its seed files (every sample format the
// importer takes, through the framework's writers and by hand) into that folder and exits.

#include "fuzz/FuzzEntry.h"

#include "engine/AudioFileGuard.h"
#include "engine/WavetableImport.h"
#include "support/CraftedAudioFile.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace
{
using kest::test::ByteVector;
using kest::test::CraftedAudioFile;

const juce::String texts[] {
    "Cannot read audio file.",
    "Use 1-16 complete frames of the selected size (no partial frames).",
    "Audio read failed.",
};

// Frames of two whole cycles of a sine, so that every seed imports.
std::vector<float> sineFrames (int frameSize, int frames)
{
    std::vector<float> samples (static_cast<std::size_t> (frameSize * frames));

    for (std::size_t n = 0; n < samples.size(); ++n)
        samples[n] = 0.8f * static_cast<float> (std::sin (2.0 * juce::MathConstants<double>::pi * 2.0 * static_cast<double> (n) / frameSize));

    return samples;
}

void writeWithFramework (juce::AudioFormat& format, const juce::File& file, int channels, int bits)
{
    juce::MemoryBlock bytes;

    {
        auto stream = std::make_unique<juce::MemoryOutputStream> (bytes, false);
        std::unique_ptr<juce::AudioFormatWriter> writer (
            format.createWriterFor (stream.get(), 48000.0, static_cast<unsigned int> (channels), bits, {}, 0));

        if (writer == nullptr)
            return;

        stream.release();
        const auto samples = sineFrames (kest::kMinImportFrameSize, 2);
        std::vector<const float*> pointers (static_cast<std::size_t> (channels), samples.data());
        writer->writeFromFloatArrays (pointers.data(), channels, static_cast<int> (samples.size()));
    } // the writer completes the header as it closes

    file.replaceWithData (bytes.getData(), bytes.getSize());
}

void importAndCheck (const std::uint8_t* data, std::size_t size, int frameSize)
{
    const auto result = importWavetableFromBytes (std::vector<std::uint8_t> (data, data + size), frameSize);

    if (result.bank == nullptr)
    {
        if (std::find (std::begin (texts), std::end (texts), result.error) == std::end (texts))
            __builtin_trap();
        return;
    }

    const auto& bank = *result.bank;

    if (! result.error.isEmpty() || bank.frameCount < 1 || bank.frameCount > kest::Bank::kMaxFrames)
        __builtin_trap();

    for (int f = 0; f < bank.frameCount; ++f)
    {
        for (const float s : bank.samples[f])
            if (! std::isfinite (s) || std::abs (s) > 1.0f)
                __builtin_trap();

        for (const auto& level : bank.levels[f])
            for (const float s : level)
                if (! std::isfinite (s))
                    __builtin_trap();
    }
}

// A frame size that cuts the file into at most 16 whole frames, or 0 when there is none.
int wholeFrameSize (std::int64_t frames)
{
    for (std::int64_t count = 1; count <= kest::kMaxImportFrames; ++count)
    {
        const auto frameSize = frames / count;

        if (frames % count == 0 && frameSize >= kest::kMinImportFrameSize && frameSize <= kest::kMaxImportFrameSize)
            return static_cast<int> (frameSize);
    }

    return 0;
}
} // namespace

void kest::fuzz::writeSeeds (const juce::File& folder)
{
    folder.createDirectory();

    juce::WavAudioFormat wav;
    juce::AiffAudioFormat aiff;

    for (const int bits : { 8, 16, 24 })
    {
        writeWithFramework (wav, folder.getChildFile ("pcm" + juce::String (bits) + ".wav"), 1, bits);
        writeWithFramework (aiff, folder.getChildFile ("pcm" + juce::String (bits) + ".aiff"), 1, bits);
    }

    // The framework writes 32-bit WAV as floats, and more than two channels in the extensible form.
    writeWithFramework (wav, folder.getChildFile ("float-stereo.wav"), 2, 32);
    writeWithFramework (wav, folder.getChildFile ("pcm16-quad.wav"), 4, 16);

    const auto samples = kest::test::floatSamples (sineFrames (kest::kMinImportFrameSize, 1));
    ByteVector bigEndianFloats (samples.size());
    ByteVector shorts;

    for (std::size_t i = 0; i < samples.size(); i += 4)
        for (std::size_t b = 0; b < 4; ++b)
            bigEndianFloats[i + b] = samples[i + 3 - b];

    ByteVector bigEndianInts;

    for (int n = 0; n < kest::kMinImportFrameSize; ++n)
    {
        kest::test::appendLittle (shorts, static_cast<std::uint32_t> (n * 1000), 2);
        kest::test::appendBig (bigEndianInts, static_cast<std::uint32_t> (n * 50'000'000), 4);
    }

    const auto frames = static_cast<std::uint32_t> (kest::kMinImportFrameSize);
    const std::pair<const char*, ByteVector> crafted[] {
        { "aifc-float.aiff", CraftedAudioFile::aiff ("AIFC").chunk ("FVER", ByteVector (4)).chunk ("COMM", kest::test::aiffCommon (1, frames, 32, "fl32"))
                                 .chunk ("SSND", kest::test::aiffSound (bigEndianFloats)).bytes() },
        { "aifc-little.aiff", CraftedAudioFile::aiff ("AIFC").chunk ("COMM", kest::test::aiffCommon (1, frames, 16, "sowt"))
                                  .chunk ("SSND", kest::test::aiffSound (shorts)).bytes() },
        { "pcm32.wav", CraftedAudioFile::wave().chunk ("fmt ", kest::test::waveFormat (1, 1, 32)).chunk ("data", samples).bytes() },
        { "pcm32.aiff", CraftedAudioFile::aiff().chunk ("COMM", kest::test::aiffCommon (1, frames, 32)).chunk ("SSND", kest::test::aiffSound (bigEndianInts)).bytes() },
        { "metadata.wav", CraftedAudioFile::wave().chunk ("fmt ", kest::test::waveFormat (1, 1, 16)).chunk ("cue ", ByteVector (28))
                              .chunk ("LIST", ByteVector { 'a', 'd', 't', 'l', 'l', 'a', 'b', 'l', 6, 0, 0, 0, 1, 0, 0, 0, 'x', 0 })
                              .chunk ("data", shorts).chunk ("smpl", ByteVector (36)).bytes() },
        { "extensible-float.wav", CraftedAudioFile::wave().chunk ("fmt ", kest::test::extensibleWaveFormat (1, 32, 4, true))
                                      .chunk ("data", samples).bytes() },
    };

    for (const auto& [name, bytes] : crafted)
        folder.getChildFile (name).replaceWithData (bytes.data(), bytes.size());
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    if (size > kest::kMaxImportFileBytes)
        return 0;

    importAndCheck (data, size, kest::kMinImportFrameSize);

    if (const auto layout = kest::inspectAudioFile ({ data, size }))
        if (const int frameSize = wholeFrameSize (layout->frames); frameSize != 0 && frameSize != kest::kMinImportFrameSize)
            importAndCheck (data, size, frameSize);

    return 0;
}
