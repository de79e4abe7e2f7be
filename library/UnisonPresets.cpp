/*
 * Builds the six Reese / Unison factory presets from unisonPresetRows. Each row fills one fixed
 * override list on top of the defaults: saw scan, oscillator levels, a short envelope, and the
 * row's gain, voices, detune and spread. Every route source is then switched off, and the record
 * is appended in row order.
 */
#include "library/UnisonPresets.h"

#include "library/PresetParameters.h"

namespace
{
constexpr const char* kUnisonCategory = "Reese / Unison";
constexpr const char* kUnisonDescription =
    "Detuned saws. Open Reese for 1/2/7 voices, Detune and optional Spread. Centre by default on the first four sounds.";

// Oscillator A's default bank plays its saw at two thirds of the scan.
constexpr float kSawScan = 0.6666667f;
} // namespace

const std::array<UnisonPresetRow, kNumUnisonPresets> unisonPresetRows { {
    { "UNISON - Twin Reese", 1.0f, 12.0f, 0.0f, -12.4108f },
    { "UNISON - Seven Reese", 2.0f, 21.0f, 0.0f, -7.0144f },
    { "UNISON - Slow Twin", 1.0f, 6.0f, 0.0f, -12.3431f },
    { "UNISON - Heavy Seven", 2.0f, 32.0f, 0.0f, -6.2545f },
    { "UNISON - Wide Twin", 1.0f, 12.0f, 0.7f, -14.2973f },
    { "UNISON - Wide Seven", 2.0f, 21.0f, 0.7f, -7.7845f },
} };

void addUnisonPresets (FactoryPresetList& presets)
{
    for (const auto& row : unisonPresetRows)
    {
        FactoryPreset preset;
        preset.category = kUnisonCategory;
        preset.name = row.name;
        preset.description = kUnisonDescription;
        preset.values = makePresetParameters ({
            { param::aScan, kSawScan },
            { param::aLevel, 0.8f },
            { param::bLevel, 0.0f },
            { param::attack, 0.02f },
            { param::decay, 0.1f },
            { param::sustain, 1.0f },
            { param::release, 0.15f },
            { param::gain, row.gainDb },
            { param::unisonVoices, row.voices },
            { param::unisonDetune, row.detuneCents },
            { param::unisonSpread, row.spread },
        });

        // Runs after the values are built, so no route source taken from the defaults survives in
        // the record.
        switchOffRouteSources (preset.values);

        presets.push_back (preset);
    }
}
