#pragma once

#include <juce_core/juce_core.h>

#include <array>

// The settings page's texts: pure functions of the values they show, which the page paints or
// puts in its controls and tests read directly.
namespace settings
{
inline constexpr std::array<int, 4> kPolyphonyChoices { 1, 2, 4, 8 };
inline constexpr int kLowestPitchBend = 1;
inline constexpr int kHighestPitchBend = 24;
inline constexpr std::array<int, 5> kScaleChoices { 70, 85, 100, 115, 125 };

// A MIDI mapping holds channel x 128 + controller.
inline constexpr int kControllersPerChannel = 128;

// "1 note", "4 notes".
juce::String polyphonyItemText (int notes);

// "+/- 1 semitone", "+/- 12 semitones".
juce::String pitchBendItemText (int semitones);

// "85%".
juce::String scaleItemText (int percent);

// "92% (custom)": a size the window was dragged to that no item names.
juce::String customScaleText (int percent);

// "Processing load: 12.3%   /   Active notes: 4   /   Block: 512 samples".
juce::String audioStatusText (float loadPercent, int activeNotes, int blockSize);

// The load at which the status turns to the warning colour: the block deadline.
bool isOverloaded (float loadPercent) noexcept;

// "Sample rate: 48000 Hz   /   Latency: 32 samples", or that the engine is not running.
juce::String engineLineText (double sampleRate, int latencySamples);

// "Up to 6 oscillators / 4x oversampling / 448 factory presets".
juce::String factoryLineText (int factoryPresets);

// "3 assignments saved with this project" (and "1 assignments ...", as the page always said).
juce::String assignmentCountText (int assignments);

// "Filter 1 cutoff  /  CC 74  /  ch 1" for a parameter's display name and its mapping.
juce::String mappingItemText (const juce::String& parameterName, int mapping);

// The learn state: the hint without a target, else the parameter the next controller will take.
juce::String learnStatusText (int learnTarget);
} // namespace settings
