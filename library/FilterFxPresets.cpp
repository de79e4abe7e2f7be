/*
 * Builds the factory presets of the Filter & FX group from four tables that are read side by side
 * at the same position: a filter and effect row, a voice settings row, a route row and a
 * description row. filterFxPresetOverrides turns the rows at one position into a flat list of
 * parameter overrides. The list holds the fixed voice values, the row's extra settings, the
 * effects in use, both filters, then routes numbered from 0. addFilterFxPresets walks the
 * positions in table order and appends one tabulated record per row, with its banks, drawn tables
 * and those overrides. The four tables must keep the same length and the same name order. The
 * length is checked at compile time; the names are checked only by debug assertions.
 */
#include "library/FilterFxPresets.h"

#include "engine/fx/ModulationEffect.h"
#include "engine/voice/VoiceFilterType.h"
#include "library/TabulatedPreset.h"

#include <cstring>

namespace
{
using kest::BoundedList;
using kest::kNoSteps;
using kest::MacroRoute;
using kest::PresetRoute;
using kest::TableSet;
using enum kest::PresetTable;
using enum ModulationSource;

// Replaced by the category of the catalogue row once the whole list is built.
constexpr const char* kCategory = "Filter & FX";

// Members of the effect blocks that every preset using the effect sets alike; the
// distortion tone only where a cell names no tone of its own.
constexpr float kDistortionToneHz = 5500.0f;
// Written as modFxFeedback for every preset whose modulation effect is on, since the rows have no
// feedback column.
constexpr float kModEffectFeedback = 0.12f;
// The repeats lose their rumble and their fizz, so they sit behind the dry sound.
constexpr float kDelayLowCutHz = 250.0f;
// Paired with kDelayLowCutHz; both are written with every delay that is on, whatever its clock.
constexpr float kDelayHighCutHz = 6500.0f;
// Written as verbPre with every reverb that is on; the rows give only size, decay and mix.
constexpr float kReverbPreDelayMs = 24.0f;
// Written as verbDamp next to the pre-delay, so every reverb preset shares the same damping.
constexpr float kReverbDamping = 0.55f;

// Stored through asValue as the filterRouting value, so serial writes 0.0f and parallel writes
// 1.0f; every preset writes one of the two, even where a filter is off.
enum FilterRouting
{
    serial = 0,
    parallel = 1,
};

using FilterType = VoiceFilterType;
using enum VoiceFilterType;

// Stored through asValue as distMode; the mode reaches the record only when the distortion cell is
// on.
enum DistortionMode
{
    softTanh = 0,
    hardClip = 1,
    sineFold = 2,
};

using ModEffectMode = kest::fx::ModulationEffect::Type;
using enum kest::fx::ModulationEffect::Type;

// The cells of the preset table; a cell left {} is a filter or effect the preset leaves off.
struct FilterCell
{
    // When false, appendFilter writes only this filter's switch as 0 and reads none of the members
    // below.
    bool on = false;
    // Turned into a number through toIndex before it is written, rather than cast straight to
    // float like the routing and distortion mode.
    FilterType type = lowPass12;
    float cutoffHz = 0.0f;
    float resonance = 0.0f;
    float driveDb = 0.0f;
    // Written as the filter's key parameter; the rows use 0 to 0.8.
    float keyTracking = 0.0f;
    float mix = 0.0f;
};

// A cell left {} has on false, so appendEffects writes no distortion parameter at all and the
// preset keeps the distortion defaults.
struct DistortionCell
{
    bool on = false;
    DistortionMode mode = softTanh;
    float driveDb = 0.0f;
    float mix = 0.0f;
    // Defaults to kDistortionToneHz both here and in distortion(); Gravel Bed is the only row that
    // passes its own tone, 3800 Hz.
    float toneHz = kDistortionToneHz;
};

// Like the distortion cell, an off cell writes nothing; an on cell writes seven values and, with a
// nonzero clock, an eighth.
struct ModEffectCell
{
    bool on = false;
    // Only read when on is true, so this default never reaches a record by itself.
    ModEffectMode mode = chorus;
    float rateHz = 0.0f;
    float depth = 0.0f;
    float mix = 0.0f;
    float stereoPhase = 0.0f;
    // 0: free-running at rateHz, and "modFxClock" is not written.
    float clock = 0.0f;
};

// An on cell writes its five columns plus the shared low and high cut constants, eight overrides
// in all.
struct DelayCell
{
    bool on = false;
    // 0: free time in seconds; 1 to 7: "2 bars", "1 bar", "1/2", "1/4", "1/8 dot", "1/8", "1/8 trip".
    float clock = 0.0f;
    // Written as delayTime even when the clock is 1 to 7; the synced rows all carry 0.08 here.
    float timeSeconds = 0.0f;
    float mix = 0.0f;
    float feedback = 0.0f;
    float pingPong = 0.0f;
};

// An on cell writes its three columns plus the shared pre-delay and damping, six overrides in all.
struct ReverbCell
{
    bool on = false;
    float size = 0.0f;
    float decaySeconds = 0.0f;
    float mix = 0.0f;
};

// The same as {} in a filter column; named so that a table row reads as an explicit off filter.
constexpr FilterCell filterOff {};

// Sets on to true and takes the columns in the order the table comment gives: type, cutoff Hz,
// resonance, drive dB, key tracking, mix.
constexpr FilterCell filter (FilterType type, float cutoffHz, float resonance, float driveDb, float keyTracking, float mix)
{
    return { true, type, cutoffHz, resonance, driveDb, keyTracking, mix };
}

// The tone argument is optional, so most rows name only mode, drive and mix and fall back to
// kDistortionToneHz.
constexpr DistortionCell distortion (DistortionMode mode, float driveDb, float mix, float toneHz = kDistortionToneHz)
{
    return { true, mode, driveDb, mix, toneHz };
}

// Clock defaults to 0, which keeps the effect free-running. Clock Divider is the only row that
// passes a clock (6), so it alone writes modFxClock.
constexpr ModEffectCell modEffect (ModEffectMode mode, float rateHz, float depth, float mix, float stereoPhase, float clock = 0.0f)
{
    return { true, mode, rateHz, depth, mix, stereoPhase, clock };
}

// Clock comes first. With clock 0 the time in seconds sets the delay, as in Shunt's 0.047 s slap.
constexpr DelayCell delay (float clock, float timeSeconds, float mix, float feedback, float pingPong)
{
    return { true, clock, timeSeconds, mix, feedback, pingPong };
}

// Size, decay in seconds and mix. Pre-delay and damping come from the shared constants, not from
// here.
constexpr ReverbCell reverb (float size, float decaySeconds, float mix)
{
    return { true, size, decaySeconds, mix };
}

// LFO tables for types 0, 1 and 2, shared by most rows and reused with each step pattern below.
constexpr std::array<kest::PresetTable, 3> kFilterFxLfoTables { sine, sine, fallingRamp };
// Used by every settings row without its own step pattern or LFO tables; kNoSteps leaves those
// presets with no step table.
constexpr TableSet kFilterFxTables { kFilterFxLfoTables, kNoSteps };

// Patterns for "seqSteps" 8 repeat through the table; the shorter ones play once from step 0.
constexpr kest::StepPattern ratchetStrapSteps { { -0.7f, 0.3f, -0.4f, 0.9f, -0.6f, -0.1f, 0.6f, -0.3f }, true };
// Eight values, matching the seqSteps of 8 in the Switch Matrix settings row.
constexpr kest::StepPattern switchMatrixSteps { { -0.6f, 0.6f, -0.3f, 0.1f, 0.9f, -0.5f, 0.3f, -0.1f }, true };
// Five values, matching Skipping Stone's seqSteps of 5; its second member is false, as for the
// other short pattern.
constexpr kest::StepPattern skippingStoneSteps { { 0.0f, 0.25f, 0.5f, 0.125f, 0.375f }, false };
// Seven values, matching Clock Divider's seqSteps of 7.
constexpr kest::StepPattern clockDividerSteps { { -0.6f, 0.5f, -0.2f, 0.8f, 0.0f, -0.4f, 0.2f }, false };

// Columns: name, banks A and B, gain in dB, filter routing, filter 1 and 2 as
// type (cutoff Hz, resonance, drive dB, key tracking, mix), distortion as mode (drive dB, mix),
// modulation effect as mode (rate Hz, depth, mix, stereo phase), delay as (clock, time s, mix,
// feedback, ping pong), reverb as (size, decay s, mix).
struct PresetRow
{
    // Must equal the name at the same position in the other three tables; filterFxPresetOverrides
    // asserts it in debug builds.
    const char* name;
    std::int32_t bankTypeA;
    std::int32_t bankTypeB;
    // Written first, as param::gain; rows with 0.0f still write it.
    float gainDb;
    // Applies even when one filter is off, as in Night Shift, which is serial with filter 1 off.
    FilterRouting routing;
    FilterCell filter1;
    FilterCell filter2;
    // A {} cell writes nothing; filter cells instead always write at least their switch.
    DistortionCell distortionCell;
    ModEffectCell modEffectCell;
    DelayCell delayCell;
    ReverbCell reverbCell;
};

// The voice in columns, then the oscillator, LFO, sequencer and unison settings in list
// order, then the drawn tables and the step pattern.
struct SettingsRow
{
    // Only compared with the preset row's name, never written.
    const char* name;
    float aLevel;
    float attack;
    float decay;
    float sustain;
    float release;
    // Written as it stands. The rows use only 0, 1 and 2.
    float voiceMode;
    float sub;
    // Appended as they stand, after the fixed columns and before the effects. The longest row,
    // Slipstream, uses 10 of the 12 places.
    BoundedList<ParameterOverride, 12> settings;
    // Passed to appendTabulatedPreset with the record, not turned into overrides.
    TableSet tables;
};

// Three runs in route order: the motion routes, every Macro 1 route, every Macro 2 route.
struct RouteRow
{
    // Only compared with the preset row's name.
    const char* name;
    // Each entry is source, target and depth, written as given.
    BoundedList<PresetRoute, 3> motion;
    // Each entry is target and depth only. filterFxPresetOverrides supplies macro1 as the source
    // when it appends the route.
    BoundedList<MacroRoute, 4> macro1;
    BoundedList<MacroRoute, 4> macro2;
};

// The description is passed to the record; the name serves only the debug name check.
struct DescriptionRow
{
    const char* name;
    const char* description;
};

// A row's position here is the position argument of filterFxPresetOverrides and fixes the order in
// which addFilterFxPresets appends the records.
constexpr PresetRow presetRows[] {
    { "Pressure Vessel", 203, 3, -6.27943f, parallel, filter (lowPass24, 530.0f, 0.24f, 4.0f, 0.2f, 1.0f), filter (bandPass, 1100.0f, 0.4f, 7.0f, 0.2f, 1.0f), distortion (softTanh, 11.0f, 0.42f), {}, {}, {} },
    { "Shunt", 4, 1, 0.0f, serial, filter (bandPass, 1500.0f, 0.48f, 6.0f, 0.2f, 1.0f), filterOff, distortion (hardClip, 13.0f, 0.46f), {}, delay (0.0f, 0.047f, 0.08f, 0.08f, 0.0f), {} },
    { "Cutwater", 0, 200, -10.7883f, serial, filter (highPass12, 38.0f, 0.12f, 0.0f, 0.0f, 1.0f), filter (lowPass12, 650.0f, 0.37f, 9.0f, 0.2f, 1.0f), distortion (sineFold, 9.0f, 0.36f), {}, {}, {} },
    { "Arc Fault", 11, 3, 0.0f, parallel, filter (bandPass, 480.0f, 0.48f, 5.0f, 0.2f, 0.9f), filter (bandPass, 1400.0f, 0.43f, 4.0f, 0.2f, 0.9f), distortion (hardClip, 10.0f, 0.38f), modEffect (flanger, 0.22f, 0.35f, 0.1f, 0.0f), {}, {} },
    { "Black Plate", 202, 203, 0.0f, serial, filter (notch, 920.0f, 0.34f, 3.0f, 0.2f, 0.45f), filter (highPass24, 115.0f, 0.16f, 0.0f, 0.0f, 0.8f), distortion (softTanh, 8.0f, 0.3f), modEffect (chorus, 0.19f, 0.25f, 0.12f, 0.8f), {}, {} },
    { "Gravel Bed", 200, 0, -9.79426f, serial, filter (lowPass24, 230.0f, 0.35f, 8.0f, 0.2f, 1.0f), filterOff, distortion (sineFold, 10.0f, 0.42f, 3800.0f), {}, {}, {} },
    { "Slipstream", 0, 4, -4.40647f, parallel, filter (notch, 1200.0f, 0.4f, 2.0f, 0.2f, 1.0f), filter (lowPass12, 360.0f, 0.18f, 1.0f, 0.2f, 1.0f), {}, modEffect (phaser, 0.13f, 0.35f, 0.12f, 0.1f), {}, {} },
    { "Night Shift", 202, 1, -8.00955f, serial, filterOff, filter (lowPass24, 1350.0f, 0.2f, 3.0f, 0.2f, 1.0f), distortion (softTanh, 5.0f, 0.2f), modEffect (chorus, 0.21f, 0.3f, 0.15f, 0.7f), {}, {} },
    { "Voice Box", 201, 10, 0.0f, serial, filter (highPass12, 230.0f, 0.43f, 3.0f, 0.2f, 1.0f), filter (lowPass12, 950.0f, 0.48f, 5.0f, 0.2f, 1.0f), distortion (softTanh, 8.0f, 0.3f), {}, {}, {} },
    { "Narrow Throat", 10, 7, 0.0f, parallel, filter (bandPass, 450.0f, 0.5f, 3.0f, 0.35f, 0.88f), filter (bandPass, 1650.0f, 0.46f, 4.0f, 0.3f, 0.88f), distortion (sineFold, 7.0f, 0.35f), {}, {}, {} },
    { "Ratchet Strap", 203, 0, -4.88717f, serial, filter (lowPass12, 850.0f, 0.3f, 5.0f, 0.2f, 1.0f), filter (notch, 2100.0f, 0.3f, 0.0f, 0.2f, 1.0f), distortion (hardClip, 7.0f, 0.24f), modEffect (flanger, 0.6f, 0.25f, 0.09f, 0.0f), {}, {} },
    { "Idle Current", 7, 200, -8.18287f, serial, filterOff, filter (lowPass12, 1100.0f, 0.25f, 4.0f, 0.2f, 1.0f), {}, modEffect (phaser, 0.22f, 0.35f, 0.24f, 0.0f), {}, {} },
    { "Camshaft", 1, 11, -7.45603f, parallel, filter (lowPass24, 420.0f, 0.27f, 4.0f, 0.2f, 1.0f), filter (highPass12, 1100.0f, 0.38f, 4.0f, 0.2f, 1.0f), distortion (softTanh, 9.0f, 0.32f), {}, {}, {} },
    { "Deadblow", 1, 0, 0.0f, serial, filterOff, filter (bandPass, 450.0f, 0.35f, 6.0f, 0.5f, 1.0f), distortion (softTanh, 5.0f, 0.2f), {}, delay (0.0f, 0.09f, 0.1f, 0.13f, 0.0f), {} },
    { "Pilot Light", 4, 0, -6.28323f, serial, filter (lowPass24, 1100.0f, 0.25f, 3.0f, 0.45f, 1.0f), filterOff, distortion (softTanh, 5.0f, 0.25f), {}, delay (0.0f, 0.105f, 0.12f, 0.22f, 0.0f), reverb (0.35f, 1.2f, 0.07f) },
    { "Hot Wire", 3, 0, -0.75f, serial, filter (bandPass, 2200.0f, 0.37f, 5.0f, 0.65f, 0.83f), filterOff, distortion (hardClip, 6.0f, 0.25f), modEffect (flanger, 0.35f, 0.22f, 0.13f, 0.7f), {}, {} },
    { "Glass Cutter", 11, 0, -2.97807f, parallel, filter (lowPass12, 1000.0f, 0.2f, 0.0f, 0.6f, 1.0f), filter (highPass12, 1900.0f, 0.3f, 2.0f, 0.4f, 1.0f), {}, {}, delay (5.0f, 0.08f, 0.17f, 0.28f, 1.0f), {} },
    { "Pin Drop", 0, 3, -1.5f, serial, filter (bandPass, 900.0f, 0.42f, 2.0f, 0.8f, 0.65f), filter (lowPass12, 3400.0f, 0.12f, 0.0f, 0.5f, 1.0f), {}, {}, {}, reverb (0.4f, 1.6f, 0.12f) },
    { "Tension Wire", 1, 7, -3.0562f, serial, filterOff, filter (lowPass24, 700.0f, 0.33f, 3.0f, 0.7f, 1.0f), distortion (sineFold, 6.0f, 0.22f), {}, delay (4.0f, 0.08f, 0.17f, 0.26f, 1.0f), {} },
    { "Copper Felt", 0, 0, -7.87896f, serial, filter (lowPass12, 700.0f, 0.15f, 2.0f, 0.75f, 1.0f), filterOff, distortion (softTanh, 4.0f, 0.17f), modEffect (chorus, 0.4f, 0.22f, 0.12f, 0.7f), {}, reverb (0.45f, 1.8f, 0.1f) },
    { "Reed Relay", 5, 0, -12.668f, parallel, filter (lowPass12, 550.0f, 0.2f, 1.0f, 0.65f, 1.0f), filter (highPass12, 2400.0f, 0.2f, 1.0f, 0.6f, 1.0f), {}, modEffect (phaser, 0.3f, 0.25f, 0.1f, 0.55f), {}, {} },
    { "High Water", 8, 14, 0.0f, parallel, filter (lowPass24, 1500.0f, 0.2f, 1.0f, 0.45f, 1.0f), filter (highPass12, 2400.0f, 0.18f, 0.0f, 0.3f, 1.0f), {}, modEffect (chorus, 0.16f, 0.45f, 0.25f, 0.9f), {}, reverb (0.7f, 4.2f, 0.23f) },
    { "Linen Field", 1, 5, -1.09f, serial, filter (notch, 650.0f, 0.55f, 2.0f, 0.4f, 1.0f), filter (lowPass12, 1500.0f, 0.24f, 0.0f, 0.4f, 1.0f), {}, modEffect (phaser, 0.09f, 0.35f, 0.22f, 0.6f), delay (2.0f, 0.08f, 0.13f, 0.3f, 1.0f), reverb (0.6f, 3.4f, 0.19f) },
    { "Halo Drift", 0, 9, -6.0f, serial, filterOff, filter (lowPass12, 1900.0f, 0.3f, 2.0f, 0.5f, 1.0f), {}, {}, {}, reverb (0.72f, 4.8f, 0.24f) },
    { "Cold Front", 10, 8, 0.0f, parallel, filter (bandPass, 700.0f, 0.3f, 1.0f, 0.4f, 0.8f), filter (bandPass, 2600.0f, 0.28f, 0.0f, 0.4f, 0.8f), {}, {}, delay (3.0f, 0.08f, 0.15f, 0.29f, 1.0f), reverb (0.65f, 3.9f, 0.22f) },
    { "Switch Matrix", 4, 0, -6.50019f, serial, filter (lowPass24, 1150.0f, 0.38f, 3.0f, 0.2f, 1.0f), filterOff, {}, {}, delay (7.0f, 0.08f, 0.19f, 0.26f, 1.0f), {} },
    { "Skipping Stone", 0, 7, -3.61186f, serial, filterOff, filter (lowPass12, 900.0f, 0.32f, 2.0f, 0.75f, 1.0f), {}, {}, delay (5.0f, 0.08f, 0.2f, 0.24f, 1.0f), {} },
    { "Clock Divider", 11, 1, 0.0f, serial, filter (highPass12, 180.0f, 0.2f, 0.0f, 0.2f, 1.0f), filter (bandPass, 1450.0f, 0.36f, 4.0f, 0.4f, 0.6f), {}, modEffect (flanger, 0.45f, 0.22f, 0.11f, 0.5f, 6.0f), delay (0.0f, 0.15f, 0.13f, 0.22f, 0.0f), {} },
    { "Empty Platform", 13, 16, 0.0f, parallel, filter (bandPass, 800.0f, 0.28f, 2.0f, 0.2f, 1.0f), filter (notch, 2300.0f, 0.25f, 0.0f, 0.2f, 1.0f), {}, modEffect (phaser, 0.08f, 0.3f, 0.23f, 0.7f), delay (1.0f, 0.08f, 0.12f, 0.32f, 1.0f), reverb (0.8f, 6.2f, 0.3f) },
    { "Pressure Vent", 17, 0, 0.0f, serial, filter (highPass24, 150.0f, 0.25f, 3.0f, 0.0f, 0.55f), filter (bandPass, 2200.0f, 0.2f, 4.0f, 0.0f, 0.55f), distortion (hardClip, 15.0f, 0.24f), {}, {}, reverb (0.62f, 2.8f, 0.2f) },
};

// Each row gives the seven fixed voice columns, then the extra settings in the order they are
// written, then the drawn tables.
constexpr SettingsRow settingsRows[] {
    { "Pressure Vessel", 0.8f, 0.004f, 0.3f, 0.8f, 0.12f, 1.0f, 0.18f, { { param::aScan, 0.31f }, { param::aFold, 0.65f }, { param::bTune, 19.0f }, { param::fm, 0.48f }, { param::modDecay, 0.24f } }, kFilterFxTables },
    { "Shunt", 0.8f, 0.004f, 0.3f, 0.8f, 0.12f, 1.0f, 0.0f, { { param::aScan, 0.48f }, { param::aSync, 2.3f }, { param::pm, 0.3f }, { param::bTune, 12.0f }, { param::modDecay, 0.11f } }, kFilterFxTables },
    { "Cutwater", 0.0f, 0.004f, 0.3f, 0.8f, 0.12f, 1.0f, 0.18f, { { param::route, 1.0f }, { param::bLevel, 0.85f }, { param::bScan, 0.47f }, { param::bFold, 0.9f }, { param::pm, 0.4f }, { param::aTune, 7.0f }, { param::modDecay, 0.4f } }, kFilterFxTables },
    { "Arc Fault", 0.8f, 0.004f, 0.3f, 0.8f, 0.12f, 1.0f, 0.0f, { { param::aScan, 0.29f }, { param::bTune, 12.07f }, { param::ring, 0.32f }, { param::aFold, 0.6f }, { param::lfoRate, 0.38f } }, kFilterFxTables },
    { "Black Plate", 0.8f, 0.004f, 0.3f, 0.8f, 0.12f, 1.0f, 0.0f, { { param::aScan, 0.62f }, { param::bScan, 0.3f }, { param::bLevel, 0.25f }, { param::bTune, 0.11f }, { param::aTune, -0.08f }, { param::unisonVoices, 1.0f }, { param::unisonDetune, 8.0f }, { param::unisonSpread, 0.28f }, { param::lfoRate, 0.14f } }, kFilterFxTables },
    { "Gravel Bed", 0.8f, 0.004f, 0.24f, 0.06f, 0.055f, 1.0f, 0.22f, { { param::aScan, 0.45f }, { param::aFold, 1.35f }, { param::modDecay, 0.075f } }, kFilterFxTables },
    { "Slipstream", 0.8f, 0.004f, 0.3f, 0.8f, 0.12f, 1.0f, 0.1f, { { param::aScan, 0.82f }, { param::bScan, 0.33f }, { param::bLevel, 0.38f }, { param::aTune, -0.09f }, { param::bTune, 0.09f }, { param::unisonVoices, 1.0f }, { param::unisonDetune, 5.0f }, { param::unisonSpread, 0.2f }, { param::lfoRate, 0.19f }, { param::lfo2Rate, 0.31f } }, kFilterFxTables },
    { "Night Shift", 0.8f, 0.004f, 0.3f, 0.8f, 0.12f, 1.0f, 0.0f, { { param::aScan, 0.5f }, { param::bScan, 0.75f }, { param::bLevel, 0.42f }, { param::aTune, -0.07f }, { param::bTune, 0.07f }, { param::unisonVoices, 1.0f }, { param::unisonDetune, 9.0f }, { param::unisonSpread, 0.32f }, { param::lfoRate, 0.09f } }, kFilterFxTables },
    { "Voice Box", 0.8f, 0.004f, 0.3f, 0.8f, 0.12f, 1.0f, 0.12f, { { param::aScan, 0.48f }, { param::bScan, 0.3f }, { param::bTune, 12.0f }, { param::pm, 0.16f }, { param::modDecay, 0.32f }, { param::mod2Decay, 0.55f } }, kFilterFxTables },
    { "Narrow Throat", 0.8f, 0.004f, 0.3f, 0.8f, 0.12f, 1.0f, 0.0f, { { param::aScan, 0.25f }, { param::aPD, 0.3f }, { param::bTune, 7.0f }, { param::fm, 0.3f }, { param::lfo1Clock, 4.0f } }, kFilterFxTables },
    { "Ratchet Strap", 0.8f, 0.004f, 0.3f, 0.8f, 0.12f, 1.0f, 0.2f, { { param::aScan, 0.38f }, { param::aFold, 0.45f }, { param::seqSteps, 8.0f }, { param::seqClock, 6.0f }, { param::seqSmooth, 0.03f }, { param::seqSwing, 0.17f } }, { kFilterFxLfoTables, ratchetStrapSteps } },
    { "Idle Current", 0.8f, 0.004f, 0.3f, 0.8f, 0.12f, 2.0f, 0.14f, { { param::aScan, 0.4f }, { param::bScan, 0.13f }, { param::bLevel, 0.18f }, { param::glide, 0.08f }, { param::lfoRate, 0.27f } }, kFilterFxTables },
    { "Camshaft", 0.8f, 0.004f, 0.3f, 0.8f, 0.12f, 1.0f, 0.16f, { { param::aScan, 0.64f }, { param::bTune, 19.0f }, { param::pm, 0.22f }, { param::aFold, 0.65f }, { param::lfo1Clock, 7.0f } }, { { fallingRamp, sine, fallingRamp }, kNoSteps } },
    { "Deadblow", 0.8f, 0.004f, 0.17f, 0.0f, 0.08f, 1.0f, 0.14f, { { param::aScan, 0.3f }, { param::aPD, 0.22f }, { param::modDecay, 0.085f } }, kFilterFxTables },
    { "Pilot Light", 0.8f, 0.015f, 0.3f, 0.8f, 0.23f, 2.0f, 0.0f, { { param::aScan, 0.28f }, { param::aSync, 1.7f }, { param::bTune, 12.0f }, { param::pm, 0.12f }, { param::modDecay, 0.22f }, { param::glide, 0.035f } }, kFilterFxTables },
    { "Hot Wire", 0.8f, 0.004f, 0.3f, 0.7f, 0.18f, 1.0f, 0.0f, { { param::aScan, 0.45f }, { param::fm, 0.7f }, { param::bTune, 24.0f } }, kFilterFxTables },
    { "Glass Cutter", 0.8f, 0.004f, 0.3f, 0.8f, 0.3f, 1.0f, 0.0f, { { param::aScan, 0.2f }, { param::bLevel, 0.24f }, { param::bTune, 12.0f }, { param::bScan, 0.1f }, { param::pm, 0.2f } }, kFilterFxTables },
    { "Pin Drop", 0.8f, 0.004f, 0.4f, 0.0f, 0.24f, 0.0f, 0.0f, { { param::aScan, 0.42f }, { param::pm, 0.22f }, { param::bTune, 19.0f }, { param::modDecay, 0.12f } }, kFilterFxTables },
    { "Tension Wire", 0.8f, 0.004f, 0.65f, 0.0f, 0.3f, 0.0f, 0.0f, { { param::aScan, 0.24f }, { param::aFold, 0.7f }, { param::bTune, 12.0f }, { param::ring, 0.15f }, { param::modDecay, 0.16f } }, kFilterFxTables },
    { "Copper Felt", 0.8f, 0.004f, 1.7f, 0.12f, 0.65f, 0.0f, 0.0f, { { param::aScan, 0.02f }, { param::fm, 0.4f }, { param::bTune, 24.0f }, { param::modDecay, 0.3f } }, kFilterFxTables },
    { "Reed Relay", 0.8f, 0.008f, 0.15f, 0.87f, 0.16f, 0.0f, 0.0f, { { param::aScan, 0.3f }, { param::aSync, 1.8f }, { param::ring, 0.18f }, { param::bLevel, 0.25f }, { param::bScan, 0.65f }, { param::bTune, 24.0f } }, kFilterFxTables },
    { "High Water", 0.8f, 1.4f, 0.3f, 0.8f, 3.2f, 0.0f, 0.0f, { { param::aScan, 0.33f }, { param::bScan, 0.4f }, { param::bLevel, 0.32f }, { param::bTune, 12.0f }, { param::lfoRate, 0.08f }, { param::lfo2Rate, 0.13f } }, kFilterFxTables },
    { "Linen Field", 0.8f, 0.9f, 0.3f, 0.8f, 2.8f, 0.0f, 0.0f, { { param::aScan, 0.4f }, { param::bScan, 0.52f }, { param::bLevel, 0.4f }, { param::bTune, 0.08f }, { param::lfoRate, 0.12f } }, kFilterFxTables },
    { "Halo Drift", 0.8f, 1.8f, 0.3f, 0.8f, 3.5f, 0.0f, 0.0f, { { param::aScan, 0.15f }, { param::fm, 0.35f }, { param::bTune, 19.0f }, { param::lfoRate, 0.07f } }, kFilterFxTables },
    { "Cold Front", 0.8f, 1.1f, 0.3f, 0.8f, 2.6f, 0.0f, 0.0f, { { param::aScan, 0.5f }, { param::bScan, 0.3f }, { param::bLevel, 0.3f }, { param::bTune, 7.0f }, { param::noise, 0.012f }, { param::lfoRate, 0.1f } }, kFilterFxTables },
    { "Switch Matrix", 0.8f, 0.004f, 0.3f, 0.8f, 0.12f, 0.0f, 0.06f, { { param::aScan, 0.3f }, { param::aSync, 1.35f }, { param::seqSteps, 8.0f }, { param::seqClock, 6.0f }, { param::seqSmooth, 0.025f }, { param::seqSwing, 0.12f } }, { kFilterFxLfoTables, switchMatrixSteps } },
    { "Skipping Stone", 0.8f, 0.004f, 0.3f, 0.68f, 0.3f, 0.0f, 0.0f, { { param::aScan, 0.55f }, { param::pm, 0.17f }, { param::bTune, 12.0f }, { param::seqSteps, 5.0f }, { param::seqClock, 5.0f }, { param::seqQuant, 2.0f }, { param::seqSmooth, 0.016f } }, { { shortPulse, sine, fallingRamp }, skippingStoneSteps } },
    { "Clock Divider", 0.8f, 0.004f, 0.3f, 0.8f, 0.12f, 0.0f, 0.04f, { { param::aScan, 0.42f }, { param::bTune, 7.0f }, { param::ring, 0.25f }, { param::seqSteps, 7.0f }, { param::seqClock, 6.0f }, { param::lfo1Clock, 7.0f }, { param::lfo2Clock, 5.0f } }, { kFilterFxLfoTables, clockDividerSteps } },
    { "Empty Platform", 0.8f, 1.9f, 0.3f, 0.8f, 4.0f, 0.0f, 0.0f, { { param::aScan, 0.25f }, { param::bScan, 0.5f }, { param::bLevel, 0.18f }, { param::bTune, 19.0f }, { param::noise, 0.08f }, { param::lfoRate, 0.065f }, { param::lfo2Rate, 0.09f } }, kFilterFxTables },
    { "Pressure Vent", 0.3f, 0.004f, 0.65f, 0.0f, 0.8f, 1.0f, 0.0f, { { param::aScan, 0.5f }, { param::noise, 1.0f }, { param::modDecay, 0.48f } }, kFilterFxTables },
};

// Route counts per row: motion 1 to 3, Macro 1 1 to 4, Macro 2 1 to 4. For example, Cutwater fills
// all four Macro 2 places.
constexpr RouteRow routeRows[] {
    { "Pressure Vessel", { { modEnvelope1, param::filter2Cutoff, 0.065f }, { lfo1, param::fm, 0.035f } }, { { param::distDrive, 0.45f }, { param::filter2Drive, 0.32f }, { param::distMix, 0.3f } }, { { param::filter2Cutoff, 0.075f } } },
    { "Shunt", { { modEnvelope1, param::filter1Cutoff, 0.13f }, { modEnvelope2, param::aSync, 0.07f } }, { { param::filter1Res, 0.17f }, { param::distDrive, 0.2f } }, { { param::filter1Cutoff, 0.12f } } },
    { "Cutwater", { { modEnvelope1, param::filter2Cutoff, 0.105f }, { modEnvelope2, param::pm, 0.06f } }, { { param::filter2Cutoff, 0.13f } }, { { param::distDrive, 0.4f }, { param::filter2Res, 0.13f }, { param::distMix, 0.3f }, { param::bFold, 0.25f } } },
    { "Arc Fault", { { lfo1, param::filter1Cutoff, 0.014f }, { lfo2, param::filter2Cutoff, 0.03f }, { modEnvelope1, param::ring, 0.14f } }, { { param::filter1Res, 0.17f }, { param::filter2Res, 0.15f }, { param::filter1Cutoff, 0.013f } }, { { param::distDrive, 0.23f }, { param::aFold, 0.18f } } },
    { "Black Plate", { { lfo1, param::filter1Cutoff, 0.028f }, { lfo2, param::bPD, 0.09f } }, { { param::filter1Res, 0.28f }, { param::filter1Cutoff, 0.09f } }, { { param::modFxDepth, 0.38f }, { param::modFxMix, 0.16f } } },
    { "Gravel Bed", { { modEnvelope1, param::filter1Cutoff, 0.17f }, { modEnvelope1, param::aTune, 0.025f } }, { { param::filter1Drive, 0.28f }, { param::distMix, 0.24f } }, { { param::filter1Cutoff, 0.045f }, { param::filter1Res, 0.15f } } },
    { "Slipstream", { { lfo1, param::filter1Cutoff, 0.04f }, { lfo2, param::filter2Cutoff, 0.006f } }, { { param::filter1Res, 0.3f }, { param::filter1Cutoff, -0.045f } }, { { param::modFxDepth, 0.5f }, { param::modFxMix, 0.35f }, { param::modFxRate, 0.08f } } },
    { "Night Shift", { { lfo1, param::filter2Cutoff, 0.025f } }, { { param::filter2Cutoff, 0.12f }, { param::filter2Drive, 0.16f } }, { { param::modFxDepth, 0.4f }, { param::modFxMix, 0.2f } } },
    { "Voice Box", { { modEnvelope1, param::filter1Cutoff, 0.023f }, { modEnvelope2, param::filter2Cutoff, 0.09f }, { modEnvelope1, param::aScan, 0.17f } }, { { param::filter1Cutoff, 0.025f }, { param::filter2Cutoff, 0.07f } }, { { param::filter2Res, 0.2f }, { param::distDrive, 0.2f } } },
    { "Narrow Throat", { { lfo1, param::filter1Cutoff, 0.011f }, { lfo1, param::filter2Cutoff, -0.022f }, { modEnvelope1, param::filter1Res, 0.1f } }, { { param::filter2Cutoff, 0.05f }, { param::filter1Cutoff, 0.02f } }, { { param::distTone, 0.25f }, { param::distDrive, 0.5f }, { param::distMix, 0.35f } } },
    { "Ratchet Strap", { { sequencer, param::filter1Cutoff, 0.03f }, { sequencer, param::filter1Drive, 0.08f } }, { { param::filter1Cutoff, 0.07f } }, { { param::modFxDepth, 0.4f }, { param::distMix, 0.36f }, { param::modFxMix, 0.2f } } },
    { "Idle Current", { { lfo1, param::filter2Cutoff, 0.03f }, { lfo2, param::filter2Res, 0.08f } }, { { param::modFxRate, 0.15f }, { param::modFxDepth, 0.35f } }, { { param::filter2Drive, 0.32f }, { param::filter2Cutoff, 0.06f } } },
    { "Camshaft", { { lfo1, param::filter2Cutoff, 0.026f }, { lfo1, param::filter2Mix, 0.2f }, { lfo1, param::aFold, 0.1f } }, { { param::filter2Res, 0.2f }, { param::filter2Cutoff, 0.05f } }, { { param::distDrive, 0.45f }, { param::filter1Drive, 0.2f }, { param::distMix, 0.28f } } },
    { "Deadblow", { { modEnvelope1, param::filter2Cutoff, 0.14f }, { modEnvelope1, param::filter2Drive, 0.18f } }, { { param::filter2Res, 0.25f }, { param::distDrive, 0.17f } }, { { param::delayMix, 0.18f }, { param::delayFeedback, 0.12f } } },
    { "Pilot Light", { { modEnvelope1, param::filter1Cutoff, 0.15f } }, { { param::filter1Cutoff, 0.15f }, { param::distDrive, 0.15f } }, { { param::delayMix, 0.17f }, { param::verbMix, 0.08f } } },
    { "Hot Wire", { { modEnvelope1, param::filter1Cutoff, 0.07f } }, { { param::filter1Res, 0.22f }, { param::fm, 0.18f } }, { { param::modFxDepth, 0.38f }, { param::modFxMix, 0.18f } } },
    { "Glass Cutter", { { lfo2, param::filter2Cutoff, 0.025f } }, { { param::filter2Drive, 0.3f }, { param::filter2Mix, 0.2f } }, { { param::delayFeedback, 0.18f }, { param::delayMix, 0.16f } } },
    { "Pin Drop", { { modEnvelope1, param::filter1Cutoff, 0.17f }, { modEnvelope2, param::filter1Res, 0.1f } }, { { param::filter1Res, 0.18f }, { param::filter1Drive, 0.15f }, { param::filter1Mix, 0.25f }, { param::filter1Cutoff, 0.06f } }, { { param::verbMix, 0.3f }, { param::verbSize, 0.35f } } },
    { "Tension Wire", { { modEnvelope1, param::filter2Cutoff, 0.2f } }, { { param::distDrive, 0.25f }, { param::filter2Drive, 0.18f } }, { { param::delayFeedback, 0.22f }, { param::delayMix, 0.14f } } },
    { "Copper Felt", { { modEnvelope1, param::fm, 0.16f }, { velocity, param::filter1Cutoff, 0.1f } }, { { param::filter1Cutoff, 0.14f }, { param::distDrive, 0.16f }, { param::fm, 0.22f } }, { { param::modFxDepth, 0.4f }, { param::verbMix, 0.25f }, { param::modFxMix, 0.2f } } },
    { "Reed Relay", { { modEnvelope1, param::filter2Drive, 0.2f } }, { { param::filter2Mix, 0.25f }, { param::filter2Cutoff, -0.04f } }, { { param::modFxRate, 0.14f }, { param::modFxMix, 0.22f } } },
    { "High Water", { { lfo1, param::filter1Cutoff, 0.035f }, { lfo2, param::filter2Cutoff, 0.05f } }, { { param::filter2Mix, 0.25f }, { param::filter1Cutoff, 0.12f } }, { { param::verbSize, 0.2f }, { param::verbMix, 0.17f } } },
    { "Linen Field", { { lfo1, param::filter1Cutoff, 0.045f } }, { { param::modFxDepth, 0.5f }, { param::filter1Res, 0.15f }, { param::filter1Cutoff, 0.1f } }, { { param::delayMix, 0.25f }, { param::verbDecay, 0.23f }, { param::verbMix, 0.18f } } },
    { "Halo Drift", { { lfo1, param::filter2Cutoff, 0.055f }, { lfo2, param::verbSize, 0.09f }, { lfo3, param::verbMix, 0.04f } }, { { param::filter2Cutoff, 0.16f }, { param::fm, 0.13f } }, { { param::verbDecay, 0.28f }, { param::verbMix, 0.16f } } },
    { "Cold Front", { { lfo1, param::filter1Cutoff, 0.013f }, { lfo2, param::filter2Cutoff, 0.04f } }, { { param::filter1Res, 0.17f }, { param::filter2Res, 0.2f } }, { { param::delayMix, 0.16f }, { param::verbMix, 0.14f } } },
    { "Switch Matrix", { { sequencer, param::filter1Cutoff, 0.045f }, { sequencer, param::aLevel, 0.2f } }, { { param::filter1Res, 0.2f }, { param::filter1Drive, 0.2f } }, { { param::delayMix, 0.2f }, { param::delayFeedback, 0.18f } } },
    { "Skipping Stone", { { sequencer, param::aTune, 0.12f }, { sequencer, param::filter2Cutoff, 0.05f }, { lfo1, param::aLevel, 0.3f } }, { { param::filter2Res, 0.22f }, { param::filter2Drive, 0.18f } }, { { param::delayFeedback, 0.25f }, { param::delayMix, 0.17f } } },
    { "Clock Divider", { { sequencer, param::filter2Cutoff, 0.05f }, { lfo1, param::aLevel, 0.27f }, { lfo2, param::filter2Mix, 0.12f } }, { { param::modFxDepth, 0.35f }, { param::filter2Res, 0.17f } }, { { param::delayFeedback, 0.22f }, { param::delayMix, 0.18f } } },
    { "Empty Platform", { { lfo1, param::filter1Cutoff, 0.022f }, { lfo2, param::filter2Cutoff, 0.05f }, { lfo3, param::verbDecay, 0.08f } }, { { param::filter1Res, 0.25f }, { param::modFxDepth, 0.25f } }, { { param::verbSize, 0.22f }, { param::verbMix, 0.17f } } },
    { "Pressure Vent", { { modEnvelope1, param::filter2Cutoff, 0.27f }, { modEnvelope1, param::filter1Cutoff, 0.06f }, { modEnvelope2, param::distTone, 0.18f } }, { { param::filter2Res, 0.23f }, { param::distDrive, 0.2f } }, { { param::verbMix, 0.22f }, { param::verbDecay, 0.22f } } },
};

// Kept in the same order as the other tables; a row out of place would give a preset another
// preset's text.
constexpr DescriptionRow descriptionRows[] {
    { "Pressure Vessel", "Parallel low body and driven metallic band; restrained mono distortion. Macro 1: Pressure. Macro 2: Throat." },
    { "Shunt", "Screaming band-pass mid layer with hard-clipped transient and short slap. Macro 1: Bite. Macro 2: Reach." },
    { "Cutwater", "Serial high-pass and driven low-pass carve a rough reverse-PM bass. Macro 1: Cut. Macro 2: Grain." },
    { "Arc Fault", "Dual resonant band-pass tear with detuned upper ring partials. Macro 1: Tension. Macro 2: Tear." },
    { "Black Plate", "Wide upper wall with notch erosion; deliberately a mid-bass layer. Macro 1: Erode. Macro 2: Width." },
    { "Gravel Bed", "Mono impact: short folded body opens a resonant low-pass then closes. Macro 1: Strike. Macro 2: Body." },
    { "Slipstream", "Counter-moving notch Reese above a stable low-pass parallel body. Macro 1: Notch. Macro 2: Sweep." },
    { "Night Shift", "Dark low-pass Reese, chorus confined by conservative width and a dry center. Macro 1: Open. Macro 2: Haze." },
    { "Voice Box", "Serial high-pass/low-pass mouth driven by opposite envelope contours. Macro 1: Vowel. Macro 2: Growl." },
    { "Narrow Throat", "Parallel resonant bands articulate a hollow key-tracked vowel. Macro 1: Speak. Macro 2: Rasp." },
    { "Ratchet Strap", "Eight-step cutoff accents against sustained sub, with restrained flanger teeth. Macro 1: Throw. Macro 2: Teeth." },
    { "Idle Current", "Free-running phaser and slow cutoff/resonance breathing on a legato reed bass. Macro 1: Motion. Macro 2: Heat." },
    { "Camshaft", "Triplet filter wobble: low body parallel to a moving high-pass edge. Macro 1: Cam. Macro 2: Grip." },
    { "Deadblow", "Resonant Filter 2 strike and a single dark echo on a low wooden pluck. Macro 1: Mallet. Macro 2: Room." },
    { "Pilot Light", "Brassy sync lead with an opening LP envelope and pitched short echoes. Macro 1: Flare. Macro 2: Space." },
    { "Hot Wire", "Narrow resonant band-pass lead with stereo flanger and restrained clipped edge. Macro 1: Wire. Macro 2: Spread." },
    { "Glass Cutter", "Split high/low parallel lead, with a crystalline octave and stereo dotted echoes. Macro 1: Edge. Macro 2: Echo." },
    { "Pin Drop", "Fast filter-envelope pluck with tuned band-pass resonance and a small room. Macro 1: Pin. Macro 2: Space." },
    { "Tension Wire", "Folded string through Filter 2 with sine distortion and tempo-locked echoes. Macro 1: Tension. Macro 2: Return." },
    { "Copper Felt", "Soft FM tine with velocity opening, warm saturation and low-depth chorus. Macro 1: Hammer. Macro 2: Felt." },
    { "Reed Relay", "Parallel low and high sync drawbars with phaser rotation and a gated attack. Macro 1: Drawbar. Macro 2: Rotate." },
    { "High Water", "Parallel low-pass foundation and high-pass shimmer in a slow chorus space. Macro 1: Light. Macro 2: Tide." },
    { "Linen Field", "Warm moving notch pad with a slow phaser and dark stereo repeats. Macro 1: Weave. Macro 2: Distance." },
    { "Halo Drift", "Slow FM harmonics into resonant Filter 2; evolving reverb above a dry center. Macro 1: Halo. Macro 2: Drift." },
    { "Cold Front", "Wide noise-edged harmonic choir through split resonant bands and filtered delay. Macro 1: Front. Macro 2: Air." },
    { "Switch Matrix", "Eight-step resonant cutoff accents with a triplet-eighth echo answer. Macro 1: Switch. Macro 2: Answer." },
    { "Skipping Stone", "Five-step pitch phrase with envelope-opened Filter 2 and dotted ping-pong delay. Macro 1: Stone. Macro 2: Skip." },
    { "Clock Divider", "Offset gate/cutoff rhythms with synced flanger and short feedback echoes. Macro 1: Divide. Macro 2: Return." },
    { "Empty Platform", "Slow resonant noise/harmonic bed with parallel filtering, phaser and long diffusion. Macro 1: Tension. Macro 2: Distance." },
    { "Pressure Vent", "One-shot falling noise burst through serial high/band filtering and a decaying room. Macro 1: Vent. Macro 2: Chamber." },
};

// These four checks catch a table that gained or lost a row against kNumFilterFxPresets. They
// cannot catch two rows swapped, which only the name assertion notices.
static_assert (std::size (presetRows) == kNumFilterFxPresets);
static_assert (std::size (settingsRows) == kNumFilterFxPresets);
static_assert (std::size (routeRows) == kNumFilterFxPresets);
static_assert (std::size (descriptionRows) == kNumFilterFxPresets);

// The parameter ids of one filter, so that appendFilter can serve both filters unchanged.
struct FilterParameters
{
    std::int32_t on, type, cutoff, resonance, drive, key, mix;
};

// Passed with the preset's filter1 cell; filter2Parameters below is passed with its filter2 cell.
constexpr FilterParameters filter1Parameters { param::filter1On, param::filter1Type, param::filter1Cutoff, param::filter1Res,
                                               param::filter1Drive, param::filter1Key, param::filter1Mix };
constexpr FilterParameters filter2Parameters { param::filter2On, param::filter2Type, param::filter2Cutoff, param::filter2Res,
                                               param::filter2Drive, param::filter2Key, param::filter2Mix };

// Unscoped enumerators convert to int implicitly, so the routing and the distortion mode pass
// straight in. For example, parallel becomes 1.0f and sineFold becomes 2.0f.
float asValue (int choice) noexcept { return static_cast<float> (choice); }

// Filters differ from the effects: an off cell still writes its switch as 0, while an on cell
// writes all seven of its parameters.
void appendFilter (std::vector<ParameterOverride>& overrides, const FilterParameters& ids, const FilterCell& cell)
{
    // For an off cell the type, cutoff and other members are not read, so their defaults in
    // FilterCell never reach the record.
    if (! cell.on)
    {
        // With this single override an off filter is still set off in the record, whatever the
        // parameter default is.
        overrides.push_back ({ ids.on, 0.0f });
        return;
    }

    // For example, Shunt's filter 1 writes on 1, bandPass through toIndex, cutoff 1500, resonance
    // 0.48, drive 6, key 0.2 and mix 1.0, while its off filter 2 writes only filter2On 0.
    overrides.insert (overrides.end(), {
        { ids.on, 1.0f },
        { ids.type, asValue (toIndex (cell.type)) },
        { ids.cutoff, cell.cutoffHz },
        { ids.resonance, cell.resonance },
        { ids.drive, cell.driveDb },
        { ids.key, cell.keyTracking },
        { ids.mix, cell.mix },
    });
}

// An effect the preset does not use writes nothing, so it keeps its defaults and stays off.
void appendEffects (std::vector<ParameterOverride>& overrides, const PresetRow& row)
{
    // The effects are checked in a fixed order: distortion, modulation effect, delay, reverb. Each
    // one is appended only when its cell is on.
    if (const auto& cell = row.distortionCell; cell.on)
    {
        overrides.insert (overrides.end(), {
            { param::distOn, 1.0f },
            { param::distMode, asValue (cell.mode) },
            { param::distDrive, cell.driveDb },
            { param::distMix, cell.mix },
            { param::distTone, cell.toneHz },
        });
    }

    // The mode goes through asValue like the distortion mode; the feedback is the shared constant.
    if (const auto& cell = row.modEffectCell; cell.on)
    {
        overrides.insert (overrides.end(), {
            { param::modFxOn, 1.0f },
            { param::modFxMode, asValue (cell.mode) },
            { param::modFxRate, cell.rateHz },
            { param::modFxDepth, cell.depth },
            { param::modFxMix, cell.mix },
            { param::modFxStereo, cell.stereoPhase },
            { param::modFxFeedback, kModEffectFeedback },
        });

        // A clock of 0 means free-running at rateHz, so modFxClock is left unwritten rather than
        // written as 0.
        if (cell.clock > 0.0f)
            overrides.push_back ({ param::modFxClock, cell.clock });
    }

    // Writes the row's clock and the time in seconds together; nothing here chooses between them.
    if (const auto& cell = row.delayCell; cell.on)
    {
        overrides.insert (overrides.end(), {
            { param::delayOn, 1.0f },
            { param::delayClock, cell.clock },
            { param::delayTime, cell.timeSeconds },
            { param::delayMix, cell.mix },
            { param::delayFeedback, cell.feedback },
            { param::delayPing, cell.pingPong },
            { param::delayLow, kDelayLowCutHz },
            { param::delayHigh, kDelayHighCutHz },
        });
    }

    // Pressure Vent, for example, writes size 0.62, decay 2.8 and mix 0.2, then the shared
    // pre-delay and damping.
    if (const auto& cell = row.reverbCell; cell.on)
    {
        overrides.insert (overrides.end(), {
            { param::verbOn, 1.0f },
            { param::verbSize, cell.size },
            { param::verbDecay, cell.decaySeconds },
            { param::verbMix, cell.mix },
            { param::verbPre, kReverbPreDelayMs },
            { param::verbDamp, kReverbDamping },
        });
    }
}
} // namespace

