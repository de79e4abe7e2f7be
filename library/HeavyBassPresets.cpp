/*
 * Builds the heavy-bass factory presets from three constexpr tables read side by side by position:
 * `presetRows` holds the name, banks, gain, tables and description words; `routeRows` holds the
 * motion routes and the two macro routes; `settingsRows` holds the voice changes and the remaining
 * overrides. `heavyBassPresetOverrides` joins the three rows of one position into a single
 * override list, with routes numbered from zero by a running counter. `addHeavyBassPresets` walks
 * the positions in order and passes each row, its overrides and a description to
 * `kest::appendTabulatedPreset`. The descriptions are composed once, on first use, into a static
 * array and handed out as pointers.
 */
#include "library/HeavyBassPresets.h"

#include "library/TabulatedPreset.h"

#include <cstring>
#include <string>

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
constexpr const char* kCategory = "Heavy Bass";

// A fast but click-free onset for every one of them: the attack is the front of the bass.
constexpr float kAttackSeconds = 0.004f;

// A mono voice with a firm sustained body and a short tail, unless a preset says otherwise.
struct VoiceSettings
{
    // Written as the "aLevel" override. Undertow and Low Speech set it to 0 and instead raise
    // "bLevel" and set "route" in their settings.
    float aLevel = 0.72f;
    // Decay, sustain and release are copied straight into their overrides. Only the short presets
    // (Pile Driver, Rivet, Jaw Set) change all three; attack is not a field because every preset
    // uses kAttackSeconds.
    float decay = 0.24f;
    float sustain = 0.88f;
    float release = 0.09f;
    // Copied as the "voiceMode" override; Ballast is the only row that changes it, to 2.
    float voiceMode = 1.0f;
};

// Whether the preset carries the whole low end or needs a sub beneath it.
enum class Ending
{
    // Selects the closing sentence of the description in endingText; it writes no parameter.
    selfContained,
    // Used by Brake Dust, Split Rail and Crossgrain, each of which also sets "sub" to 0 in its
    // settings row.
    midBassLayer,
};

using enum Ending;

// Kept apart from kHeavyBassTables so that Off Grid can pair the same three tables with its own
// step pattern.
constexpr std::array<kest::PresetTable, 3> kHeavyBassLfoTables { sine, triangle, fallingRamp };
// The table set most rows use. Rows that need other shapes give a complete TableSet inline instead
// of changing this one.
constexpr TableSet kHeavyBassTables { kHeavyBassLfoTables, kNoSteps };

// Eight step values between -1 and 1. Off Grid is the only row that uses it, and its settings set
// "seqSteps" to 8 to match the count.
constexpr kest::StepPattern offGridSteps { { -0.7f, 0.7f, -0.2f, -0.7f, 0.2f, -0.5f, 1.0f, -0.15f }, true };

// Columns: name, banks A and B, banks C to F (empty: all the default bank), gain in dB,
// drawn tables, then the description's character, Macro 1 word, Macro 2 word and ending.
struct PresetRow
{
    const char* name;
    // Banks A and B are passed unchanged to appendTabulatedPreset.
    std::int32_t bankTypeA;
    std::int32_t bankTypeB;
    // Aggregate initialisation fills from the front and zeroes the rest. So { 3 } sets only the
    // first extra bank, and { 1, 3 } sets the first two.
    std::array<std::int32_t, 4> extraBankTypes;
    // Becomes the first override, "gain".
    float gainDb;
    // Passed through to appendTabulatedPreset unchanged.
    TableSet tables;
    // Character, the two macro words and the ending are used only by description().
    const char* character;
    const char* macro1Word;
    const char* macro2Word;
    Ending ending;
};

// Motion routes in route order, then the Macro 1 and the Macro 2 route, which take the last
// two routes in use.
struct RouteRow
{
    const char* name;
    // Holds up to three routes; the rows use one to three. Their count decides the route numbers
    // the macros get.
    BoundedList<PresetRoute, 3> motion;
    // Only the target and depth are stored here; heavyBassPresetOverrides supplies the macro1 and
    // macro2 sources.
    MacroRoute macro1;
    MacroRoute macro2;
};

