#pragma once

#include "engine/processor/KestProcessor.h"

#include <cstddef>

namespace kest::test
{
// A whole sound replaced (a restored state or a factory load) publishes every oscillator's
// bank, every shape table and every LFO contour once; each publication advances the shape
// revision by one.
inline constexpr int kPublicationsPerSound = KestProcessor::kNumOscillators + numShapeTableSlots + KestProcessor::kNumContours;

// The key a controller mapping holds: the message's channel (1 to 16) times the 128
// controllers of a channel, plus the controller number.
constexpr int controllerKey (int channel, int controller) noexcept
{
    return channel * 128 + controller;
}

// Sets a parameter as a host would, from its plain value (in its own range).
inline void setPlain (KestProcessor& processor, int index, float plain)
{
    auto* parameter = processor.parameterObjects[static_cast<std::size_t> (index)];
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (plain));
}

// The whole saved state, as a host would store it.
inline juce::MemoryBlock fullState (KestProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}
} // namespace kest::test
