#pragma once

#include "engine/routing/ModulationDestinations.h"
#include "library/BoundedList.h"
#include "library/ExpansionPresets.h"
#include "library/PresetParameters.h"
#include "library/TabulatedPreset.h"

#include <array>
#include <cstdint>
#include <span>

// The form in which the expansion presets are authored: the few settings that make each
// sound, from which expansionPresetRows() makes the full rows.
namespace kest::expansion
{
// One of the four performance routes: the parameter it reaches (a main destination) and how far.
struct PerformanceRoute
{
    std::int32_t target;
    float depth;
};

enum class Drawing
{
    shape, // a preset shape
    held,  // the points held in equal runs across the table
    curve, // the points joined by straight lines, the last back to the first
};

// A drawn LFO table: a preset shape, or 2 to 8 points held or joined.
struct LfoDrawing
{
    Drawing drawing = Drawing::shape;
    PresetTable shape = PresetTable::sine;
    BoundedList<float, 8> points {};

    constexpr LfoDrawing() = default;
    constexpr LfoDrawing (PresetTable s) : shape (s) {}
    constexpr LfoDrawing (Drawing d, BoundedList<float, 8> p) : drawing (d), points (p) {}
};

constexpr LfoDrawing held (BoundedList<float, 8> points) { return { Drawing::held, points }; }
constexpr LfoDrawing curve (BoundedList<float, 8> points) { return { Drawing::curve, points }; }

ShapeTable drawTable (const LfoDrawing& drawing) noexcept;

// Sequencer steps from step 0 on, repeated through all 32; none leaves the table at zero.
using SequenceSteps = BoundedList<float, 16>;

ShapeTable stepTableOf (const SequenceSteps& steps) noexcept;

// One authored sound. `settings` covers values 0 to 93 apart from the performance routes;
// `motion` fills routes 1 onward in order, each a source driving one main destination.
struct ExpansionSound
{
    const char* name;
    std::int32_t bankTypeA;
    std::int32_t bankTypeB;
    float gainDb;
    BoundedList<ParameterOverride, 24> settings;
    BoundedList<PresetRoute, 6> motion;
    PerformanceRoute wheel;
    PerformanceRoute pressure;
    PerformanceRoute macro1;
    PerformanceRoute macro2;
    std::array<LfoDrawing, 3> lfo;
    SequenceSteps steps {};
};

// The groups' sounds in catalogue order, one span per data file.
std::span<const ExpansionSound> bassSounds();       // Low Bass to Sync
std::span<const ExpansionSound> characterSounds();  // Vowel to Glide
std::span<const ExpansionSound> textureSounds();    // Plucked Bass, Noise, Drones
std::span<const ExpansionSound> sequenceSounds();   // Pitch, Gate, Morph, Odd Rhythm
std::span<const ExpansionSound> melodicSounds();    // Leads, Keys, Plucks, Pads

// "voiceMode" values the data files share.
inline constexpr float kMono = 1.0f;
inline constexpr float kLegato = 2.0f;
} // namespace kest::expansion
