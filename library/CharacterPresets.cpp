/*
 * Holds the bass presets of two library categories as constant recipes and adds them to a factory
 * list. Each recipe gives its category, title and playing note, four small integers, a list of
 * parameter overrides, two main-route destinations and an optional sequencer pattern. The
 * overrides are floats in each parameter's unit. That is why route sources enter as the value
 * routeSourceValue gives and voice modes enter as plain numbers. addCharacterPresets hands the
 * recipes to addFactoryPreset one by one, in array order.
 */
#include "library/CharacterPresets.h"
#include "library/MainRouteDestinations.h"

namespace
{
using P = ParameterOverride;
using namespace param;
using namespace main_route;

// Route sources.
constexpr float lfo1 = routeSourceValue (ModulationSource::lfo1), modEnvelope = routeSourceValue (ModulationSource::modEnvelope1),
                lfo2 = routeSourceValue (ModulationSource::lfo2), lfo3 = routeSourceValue (ModulationSource::lfo3),
                randomHold = routeSourceValue (ModulationSource::randomHold);
// These are evaluated at compile time, because they initialise constexpr floats. A src override
// stores exactly this value. A route whose src a list leaves out is not changed by the recipe;
// route 1 of squareChopper, tornCone and undertow sets only a destination and a depth.
constexpr float modWheel = routeSourceValue (ModulationSource::modWheel), pressure = routeSourceValue (ModulationSource::pressure),
                sequencer = routeSourceValue (ModulationSource::sequencer), modEnvelope2 = routeSourceValue (ModulationSource::modEnvelope2);

// Voice modes.
constexpr float mono = 1.0f, legato = 2.0f;

// Bass characters: routes 1 to 3 carry the motion.
constexpr P floorPressure[] { { aLevel, 0.7f }, { sub, 0.15f }, { attack, 0.012f }, { decay, 0.4f }, { sustain, 0.9f }, { release, 0.22f } };
// Route 2 sends the mod envelope to A's tune at depth 0.3333. The mod envelope is short (attack
// 0.001, decay 0.055), while the main envelope's decay 0.8 and sustain 0.2 carry the body.
constexpr P pitchDrop[] { { aLevel, 0.8f }, { aPD, 0.12f }, { attack, 0.001f }, { decay, 0.8f }, { sustain, 0.2f }, { release, 0.24f }, { src2, modEnvelope }, { dst2, toATune }, { depth2, 0.3333f }, { modAttack, 0.001f }, { modDecay, 0.055f } };
// A and B share scan 0.6666667 and level 0.6 and differ only in tune, -0.09 against +0.09. Their
// beating comes from that 0.18 spread alone, since the list sets no route.
constexpr P beatingSaws[] { { aScan, 0.6666667f }, { bScan, 0.6666667f }, { aLevel, 0.6f }, { bLevel, 0.6f }, { aTune, -0.09f }, { bTune, 0.09f }, { sub, 0.12f }, { attack, 0.008f }, { decay, 0.5f }, { sustain, 0.9f }, { release, 0.2f } };
constexpr P rubberMouth[] { { aScan, 0.6666667f }, { aLevel, 0.75f }, { sub, 0.15f }, { attack, 0.002f }, { decay, 0.28f }, { sustain, 0.45f }, { release, 0.08f }, { src1, modEnvelope }, { dst1, toASync }, { depth1, 0.45f }, { modAttack, 0.001f }, { modDecay, 0.16f } };
// Two LFOs at unequal rates, lfoRate 0.45 and lfo2Rate 0.13, move A's scan and A's PD, so the two
// movements drift in and out of step.
constexpr P talkingThroat[] { { aScan, 0.35f }, { aLevel, 0.75f }, { sub, 0.1f }, { attack, 0.01f }, { decay, 0.4f }, { sustain, 0.85f }, { release, 0.2f }, { lfoRate, 0.45f }, { src1, lfo1 }, { dst1, toAScan }, { depth1, 0.45f }, { src2, lfo2 }, { dst2, toAPD }, { depth2, 0.2f }, { lfo2Rate, 0.13f } };
// The mod envelope feeds FM at depth 0.3 and PM at depth 0.15 through routes 1 and 2, on top of
// the set fm 0.6 and pm 0.25. Both routes follow the same envelope, with modDecay 0.35.
constexpr P rustedWire[] { { aLevel, 0.75f }, { bTune, 6.0f }, { fm, 0.6f }, { pm, 0.25f }, { sub, 0.15f }, { attack, 0.002f }, { decay, 1.2f }, { sustain, 0.55f }, { release, 0.3f }, { src1, modEnvelope }, { dst1, toFM }, { depth1, 0.3f }, { src2, modEnvelope }, { dst2, toPM }, { depth2, 0.15f }, { modDecay, 0.35f } };
// Route 1 lets LFO 1 move the ring amount by depth 0.45 on top of the set ring 0.55. LFO 1 gets a
// clock value of 3 instead of a free rate.
constexpr P brokenDroid[] { { aScan, 0.3333333f }, { aLevel, 0.8f }, { bScan, 0.3f }, { bLevel, 0.3f }, { bTune, 7.0f }, { ring, 0.55f }, { sub, 0.2f }, { attack, 0.003f }, { decay, 0.3f }, { sustain, 0.8f }, { release, 0.12f }, { lfo1Clock, 3.0f }, { src1, lfo1 }, { dst1, toRing }, { depth1, 0.45f } };
// Sustain 0 lets every note die away within the decay of 0.35. Route 2 sets only dst2 and depth2,
// so its source stays as the route already holds it.
constexpr P woodKnock[] { { aScan, 0.25f }, { aLevel, 0.8f }, { sub, 0.1f }, { bTune, 12.0f }, { attack, 0.001f }, { decay, 0.35f }, { sustain, 0.0f }, { release, 0.12f }, { src1, modEnvelope }, { dst1, toPM }, { depth1, 0.12f }, { dst2, toAScan }, { depth2, 0.15f }, { modAttack, 0.001f }, { modDecay, 0.03f } };
// Three routes run at three unequal rates (0.09, 0.061 and 0.13) and move A's PD, B's PD and B's
// scan apart. Attack 1.4 and release 2.5 are the longest in the set.
constexpr P undertow[] { { aScan, 0.3f }, { aLevel, 0.6f }, { bScan, 0.4f }, { bLevel, 0.45f }, { bTune, -12.0f }, { attack, 1.4f }, { decay, 2.0f }, { sustain, 0.85f }, { release, 2.5f }, { lfoRate, 0.09f }, { dst1, toAPD }, { depth1, 0.25f }, { src2, lfo2 }, { dst2, toBPD }, { depth2, 0.3f }, { lfo2Rate, 0.061f }, { src3, lfo3 }, { dst3, toBScan }, { depth3, 0.2f }, { lfo3Rate, 0.13f } };
// Route 1 aims at A's level with depth 0.45, the same as A's own level, with lfoRate set to 6. Its
// source is left as route 1 already holds it.
constexpr P squareChopper[] { { aScan, 1.0f }, { aLevel, 0.45f }, { attack, 0.002f }, { decay, 0.3f }, { sustain, 0.9f }, { release, 0.1f }, { lfoRate, 6.0f }, { dst1, toALevel }, { depth1, 0.45f } };
// The set noise of 0.12 gets a further 0.35 from the mod envelope through route 1. Route 3 takes
// the random-hold source into A's PD at depth 0.12, with lfo3Rate raised to 16.
constexpr P sandblaster[] { { aScan, 0.7f }, { aLevel, 0.55f }, { aFold, 0.3f }, { noise, 0.12f }, { sub, 0.1f }, { attack, 0.001f }, { decay, 0.4f }, { sustain, 0.7f }, { release, 0.15f }, { src1, modEnvelope }, { dst1, toNoise }, { depth1, 0.35f }, { modDecay, 0.12f }, { src3, randomHold }, { dst3, toAPD }, { depth3, 0.12f }, { lfo3Rate, 16.0f } };
// Fold 1.8 with asymmetry 0.45, and neither FM nor PM is set. Route 1 sets only A's fold as
// destination, at depth 0.2, with a slow lfoRate of 0.25.
constexpr P tornCone[] { { aScan, 0.15f }, { aAsym, 0.45f }, { aFold, 1.8f }, { aLevel, 0.7f }, { sub, 0.2f }, { attack, 0.004f }, { decay, 0.4f }, { sustain, 0.85f }, { release, 0.15f }, { lfoRate, 0.25f }, { dst1, toAFold }, { depth1, 0.2f } };

// Performance basses: a voice mode, glide, the sequencer and the second envelope as well.
constexpr P octaveStairs[] { { voiceMode, legato }, { glide, 0.08f }, { aScan, 0.2f }, { seqSteps, 8.0f }, { seqClock, 5.0f }, { seqQuant, 1.0f }, { sustain, 0.8f }, { src1, sequencer }, { dst1, toATune }, { depth1, 0.25f } };
// A's own level is 0, so the sequencer on route 1 at depth 0.85 is what opens A on the steps above
// zero. seqSmooth 0.004 keeps the steps sharp, and release 0.08 is short.
constexpr P ratchetTeeth[] { { voiceMode, legato }, { glide, 0.03f }, { aScan, 0.8f }, { aFold, 0.4f }, { aLevel, 0.0f }, { seqSteps, 16.0f }, { seqClock, 7.0f }, { seqSmooth, 0.004f }, { seqQuant, 0.0f }, { sustain, 1.0f }, { release, 0.08f }, { src1, sequencer }, { dst1, toALevel }, { depth1, 0.85f }, { src2, modEnvelope2 }, { dst2, toAPD }, { depth2, 0.3f }, { mod2Decay, 0.25f } };
// Legato with glide 0.35, the longest glide in the set. The second envelope gives route 1 a short
// pitch push on A's tune, at depth 0.06 with mod2Decay 0.07.
constexpr P elasticSub[] { { voiceMode, legato }, { glide, 0.35f }, { aScan, 0.12f }, { aLevel, 0.8f }, { sub, 0.25f }, { attack, 0.004f }, { decay, 0.5f }, { sustain, 0.85f }, { release, 0.2f }, { src1, modEnvelope2 }, { dst1, toATune }, { depth1, 0.06f }, { mod2Attack, 0.001f }, { mod2Decay, 0.07f }, { depth2, 0.15f }, { modDecay, 0.3f } };
// The same sequencer reaches A's level at depth +0.4 and B's level at -0.4, from a shared level of
// 0.4. Any step therefore moves the two levels in opposite directions.
constexpr P callResponse[] { { voiceMode, legato }, { glide, 0.05f }, { aScan, 0.3f }, { aLevel, 0.4f }, { bScan, 0.6f }, { bLevel, 0.4f }, { bTune, 12.0f }, { seqSteps, 8.0f }, { seqClock, 5.0f }, { seqSmooth, 0.03f }, { src1, sequencer }, { dst1, toALevel }, { depth1, 0.4f }, { src2, sequencer }, { dst2, toBLevel }, { depth2, -0.4f }, { src3, modEnvelope2 }, { dst3, toAScan }, { depth3, 0.2f }, { mod2Decay, 0.3f } };
// Mono voice mode. The second envelope moves A's tune at depth 0.8 over a mod2Decay of 0.038, and
// LFO 1, set to mode 3 at lfoRate 8, adds PM through route 1.
constexpr P laserKick[] { { voiceMode, mono }, { aLevel, 0.75f }, { aFold, 0.4f }, { attack, 0.001f }, { decay, 0.2f }, { sustain, 0.0f }, { release, 0.06f }, { src2, modEnvelope2 }, { dst2, toATune }, { depth2, 0.8f }, { mod2Attack, 0.001f }, { mod2Decay, 0.038f }, { lfo1Mode, 3.0f }, { lfoRate, 8.0f }, { src1, lfo1 }, { dst1, toPM }, { depth1, 0.18f } };
// Route 1 takes a sixteen-step pattern into A's tune at depth 0.25. seqQuant is 2 here, against 1
// in octaveStairs and 0 in ratchetTeeth.
constexpr P minorMachine[] { { voiceMode, legato }, { glide, 0.02f }, { aScan, 0.5f }, { aLevel, 0.75f }, { bTune, 19.0f }, { pm, 0.15f }, { seqSteps, 16.0f }, { seqClock, 7.0f }, { seqSmooth, 0.004f }, { seqQuant, 2.0f }, { src1, sequencer }, { dst1, toATune }, { depth1, 0.25f }, { src2, modEnvelope2 }, { dst2, toPM }, { depth2, 0.1f }, { mod2Decay, 0.12f }, { sustain, 0.75f }, { release, 0.1f } };
// A and B are detuned by -0.1 and +0.1, and both LFOs run in mode 1 at the unequal rates 0.17 and
// 0.11. Route 2 moves B's PD from LFO 2.
constexpr P orbitingReed[] { { voiceMode, legato }, { glide, 0.06f }, { aScan, 0.4f }, { aLevel, 0.55f }, { aTune, -0.1f }, { bScan, 0.5f }, { bLevel, 0.5f }, { bTune, 0.1f }, { lfo1Mode, 1.0f }, { lfo2Mode, 1.0f }, { lfoRate, 0.17f }, { lfo2Rate, 0.11f }, { depth1, 0.3f }, { src2, lfo2 }, { dst2, toBPD }, { depth2, 0.25f }, { attack, 0.02f }, { decay, 0.6f }, { sustain, 0.85f }, { release, 0.3f } };
// The wheel drives PM at depth 0.6 and pressure drives FM at 0.45, on routes 1 and 2. Route 4, not
// route 3, carries the second envelope to A's PD, so the recipe leaves route 3 unchanged.
constexpr P pressureBeast[] { { voiceMode, legato }, { glide, 0.09f }, { aScan, 0.1f }, { aFold, 0.1f }, { aLevel, 0.68f }, { sub, 0.12f }, { src1, modWheel }, { dst1, toPM }, { depth1, 0.6f }, { src2, pressure }, { dst2, toFM }, { depth2, 0.45f }, { src4, modEnvelope2 }, { dst4, toAPD }, { depth4, 0.35f }, { mod2Decay, 0.09f } };

// Sequencer steps in octaves of oscillator A's pitch or in level, as each preset routes them.
constexpr float octaveStairsSteps[] { 0.0f, 1.0f, 0.0f, 0.5f, 0.0f, 1.0f, 0.25f, 7.0f / 12.0f };
// Sixteen values for seqSteps 16. A 1.0 step opens the routed level fully, 0 closes it, and the
// 0.3 and 0.4 steps open it only partly.
constexpr float ratchetTeethSteps[] { 1.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.3f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.4f, 1.0f, 0.0f, 0.0f, 0.0f };
// Eight signs for seqSteps 8. With callResponse's opposite depths, a +1 step raises A and lowers
// B, and a -1 step does the reverse.
constexpr float callResponseSteps[] { 1.0f, 1.0f, -1.0f, 1.0f, -1.0f, -1.0f, 1.0f, -1.0f };
// Sixteen pitches in octaves. 3/12, 7/12 and 10/12 lie three, seven and ten semitones above the
// held note, and -2/12 and -5/12 lie two and five semitones below it.
constexpr float minorMachineSteps[] { 0.0f, 0.0f, 3.0f / 12.0f, 7.0f / 12.0f, 0.0f, 10.0f / 12.0f, 7.0f / 12.0f, 3.0f / 12.0f, 0.0f, -2.0f / 12.0f, 0.0f, 3.0f / 12.0f, 7.0f / 12.0f, 3.0f / 12.0f, 0.0f, -5.0f / 12.0f };

// The empty pattern, given to every recipe that carries no sequencer steps.
constexpr std::span<const float> noSteps {};

// Shared by all twelve character recipes, so they file under exactly the same category text.
constexpr const char* character = "Bass / Character";
// Shared by the eight performance recipes, which hold every non-empty step pattern in the set.
constexpr const char* performance = "Bass / Performance";
} // namespace

