#pragma once

#include "editor/library/LibraryEntry.h"

#include <juce_data_structures/juce_data_structures.h>

#include <array>
#include <vector>

// What the title shows for a sound, derived from the identity its state tree carries, so a
// sound restored by the host, by A/B comparison or from a patch file is recognised as one
// loaded from the list.
struct ShownSound
{
    juce::String name;
    juce::String category;
    int entry = -1; // library position, -1 when the sound has no row
};

// The name and category of a sound that has neither a user nor a factory identity we know.
inline constexpr const char* kUserPatchName = "User patch";
inline constexpr const char* kLegacyPatchCategory = "Legacy patch";

// [message thread] A state with no identity at all counts as the first built-in program, the
// sound a fresh processor holds.
ShownSound identifySound (const juce::ValueTree& tree, const std::vector<LibraryEntry>& entries, int factoryEntryCount);

// The identity as one text; two states with the same text are the same sound.
juce::String patchIdentityText (const juce::ValueTree& tree);

// The properties the identity text is made of, as the tree holds them. The same properties,
// each of the same type, make the same text, so they can be compared without building it.
using PatchIdentityProperties = std::array<juce::var, 5>;
PatchIdentityProperties patchIdentityProperties (const juce::ValueTree& tree);
bool sameIdentityProperties (const PatchIdentityProperties& a, const PatchIdentityProperties& b) noexcept;

// A user name marks a user sound (a saved preset or an opened patch file).
bool isUserSound (const juce::ValueTree& tree);

// The title and the category line under it.
juce::String patchTitleText (const juce::String& name, bool edited);
juce::String patchCategoryLine (const juce::String& category, bool edited, bool userSound);