// The voice where it departs from the common one, then "sub" and the oscillator, LFO,
// sequencer and unison settings in list order.
struct SettingsRow
{
    const char* name;
    // Designated initialisers override only the fields they name and keep the VoiceSettings
    // defaults for the rest. For example, Pile Driver keeps aLevel 0.72 and voiceMode 1.
    VoiceSettings voice;
    // Appended unchanged after the voice. Every row puts "sub" first. The longest list, Double
    // Bind, has 15 entries, within the bound of 16.
    BoundedList<ParameterOverride, 16> settings;
};

// Rows with an enabled third or fourth oscillator in their settings name its bank here: Kiln { 3
// }, Stamping Ground and Slow Rupture { 200 }, Double Bind { 1, 3 }. Deep Circuit enables C but
// leaves extraBankTypes empty, so C stays on the default bank.
constexpr PresetRow presetRows[] {
    { "Load Bearing", 200, 0, {}, -14.57002f, kHeavyBassTables, "sustained wall / chesty", "Stress", "Edge", selfContained },
    { "Arc Slab", 4, 3, {}, -17.04697f, kHeavyBassTables, "bright ripping wall", "Rip", "Alloy", selfContained },
    { "Undertow", 1, 200, {}, -15.85575f, kHeavyBassTables, "dark sustained pressure", "Grind", "Open", selfContained },
    { "Kiln", 203, 0, { 3 }, -14.4184f, kHeavyBassTables, "slow evolving wall", "Heat", "Tension", selfContained },
    { "Gullet", 201, 0, {}, -10.97531f, { { triangle, sine, fallingRamp }, kNoSteps }, "growl / vowel", "Vowel", "Snarl", selfContained },
    { "Airlock", 201, 10, {}, -11.08493f, { { twoSineMix, sine, fallingRamp }, kNoSteps }, "chesty double vowel", "Speak", "Growl", selfContained },
    { "Low Speech", 0, 201, {}, -14.15166f, kHeavyBassTables, "envelope talking", "Mouth", "Grain", selfContained },
    { "Lathe", 3, 0, {}, -13.72484f, kHeavyBassTables, "metallic / rotating", "Tool", "Hollow", selfContained },
    { "Relay Chatter", 11, 7, {}, -9.70205f, { { heldSteps, triangle, fallingRamp }, kNoSteps }, "machine / rhythmic", "Cut", "metallic position", selfContained },
    { "Brake Dust", 203, 3, {}, -12.83515f, kHeavyBassTables, "metallic scrape", "Abrasion", "Body", midBassLayer },
    { "Stamping Ground", 0, 11, { 200 }, -13.91294f, kHeavyBassTables, "machine / harmonic clang", "Steel", "Impact", selfContained },
    { "Split Rail", 202, 201, {}, -5.52921f, kHeavyBassTables, "distorted vowel reese", "saw position", "tear", midBassLayer },
    { "Sidewinder", 7, 202, {}, -9.57643f, kHeavyBassTables, "neuro / phase counter-motion", "Twist", "Stress", selfContained },
    { "Crossgrain", 4, 203, {}, -8.51928f, kHeavyBassTables, "wide tearing reese", "Splinter", "Metal", midBassLayer },
    { "Swing Weight", 0, 203, {}, -18.97722f, { { triangle, sine, fallingRamp }, kNoSteps }, "quarter-note wobble", "Jaw", "Edge", selfContained },
    { "Three Point", 4, 1, {}, -16.18518f, { { fallingRamp, triangle, sine }, kNoSteps }, "triplet ripping wobble", "Open", "Rough", selfContained },
    { "Off Grid", 203, 0, {}, -14.10548f, { kHeavyBassLfoTables, offGridSteps }, "syncopated machine bass", "Clench", "Curl", selfContained },
    { "Pile Driver", 200, 0, {}, -12.71131f, kHeavyBassTables, "short / low-mid impact", "Knock", "Snap", selfContained },
    { "Rivet", 3, 0, {}, -12.7509f, kHeavyBassTables, "short / metallic stab", "Clang", "Burr", selfContained },
    { "Jaw Set", 7, 1, {}, -5.18464f, kHeavyBassTables, "short / hollow punch", "Bark", "Cavity", selfContained },
    { "Ballast", 200, 0, {}, -17.04621f, kHeavyBassTables, "sub hybrid / legato", "Upper", "Weight", selfContained },
    { "Deep Circuit", 0, 0, {}, -16.80909f, kHeavyBassTables, "sub hybrid / FM", "Charge", "Weight", selfContained },
    { "Shelf Break", 1, 201, {}, -18.20553f, kHeavyBassTables, "sub hybrid / rhythmic", "Gravel", "Vowel", selfContained },
    { "Double Bind", 201, 203, { 1, 3 }, -11.69643f, kHeavyBassTables, "experimental / dual interaction", "Bind", "Rupture", selfContained },
    { "Stress Fracture", 11, 202, {}, -9.1477f, { { risingRamp, sine, fallingRamp }, kNoSteps }, "experimental / ring tearing", "Split", "Texture", selfContained },
    { "Slow Rupture", 203, 201, { 200 }, -14.65076f, { { risingRamp, triangle, fallingRamp }, kNoSteps }, "experimental / one-shot evolution", "Rip", "Voice", selfContained },
};

