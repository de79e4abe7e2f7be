/*
 * Tests reviseFactoryPresets and the factoryRevisions data it applies. For each replaced factory
 * index, cases restates the parameter groups and one-based routes the entry may touch, along with
 * its description. allowedParameters turns that into a set of parameter indices. The data tests
 * check entries against the catalogue and the five given lists, along with their ordering and
 * groups. They also check that descriptions are backed by routes that act. The fixture builds a
 * marked list once as before and a revised copy once as after. Comparing the two shows what was
 * replaced, what was kept and how the level pass applies.
 */
#include "library/FactoryRevisions.h"

#include "engine/generators/ShapeGenerators.h"
#include "engine/routing/ModulationDestinations.h"
#include "engine/routing/RouteFields.h"
#include "library/FactoryCatalogue.h"
#include "library/FactoryOutputGain.h"
#include "library/MotionPresets.h"
#include "library/SharedBreakpoints.h"
#include "support/ContourCompare.h"
#include "support/ExpectedAssertions.h"
#include "support/FactoryPresetChecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <memory>
#include <numbers>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace
{
using kest::test::expectNoIndexTwice;
using kest::test::expectSameOverrides;
using kest::test::expectValuesInRange;

// The parameter groups an entry may change besides "gain".
enum Group : std::uint32_t
{
    // Each group is a single bit, so an entry combines groups with | and allowedParameters tests
    // them with &.
    oscA = 1u << 0,
    oscB = 1u << 1,
    phaseModulation = 1u << 2,
    linearFm = 1u << 3,
    ringGroup = 1u << 4,
    subGroup = 1u << 5,
    noiseGroup = 1u << 6,
    ampEnvelope = 1u << 7,
    modEnvelope = 1u << 8,
    modEnvelope2 = 1u << 9,
    lfoRates = 1u << 10,
    lfoClocks = 1u << 11,
    lfoPlayback = 1u << 12,
    voiceModeGroup = 1u << 13,
    sequencerGroup = 1u << 14,
    unison = 1u << 15,
    oscC = 1u << 16,
    oscD = 1u << 17,
    oscE = 1u << 18,
    oscF = 1u << 19,
    cfDestinations = 1u << 20,
    interaction = 1u << 21,
    interactionDestinations = 1u << 22,
    curves = 1u << 23,
    envelopeLoops = 1u << 24,
};

// An inclusive run of parameter indices from first to last that belongs to one group.
struct GroupRange
{
    Group group;
    int first;
    int last;
};

// A group may own several runs; lfoRates and sequencerGroup each appear twice. The ranges rely on
// each run being contiguous in param order.
const GroupRange groupRanges[] {
    { oscA, param::aScan, param::aLevel },
    { oscB, param::bScan, param::bLevel },
    { phaseModulation, param::route, param::pm },
    { linearFm, param::fm, param::fm },
    { ringGroup, param::ring, param::ring },
    { subGroup, param::sub, param::sub },
    { noiseGroup, param::noise, param::noise },
    { ampEnvelope, param::attack, param::release },
    { modEnvelope, param::modAttack, param::modRelease },
    { modEnvelope2, param::mod2Attack, param::mod2Release },
    { lfoRates, param::lfoRate, param::lfoRate },
    { lfoRates, param::lfo2Rate, param::lfo3Rate },
    { lfoClocks, param::lfo1Clock, param::lfo3Clock },
    { lfoPlayback, param::lfo1Mode, param::lfo3Phase },
    { voiceModeGroup, param::voiceMode, param::glide },
    { sequencerGroup, param::seqSteps, param::seqMode },
    { sequencerGroup, param::seqDirection, param::seqTie32 },
    { unison, param::unisonVoices, param::unisonSpread },
    { oscC, param::cScan, param::cEnabled },
    { oscD, param::dScan, param::dEnabled },
    { oscE, param::eScan, param::eEnabled },
    { oscF, param::fScan, param::fEnabled },
    { cfDestinations, param::extDst1, param::extDst12 },
    { interaction, param::aModSource, param::bExtraFM },
    { interactionDestinations, param::depthDst1, param::depthDst12 },
    { curves, param::env1AttackCurve, param::ampReleaseCurve },
    { envelopeLoops, param::env1Loop, param::env2LoopEnd },
};

// One revision entry as the catalogue describes it: the groups and routes (1 to 12) it may
// change, and its description.
struct RevisionCase
{
    std::int32_t factoryIndex;
    std::uint32_t groups;
    // Routes are one-based here; allowedParameters subtracts one before calling
    // routeFieldParameter.
    std::vector<int> routes;
    const char* description;
};

// Entries follow the same order as factoryRevisions, which the first data test checks position by
// position.
const RevisionCase cases[] {
    { 24, oscA | oscB | subGroup | ampEnvelope | lfoRates, { 1, 2, 5, 6 },
      "Slow hollow bass breathing against a stable sine octave. Macro 1 adds edge; Macro 2 brings up the lower voice." },
    { 25, oscA | oscB | phaseModulation | ampEnvelope | modEnvelope, { 1, 2, 5, 6 },
      "Short struck-metal bass with a falling modulation index. Macro 1 adds ring colour; Macro 2 bends the strike." },
    { 28, oscA | oscB | phaseModulation | ampEnvelope | modEnvelope, { 1, 2, 5, 6 },
      "Compact two-reed lead with an envelope-driven brass entrance. Macro 1 adds sync bite; Macro 2 blends the pulse reed." },
    { 34, oscA | oscB | ringGroup | ampEnvelope | lfoRates, { 1, 2, 5, 6 },
      "Octave reed lead with a gently beating upper voice and ring attack. Macro 1 adds nasal tone; Macro 2 opens the octave." },
    { 41, oscA | oscB | phaseModulation | ampEnvelope | modEnvelope, { 1, 2, 5, 6 },
      "Dry velocity-sensitive mallet with a brief wooden click. Macro 1 hardens the mallet; Macro 2 adds harmonics." },
    { 47, oscA | oscB | ampEnvelope, { 1, 2, 5, 6 },
      "Clean organ with a separate fifth register and no repeating timbral sweep. Macro 1 pulls the fifth drawbar; Macro 2 rounds the wave." },
    { 58, oscA | oscB | phaseModulation | ampEnvelope | modEnvelope | lfoRates, { 1, 2, 5, 6 },
      "Slow low fundamental beneath a distant harmonic canopy. Macro 1 reveals the upper layer; Macro 2 brightens the body." },
    { 112, oscA | subGroup | ampEnvelope | lfoClocks, { 1, 2, 3, 4 },
      "Offbeat pulse bass with held steps and a stable sub. Macro 1 changes vowel colour; Macro 2 adds grit." },
    { 119, oscA | ampEnvelope | modEnvelope2 | oscC | cfDestinations | interaction | interactionDestinations | envelopeLoops, { 1, 2, 3, 4 },
      "Bowed folded bass driven by a looping modulation envelope. Macro 1 adds abrasion; Macro 2 moves the modulator ratio." },
    { 128, oscA | ampEnvelope | lfoClocks | oscC | interaction | interactionDestinations, { 1, 2, 3, 4, 5 },
      "A question-and-answer contour travels through vowel frames and FM. Macro 1 narrows the vowel; Macro 2 adds rasp." },
    { 145, oscA | oscB | linearFm | ampEnvelope | modEnvelope | curves, { 1, 2, 3, 4 },
      "A clean tuning-fork body under a short FM strike. Macro 1 hardens the hammer; Macro 2 moves toward an inharmonic ratio." },
    { 161, oscA | oscB | ringGroup | ampEnvelope | modEnvelope, { 1, 2, 3, 4 },
      "Short ring-modulated relay knock with a small pitch snap. Macro 1 changes the ring interval; Macro 2 distorts the body." },
    { 167, oscA | oscB | ringGroup | ampEnvelope | lfoRates, { 1, 2, 3, 4 },
      "Sparse dual-sine interval with key-tracked ring colour. Macro 1 turns the interval metallic; Macro 2 changes the blend." },
    { 205, oscA | noiseGroup | ampEnvelope | modEnvelope | curves, { 1, 2, 3, 4 },
      "A soft noise brush with only a trace of pitched body. Macro 1 introduces the tonal layer; Macro 2 roughens that layer." },
    { 215, oscA | ampEnvelope | lfoRates | unison | oscC | oscD | cfDestinations, { 1, 2, 3, 4 },
      "A quiet three-part additive drone with slowly changing upper partials. Macro 1 reveals upper harmonics; Macro 2 gives the foundation a reed edge." },
    { 218, oscA | ampEnvelope | modEnvelope | oscC | cfDestinations | interaction | interactionDestinations | envelopeLoops, { 1, 2, 3, 4 },
      "Slow envelope loops fracture an odd-harmonic drone. Macro 1 adds unstable metal; Macro 2 folds the carrier." },
    { 225, oscA | ampEnvelope | sequencerGroup, { 1, 2, 3, 4 },
      "Five-note pendulum phrase with swing and a quiet root below. Macro 1 changes tone; Macro 2 adds the root." },
    { 252, oscA | ampEnvelope | lfoClocks | sequencerGroup, { 1, 2, 3, 4, 5 },
      "Independent sixteenth and triplet motion over a reverse five-step timbre cycle. Macro 1 adds crackle; Macro 2 adds metallic pitch colour." },
    { 302, oscA | subGroup | ampEnvelope | modEnvelope | oscC | interaction | interactionDestinations, { 1, 2, 3, 4, 5, 6, 7 },
      "Percussive table strike replaces the constant sweep. Macro 1 makes the hit metallic; Macro 2 selects a different frame. Wheel opens an upper layer; pressure adds presence." },
    { 329, oscA | oscB | ampEnvelope | lfoRates | voiceModeGroup | oscC | interaction | interactionDestinations, { 1, 2, 3, 4, 5, 6, 7 },
      "Legato reed duet with a separately modulated octave. Macro 1 gives the octave a metal edge; Macro 2 opens its level. Wheel opens an upper layer; pressure adds presence." },
    { 330, oscA | ampEnvelope | oscC | oscD | oscE | cfDestinations, { 1, 2, 3, 4, 5, 6 },
      "Four-register organ lead with velocity-controlled octave and restrained high keys. Macro 1 pulls out the fifth; Macro 2 morphs the main drawbar. Wheel opens an upper layer; pressure adds presence." },
    { 333, oscA | oscB | ampEnvelope | lfoRates | modEnvelope2 | unison | envelopeLoops, { 1, 2, 3, 4, 5, 6, 7 },
      "Slow looping envelope opens the upper layer while the lower table remains steady. Macro 1 changes the cloud layer; Macro 2 adds grain. Wheel opens an upper layer; pressure adds presence." },
    { 359, oscA | subGroup | ampEnvelope | modEnvelope | oscC | cfDestinations | interaction | interactionDestinations, { 1, 2, 3, 4 },
      "Compact sub-supported bass with a falling sub-octave FM knock. Macro 1 opens the growl; Macro 2 changes the modulator ratio." },
    { 360, oscA | ampEnvelope | modEnvelope2 | oscC | cfDestinations | interaction | interactionDestinations | curves, { 1, 2, 3, 4 },
      "A dry metal rivet strike with short extra-oscillator FM. Macro 1 adds ring-like sidebands; Macro 2 changes the metal size." },
    { 365, oscA | ampEnvelope | modEnvelope | modEnvelope2 | oscC | oscD | cfDestinations | interaction | interactionDestinations | envelopeLoops, { 1, 2, 3, 4 },
      "Bell body and a looping upper partial create a struck glass pendulum. Macro 1 changes the bell ratio; Macro 2 reveals the moving partial." },
    { 366, oscA | ampEnvelope | lfoRates | unison | oscC | oscD | oscE | oscF | cfDestinations | interaction | interactionDestinations, { 1, 2, 3, 4, 5 },
      "A soft open-fifth oscillator choir with sparse independent level motion. Macro 1 brightens the octave; Macro 2 introduces interaction." },
    { 367, oscA | ampEnvelope | lfoRates | oscC | oscD | cfDestinations | interaction | interactionDestinations, { 1, 2, 3, 4, 5 },
      "Long decaying inharmonic gears with note-held variation and a separate ticking partial. Macro 1 adds scrape; Macro 2 retunes the ticking gear." },
    { 371, oscA | subGroup | ampEnvelope | lfoClocks | unison, { 1, 2, 3, 4 },
      "Detuned pulse bass with asymmetric held accents. Macro 1 adds teeth; Macro 2 sharpens sync." },
    { 373, oscA | subGroup | ampEnvelope | sequencerGroup | oscC | cfDestinations, { 1, 2, 3, 4 },
      "Stable sub under a seven-step upper-voice pattern with one probabilistic accent. Macro 1 dirties the upper voice; Macro 2 changes its vowel." },
    { 375, oscA | oscB | ampEnvelope | modEnvelope | voiceModeGroup | curves, { 1, 2, 3, 4, 5 },
      "Legato bowed bass with a delayed phase-distortion bloom and pressure expression. Macro 1 adds bow edge; Macro 2 adds body." },
    { 376, oscA | oscB | phaseModulation | noiseGroup | ampEnvelope | modEnvelope | lfoRates, { 1, 2, 3, 4, 5 },
      "Breathy near-sine lead with a restrained vibrato and delayed overtone bloom. Macro 1 overblows the tone; Macro 2 adds reed harmonics." },
    { 377, oscA | ampEnvelope | lfoRates | voiceModeGroup | lfoPlayback | oscC | cfDestinations, { 1, 2, 3, 4, 5 },
      "One-shot pitch hook above a plucked upper partial. Macro 1 bends the reed; Macro 2 changes the upper interval." },
    { 385, oscA | oscB | ampEnvelope | lfoRates | unison | oscC | cfDestinations, { 1, 2, 3, 4, 5 },
      "A soft wide additive pad with independently drifting upper windows. Macro 1 opens the octave spectrum; Macro 2 admits the fifth." },
};

// The parameters an entry may change: its groups, the source, destination and depth of its
// routes, and "gain".
std::set<int> allowedParameters (const RevisionCase& c)
{
    // gain is always allowed, since every entry sets it (checked later to be -18).
    std::set<int> allowed { param::gain };

    for (const auto& range : groupRanges)
        if ((c.groups & range.group) != 0)
            for (int i = range.first; i <= range.last; ++i)
                allowed.insert (i);

    // Only the source, destination and depth of each listed route are allowed. Other route fields,
    // such as mute, stay outside the set.
    for (const auto route : c.routes)
        for (const auto field : { RouteField::source, RouteField::destination, RouteField::depth })
            allowed.insert (routeFieldParameter (route - 1, field));

    return allowed;
}

// Linear search over factoryRevisions. On a missing index it records a non-fatal failure and
// returns the first entry, so the calling test keeps running.
const FactoryRevision& revisionOf (std::int32_t factoryIndex)
{
    for (const auto& revision : factoryRevisions)
        if (revision.factoryIndex == factoryIndex)
            return revision;

    ADD_FAILURE() << "no revision entry for " << factoryIndex;
    return factoryRevisions.front();
}

std::size_t positionOfIndex (std::int32_t factoryIndex)
{
    return static_cast<std::size_t> (listPositionOfFactoryIndex (factoryIndex));
}

float defaultOf (int parameter)
{
    return parameterTable[static_cast<std::size_t> (parameter)].defaultValue;
}

// The catalogue's own five lists.
const ParameterOverride deepBreather[] {
    { param::aScan, 0.12f }, { param::aLevel, 0.55f }, { param::bTune, -12.0f }, { param::bLevel, 0.17f }, { param::sub, 0.06f },
    { param::attack, 0.12f }, { param::decay, 0.6f }, { param::sustain, 0.7f }, { param::release, 0.22f }, { param::lfoRate, 0.19f },
    { param::dst1, 5.0f }, { param::depth1, 0.19f }, { param::dst2, 0.0f }, { param::depth2, 0.2f }, { param::gain, -18.0f },
    { param::src5, 11.0f }, { param::dst5, 4.0f }, { param::depth5, 0.12f }, { param::src6, 12.0f }, { param::dst6, 18.0f }, { param::depth6, 0.25f },
};

const ParameterOverride wireBow[] {
    { param::aScan, 0.23f }, { param::aFold, 0.55f }, { param::aLevel, 0.55f }, { param::attack, 0.32f }, { param::decay, 0.8f },
    { param::sustain, 0.75f }, { param::release, 0.4f }, { param::src1, 14.0f }, { param::depth1, 0.06f }, { param::src2, 3.0f },
    { param::dst2, 4.0f }, { param::depth2, 0.05f }, { param::src3, 11.0f }, { param::depth3, 0.12f }, { param::src4, 12.0f },
    { param::depth4, 0.25f }, { param::gain, -18.0f }, { param::mod2Attack, 0.17f }, { param::mod2Decay, 0.31f }, { param::mod2Sustain, 0.2f },
    { param::cScan, 0.02f }, { param::cTune, 12.0f }, { param::cLevel, 0.0f }, { param::cEnabled, 1.0f }, { param::extDst4, 7.0f },
    { param::aModSource, 1.0f }, { param::aExtraPM, 0.1f }, { param::depthDst1, 1.0f }, { param::depthDst3, 1.0f }, { param::env2Loop, 1.0f },
};

const ParameterOverride fiveStones[] {
    { param::aScan, 0.25f }, { param::aLevel, 0.45f }, { param::attack, 0.01f }, { param::decay, 0.2f }, { param::sustain, 0.85f },
    { param::release, 0.12f }, { param::src1, 13.0f }, { param::dst1, 15.0f }, { param::depth1, 0.25f }, { param::src2, 13.0f },
    { param::dst2, 0.0f }, { param::depth2, 0.18f }, { param::src3, 11.0f }, { param::dst3, 5.0f }, { param::depth3, 0.25f },
    { param::src4, 12.0f }, { param::dst4, 18.0f }, { param::depth4, 0.2f }, { param::gain, -18.0f }, { param::seqSteps, 5.0f },
    { param::seqClock, 5.0f }, { param::seqSmooth, 0.018f }, { param::seqQuant, 1.0f }, { param::seqDirection, 2.0f }, { param::seqSwing, 0.18f },
};

const ParameterOverride openCircuit[] {
    { param::aScan, 0.1f }, { param::aLevel, 0.35f }, { param::attack, 0.85f }, { param::decay, 1.8f }, { param::sustain, 0.65f },
    { param::release, 2.1f }, { param::lfoRate, 0.09f }, { param::depth1, 0.06f }, { param::src2, 5.0f }, { param::dst2, 0.0f },
    { param::depth2, 0.04f }, { param::src3, 3.0f }, { param::depth3, 0.02f }, { param::src4, 11.0f }, { param::depth4, 0.35f },
    { param::gain, -18.0f }, { param::lfo2Rate, 0.13f }, { param::src5, 12.0f }, { param::depth5, 0.13f }, { param::unisonVoices, 1.0f },
    { param::unisonDetune, 3.0f }, { param::unisonSpread, 0.4f }, { param::cScan, 0.16f }, { param::cTune, 7.0f }, { param::cLevel, 0.13f },
    { param::cEnabled, 1.0f }, { param::dScan, 0.08f }, { param::dTune, 12.0f }, { param::dLevel, 0.12f }, { param::dEnabled, 1.0f },
    { param::eScan, 0.0f }, { param::eTune, 19.0f }, { param::eLevel, 0.06f }, { param::eEnabled, 1.0f }, { param::fTune, 24.0f },
    { param::fLevel, 0.0f }, { param::fEnabled, 1.0f }, { param::extDst1, 8.0f }, { param::extDst2, 24.0f }, { param::extDst4, 9.0f },
    { param::aModSource, 4.0f }, { param::aExtraPM, 0.07f }, { param::depthDst3, 1.0f }, { param::depthDst5, 1.0f },
};

const ParameterOverride switchback[] {
    { param::aScan, 0.4f }, { param::aPD, 0.15f }, { param::aLevel, 0.46f }, { param::attack, 0.004f }, { param::decay, 0.4f },
    { param::sustain, 0.65f }, { param::lfoRate, 1.2f }, { param::dst1, 15.0f }, { param::depth1, 0.025f }, { param::src2, 14.0f },
    { param::dst2, 0.0f }, { param::depth2, 0.14f }, { param::src3, 3.0f }, { param::dst3, 5.0f }, { param::depth3, 0.08f },
    { param::src4, 11.0f }, { param::dst4, 1.0f }, { param::depth4, 0.22f }, { param::gain, -18.0f }, { param::src5, 12.0f },
    { param::depth5, 0.1041667f }, { param::voiceMode, 1.0f }, { param::glide, 0.045f }, { param::lfo1Mode, 3.0f }, { param::cScan, 0.2f },
    { param::cTune, 19.0f }, { param::cLevel, 0.12f }, { param::cEnabled, 1.0f }, { param::extDst2, 8.0f }, { param::extDst5, 7.0f },
};

// Pairs a factory index with the exact override list its revision must hold; the span views one of
// the arrays above.
struct GivenList
{
    std::int32_t factoryIndex;
    std::span<const ParameterOverride> overrides;
};

const GivenList givenLists[] { { 24, deepBreather }, { 119, wireBow }, { 225, fiveStones }, { 366, openCircuit }, { 377, switchback } };

// A route acts for a source when three things hold: its source field equals that source's number,
// its depth is nonzero of either sign, and its mute field is below 1. A matching route with depth
// -0.2 acts; the same route with mute 1 does not.
bool routeActs (const PresetParameters& values, int route, ModulationSource source)
{
    const auto field = [&] (RouteField f) { return values[static_cast<std::size_t> (routeFieldParameter (route, f))]; };
    return static_cast<int> (field (RouteField::source)) == static_cast<int> (source) && std::abs (field (RouteField::depth)) > 0.0f
        && field (RouteField::mute) < 1.0f;
}

// Scans routes 0 to kRouteCount - 1 and stops at the first one that acts.
bool anyRouteActs (const PresetParameters& values, ModulationSource source)
{
    for (int route = 0; route < kRouteCount; ++route)
        if (routeActs (values, route, source))
            return true;

    return false;
}

// The names the list held before: each record names its own position.
const std::vector<std::string>& markerNames()
{
    // The names are built once into a static vector, so the c_str pointers stored in records stay
    // valid for the whole run. The vector holds kPresetsAfterMotion + 1 names, enough for
    // markedList(kPresetsAfterMotion + 1).
    static const std::vector<std::string> names = []
    {
        std::vector<std::string> result;
        for (std::size_t position = 0; position <= kPresetsAfterMotion; ++position)
            result.push_back ("record at " + std::to_string (position));
        return result;
    }();

    return names;
}

// Gives each position its own level, 0.05 apart. Position 3 gives -30 + 0.15 = -29.85, so a level
// kept, moved or replaced shows up.
float markerGain (std::size_t position)
{
    return -30.0f + 0.05f * static_cast<float> (position);
}

// A list of marked records: names and levels by position, a changed parameter, a table type,
// a description and, from the interaction presets on, an LFO contour, so that what the
// revision replaces and what it keeps can both be seen.
FactoryPresetList markedList (std::size_t size)
{
    // Default-constructed records are then marked one by one.
    FactoryPresetList presets (size);

    for (std::size_t position = 0; position < size; ++position)
    {
        auto& preset = presets[position];
        // Points into the static names, which outlive every list built here.
        preset.name = markerNames()[position].c_str();
        preset.category = "marked";
        preset.description = "marked record";
        // bankTypeA holds the position, another per-record marker a replacement must overwrite.
        preset.bankTypeA = static_cast<std::int32_t> (position);
        preset.tableType1 = 5;
        preset.tableType3 = 2;
        preset.extraBankTypes = { 3, 0, 0, 12 };
        // The aFold and route 9 pairs are the changed parameters. A kept record must still show
        // them, and a replaced record must have them at defaults unless its own list sets them.
        preset.values = makePresetParameters ({ { param::aFold, 2.5f }, { param::src9, 11.0f }, { param::depth9, 0.2f } });
        preset.values[param::gain] = markerGain (position);

        // Only records from kFirstInteractionPreset on get contours, in slots 0 and 1.
        if (position >= kFirstInteractionPreset)
        {
            preset.contours[0] = copyBreakpointsShared (makeMotionContour (1));
            preset.contours[1] = copyBreakpointsShared (makeMotionContour (2));
        }
    }

    return presets;
}

class FactoryRevisionsTest : public ::testing::Test
{
protected:
    // Built once in a function-local static and shared by every fixture test; none of them modify
    // it.
    static const FactoryPresetList& before()
    {
        static const FactoryPresetList list = markedList (kPresetsAfterMotion);
        return list;
    }

    static const FactoryPresetList& after()
    {
        // Copies before and revises the copy, so both lists stay available for comparison. It is
        // also built only once.
        static const FactoryPresetList list = []
        {
            auto presets = before();
            reviseFactoryPresets (presets);
            return presets;
        }();

        return list;
    }

    // at() checks bounds, so an index mapping outside the list throws instead of reading past the
    // end.
    static const FactoryPreset& revised (std::int32_t factoryIndex) { return after().at (positionOfIndex (factoryIndex)); }
};
} // namespace