// One row per preset, in the order addCharacterPresets adds them: the twelve character rows first,
// then the eight performance rows. The pattern in the last field is either noSteps or one of the
// arrays above.
const std::array<FactoryPresetRecipe, kNumCharacterPresets> characterPresetRecipes { {
    { character, "SUB - Floor Pressure", "Clean low end. Hold notes; Macro 1 bends the sine, Macro 2 adds fold.", 0, 0, 0, 0, floorPressure, toABend, toAFold, noSteps },
    { character, "808 - Pitch Drop", "Fast descending pitch and a long body. Short notes for kicks; hold for 808 bass.", 0, 0, 0, 0, pitchDrop, toAFold, toPM, noSteps },
    { character, "REESE - Beating Saws", "Two detuned saws beating against each other. Hold low notes; no LFO required.", 0, 0, 0, 0, beatingSaws, toAAsym, toBAsym, noSteps },
    { character, "SYNC - Rubber Mouth", "Hard-sync envelope snaps from bright to hollow. Play short staccato notes.", 0, 0, 0, 0, rubberMouth, toASync, toAPD, noSteps },
    { character, "VOWEL - Talking Throat", "Formant-frame sweeps with slow phase movement. Hold a note to hear the vowel cycle.", 2, 0, 4, 1, talkingThroat, toAScan, toPM, noSteps },
    { character, "FM - Rusted Wire", "Inharmonic FM and phase modulation. Metallic attack settles into a ringing wire.", 0, 0, 0, 0, rustedWire, toFM, toRing, noSteps },
    { character, "RING - Broken Droid", "Ring modulation dominates the carrier. Stepped dry/ring changes make a robotic pulse.", 0, 4, 3, 0, brokenDroid, toBPD, toPM, noSteps },
    { character, "PLUCK - Wood Knock", "Short hollow body and a tiny phase-modulated strike. Release the keys between notes.", 1, 0, 0, 0, woodKnock, toAScan, toAFold, noSteps },
    { character, "DRONE - Undertow", "Slow attack, octave undertone and independent evolving phases. Hold for several seconds.", 5, 1, 0, 1, undertow, toAAsym, toBPD, noSteps },
    { character, "PULSE - Square Chopper", "A square oscillator chopped by the LFO. Choose a tempo division for a locked pulse.", 0, 0, 5, 0, squareChopper, toAAsym, toASync, noSteps },
    { character, "NOISE - Sandblaster", "A noisy rasp over a pitched buzz. Short notes expose the noisy attack; hold for the grain.", 4, 0, 0, 0, sandblaster, toAFold, toNoise, noSteps },
    { character, "FOLD - Torn Cone", "Heavy asymmetric folding without FM. Slow fold travel tears through distinct harmonics.", 0, 0, 1, 0, tornCone, toAPD, toASync, noSteps },
    { performance, "SEQ - Octave Stairs", "An eight-step pitch pattern. Hold a note; Macro 1 adds sync and Macro 2 adds fold.", 5, 0, 0, 0, octaveStairs, toASync, toAFold, octaveStairsSteps },
    { performance, "SEQ - Ratchet Teeth", "Fast uneven amplitude gates over a hard buzz. Hold a low note to hear the sixteen-step rhythm.", 4, 0, 0, 0, ratchetTeeth, toASync, toAFold, ratchetTeethSteps },
    { performance, "GLIDE - Elastic Sub", "Overlap notes for long rubbery slides. A second envelope gives each fresh note a small pitch punch.", 0, 0, 0, 0, elasticSub, toABend, toAFold, noSteps },
    { performance, "SEQ - Call Response", "Alternates a low vowel and a higher buzzy voice. The sequence crossfades oscillator levels.", 2, 4, 0, 0, callResponse, toAScan, toBScan, callResponseSteps },
    { performance, "SHOT - Laser Kick", "A quick pitch dive with a one-shot phase sweep. Trigger separate short notes for laser kicks.", 0, 0, 6, 0, laserKick, toAFold, toFM, noSteps },
    { performance, "SEQ - Minor Machine", "An articulated minor pitch pattern with a metallic body. Hold one root note to play the phrase.", 3, 0, 0, 0, minorMachine, toPM, toFM, minorMachineSteps },
    { performance, "FREE - Orbiting Reed", "Detuned reeds and slow free-running movement. Every entrance catches a different point in the cycle.", 5, 1, 0, 1, orbitingReed, toAAsym, toBPD, noSteps },
    { performance, "TOUCH - Pressure Beast", "Start dark, then perform: wheel adds PM, pressure adds FM, Macro 1 adds sync, Macro 2 adds fold.", 2, 0, 0, 0, pressureBeast, toASync, toAFold, noSteps },
} };

// Measured with the catalogue's loudness tool (gated K-weighted loudness of three held notes)
// and matched to the mean loudness of the calibrated presets filed under the same library
// category. Presets that measure louder than their category even at the set's smallest
// correction ("SEQ - Octave Stairs" by half a decibel) stay at that correction.
const std::array<float, kNumCharacterPresets> characterLevelOffsets {
    6.480617f, 11.538f, 3.050944f, 12.533f, 9.5021f, 8.2158f, 10.6439f, 7.6563f, 5.812f, 3.050944f,
    19.416325f, 7.9658f, 3.050944f, 8.2902f, 6.3258f, 8.3556f, 6.12f, 6.3965f, 3.050944f, 7.6016f,
};

// Appends through addFactoryPreset in array order, so the list receives the presets in the same
// order as characterPresetRecipes.
void addCharacterPresets (FactoryPresetList& presets)
{
    for (const auto& recipe : characterPresetRecipes)
        addFactoryPreset (presets, recipe);
}
