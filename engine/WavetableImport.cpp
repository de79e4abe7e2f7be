#include "engine/WavetableImport.h"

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
} // namespace

WavetableImportResult importWavetableFromAudioFile (const juce::File& file, int frameSize)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();

    const std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));

    if (reader == nullptr)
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
            bank->samples[f][j] = juce::exactlyEqual (t, 0.0f) ? frame[i] : (1.0f - t) * frame[i] + t * frame[(i + 1) % frameSize];
        }
    }

    buildMipLevels (*bank, true);
    return { std::move (bank), {} };
}
