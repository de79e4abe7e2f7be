#pragma once

#include "engine/processor/KestProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The "Import" road from a chosen WAV or AIFF file into an oscillator: the file dialog it asks
// with, the frame sizes it offers and the status line it ends with. The processor's importer
// reads, checks and publishes; nothing here changes the sound on failure. [message thread]
namespace wavetableimport
{
inline constexpr auto kChooserTitle = "Import wavetable: WAV/AIFF, 1-16 complete frames";
inline constexpr auto kFilePatterns = "*.wav;*.aif;*.aiff";
inline constexpr auto kImportedText = "Wavetable imported. Frames are embedded when you save.";

// The frame-size choices "256 samples" to "2048 samples" are ids 1 to 4: 128 x 2^id samples.
inline constexpr int kSmallestFrameSizeId = 1;
inline constexpr int kLargestFrameSizeId = 4;
int frameSizeForId (int id) noexcept;

// An open-a-file dialog with the title and patterns above, the system's own where it has one.
std::unique_ptr<juce::FileChooser> makeChooser();

// Imports the chosen file into the oscillator and answers the status text: the importer's
// failure text as it gave it, or kImportedText. An empty file means the user cancelled: nothing
// is read and the answer is empty.
juce::String importChosenFile (KestProcessor& processor, int oscillator, const juce::File& chosen, int frameSize);
} // namespace wavetableimport
