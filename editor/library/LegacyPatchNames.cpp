/*
 * Maps a factory index to its name from before editions, by its offset into a fixed table of
 * twenty names.
 */
#include "editor/library/LegacyPatchNames.h"

#include <array>

namespace
{
// Factory indices 66 to 85 in order.
constexpr std::array<const char*, kNumLegacyNames> kLegacyNames {
    "Mutant Vowel",
    "Triplet Predator",
    "Random Teeth",
    "Elastic Engine",
    "Alien Conveyor",
    "Fractal Throat",
    "Voltage Swarm",
    "Bent Orbit",
    "Clockwork Maw",
    "Liquid Shrapnel",
    "Macro Monster",
    "Pressure Reactor",
    "Legato Predator",
    "Rubber Staircase",
    "Minor Machinery",
    "Gliding Vowels",
    "Clocked Teeth",
    "One Shot Hammer",
    "Free Orbit",
    "Envelope Bite",
};
} // namespace

juce::String legacyPatchName (int factoryIndex)
{
    const auto position = factoryIndex - kFirstLegacyIndex;

    // Indices outside 66 to 85 give an empty name. For example, 86 gives position 20, one past the
    // table.
    if (position < 0 || position >= kNumLegacyNames)
        return {};

    return kLegacyNames[static_cast<size_t> (position)];
}