// Macro depths may be negative, as in Brake Dust's -0.4 on "aScan". A macro may also target a
// parameter that a motion route already moves, as Kiln does with "aExtraFM". These are separate
// routes, so no override is repeated.
constexpr RouteRow routeRows[] {
    { "Load Bearing", { { modEnvelope1, param::aFold, 0.16f } }, { param::pm, 0.16f }, { param::aScan, 0.46f } },
    { "Arc Slab", { { lfo2, param::aPD, 0.16f } }, { param::aSync, 0.2f }, { param::fm, 0.2f } },
    { "Undertow", { { lfo1, param::bBend, 0.19f } }, { param::bFold, 0.3f }, { param::bScan, 0.45f } },
    { "Kiln", { { lfo1, param::aScan, 0.22f }, { lfo2, param::aExtraFM, 0.11f } }, { param::aExtraFM, 0.28f }, { param::aSync, 0.17f } },
    { "Gullet", { { lfo1, param::aScan, 0.32f }, { modEnvelope1, param::pm, 0.1f } }, { param::aBend, 0.36f }, { param::aFold, 0.3f } },
    { "Airlock", { { lfo1, param::aScan, 0.24f }, { lfo2, param::bScan, -0.28f } }, { param::aPD, 0.45f }, { param::aFold, 0.36f } },
    { "Low Speech", { { modEnvelope1, param::bScan, -0.42f }, { modEnvelope2, param::pm, 0.12f } }, { param::bAsym, -0.26f }, { param::bFold, 0.28f } },
    { "Lathe", { { lfo1, param::fm, 0.1f }, { modEnvelope1, param::aScan, 0.26f } }, { param::fm, 0.18f }, { param::ring, 0.48f } },
    { "Relay Chatter", { { lfo1, param::pm, 0.18f }, { lfo2, param::aScan, 0.2f } }, { param::aFold, 0.3f }, { param::bScan, 0.65f } },
    { "Brake Dust", { { modEnvelope1, param::aSync, 0.25f }, { lfo2, param::aAsym, 0.2f } }, { param::fm, 0.22f }, { param::aScan, -0.4f } },
    { "Stamping Ground", { { modEnvelope1, param::pm, 0.22f }, { modEnvelope2, param::ring, 0.25f } }, { param::bScan, 0.45f }, { param::aFold, 0.3f } },
    { "Split Rail", { { lfo1, param::aPD, 0.4f }, { lfo2, param::bScan, 0.3f } }, { param::aScan, 0.46f }, { param::bFold, 0.36f } },
    { "Sidewinder", { { lfo1, param::aPD, 0.34f }, { lfo2, param::bScan, 0.24f }, { lfo3, param::pm, 0.05f } }, { param::bPD, -0.35f }, { param::aFold, 0.35f } },
    { "Crossgrain", { { lfo1, param::aSync, 0.13f }, { lfo2, param::bBend, 0.21f } }, { param::aFold, 0.32f }, { param::ring, 0.3f } },
    { "Swing Weight", { { lfo1, param::pm, 0.12f }, { lfo1, param::aLevel, 0.23f } }, { param::aBend, 0.44f }, { param::aScan, 0.45f } },
    { "Three Point", { { lfo1, param::aSync, 0.15f }, { lfo1, param::pm, 0.12f } }, { param::aScan, 0.6f }, { param::aPD, 0.45f } },
    { "Off Grid", { { sequencer, param::aScan, 0.38f }, { sequencer, param::aFold, 0.18f }, { sequencer, param::aLevel, 0.16f } }, { param::pm, 0.2f }, { param::aBend, 0.45f } },
    { "Pile Driver", { { modEnvelope1, param::aTune, 0.07f }, { modEnvelope1, param::aFold, 0.3f } }, { param::aBend, 0.4f }, { param::pm, 0.23f } },
    { "Rivet", { { modEnvelope1, param::fm, 0.38f }, { modEnvelope2, param::aScan, -0.3f } }, { param::ring, 0.6f }, { param::aFold, 0.38f } },
    { "Jaw Set", { { modEnvelope1, param::aScan, 0.4f }, { modEnvelope2, param::aAsym, 0.28f } }, { param::pm, 0.3f }, { param::aBend, -0.4f } },
    { "Ballast", { { modEnvelope1, param::aScan, 0.22f } }, { param::aFold, 0.45f }, { param::sub, 0.28f } },
    { "Deep Circuit", { { modEnvelope1, param::pm, 0.2f } }, { param::fm, 0.3f }, { param::sub, 0.3f } },
    { "Shelf Break", { { lfo1, param::aPD, 0.27f }, { lfo1, param::aScan, 0.15f } }, { param::aFold, 0.34f }, { param::bScan, 0.5f } },
    { "Double Bind", { { lfo1, param::aScan, 0.15f }, { lfo2, param::bExtraFM, 0.17f }, { modEnvelope2, param::aExtraPM, 0.14f } }, { param::aExtraPM, 0.32f }, { param::bExtraFM, 0.28f } },
    { "Stress Fracture", { { lfo1, param::bPD, 0.32f }, { modEnvelope1, param::ring, -0.28f } }, { param::aSync, 0.32f }, { param::bFold, 0.35f } },
    { "Slow Rupture", { { lfo1, param::aScan, 0.38f }, { lfo1, param::aFold, 0.25f }, { modEnvelope2, param::pm, 0.21f } }, { param::aPD, 0.48f }, { param::bScan, 0.42f } },
};

