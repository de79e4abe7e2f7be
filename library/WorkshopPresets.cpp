/*
 * Builds the 48 workshop presets as eight groups of six, each layered from shared tables.
 * workshopPresetOverrides(k) joins four parts: the common skeleton, the part of group k / 6, a
 * part chosen by position k % 6 (LFO rates and Macro 2's destination), and the row's own values.
 * Any earlier entry for a parameter the row sets itself is dropped. addWorkshopPresets turns that
 * list into a record, adds the row's level offset to gain and assigns two banks by k. Unless the
 * row is replaced, it also draws the three LFO tables and the step table from the row's seed
 * shape.
 */
#include "library/WorkshopPresets.h"

#include "engine/generators/ShapeGenerators.h"

#include <algorithm>

namespace
{
using P = ParameterOverride;
using namespace param;

// Route destinations by their position in the route model.
constexpr float toAScan = routeDestinationValue (aScan), toAFold = routeDestinationValue (aFold), toAPD = routeDestinationValue (aPD),
                toBScan = routeDestinationValue (bScan), toPM = routeDestinationValue (pm);
// Held as floats because a route's destination is stored as a parameter value, in the same
// override pairs as any other setting.
constexpr float toFM = routeDestinationValue (fm), toATune = routeDestinationValue (aTune), toALevel = routeDestinationValue (aLevel);

// Route sources.
constexpr float lfo1 = routeSourceValue (ModulationSource::lfo1), modEnvelope = routeSourceValue (ModulationSource::modEnvelope1),
                velocity = routeSourceValue (ModulationSource::velocity), lfo2 = routeSourceValue (ModulationSource::lfo2),
                lfo3 = routeSourceValue (ModulationSource::lfo3);
constexpr float modWheel = routeSourceValue (ModulationSource::modWheel), pressure = routeSourceValue (ModulationSource::pressure),
                macro1Source = routeSourceValue (ModulationSource::macro1), macro2Source = routeSourceValue (ModulationSource::macro2);
// The sequencer is a source only in the Sequence group's routes 1, 9 and 10, and the second mod
// envelope only in the Bell group's route 1.
constexpr float sequencer = routeSourceValue (ModulationSource::sequencer), modEnvelope2 = routeSourceValue (ModulationSource::modEnvelope2);

// Every preset: routes 3 to 8 are the shared skeleton; route 5's destination comes with the
// position within the group.
constexpr P commonPart[] { { gain, -20.0f }, { bScan, 0.35f }, { dst1, toAScan }, { src2, modEnvelope }, { src3, lfo2 }, { dst3, toBScan }, { depth3, 0.27f }, { src4, macro1Source }, { dst4, toAScan }, { depth4, 0.24f }, { src5, macro2Source }, { depth5, 0.14f }, { src6, modWheel }, { dst6, toAPD }, { depth6, 0.22f }, { src7, pressure }, { dst7, toFM }, { depth7, 0.09f }, { src8, velocity }, { dst8, toALevel }, { depth8, 0.08f } };

// Per group: envelopes, levels, and the fields of routes 1 and 2 (and 9, 10) left open above.
constexpr P morphPart[] { { aScan, 0.45f }, { aLevel, 0.7f }, { sub, 0.1f }, { attack, 0.008f }, { decay, 0.3f }, { sustain, 0.72f }, { release, 0.13f }, { src1, lfo1 }, { depth1, 0.38f }, { dst2, toAFold }, { depth2, 0.035f } };
// Routes 1 and 2 are split between tables. The common part gives route 1's destination (table
// position) and route 2's source (the mod envelope); the group part gives their other halves. Fold
// differs from Morph only in a lower sub, a quicker envelope and a lower sustain.
constexpr P foldPart[] { { aScan, 0.45f }, { aLevel, 0.7f }, { sub, 0.07f }, { attack, 0.004f }, { decay, 0.23f }, { sustain, 0.6f }, { release, 0.1f }, { src1, lfo1 }, { depth1, 0.38f }, { dst2, toAFold }, { depth2, 0.035f } };
// Sustain 0 lets each note die away over the default decay. Route 1's mod envelope sweeps table
// position by 0.72, while route 2 sends the same envelope to phase modulation, with modDecay set
// to 0.09.
constexpr P pluckPart[] { { aScan, 0.05f }, { aLevel, 0.7f }, { attack, 0.002f }, { sustain, 0.0f }, { release, 0.12f }, { modDecay, 0.09f }, { src1, modEnvelope }, { depth1, 0.72f }, { dst2, toPM }, { depth2, 0.3f } };
// Route 1 takes the second mod envelope (mod2Decay 1.1) onto table position, while route 2 keeps
// the first envelope (modDecay 0.6) on fold. The 0.85 release lets bell tails ring.
constexpr P bellPart[] { { aScan, 0.1f }, { aLevel, 0.7f }, { attack, 0.003f }, { sustain, 0.0f }, { release, 0.85f }, { modDecay, 0.6f }, { mod2Decay, 1.1f }, { src1, modEnvelope2 }, { depth1, 0.65f }, { dst2, toAFold }, { depth2, 0.06f } };
// The one group that sets voiceMode and glide; its descriptions ask for overlapping notes.
constexpr P leadPart[] { { aScan, 0.45f }, { aLevel, 0.7f }, { attack, 0.025f }, { decay, 0.5f }, { sustain, 0.8f }, { release, 0.25f }, { voiceMode, 2.0f }, { glide, 0.065f }, { src1, lfo1 }, { depth1, 0.38f }, { dst2, toAFold }, { depth2, 0.035f } };
// Sets no attack, so pads keep the default attack; the fold depth on route 2 is about half the
// other groups' 0.035.
constexpr P padPart[] { { aScan, 0.45f }, { aLevel, 0.7f }, { decay, 2.0f }, { sustain, 0.7f }, { release, 2.4f }, { lfo1Mode, 1.0f }, { lfo2Mode, 1.0f }, { src1, lfo1 }, { depth1, 0.38f }, { dst2, toAFold }, { depth2, 0.018f } };
// The sequencer drives routes 1, 9 and 10, so one step pattern moves table position, oscillator
// A's level and its tune together. seqSteps is left to the rows; where a row sets none, the
// default count sets the step table's period.
constexpr P seqPart[] { { aScan, 0.5f }, { aLevel, 0.7f }, { attack, 0.005f }, { decay, 0.3f }, { sustain, 0.8f }, { release, 0.14f }, { seqClock, 5.0f }, { seqSmooth, 0.012f }, { seqQuant, 2.0f }, { src1, sequencer }, { depth1, 0.48f }, { dst2, toAFold }, { depth2, 0.035f }, { src9, sequencer }, { dst9, toALevel }, { depth9, 0.35f }, { src10, sequencer }, { dst10, toATune }, { depth10, 0.125f } };
// Adds route 9, LFO 3 onto phase modulation at 0.12, with its rate taken from lfo3Rates by
// position.
constexpr P texturePart[] { { aScan, 0.45f }, { aLevel, 0.7f }, { attack, 0.35f }, { decay, 1.5f }, { sustain, 0.65f }, { release, 1.5f }, { src1, lfo1 }, { depth1, 0.38f }, { dst2, toAFold }, { depth2, 0.11f }, { src9, lfo3 }, { dst9, toPM }, { depth9, 0.12f } };

// Per position j within a group; the pads run their LFOs slower, the textures spread LFO 2.
using PositionValues = std::array<float, kWorkshopGroupSize>;
// Indexed by position j = k % 6. For example, the fourth preset of a non-pad group (j = 3) runs
// LFO 1 at 2.2.
constexpr PositionValues lfoRates { 0.45f, 0.8f, 1.3f, 2.2f, 0.65f, 3.1f };
// Pad LFO 1 rates rise by 0.019 per position, from 0.07 to 0.165.
constexpr PositionValues padLfoRates { 0.07f, 0.089f, 0.108f, 0.127f, 0.146f, 0.165f };
// Rises by 0.11 per position; every group except Pad and Texture uses it.
constexpr PositionValues lfo2Rates { 0.19f, 0.3f, 0.41f, 0.52f, 0.63f, 0.74f };
// Rises by 0.013 per position.
constexpr PositionValues padLfo2Rates { 0.05f, 0.063f, 0.076f, 0.089f, 0.102f, 0.115f };
// Rises by 0.23 per position, from 0.11 to 1.26.
constexpr PositionValues textureLfo2Rates { 0.11f, 0.34f, 0.57f, 0.8f, 1.03f, 1.26f };
// Shared by all eight groups and rising by 0.6 per position, though LFO 3 is a route source only
// in the Texture group.
constexpr PositionValues lfo3Rates { 2.0f, 2.6f, 3.2f, 3.8f, 4.4f, 5.0f };
// Macro 2 reaches fold on even positions and phase modulation on odd ones.
constexpr PositionValues macro2Destinations { toAFold, toPM, toAFold, toPM, toAFold, toPM };

// The descriptions come in fold and phase-modulation pairs that follow macro2Destinations.
// addWorkshopPresets picks the first of a group's pair for even positions and the second for odd
// ones.
constexpr const char* holdFold = "Hold to hear frame travel. Macro 1: table position; Macro 2: fold. Wheel: phase distortion; pressure: FM.";
constexpr const char* holdPM = "Hold to hear frame travel. Macro 1: table position; Macro 2: phase modulation. Wheel: phase distortion; pressure: FM.";
constexpr const char* pluckFold = "Play separate notes; allow the tail to ring. Macro 1: table position; Macro 2: fold. Wheel: phase distortion; pressure: FM.";
constexpr const char* pluckPM = "Play separate notes; allow the tail to ring. Macro 1: table position; Macro 2: phase modulation. Wheel: phase distortion; pressure: FM.";
constexpr const char* leadFold = "Hold to hear frame travel. Overlap notes for legato glide. Macro 1: table position; Macro 2: fold. Wheel: phase distortion; pressure: FM.";
constexpr const char* leadPM = "Hold to hear frame travel. Overlap notes for legato glide. Macro 1: table position; Macro 2: phase modulation. Wheel: phase distortion; pressure: FM.";

// Ties a category to its group part, its two LFO-rate tables and its two descriptions. Everything
// it refers to is a namespace-scope constant, so the references and spans stay valid.
struct WorkshopGroup
{
    const char* category;
    std::span<const ParameterOverride> values;
    // A reference, so Pad and Texture can point at their own tables while the other groups share
    // lfoRates and lfo2Rates.
    const PositionValues& lfoRates;
    const PositionValues& lfo2Rates;
    const char* descriptionEven;
    const char* descriptionOdd;
};

// Order matters: workshopPresetOverrides picks entry k / 6, so group g serves rows 6g to 6g + 5.
// That block must match the name prefixes in workshopPresetRows.
const std::array<WorkshopGroup, kNumWorkshopGroups> workshopGroups { {
    { "Workshop / Morph", morphPart, lfoRates, lfo2Rates, holdFold, holdPM },
    { "Workshop / Fold", foldPart, lfoRates, lfo2Rates, holdFold, holdPM },
    { "Workshop / Pluck", pluckPart, lfoRates, lfo2Rates, pluckFold, pluckPM },
    { "Workshop / Bell", bellPart, lfoRates, lfo2Rates, pluckFold, pluckPM },
    { "Workshop / Lead", leadPart, lfoRates, lfo2Rates, leadFold, leadPM },
    { "Workshop / Pad", padPart, padLfoRates, padLfo2Rates, holdFold, holdPM },
    { "Workshop / Sequence", seqPart, lfoRates, lfo2Rates, holdFold, holdPM },
    { "Workshop / Texture", texturePart, lfoRates, textureLfo2Rates, holdFold, holdPM },
} };

// Each preset's own values.
constexpr P hollowCurrent[] { { aPD, -0.48f }, { bTune, 12.0f }, { pm, 0.45f } };
constexpr P reedTransit[] { { aAsym, 0.5f }, { aSync, 1.5f }, { bLevel, 0.16f }, { bTune, -12.0f } };
constexpr P pulseExcavator[] { { aFold, 0.65f }, { lfo1Clock, 4.0f }, { aSync, 1.2f } };
constexpr P amberChew[] { { fm, 0.75f }, { bTune, 7.0f }, { modDecay, 0.11f } };
// Own values replace group values outright: here aLevel 0.43 displaces the group's 0.7, and
// oscillators A and B are tuned 0.09 in opposite directions.
constexpr P splitFoundation[] { { aLevel, 0.43f }, { aTune, -0.09f }, { bTune, 0.09f }, { bLevel, 0.43f } };
constexpr P paperAnvil[] { { aFold, 1.6f }, { aSync, 1.15f } };
constexpr P brassKnuckle[] { { aFold, 0.9f }, { aPD, 0.55f }, { pm, 0.35f } };
constexpr P brokenSpring[] { { aFold, 2.8f }, { bTune, 19.0f }, { fm, 0.35f } };
constexpr P sawFoundry[] { { aSync, 2.7f }, { aFold, 0.5f }, { aBend, -0.55f } };
constexpr P throatHammer[] { { aAsym, -0.65f }, { aPD, 0.7f }, { fm, 0.22f } };
constexpr P serratedRubber[] { { aFold, 1.15f }, { pm, 1.3f }, { bTune, -12.0f } };
constexpr P bentBamboo[] { { decay, 0.22f }, { pm, 0.2f }, { bTune, 19.0f }, { aBend, 0.35f } };
constexpr P tinThread[] { { decay, 0.45f }, { fm, 1.15f }, { bTune, 12.0f } };
constexpr P glassNail[] { { decay, 0.75f }, { pm, 0.85f }, { bTune, 7.0f } };
constexpr P corkCircuit[] { { decay, 0.12f }, { aFold, 0.7f }, { aPD, 0.25f } };
constexpr P elasticPick[] { { decay, 0.14f }, { aSync, 2.1f }, { aPD, -0.4f } };
constexpr P copperDew[] { { decay, 1.1f }, { ring, 0.45f }, { bTune, 24.0f }, { bLevel, 0.08f } };
constexpr P porcelainOrbit[] { { decay, 1.6f }, { fm, 0.8f }, { bTune, 19.0f } };
constexpr P steelPetal[] { { decay, 2.3f }, { pm, 1.2f }, { bTune, 13.0f } };
constexpr P hollowLantern[] { { decay, 1.6f }, { ring, 0.62f }, { bTune, 7.0f }, { bLevel, 0.08f } };
constexpr P prismChime[] { { decay, 0.9f }, { fm, 1.8f }, { bTune, 24.0f } };
constexpr P clockworkPearl[] { { decay, 1.3f }, { aSync, 1.65f }, { aPD, 0.35f } };
constexpr P bronzeHalo[] { { decay, 2.7f }, { pm, 0.35f }, { bTune, -5.0f }, { bLevel, 0.2f } };
constexpr P silkRazor[] { { aSync, 1.8f }, { aPD, 0.2f } };
constexpr P cinderFlute[] { { pm, 0.35f }, { bTune, 12.0f }, { aAsym, 0.32f } };
constexpr P neonRibbon[] { { aFold, 0.8f }, { fm, 0.2f }, { bTune, 7.0f } };
constexpr P narrowHorizon[] { { glide, 0.025f }, { aSync, 2.5f }, { aBend, -0.25f } };
constexpr P linenNebula[] { { aLevel, 0.45f }, { attack, 1.2f }, { bLevel, 0.35f }, { bTune, 0.07f }, { aTune, -0.07f } };
constexpr P breathingPorcelain[] { { attack, 1.8f }, { fm, 0.18f }, { bTune, 7.0f } };
constexpr P hollowAurora[] { { attack, 1.2f }, { aPD, -0.25f }, { ring, 0.18f }, { bTune, -12.0f }, { bLevel, 0.15f } };
constexpr P solarGauze[] { { attack, 1.2f }, { aSync, 1.3f }, { bLevel, 0.22f }, { bTune, 7.0f } };
constexpr P distantKest[] { { attack, 1.6f }, { release, 3.6f }, { aFold, 0.35f }, { pm, 0.12f } };
// addWorkshopPresets reads a row's seqSteps to set the step table's period: 8 here, so the table
// repeats every 8 points.
constexpr P staircaseAlloy[] { { seqSteps, 8.0f }, { pm, 0.4f }, { bTune, 12.0f } };
constexpr P pulseMosaic[] { { seqSteps, 8.0f }, { seqClock, 7.0f }, { aFold, 0.75f } };
constexpr P hollowFootsteps[] { { seqSteps, 7.0f }, { aPD, 0.45f } };
constexpr P tinSwitchyard[] { { seqSteps, 8.0f }, { seqClock, 6.0f }, { fm, 0.8f }, { bTune, 19.0f } };
// Twelve steps: step-table point 13 samples the seed shape at 1 / 12, since 13 % 12 is 1.
constexpr P organDominoes[] { { seqSteps, 12.0f }, { bLevel, 0.2f }, { bTune, -12.0f } };
constexpr P rubberEscalator[] { { seqSteps, 5.0f }, { seqSmooth, 0.04f }, { aSync, 1.7f } };
constexpr P foilGarden[] { { fm, 2.1f }, { bTune, 13.0f } };
// Sets aLevel to 0 in place of the group's 0.7 and raises bLevel to 0.7.
constexpr P wirePollen[] { { aLevel, 0.0f }, { pm, 1.7f }, { bTune, -7.0f }, { route, 1.0f }, { bLevel, 0.7f } };
constexpr P ceramicStatic[] { { ring, 0.75f }, { bTune, 19.0f }, { aPD, 0.6f } };
constexpr P tidalMachine[] { { aSync, 3.1f }, { aFold, 0.65f } };
constexpr P foldingMirrors[] { { aFold, 2.2f }, { fm, 0.45f }, { bTune, 12.0f } };
// The only row that overrides sustain, turning the Texture group's 0.65 into 0.25, along with a
// much faster attack (0.02 in place of 0.35).
constexpr P spectralShards[] { { attack, 0.02f }, { decay, 0.6f }, { sustain, 0.25f }, { pm, 0.95f }, { ring, 0.4f }, { bTune, 5.0f } };

// Replaced rows use this empty span, so addUnlessOwn drops nothing and their list is the common,
// group and position parts alone.
constexpr std::span<const ParameterOverride> none {};
// Marks the replaced rows; addWorkshopPresets draws no shapes for them.
constexpr std::int32_t replaced = kReplacedWorkshopSeed;
} // namespace

