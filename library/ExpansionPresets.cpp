/*
 * Builds the expansion catalogue: series labels, description text, preset rows and the records
 * appended to the factory list. forEachSound walks five sound collections in a fixed order. Each
 * row's position selects its series by counting off series lengths, and the series supplies the
 * category and the sentence that opens the description. makeRow lays a sound's settings over the
 * defaults, writes its motion routes and then the wheel, pressure and two macro routes, and
 * renders its LFO drawings and sequence steps into tables. expansionPresetRows builds the
 * descriptions and rows once and keeps them; addExpansionPresets copies them into records.
 */
#include "library/ExpansionPresets.h"

#include "engine/routing/RouteFields.h"
#include "library/ExpansionSound.h"

#include <algorithm>
#include <memory>

// The series are listed in row order, and the last field counts how many consecutive rows belong
// to each one. The counts must therefore add up to the number of expansion rows and follow the
// order in which forEachSound visits the collections. Two series may share a category, as the
// Vowel and FM pairs do, while keeping separate sentences.
const std::array<ExpansionSeries, kNumExpansionSeries> expansionSeries { {
    { "Expansion / Low Bass", "LOW", "Low harmonic foundation with pitch and body articulation.", 6 },
    { "Expansion / 808", "DROP", "Pitch-envelope bass with an independently shaped impact.", 16 },
    { "Expansion / Reese", "REESE", "Two detuned oscillators create beating and interference.", 4 },
    { "Expansion / Pulse", "PULSE", "Hollow pulse spectra with asymmetric phase shaping.", 4 },
    { "Expansion / Fold", "FOLD", "Wavefolding creates the body; modulation changes its harmonic structure.", 4 },
    { "Expansion / Sync", "SYNC", "A changing oscillator sync ratio creates a resonant tearing tone.", 4 },
    { "Expansion / Vowel", "VOWEL", "Moving narrow formants create vowel-like motion.", 9 },
    { "Expansion / Vowel", "THROAT", "Odd-harmonic formants and phase remapping give a nasal rasp.", 5 },
    { "Expansion / FM", "TZFM", "Through-zero linear FM with a deliberately chosen modulator ratio.", 13 },
    { "Expansion / FM", "METAL", "Phase modulation and sparse spectra form a metallic bass.", 9 },
    { "Expansion / Ring", "ROBOT", "Ring interaction shifts energy into sidebands.", 9 },
    { "Expansion / Digital", "DIGITAL", "Comb and sparse partials create a digital oscillator character.", 5 },
    { "Expansion / Glide", "SLIDE", "Overlap notes for legato slides; short envelopes articulate the attack.", 4 },
    { "Expansion / Plucked Bass", "KNOCK", "Short hollow or woody attack; separate notes for the clearest articulation.", 14 },
    { "Expansion / Noise", "GRAIN", "Pitched body and modulated noise form a grainy bass texture.", 15 },
    { "Expansion / Drones", "DRONE", "Slow oscillator and modulation changes; hold notes for several seconds.", 16 },
    { "Expansion / Pitch Sequence", "STEP", "Hold a root note for a quantized pitch sequence.", 4 },
    { "Expansion / Gate Sequence", "CHOP", "Hold a note for an uneven amplitude pattern.", 16 },
    { "Expansion / Morph Sequence", "MORPH", "The sequencer reshapes the oscillators rather than generating MIDI notes.", 7 },
    { "Expansion / Odd Rhythm", "ODD", "An odd-length sequence runs against a separate LFO clock.", 10 },
    { "Expansion / Leads", "LEAD", "Melodic mono voice; overlap notes for slides and move the macros.", 4 },
    { "Expansion / Keys", "KEY", "Velocity-sensitive harmonic strike with a sustained body.", 12 },
    { "Expansion / Plucks", "PLUCK", "Bright plucked voice; higher registers reveal the attack partials.", 10 },
    { "Expansion / Pads", "PAD", "Slow polyphonic voice; leave space for its attack and release.", 16 },
} };

// Subtracts each series' row count until the remaining row falls inside a series. For row 25: LOW
// takes 6, leaving 19; DROP takes 16, leaving 3; 3 is under REESE's 4, so row 25 is the fourth
// Reese row.
const ExpansionSeries& expansionSeriesOfRow (int row) noexcept
{
    jassert (row >= 0 && row < kNumExpansionPresets);

    for (const auto& series : expansionSeries)
    {
        if (row < series.rows)
            return series;

        row -= series.rows;
    }

    // Reached only when the row lies past the summed counts; release builds then get the last
    // series.
    return expansionSeries.back();
}

