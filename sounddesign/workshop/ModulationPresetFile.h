#pragma once

#include "sounddesign/workshop/WorkshopSnapshot.h"

#include <juce_data_structures/juce_data_structures.h>

#include <functional>

// Modulation preset files: one modulation source's settings, and for LFOs and the sequencer its
// 32-value drawing, and for LFOs its contour, as the XML text of a value tree. A file of one
// LFO loads into any LFO, one of a modulation envelope into either, since settings are stored
// by position. Numbers are written in C-locale form and read strictly in it, whatever locale
// the host set, and every file written here is one that loads again.

inline constexpr juce::int64 kMaxModulationPresetBytes = 65536;

// The root's "type" and the file extension (with its dot) of a source 0 to 6.
juce::String getModulationPresetType (int source);
juce::String getModulationPresetExtension (int source);

// The folder "Korvane/Modulation Presets" in the user's documents.
juce::File getModulationPresetFolder();

// The file form of a snapshot taken with the source's preset setting list.
juce::ValueTree createModulationPreset (const WorkshopSnapshot& snapshot, int source);
juce::ValueTree createModulationPresetBreakpoints (const kest::Breakpoints& contour);

// Checks the whole tree against the source; on success fills the result's settings, drawing
// and contour. On failure the result is not to be used.
bool parseModulationPreset (const juce::ValueTree& tree, int source, WorkshopSnapshot& result);

// Writes the tree as a new file under the preset folder's lock. Never replaces a file, also not
// one that another writer made meanwhile without the lock. Answers the message for the user,
// empty on success.
juce::String saveModulationPresetFile (const juce::File& file, const juce::ValueTree& tree);

// The same, calling beforeLinking with the verified temporary file just before it is put in
// place: tests make the target there, as a writer that ignores the lock would.
juce::String saveModulationPresetFile (const juce::File& file, const juce::ValueTree& tree,
                                       const std::function<void (const juce::File& temporary)>& beforeLinking);

// The lock name of the folder a preset file is saved into; every instance derives the same one.
juce::String getModulationPresetLockName (const juce::File& file);