TEST (FactoryRevisionData, OneEntryPerReplacedIndexNamedAsTheCatalogue)
{
    // Counts must agree before the entries are compared pair by pair below.
    ASSERT_EQ (std::size (cases), factoryRevisions.size());

    for (std::size_t i = 0; i < factoryRevisions.size(); ++i)
    {
        const auto& revision = factoryRevisions[i];
        SCOPED_TRACE (revision.factoryIndex);

        EXPECT_EQ (revision.factoryIndex, cases[i].factoryIndex);
        // factoryCatalogue is indexed by factory index, with the built-in rows included.
        EXPECT_STREQ (revision.name, factoryCatalogue[static_cast<std::size_t> (revision.factoryIndex)].name);
        EXPECT_STREQ (revision.description, cases[i].description);
        EXPECT_NE (std::string (revision.category), "");
        // Each revised index must fall inside the list that reviseFactoryPresets works on.
        EXPECT_LT (listPositionOfFactoryIndex (revision.factoryIndex), static_cast<std::int32_t> (kPresetsAfterMotion));
    }

    EXPECT_STREQ (revisionOf (24).name, "Deep Breather");
    EXPECT_STREQ (revisionOf (24).category, "Bass / Motion");
    EXPECT_STREQ (revisionOf (112).category, "Expansion / Pulse");
    EXPECT_STREQ (revisionOf (302).name, "MORPH - Thumbscrew");
    EXPECT_STREQ (revisionOf (333).category, "Workshop / Pads");
    EXPECT_STREQ (revisionOf (385).name, "MOTION - High Windows");
}