// Each list must avoid the seven voice parameters and "gain", which heavyBassPresetOverrides
// writes itself; otherwise a parameter would occur twice in the result.
constexpr SettingsRow settingsRows[] {
    { "Load Bearing", {}, { { param::sub, 0.2f }, { param::aFold, 1.65f }, { param::aBend, 0.28f }, { param::bTune, 12.0f }, { param::pm, 0.16f } } },
    { "Arc Slab", {}, { { param::sub, 0.1f }, { param::aScan, 0.43f }, { param::aSync, 2.0f }, { param::aPD, -0.36f }, { param::bTune, 19.0f }, { param::fm, 0.65f } } },
    { "Undertow", { .aLevel = 0.0f }, { { param::sub, 0.24f }, { param::route, 1.0f }, { param::bLevel, 0.78f }, { param::bScan, 0.25f }, { param::bFold, 1.3f }, { param::aTune, 12.0f }, { param::pm, 0.28f }, { param::lfoRate, 0.17f } } },
    { "Kiln", {}, { { param::sub, 0.16f }, { param::aScan, 0.18f }, { param::aFold, 0.65f }, { param::cEnabled, 1.0f }, { param::cLevel, 0.0f }, { param::cTune, 19.0f }, { param::aModSource, 1.0f }, { param::aExtraFM, 0.42f }, { param::lfoRate, 0.11f }, { param::lfo2Rate, 0.19f }, { param::lfo1Mode, 1.0f } } },
    { "Gullet", {}, { { param::sub, 0.12f }, { param::aScan, 0.42f }, { param::aFold, 0.45f }, { param::pm, 0.22f }, { param::bTune, 12.0f }, { param::lfo1Clock, 4.0f } } },
    { "Airlock", {}, { { param::sub, 0.12f }, { param::aScan, 0.28f }, { param::bScan, 0.6f }, { param::bLevel, 0.22f }, { param::bTune, -12.0f }, { param::aBend, -0.35f }, { param::lfo1Clock, 5.0f }, { param::lfo2Clock, 3.0f } } },
    { "Low Speech", { .aLevel = 0.0f }, { { param::sub, 0.18f }, { param::route, 1.0f }, { param::bLevel, 0.8f }, { param::bScan, 0.58f }, { param::bFold, 0.7f }, { param::pm, 0.38f }, { param::aTune, 7.0f }, { param::modDecay, 0.19f } } },
    { "Lathe", {}, { { param::sub, 0.14f }, { param::aScan, 0.24f }, { param::fm, 1.35f }, { param::bTune, 19.0f }, { param::ring, 0.21f }, { param::lfoRate, 0.65f } } },
    { "Relay Chatter", {}, { { param::sub, 0.08f }, { param::aScan, 0.38f }, { param::bScan, 0.21f }, { param::bTune, 7.0f }, { param::pm, 0.28f }, { param::ring, 0.38f }, { param::lfo1Clock, 8.0f } } },
    { "Brake Dust", {}, { { param::sub, 0.0f }, { param::aScan, 0.64f }, { param::aSync, 1.5f }, { param::aFold, 0.8f }, { param::bTune, 16.9f }, { param::fm, 0.48f }, { param::noise, 0.012f }, { param::modDecay, 0.7f } } },
    { "Stamping Ground", {}, { { param::sub, 0.09f }, { param::aScan, 0.12f }, { param::bScan, 0.43f }, { param::pm, 0.52f }, { param::bTune, 24.0f }, { param::cEnabled, 1.0f }, { param::cTune, 0.0f }, { param::cLevel, 0.22f }, { param::cScan, 0.16f }, { param::ring, 0.28f } } },
    { "Split Rail", {}, { { param::sub, 0.0f }, { param::aScan, 0.08f }, { param::bScan, 0.6f }, { param::bLevel, 0.12f }, { param::aTune, -0.06f }, { param::bTune, 12.08f }, { param::aFold, 0.35f }, { param::bFold, 0.55f }, { param::unisonVoices, 1.0f }, { param::unisonDetune, 10.0f }, { param::unisonSpread, 0.24f }, { param::lfoRate, 0.23f }, { param::pm, 0.42f } } },
    { "Sidewinder", {}, { { param::sub, 0.1f }, { param::aScan, 0.23f }, { param::bScan, 0.55f }, { param::bLevel, 0.3f }, { param::bTune, 0.08f }, { param::pm, 0.12f }, { param::lfoRate, 0.71f }, { param::lfo2Rate, 0.43f }, { param::lfo1Mode, 1.0f } } },
    { "Crossgrain", {}, { { param::sub, 0.0f }, { param::aScan, 0.15f }, { param::bScan, 0.55f }, { param::bLevel, 0.27f }, { param::aTune, -0.12f }, { param::bTune, 0.12f }, { param::aAsym, 0.32f }, { param::bPD, -0.4f }, { param::unisonVoices, 2.0f }, { param::unisonDetune, 5.0f }, { param::unisonSpread, 0.3f }, { param::lfoRate, 0.14f }, { param::lfo1Mode, 1.0f } } },
    { "Swing Weight", {}, { { param::sub, 0.2f }, { param::aScan, 0.1f }, { param::aFold, 0.35f }, { param::lfo1Clock, 4.0f }, { param::lfo1Phase, 0.25f }, { param::pm, 0.65f }, { param::bTune, 12.0f } } },
    { "Three Point", {}, { { param::sub, 0.12f }, { param::aScan, 0.2f }, { param::aSync, 1.6f }, { param::aFold, 0.6f }, { param::lfo1Clock, 7.0f }, { param::pm, 0.19f }, { param::bTune, 12.0f } } },
    { "Off Grid", {}, { { param::sub, 0.15f }, { param::aScan, 0.27f }, { param::aFold, 0.8f }, { param::seqSteps, 8.0f }, { param::seqClock, 6.0f }, { param::seqSmooth, 0.024f }, { param::seqSwing, 0.19f } } },
    { "Pile Driver", { .decay = 0.19f, .sustain = 0.08f, .release = 0.045f }, { { param::sub, 0.24f }, { param::aScan, 0.18f }, { param::aFold, 1.5f }, { param::modDecay, 0.038f } } },
    { "Rivet", { .decay = 0.13f, .sustain = 0.0f, .release = 0.055f }, { { param::sub, 0.08f }, { param::aScan, 0.48f }, { param::fm, 1.1f }, { param::bTune, 24.0f }, { param::modDecay, 0.07f } } },
    { "Jaw Set", { .decay = 0.31f, .sustain = 0.19f, .release = 0.06f }, { { param::sub, 0.2f }, { param::aScan, 0.17f }, { param::aPD, -0.48f }, { param::aFold, 0.7f }, { param::modDecay, 0.11f } } },
    { "Ballast", { .aLevel = 0.44f, .voiceMode = 2.0f }, { { param::sub, 0.55f }, { param::aScan, 0.1f }, { param::aFold, 0.65f }, { param::glide, 0.11f }, { param::modDecay, 0.22f } } },
    { "Deep Circuit", { .aLevel = 0.48f }, { { param::sub, 0.45f }, { param::aScan, 0.04f }, { param::pm, 0.31f }, { param::bTune, 19.0f }, { param::cEnabled, 1.0f }, { param::cScan, 0.0f }, { param::cLevel, 0.16f }, { param::cTune, 0.0f }, { param::modDecay, 0.35f } } },
    { "Shelf Break", { .aLevel = 0.5f }, { { param::sub, 0.48f }, { param::aScan, 0.19f }, { param::aPD, 0.5f }, { param::bScan, 0.3f }, { param::pm, 0.15f }, { param::bTune, 12.0f }, { param::lfo1Clock, 3.0f } } },
    { "Double Bind", {}, { { param::sub, 0.14f }, { param::aScan, 0.18f }, { param::bScan, 0.46f }, { param::bLevel, 0.2f }, { param::cEnabled, 1.0f }, { param::cLevel, 0.0f }, { param::cTune, 7.0f }, { param::dEnabled, 1.0f }, { param::dLevel, 0.0f }, { param::dTune, 24.0f }, { param::aModSource, 1.0f }, { param::bModSource, 2.0f }, { param::aExtraPM, 0.23f }, { param::bExtraFM, 0.55f }, { param::lfoRate, 0.28f } } },
    { "Stress Fracture", {}, { { param::sub, 0.16f }, { param::aScan, 0.54f }, { param::bScan, 0.33f }, { param::bTune, 7.0f }, { param::ring, 0.7f }, { param::aFold, 1.1f }, { param::lfo1Clock, 2.0f } } },
    { "Slow Rupture", {}, { { param::sub, 0.18f }, { param::aScan, 0.1f }, { param::bScan, 0.5f }, { param::bTune, 12.0f }, { param::pm, 0.22f }, { param::lfoRate, 0.23f }, { param::lfo1Mode, 3.0f }, { param::cEnabled, 1.0f }, { param::cLevel, 0.15f }, { param::cScan, 0.25f } } },
};