// Row k sits at position k % 6 of group k / 6. A levelOffsetDb of 0 keeps the common gain of -20
// dB.
const std::array<WorkshopPresetRow, kNumWorkshopPresets> workshopPresetRows { {
    { "MORPH - Velvet Teeth", replaced, none, 0.0f },
    { "MORPH - Hollow Current", 8, hollowCurrent, 9.23056f },
    { "MORPH - Reed Transit", 1, reedTransit, 7.78058f },
    { "MORPH - Pulse Excavator", 5, pulseExcavator, 0.0f },
    { "MORPH - Amber Chew", 9, amberChew, 0.0f },
    { "MORPH - Split Foundation", 2, splitFoundation, 0.0f },
    { "FOLD - Paper Anvil", 6, paperAnvil, 0.0f },
    { "FOLD - Brass Knuckle", 7, brassKnuckle, 10.21081f },
    { "FOLD - Broken Spring", 1, brokenSpring, 0.0f },
    { "FOLD - Saw Foundry", 3, sawFoundry, 0.0f },
    { "FOLD - Throat Hammer", 8, throatHammer, 8.350461f },
    { "FOLD - Serrated Rubber", 4, serratedRubber, 0.0f },
    { "PLUCK - Bent Bamboo", 9, bentBamboo, 8.195154f },
    { "PLUCK - Tin Thread", 2, tinThread, 0.0f },
    { "PLUCK - Glass Nail", 5, glassNail, 8.72379f },
    { "PLUCK - Cork Circuit", 7, corkCircuit, 8.449947f },
    { "PLUCK - Elastic Pick", 8, elasticPick, 0.0f },
    { "PLUCK - Copper Dew", 0, copperDew, 10.73775f },
    { "BELL - Porcelain Orbit", 0, porcelainOrbit, 6.980692f },
    { "BELL - Steel Petal", 9, steelPetal, 9.003648f },
    { "BELL - Hollow Lantern", 1, hollowLantern, 0.0f },
    { "BELL - Prism Chime", 8, prismChime, 11.53246f },
    { "BELL - Clockwork Pearl", 6, clockworkPearl, 0.0f },
    { "BELL - Bronze Halo", 3, bronzeHalo, 0.0f },
    { "LEAD - Silk Razor", 2, silkRazor, 11.00113f },
    { "LEAD - Cinder Flute", 0, cinderFlute, 10.29413f },
    { "LEAD - Neon Ribbon", 5, neonRibbon, 7.17499f },
    { "LEAD - Singing Alloy", replaced, none, 0.0f },
    { "LEAD - Organ Kite", replaced, none, 0.0f },
    { "LEAD - Narrow Horizon", 7, narrowHorizon, 9.35183f },
    { "PAD - Linen Nebula", 0, linenNebula, 9.281672f },
    { "PAD - Opal Weather", replaced, none, 0.0f },
    { "PAD - Breathing Porcelain", 1, breathingPorcelain, 0.0f },
    { "PAD - Hollow Aurora", 9, hollowAurora, 0.0f },
    { "PAD - Solar Gauze", 3, solarGauze, 0.0f },
    { "PAD - Distant Kest", 2, distantKest, 7.912313f },
    { "SEQ - Staircase Alloy", 5, staircaseAlloy, 6.320011f },
    { "SEQ - Pulse Mosaic", 7, pulseMosaic, 7.495508f },
    { "SEQ - Hollow Footsteps", 6, hollowFootsteps, 0.0f },
    { "SEQ - Tin Switchyard", 4, tinSwitchyard, 4.397033f },
    { "SEQ - Organ Dominoes", 2, organDominoes, 5.793186f },
    { "SEQ - Rubber Escalator", 8, rubberEscalator, 10.12326f },
    { "TEXTURE - Foil Garden", 6, foilGarden, 8.06545f },
    { "TEXTURE - Wire Pollen", 8, wirePollen, 9.98206f },
    { "TEXTURE - Ceramic Static", 7, ceramicStatic, 12.86367f },
    { "TEXTURE - Tidal Machine", 1, tidalMachine, 0.0f },
    { "TEXTURE - Folding Mirrors", 3, foldingMirrors, 6.727793f },
    { "TEXTURE - Spectral Shards", 9, spectralShards, 0.0f },
} };