TEST (FactoryRevisionData, TheFiveGivenListsExactly)
{
    for (const auto& given : givenLists)
    {
        SCOPED_TRACE (given.factoryIndex);
        expectSameOverrides (revisionOf (given.factoryIndex).overrides, given.overrides);
    }
}

TEST (FactoryRevisionData, EveryListKeepsToItsGroupsInAscendingOrder)
{
    for (const auto& c : cases)
    {
        const auto& revision = revisionOf (c.factoryIndex);
        SCOPED_TRACE (revision.name);
        const auto allowed = allowedParameters (c);
        const auto overrides = revision.overrides;

        // Each list must hold between 19 and 44 overrides.
        EXPECT_GE (overrides.size(), 19u);
        EXPECT_LE (overrides.size(), 44u);
        expectNoIndexTwice (overrides);

        for (std::size_t i = 0; i < overrides.size(); ++i)
        {
            const auto index = overrides[i].index;
            ASSERT_TRUE (index >= 0 && index < kNumParameters) << index;
            EXPECT_TRUE (allowed.contains (index)) << parameterTable[static_cast<std::size_t> (index)].id << " outside the entry's groups";
            // Each index must be strictly greater than the one before, so the list is ascending
            // with no repeats.
            if (i > 0)
            {
                EXPECT_GT (index, overrides[i - 1].index) << parameterTable[static_cast<std::size_t> (index)].id << " out of order";
            }
        }

        // Every entry sets gain to -18; the level pass replaces it later.
        const auto gainPair = std::find_if (overrides.begin(), overrides.end(), [] (const ParameterOverride& p) { return p.index == param::gain; });
        ASSERT_NE (gainPair, overrides.end());
        EXPECT_EQ (gainPair->value, -18.0f);

        // The complete preset built from the entry must also keep every value in range.
        expectValuesInRange (makeRevisedPreset (revision));
    }
}

