/*
 * Holds the bass rows of the expansion library as one constant table and hands it out as a
 * read-only span. Each row gives a prefixed name, two bank numbers, a number, a list of parameter
 * settings, a list of modulation routes, four destination-and-depth pairs and three table shapes.
 * The header groups consecutive rows into series by a row count per series. Moving, adding or
 * removing a row here therefore shifts the series and catalogue place of every row after it.
 */
#include "library/ExpansionSound.h"

// The bass groups of the expansion library, in catalogue order.
namespace kest::expansion
{
namespace
{
using namespace param;
using enum ModulationSource;
using enum PresetTable;

// In every row, the third of the four trailing pairs names one of A's shape controls (scan, bend,
// phase distortion, fold, asymmetry or sync). The fourth names PM, FM, ring or B's scan or phase
// distortion. This fits the header's Macro 1 and Macro 2 routes, so keep that split when adding a
// row. Each route is source, destination, depth, and one source may appear twice, as the second
// mod envelope does in Slate Shard. Offbeat and Wire Bow have empty route lists, so only the
// trailing pairs move them. The closing three shapes line up with the header's three drawn tables;
// held and curve take breakpoint lists.
constexpr ExpansionSound sounds[] {
    // Low Bass. A low-harmonic A over a sub or a sine an octave down; the first envelope bends
    // the pitch into each note and the second or an LFO moves the body. Mono, short tails.
    { "LOW - Flint Kest", 9, 0, -10.3417f, { { aScan, 0.15f }, { aLevel, 0.7f }, { bLevel, 0.3f }, { bTune, -12.0f }, { sub, 0.3f }, { attack, 0.003f }, { decay, 0.5f }, { sustain, 0.85f }, { release, 0.15f }, { modAttack, 0.001f }, { modDecay, 0.06f }, { lfo1Clock, 3.0f }, { voiceMode, kMono } },
      { { modEnvelope1, aTune, 0.025f }, { lfo1, aScan, 0.08f } }, { aScan, 0.3f }, { aBend, 0.2f }, { aPD, 0.4f }, { fm, 0.15f },
      { held ({ -1.0f, 0.4f, -0.2f, 0.8f, -0.6f, 0.1f, 0.6f, -0.3f }), sine, triangle } },
    { "LOW - Glass Wire", 15, 0, -14.0f, { { aScan, 0.1f }, { aLevel, 0.75f }, { bLevel, 0.2f }, { bTune, 12.0f }, { sub, 0.2f }, { attack, 0.002f }, { decay, 0.35f }, { sustain, 0.8f }, { release, 0.12f }, { modAttack, 0.001f }, { modDecay, 0.04f }, { mod2Decay, 0.25f }, { voiceMode, kMono } },
      { { modEnvelope1, aTune, 0.04f }, { modEnvelope2, aScan, 0.3f } }, { aScan, 0.35f }, { aAsym, 0.25f }, { aBend, 0.35f }, { bScan, 0.5f },
      { triangle, sine, fallingRamp } },
    { "LOW - Graphite Comb", 17, 15, -13.0f, { { aScan, 0.2f }, { aLevel, 0.65f }, { bScan, 0.1f }, { bLevel, 0.25f }, { bTune, -12.0f }, { sub, 0.15f }, { attack, 0.004f }, { decay, 0.6f }, { sustain, 0.75f }, { release, 0.18f }, { modDecay, 0.08f }, { lfoRate, 0.35f }, { voiceMode, kMono } },
      { { modEnvelope1, aTune, -0.02f }, { lfo1, aScan, 0.12f } }, { aScan, 0.4f }, { aPD, 0.2f }, { aScan, 0.35f }, { bPD, 0.4f },
      { curve ({ 0.0f, 0.8f, 0.3f, -0.5f, -0.9f, -0.2f }), triangle, sine } },
    { "LOW - Lava Bloom", 4, 0, -14.0f, { { aScan, 0.05f }, { aLevel, 0.7f }, { sub, 0.35f }, { attack, 0.01f }, { decay, 0.9f }, { sustain, 0.7f }, { release, 0.25f }, { modAttack, 0.12f }, { modDecay, 0.5f }, { modSustain, 0.3f }, { mod2Decay, 0.05f }, { voiceMode, kMono } },
      { { modEnvelope1, aScan, 0.25f }, { modEnvelope2, aTune, 0.03f } }, { aScan, 0.3f }, { aFold, 0.08f }, { aFold, 0.2f }, { pm, 0.12f },
      { sine, triangle, twoSineMix } },
    { "LOW - Mercury Filament", 1, 15, -13.0f, { { aScan, 0.0f }, { aLevel, 0.6f }, { bScan, 0.4f }, { bLevel, 0.2f }, { bTune, 12.0f }, { sub, 0.25f }, { attack, 0.002f }, { decay, 0.4f }, { sustain, 0.9f }, { release, 0.1f }, { modDecay, 0.03f }, { lfo2Rate, 0.2f }, { voiceMode, kMono } },
      { { modEnvelope1, aTune, 0.06f }, { lfo2, bScan, 0.15f } }, { bScan, 0.4f }, { aAsym, 0.3f }, { aAsym, 0.5f }, { bScan, 0.45f },
      { sine, curve ({ -1.0f, 0.2f, 1.0f, 0.4f }), triangle } },
    { "LOW - Opal Needle", 5, 0, -15.0f, { { aScan, 0.12f }, { aLevel, 0.7f }, { sub, 0.3f }, { attack, 0.001f }, { decay, 0.3f }, { sustain, 0.8f }, { release, 0.09f }, { modDecay, 0.05f }, { mod2Attack, 0.02f }, { mod2Decay, 0.4f }, { voiceMode, kLegato }, { glide, 0.04f } },
      { { modEnvelope1, aTune, 0.03f }, { modEnvelope2, aPD, 0.2f } }, { aPD, 0.4f }, { aScan, 0.2f }, { aSync, 0.15f }, { pm, 0.1f },
      { sine, sine, triangle } },

    // 808. Mod envelope 1 drops the pitch from up to two octaves above; mod envelope 2, with
    // its own much shorter time, shapes the impact by PM, fold, sync or noise. Long amp decay.
    { "DROP - Cobalt Kest", 0, 0, -12.0f, { { aLevel, 0.8f }, { sub, 0.15f }, { attack, 0.001f }, { decay, 1.4f }, { sustain, 0.15f }, { release, 0.35f }, { modAttack, 0.001f }, { modDecay, 0.07f }, { mod2Attack, 0.001f }, { mod2Decay, 0.018f }, { voiceMode, kMono } },
      { { modEnvelope1, aTune, 0.25f }, { modEnvelope2, pm, 0.2f } }, { aFold, 0.2f }, { aBend, 0.2f }, { aFold, 0.25f }, { pm, 0.15f },
      { sine, triangle, sine } },
    { "DROP - Ferro Hinge", 15, 0, -12.0f, { { aScan, 0.15f }, { aLevel, 0.8f }, { sub, 0.1f }, { attack, 0.001f }, { decay, 1.8f }, { sustain, 0.0f }, { release, 0.4f }, { modDecay, 0.05f }, { mod2Decay, 0.03f }, { voiceMode, kMono } },
      { { modEnvelope1, aTune, 0.2f }, { modEnvelope2, aFold, 0.3f } }, { aScan, 0.3f }, { aFold, 0.1f }, { aAsym, 0.4f }, { fm, 0.2f },
      { triangle, sine, fallingRamp } },
    { "DROP - Flint Orbit", 0, 1, -12.0f, { { aLevel, 0.75f }, { bLevel, 0.2f }, { bScan, 0.3f }, { bTune, 12.0f }, { attack, 0.001f }, { decay, 2.2f }, { sustain, 0.1f }, { release, 0.5f }, { modDecay, 0.12f }, { mod2Decay, 0.012f }, { lfo2Rate, 3.5f }, { voiceMode, kMono } },
      { { modEnvelope1, aTune, 0.35f }, { modEnvelope2, aSync, 0.3f }, { lfo2, bScan, 0.1f } }, { bScan, 0.4f }, { aTune, 0.02f }, { aSync, 0.12f }, { bScan, 0.5f },
      { sine, triangle, sine } },
    { "DROP - Frost Spiral", 15, 9, -12.0f, { { aScan, 0.0f }, { aLevel, 0.8f }, { bScan, 0.5f }, { bTune, 19.0f }, { attack, 0.001f }, { decay, 1.2f }, { sustain, 0.2f }, { release, 0.3f }, { modDecay, 0.04f }, { mod2Decay, 0.025f }, { voiceMode, kMono } },
      { { modEnvelope1, aTune, 0.3f }, { modEnvelope2, fm, 0.25f } }, { fm, 0.1f }, { aBend, 0.3f }, { aPD, 0.35f }, { fm, 0.2f },
      { sine, twoSineMix, triangle } },
    { "DROP - Jade Valve", 1, 0, -11.0f, { { aScan, 0.05f }, { aLevel, 0.25f }, { sub, 0.065f }, { attack, 0.001f }, { decay, 2.6f }, { sustain, 0.05f }, { release, 0.6f }, { modDecay, 0.09f }, { mod2Decay, 0.02f }, { voiceMode, kLegato }, { glide, 0.12f } },
      { { modEnvelope1, aTune, 0.22f }, { modEnvelope2, noise, 0.08f } }, { aScan, 0.25f }, { aFold, 0.12f }, { aScan, 0.3f }, { pm, 0.12f },
      { sine, sine, fallingRamp } },
    { "DROP - Lava Column", 4, 0, -12.0f, { { aScan, 0.0f }, { aLevel, 0.7f }, { aFold, 0.6f }, { sub, 0.2f }, { attack, 0.001f }, { decay, 1.6f }, { sustain, 0.3f }, { release, 0.35f }, { modDecay, 0.08f }, { mod2Decay, 0.06f }, { voiceMode, kMono } },
      { { modEnvelope1, aTune, 0.25f }, { modEnvelope2, aFold, 0.25f } }, { aFold, 0.2f }, { aScan, 0.2f }, { aFold, 0.3f }, { ring, 0.3f },
      { sine, triangle, sine } },
    { "DROP - Neon Shell", 0, 3, -12.0f, { { aScan, 0.33333334f }, { aLevel, 0.75f }, { bLevel, 0.15f }, { bScan, 0.4f }, { bTune, 24.0f }, { ring, 0.15f }, { attack, 0.001f }, { decay, 1.0f }, { sustain, 0.2f }, { release, 0.25f }, { modDecay, 0.035f }, { mod2Decay, 0.015f }, { voiceMode, kMono } },
      { { modEnvelope1, aTune, 0.28f }, { modEnvelope2, ring, 0.5f } }, { ring, 0.3f }, { aAsym, 0.3f }, { aBend, 0.3f }, { ring, 0.4f },
      { triangle, sine, triangle } },
    { "DROP - Nickel Arc", 5, 0, -14.9468f, { { aScan, 0.1f }, { aLevel, 0.8f }, { sub, 0.12f }, { attack, 0.001f }, { decay, 2.0f }, { sustain, 0.0f }, { release, 0.45f }, { modDecay, 0.15f }, { mod2Decay, 0.03f }, { voiceMode, kMono } },
      { { modEnvelope1, aTune, 0.12f }, { modEnvelope2, aPD, 0.4f } }, { aPD, 0.3f }, { aBend, 0.15f }, { aPD, 0.45f }, { pm, 0.1f },
      { sine, sine, sine } },
    { "DROP - Obsidian Engine", 0, 0, -11.0f, { { aLevel, 0.8f }, { aFold, 0.9f }, { attack, 0.001f }, { decay, 1.5f }, { sustain, 0.35f }, { release, 0.3f }, { modDecay, 0.06f }, { mod2Decay, 0.1f }, { lfoRate, 6.0f }, { voiceMode, kMono } },
      { { modEnvelope1, aTune, 0.3f }, { modEnvelope2, aFold, 0.35f }, { lfo1, aBend, 0.04f } }, { aFold, 0.25f }, { aBend, 0.3f }, { aFold, 0.4f }, { pm, 0.2f },
      { triangle, sine, sine } },
    { "DROP - Onyx Lattice", 14, 0, -12.0f, { { aScan, 0.1f }, { aLevel, 0.75f }, { sub, 0.25f }, { attack, 0.001f }, { decay, 1.1f }, { sustain, 0.25f }, { release, 0.3f }, { modDecay, 0.045f }, { mod2Decay, 0.022f }, { voiceMode, kMono } },
      { { modEnvelope1, aTune, 0.2f }, { modEnvelope2, aScan, 0.6f } }, { aScan, 0.35f }, { aAsym, 0.25f }, { aScan, 0.4f }, { fm, 0.12f },
      { sine, triangle, fallingRamp } },
    { "DROP - Pearl Thread", 15, 15, -12.0f, { { aScan, 0.0f }, { aLevel, 0.7f }, { bLevel, 0.25f }, { bTune, 12.02f }, { attack, 0.001f }, { decay, 2.4f }, { sustain, 0.1f }, { release, 0.5f }, { modDecay, 0.1f }, { mod2Decay, 0.04f }, { voiceMode, kLegato }, { glide, 0.18f } },
      { { modEnvelope1, aTune, 0.18f }, { modEnvelope2, pm, 0.12f } }, { bScan, 0.4f }, { aBend, 0.25f }, { aAsym, 0.35f }, { bScan, 0.5f },
      { sine, sine, triangle } },
    { "DROP - Quartz Coil", 0, 0, -12.0f, { { aLevel, 0.8f }, { sub, 0.1f }, { aSync, 1.0f }, { attack, 0.001f }, { decay, 0.9f }, { sustain, 0.4f }, { release, 0.25f }, { modDecay, 0.03f }, { mod2Decay, 0.05f }, { voiceMode, kMono } },
      { { modEnvelope1, aTune, 0.4f }, { modEnvelope2, aSync, 0.2f } }, { aSync, 0.15f }, { aFold, 0.1f }, { aSync, 0.2f }, { fm, 0.15f },
      { sine, triangle, sine } },
    { "DROP - Rust Furnace", 4, 1, -11.0f, { { aScan, 0.05f }, { aLevel, 0.7f }, { aFold, 1.2f }, { aAsym, 0.3f }, { bLevel, 0.0f }, { pm, 0.15f }, { attack, 0.001f }, { decay, 1.3f }, { sustain, 0.3f }, { release, 0.3f }, { modDecay, 0.07f }, { mod2Decay, 0.03f }, { voiceMode, kMono } },
      { { modEnvelope1, aTune, 0.26f }, { modEnvelope2, pm, 0.3f } }, { aFold, 0.25f }, { pm, 0.08f }, { aFold, 0.35f }, { pm, 0.2f },
      { sine, twoSineMix, sine } },
    { "DROP - Slate Shard", 9, 0, -12.0f, { { aScan, 0.0f }, { aLevel, 0.8f }, { sub, 0.18f }, { attack, 0.001f }, { decay, 1.7f }, { sustain, 0.12f }, { release, 0.4f }, { modDecay, 0.055f }, { mod2Decay, 0.008f }, { voiceMode, kMono } },
      { { modEnvelope1, aTune, 0.33f }, { modEnvelope2, noise, 0.35f }, { modEnvelope2, aScan, 0.5f } }, { aScan, 0.3f }, { aAsym, 0.2f }, { aScan, 0.5f }, { ring, 0.3f },
      { sine, sine, triangle } },
    { "DROP - Steel Anchor", 0, 11, -12.0f, { { aLevel, 0.8f }, { bScan, 0.3f }, { bTune, 24.0f }, { sub, 0.12f }, { attack, 0.001f }, { decay, 2.0f }, { sustain, 0.2f }, { release, 0.5f }, { modDecay, 0.06f }, { mod2Decay, 0.02f }, { voiceMode, kMono } },
      { { modEnvelope1, aTune, 0.3f }, { modEnvelope2, fm, 0.3f } }, { fm, 0.08f }, { aBend, 0.2f }, { aFold, 0.3f }, { fm, 0.25f },
      { sine, sine, sine } },
    { "DROP - Sulfur Current", 17, 0, -12.0f, { { aScan, 0.1f }, { aLevel, 0.75f }, { sub, 0.2f }, { attack, 0.001f }, { decay, 1.9f }, { sustain, 0.25f }, { release, 0.4f }, { modDecay, 0.09f }, { mod2Decay, 0.035f }, { lfoRate, 0.8f }, { voiceMode, kLegato }, { glide, 0.09f } },
      { { modEnvelope1, aTune, 0.24f }, { modEnvelope2, aPD, -0.35f }, { lfo1, aScan, 0.06f } }, { aScan, 0.3f }, { aScan, 0.2f }, { aScan, 0.45f }, { pm, 0.15f },
      { twoSineMix, sine, triangle } },

    // Reese. A and B on the same bank, a few cents apart so they beat; slow LFOs keep the
    // interference moving through position and phase. The sub holds the fundamental.
    { "REESE - Amber Comb", 0, 0, -14.0f, { { aScan, 0.6666667f }, { bScan, 0.6666667f }, { aLevel, 0.6f }, { bLevel, 0.6f }, { aTune, -0.12f }, { bTune, 0.12f }, { sub, 0.2f }, { attack, 0.006f }, { decay, 0.6f }, { sustain, 0.9f }, { release, 0.2f }, { lfoRate, 0.18f }, { lfo2Rate, 0.27f }, { voiceMode, kMono } },
      { { lfo1, aPD, 0.12f }, { lfo2, bPD, 0.12f } }, { aScan, 0.25f }, { bTune, 0.004f }, { aPD, 0.4f }, { bPD, 0.4f },
      { sine, triangle, sine } },
    { "REESE - Ferro Lens", 4, 4, -14.0f, { { aScan, 0.55f }, { bScan, 0.6f }, { aLevel, 0.6f }, { bLevel, 0.55f }, { aTune, -0.18f }, { bTune, 0.15f }, { sub, 0.18f }, { attack, 0.008f }, { decay, 0.8f }, { sustain, 0.85f }, { release, 0.25f }, { lfoRate, 0.12f }, { lfo2Rate, 0.21f }, { voiceMode, kMono } },
      { { lfo1, aScan, 0.15f }, { lfo2, bScan, -0.15f } }, { bScan, 0.3f }, { aAsym, 0.3f }, { aScan, 0.35f }, { bScan, 0.4f },
      { triangle, sine, sine } },
    { "REESE - Jade Arc", 5, 5, -14.0f, { { aScan, 0.7f }, { bScan, 0.7f }, { aLevel, 0.6f }, { bLevel, 0.6f }, { aTune, -0.08f }, { bTune, 0.22f }, { sub, 0.22f }, { attack, 0.01f }, { decay, 0.7f }, { sustain, 0.9f }, { release, 0.3f }, { lfoRate, 0.23f }, { lfo2Rate, 0.09f }, { voiceMode, kLegato }, { glide, 0.06f } },
      { { lfo1, aAsym, 0.1f }, { lfo2, bBend, 0.12f } }, { aBend, 0.25f }, { bTune, 0.005f }, { aAsym, 0.45f }, { bScan, 0.35f },
      { twoSineMix, curve ({ -0.6f, 1.0f, 0.2f, -1.0f }), sine } },
    { "REESE - Slate Spring", 17, 17, -17.2592f, { { aScan, 0.5f }, { bScan, 0.45f }, { aLevel, 0.6f }, { bLevel, 0.6f }, { aTune, -0.1f }, { bTune, 0.1f }, { sub, 0.15f }, { aFold, 0.4f }, { attack, 0.005f }, { decay, 0.5f }, { sustain, 0.85f }, { release, 0.2f }, { lfoRate, 0.31f }, { lfo2Rate, 0.14f }, { voiceMode, kMono } },
      { { lfo1, aFold, 0.05f }, { lfo2, bPD, 0.2f } }, { aFold, 0.15f }, { bTune, 0.006f }, { aFold, 0.3f }, { bPD, 0.5f },
      { sine, triangle, sine } },

    // Pulse. The pulse-width bank, bent out of symmetry by asymmetry and phase distortion; an
    // LFO walks the width so the hollow spectrum keeps moving.
    { "PULSE - Offbeat", 7, 0, -12.0f, { { aScan, 0.5f }, { aLevel, 0.7f }, { voiceMode, kMono } },
      {}, { aScan, 0.3f }, { aAsym, 0.3f }, { aAsym, 0.3f }, { pm, 0.1f },
      { sine, sine, sine } },
    { "PULSE - Copper Valve", 7, 0, -12.0f, { { aScan, 0.3f }, { aAsym, 0.35f }, { aLevel, 0.7f }, { sub, 0.2f }, { attack, 0.003f }, { decay, 0.4f }, { sustain, 0.8f }, { release, 0.12f }, { lfoRate, 0.6f }, { lfo2Rate, 0.23f }, { voiceMode, kMono } },
      { { lfo1, aScan, 0.25f }, { lfo2, aPD, 0.15f } }, { aScan, 0.3f }, { aAsym, 0.3f }, { aAsym, 0.4f }, { pm, 0.1f },
      { triangle, sine, sine } },
    { "PULSE - Neon Anchor", 7, 7, -6.6392f, { { aScan, 0.6f }, { bScan, 0.2f }, { aLevel, 0.6f }, { bLevel, 0.35f }, { bTune, -12.0f }, { aPD, -0.25f }, { attack, 0.002f }, { decay, 0.5f }, { sustain, 0.75f }, { release, 0.1f }, { lfo1Clock, 4.0f }, { voiceMode, kMono } },
      { { lfo1, aScan, 0.3f }, { lfo1, bScan, -0.2f } }, { aPD, 0.3f }, { aAsym, 0.35f }, { aPD, 0.45f }, { bScan, 0.5f },
      { sine, sine, triangle } },
    { "PULSE - Steel Comb", 7, 8, -12.0f, { { aScan, 0.15f }, { aAsym, -0.4f }, { aLevel, 0.65f }, { bLevel, 0.2f }, { bTune, 12.0f }, { sub, 0.15f }, { attack, 0.002f }, { decay, 0.3f }, { sustain, 0.85f }, { release, 0.1f }, { lfo1Clock, 6.0f }, { lfo2Rate, 0.4f }, { voiceMode, kMono } },
      { { lfo1, aScan, 0.2f }, { lfo2, aAsym, 0.2f } }, { aScan, 0.3f }, { aPD, 0.25f }, { aPD, 0.4f }, { bPD, 0.45f },
      { held ({ 1.0f, -0.6f, 0.3f, -1.0f }), sine, sine } },

    // Fold. A near-sine driven into the folder: the static fold sets the body and an envelope
    // or LFO pushes it through the next folds, so the harmonic structure shifts with it.
    { "FOLD - Ferro Pulse", 0, 0, -13.0f, { { aScan, 0.0f }, { aLevel, 0.7f }, { aFold, 1.6f }, { sub, 0.2f }, { attack, 0.003f }, { decay, 0.4f }, { sustain, 0.8f }, { release, 0.12f }, { lfo1Clock, 5.0f }, { voiceMode, kMono } },
      { { lfo1, aFold, 0.12f } }, { aFold, 0.25f }, { aAsym, 0.25f }, { aFold, 0.35f }, { pm, 0.12f },
      { shortPulse, sine, sine } },
    { "FOLD - Mercury Prism", 15, 0, -13.0f, { { aScan, 0.2f }, { aLevel, 0.7f }, { aFold, 2.2f }, { aAsym, 0.25f }, { sub, 0.15f }, { attack, 0.004f }, { decay, 0.6f }, { sustain, 0.75f }, { release, 0.15f }, { modDecay, 0.3f }, { lfo2Rate, 0.3f }, { voiceMode, kMono } },
      { { modEnvelope1, aFold, 0.2f }, { lfo2, aAsym, 0.15f } }, { aFold, 0.25f }, { aAsym, 0.3f }, { aAsym, 0.5f }, { fm, 0.15f },
      { sine, sine, triangle } },
    { "FOLD - Saffron Spiral", 1, 0, -13.0f, { { aScan, 0.1f }, { aLevel, 0.7f }, { aFold, 1.2f }, { aPD, 0.2f }, { sub, 0.25f }, { attack, 0.005f }, { decay, 0.5f }, { sustain, 0.85f }, { release, 0.15f }, { lfoRate, 0.25f }, { lfo2Rate, 0.37f }, { voiceMode, kMono } },
      { { lfo1, aFold, 0.15f }, { lfo2, aPD, 0.15f } }, { aFold, 0.3f }, { aPD, 0.3f }, { aPD, 0.4f }, { fm, 0.12f },
      { twoSineMix, sine, sine } },
    { "FOLD - Wire Bow", 0, 0, -13.0f, { { aFold, 1.0f }, { aLevel, 0.7f }, { voiceMode, kMono } },
      {}, { aFold, 0.2f }, { aFold, 0.1f }, { aFold, 0.3f }, { pm, 0.1f },
      { sine, sine, sine } },

    // Sync. A slave frame restarted by its own master: the sync ratio sets the resonance and an
    // envelope or LFO sweeps it, so the tone tears as the ratio moves.
    { "SYNC - Cobalt Thread", 0, 0, -13.2171f, { { aScan, 0.6666667f }, { aLevel, 0.7f }, { aSync, 2.0f }, { sub, 0.2f }, { attack, 0.002f }, { decay, 0.45f }, { sustain, 0.8f }, { release, 0.12f }, { modDecay, 0.25f }, { voiceMode, kMono } },
      { { modEnvelope1, aSync, 0.3f } }, { aSync, 0.3f }, { aSync, 0.1f }, { aSync, 0.35f }, { pm, 0.1f },
      { sine, sine, sine } },
    { "SYNC - Neon Comb", 8, 0, -10.2171f, { { aScan, 0.3f }, { aLevel, 0.7f }, { bLevel, 0.25f }, { bTune, -12.0f }, { aSync, 1.5f }, { sub, 0.15f }, { attack, 0.003f }, { decay, 0.5f }, { sustain, 0.8f }, { release, 0.15f }, { lfo1Clock, 4.0f }, { voiceMode, kMono } },
      { { lfo1, aSync, 0.2f } }, { aSync, 0.3f }, { aScan, 0.2f }, { aSync, 0.4f }, { bScan, 0.4f },
      { triangle, sine, sine } },
    { "SYNC - Nickel Hinge", 4, 4, -11.0871f, { { aScan, 0.4f }, { bScan, 0.4f }, { aLevel, 0.6f }, { bLevel, 0.3f }, { bTune, -12.0f }, { aSync, 3.0f }, { attack, 0.002f }, { decay, 0.35f }, { sustain, 0.75f }, { release, 0.1f }, { modDecay, 0.15f }, { lfo2Rate, 0.5f }, { voiceMode, kMono } },
      { { modEnvelope1, aSync, 0.35f }, { lfo2, aPD, 0.12f } }, { aSync, 0.35f }, { aPD, 0.3f }, { aSync, 0.4f }, { bScan, 0.4f },
      { sine, sine, sine } },
    { "SYNC - Umber Arc", 15, 0, -12.1571f, { { aScan, 0.5f }, { aLevel, 0.7f }, { aSync, 2.5f }, { aAsym, 0.2f }, { sub, 0.2f }, { attack, 0.004f }, { decay, 0.6f }, { sustain, 0.85f }, { release, 0.15f }, { lfoRate, 0.4f }, { voiceMode, kLegato }, { glide, 0.05f } },
      { { lfo1, aSync, 0.25f } }, { aSync, 0.3f }, { aBend, 0.25f }, { aSync, 0.45f }, { fm, 0.12f },
      { curve ({ -1.0f, 1.0f, 0.0f }), sine, sine } },
};
} // namespace

// Returns a span over all 38 bass rows: 6 LOW, 16 DROP, then 4 each of REESE, PULSE, FOLD and
// SYNC. The array has static storage, so the span stays valid for the whole program. A row added
// or removed here needs the same change to the row count of its series in expansionSeries.
std::span<const ExpansionSound> bassSounds() { return sounds; }
} // namespace kest::expansion
