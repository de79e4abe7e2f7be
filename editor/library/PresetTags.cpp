/*
 * Supplies the library's sound-type list and decides whether an entry belongs to a chosen type.
 * getPresetTags copies the fixed name table into a list whose order gives the item IDs.
 * presetMatchesTag joins category, name and tags into one lower-case text and splits it into
 * words. It then looks for a synonym set's words for IDs 2 to 8, a spaced name as a substring, or
 * any other tag name as a whole word.
 */
#include "editor/library/PresetTags.h"

#include <array>
#include <initializer_list>

namespace
{
// Order is the contract: the name at index i is item ID i + 1, and presetMatchesTag reads it back
// with tagId - 1.
constexpr std::array<const char*, kNumPresetTags> kTagNames {
    "All tags", "Bass", "Lead", "Pad", "Pluck", "Rhythmic", "Keys", "Texture",
    "Heavy", "Sub", "808", "Reese", "Growl", "Vowel", "Talking", "Motion",
    "Metallic", "Digital", "FM", "Ring", "Fold", "Sync", "Glide", "Noise",
    "Unison", "Dark", "Bright", "Wide", "Mono", "Atmospheric", "Drone", "Evolving",
    "Percussive", "Sequence", "Gate", "Pitch", "Odd Rhythm", "Bell", "Morph", "Experimental",
    "Aggressive", "Distorted", "Filtered", "Phaser", "Flanger", "Chorus", "Delay", "Reverb",
};

// The broad sound types, item IDs 2 to 8, each found through any of its words.
struct SynonymSet
{
    int tagId;
    std::initializer_list<const char*> words;
};

// Checked before the name table, so for IDs 2 to 8 only these words count; "drone" sits in both
// Pad and Texture, so one entry can match both.
const std::array<SynonymSet, 7> kSynonymSets { {
    { 2, { "bass", "808", "reese" } },
    { 3, { "lead", "leads" } },
    { 4, { "pad", "pads", "drone", "drones" } },
    { 5, { "pluck", "plucks", "plucked" } },
    { 6, { "rhythmic", "rhythm", "sequence", "sequences", "sequenced", "gate", "pulse", "arp", "arpeggio" } },
    { 7, { "keys", "key", "bell", "bells" } },
    { 8, { "texture", "textures", "noise", "experimental", "drone", "drones" } },
} };

// No quote characters: "don't" stays one word.
constexpr const char* kWordBreaks = " /-_.,:;()[]\r\n\t";
} // namespace

juce::StringArray getPresetTags()
{
    juce::StringArray names;

    for (const auto* name : kTagNames)
        names.add (name);

    return names;
}

bool presetMatchesTag (const juce::String& category, const juce::String& name, const juce::String& tags, int tagId)
{
    // Covers 1 and also 0 or negative IDs: no filtering at all.
    if (tagId <= kAllTagsId)
        return true;

    if (tagId > kNumPresetTags)
        return false;

    // The spaces keep the last word of one field from running into the next. Example: "Bass",
    // "Deep Sub", "" become "bass deep sub ", whose words are bass, deep and sub.
    const auto text = (category + " " + name + " " + tags).toLowerCase();
    juce::StringArray words;
    words.addTokens (text, kWordBreaks, {});

    for (const auto& set : kSynonymSets)
        if (set.tagId == tagId)
        {
            for (const auto* word : set.words)
                if (words.contains (word))
                    return true;

            // A found set decides alone; the tag's own name is never tried for these IDs.
            return false;
        }

    // Example: tagId 11 reads index 10, "808", which is then matched as a whole word.
    const auto tag = juce::String (kTagNames[static_cast<size_t> (tagId - 1)]).toLowerCase();

    // Of the IDs that reach here only "Odd Rhythm" holds a space; splitting would break it into
    // two words, so the whole text is searched instead.
    if (tag.containsChar (' '))
        return text.contains (tag);

    return words.contains (tag);
}