// Together these three asserts force every new preset to get a row in all three tables. The order
// of the rows is checked only at run time, by name.
static_assert (std::size (presetRows) == kNumHeavyBassPresets);
static_assert (std::size (routeRows) == kNumHeavyBassPresets);
static_assert (std::size (settingsRows) == kNumHeavyBassPresets);

// Gives the closing sentence for each Ending. The empty string after the switch is returned only
// for a value outside the two enumerators.
const char* endingText (Ending ending) noexcept
{
    switch (ending)
    {
        case Ending::selfContained: return "Self-contained bass; audition MIDI 28-52.";
        case Ending::midBassLayer:  return "Mid-bass layer; add a separate sub.";
    }

    return "";
}

// The records keep pointers to these texts, so they are composed once and kept for the
// life of the process.
const char* description (int position)
{
    // A function-local static is initialised once, on the first call, even when several threads
    // call at once. Its strings never move afterwards, so the pointers returned by c_str() stay
    // valid for the life of the process.
    static const auto texts = []
    {
        std::array<std::string, kNumHeavyBassPresets> composed;

        for (std::size_t k = 0; k < composed.size(); ++k)
        {
            const auto& row = presetRows[k];
            // For Load Bearing this gives "Heavy bass: sustained wall / chesty. Macro 1: Stress;
            // Macro 2: Edge. Self-contained bass; audition MIDI 28-52."
            composed[k] = std::string ("Heavy bass: ") + row.character + ". Macro 1: " + row.macro1Word
                        + "; Macro 2: " + row.macro2Word + ". " + endingText (row.ending);
        }

        return composed;
    }();

    // Not range-checked here; the only caller in this file passes the positions 0 to
    // kNumHeavyBassPresets - 1.
    return texts[static_cast<std::size_t> (position)].c_str();
}
} // namespace