// Builds a fresh vector on each call; it owns copies of the pairs that the constant spans only
// point at.
std::vector<ParameterOverride> workshopPresetOverrides (int k)
{
    // k indexes both tables, so it must lie in 0 to 47; the check fires only in debug builds.
    jassert (k >= 0 && k < kNumWorkshopPresets);

    const auto& row = workshopPresetRows[static_cast<size_t> (k)];
    // For example, k = 14 (PLUCK - Glass Nail) gives group 2, Pluck, and j = 2.
    const auto& group = workshopGroups[static_cast<size_t> (k / kWorkshopGroupSize)];
    const auto j = static_cast<size_t> (k % kWorkshopGroupSize);

    // Continuing k = 14: lfoRate 1.3, lfo2Rate 0.41, lfo3Rate 3.2, and dst5 fold. That completes
    // route 5, whose source and depth come from the common part.
    const P positionPart[] { { lfoRate, group.lfoRates[j] }, { lfo2Rate, group.lfo2Rates[j] }, { lfo3Rate, lfo3Rates[j] }, { dst5, macro2Destinations[j] } };

    std::vector<ParameterOverride> overrides;
    // An upper bound; entries dropped for own values leave spare capacity.
    overrides.reserve (std::size (commonPart) + group.values.size() + std::size (positionPart) + row.ownValues.size());

    // Each pair is compared with every own value by parameter index; the three earlier parts are
    // not compared with one another.
    const auto addUnlessOwn = [&] (std::span<const ParameterOverride> part)
    {
        for (const auto& pair : part)
        {
            const bool ownValue = std::any_of (row.ownValues.begin(), row.ownValues.end(),
                                               [&] (const ParameterOverride& own) { return own.index == pair.index; });
            if (! ownValue)
                overrides.push_back (pair);
        }
    };

    addUnlessOwn (commonPart);
    addUnlessOwn (group.values);
    addUnlessOwn (positionPart);
    // Own values go last and unfiltered, so each takes the place of the entry it suppressed above.
    overrides.insert (overrides.end(), row.ownValues.begin(), row.ownValues.end());
    return overrides;
}

