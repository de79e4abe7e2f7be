#include "library/FactoryRevisions.h"

#include "engine/routing/ModulationDestinations.h"

namespace
{
using P = ParameterOverride;
using kest::kNoSteps;
using kest::PresetTable;
using namespace param;

// A route's main destination (0 to 23), C-F destination (1 to 32) or interaction destination
// (1 to 4) for the parameter it drives; a parameter the field cannot reach does not compile.
consteval float to (int parameter)
{
    const auto position = modulationDestinationPosition (parameter);
    if (position < 0 || position >= kMainDestinationCount)
        throw "not a main route destination";
    return static_cast<float> (position);
}

consteval float toExtra (int parameter)
{
    const auto position = modulationDestinationPosition (parameter);
    if (position < kFirstExtraOscillatorPosition || position >= kFirstInteractionPosition)
        throw "not an oscillator C to F destination";
    return static_cast<float> (routeTargetFieldsFor (position).cfDestination);
}

consteval float toInteraction (int parameter)
{
    if (parameter < aExtraPM || parameter > bExtraFM)
        throw "not an interaction destination";
    return static_cast<float> (parameter - kInteractionParameterBase);
}

// Route sources.
constexpr float sourceOff = routeSourceValue (ModulationSource::off);
constexpr float fromLfo1 = routeSourceValue (ModulationSource::lfo1);
constexpr float fromModEnvelope = routeSourceValue (ModulationSource::modEnvelope1);
constexpr float fromVelocity = routeSourceValue (ModulationSource::velocity);
constexpr float fromKeyTracking = routeSourceValue (ModulationSource::keyTracking);
constexpr float fromLfo2 = routeSourceValue (ModulationSource::lfo2);
constexpr float fromLfo3 = routeSourceValue (ModulationSource::lfo3);
constexpr float fromRandomSmooth = routeSourceValue (ModulationSource::randomSmooth);
constexpr float fromModWheel = routeSourceValue (ModulationSource::modWheel);
constexpr float fromPressure = routeSourceValue (ModulationSource::pressure);
constexpr float fromMacro1 = routeSourceValue (ModulationSource::macro1);
constexpr float fromMacro2 = routeSourceValue (ModulationSource::macro2);
constexpr float fromSequencer = routeSourceValue (ModulationSource::sequencer);
constexpr float fromModEnvelope2 = routeSourceValue (ModulationSource::modEnvelope2);

// Extra modulation sources of A ("aModSource").
constexpr float oscillatorC = 1.0f, oscillatorF = 4.0f;

// Voice modes, LFO playback, switches.
constexpr float mono = 1.0f, legato = 2.0f;
constexpr float oneShot = 3.0f;
constexpr float on = 1.0f;

// LFO clocks: 1 bar, 1/4, 1/8 triplet, 1/16.
constexpr float clockBar = 2.0f, clockQuarter = 4.0f, clockEighthTriplet = 7.0f, clockSixteenth = 8.0f;

// Sequencer clocks (one below the LFO clock of the same division), directions and quantisation.
constexpr float stepEighth = 5.0f, stepSixteenth = 7.0f;
constexpr float reverse = 1.0f, pingPong = 2.0f;
constexpr float semitones = 1.0f, minorScale = 2.0f;

// Unison: two or seven engines.
constexpr float twoEngines = 1.0f, sevenEngines = 2.0f;

// Every entry starts at this level; the calibration pass gives each its own.
constexpr float kEntryGainDb = -18.0f;

constexpr float kHold = kest::Breakpoints::kHoldCurve;
constexpr RevisionContour kNoContour {};

constexpr std::array<PresetTable, 3> pulseTriangleSine { PresetTable::quarterPulse, PresetTable::triangle, PresetTable::sine };
constexpr std::array<PresetTable, 3> pulseRampTriangle { PresetTable::quarterPulse, PresetTable::fallingRamp, PresetTable::triangle };

constexpr kest::StepPattern fiveStonesSteps { { 0.0f, 7.0f / 12.0f, 1.0f, 1.0f / 4.0f, 5.0f / 6.0f }, true };
constexpr kest::StepPattern sixAgainstFiveSteps { { 0.0f, 0.5f, 0.15f, 0.8f, 0.3f }, true };
constexpr kest::StepPattern understepSteps { { 0.0f, 0.8f, -0.5f, 0.2f, 1.0f, -0.8f, 0.4f }, true };

constexpr RevisionContour offbeatContour { { 0.0f, -1.0f, kHold }, { 0.18f, 1.0f, kHold }, { 0.36f, -1.0f, kHold }, { 0.62f, 0.5f, kHold }, { 0.8f, -1.0f, kHold }, { 1.0f, -1.0f, 0.0f } };
constexpr RevisionContour questionContour { { 0.0f, -0.1f, 0.4f }, { 0.16f, 0.9f, -0.6f }, { 0.3f, 0.1f, kHold }, { 0.55f, 0.1f, -0.3f }, { 0.7f, 0.5f, 0.8f }, { 1.0f, -0.1f, 0.0f } };
constexpr RevisionContour staggeredTeethContour { { 0.0f, -0.6f, kHold }, { 0.12f, 0.8f, kHold }, { 0.3f, -0.3f, kHold }, { 0.5f, 0.2f, kHold }, { 0.78f, -0.8f, kHold }, { 1.0f, -0.6f, 0.0f } };
constexpr RevisionContour switchbackContour { { 0.0f, 0.55f, -0.6f }, { 0.12f, -0.12f, 0.6f }, { 0.35f, 0.0f, kHold }, { 1.0f, 0.0f, 0.0f } };

// Each list names its parameters in ascending index, each once; "gain" is replaced by the
// calibrated level. The five lists marked as given are the catalogue's own, unchanged.

// Deep Breather (given): LFO 1 breathes A's phase distortion over a sine an octave below.
constexpr P deepBreather[] {
    { aScan, 0.12f }, { aLevel, 0.55f }, { bTune, -12.0f }, { bLevel, 0.17f }, { sub, 0.06f },
    { attack, 0.12f }, { decay, 0.6f }, { sustain, 0.7f }, { release, 0.22f }, { lfoRate, 0.19f },
    { dst1, to (aPD) }, { depth1, 0.19f }, { dst2, to (aScan) }, { depth2, 0.2f }, { gain, kEntryGainDb },
    { src5, fromMacro1 }, { dst5, to (aFold) }, { depth5, 0.12f }, { src6, fromMacro2 }, { dst6, to (bLevel) }, { depth6, 0.25f },
};

// Copper Knock: a silent sine B at an inharmonic 17 semitones phase-modulates the partial
// bank; the mod envelope drops the index within 0.14 s, velocity hits harder, Macro 1 mixes
// in the ring product of the same pair, Macro 2 bends A.
constexpr P copperKnock[] {
    { aScan, 0.3f }, { aFold, 0.25f }, { aLevel, 0.7f }, { bTune, 17.0f }, { pm, 0.12f },
    { attack, 0.002f }, { decay, 0.45f }, { sustain, 0.0f }, { release, 0.12f },
    { modAttack, 0.001f }, { modDecay, 0.14f }, { modSustain, 0.04f }, { modRelease, 0.1f },
    { src1, fromVelocity }, { dst1, to (pm) }, { depth1, 0.06f }, { dst2, to (pm) }, { depth2, 0.22f }, { gain, kEntryGainDb },
    { src5, fromMacro1 }, { dst5, to (ring) }, { depth5, 0.45f }, { src6, fromMacro2 }, { dst6, to (aBend) }, { depth6, 0.2f },
};

// Pocket Brass: the reed bank brightens with a brassy envelope (70 ms swell, settling at 40 %)
// that also blares a little phase modulation from B, a faintly detuned narrow pulse reed;
// Macro 1 syncs A, Macro 2 raises the pulse reed.
constexpr P pocketBrass[] {
    { aScan, 0.15f }, { aLevel, 0.62f }, { bScan, 1.0f }, { bAsym, -0.5f }, { bTune, 0.08f }, { bLevel, 0.12f }, { pm, 0.03f },
    { attack, 0.03f }, { decay, 0.3f }, { sustain, 0.85f }, { release, 0.18f },
    { modAttack, 0.07f }, { modDecay, 0.35f }, { modSustain, 0.4f }, { modRelease, 0.2f },
    { src1, fromModEnvelope }, { dst1, to (pm) }, { depth1, 0.05f }, { dst2, to (aScan) }, { depth2, 0.4f }, { gain, kEntryGainDb },
    { src5, fromMacro1 }, { dst5, to (aSync) }, { depth5, 0.2f }, { src6, fromMacro2 }, { dst6, to (bLevel) }, { depth6, 0.4f },
};

// Split Octave: a reed with a triangle an octave and 10 cents above, whose tuning LFO 1 sways
// by 7 cents at 0.35 Hz; the default mod envelope sweeps in ring modulation at each attack;
// Macro 1 phase-distorts A into a nasal tone, Macro 2 raises the octave.
constexpr P splitOctave[] {
    { aScan, 0.3f }, { aLevel, 0.6f }, { bScan, 0.33f }, { bTune, 12.1f }, { bLevel, 0.25f }, { ring, 0.04f },
    { attack, 0.015f }, { decay, 0.4f }, { sustain, 0.8f }, { release, 0.22f }, { lfoRate, 0.35f },
    { dst1, to (bTune) }, { depth1, 0.0015f }, { dst2, to (ring) }, { depth2, 0.5f }, { gain, kEntryGainDb },
    { src5, fromMacro1 }, { dst5, to (aPD) }, { depth5, 0.25f }, { src6, fromMacro2 }, { dst6, to (bLevel) }, { depth6, 0.35f },
};

// Felt Bead: a sine mallet struck by a 30 ms phase-modulation click from the partial bank two
// octaves up, deeper with velocity; no sustain; Macro 1 hardens A towards the triangle,
// Macro 2 lets the partials sound.
constexpr P feltBead[] {
    { aLevel, 0.72f }, { bScan, 0.4f }, { bTune, 24.0f }, { bLevel, 0.04f }, { pm, 0.02f },
    { attack, 0.001f }, { decay, 0.55f }, { sustain, 0.0f }, { release, 0.2f },
    { modAttack, 0.001f }, { modDecay, 0.03f }, { modRelease, 0.02f },
    { src1, fromVelocity }, { dst1, to (pm) }, { depth1, 0.03f }, { dst2, to (pm) }, { depth2, 0.14f }, { gain, kEntryGainDb },
    { src5, fromMacro1 }, { dst5, to (aScan) }, { depth5, 0.22f }, { src6, fromMacro2 }, { dst6, to (bLevel) }, { depth6, 0.3f },
};

// Fifth Register: a near-sine organ and a sine fifth drawbar an octave and a fifth above that
// thins out towards the top keys; routes 1 and 2 are switched off so nothing sweeps; Macro 1
// pulls the fifth, Macro 2 scans A back to the pure sine.
constexpr P fifthRegister[] {
    { aScan, 0.2f }, { aLevel, 0.6f }, { bTune, 19.0f }, { bLevel, 0.2f },
    { attack, 0.004f }, { decay, 0.1f }, { sustain, 1.0f }, { release, 0.08f },
    { src1, fromKeyTracking }, { dst1, to (bLevel) }, { depth1, -0.08f }, { src2, sourceOff }, { gain, kEntryGainDb },
    { src5, fromMacro1 }, { dst5, to (bLevel) }, { depth5, 0.4f }, { src6, fromMacro2 }, { dst6, to (aScan) }, { depth6, -0.2f },
};

// Far Harmonics: a sine an octave below the key under a faint partial bank an octave above
// whose frame drifts at 0.08 Hz and which the slow mod envelope (1.8 s) lifts in; Macro 1
// raises the canopy, Macro 2 scans the body towards the triangle.
constexpr P farHarmonics[] {
    { aTune, -12.0f }, { aLevel, 0.5f }, { bScan, 0.55f }, { bTune, 12.0f }, { bLevel, 0.1f },
    { attack, 1.4f }, { decay, 1.5f }, { sustain, 0.9f }, { release, 2.6f },
    { modAttack, 1.8f }, { modDecay, 2.5f }, { modSustain, 0.6f }, { modRelease, 2.5f }, { lfoRate, 0.08f },
    { dst1, to (bScan) }, { depth1, 0.12f }, { dst2, to (bLevel) }, { depth2, 0.12f }, { gain, kEntryGainDb },
    { src5, fromMacro1 }, { dst5, to (bLevel) }, { depth5, 0.3f }, { src6, fromMacro2 }, { dst6, to (aScan) }, { depth6, 0.3f },
};

// PULSE - Offbeat: the held-step contour, one cycle per quarter note, lifts the pulse bank's
// level off the downbeat and steps its width; the sub stays unmodulated; Macro 1 scans the
// pulse widths for vowel colour, Macro 2 folds.
constexpr P offbeat[] {
    { aScan, 0.3f }, { aAsym, 0.15f }, { aLevel, 0.5f }, { sub, 0.35f },
    { attack, 0.003f }, { decay, 0.3f }, { sustain, 0.8f }, { release, 0.08f },
    { dst1, to (aLevel) }, { depth1, 0.3f }, { src2, fromLfo1 }, { dst2, to (aScan) }, { depth2, 0.12f },
    { src3, fromMacro1 }, { dst3, to (aScan) }, { depth3, 0.3f }, { src4, fromMacro2 }, { dst4, to (aFold) }, { depth4, 0.25f },
    { gain, kEntryGainDb }, { lfo1Clock, clockQuarter },
};

// FOLD - Wire Bow (given): a looping second envelope bows extra phase modulation from an
// octave-up C into folded A.
constexpr P wireBow[] {
    { aScan, 0.23f }, { aFold, 0.55f }, { aLevel, 0.55f }, { attack, 0.32f }, { decay, 0.8f }, { sustain, 0.75f }, { release, 0.4f },
    { src1, fromModEnvelope2 }, { depth1, 0.06f }, { src2, fromVelocity }, { dst2, to (aFold) }, { depth2, 0.05f },
    { src3, fromMacro1 }, { depth3, 0.12f }, { src4, fromMacro2 }, { depth4, 0.25f }, { gain, kEntryGainDb },
    { mod2Attack, 0.17f }, { mod2Decay, 0.31f }, { mod2Sustain, 0.2f },
    { cScan, 0.02f }, { cTune, 12.0f }, { cLevel, 0.0f }, { cEnabled, on }, { extDst4, toExtra (cTune) },
    { aModSource, oscillatorC }, { aExtraPM, 0.1f }, { depthDst1, toInteraction (aExtraPM) }, { depthDst3, toInteraction (aExtraPM) },
    { env2Loop, on },
};

// VOWEL - Question: the one-bar question-and-answer contour scans the vowel frames and adds
// FM from a silent sine C an octave up; velocity folds a little; Macro 1 raises A's sync to
// narrow the formant, Macro 2 drives the FM into rasp.
constexpr P question[] {
    { aScan, 0.4f }, { aLevel, 0.65f }, { attack, 0.006f }, { decay, 0.4f }, { sustain, 0.85f }, { release, 0.15f },
    { depth1, 0.45f }, { src2, fromLfo1 }, { depth2, 0.04f },
    { src3, fromMacro1 }, { dst3, to (aSync) }, { depth3, 0.12f }, { src4, fromMacro2 }, { depth4, 0.12f },
    { gain, kEntryGainDb }, { lfo1Clock, clockBar }, { src5, fromVelocity }, { dst5, to (aFold) }, { depth5, 0.06f },
    { cScan, 0.0f }, { cTune, 12.0f }, { cLevel, 0.0f }, { cEnabled, on },
    { aModSource, oscillatorC }, { aExtraFM, 0.5f }, { depthDst2, toInteraction (aExtraFM) }, { depthDst4, toInteraction (aExtraFM) },
};

// TZFM - Tuning Fork: a sine body with a 2.8 s ringing decay; a silent sine two octaves up
// strikes it through FM for about 90 ms and leaves a faint shimmer; velocity and Macro 1 sync
// that modulator, so the strike hardens; Macro 2 detunes it by up to four semitones towards
// an inharmonic ratio.
constexpr P tuningFork[] {
    { aLevel, 0.7f }, { bTune, 24.0f }, { fm, 0.1f },
    { attack, 0.002f }, { decay, 2.8f }, { sustain, 0.0f }, { release, 0.6f },
    { modAttack, 0.001f }, { modDecay, 0.09f }, { modRelease, 0.05f },
    { src1, fromVelocity }, { dst1, to (bSync) }, { depth1, 0.05f }, { dst2, to (fm) }, { depth2, 0.22f },
    { src3, fromMacro1 }, { dst3, to (bSync) }, { depth3, 0.1f }, { src4, fromMacro2 }, { dst4, to (bTune) }, { depth4, 0.08f },
    { gain, kEntryGainDb }, { env1DecayCurve, 0.6f }, { ampDecayCurve, 0.5f }, { ampReleaseCurve, 0.3f },
};

// ROBOT - Relay: a 160 ms triangle knock ring-modulated by a sine a minor seventh up, with a
// 2.4 semitone pitch snap from a 35 ms envelope and velocity fold; Macro 1 moves the ring
// partner up to a tritone, Macro 2 folds the body.
constexpr P relay[] {
    { aScan, 0.33f }, { aLevel, 0.75f }, { bTune, 10.0f }, { bLevel, 0.1f }, { ring, 0.85f },
    { attack, 0.001f }, { decay, 0.16f }, { sustain, 0.0f }, { release, 0.05f },
    { modAttack, 0.001f }, { modDecay, 0.035f }, { modRelease, 0.02f },
    { src1, fromVelocity }, { dst1, to (aFold) }, { depth1, 0.05f }, { dst2, to (aTune) }, { depth2, 0.05f },
    { src3, fromMacro1 }, { dst3, to (bTune) }, { depth3, 0.125f }, { src4, fromMacro2 }, { dst4, to (aFold) }, { depth4, 0.3f },
    { gain, kEntryGainDb },
};

// ROBOT - Dial Tone: two sines a major third apart; key tracking adds ring colour up the
// keyboard, LFO 2 lets it drift at 0.25 Hz; Macro 1 pushes B to an inharmonic interval,
// Macro 2 fades A out of the blend.
constexpr P dialTone[] {
    { aLevel, 0.5f }, { bTune, 4.0f }, { bLevel, 0.45f }, { ring, 0.15f },
    { attack, 0.004f }, { decay, 0.3f }, { sustain, 0.7f }, { release, 0.12f },
    { src1, fromKeyTracking }, { dst1, to (ring) }, { depth1, 0.3f }, { src2, fromLfo2 }, { dst2, to (ring) }, { depth2, 0.05f },
    { src3, fromMacro1 }, { dst3, to (bTune) }, { depth3, 0.1f }, { src4, fromMacro2 }, { dst4, to (aLevel) }, { depth4, -0.35f },
    { gain, kEntryGainDb }, { lfo2Rate, 0.25f },
};

// GRAIN - Brush Stroke: noise swelling in a soft 120 ms attack, pushed by the mod envelope
// and roughened by the smooth random source, over a barely audible sine-triangle; Macro 1
// brings the tone up, Macro 2 folds it.
constexpr P brushStroke[] {
    { aScan, 0.2f }, { aLevel, 0.06f }, { noise, 0.6f },
    { attack, 0.12f }, { decay, 0.6f }, { sustain, 0.35f }, { release, 0.5f },
    { modAttack, 0.25f }, { modDecay, 0.5f }, { modRelease, 0.3f },
    { src1, fromRandomSmooth }, { dst1, to (noise) }, { depth1, 0.08f }, { dst2, to (noise) }, { depth2, 0.25f },
    { src3, fromMacro1 }, { dst3, to (aLevel) }, { depth3, 0.5f }, { src4, fromMacro2 }, { dst4, to (aFold) }, { depth4, 0.35f },
    { gain, kEntryGainDb }, { env1AttackCurve, -0.3f }, { ampAttackCurve, 0.4f }, { ampReleaseCurve, 0.5f },
};

// DRONE - Tide Pool: sine partials 1, 2 and 3 (A, C an octave up, D an octave and a fifth up)
// whose upper two levels drift on LFO 1 and 2 at 0.07 and 0.05 Hz, on two wide unison
// engines; Macro 1 scans C towards the saw, Macro 2 phase-distorts A into a reed.
constexpr P tidePool[] {
    { aLevel, 0.5f }, { attack, 1.8f }, { decay, 1.5f }, { sustain, 1.0f }, { release, 3.5f }, { lfoRate, 0.07f },
    { depth1, 0.08f }, { src2, fromLfo2 }, { depth2, 0.06f }, { src3, fromMacro1 }, { depth3, 0.5f },
    { src4, fromMacro2 }, { dst4, to (aPD) }, { depth4, 0.22f }, { gain, kEntryGainDb }, { lfo2Rate, 0.05f },
    { unisonVoices, twoEngines }, { unisonDetune, 6.0f }, { unisonSpread, 0.6f },
    { cScan, 0.0f }, { cTune, 12.0f }, { cLevel, 0.14f }, { cEnabled, on },
    { dScan, 0.0f }, { dTune, 19.0f }, { dLevel, 0.08f }, { dEnabled, on },
    { extDst1, toExtra (cLevel) }, { extDst2, toExtra (dLevel) }, { extDst3, toExtra (cScan) },
};

// DRONE - Fault Line: the odd-harmonic bank with a mod envelope looping over 1.2 s attack and
// 1.8 s decay that cracks it with extra phase modulation from an inharmonic C, whose tuning
// wanders on the smooth random source; Macro 1 adds FM from C, Macro 2 folds A.
constexpr P faultLine[] {
    { aScan, 0.3f }, { aLevel, 0.55f }, { attack, 1.5f }, { decay, 1.0f }, { sustain, 1.0f }, { release, 3.0f },
    { modAttack, 1.2f }, { modDecay, 1.8f }, { modSustain, 0.2f },
    { src1, fromRandomSmooth }, { depth1, 0.01f }, { depth2, 0.08f },
    { src3, fromMacro1 }, { depth3, 0.1f }, { src4, fromMacro2 }, { dst4, to (aFold) }, { depth4, 0.3f }, { gain, kEntryGainDb },
    { cScan, 0.0f }, { cTune, 13.4f }, { cLevel, 0.04f }, { cEnabled, on }, { extDst1, toExtra (cTune) },
    { aModSource, oscillatorC }, { aExtraPM, 0.05f }, { depthDst2, toInteraction (aExtraPM) }, { depthDst3, toInteraction (aExtraFM) },
    { env1Loop, on }, { env1LoopStart, 0.2f }, { env1LoopEnd, 0.9f },
};

// STEP - Five Stones (given): the five-step pattern plays 0, 7, 12, 3 and 10 semitones
// ping-pong on A's pitch, quantised, with swing.
constexpr P fiveStones[] {
    { aScan, 0.25f }, { aLevel, 0.45f }, { attack, 0.01f }, { decay, 0.2f }, { sustain, 0.85f }, { release, 0.12f },
    { src1, fromSequencer }, { dst1, to (aTune) }, { depth1, 0.25f }, { src2, fromSequencer }, { dst2, to (aScan) }, { depth2, 0.18f },
    { src3, fromMacro1 }, { dst3, to (aPD) }, { depth3, 0.25f }, { src4, fromMacro2 }, { dst4, to (bLevel) }, { depth4, 0.2f },
    { gain, kEntryGainDb }, { seqSteps, 5.0f }, { seqClock, stepEighth }, { seqSmooth, 0.018f }, { seqQuant, semitones },
    { seqDirection, pingPong }, { seqSwing, 0.18f },
};

// ODD - Six Against Five: LFO 1's pulse accents A's level every sixteenth, LFO 2's falling
// ramp phase-distorts it every eighth triplet, and the five steps walk the partial bank's
// frames backwards in eighths; Macro 1 adds noise crackle, Macro 2 syncs A.
constexpr P sixAgainstFive[] {
    { aScan, 0.2f }, { aLevel, 0.6f }, { attack, 0.003f }, { decay, 0.25f }, { sustain, 0.6f }, { release, 0.15f },
    { dst1, to (aLevel) }, { depth1, 0.2f }, { src2, fromLfo2 }, { dst2, to (aPD) }, { depth2, 0.1f },
    { src3, fromSequencer }, { dst3, to (aScan) }, { depth3, 0.5f }, { src4, fromMacro1 }, { dst4, to (noise) }, { depth4, 0.18f },
    { gain, kEntryGainDb }, { lfo1Clock, clockSixteenth }, { lfo2Clock, clockEighthTriplet },
    { src5, fromMacro2 }, { dst5, to (aSync) }, { depth5, 0.2f },
    { seqSteps, 5.0f }, { seqClock, stepEighth }, { seqSmooth, 0.01f }, { seqDirection, reverse },
};

// MORPH - Thumbscrew: a 160 ms envelope strikes the table from a bright frame back to the
// sine, with a touch of fold, over the sub; Macro 1 hard-syncs A at a non-integer ratio for a
// metallic hit, Macro 2 moves the resting frame; the wheel adds phase modulation from a silent
// sine C an octave up, pressure phase-distorts A and velocity sets A's level.
constexpr P thumbscrew[] {
    { aScan, 0.08f }, { aLevel, 0.65f }, { sub, 0.25f }, { attack, 0.002f }, { decay, 0.5f }, { sustain, 0.3f }, { release, 0.12f },
    { modAttack, 0.001f }, { modDecay, 0.16f }, { modRelease, 0.1f },
    { src1, fromModEnvelope }, { depth1, 0.5f }, { dst2, to (aFold) }, { depth2, 0.04f },
    { src3, fromMacro1 }, { dst3, to (aSync) }, { depth3, 0.25f }, { src4, fromMacro2 }, { depth4, 0.4f }, { gain, kEntryGainDb },
    { src5, fromModWheel }, { depth5, 0.1f }, { src6, fromPressure }, { dst6, to (aPD) }, { depth6, 0.12f },
    { src7, fromVelocity }, { dst7, to (aLevel) }, { depth7, 0.1f },
    { cScan, 0.0f }, { cTune, 12.0f }, { cLevel, 0.0f }, { cEnabled, on },
    { aModSource, oscillatorC }, { depthDst5, toInteraction (aExtraPM) },
};

// LEAD - Cross Reed: a hollow reed frame with a 5 Hz vibrato in legato, and B's square an
// octave up with its own 5.6 Hz vibrato from LFO 2; Macro 1 syncs the octave into metal,
// Macro 2 raises it; the wheel adds phase modulation from a silent sine C two octaves up,
// pressure phase-distorts A and velocity sets A's level.
constexpr P crossReed[] {
    { aScan, 0.85f }, { aLevel, 0.6f }, { bScan, 0.1f }, { bTune, 12.0f }, { bLevel, 0.18f },
    { attack, 0.03f }, { decay, 0.4f }, { sustain, 0.85f }, { release, 0.2f }, { lfoRate, 5.0f },
    { dst1, to (aTune) }, { depth1, 0.003f }, { src2, fromLfo2 }, { dst2, to (bTune) }, { depth2, 0.0025f },
    { src3, fromMacro1 }, { dst3, to (bSync) }, { depth3, 0.2f }, { src4, fromMacro2 }, { dst4, to (bLevel) }, { depth4, 0.35f },
    { gain, kEntryGainDb }, { lfo2Rate, 5.6f },
    { src5, fromModWheel }, { depth5, 0.12f }, { src6, fromPressure }, { dst6, to (aPD) }, { depth6, 0.1f },
    { src7, fromVelocity }, { dst7, to (aLevel) }, { depth7, 0.1f },
    { voiceMode, legato }, { glide, 0.07f },
    { cScan, 0.0f }, { cTune, 24.0f }, { cLevel, 0.0f }, { cEnabled, on },
    { aModSource, oscillatorC }, { depthDst5, toInteraction (aExtraPM) },
};

// LEAD - Drawbars: the organ frame with sine registers an octave (C), an octave and a fifth
// (D) and two octaves (E) up; velocity sets the octave, key tracking holds back the top keys;
// Macro 1 pulls the fifth, Macro 2 scans the main drawbar; the wheel opens the two-octave
// register and pressure phase-distorts A.
constexpr P drawbars[] {
    { aLevel, 0.65f }, { attack, 0.006f }, { decay, 0.15f }, { sustain, 1.0f }, { release, 0.1f },
    { src1, fromVelocity }, { depth1, 0.2f }, { src2, fromKeyTracking }, { dst2, to (aLevel) }, { depth2, -0.15f },
    { src3, fromMacro1 }, { depth3, 0.3f }, { src4, fromMacro2 }, { depth4, 0.33f }, { gain, kEntryGainDb },
    { src5, fromModWheel }, { depth5, 0.22f }, { src6, fromPressure }, { dst6, to (aPD) }, { depth6, 0.1f },
    { cScan, 0.0f }, { cTune, 12.0f }, { cLevel, 0.1f }, { cEnabled, on },
    { dScan, 0.0f }, { dTune, 19.0f }, { dLevel, 0.0f }, { dEnabled, on },
    { eScan, 0.0f }, { eTune, 24.0f }, { eLevel, 0.0f }, { eEnabled, on },
    { extDst1, toExtra (cLevel) }, { extDst3, toExtra (dLevel) }, { extDst5, toExtra (eLevel) },
};

// PAD - Weather Front: the organ frame holds still while envelope 2 loops over 4.3 s and
// swells B, an octave up, in level and frame; LFO 1 bends B slowly; two wide unison engines;
// Macro 1 moves B's frame, Macro 2 folds B into grain; the wheel raises B and pressure
// phase-distorts A.
constexpr P weatherFront[] {
    { aScan, 0.1f }, { aLevel, 0.5f }, { bScan, 0.4f }, { bTune, 12.0f }, { bLevel, 0.05f },
    { attack, 1.2f }, { decay, 2.0f }, { sustain, 0.85f }, { release, 2.8f }, { lfoRate, 0.11f },
    { src1, fromModEnvelope2 }, { dst1, to (bLevel) }, { depth1, 0.3f }, { src2, fromModEnvelope2 }, { dst2, to (bScan) }, { depth2, 0.2f },
    { src3, fromMacro1 }, { dst3, to (bScan) }, { depth3, 0.35f }, { src4, fromMacro2 }, { dst4, to (bFold) }, { depth4, 0.12f },
    { gain, kEntryGainDb },
    { src5, fromModWheel }, { dst5, to (bLevel) }, { depth5, 0.25f }, { src6, fromPressure }, { dst6, to (aPD) }, { depth6, 0.1f },
    { src7, fromLfo1 }, { dst7, to (bBend) }, { depth7, 0.08f },
    { mod2Attack, 1.8f }, { mod2Decay, 2.5f }, { mod2Sustain, 0.2f }, { mod2Release, 2.0f },
    { unisonVoices, twoEngines }, { unisonDetune, 9.0f }, { unisonSpread, 0.7f }, { env2Loop, on },
};

// KEST - Low Bearing: a triangle over a strong sub, knocked by a 120 ms burst of FM from a
// silent sine C an octave below, harder with velocity; Macro 1 adds C's phase modulation for
// growl, Macro 2 raises C by up to an octave.
constexpr P lowBearing[] {
    { aScan, 0.33f }, { aLevel, 0.55f }, { sub, 0.45f }, { attack, 0.003f }, { decay, 0.35f }, { sustain, 0.75f }, { release, 0.1f },
    { modAttack, 0.001f }, { modDecay, 0.12f }, { modRelease, 0.08f },
    { src1, fromVelocity }, { depth1, 0.04f }, { depth2, 0.12f },
    { src3, fromMacro1 }, { depth3, 0.08f }, { src4, fromMacro2 }, { depth4, 0.25f }, { gain, kEntryGainDb },
    { cScan, 0.0f }, { cTune, -12.0f }, { cLevel, 0.0f }, { cEnabled, on }, { extDst4, toExtra (cTune) },
    { aModSource, oscillatorC }, { depthDst1, toInteraction (aExtraFM) }, { depthDst2, toInteraction (aExtraFM) },
    { depthDst3, toInteraction (aExtraPM) },
};

// KEST - Rivet Press: the metallic partial bank struck for 220 ms, with a 50 ms burst of FM
// from a silent sine C at an inharmonic 14.7 semitones and a one-semitone pitch tick; Macro 1
// adds C's phase-modulation sidebands, Macro 2 lowers C for a larger piece of metal.
constexpr P rivetPress[] {
    { aScan, 0.2f }, { aLevel, 0.7f }, { attack, 0.001f }, { decay, 0.22f }, { sustain, 0.0f }, { release, 0.06f },
    { src1, fromModEnvelope2 }, { depth1, 0.15f }, { src2, fromModEnvelope2 }, { dst2, to (aTune) }, { depth2, 0.02f },
    { src3, fromMacro1 }, { depth3, 0.1f }, { src4, fromMacro2 }, { depth4, -0.15f }, { gain, kEntryGainDb },
    { mod2Attack, 0.001f }, { mod2Decay, 0.05f }, { mod2Release, 0.03f },
    { cScan, 0.0f }, { cTune, 14.7f }, { cLevel, 0.0f }, { cEnabled, on }, { extDst4, toExtra (cTune) },
    { aModSource, oscillatorC }, { depthDst1, toInteraction (aExtraFM) }, { depthDst3, toInteraction (aExtraPM) },
    { env2DecayCurve, 0.5f }, { ampDecayCurve, 0.6f },
};

// KEST - Glass Pendulum: a sine bell, phase-modulated by a silent sine C at a 3.5 ratio that
// dies away over 1.2 s, with a faint sine D two octaves up that envelope 2 swings in and out
// on a 0.9 s loop; Macro 1 retunes C, Macro 2 raises D.
constexpr P glassPendulum[] {
    { aLevel, 0.6f }, { attack, 0.002f }, { decay, 2.6f }, { sustain, 0.0f }, { release, 1.2f },
    { modAttack, 0.001f }, { modDecay, 1.2f }, { modSustain, 0.05f }, { modRelease, 0.8f },
    { src1, fromModEnvelope }, { depth1, 0.15f }, { src2, fromModEnvelope2 }, { depth2, 0.12f },
    { src3, fromMacro1 }, { depth3, 0.06f }, { src4, fromMacro2 }, { depth4, 0.15f }, { gain, kEntryGainDb },
    { mod2Attack, 0.35f }, { mod2Decay, 0.55f }, { mod2Release, 0.6f },
    { cScan, 0.0f }, { cTune, 21.7f }, { cLevel, 0.0f }, { cEnabled, on },
    { dScan, 0.0f }, { dTune, 24.0f }, { dLevel, 0.02f }, { dEnabled, on },
    { extDst2, toExtra (dLevel) }, { extDst3, toExtra (cTune) }, { extDst4, toExtra (dLevel) },
    { aModSource, oscillatorC }, { depthDst1, toInteraction (aExtraPM) }, { env2Loop, on },
};

// KEST - Open Circuit (given): a fifth, octave and tenth of extra oscillators around A, their
// levels and scan on the LFOs and Macro 1, interaction on velocity and Macro 2.
constexpr P openCircuit[] {
    { aScan, 0.1f }, { aLevel, 0.35f }, { attack, 0.85f }, { decay, 1.8f }, { sustain, 0.65f }, { release, 2.1f }, { lfoRate, 0.09f },
    { depth1, 0.06f }, { src2, fromLfo2 }, { dst2, to (aScan) }, { depth2, 0.04f }, { src3, fromVelocity }, { depth3, 0.02f },
    { src4, fromMacro1 }, { depth4, 0.35f }, { gain, kEntryGainDb }, { lfo2Rate, 0.13f }, { src5, fromMacro2 }, { depth5, 0.13f },
    { unisonVoices, twoEngines }, { unisonDetune, 3.0f }, { unisonSpread, 0.4f },
    { cScan, 0.16f }, { cTune, 7.0f }, { cLevel, 0.13f }, { cEnabled, on },
    { dScan, 0.08f }, { dTune, 12.0f }, { dLevel, 0.12f }, { dEnabled, on },
    { eScan, 0.0f }, { eTune, 19.0f }, { eLevel, 0.06f }, { eEnabled, on },
    { fTune, 24.0f }, { fLevel, 0.0f }, { fEnabled, on },
    { extDst1, toExtra (cLevel) }, { extDst2, toExtra (eLevel) }, { extDst4, toExtra (dScan) },
    { aModSource, oscillatorF }, { aExtraPM, 0.07f }, { depthDst3, toInteraction (aExtraPM) }, { depthDst5, toInteraction (aExtraPM) },
};

// KEST - Loose Gears: the partial bank phase-modulated by an inharmonic C that drifts on
// LFO 1, its depth swaying on LFO 2 while the note is held, ringing for 2.8 s; a sine D two
// octaves up ticks five times a second on LFO 3's falling ramp; Macro 1 adds FM from C as
// scrape, Macro 2 drops the ticking gear by up to seven semitones.
constexpr P looseGears[] {
    { aScan, 0.6f }, { aLevel, 0.55f }, { attack, 0.003f }, { decay, 2.8f }, { sustain, 0.15f }, { release, 2.0f }, { lfoRate, 0.07f },
    { src1, fromLfo2 }, { depth1, 0.04f }, { src2, fromLfo3 }, { depth2, 0.15f },
    { src3, fromMacro1 }, { depth3, 0.15f }, { src4, fromMacro2 }, { depth4, -0.15f }, { gain, kEntryGainDb },
    { lfo2Rate, 0.13f }, { lfo3Rate, 5.0f }, { src5, fromLfo1 }, { depth5, 0.01f },
    { cScan, 0.0f }, { cTune, 17.4f }, { cLevel, 0.05f }, { cEnabled, on },
    { dScan, 0.0f }, { dTune, 24.0f }, { dLevel, 0.0f }, { dEnabled, on },
    { extDst2, toExtra (dLevel) }, { extDst4, toExtra (dTune) }, { extDst5, toExtra (cTune) },
    { aModSource, oscillatorC }, { aExtraPM, 0.25f }, { depthDst1, toInteraction (aExtraPM) }, { depthDst3, toInteraction (aExtraFM) },
};

// MOTION - Staggered Teeth: the held-step contour, one cycle per bar, accents the pulse bank's
// level and steps its width on two detuned engines over the sub; Macro 1 folds, Macro 2 syncs.
constexpr P staggeredTeeth[] {
    { aScan, 0.35f }, { aLevel, 0.55f }, { sub, 0.3f }, { attack, 0.003f }, { decay, 0.3f }, { sustain, 0.85f }, { release, 0.1f },
    { dst1, to (aLevel) }, { depth1, 0.25f }, { src2, fromLfo1 }, { dst2, to (aScan) }, { depth2, 0.15f },
    { src3, fromMacro1 }, { dst3, to (aFold) }, { depth3, 0.25f }, { src4, fromMacro2 }, { dst4, to (aSync) }, { depth4, 0.2f },
    { gain, kEntryGainDb }, { lfo1Clock, clockBar }, { unisonVoices, twoEngines }, { unisonDetune, 16.0f }, { unisonSpread, 0.2f },
};

// MOTION - Understep: a sine and the sub hold the root while the seven steps play C, a saw an
// octave up, in sixteenths on the minor scale (0, 10, -7, 2, 12, -10, 5), the top step louder
// and sounding six times in ten; Macro 1 folds C, Macro 2 scans it towards the triangle.
constexpr P understep[] {
    { aLevel, 0.25f }, { sub, 0.45f }, { attack, 0.004f }, { decay, 0.3f }, { sustain, 0.9f }, { release, 0.15f },
    { src1, fromSequencer }, { depth1, 0.25f }, { src2, fromSequencer }, { depth2, 0.08f },
    { src3, fromMacro1 }, { depth3, 0.25f }, { src4, fromMacro2 }, { depth4, -0.35f }, { gain, kEntryGainDb },
    { seqSteps, 7.0f }, { seqClock, stepSixteenth }, { seqSmooth, 0.004f }, { seqQuant, minorScale },
    { cTune, 12.0f }, { cLevel, 0.18f }, { cEnabled, on },
    { extDst1, toExtra (cTune) }, { extDst2, toExtra (cLevel) }, { extDst3, toExtra (cFold) }, { extDst4, toExtra (cScan) },
    { seqChance5, 0.6f },
};

// MOTION - Cello Grip: the odd-harmonic bank bowed legato with an 80 ms slow-starting attack
// and a triangle an octave below; a slow-starting 0.6 s envelope blooms phase distortion;
// pressure raises level and frame; Macro 1 folds for bow edge, Macro 2 raises the octave below.
constexpr P celloGrip[] {
    { aScan, 0.45f }, { aLevel, 0.55f }, { bScan, 0.33f }, { bTune, -12.0f }, { bLevel, 0.1f },
    { attack, 0.08f }, { decay, 0.5f }, { sustain, 0.9f }, { release, 0.25f },
    { modAttack, 0.6f }, { modDecay, 1.5f }, { modSustain, 0.7f }, { modRelease, 0.4f },
    { src1, fromPressure }, { dst1, to (aLevel) }, { depth1, 0.15f }, { dst2, to (aPD) }, { depth2, 0.25f },
    { src3, fromMacro1 }, { dst3, to (aFold) }, { depth3, 0.12f }, { src4, fromMacro2 }, { dst4, to (bLevel) }, { depth4, 0.3f },
    { gain, kEntryGainDb }, { src5, fromPressure }, { depth5, 0.15f },
    { voiceMode, legato }, { glide, 0.09f }, { env1AttackCurve, 0.6f }, { ampAttackCurve, 0.3f },
};

// MOTION - Air Column: a near-sine with a breath of noise, more with velocity, and a 12 cent
// 5.2 Hz vibrato; a slow 0.7 s envelope blooms phase modulation from a silent sine an octave
// up; Macro 1 syncs A towards the octave it overblows to, Macro 2 scans towards the square.
constexpr P airColumn[] {
    { aScan, 0.05f }, { aLevel, 0.62f }, { bTune, 12.0f }, { pm, 0.02f }, { noise, 0.035f },
    { attack, 0.06f }, { decay, 0.4f }, { sustain, 0.85f }, { release, 0.22f },
    { modAttack, 0.7f }, { modDecay, 1.0f }, { modSustain, 0.6f }, { modRelease, 0.3f }, { lfoRate, 5.2f },
    { dst1, to (aTune) }, { depth1, 0.0025f }, { dst2, to (pm) }, { depth2, 0.05f },
    { src3, fromMacro1 }, { dst3, to (aSync) }, { depth3, 1.0f / 7.0f }, { src4, fromMacro2 }, { depth4, 0.9f },
    { gain, kEntryGainDb }, { src5, fromVelocity }, { dst5, to (noise) }, { depth5, 0.04f },
};

// MOTION - Switchback (given): a one-shot contour hooks A's pitch while envelope 2 plucks an
// extra oscillator a tenth up.
constexpr P switchback[] {
    { aScan, 0.4f }, { aPD, 0.15f }, { aLevel, 0.46f }, { attack, 0.004f }, { decay, 0.4f }, { sustain, 0.65f }, { lfoRate, 1.2f },
    { dst1, to (aTune) }, { depth1, 0.025f }, { src2, fromModEnvelope2 }, { dst2, to (aScan) }, { depth2, 0.14f },
    { src3, fromVelocity }, { dst3, to (aPD) }, { depth3, 0.08f }, { src4, fromMacro1 }, { dst4, to (aBend) }, { depth4, 0.22f },
    { gain, kEntryGainDb }, { src5, fromMacro2 }, { depth5, 0.1041667f }, { voiceMode, mono }, { glide, 0.045f },
    { lfo1Mode, oneShot }, { cScan, 0.2f }, { cTune, 19.0f }, { cLevel, 0.12f }, { cEnabled, on },
    { extDst2, toExtra (cLevel) }, { extDst5, toExtra (cTune) },
};

// MOTION - High Windows: a sine with a sine octave (B) on seven wide engines, B's level
// drifting on LFO 1 and thinning up the keys, a silent sine fifth (C) whose frame drifts on
// LFO 2; Macro 1 scans B towards the triangle and saw, Macro 2 lets C in.
constexpr P highWindows[] {
    { aLevel, 0.65f }, { bTune, 12.0f }, { bLevel, 0.2f },
    { attack, 1.4f }, { decay, 2.0f }, { sustain, 0.9f }, { release, 3.0f }, { lfoRate, 0.06f },
    { dst1, to (bLevel) }, { depth1, 0.06f }, { src2, fromLfo2 }, { depth2, 0.15f },
    { src3, fromMacro1 }, { dst3, to (bScan) }, { depth3, 0.4f }, { src4, fromMacro2 }, { depth4, 0.2f }, { gain, kEntryGainDb },
    { lfo2Rate, 0.11f }, { src5, fromKeyTracking }, { dst5, to (bLevel) }, { depth5, -0.08f },
    { unisonVoices, sevenEngines }, { unisonDetune, 8.0f }, { unisonSpread, 0.85f },
    { cScan, 0.1f }, { cTune, 19.0f }, { cLevel, 0.0f }, { cEnabled, on },
    { extDst2, toExtra (cScan) }, { extDst4, toExtra (cLevel) },
};
} // namespace

