#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// What the processor hands over for the report; each value is read once, by the caller.
struct SystemInfoInputs
{
    double runningSampleRate {}; // 0 when not running
    int lastBlockSize {};        // 0 before the first block
    juce::AudioProcessor::WrapperType wrapperType { juce::AudioProcessor::wrapperType_Undefined };
};

// The ten-line plain-text report for problem reports, every line ended by "\n".
// [message thread]
juce::String getSystemInfoText (const SystemInfoInputs& inputs);