void addWorkshopPresets (FactoryPresetList& presets)
{
    // LFO t draws shape seed + 3t, modulo kBasicShapeCount; a seed of 8 asks for shapes 8, 11 and
    // 14 before the modulo.
    constexpr int lfoShapeStride = 3;

    for (int k = 0; k < kNumWorkshopPresets; ++k)
    {
        const auto& row = workshopPresetRows[static_cast<size_t> (k)];
        const auto& group = workshopGroups[static_cast<size_t> (k / kWorkshopGroupSize)];
        // The position's parity picks the description, matching macro2Destinations: even positions
        // describe fold, odd ones phase modulation.
        const bool oddPosition = (k % kWorkshopGroupSize) % 2 != 0;

        FactoryPreset preset;
        preset.category = group.category;
        preset.name = row.name;
        preset.description = oddPosition ? group.descriptionOdd : group.descriptionEven;
        // Two consecutive banks per preset: k = 5 plays bank 110 on A and 111 on B.
        preset.bankTypeA = kFirstWorkshopBankType + 2 * k;
        preset.bankTypeB = kFirstWorkshopBankType + 2 * k + 1;
        // Table types stay 0 for every LFO; the drawn custom tables below supply the shapes.
        preset.tableType1 = 0;
        preset.tableType2 = 0;
        preset.tableType3 = 0;

        const auto overrides = workshopPresetOverrides (k);
        preset.values = makePresetParameters (overrides);
        // Added after the override list is built, on top of the common -20 dB, since no row sets
        // gain itself. Hollow Current, for example, ends at about -10.77 dB.
        preset.values[param::gain] += row.levelOffsetDb;

        // Set for every row, replaced ones included, though only rows with a real seed have their
        // tables drawn below.
        preset.hasCustomTables = true;
        preset.hasStepTable = true;

        // Replaced rows skip drawing but still keep their slot in the list.
        if (row.seed != kReplacedWorkshopSeed)
        {
            for (int t = 0; t < FactoryPreset::kNumLfos; ++t)
            {
                const auto shape = (row.seed + lfoShapeStride * t) % kBasicShapeCount;

                // Point i samples the shape at phase i / kTableSize, so the table covers one cycle
                // from 0 up to, but not including, 1.
                for (int i = 0; i < FactoryPreset::kTableSize; ++i)
                    preset.customTables[static_cast<size_t> (t)][static_cast<size_t> (i)]
                        = basicShape (shape, static_cast<double> (i) / FactoryPreset::kTableSize, true);
            }

            // The seed shape once per sequencer step, repeating with the sequence length.
            const int steps = std::max (1, static_cast<int> (preset.values[param::seqSteps]));

            // seqSteps is read from the finished values, so a row's own count wins over the
            // default, and max keeps the divisor at least 1. With 8 steps, point 10 samples phase
            // 2 / 8 = 0.25.
            for (int i = 0; i < FactoryPreset::kTableSize; ++i)
                preset.stepTable[static_cast<size_t> (i)]
                    = basicShape (row.seed, static_cast<double> (i % steps) / static_cast<double> (steps), true);
        }

        // Appended whether or not its shapes were drawn, so list positions follow k.
        presets.push_back (preset);
    }
}