TEST (FactoryRevisionData, EveryEntryWiresWhatItsDescriptionPromises)
{
    for (const auto& revision : factoryRevisions)
    {
        SCOPED_TRACE (revision.name);
        // The entry's overrides laid over the parameter defaults.
        const auto values = makePresetParameters (revision.overrides);
        const std::string description = revision.description;

        EXPECT_TRUE (anyRouteActs (values, ModulationSource::macro1));
        EXPECT_TRUE (anyRouteActs (values, ModulationSource::macro2));

        // find is case-sensitive: it searches for "Wheel" with a capital and "pressure" in lower
        // case, as the descriptions spell them.
        if (description.find ("Wheel") != std::string::npos)
        {
            EXPECT_TRUE (anyRouteActs (values, ModulationSource::modWheel));
        }

        if (description.find ("pressure") != std::string::npos)
        {
            EXPECT_TRUE (anyRouteActs (values, ModulationSource::pressure));
        }

        // An entry with steps needs an acting sequencer route. An entry with a first contour needs
        // an acting LFO 1 route.
        if (revision.steps.steps.size() > 0)
        {
            EXPECT_TRUE (anyRouteActs (values, ModulationSource::sequencer));
        }

        if (revision.firstContour.size() > 0)
        {
            EXPECT_TRUE (anyRouteActs (values, ModulationSource::lfo1));
        }

        // An extra oscillator switched on is heard or modulates A or B.
        struct ExtraOscillator
        {
            // enabled and level are parameter indices. modSourceNumber is the value aModSource or
            // bModSource takes when this oscillator modulates A or B.
            int enabled;
            int level;
            int modSourceNumber;
        };

        const ExtraOscillator extraOscillators[] { { param::cEnabled, param::cLevel, 1 }, { param::dEnabled, param::dLevel, 2 },
                                                   { param::eEnabled, param::eLevel, 3 }, { param::fEnabled, param::fLevel, 4 } };

        for (const auto [enabled, level, number] : extraOscillators)
        {
            // An oscillator whose enabled value is below 0.5 counts as off and is skipped.
            if (values[static_cast<std::size_t> (enabled)] < 0.5f)
                continue;

            const bool modulates = static_cast<int> (values[param::aModSource]) == number || static_cast<int> (values[param::bModSource]) == number;
            bool levelRouted = false;
            // A route drives the level when two things hold. Its cfDestination field must equal
            // the level's destination position minus kFirstExtraOscillatorPosition, plus one, and
            // its depth must be positive. A level at exactly kFirstExtraOscillatorPosition matches
            // a field value of 1.
            for (int route = 0; route < kRouteCount; ++route)
                levelRouted = levelRouted
                           || (static_cast<int> (values[static_cast<std::size_t> (routeFieldParameter (route, RouteField::cfDestination))])
                                   == modulationDestinationPosition (level) - kFirstExtraOscillatorPosition + 1
                               && values[static_cast<std::size_t> (routeFieldParameter (route, RouteField::depth))] > 0.0f);

            // An enabled oscillator passes if it is heard through its own level, modulates A or B,
            // or has its level driven by a route.
            EXPECT_TRUE (values[static_cast<std::size_t> (level)] > 0.0f || modulates || levelRouted)
                << parameterTable[static_cast<std::size_t> (enabled)].id << " switched on for nothing";
        }
    }

    // Two of the characters in figures: the pitch phrase and the short ring-modulated knock.
    const auto fiveStonesValues = makePresetParameters (revisionOf (225).overrides);
    EXPECT_EQ (fiveStonesValues[param::src1], 13.0f);
    // Destination fields hold a modulation destination position, so this compares against aTune's
    // position, not its parameter index.
    EXPECT_EQ (fiveStonesValues[param::dst1], static_cast<float> (modulationDestinationPosition (param::aTune)));
    EXPECT_EQ (fiveStonesValues[param::seqSteps], 5.0f);

    const auto relayValues = makePresetParameters (revisionOf (161).overrides);
    EXPECT_EQ (relayValues[param::sustain], 0.0f);
    // A short knock: zero sustain, decay plus release of at most 0.25, and ring of at least 0.5.
    EXPECT_LE (relayValues[param::decay] + relayValues[param::release], 0.25f);
    EXPECT_GE (relayValues[param::ring], 0.5f);
}

