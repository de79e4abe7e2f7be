#pragma once

#include <juce_core/juce_core.h>

// The sound-type choice of the library: "All tags" and 47 sound types, item ID = position + 1.
inline constexpr int kNumPresetTags = 48;
inline constexpr int kAllTagsId = 1;

juce::StringArray getPresetTags();

// Whether a library entry is of the sound type with the given item ID. The entry's category,
// name and tags are read as one lower-case text split into words; the first seven types also
// accept related words ("arp" is rhythmic, "pads" is a pad), the others their own name as a
// word, "Odd Rhythm" anywhere in the text. IDs of 1 or less match everything, unknown IDs
// nothing.
bool presetMatchesTag (const juce::String& category, const juce::String& name, const juce::String& tags, int tagId);
