#pragma once

#include <juce_core/juce_core.h>
#include <juce_data_structures/juce_data_structures.h>

#include <array>
#include <cstdint>

// Names and fixed values of the saved state's XML, shared by its writer and reader.
namespace kest::stateformat
{
inline constexpr const char* rootType = "Korvane";
inline constexpr const char* parameterType = "PARAM";
inline constexpr const char* mappingType = "MidiMapping";
inline constexpr const char* contourType = "Breakpoints";
inline constexpr const char* bankType = "Bank";

inline constexpr const char* uiScaleAttribute = "uiScale";
inline constexpr const char* maxPolyphonyAttribute = "maxPolyphony";
inline constexpr const char* pitchBendRangeAttribute = "pitchBendRange";
inline constexpr const char* versionAttribute = "version";

// Shape table slots 0 to 3: LFO 1 to 3 drawings, then the sequencer steps.
inline constexpr std::array<const char*, 4> tableAttributes { "lfo", "lfo2", "lfo3", "lfo4" };

inline constexpr const char* idAttribute = "id";
inline constexpr const char* valueAttribute = "value";
inline constexpr const char* parameterAttribute = "parameter";
inline constexpr const char* ccAttribute = "cc";
inline constexpr const char* channelAttribute = "channel";
inline constexpr const char* indexAttribute = "index";
inline constexpr const char* enabledAttribute = "enabled";
inline constexpr const char* framesAttribute = "frames";
inline constexpr const char* samplesAttribute = "samples";
inline constexpr const char* pointType = "Point";
inline constexpr const char* xAttribute = "x";
inline constexpr const char* yAttribute = "y";
inline constexpr const char* curveAttribute = "curve";

// Settings take these values when their attribute is absent, and the writer leaves the
// attribute out when the setting has its default.
inline constexpr std::int32_t defaultUiScale = 100;         // percent
inline constexpr std::int32_t defaultMaxPolyphony = 8;      // voices
inline constexpr std::int32_t defaultPitchBendRange = 2;    // semitones

inline constexpr std::int32_t minUiScale = 70;
inline constexpr std::int32_t maxUiScale = 125;
inline constexpr std::array<std::int32_t, 4> allowedPolyphony { 1, 2, 4, 8 };
inline constexpr std::int32_t minPitchBendRange = 1;
inline constexpr std::int32_t maxPitchBendRange = 24;

// A controller key is channel x 128 + controller number.
inline constexpr std::int32_t controllersPerChannel = 128;
inline constexpr std::int32_t maxMappableController = 119;
inline constexpr std::int32_t minChannel = 1;
inline constexpr std::int32_t maxChannel = 16;
// Children that a state carries only in its bytes (banks, mappings, contours) leave the
// parameter tree by their element name.
inline void removeChildrenOfType (juce::ValueTree& tree, const char* type)
{
    for (int i = tree.getNumChildren(); --i >= 0;)
        if (tree.getChild (i).hasType (type))
            tree.removeChild (i, nullptr);
}
} // namespace kest::stateformat
