#pragma once

#include "editor/library/UserPresetRecord.h"

#include <juce_data_structures/juce_data_structures.h>

#include <memory>

// Stored sounds (user presets, patch files) are the processor's patch state: the framework's
// binary wrapping of the state tree's XML, root "Korvane".

// [message thread] The state XML inside sound bytes, or null when the bytes are not such a
// sound (wrong size, not wrapped XML, malformed text, another root).
std::unique_ptr<juce::XmlElement> parseSoundBytes (const juce::MemoryBlock& bytes);

// [message thread] The tree wrapped as sound bytes; empty when it cannot be written.
juce::MemoryBlock soundBytesFromTree (const juce::ValueTree& tree);

// [message thread] Marks a state tree as a user sound with the record's identifier, name,
// category and notes. The factory edition it was once loaded from is left alone.
void setPresetIdentity (juce::ValueTree& tree, const UserPresetRecord& record);
