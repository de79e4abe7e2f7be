#pragma once

#include "engine/AudioFileGuard.h"
#include "engine/Bank.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cstdint>
#include <memory>
#include <vector>

// Cuts an audio file into 1 to 16 whole frames of a chosen size and resamples each to the
// bank's 1024 points. [message thread]: reads the file synchronously and allocates.
// The processor publishes the bank; on failure there is nothing to publish.
struct WavetableImportResult
{
    std::shared_ptr<kest::Bank> bank; // finished; null on failure
    juce::String error;               // empty on success, else the text for the status line
};

using kest::kMaxImportFrameSize;
using kest::kMinImportFrameSize;

// Reads at most kest::kMaxImportFileBytes of the file, then imports those bytes.
WavetableImportResult importWavetableFromAudioFile (const juce::File& file, int frameSize);

// The same import from a file's bytes: they pass kest::inspectAudioFile before the framework
// reads them, and it then reads only their format and sound data.
WavetableImportResult importWavetableFromBytes (std::vector<std::uint8_t> bytes, int frameSize);

// The same import from a reader that is already open.
WavetableImportResult importWavetableFromReader (juce::AudioFormatReader& reader, int frameSize);
