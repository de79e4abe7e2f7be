/*
 * Turns a TabulatedPreset into a factory record. appendRoute expands one modulation route into its
 * field overrides. makePresetTable computes each LFO table from a named shape, and makeStepTable
 * lays a step pattern into the step table. makeTabulatedRecord joins these with the parameters
 * from makePresetParameters, and appendTabulatedPreset pushes the finished record onto the list.
 */
#include "library/TabulatedPreset.h"

#include "engine/generators/ShapeGenerators.h"
#include "engine/routing/ModulationDestinations.h"
#include "engine/routing/RouteFields.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kest
{
namespace
{
constexpr std::array<float, 8> heldStepValues { -1.0f, 0.7f, -0.4f, 1.0f, -0.8f, 0.2f, 0.8f, -0.3f };
// Each of the eight held values covers this many consecutive points, so point i takes value i /
// kPointsPerHeldStep.
constexpr int kPointsPerHeldStep = FactoryPreset::kTableSize / static_cast<int> (heldStepValues.size());
constexpr int kShortPulseHighPoints = 12;
// The quarter pulse stays high for the first quarter of the table; the short pulse stays high for
// only its first 12 points.
constexpr int kQuarterPulseHighPoints = FactoryPreset::kTableSize / 4;

float float32 (double value) noexcept { return static_cast<float> (value); }
} // namespace

// Appends five override pairs for one route, or six when the Filter FX field is included; the
// cfDestination field is always written as 0.
void appendRoute (std::vector<ParameterOverride>& overrides, int route, const PresetRoute& preset, RouteFieldSet fields)
{
    jassert (route >= 0 && route < kRouteCount);

    // These presets reach main, interaction and Filter FX destinations, never oscillators C to
    // F; a route reaching its parameter by an outranking field keeps main destination 0.
    const int position = modulationDestinationPosition (preset.target);
    jassert (position >= 0 && (position < kFirstExtraOscillatorPosition || position >= kFirstInteractionPosition));
    // Clamping to 0 keeps a negative position out of the lookup in release builds, where the
    // assert above is absent.
    const auto target = routeTargetFieldsFor (std::max (position, 0));
    const auto field = [route] (RouteField f) { return routeFieldParameter (route, f); };

    // Without the Filter FX field a route cannot reach a filter or effect parameter.
    jassert (fields == RouteFieldSet::withFilterFx || target.fxDestination == 0);

    // A target with no main destination value is stored as destination 0.
    overrides.insert (overrides.end(), {
        { field (RouteField::source), static_cast<float> (preset.source) },
        { field (RouteField::depth), preset.depth },
        { field (RouteField::destination), static_cast<float> (target.destination.value_or (0)) },
        { field (RouteField::cfDestination), 0.0f },
        { field (RouteField::interactionDestination), static_cast<float> (target.interactionDestination) },
    });

    if (fields == RouteFieldSet::withFilterFx)
        overrides.push_back ({ field (RouteField::fxDestination), static_cast<float> (target.fxDestination) });
}

ShapeTable makePresetTable (PresetTable shape) noexcept
{
    constexpr double twoPi = 2.0 * std::numbers::pi;

    // The first three shapes come ready from makeShapeTable; the rest are computed point by point
    // below.
    switch (shape)
    {
        case PresetTable::sine:        return makeShapeTable (0);
        case PresetTable::triangle:    return makeShapeTable (1);
        case PresetTable::fallingRamp: return makeShapeTable (2);
        case PresetTable::risingRamp:
        case PresetTable::twoSineMix:
        case PresetTable::heldSteps:
        case PresetTable::shortPulse:
        case PresetTable::quarterPulse:
            break;
    }

    ShapeTable table {};

    for (int i = 0; i < kShapeTableSize; ++i)
    {
        // x runs from 0 to one step short of 1, so the last point does not repeat the first; the
        // rising ramp goes from -1 to just under 1.
        const double x = i / static_cast<double> (kShapeTableSize);
        auto& value = table[static_cast<std::size_t> (i)];

        switch (shape)
        {
            case PresetTable::risingRamp: value = float32 (2.0 * x - 1.0); break;
            // The two weights add up to 1, so the mix stays between -1 and 1; at x = 0.25 it is
            // 0.65.
            case PresetTable::twoSineMix: value = float32 (0.65 * std::sin (twoPi * x) + 0.35 * std::sin (2.0 * twoPi * x)); break;
            case PresetTable::heldSteps:  value = heldStepValues[static_cast<std::size_t> (i / kPointsPerHeldStep)]; break;
            case PresetTable::shortPulse: value = i < kShortPulseHighPoints ? 1.0f : -1.0f; break;
            case PresetTable::quarterPulse: value = i < kQuarterPulseHighPoints ? 1.0f : -1.0f; break;
            case PresetTable::sine:
            case PresetTable::triangle:
            case PresetTable::fallingRamp:
                break;
        }
    }

    return table;
}

ShapeTable makeStepTable (const StepPattern& pattern) noexcept
{
    ShapeTable table {};
    const auto length = pattern.steps.size();

    if (length == 0)
        return table;

    // A repeating pattern tiles the whole table; otherwise it is written once and the rest stays
    // 0. Steps a, b, c give a, b, c, a, b, c, ... when repeating and a, b, c, 0, 0, ... when not.
    const auto filled = pattern.repeats ? table.size() : std::min (length, table.size());

    for (std::size_t i = 0; i < filled; ++i)
        table[i] = pattern.steps.items[i % length];

    return table;
}

FactoryPreset makeTabulatedRecord (const TabulatedPreset& preset)
{
    FactoryPreset record;
    record.category = preset.category;
    record.name = preset.name;
    record.description = preset.description;
    record.bankTypeA = preset.bankTypeA;
    record.bankTypeB = preset.bankTypeB;
    record.extraBankTypes = preset.extraBankTypes;
    // LFO 1 uses table 0, while LFOs 2 and 3 take their tables by factory index.
    record.tableType1 = 0;
    record.tableType2 = FactoryPreset::kTableByFactoryIndex;
    record.tableType3 = FactoryPreset::kTableByFactoryIndex;
    record.values = makePresetParameters (preset.overrides);

    // Flagged present even for an empty pattern, which then gives an all-zero step table rather
    // than none.
    record.hasStepTable = true;
    record.stepTable = makeStepTable (preset.tables.steps);

    record.hasCustomTables = true;

    // One custom table per LFO, each built from the matching shape in the preset's tables.
    for (std::size_t lfo = 0; lfo < record.customTables.size(); ++lfo)
        record.customTables[lfo] = makePresetTable (preset.tables.lfo[lfo]);

    return record;
}

void appendTabulatedPreset (FactoryPresetList& presets, const TabulatedPreset& preset)
{
    presets.push_back (makeTabulatedRecord (preset));
}
} // namespace kest
