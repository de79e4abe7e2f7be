#pragma once

#include "engine/processor/KestProcessor.h"

#include <cstddef>

namespace kest::test
{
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