TEST_F (FactoryRevisionsTest, ReplacesEachEntryWhole)
{
    // The revision must keep the list size unchanged.
    ASSERT_EQ (after().size(), kPresetsAfterMotion);

    for (const auto& c : cases)
    {
        const auto& revision = revisionOf (c.factoryIndex);
        const auto& preset = revised (c.factoryIndex);
        SCOPED_TRACE (revision.name);

        EXPECT_STREQ (preset.name, factoryCatalogue[static_cast<std::size_t> (c.factoryIndex)].name);
        EXPECT_STREQ (preset.description, c.description);
        EXPECT_STREQ (preset.category, revision.category);
        EXPECT_EQ (preset.bankTypeA, revision.bankTypeA);
        EXPECT_EQ (preset.bankTypeB, revision.bankTypeB);
        EXPECT_TRUE (preset.hasCustomTables);
        EXPECT_TRUE (preset.hasStepTable);
        // Replaced records take table types 0, -1 and -1 and empty extra bank types. The marked
        // record had 5, 2 and {3, 0, 0, 12}, so none of those values may survive.
        EXPECT_EQ (preset.tableType1, 0);
        EXPECT_EQ (preset.tableType2, -1);
        EXPECT_EQ (preset.tableType3, -1);
        EXPECT_EQ (preset.extraBankTypes, (std::array<std::int32_t, 4> {}));
        // Slots 1 and 2 are emptied, even where the marked record had a contour in slot 1.
        EXPECT_EQ (preset.contours[1], nullptr);
        EXPECT_EQ (preset.contours[2], nullptr);

        auto expected = makePresetParameters (revision.overrides);
        // The gain is taken from the record itself because the level pass replaces it. Every other
        // value must equal the overrides laid over the defaults.
        expected[param::gain] = preset.values[param::gain];
        EXPECT_EQ (preset.values, expected);
    }

    EXPECT_STREQ (revised (24).name, "Deep Breather");
    EXPECT_STREQ (revised (385).name, "MOTION - High Windows");
}