// Columns: factory index, the entry's group label, name, banks A and B, drawn LFO tables 1 to 3,
// step pattern, first contour, description, overrides.
const std::array<FactoryRevision, kNumFactoryRevisions> factoryRevisions { {
    { 24, "Bass / Motion", "Deep Breather", 1, 0, kStandardRevisionTables, kNoSteps, kNoContour,
      "Slow hollow bass breathing against a stable sine octave. Macro 1 adds edge; Macro 2 brings up the lower voice.",
      deepBreather },
    { 25, "Bass / Motion", "Copper Knock", 3, 0, kStandardRevisionTables, kNoSteps, kNoContour,
      "Short struck-metal bass with a falling modulation index. Macro 1 adds ring colour; Macro 2 bends the strike.",
      copperKnock },
    { 28, "Lead", "Pocket Brass", 5, 0, kStandardRevisionTables, kNoSteps, kNoContour,
      "Compact two-reed lead with an envelope-driven brass entrance. Macro 1 adds sync bite; Macro 2 blends the pulse reed.",
      pocketBrass },
    { 34, "Lead", "Split Octave", 5, 0, kStandardRevisionTables, kNoSteps, kNoContour,
      "Octave reed lead with a gently beating upper voice and ring attack. Macro 1 adds nasal tone; Macro 2 opens the octave.",
      splitOctave },
    { 41, "Pluck", "Felt Bead", 0, 3, kStandardRevisionTables, kNoSteps, kNoContour,
      "Dry velocity-sensitive mallet with a brief wooden click. Macro 1 hardens the mallet; Macro 2 adds harmonics.",
      feltBead },
    { 47, "Keys", "Fifth Register", 0, 0, kStandardRevisionTables, kNoSteps, kNoContour,
      "Clean organ with a separate fifth register and no repeating timbral sweep. Macro 1 pulls the fifth drawbar; Macro 2 rounds the wave.",
      fifthRegister },
    { 58, "Pad", "Far Harmonics", 0, 3, kStandardRevisionTables, kNoSteps, kNoContour,
      "Slow low fundamental beneath a distant harmonic canopy. Macro 1 reveals the upper layer; Macro 2 brightens the body.",
      farHarmonics },
    { 112, "Expansion / Pulse", "PULSE - Offbeat", 7, 0, pulseTriangleSine, kNoSteps, offbeatContour,
      "Offbeat pulse bass with held steps and a stable sub. Macro 1 changes vowel colour; Macro 2 adds grit.",
      offbeat },
    { 119, "Expansion / Fold", "FOLD - Wire Bow", 0, 0, kStandardRevisionTables, kNoSteps, kNoContour,
      "Bowed folded bass driven by a looping modulation envelope. Macro 1 adds abrasion; Macro 2 moves the modulator ratio.",
      wireBow },
    { 128, "Expansion / Vowel", "VOWEL - Question", 10, 0, kStandardRevisionTables, kNoSteps, questionContour,
      "A question-and-answer contour travels through vowel frames and FM. Macro 1 narrows the vowel; Macro 2 adds rasp.",
      question },
    { 145, "Expansion / FM", "TZFM - Tuning Fork", 0, 0, kStandardRevisionTables, kNoSteps, kNoContour,
      "A clean tuning-fork body under a short FM strike. Macro 1 hardens the hammer; Macro 2 moves toward an inharmonic ratio.",
      tuningFork },
    { 161, "Expansion / Ring", "ROBOT - Relay", 0, 0, kStandardRevisionTables, kNoSteps, kNoContour,
      "Short ring-modulated relay knock with a small pitch snap. Macro 1 changes the ring interval; Macro 2 distorts the body.",
      relay },
    { 167, "Expansion / Ring", "ROBOT - Dial Tone", 0, 0, kStandardRevisionTables, kNoSteps, kNoContour,
      "Sparse dual-sine interval with key-tracked ring colour. Macro 1 turns the interval metallic; Macro 2 changes the blend.",
      dialTone },
    { 205, "Expansion / Noise", "GRAIN - Brush Stroke", 0, 0, kStandardRevisionTables, kNoSteps, kNoContour,
      "A soft noise brush with only a trace of pitched body. Macro 1 introduces the tonal layer; Macro 2 roughens that layer.",
      brushStroke },
    { 215, "Expansion / Drones", "DRONE - Tide Pool", 0, 0, kStandardRevisionTables, kNoSteps, kNoContour,
      "A quiet three-part additive drone with slowly changing upper partials. Macro 1 reveals upper harmonics; Macro 2 gives the foundation a reed edge.",
      tidePool },
    { 218, "Expansion / Drones", "DRONE - Fault Line", 1, 0, kStandardRevisionTables, kNoSteps, kNoContour,
      "Slow envelope loops fracture an odd-harmonic drone. Macro 1 adds unstable metal; Macro 2 folds the carrier.",
      faultLine },
    { 225, "Expansion / Pitch Sequence", "STEP - Five Stones", 0, 0, kStandardRevisionTables, fiveStonesSteps, kNoContour,
      "Five-note pendulum phrase with swing and a quiet root below. Macro 1 changes tone; Macro 2 adds the root.",
      fiveStones },
    { 252, "Expansion / Odd Rhythm", "ODD - Six Against Five", 3, 0, pulseRampTriangle, sixAgainstFiveSteps, kNoContour,
      "Independent sixteenth and triplet motion over a reverse five-step timbre cycle. Macro 1 adds crackle; Macro 2 adds metallic pitch colour.",
      sixAgainstFive },
    { 302, "Workshop / Morph Bass", "MORPH - Thumbscrew", 100, 101, kStandardRevisionTables, kNoSteps, kNoContour,
      "Percussive table strike replaces the constant sweep. Macro 1 makes the hit metallic; Macro 2 selects a different frame. Wheel opens an upper layer; pressure adds presence.",
      thumbscrew },
    { 329, "Workshop / Leads", "LEAD - Cross Reed", 154, 155, kStandardRevisionTables, kNoSteps, kNoContour,
      "Legato reed duet with a separately modulated octave. Macro 1 gives the octave a metal edge; Macro 2 opens its level. Wheel opens an upper layer; pressure adds presence.",
      crossReed },
    { 330, "Workshop / Leads", "LEAD - Drawbars", 156, 157, kStandardRevisionTables, kNoSteps, kNoContour,
      "Four-register organ lead with velocity-controlled octave and restrained high keys. Macro 1 pulls out the fifth; Macro 2 morphs the main drawbar. Wheel opens an upper layer; pressure adds presence.",
      drawbars },
    { 333, "Workshop / Pads", "PAD - Weather Front", 162, 163, kStandardRevisionTables, kNoSteps, kNoContour,
      "Slow looping envelope opens the upper layer while the lower table remains steady. Macro 1 changes the cloud layer; Macro 2 adds grain. Wheel opens an upper layer; pressure adds presence.",
      weatherFront },
    { 359, "Interactions / Reese", "KEST - Low Bearing", 0, 0, kStandardRevisionTables, kNoSteps, kNoContour,
      "Compact sub-supported bass with a falling sub-octave FM knock. Macro 1 opens the growl; Macro 2 changes the modulator ratio.",
      lowBearing },
    { 360, "Interactions / Metal", "KEST - Rivet Press", 11, 0, kStandardRevisionTables, kNoSteps, kNoContour,
      "A dry metal rivet strike with short extra-oscillator FM. Macro 1 adds ring-like sidebands; Macro 2 changes the metal size.",
      rivetPress },
    { 365, "Interactions / Transform", "KEST - Glass Pendulum", 0, 0, kStandardRevisionTables, kNoSteps, kNoContour,
      "Bell body and a looping upper partial create a struck glass pendulum. Macro 1 changes the bell ratio; Macro 2 reveals the moving partial.",
      glassPendulum },
    { 366, "Interactions / Transform", "KEST - Open Circuit", 0, 0, kStandardRevisionTables, kNoSteps, kNoContour,
      "A soft open-fifth oscillator choir with sparse independent level motion. Macro 1 brightens the octave; Macro 2 introduces interaction.",
      openCircuit },
    { 367, "Interactions / Transform", "KEST - Loose Gears", 3, 0, kStandardRevisionTables, kNoSteps, kNoContour,
      "Long decaying inharmonic gears with note-held variation and a separate ticking partial. Macro 1 adds scrape; Macro 2 retunes the ticking gear.",
      looseGears },
    { 371, "Motion / Bass", "MOTION - Staggered Teeth", 7, 0, kStandardRevisionTables, kNoSteps, staggeredTeethContour,
      "Detuned pulse bass with asymmetric held accents. Macro 1 adds teeth; Macro 2 sharpens sync.",
      staggeredTeeth },
    { 373, "Motion / Bass", "MOTION - Understep", 0, 0, kStandardRevisionTables, understepSteps, kNoContour,
      "Stable sub under a seven-step upper-voice pattern with one probabilistic accent. Macro 1 dirties the upper voice; Macro 2 changes its vowel.",
      understep },
    { 375, "Motion / Bass", "MOTION - Cello Grip", 1, 0, kStandardRevisionTables, kNoSteps, kNoContour,
      "Legato bowed bass with a delayed phase-distortion bloom and pressure expression. Macro 1 adds bow edge; Macro 2 adds body.",
      celloGrip },
    { 376, "Motion / Leads", "MOTION - Air Column", 0, 0, kStandardRevisionTables, kNoSteps, kNoContour,
      "Breathy near-sine lead with a restrained vibrato and delayed overtone bloom. Macro 1 overblows the tone; Macro 2 adds reed harmonics.",
      airColumn },
    { 377, "Motion / Leads", "MOTION - Switchback", 11, 0, kStandardRevisionTables, kNoSteps, switchbackContour,
      "One-shot pitch hook above a plucked upper partial. Macro 1 bends the reed; Macro 2 changes the upper interval.",
      switchback },
    { 385, "Motion / Pads", "MOTION - High Windows", 0, 0, kStandardRevisionTables, kNoSteps, kNoContour,
      "A soft wide additive pad with independently drifting upper windows. Macro 1 opens the octave spectrum; Macro 2 admits the fifth.",
      highWindows },
} };
