#pragma once

#include "engine/Bank.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

// Cuts an audio file into 1 to 16 whole frames of a chosen size and resamples each to the
// bank's 1024 points. [message thread]: reads the file synchronously and allocates.
// The processor publishes the bank; on failure there is nothing to publish.
struct WavetableImportResult
{
    std::shared_ptr<kest::Bank> bank; // finished; null on failure
    juce::String error;               // empty on success, else the text for the status line
};

inline constexpr int kMinImportFrameSize = 32;
inline constexpr int kMaxImportFrameSize = 8192;

// Opens the file with the framework's basic formats, then imports its first channel.
WavetableImportResult importWavetableFromAudioFile (const juce::File& file, int frameSize);

// The same import from a reader that is already open.
WavetableImportResult importWavetableFromReader (juce::AudioFormatReader& reader, int frameSize);