// Maps a destination position, not a raw target, to the word shown in descriptions. Positions 7 to
// 10, and any others not listed, give an empty word.
std::string_view expansionMacroWord (int destination) noexcept
{
    switch (destination)
    {
        case 0:  return "position";
        case 1:  return "bend";
        case 2:  return "asymmetry";
        case 3:  return "sync";
        case 4:  return "fold";
        case 5:  return "phase";
        case 6:  return "B position";
        case 11: return "B phase";
        case 12: return "PM";
        case 13: return "FM";
        case 14: return "ring";
        default: return "";
    }
}

// Appends fixed macro and controller text to the series sentence. With the ROBOT sentence and
// destinations 14 and 12, the text ends "Macro 1: ring; Macro 2: PM. Wheel and pressure are
// assigned.".
std::string composeExpansionDescription (std::string_view sentence, int macro1Destination, int macro2Destination)
{
    std::string text (sentence);
    text += " Macro 1: ";
    text += expansionMacroWord (macro1Destination);
    text += "; Macro 2: ";
    text += expansionMacroWord (macro2Destination);
    text += ". Wheel and pressure are assigned.";
    return text;
}

namespace kest::expansion
{
// Renders an LFO drawing into a table. A drawing marked as a plain shape, or one with fewer than
// two points, falls back to the generated table for its shape. Otherwise each entry takes the
// point under it, either held as a step or blended linearly toward the next point.
ShapeTable drawTable (const LfoDrawing& drawing) noexcept
{
    if (drawing.drawing == Drawing::shape || drawing.points.size() < 2)
        return makePresetTable (drawing.shape);

    ShapeTable table {};
    const auto count = drawing.points.size();
    const auto& points = drawing.points.items;

    for (std::size_t i = 0; i < table.size(); ++i)
    {
        // Where point i falls between the drawn points, in units of one point's run.
        const auto position = static_cast<double> (i * count) / static_cast<double> (table.size());
        // Truncation picks the point at or before entry i. Because i stays below the table size,
        // position stays below count, so index is always a valid point.
        const auto index = static_cast<std::size_t> (position);

        if (drawing.drawing == Drawing::held)
        {
            table[i] = points[index];
        }
        else
        {
            const auto fraction = position - static_cast<double> (index);
            const double from = points[index];
            // The modulo wraps the last point back to the first, so the blended table closes its
            // loop without a jump. With 4 points and an 8-entry table, entry 3 has position 1.5,
            // index 1 and fraction 0.5, so it lands halfway between points 1 and 2. Entry 7 blends
            // point 3 with point 0.
            const double to = points[(index + 1) % count];
            table[i] = static_cast<float> (from + (to - from) * fraction);
        }
    }

    return table;
}

// Repeats the steps cyclically across the table, so three steps a, b, c fill it a, b, c, a, b, c
// and so on. With no steps the early return leaves every entry zero and avoids a modulo by zero.
ShapeTable stepTableOf (const SequenceSteps& steps) noexcept
{
    ShapeTable table {};

    if (steps.size() == 0)
        return table;

    for (std::size_t i = 0; i < table.size(); ++i)
        table[i] = steps.items[i % steps.size()];

    return table;
}
} // namespace kest::expansion