// Builds the override list for one position. First come the fixed voice values and routing, then
// the extra settings, effects and both filters, then every route numbered from 0. As a count,
// Shunt gives 9 fixed values, 5 settings, 5 for distortion, 8 for delay, 7 for filter 1 and 1 for
// filter 2, that is 35 overrides, before its 5 routes.
std::vector<ParameterOverride> filterFxPresetOverrides (int position)
{
    // The position must lie in 0 to kNumFilterFxPresets - 1; it indexes all four tables directly.
    jassert (position >= 0 && position < kNumFilterFxPresets);

    // The same index k selects the row of every table, which is why the tables must stay aligned.
    const auto k = static_cast<std::size_t> (position);
    const auto& preset = presetRows[k];
    const auto& voice = settingsRows[k];
    const auto& routes = routeRows[k];

    // The tables are read side by side; a row missing from one would shift the others.
    jassert (std::strcmp (voice.name, preset.name) == 0 && std::strcmp (routes.name, preset.name) == 0
             && std::strcmp (descriptionRows[k].name, preset.name) == 0);

    // These nine are written for every preset, in this order, before anything that depends on the
    // row's cells.
    std::vector<ParameterOverride> overrides {
        { param::gain, preset.gainDb },
        { param::aLevel, voice.aLevel },
        { param::attack, voice.attack },
        { param::decay, voice.decay },
        { param::sustain, voice.sustain },
        { param::release, voice.release },
        { param::voiceMode, voice.voiceMode },
        { param::sub, voice.sub },
        { param::filterRouting, asValue (preset.routing) },
    };

    // Copied in row order; nothing here sorts them or removes duplicates.
    overrides.insert (overrides.end(), voice.settings.begin(), voice.settings.end());
    // The effects are appended before the filters, so the effect parameters come earlier in the
    // list than the filter switches.
    appendEffects (overrides, preset);
    appendFilter (overrides, filter1Parameters, preset.filter1);
    appendFilter (overrides, filter2Parameters, preset.filter2);

    // One counter runs across all three route lists, so each route gets the next number. Pressure
    // Vessel, for example, gives motion routes 0 and 1, Macro 1 routes 2 to 4 and Macro 2 route 5.
    int route = 0;
    // The same field set is used for every route of every preset in this group.
    constexpr auto fields = kest::RouteFieldSet::withFilterFx;

    // Motion routes come first and keep their own source, target and depth.
    for (const auto& motion : routes.motion)
        kest::appendRoute (overrides, route++, motion, fields);

    // The macro entries have no source of their own, so each becomes a full route with macro1 as
    // its source.
    for (const auto& target : routes.macro1)
        kest::appendRoute (overrides, route++, { macro1, target.target, target.depth }, fields);

    // These are numbered after the Macro 1 run, so the route numbers depend on how many routes
    // come before them.
    for (const auto& target : routes.macro2)
        kest::appendRoute (overrides, route++, { macro2, target.target, target.depth }, fields);

    // The caller owns the returned list; addFilterFxPresets passes it on to appendTabulatedPreset.
    return overrides;
}

// Appends kNumFilterFxPresets records to the end of the list, in table order. The list's earlier
// records stay where they are.
void addFilterFxPresets (FactoryPresetList& presets)
{
    // Position runs through every row, so the position of a preset in this group matches its row
    // in the tables.
    for (int position = 0; position < kNumFilterFxPresets; ++position)
    {
        const auto k = static_cast<std::size_t> (position);
        const auto& row = presetRows[k];
        // Built once per position and handed on as the overrides of that record.
        const auto overrides = filterFxPresetOverrides (position);

        // kCategory is passed for every record here. The empty member sits in the same place that
        // makeRevisedPreset leaves empty, and the tables come from the settings row.
        kest::appendTabulatedPreset (presets, { kCategory, row.name, descriptionRows[k].description, row.bankTypeA, row.bankTypeB,
                                                {}, settingsRows[k].tables, overrides });
    }
}