TEST_F (FactoryRevisionsTest, ValuesOutsideTheGroupsStayAtTheirDefaults)
{
    for (const auto& c : cases)
    {
        const auto& preset = revised (c.factoryIndex);
        SCOPED_TRACE (preset.name);
        // Anything outside the entry's groups, routes and gain must sit at its default. This
        // catches leftovers from the marked record, such as aFold or route 9, wherever those lie
        // outside the entry's groups.
        const auto allowed = allowedParameters (c);

        for (int i = 0; i < kNumParameters; ++i)
        {
            if (! allowed.contains (i))
            {
                EXPECT_EQ (preset.values[static_cast<std::size_t> (i)], defaultOf (i)) << parameterTable[static_cast<std::size_t> (i)].id;
            }
        }
    }

    // The five given lists: exactly their pairs on the defaults, the level aside.
    for (const auto& given : givenLists)
    {
        const auto& preset = revised (given.factoryIndex);
        SCOPED_TRACE (preset.name);

        // Builds the expected values from the defaults with the given pairs written over them.
        // Gain is skipped because the level pass changes it.
        std::vector<float> expected (parameterTable.size());
        for (std::size_t i = 0; i < expected.size(); ++i)
            expected[i] = parameterTable[i].defaultValue;
        for (const auto& pair : given.overrides)
            expected[static_cast<std::size_t> (pair.index)] = pair.value;

        for (int i = 0; i < kNumParameters; ++i)
        {
            if (i != param::gain)
            {
                EXPECT_EQ (preset.values[static_cast<std::size_t> (i)], expected[static_cast<std::size_t> (i)]) << parameterTable[static_cast<std::size_t> (i)].id;
            }
        }
    }
}

