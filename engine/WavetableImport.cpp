#include "engine/WavetableImport.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace
{
const char* const kCannotReadText = "Cannot read audio file.";
const char* const kFrameSizeText = "Use 1-16 complete frames of the selected size (no partial frames).";
const char* const kReadFailedText = "Audio read failed.";

WavetableImportResult failure (const char* text)
{
    return { nullptr, juce::String (text) };
}

bool isWholeFrameCount (juce::int64 length, int frameSize)
{
    return frameSize >= kMinImportFrameSize && frameSize <= kMaxImportFrameSize
           && length >= frameSize
           && length % frameSize == 0
           && length / frameSize <= kest::Bank::kMaxFrames;
}

// The whole file, or nothing when it cannot be opened, read whole, or is longer than any file
// the importer takes.
std::optional<std::vector<std::uint8_t>> readBoundedFile (const juce::File& file)
{
    juce::FileInputStream input (file);

    if (input.failedToOpen())
        return std::nullopt;

    const auto size = input.getTotalLength();

    if (size < 0 || static_cast<std::uint64_t> (size) > kest::kMaxImportFileBytes)
        return std::nullopt;

    std::vector<std::uint8_t> bytes (static_cast<std::size_t> (size));

    if (size > 0 && input.read (bytes.data(), static_cast<int> (size)) != static_cast<int> (size))
        return std::nullopt;

    return bytes;
}

bool isFinite (const float* values, std::size_t count)
{
    return std::all_of (values, values + count, [] (float v) { return std::isfinite (v); });
}

// Finishing zeroes non-finite samples, so only the levels made from the frames are checked; this
// only stops a bank whose levels still are not finite from being published.
bool hasFiniteLevels (const kest::Bank& bank)
{
    for (int f = 0; f < bank.frameCount; ++f)
        if (! isFinite (bank.levels[f][0], static_cast<std::size_t> (kest::Bank::kLevelCount * kest::Bank::kFrameSize)))
            return false;

    return true;
}
} // namespace

static_assert (kest::kMaxImportFrames == kest::Bank::kMaxFrames);

WavetableImportResult importWavetableFromAudioFile (const juce::File& file, int frameSize)
{
    auto bytes = readBoundedFile (file);

    if (! bytes.has_value())
        return failure (kCannotReadText);

    return importWavetableFromBytes (std::move (*bytes), frameSize);
}

WavetableImportResult importWavetableFromBytes (std::vector<std::uint8_t> bytes, int frameSize)
{
    const auto layout = kest::inspectAudioFile (bytes);

    if (! layout.has_value())
        return failure (kCannotReadText);

    const auto minimal = kest::writeMinimalAudioFile (bytes, *layout);

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();

    const std::unique_ptr<juce::AudioFormatReader> reader (
        formats.createReaderFor (std::make_unique<juce::MemoryInputStream> (minimal.data(), minimal.size(), false)));

    // The framework must read back what the minimal header declares.
    if (reader == nullptr || reader->lengthInSamples != layout->frames
        || reader->numChannels != static_cast<unsigned int> (layout->channels))
        return failure (kCannotReadText);

    return importWavetableFromReader (*reader, frameSize);
}

WavetableImportResult importWavetableFromReader (juce::AudioFormatReader& reader, int frameSize)
{
    const juce::int64 length = reader.lengthInSamples;

    if (! isWholeFrameCount (length, frameSize))
        return failure (kFrameSizeText);

    // At most 16 x 8192 samples, so the count fits an int.
    const auto sampleCount = static_cast<int> (length);
    juce::AudioBuffer<float> source (1, sampleCount);

    if (! reader.read (&source, 0, sampleCount, 0, true, false))
        return failure (kReadFailedText);

    auto bank = makeEmptyBank();
    bank->frameCount = static_cast<std::int32_t> (length / frameSize);

    const float* input = source.getReadPointer (0);

    for (int f = 0; f < bank->frameCount; ++f)
    {
        const float* frame = input + f * frameSize;

        // Linear interpolation that wraps within the frame: the last points lean towards the
        // frame's own first sample, never into the next frame.
        for (int j = 0; j < kest::Bank::kFrameSize; ++j)
        {
            const double position = static_cast<double> (j) * frameSize / kest::Bank::kFrameSize;
            const auto i = static_cast<int> (position);
            const auto t = static_cast<float> (position - i);

            // A point that falls on a sample takes it alone: weighting the neighbour by 0 would
            // still carry a non-finite neighbour into it, and finishing the bank would then
            // clear a good point along with the bad one.
            // The blend runs in double precision: in float, two neighbours near the float
            // maximum can round past it.
            bank->samples[f][j] = juce::exactlyEqual (t, 0.0f)
                                      ? frame[i]
                                      : static_cast<float> ((1.0 - static_cast<double> (t)) * frame[i] + static_cast<double> (t) * frame[(i + 1) % frameSize]);
        }
    }

    buildMipLevels (*bank, true);

    if (! hasFiniteLevels (*bank))
        return failure (kReadFailedText);

    return { std::move (bank), {} };
}