std::vector<ParameterOverride> heavyBassPresetOverrides (int position)
{
    // jassert checks only in debug builds. In a release build, an index outside 0 to 25 reads past
    // the tables.
    jassert (position >= 0 && position < kNumHeavyBassPresets);

    // The same index selects the row of all three tables.
    const auto k = static_cast<std::size_t> (position);
    const auto& preset = presetRows[k];
    const auto& routes = routeRows[k];
    const auto& settings = settingsRows[k];

    // The three tables are read side by side; a row missing from one would shift the others.
    jassert (std::strcmp (routes.name, preset.name) == 0 && std::strcmp (settings.name, preset.name) == 0);

    // Seven fixed entries come first, in the order the header gives: gain, then the voice level,
    // envelope and mode.
    std::vector<ParameterOverride> overrides {
        { param::gain, preset.gainDb },
        { param::aLevel, settings.voice.aLevel },
        { param::attack, kAttackSeconds },
        { param::decay, settings.voice.decay },
        { param::sustain, settings.voice.sustain },
        { param::release, settings.voice.release },
        { param::voiceMode, settings.voice.voiceMode },
    };

    // The settings keep their row order, so "sub" always follows "voiceMode".
    overrides.insert (overrides.end(), settings.settings.begin(), settings.settings.end());

    // Index 0 is route 1. For example, Load Bearing's single motion route takes index 0 and its
    // macros take 1 and 2. Sidewinder's three motion routes take 0 to 2 and its macros take 3 and
    // 4.
    int route = 0;

    for (const auto& motion : routes.motion)
        kest::appendRoute (overrides, route++, motion, kest::RouteFieldSet::withoutFilterFx);

    kest::appendRoute (overrides, route++, { macro1, routes.macro1.target, routes.macro1.depth }, kest::RouteFieldSet::withoutFilterFx);
    // The counter is not advanced after the last route because nothing follows it.
    kest::appendRoute (overrides, route, { macro2, routes.macro2.target, routes.macro2.depth }, kest::RouteFieldSet::withoutFilterFx);

    return overrides;
}

void addHeavyBassPresets (FactoryPresetList& presets)
{
    // Positions run in catalogue order, so the presets are appended in the order of presetRows.
    for (int position = 0; position < kNumHeavyBassPresets; ++position)
    {
        const auto& row = presetRows[static_cast<std::size_t> (position)];
        const auto overrides = heavyBassPresetOverrides (position);

        kest::appendTabulatedPreset (presets, { kCategory, row.name, description (position), row.bankTypeA, row.bankTypeB,
                                                row.extraBankTypes, row.tables, overrides });
    }
}