TEST_F (FactoryRevisionsTest, DrawnTablesAndStepTables)
{
    constexpr double twoPi = 2.0 * std::numbers::pi;
    // Compares a whole table with a formula point by point, within 1e-6.
    const auto near = [] (const FactoryPreset::Table& table, auto formula, const char* what)
    {
        for (int i = 0; i < FactoryPreset::kTableSize; ++i)
            EXPECT_NEAR (table[static_cast<std::size_t> (i)], formula (i), 1.0e-6) << what << " at " << i;
    };
    // The formulas assume 32 points. The sine is one full cycle. The triangle runs from -1 at i=0
    // to 1 at i=16, and i=8 gives 1 - 4 × 0.25 = 0. The ramp falls from 1 at i=0. The pulse is 1
    // for points 0 to 7 and -1 after.
    const auto sine = [&] (int i) { return std::sin (twoPi * i / 32.0); };
    const auto triangle = [] (int i) { return 1.0 - 4.0 * std::abs (i / 32.0 - 0.5); };
    const auto fallingRamp = [] (int i) { return 1.0 - 2.0 * i / 32.0; };
    const auto pulse = [] (int i) { return i <= 7 ? 1.0 : -1.0; };

    const auto& offbeat = revised (112);
    near (offbeat.customTables[0], pulse, "112 LFO 1");
    near (offbeat.customTables[1], triangle, "112 LFO 2");
    near (offbeat.customTables[2], sine, "112 LFO 3");

    const auto& sixAgainstFive = revised (252);
    near (sixAgainstFive.customTables[0], pulse, "252 LFO 1");
    near (sixAgainstFive.customTables[1], fallingRamp, "252 LFO 2");
    near (sixAgainstFive.customTables[2], triangle, "252 LFO 3");

    struct Pattern
    {
        std::int32_t factoryIndex;
        std::vector<float> steps;
    };

    const Pattern patterns[] {
        { 225, { 0.0f, 7.0f / 12.0f, 1.0f, 0.25f, 5.0f / 6.0f } },
        { 252, { 0.0f, 0.5f, 0.15f, 0.8f, 0.3f } },
        { 373, { 0.0f, 0.8f, -0.5f, 0.2f, 1.0f, -0.8f, 0.4f } },
    };

    // Each pattern repeats across the table, so step i takes pattern[i % length]. For index 225,
    // step 7 repeats step 2, which is 1.0.
    for (const auto& pattern : patterns)
        for (std::size_t i = 0; i < FactoryPreset::kTableSize; ++i)
            EXPECT_FLOAT_EQ (revised (pattern.factoryIndex).stepTable[i], pattern.steps[i % pattern.steps.size()]) << pattern.factoryIndex << " step " << i;

    for (const auto& c : cases)
    {
        const auto& preset = revised (c.factoryIndex);
        SCOPED_TRACE (preset.name);

        // Entries without a pattern must keep an all-zero step table.
        if (c.factoryIndex != 225 && c.factoryIndex != 252 && c.factoryIndex != 373)
        {
            EXPECT_EQ (preset.stepTable, FactoryPreset::Table {});
        }

        // Apart from 112 and 252, every entry carries the same three drawn tables: sine, triangle
        // and falling ramp for LFOs 1 to 3.
        if (c.factoryIndex != 112 && c.factoryIndex != 252)
        {
            near (preset.customTables[0], sine, "LFO 1");
            near (preset.customTables[1], triangle, "LFO 2");
            near (preset.customTables[2], fallingRamp, "LFO 3");
        }
    }
}

TEST_F (FactoryRevisionsTest, OnlyFourEntriesCarryAContourAndEachItsOwn)
{
    struct ContourCase
    {
        std::int32_t factoryIndex;
        std::vector<kest::Breakpoints::Point> points;
    };

    const ContourCase contourCases[] {
        { 112, { { 0.0f, -1.0f, 2.0f }, { 0.18f, 1.0f, 2.0f }, { 0.36f, -1.0f, 2.0f }, { 0.62f, 0.5f, 2.0f }, { 0.8f, -1.0f, 2.0f }, { 1.0f, -1.0f, 0.0f } } },
        { 128, { { 0.0f, -0.1f, 0.4f }, { 0.16f, 0.9f, -0.6f }, { 0.3f, 0.1f, 2.0f }, { 0.55f, 0.1f, -0.3f }, { 0.7f, 0.5f, 0.8f }, { 1.0f, -0.1f, 0.0f } } },
        { 371, { { 0.0f, -0.6f, 2.0f }, { 0.12f, 0.8f, 2.0f }, { 0.3f, -0.3f, 2.0f }, { 0.5f, 0.2f, 2.0f }, { 0.78f, -0.8f, 2.0f }, { 1.0f, -0.6f, 0.0f } } },
        { 377, { { 0.0f, 0.55f, -0.6f }, { 0.12f, -0.12f, 0.6f }, { 0.35f, 0.0f, 2.0f }, { 1.0f, 0.0f, 0.0f } } },
    };

    for (const auto& c : contourCases)
    {
        SCOPED_TRACE (c.factoryIndex);
        // Starts from a default Breakpoints, enabled, with count set to the number of points
        // given. The points are copied to the front of its array in order.
        kest::Breakpoints expected;
        expected.enabled = true;
        expected.count = static_cast<std::int32_t> (c.points.size());
        std::copy (c.points.begin(), c.points.end(), expected.points);

        const auto& contour = revised (c.factoryIndex).contours[0];
        ASSERT_NE (contour, nullptr);
        EXPECT_TRUE (kest::test::sameContour (*contour, expected));
        EXPECT_TRUE (validateBreakpoints (*contour));
        // The contour must be a new object, not the marked record's own slot-0 contour.
        EXPECT_NE (contour, before()[positionOfIndex (c.factoryIndex)].contours[0]);
    }

    for (const auto& c : cases)
    {
        if (c.factoryIndex != 112 && c.factoryIndex != 128 && c.factoryIndex != 371 && c.factoryIndex != 377)
        {
            EXPECT_EQ (revised (c.factoryIndex).contours[0], nullptr) << c.factoryIndex;
        }
    }

    // Replaced interaction presets keep nothing of the refresh: no contours, no route 9.
    for (const std::int32_t index : { 359, 360, 365, 366, 367 })
    {
        // Route index 8 is the ninth route, which the marked record had set.
        EXPECT_EQ (revised (index).contours[0], nullptr) << index;
        EXPECT_TRUE (kest::test::routeAtDefaults (revised (index), 8)) << index;
    }
}