namespace
{
using namespace kest::expansion;

// Sets one route's source, destination and depth. The target is first converted to its destination
// position, and the source goes through routeSourceValue.
void writeRoute (std::array<float, kNumParameters>& values, int route, ModulationSource source, std::int32_t target, float depth)
{
    const auto destination = modulationDestinationPosition (target);

    // Every route of these presets reaches a main destination; the other target fields stay 0.
    jassert (destination >= 0 && destination < kMainDestinationCount);

    values[static_cast<std::size_t> (routeFieldParameter (route, RouteField::source))] = routeSourceValue (source);
    values[static_cast<std::size_t> (routeFieldParameter (route, RouteField::destination))] = static_cast<float> (destination);
    values[static_cast<std::size_t> (routeFieldParameter (route, RouteField::depth))] = depth;
}

// Assembles one row. The order of the writes matters, because each later step overwrites earlier
// ones.
ExpansionPresetRow makeRow (const ExpansionSeries& series, const ExpansionSound& sound)
{
    ExpansionPresetRow row {};
    row.category = series.category;
    row.name = sound.name;
    row.bankTypeA = sound.bankTypeA;
    row.bankTypeB = sound.bankTypeB;

    // The settings stay among the values a row owns and leave the performance routes alone.
    jassert (std::all_of (sound.settings.begin(), sound.settings.end(), [] (const ParameterOverride& pair)
    {
        // True when the setting's index is one of the three fields of the given route; the check
        // runs for each of the four performance routes.
        const auto isPerformanceField = [&] (int route)
        {
            return pair.index == routeFieldParameter (route, RouteField::source) || pair.index == routeFieldParameter (route, RouteField::destination)
                || pair.index == routeFieldParameter (route, RouteField::depth);
        };

        return pair.index >= 0 && pair.index < kExpansionValueCount && ! isPerformanceField (kExpansionWheelRoute)
            && ! isPerformanceField (kExpansionPressureRoute) && ! isPerformanceField (kExpansionMacro1Route)
            && ! isPerformanceField (kExpansionMacro2Route);
    }));

    // The defaults under the row's own gain and settings, then the motion routes from route 1 on.
    row.values = makePresetParameters (sound.settings);
    // Gain is written after the settings, so gainDb replaces any gain given among the settings.
    row.values[param::gain] = sound.gainDb;

    // Motion routes fill route indices from 0 upward, one per motion entry, in the order the sound
    // lists them.
    int route = 0;

    for (const auto& motion : sound.motion)
        writeRoute (row.values, route++, motion.source, motion.target, motion.depth);

    // Written last, so no setting can take the performance routes away.
    writeRoute (row.values, kExpansionWheelRoute, ModulationSource::modWheel, sound.wheel.target, sound.wheel.depth);
    writeRoute (row.values, kExpansionPressureRoute, ModulationSource::pressure, sound.pressure.target, sound.pressure.depth);
    writeRoute (row.values, kExpansionMacro1Route, ModulationSource::macro1, sound.macro1.target, sound.macro1.depth);
    writeRoute (row.values, kExpansionMacro2Route, ModulationSource::macro2, sound.macro2.target, sound.macro2.depth);

    // Every value from kExpansionValueCount on is cleared, including defaults that
    // makePresetParameters put there.
    std::fill (row.values.begin() + kExpansionValueCount, row.values.end(), 0.0f);

    for (std::size_t lfo = 0; lfo < row.customTables.size(); ++lfo)
        row.customTables[lfo] = drawTable (sound.lfo[lfo]);

    row.stepTable = stepTableOf (sound.steps);
    return row;
}

// Calls visit with consecutive row indices across the five collections, in the order the series
// table assumes.
template <typename Visit>
void forEachSound (Visit&& visit)
{
    int index = 0;

    for (const auto sounds : { bassSounds(), characterSounds(), textureSounds(), sequenceSounds(), melodicSounds() })
    {
        for (const auto& sound : sounds)
        {
            jassert (index < kNumExpansionPresets);

            // In release builds, where the assert is compiled out, this stops a surplus sound from
            // writing past the row arrays.
            if (index >= kNumExpansionPresets)
                return;

            visit (index++, sound);
        }
    }

    // The data files together hold exactly one sound per row.
    jassert (index == kNumExpansionPresets);
}
} // namespace

// Returns the same rows on every call, built on first use. Function-local statics initialise in
// order of control flow, so the descriptions exist before the rows. Each row's description points
// at one of these strings, which are never changed afterwards.
const std::array<ExpansionPresetRow, kNumExpansionPresets>& expansionPresetRows()
{
    // Composed first and kept in place, since the rows point at them.
    static const auto descriptions = []
    {
        std::array<std::string, kNumExpansionPresets> texts;

        forEachSound ([&] (int index, const ExpansionSound& sound)
        {
            texts[static_cast<std::size_t> (index)] = composeExpansionDescription (expansionSeriesOfRow (index).sentence,
                                                                                   modulationDestinationPosition (sound.macro1.target),
                                                                                   modulationDestinationPosition (sound.macro2.target));
        });

        return texts;
    }();

    // On the heap: the table is too large for the stack of the thread that builds it.
    static const auto rows = []
    {
        // made is filled in place and then handed over as a pointer to const, so the rows cannot
        // change once built.
        auto made = std::make_unique<std::array<ExpansionPresetRow, kNumExpansionPresets>>();

        forEachSound ([&] (int index, const ExpansionSound& sound)
        {
            const auto k = static_cast<std::size_t> (index);
            (*made)[k] = makeRow (expansionSeriesOfRow (index), sound);
            (*made)[k].description = descriptions[k].c_str();
        });

        return std::unique_ptr<const std::array<ExpansionPresetRow, kNumExpansionPresets>> (std::move (made));
    }();

    return *rows;
}

// Appends one record per row to the end of the list, in row order. Table types stay 0 and both
// table flags are set, marking the rendered LFO and step tables as present.
void addExpansionPresets (FactoryPresetList& presets)
{
    for (const auto& row : expansionPresetRows())
    {
        FactoryPreset record;
        record.category = row.category;
        record.name = row.name;
        record.description = row.description;
        record.bankTypeA = row.bankTypeA;
        record.bankTypeB = row.bankTypeB;
        // values already holds the performance routes and the zeroed tail written by makeRow.
        record.values = row.values;
        record.tableType1 = 0;
        record.tableType2 = 0;
        record.tableType3 = 0;
        record.hasCustomTables = true;
        record.customTables = row.customTables;
        record.hasStepTable = true;
        record.stepTable = row.stepTable;
        presets.push_back (std::move (record));
    }
}
