/*
 * Holds the sequence rows of the expansion library as one constant table and hands it out as a
 * read-only span. Rows use the bass file's layout with one more list at the end, the step values.
 * In every row that list has exactly as many entries as the row's seqSteps setting. Pitch rows
 * route the sequencer to a tune destination and set seqQuant. Gate rows hold a level at 0 and
 * route the sequencer to it. Morph rows route it to shape controls. Odd rows use an odd step
 * count, and all but Six Against Five also clock an LFO.
 */
#include "library/ExpansionSound.h"

// The sequence groups of the expansion library: pitch, gate, morph and odd-rhythm sequences,
// in catalogue order. Each carries its own step table, played from a held note.
namespace kest::expansion
{
namespace
{
using namespace param;
using enum ModulationSource;
using enum PresetTable;

// "seqClock" values: eighth notes, eighth-note triplets and sixteenth notes.
constexpr float kEighths = 5.0f, kTriplets = 6.0f, kSixteenths = 7.0f;

// "seqQuant": semitones or the minor scale.
constexpr float kSemitones = 1.0f, kMinorScale = 2.0f;

// Pitch steps as a sequencer route of depth 0.25 reads them: a whole step is an octave.
constexpr float semis (float semitones) { return semitones / 12.0f; }

// semis turns semitones into a fraction of a whole step. For example, semis (7) is 7/12, about
// 0.583, so at the 0.25 depth most pitch rows use it lands a fifth above the held root, and semis
// (12) lands a full octave. Basalt Rail writes raw steps at depth 0.5 instead, so its 0.25 and
// -0.5 are a tritone up and an octave down. Mica Circuit routes the same steps to A at 0.8 and to
// B at -0.8, so its -1 steps push B's level up where 1 steps push A's. Quartz Rail's seqSmooth of
// 0 makes each morph step jump.
constexpr ExpansionSound sounds[] {
    // Pitch Sequence. Route 1 takes the sequencer to A's pitch with quantising on; legato keeps
    // the held root playing while the steps walk. At depth 0.5 a quarter step is a tritone and
    // a half step an octave; at 0.25 a whole step is an octave.
    { "STEP - Basalt Rail", 8, 7, -9.7422f, { { aScan, 0.3f }, { bScan, 0.4f }, { aLevel, 0.65f }, { bLevel, 0.3f }, { bTune, -12.0f }, { sub, 0.15f }, { attack, 0.003f }, { decay, 0.3f }, { sustain, 0.8f }, { release, 0.1f }, { voiceMode, kLegato }, { seqSteps, 8.0f }, { seqClock, kEighths }, { seqQuant, kSemitones }, { seqSmooth, 0.004f } },
      { { sequencer, aTune, 0.5f } }, { aScan, 0.3f }, { pm, 0.08f }, { aScan, 0.35f }, { pm, 0.2f },
      { sine, sine, sine }, { 0.0f, 0.0f, 0.5f, 0.0f, -0.25f, 0.0f, 0.25f, -0.5f } },
    { "STEP - Ember Needle", 4, 0, -11.6822f, { { aScan, 0.35f }, { aLevel, 0.7f }, { sub, 0.15f }, { attack, 0.002f }, { decay, 0.2f }, { sustain, 0.7f }, { release, 0.08f }, { modDecay, 0.06f }, { voiceMode, kLegato }, { seqSteps, 16.0f }, { seqClock, kSixteenths }, { seqQuant, kMinorScale }, { seqSmooth, 0.003f } },
      { { sequencer, aTune, 0.25f }, { modEnvelope1, aPD, 0.25f } }, { aPD, 0.25f }, { aScan, 0.15f }, { aPD, 0.35f }, { fm, 0.15f },
      { sine, sine, sine }, { 0.0f, semis (12), semis (3), semis (7), 0.0f, semis (10), semis (7), semis (3), 0.0f, semis (12), semis (8), semis (10), semis (7), semis (5), semis (3), semis (-2) } },
    { "STEP - Five Stones", 0, 0, -12.0f, { { aScan, 0.6666667f }, { aLevel, 0.7f }, { voiceMode, kLegato }, { seqSteps, 5.0f }, { seqQuant, kSemitones } },
      { { sequencer, aTune, 0.25f } }, { aScan, 0.2f }, { aScan, 0.1f }, { aScan, 0.2f }, { pm, 0.1f },
      { sine, sine, sine }, { 0.0f, semis (5), semis (7), semis (12), semis (7) } },
    { "STEP - Sulfur Orbit", 9, 15, -12.1122f, { { aScan, 0.2f }, { bScan, 0.3f }, { aLevel, 0.6f }, { bLevel, 0.3f }, { bTune, 12.0f }, { attack, 0.003f }, { decay, 0.3f }, { sustain, 0.75f }, { release, 0.12f }, { lfoRate, 0.2f }, { voiceMode, kLegato }, { seqSteps, 8.0f }, { seqClock, kTriplets }, { seqQuant, kSemitones }, { seqSmooth, 0.02f } },
      { { sequencer, aTune, 0.25f }, { sequencer, bTune, 0.25f }, { lfo1, aScan, 0.15f } }, { aScan, 0.25f }, { bScan, 0.2f }, { aScan, 0.3f }, { bScan, 0.4f },
      { twoSineMix, sine, sine }, { 0.0f, semis (4), semis (7), semis (11), semis (12), semis (11), semis (7), semis (4) } },

    // Gate Sequence. A sits at level 0 and the sequencer opens it step by step, some steps full,
    // some half, some closed, so a held note plays an uneven rhythm; a few milliseconds of
    // smoothing keep the edges from clicking.
    { "CHOP - Amber Needle", 0, 0, -12.9422f, { { aScan, 0.6666667f }, { aLevel, 0.0f }, { attack, 0.002f }, { sustain, 1.0f }, { release, 0.08f }, { seqSteps, 16.0f }, { seqClock, kSixteenths }, { seqSmooth, 0.003f } },
      { { sequencer, aLevel, 0.85f } }, { aScan, 0.25f }, { aPD, 0.2f }, { aPD, 0.35f }, { pm, 0.15f },
      { sine, sine, sine }, { 1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 0.5f, 1.0f, 0.0f, 1.0f, 0.0f, 0.3f } },
    { "CHOP - Ember Pulse", 7, 0, -6.4822f, { { aScan, 0.4f }, { aLevel, 0.0f }, { aAsym, 0.2f }, { attack, 0.002f }, { sustain, 1.0f }, { release, 0.1f }, { lfoRate, 0.25f }, { seqSteps, 8.0f }, { seqClock, kEighths }, { seqSmooth, 0.005f } },
      { { sequencer, aLevel, 0.8f }, { lfo1, aScan, 0.2f } }, { aScan, 0.25f }, { aAsym, 0.2f }, { aAsym, 0.35f }, { pm, 0.12f },
      { sine, sine, sine }, { 1.0f, 0.6f, 0.0f, 1.0f, 0.0f, 1.0f, 0.3f, 0.0f } },
    { "CHOP - Flint Coil", 4, 4, -11.0f, { { aScan, 0.5f }, { bScan, 0.5f }, { aLevel, 0.0f }, { bLevel, 0.0f }, { aTune, -0.1f }, { bTune, 0.1f }, { attack, 0.002f }, { sustain, 1.0f }, { release, 0.1f }, { seqSteps, 16.0f }, { seqClock, kSixteenths }, { seqSmooth, 0.004f } },
      { { sequencer, aLevel, 0.7f }, { sequencer, bLevel, 0.7f } }, { aScan, 0.25f }, { bTune, 0.004f }, { aScan, 0.35f }, { bScan, 0.4f },
      { sine, sine, sine }, { 1.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.5f } },
    { "CHOP - Glass Loop", 15, 0, -11.0f, { { aScan, 0.3f }, { aLevel, 0.0f }, { attack, 0.002f }, { sustain, 1.0f }, { release, 0.15f }, { seqSteps, 12.0f }, { seqClock, kTriplets }, { seqSmooth, 0.006f } },
      { { sequencer, aLevel, 0.85f }, { sequencer, aScan, 0.2f } }, { aScan, 0.25f }, { aBend, 0.2f }, { aBend, 0.35f }, { fm, 0.15f },
      { sine, sine, sine }, { 1.0f, 0.0f, 0.5f, 1.0f, 0.0f, 0.0f, 1.0f, 0.3f, 0.7f, 0.0f, 1.0f, 0.0f } },
    { "CHOP - Indigo Anchor", 1, 0, -13.8422f, { { aScan, 0.1f }, { aLevel, 0.0f }, { attack, 0.002f }, { sustain, 1.0f }, { release, 0.1f }, { seqSteps, 16.0f }, { seqClock, kSixteenths }, { seqSmooth, 0.004f } },
      { { sequencer, aLevel, 0.8f }, { sequencer, sub, 0.3f } }, { aScan, 0.3f }, { aFold, 0.08f }, { aFold, 0.3f }, { pm, 0.15f },
      { sine, sine, sine }, { 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.6f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f } },
    { "CHOP - Ivory Current", 9, 0, -13.9622f, { { aScan, 0.4f }, { aLevel, 0.0f }, { bTune, 12.0f }, { pm, 0.1f }, { attack, 0.002f }, { sustain, 1.0f }, { release, 0.1f }, { lfo2Rate, 0.15f }, { seqSteps, 8.0f }, { seqClock, kSixteenths }, { seqSmooth, 0.003f } },
      { { sequencer, aLevel, 0.8f }, { lfo2, pm, 0.04f } }, { pm, 0.1f }, { aScan, 0.15f }, { aScan, 0.3f }, { pm, 0.2f },
      { sine, sine, sine }, { 1.0f, 0.4f, 1.0f, 0.0f, 0.8f, 0.0f, 1.0f, 0.0f } },
    { "CHOP - Lava Prism", 17, 0, -11.0f, { { aScan, 0.2f }, { aLevel, 0.0f }, { aFold, 0.6f }, { attack, 0.002f }, { sustain, 1.0f }, { release, 0.1f }, { seqSteps, 16.0f }, { seqClock, kSixteenths }, { seqSmooth, 0.003f } },
      { { sequencer, aLevel, 0.8f }, { sequencer, aFold, 0.1f } }, { aFold, 0.15f }, { aFold, 0.05f }, { aFold, 0.3f }, { fm, 0.15f },
      { sine, sine, sine }, { 1.0f, 0.0f, 0.3f, 1.0f, 0.0f, 0.3f, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.3f, 1.0f, 0.0f, 0.6f, 0.0f } },
    { "CHOP - Mercury Spring", 6, 0, -11.2222f, { { aScan, 0.3f }, { aLevel, 0.0f }, { attack, 0.002f }, { sustain, 1.0f }, { release, 0.12f }, { lfoRate, 0.3f }, { seqSteps, 6.0f }, { seqClock, kTriplets }, { seqSmooth, 0.005f } },
      { { sequencer, aLevel, 0.85f }, { lfo1, aScan, 0.3f } }, { aScan, 0.25f }, { aScan, 0.15f }, { aScan, 0.3f }, { pm, 0.12f },
      { triangle, sine, sine }, { 1.0f, 0.0f, 0.7f, 1.0f, 0.2f, 0.0f } },
    { "CHOP - Mica Circuit", 8, 12, -12.7922f, { { aScan, 0.2f }, { bScan, 0.6f }, { aLevel, 0.0f }, { bLevel, 0.0f }, { bTune, 12.0f }, { attack, 0.002f }, { sustain, 1.0f }, { release, 0.08f }, { seqSteps, 16.0f }, { seqClock, kSixteenths }, { seqSmooth, 0.002f } },
      { { sequencer, aLevel, 0.8f }, { sequencer, bLevel, -0.8f } }, { bScan, 0.25f }, { aScan, 0.15f }, { aScan, 0.3f }, { bScan, 0.45f },
      { sine, sine, sine }, { 1.0f, -1.0f, 0.0f, 1.0f, -1.0f, 1.0f, 0.0f, -1.0f, 1.0f, 0.0f, -1.0f, 1.0f, 0.0f, 1.0f, -1.0f, 0.0f } },
    { "CHOP - Neon Flare", 7, 7, -5.6122f, { { aScan, 0.6f }, { bScan, 0.2f }, { aLevel, 0.0f }, { bLevel, 0.3f }, { bTune, -12.0f }, { attack, 0.002f }, { sustain, 1.0f }, { release, 0.1f }, { seqSteps, 16.0f }, { seqClock, kSixteenths }, { seqSmooth, 0.004f }, { modDecay, 0.2f } },
      { { sequencer, aLevel, 0.75f }, { modEnvelope1, aScan, -0.3f } }, { aScan, 0.25f }, { aAsym, 0.2f }, { aAsym, 0.35f }, { bScan, 0.4f },
      { sine, sine, sine }, { 1.0f, 1.0f, 0.0f, 0.5f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.5f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 0.0f } },
    { "CHOP - Obsidian Reed", 5, 0, -14.1922f, { { aScan, 0.5f }, { aLevel, 0.0f }, { aPD, 0.2f }, { attack, 0.002f }, { sustain, 1.0f }, { release, 0.12f }, { seqSteps, 10.0f }, { seqClock, kSixteenths }, { seqSmooth, 0.006f } },
      { { sequencer, aLevel, 0.8f } }, { aPD, 0.25f }, { aPD, 0.15f }, { aPD, 0.35f }, { fm, 0.15f },
      { sine, sine, sine }, { 1.0f, 0.0f, 1.0f, 0.0f, 0.4f, 1.0f, 0.0f, 1.0f, 0.0f, 0.0f } },
    { "CHOP - Pearl Hinge", 3, 0, -7.2022f, { { aScan, 0.3f }, { aLevel, 0.0f }, { bTune, 7.0f }, { ring, 0.2f }, { attack, 0.002f }, { sustain, 1.0f }, { release, 0.1f }, { seqSteps, 16.0f }, { seqClock, kSixteenths }, { seqSmooth, 0.003f } },
      { { sequencer, aLevel, 0.8f }, { sequencer, ring, 0.2f } }, { ring, 0.2f }, { aScan, 0.15f }, { aScan, 0.3f }, { ring, 0.35f },
      { sine, sine, sine }, { 1.0f, 0.0f, 0.0f, 0.6f, 1.0f, 0.0f, 0.0f, 0.6f, 1.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.6f, 1.0f, 0.0f } },
    { "CHOP - Saffron Bloom", 2, 0, -8.3522f, { { aScan, 0.4f }, { aLevel, 0.0f }, { attack, 0.002f }, { sustain, 1.0f }, { release, 0.2f }, { lfoRate, 0.12f }, { lfo1Mode, 1.0f }, { seqSteps, 8.0f }, { seqClock, kEighths }, { seqSmooth, 0.01f } },
      { { sequencer, aLevel, 0.8f }, { lfo1, aScan, 0.3f } }, { aScan, 0.25f }, { aPD, 0.2f }, { aPD, 0.3f }, { pm, 0.12f },
      { sine, sine, sine }, { 1.0f, 0.3f, 0.8f, 0.0f, 1.0f, 0.0f, 0.5f, 0.2f } },
    { "CHOP - Steel Lens", 11, 0, -10.2422f, { { aScan, 0.2f }, { aLevel, 0.0f }, { bTune, 12.0f }, { fm, 0.3f }, { attack, 0.002f }, { sustain, 1.0f }, { release, 0.08f }, { seqSteps, 16.0f }, { seqClock, kSixteenths }, { seqSmooth, 0.002f } },
      { { sequencer, aLevel, 0.8f }, { sequencer, fm, 0.05f } }, { fm, 0.1f }, { aScan, 0.15f }, { aSync, 0.25f }, { fm, 0.2f },
      { sine, sine, sine }, { 1.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.5f, 1.0f, 0.0f } },
    { "CHOP - Tin Valve", 14, 0, -11.0f, { { aScan, 0.5f }, { aLevel, 0.0f }, { aSync, 1.4f }, { attack, 0.002f }, { sustain, 1.0f }, { release, 0.1f }, { seqSteps, 9.0f }, { seqClock, kSixteenths }, { seqSmooth, 0.004f } },
      { { sequencer, aLevel, 0.8f }, { sequencer, aSync, 0.08f } }, { aSync, 0.2f }, { aSync, 0.05f }, { aSync, 0.3f }, { ring, 0.25f },
      { sine, sine, sine }, { 1.0f, 0.0f, 1.0f, 0.5f, 0.0f, 1.0f, 0.0f, 0.5f, 0.0f } },
    { "CHOP - Zinc Halo", 16, 15, -8.9922f, { { aScan, 0.2f }, { bScan, 0.3f }, { aLevel, 0.0f }, { bLevel, 0.0f }, { bTune, 7.0f }, { attack, 0.002f }, { sustain, 1.0f }, { release, 0.25f }, { seqSteps, 16.0f }, { seqClock, kEighths }, { seqSmooth, 0.01f } },
      { { sequencer, aLevel, 0.6f }, { sequencer, bLevel, 0.45f } }, { bScan, 0.25f }, { aBend, 0.2f }, { aBend, 0.3f }, { bScan, 0.4f },
      { sine, sine, sine }, { 1.0f, 0.0f, 0.6f, 0.0f, 1.0f, 0.3f, 0.0f, 0.8f, 1.0f, 0.0f, 0.0f, 0.6f, 0.0f, 1.0f, 0.3f, 0.0f } },

    // Morph Sequence. The steps move frame, fold, phase or sync of a sustained note; smoothing
    // sets whether each change slides or jumps, so a single note walks through its timbres.
    { "MORPH - Cobalt Coil", 4, 0, -13.8322f, { { aScan, 0.1f }, { aLevel, 0.75f }, { sub, 0.2f }, { attack, 0.004f }, { sustain, 0.9f }, { release, 0.15f }, { seqSteps, 8.0f }, { seqClock, kEighths }, { seqSmooth, 0.03f } },
      { { sequencer, aScan, 0.7f } }, { aScan, 0.15f }, { aAsym, 0.2f }, { aAsym, 0.35f }, { pm, 0.12f },
      { sine, sine, sine }, { 0.0f, 0.6f, 0.2f, 1.0f, 0.4f, 0.8f, 0.1f, 0.5f } },
    { "MORPH - Ember Shard", 0, 0, -15.2222f, { { aScan, 0.0f }, { aLevel, 0.75f }, { aFold, 0.5f }, { sub, 0.2f }, { attack, 0.004f }, { sustain, 0.9f }, { release, 0.15f }, { seqSteps, 16.0f }, { seqClock, kSixteenths }, { seqSmooth, 0.008f } },
      { { sequencer, aFold, 0.4f }, { sequencer, aScan, 0.3f } }, { aFold, 0.1f }, { aFold, 0.05f }, { aFold, 0.2f }, { pm, 0.12f },
      { sine, sine, sine }, { 0.0f, 0.5f, 1.0f, 0.2f, 0.0f, 0.7f, 0.3f, 1.0f, 0.0f, 0.4f, 0.9f, 0.1f, 0.6f, 0.0f, 1.0f, 0.3f } },
    { "MORPH - Neon Hinge", 10, 6, -12.7022f, { { aScan, 0.2f }, { bScan, 0.2f }, { aLevel, 0.6f }, { bLevel, 0.35f }, { bTune, 12.0f }, { attack, 0.004f }, { sustain, 0.9f }, { release, 0.15f }, { seqSteps, 8.0f }, { seqClock, kTriplets }, { seqSmooth, 0.05f } },
      { { sequencer, aPD, 0.6f }, { sequencer, bScan, 0.6f } }, { bScan, 0.2f }, { aPD, 0.15f }, { aPD, 0.3f }, { bScan, 0.35f },
      { sine, sine, sine }, { -1.0f, 0.5f, 0.0f, 1.0f, -0.5f, 0.8f, -0.2f, 0.3f } },
    { "MORPH - Onyx Bloom", 2, 0, -11.4822f, { { aScan, 0.3f }, { aLevel, 0.75f }, { sub, 0.2f }, { attack, 0.004f }, { sustain, 0.9f }, { release, 0.2f }, { seqSteps, 4.0f }, { seqClock, kEighths }, { seqSmooth, 0.12f } },
      { { sequencer, aScan, 0.6f } }, { aScan, 0.15f }, { aScan, 0.1f }, { aPD, 0.3f }, { pm, 0.12f },
      { sine, sine, sine }, { 0.0f, 1.0f, 0.3f, 0.7f } },
    { "MORPH - Quartz Rail", 0, 8, -14.2622f, { { aScan, 0.6666667f }, { bScan, 0.3f }, { aLevel, 0.7f }, { aSync, 1.0f }, { sub, 0.15f }, { attack, 0.004f }, { sustain, 0.9f }, { release, 0.15f }, { seqSteps, 16.0f }, { seqClock, kSixteenths }, { seqSmooth, 0.0f }, { bTune, 12.0f }, { pm, 0.05f } },
      { { sequencer, aSync, 0.4f }, { sequencer, aScan, -0.3f }, { sequencer, pm, 0.05f } }, { aSync, 0.15f }, { aSync, 0.05f }, { aSync, 0.25f }, { pm, 0.15f },
      { sine, sine, sine }, { 0.0f, 0.3f, 0.6f, 1.0f, 0.0f, 0.3f, 0.6f, 0.0f, 0.8f, 0.0f, 0.4f, 0.2f, 1.0f, 0.5f, 0.0f, 0.7f } },
    { "MORPH - Saffron Column", 9, 11, -14.5822f, { { aScan, 0.1f }, { bScan, 0.1f }, { aLevel, 0.6f }, { bLevel, 0.35f }, { bTune, 19.0f }, { attack, 0.004f }, { sustain, 0.9f }, { release, 0.2f }, { seqSteps, 8.0f }, { seqClock, kEighths }, { seqSmooth, 0.02f } },
      { { sequencer, aScan, 0.8f }, { sequencer, bScan, -0.6f } }, { bScan, 0.2f }, { aScan, 0.1f }, { aScan, 0.2f }, { bScan, 0.4f },
      { sine, sine, sine }, { 0.0f, 0.15f, 0.3f, 0.45f, 0.6f, 0.75f, 0.9f, 1.0f } },
    { "MORPH - Steel Needle", 13, 0, -12.3422f, { { aScan, 0.1f }, { aLevel, 0.7f }, { bTune, 7.0f }, { fm, 0.2f }, { sub, 0.2f }, { attack, 0.004f }, { sustain, 0.9f }, { release, 0.15f }, { seqSteps, 16.0f }, { seqClock, kSixteenths }, { seqSmooth, 0.01f } },
      { { sequencer, aScan, 0.5f }, { sequencer, fm, 0.06f } }, { aScan, 0.15f }, { fm, 0.05f }, { aScan, 0.25f }, { fm, 0.2f },
      { sine, sine, sine }, { 0.0f, 1.0f, 0.0f, 0.5f, 0.2f, 1.0f, 0.0f, 0.7f, 0.1f, 0.9f, 0.3f, 0.6f, 0.0f, 1.0f, 0.4f, 0.2f } },

    // Odd Rhythm. Five, seven, nine, eleven or thirteen steps against an LFO clocked to whole
    // beats or bars, so the two cycles line up only after many bars.
    { "ODD - Amber Shard", 4, 0, -12.5222f, { { aScan, 0.3f }, { aLevel, 0.0f }, { sub, 0.15f }, { attack, 0.002f }, { sustain, 1.0f }, { release, 0.1f }, { lfo1Clock, 4.0f }, { seqSteps, 7.0f }, { seqClock, kSixteenths }, { seqSmooth, 0.004f } },
      { { sequencer, aLevel, 0.8f }, { lfo1, aScan, 0.25f } }, { aScan, 0.25f }, { aPD, 0.2f }, { aPD, 0.35f }, { pm, 0.12f },
      { triangle, sine, sine }, { 1.0f, 0.0f, 1.0f, 0.0f, 0.6f, 1.0f, 0.0f } },
    { "ODD - Cobalt Current", 0, 0, -15.5022f, { { aScan, 0.6666667f }, { aLevel, 0.7f }, { sub, 0.15f }, { attack, 0.003f }, { sustain, 0.9f }, { release, 0.1f }, { lfo1Clock, 3.0f }, { voiceMode, kLegato }, { seqSteps, 5.0f }, { seqClock, kSixteenths }, { seqQuant, kSemitones }, { seqSmooth, 0.003f } },
      { { sequencer, aTune, 0.25f }, { lfo1, aPD, 0.3f } }, { aPD, 0.25f }, { aScan, 0.15f }, { aPD, 0.35f }, { fm, 0.12f },
      { sine, sine, sine }, { 0.0f, semis (12), semis (7), 0.0f, semis (10) } },
    { "ODD - Six Against Five", 0, 0, -12.0f, { { aScan, 0.6666667f }, { aLevel, 0.7f }, { seqSteps, 5.0f } },
      { { sequencer, aScan, 0.3f } }, { aScan, 0.2f }, { aScan, 0.1f }, { aScan, 0.2f }, { pm, 0.1f },
      { sine, sine, sine }, { 0.0f, 1.0f, 0.5f, 0.0f, 1.0f } },
    { "ODD - Ember Spring", 7, 0, -4.8422f, { { aScan, 0.4f }, { aLevel, 0.0f }, { aAsym, 0.25f }, { attack, 0.002f }, { sustain, 1.0f }, { release, 0.1f }, { lfo1Clock, 5.0f }, { seqSteps, 9.0f }, { seqClock, kSixteenths }, { seqSmooth, 0.004f } },
      { { sequencer, aLevel, 0.8f }, { lfo1, aAsym, 0.3f } }, { aScan, 0.25f }, { aAsym, 0.15f }, { aAsym, 0.3f }, { pm, 0.12f },
      { held ({ 1.0f, -1.0f, 0.0f }), sine, sine }, { 1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.7f, 1.0f, 0.0f, 0.4f } },
    { "ODD - Frost Kest", 15, 2, -12.7122f, { { aScan, 0.2f }, { bScan, 0.4f }, { aLevel, 0.6f }, { bLevel, 0.35f }, { bTune, 12.0f }, { attack, 0.003f }, { sustain, 0.9f }, { release, 0.12f }, { lfo2Clock, 4.0f }, { seqSteps, 11.0f }, { seqClock, kSixteenths }, { seqSmooth, 0.02f } },
      { { sequencer, bScan, 0.5f }, { lfo2, aScan, 0.25f } }, { bScan, 0.2f }, { aBend, 0.2f }, { aBend, 0.3f }, { bScan, 0.4f },
      { sine, triangle, sine }, { 0.0f, 1.0f, 0.3f, 0.0f, 0.8f, 0.2f, 1.0f, 0.0f, 0.5f, 0.9f, 0.1f } },
    { "ODD - Glass Reed", 5, 5, -15.0622f, { { aScan, 0.5f }, { bScan, 0.5f }, { aLevel, 0.0f }, { bLevel, 0.3f }, { aTune, -0.07f }, { bTune, 0.07f }, { attack, 0.002f }, { sustain, 1.0f }, { release, 0.12f }, { lfo1Clock, 2.0f }, { seqSteps, 13.0f }, { seqClock, kSixteenths }, { seqSmooth, 0.004f } },
      { { sequencer, aLevel, 0.7f }, { lfo1, bPD, 0.3f } }, { aScan, 0.25f }, { aPD, 0.2f }, { aPD, 0.35f }, { bPD, 0.35f },
      { sine, sine, sine }, { 1.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0.5f, 0.0f } },
    { "ODD - Neon Lens", 12, 0, -14.3322f, { { aScan, 0.3f }, { aLevel, 0.7f }, { sub, 0.15f }, { attack, 0.003f }, { sustain, 0.9f }, { release, 0.12f }, { lfo1Clock, 4.0f }, { voiceMode, kLegato }, { seqSteps, 7.0f }, { seqClock, kEighths }, { seqQuant, kMinorScale }, { seqSmooth, 0.003f } },
      { { sequencer, aTune, 0.25f }, { lfo1, aScan, 0.3f } }, { aScan, 0.25f }, { aScan, 0.1f }, { aScan, 0.3f }, { pm, 0.12f },
      { twoSineMix, sine, sine }, { 0.0f, semis (3), semis (7), semis (12), semis (10), semis (7), semis (5) } },
    { "ODD - Quartz Shell", 3, 0, -13.2122f, { { aScan, 0.2f }, { aLevel, 0.0f }, { bTune, 19.0f }, { pm, 0.2f }, { attack, 0.002f }, { sustain, 1.0f }, { release, 0.1f }, { lfo1Clock, 3.0f }, { seqSteps, 5.0f }, { seqClock, kTriplets }, { seqSmooth, 0.004f } },
      { { sequencer, aLevel, 0.8f }, { lfo1, pm, 0.08f } }, { pm, 0.1f }, { aScan, 0.15f }, { aScan, 0.3f }, { pm, 0.2f },
      { sine, sine, sine }, { 1.0f, 0.0f, 0.6f, 1.0f, 0.0f } },
    { "ODD - Rust Arc", 17, 0, -14.4122f, { { aScan, 0.2f }, { aLevel, 0.7f }, { aFold, 0.4f }, { sub, 0.15f }, { attack, 0.003f }, { sustain, 0.9f }, { release, 0.12f }, { lfo1Clock, 2.0f }, { seqSteps, 11.0f }, { seqClock, kSixteenths }, { seqSmooth, 0.01f } },
      { { sequencer, aFold, 0.25f }, { lfo1, aScan, 0.3f } }, { aFold, 0.1f }, { aFold, 0.05f }, { aFold, 0.25f }, { fm, 0.12f },
      { sine, sine, sine }, { 0.0f, 1.0f, 0.2f, 0.0f, 0.6f, 0.0f, 1.0f, 0.3f, 0.0f, 0.8f, 0.1f } },
    { "ODD - Zinc Loop", 14, 8, -9.7922f, { { aScan, 0.4f }, { bScan, 0.2f }, { aLevel, 0.0f }, { bLevel, 0.25f }, { bTune, -12.0f }, { attack, 0.002f }, { sustain, 1.0f }, { release, 0.1f }, { lfo1Clock, 4.0f }, { seqSteps, 9.0f }, { seqClock, kTriplets }, { seqSmooth, 0.004f } },
      { { sequencer, aLevel, 0.8f }, { lfo1, bScan, 0.3f } }, { aScan, 0.2f }, { aSync, 0.05f }, { aSync, 0.25f }, { bScan, 0.4f },
      { held ({ -1.0f, 0.0f, 1.0f, 0.0f }), sine, sine }, { 1.0f, 0.5f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.5f } },
};
} // namespace

// Returns a span over all 37 sequence rows: 4 STEP, 16 CHOP, 7 MORPH and 10 ODD. The array has
// static storage, so the span stays valid for the life of the program. A row added or removed here
// needs the matching row count changed in its expansionSeries entry.
std::span<const ExpansionSound> sequenceSounds() { return sounds; }
} // namespace kest::expansion