TEST_F (FactoryRevisionsTest, LevelPassCalibratesEveryRecordOfTheList)
{
    std::set<std::int32_t> revisedIndices;
    for (const auto& c : cases)
        revisedIndices.insert (c.factoryIndex);

    // Each level must be factoryOutputGain applied to what the record held before the level pass.
    // That is -18 for revised entries and the marker level for the rest, so uncalibrated records
    // keep their marker level.
    for (std::size_t position = 0; position < after().size(); ++position)
    {
        const auto factoryIndex = factoryIndexOfListPosition (static_cast<std::int32_t> (position));
        const auto gainBefore = revisedIndices.contains (factoryIndex) ? -18.0f : markerGain (position);
        EXPECT_EQ (after()[position].values[param::gain], factoryOutputGain (factoryIndex, gainBefore)) << factoryIndex;
    }

    // Every revised index has a calibrated level of its own, so no entry keeps its -18.
    for (const auto index : revisedIndices)
    {
        // Probing with 1.0, which no calibrated level equals, shows that each revised index is in
        // the table.
        EXPECT_NE (factoryOutputGain (index, 1.0f), 1.0f) << index;
        EXPECT_EQ (revised (index).values[param::gain], factoryOutputGain (index, 1.0f)) << index;
    }

    EXPECT_EQ (revised (24).values[param::gain], -15.669027f);
    EXPECT_EQ (revised (7).values[param::gain], -13.143069f);
    // Index 9 sits at position 3 and has no calibrated level, so it keeps markerGain(3), which is
    // -29.85.
    EXPECT_EQ (revised (9).values[param::gain], markerGain (3));

    // Indices 386 to 391 lie past the table's last row at 385, so each keeps its marker level.
    for (std::int32_t index = 386; index <= 391; ++index)
        EXPECT_EQ (revised (index).values[param::gain], markerGain (positionOfIndex (index))) << index;
}

TEST_F (FactoryRevisionsTest, OtherRecordsKeepEverythingButTheirLevel)
{
    std::set<std::size_t> replaced;
    for (const auto& c : cases)
        replaced.insert (positionOfIndex (c.factoryIndex));

    for (std::size_t position = 0; position < after().size(); ++position)
    {
        if (replaced.contains (position))
            continue;

        const auto& preset = after()[position];
        const auto& old = before()[position];
        SCOPED_TRACE (old.name);

        EXPECT_EQ (preset.name, old.name);
        EXPECT_EQ (preset.description, old.description);
        EXPECT_EQ (preset.bankTypeA, old.bankTypeA);
        EXPECT_EQ (preset.tableType1, old.tableType1);
        EXPECT_EQ (preset.extraBankTypes, old.extraBankTypes);
        // Kept records must hold the very same contour pointers, not copies.
        EXPECT_EQ (preset.contours, old.contours);

        auto expected = old.values;
        expected[param::gain] = preset.values[param::gain];
        EXPECT_EQ (preset.values, expected);
    }
}

TEST (FactoryRevisions, ReplacingARecordReleasesItsContours)
{
    auto presets = markedList (kPresetsAfterMotion);
    // Both marked records carry a slot-0 contour. Index 366 is revised and must lose its contour,
    // while 364 is not revised and keeps its own.
    const std::weak_ptr<const kest::Breakpoints> replaced = presets[positionOfIndex (366)].contours[0];
    const std::weak_ptr<const kest::Breakpoints> kept = presets[positionOfIndex (364)].contours[0];

    reviseFactoryPresets (presets);

    // Once the replaced record drops its contour, nothing else holds it, so the weak pointer
    // expires.
    EXPECT_TRUE (replaced.expired());
    EXPECT_FALSE (kept.expired());
}

TEST (FactoryRevisions, AnyOtherListSizeIsLeftAlone)
{
    // One fewer and one more than the size the revision expects.
    for (const auto size : { kPresetsAfterMotion - 1, kPresetsAfterMotion + 1 })
    {
        SCOPED_TRACE (size);
        const auto original = markedList (size);
        auto presets = original;

        // The revision must raise exactly one assertion while assertions is alive, and change
        // nothing.
        ExpectedAssertions assertions;
        reviseFactoryPresets (presets);

        EXPECT_EQ (assertions.count(), 1);
        ASSERT_EQ (presets.size(), size);

        for (std::size_t position = 0; position < size; ++position)
        {
            EXPECT_EQ (presets[position].name, original[position].name);
            EXPECT_EQ (presets[position].values, original[position].values);
            // Pointers are compared, so contour ownership must be untouched as well.
            EXPECT_EQ (presets[position].contours, original[position].contours);
        }
    }
}
