#include "sounddesign/wavetable/WavetableImport.h"

#include <algorithm>

namespace wavetableimport
{
namespace
{
constexpr int kFrameSizeUnit = 128;
} // namespace

int frameSizeForId (int id) noexcept
{
    // A box with nothing selected reads id 0; it asks for the smallest offered size, never 128.
    return kFrameSizeUnit << std::clamp (id, kSmallestFrameSizeId, kLargestFrameSizeId);
}

std::unique_ptr<juce::FileChooser> makeChooser()
{
    return std::make_unique<juce::FileChooser> (kChooserTitle, juce::File(), kFilePatterns, true);
}

juce::String importChosenFile (KestProcessor& processor, int oscillator, const juce::File& chosen, int frameSize)
{
    if (chosen == juce::File())
        return {};

    const auto error = processor.importWavetableFromAudioFile (oscillator, chosen, frameSize);
    return error.isNotEmpty() ? error : juce::String (kImportedText);
}
} // namespace wavetableimport
