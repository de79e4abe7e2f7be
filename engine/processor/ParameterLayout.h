#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The host-facing parameters, one float parameter per row of the parameter table, with the
// row's range, step and skew.
juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();
