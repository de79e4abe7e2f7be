/*
 * Defines the plugin's parameter list once, as an X-macro table, and turns it into the enumeration
 * param::Index, which gives each row its position counting from 0. Each user of the table passes
 * KEST_PARAMETERS its own seven-argument macro; the one expansion here keeps the id and drops the
 * other columns. A static_assert pins the row count at 343. The oscillator and LFO counts below
 * are plain constants, not taken from the table. Rows of one kind are not always adjacent:
 * oscillators a and b have eight rows each, while c to f have nine, with the enable switch last.
 */
#pragma once

// Every parameter in index order: X (id, display name, minimum, maximum, default, motion,
// skew). The index is part of the saved-state history: rows are only ever appended, never
// moved. The identifier doubles as the host parameter ID and saved-state key (stringised)
// and as the name of the index in `param`.
//
// motion, how the value moves:
//   glides        a continuous value the engines glide toward;
//   jumps         a continuous value the engines take at once (sequencer gates and chances,
//                 read once per step);
//   steps         a whole number taken at once (routing, modes, switches, clocks, counts), so
//                 it always acts as a whole step;
//   stepsGliding  a whole number the engines still glide through (unison voices, the
//                 oscillator C-F switches, route mutes), so switching it fades.
// skew: the value at the middle of the control's travel, one of ParameterSkewCentre's, so
// that the useful low end of a time or frequency range gets half of it; linear leaves the
// travel linear.
#define KEST_PARAMETERS(X) \
    X (aScan,            "A scan",                         0.0f,     1.0f,     0.0f,     glides,       linear) \
    X (aBend,            "A bend",                         -1.0f,    1.0f,     0.0f,     glides,       linear) \
    X (aAsym,            "A asymmetry",                    -0.9f,    0.9f,     0.0f,     glides,       linear) \
    X (aSync,            "A hard sync",                    1.0f,     8.0f,     1.0f,     glides,       linear) \
    X (aFold,            "A wavefold",                     0.0f,     6.0f,     0.0f,     glides,       linear) \
    X (aPD,              "A phase distortion",             -1.0f,    1.0f,     0.0f,     glides,       linear) \
    X (aTune,            "A semitones",                    -24.0f,   24.0f,    0.0f,     glides,       linear) \
    X (aLevel,           "A level",                        0.0f,     1.0f,     0.8f,     glides,       linear) \
    X (bScan,            "B scan",                         0.0f,     1.0f,     0.0f,     glides,       linear) \
    X (bBend,            "B bend",                         -1.0f,    1.0f,     0.0f,     glides,       linear) \
    X (bAsym,            "B asymmetry",                    -0.9f,    0.9f,     0.0f,     glides,       linear) \
    X (bSync,            "B hard sync",                    1.0f,     8.0f,     1.0f,     glides,       linear) \
    X (bFold,            "B wavefold",                     0.0f,     6.0f,     0.0f,     glides,       linear) \
    X (bPD,              "B phase distortion",             -1.0f,    1.0f,     0.0f,     glides,       linear) \
    X (bTune,            "B semitones",                    -24.0f,   24.0f,    0.0f,     glides,       linear) \
    X (bLevel,           "B level",                        0.0f,     1.0f,     0.0f,     glides,       linear) \
    X (route,            "Route: 0 B>A / 1 A>B",           0.0f,     1.0f,     0.0f,     steps,        linear) \
    X (pm,               "Phase modulation (cycles)",      0.0f,     4.0f,     0.0f,     glides,       linear) \
    X (fm,               "Linear FM index",                0.0f,     8.0f,     0.0f,     glides,       linear) \
    X (ring,             "Ring mix",                       0.0f,     1.0f,     0.0f,     glides,       linear) \
    X (sub,              "Sub sine",                       0.0f,     1.0f,     0.0f,     glides,       linear) \
    X (noise,            "White noise",                    0.0f,     1.0f,     0.0f,     glides,       linear) \
    X (attack,           "Amp attack (s)",                 0.001f,   2.0f,     0.005f,   glides,       envelopeTime) \
    X (decay,            "Amp decay (s)",                  0.005f,   3.0f,     0.25f,    glides,       envelopeTime) \
    X (sustain,          "Amp sustain",                    0.0f,     1.0f,     0.8f,     glides,       linear) \
    X (release,          "Amp release (s)",                0.005f,   4.0f,     0.15f,    glides,       envelopeTime) \
    X (modAttack,        "Mod attack (s)",                 0.001f,   2.0f,     0.005f,   glides,       envelopeTime) \
    X (modDecay,         "Mod decay (s)",                  0.005f,   3.0f,     0.4f,     glides,       envelopeTime) \
    X (modSustain,       "Mod sustain",                    0.0f,     1.0f,     0.0f,     glides,       linear) \
    X (modRelease,       "Mod release (s)",                0.005f,   4.0f,     0.2f,     glides,       envelopeTime) \
    X (lfoRate,          "LFO rate (Hz)",                  0.05f,    20.0f,    2.0f,     glides,       lfoRate) \
    X (src1,             "Mod 1 source",                   0.0f,     14.0f,    1.0f,     steps,        linear) \
    X (dst1,             "Mod 1 destination",              0.0f,     23.0f,    0.0f,     steps,        linear) \
    X (depth1,           "Mod 1 depth",                    -1.0f,    1.0f,     0.0f,     glides,       linear) \
    X (src2,             "Mod 2 source",                   0.0f,     14.0f,    2.0f,     steps,        linear) \
    X (dst2,             "Mod 2 destination",              0.0f,     23.0f,    1.0f,     steps,        linear) \
    X (depth2,           "Mod 2 depth",                    -1.0f,    1.0f,     0.0f,     glides,       linear) \
    X (src3,             "Mod 3 source",                   0.0f,     14.0f,    0.0f,     steps,        linear) \
    X (dst3,             "Mod 3 destination",              0.0f,     23.0f,    0.0f,     steps,        linear) \
    X (depth3,           "Mod 3 depth",                    -1.0f,    1.0f,     0.0f,     glides,       linear) \
    X (src4,             "Mod 4 source",                   0.0f,     14.0f,    0.0f,     steps,        linear) \
    X (dst4,             "Mod 4 destination",              0.0f,     23.0f,    0.0f,     steps,        linear) \
    X (depth4,           "Mod 4 depth",                    -1.0f,    1.0f,     0.0f,     glides,       linear) \
    X (gain,             "Output dB",                      -36.0f,   0.0f,     -12.0f,   glides,       linear) \
    X (lfo2Rate,         "LFO 2 rate (Hz)",                0.05f,    20.0f,    0.7f,     glides,       lfoRate) \
    X (lfo3Rate,         "LFO 3 rate (Hz)",                0.05f,    20.0f,    4.0f,     glides,       lfoRate) \
    X (lfo1Clock,        "LFO 1 clock",                    0.0f,     9.0f,     0.0f,     steps,        linear) \
    X (lfo2Clock,        "LFO 2 clock",                    0.0f,     9.0f,     0.0f,     steps,        linear) \
    X (lfo3Clock,        "LFO 3 clock",                    0.0f,     9.0f,     0.0f,     steps,        linear) \
    X (macro1,           "Macro 1",                        0.0f,     1.0f,     0.0f,     glides,       linear) \
    X (macro2,           "Macro 2",                        0.0f,     1.0f,     0.0f,     glides,       linear) \
    X (src5,             "Mod 5 source",                   0.0f,     14.0f,    0.0f,     steps,        linear) \
    X (dst5,             "Mod 5 destination",              0.0f,     23.0f,    0.0f,     steps,        linear) \
    X (depth5,           "Mod 5 depth",                    -1.0f,    1.0f,     0.0f,     glides,       linear) \
    X (src6,             "Mod 6 source",                   0.0f,     14.0f,    0.0f,     steps,        linear) \
    X (dst6,             "Mod 6 destination",              0.0f,     23.0f,    0.0f,     steps,        linear) \
    X (depth6,           "Mod 6 depth",                    -1.0f,    1.0f,     0.0f,     glides,       linear) \
    X (src7,             "Mod 7 source",                   0.0f,     14.0f,    0.0f,     steps,        linear) \
    X (dst7,             "Mod 7 destination",              0.0f,     23.0f,    0.0f,     steps,        linear) \
    X (depth7,           "Mod 7 depth",                    -1.0f,    1.0f,     0.0f,     glides,       linear) \
    X (src8,             "Mod 8 source",                   0.0f,     14.0f,    0.0f,     steps,        linear) \
    X (dst8,             "Mod 8 destination",              0.0f,     23.0f,    0.0f,     steps,        linear) \
    X (depth8,           "Mod 8 depth",                    -1.0f,    1.0f,     0.0f,     glides,       linear) \
    X (src9,             "Mod 9 source",                   0.0f,     14.0f,    0.0f,     steps,        linear) \
    X (dst9,             "Mod 9 destination",              0.0f,     23.0f,    0.0f,     steps,        linear) \
    X (depth9,           "Mod 9 depth",                    -1.0f,    1.0f,     0.0f,     glides,       linear) \
    X (src10,            "Mod 10 source",                  0.0f,     14.0f,    0.0f,     steps,        linear) \
    X (dst10,            "Mod 10 destination",             0.0f,     23.0f,    0.0f,     steps,        linear) \
    X (depth10,          "Mod 10 depth",                   -1.0f,    1.0f,     0.0f,     glides,       linear) \
    X (src11,            "Mod 11 source",                  0.0f,     14.0f,    0.0f,     steps,        linear) \
    X (dst11,            "Mod 11 destination",             0.0f,     23.0f,    0.0f,     steps,        linear) \
    X (depth11,          "Mod 11 depth",                   -1.0f,    1.0f,     0.0f,     glides,       linear) \
    X (src12,            "Mod 12 source",                  0.0f,     14.0f,    0.0f,     steps,        linear) \
    X (dst12,            "Mod 12 destination",             0.0f,     23.0f,    0.0f,     steps,        linear) \
    X (depth12,          "Mod 12 depth",                   -1.0f,    1.0f,     0.0f,     glides,       linear) \
    X (voiceMode,        "Voice mode",                     0.0f,     2.0f,     0.0f,     steps,        linear) \
    X (glide,            "Glide seconds",                  0.0f,     2.0f,     0.0f,     glides,       linear) \
    X (envRetrigger,     "Legato envelope retrigger",      0.0f,     1.0f,     0.0f,     steps,        linear) \
    X (lfoRetrigger,     "Legato LFO retrigger",           0.0f,     1.0f,     0.0f,     steps,        linear) \
    X (lfo1Mode,         "LFO 1 playback",                 0.0f,     3.0f,     0.0f,     steps,        linear) \
    X (lfo2Mode,         "LFO 2 playback",                 0.0f,     3.0f,     0.0f,     steps,        linear) \
    X (lfo3Mode,         "LFO 3 playback",                 0.0f,     3.0f,     0.0f,     steps,        linear) \
    X (lfo1Phase,        "LFO 1 start phase",              0.0f,     1.0f,     0.0f,     glides,       linear) \
    X (lfo2Phase,        "LFO 2 start phase",              0.0f,     1.0f,     0.0f,     glides,       linear) \
    X (lfo3Phase,        "LFO 3 start phase",              0.0f,     1.0f,     0.0f,     glides,       linear) \
    X (mod2Attack,       "Envelope 2 attack",              0.001f,   2.0f,     0.005f,   glides,       linear) \
    X (mod2Decay,        "Envelope 2 decay",               0.005f,   3.0f,     0.15f,    glides,       linear) \
    X (mod2Sustain,      "Envelope 2 sustain",             0.0f,     1.0f,     0.0f,     glides,       linear) \
    X (mod2Release,      "Envelope 2 release",             0.005f,   4.0f,     0.15f,    glides,       linear) \
    X (seqSteps,         "Sequence steps",                 1.0f,     32.0f,    16.0f,    steps,        linear) \
    X (seqClock,         "Sequence clock",                 0.0f,     8.0f,     6.0f,     steps,        linear) \
    X (seqSmooth,        "Sequence smoothing seconds",     0.0f,     0.5f,     0.0f,     glides,       linear) \
    X (seqQuant,         "Sequence quantization",          0.0f,     2.0f,     0.0f,     steps,        linear) \
    X (seqMode,          "Sequence playback",              0.0f,     1.0f,     0.0f,     steps,        linear) \
    X (unisonVoices,     "Reese voices",                   0.0f,     2.0f,     0.0f,     stepsGliding, linear) \
    X (unisonDetune,     "Reese detune cents",             0.0f,     50.0f,    12.0f,    glides,       linear) \
    X (unisonSpread,     "Reese stereo spread",            0.0f,     1.0f,     0.0f,     glides,       linear) \
    X (cScan,            "C scan",                         0.0f,     1.0f,     0.6666667f,glides,       linear) \
    X (cBend,            "C bend",                         -1.0f,    1.0f,     0.0f,     glides,       linear) \
    X (cAsym,            "C asymmetry",                    -0.9f,    0.9f,     0.0f,     glides,       linear) \
    X (cSync,            "C hard sync",                    1.0f,     8.0f,     1.0f,     glides,       linear) \
    X (cFold,            "C wavefold",                     0.0f,     6.0f,     0.0f,     glides,       linear) \
    X (cPD,              "C phase distortion",             -1.0f,    1.0f,     0.0f,     glides,       linear) \
    X (cTune,            "C semitones",                    -24.0f,   24.0f,    0.0f,     glides,       linear) \
    X (cLevel,           "C level",                        0.0f,     1.0f,     0.25f,    glides,       linear) \
    X (cEnabled,         "C enabled",                      0.0f,     1.0f,     0.0f,     stepsGliding, linear) \
    X (dScan,            "D scan",                         0.0f,     1.0f,     1.0f,     glides,       linear) \
    X (dBend,            "D bend",                         -1.0f,    1.0f,     0.0f,     glides,       linear) \
    X (dAsym,            "D asymmetry",                    -0.9f,    0.9f,     0.0f,     glides,       linear) \
    X (dSync,            "D hard sync",                    1.0f,     8.0f,     1.0f,     glides,       linear) \
    X (dFold,            "D wavefold",                     0.0f,     6.0f,     0.0f,     glides,       linear) \
    X (dPD,              "D phase distortion",             -1.0f,    1.0f,     0.0f,     glides,       linear) \
    X (dTune,            "D semitones",                    -24.0f,   24.0f,    0.0f,     glides,       linear) \
    X (dLevel,           "D level",                        0.0f,     1.0f,     0.25f,    glides,       linear) \
    X (dEnabled,         "D enabled",                      0.0f,     1.0f,     0.0f,     stepsGliding, linear) \
    X (eScan,            "E scan",                         0.0f,     1.0f,     0.33333334f,glides,       linear) \
    X (eBend,            "E bend",                         -1.0f,    1.0f,     0.0f,     glides,       linear) \
    X (eAsym,            "E asymmetry",                    -0.9f,    0.9f,     0.0f,     glides,       linear) \
    X (eSync,            "E hard sync",                    1.0f,     8.0f,     1.0f,     glides,       linear) \
    X (eFold,            "E wavefold",                     0.0f,     6.0f,     0.0f,     glides,       linear) \
    X (ePD,              "E phase distortion",             -1.0f,    1.0f,     0.0f,     glides,       linear) \
    X (eTune,            "E semitones",                    -24.0f,   24.0f,    0.0f,     glides,       linear) \
    X (eLevel,           "E level",                        0.0f,     1.0f,     0.25f,    glides,       linear) \
    X (eEnabled,         "E enabled",                      0.0f,     1.0f,     0.0f,     stepsGliding, linear) \
    X (fScan,            "F scan",                         0.0f,     1.0f,     0.0f,     glides,       linear) \
    X (fBend,            "F bend",                         -1.0f,    1.0f,     0.0f,     glides,       linear) \
    X (fAsym,            "F asymmetry",                    -0.9f,    0.9f,     0.0f,     glides,       linear) \
    X (fSync,            "F hard sync",                    1.0f,     8.0f,     1.0f,     glides,       linear) \
    X (fFold,            "F wavefold",                     0.0f,     6.0f,     0.0f,     glides,       linear) \
    X (fPD,              "F phase distortion",             -1.0f,    1.0f,     0.0f,     glides,       linear) \
    X (fTune,            "F semitones",                    -24.0f,   24.0f,    0.0f,     glides,       linear) \
    X (fLevel,           "F level",                        0.0f,     1.0f,     0.25f,    glides,       linear) \
    X (fEnabled,         "F enabled",                      0.0f,     1.0f,     0.0f,     stepsGliding, linear) \
    X (extDst1,          "Mod 1 C-F destination",          0.0f,     32.0f,    0.0f,     steps,        linear) \
    X (extDst2,          "Mod 2 C-F destination",          0.0f,     32.0f,    0.0f,     steps,        linear) \
    X (extDst3,          "Mod 3 C-F destination",          0.0f,     32.0f,    0.0f,     steps,        linear) \
    X (extDst4,          "Mod 4 C-F destination",          0.0f,     32.0f,    0.0f,     steps,        linear) \
    X (extDst5,          "Mod 5 C-F destination",          0.0f,     32.0f,    0.0f,     steps,        linear) \
    X (extDst6,          "Mod 6 C-F destination",          0.0f,     32.0f,    0.0f,     steps,        linear) \
    X (extDst7,          "Mod 7 C-F destination",          0.0f,     32.0f,    0.0f,     steps,        linear) \
    X (extDst8,          "Mod 8 C-F destination",          0.0f,     32.0f,    0.0f,     steps,        linear) \
    X (extDst9,          "Mod 9 C-F destination",          0.0f,     32.0f,    0.0f,     steps,        linear) \
    X (extDst10,         "Mod 10 C-F destination",         0.0f,     32.0f,    0.0f,     steps,        linear) \
    X (extDst11,         "Mod 11 C-F destination",         0.0f,     32.0f,    0.0f,     steps,        linear) \
    X (extDst12,         "Mod 12 C-F destination",         0.0f,     32.0f,    0.0f,     steps,        linear) \
    X (aModSource,       "Extra source to A",              0.0f,     4.0f,     0.0f,     steps,        linear) \
    X (bModSource,       "Extra source to B",              0.0f,     4.0f,     0.0f,     steps,        linear) \
    X (aExtraPM,         "A extra PM",                     0.0f,     4.0f,     0.0f,     glides,       linear) \
    X (aExtraFM,         "A extra FM",                     0.0f,     8.0f,     0.0f,     glides,       linear) \
    X (bExtraPM,         "B extra PM",                     0.0f,     4.0f,     0.0f,     glides,       linear) \
    X (bExtraFM,         "B extra FM",                     0.0f,     8.0f,     0.0f,     glides,       linear) \
    X (depthDst1,        "Mod 1 interaction destination",  0.0f,     4.0f,     0.0f,     steps,        linear) \
    X (depthDst2,        "Mod 2 interaction destination",  0.0f,     4.0f,     0.0f,     steps,        linear) \
    X (depthDst3,        "Mod 3 interaction destination",  0.0f,     4.0f,     0.0f,     steps,        linear) \
    X (depthDst4,        "Mod 4 interaction destination",  0.0f,     4.0f,     0.0f,     steps,        linear) \
    X (depthDst5,        "Mod 5 interaction destination",  0.0f,     4.0f,     0.0f,     steps,        linear) \
    X (depthDst6,        "Mod 6 interaction destination",  0.0f,     4.0f,     0.0f,     steps,        linear) \
    X (depthDst7,        "Mod 7 interaction destination",  0.0f,     4.0f,     0.0f,     steps,        linear) \
    X (depthDst8,        "Mod 8 interaction destination",  0.0f,     4.0f,     0.0f,     steps,        linear) \
    X (depthDst9,        "Mod 9 interaction destination",  0.0f,     4.0f,     0.0f,     steps,        linear) \
    X (depthDst10,       "Mod 10 interaction destination", 0.0f,     4.0f,     0.0f,     steps,        linear) \
    X (depthDst11,       "Mod 11 interaction destination", 0.0f,     4.0f,     0.0f,     steps,        linear) \
    X (depthDst12,       "Mod 12 interaction destination", 0.0f,     4.0f,     0.0f,     steps,        linear) \
    X (mute1,            "Mod 1 mute",                     0.0f,     1.0f,     0.0f,     stepsGliding, linear) \
    X (mute2,            "Mod 2 mute",                     0.0f,     1.0f,     0.0f,     stepsGliding, linear) \
    X (mute3,            "Mod 3 mute",                     0.0f,     1.0f,     0.0f,     stepsGliding, linear) \
    X (mute4,            "Mod 4 mute",                     0.0f,     1.0f,     0.0f,     stepsGliding, linear) \
    X (mute5,            "Mod 5 mute",                     0.0f,     1.0f,     0.0f,     stepsGliding, linear) \
    X (mute6,            "Mod 6 mute",                     0.0f,     1.0f,     0.0f,     stepsGliding, linear) \
    X (mute7,            "Mod 7 mute",                     0.0f,     1.0f,     0.0f,     stepsGliding, linear) \
    X (mute8,            "Mod 8 mute",                     0.0f,     1.0f,     0.0f,     stepsGliding, linear) \
    X (mute9,            "Mod 9 mute",                     0.0f,     1.0f,     0.0f,     stepsGliding, linear) \
    X (mute10,           "Mod 10 mute",                    0.0f,     1.0f,     0.0f,     stepsGliding, linear) \
    X (mute11,           "Mod 11 mute",                    0.0f,     1.0f,     0.0f,     stepsGliding, linear) \
    X (mute12,           "Mod 12 mute",                    0.0f,     1.0f,     0.0f,     stepsGliding, linear) \
    X (seqDirection,     "Sequence direction",             0.0f,     3.0f,     0.0f,     steps,        linear) \
    X (seqSwing,         "Sequence swing",                 0.0f,     0.75f,    0.0f,     glides,       linear) \
    X (seqGate1,         "Sequence step 1 gate",           0.0f,     1.0f,     1.0f,     jumps,        linear) \
    X (seqGate2,         "Sequence step 2 gate",           0.0f,     1.0f,     1.0f,     jumps,        linear) \
    X (seqGate3,         "Sequence step 3 gate",           0.0f,     1.0f,     1.0f,     jumps,        linear) \
    X (seqGate4,         "Sequence step 4 gate",           0.0f,     1.0f,     1.0f,     jumps,        linear) \
    X (seqGate5,         "Sequence step 5 gate",           0.0f,     1.0f,     1.0f,     jumps,        linear) \
    X (seqGate6,         "Sequence step 6 gate",           0.0f,     1.0f,     1.0f,     jumps,        linear) \
    X (seqGate7,         "Sequence step 7 gate",           0.0f,     1.0f,     1.0f,     jumps,        linear) \
    X (seqGate8,         "Sequence step 8 gate",           0.0f,     1.0f,     1.0f,     jumps,        linear) \
    X (seqGate9,         "Sequence step 9 gate",           0.0f,     1.0f,     1.0f,     jumps,        linear) \
    X (seqGate10,        "Sequence step 10 gate",          0.0f,     1.0f,     1.0f,     jumps,        linear) \
    X (seqGate11,        "Sequence step 11 gate",          0.0f,     1.0f,     1.0f,     jumps,        linear) \
    X (seqGate12,        "Sequence step 12 gate",          0.0f,     1.0f,     1.0f,     jumps,        linear) \
    X (seqGate13,        "Sequence step 13 gate",          0.0f,     1.0f,     1.0f,     jumps,        linear) \
    X (seqGate14,        "Sequence step 14 gate",          0.0f,     1.0f,     1.0f,     jumps,        linear) \
    X (seqGate15,        "Sequence step 15 gate",          0.0f,     1.0f,     1.0f,     jumps,        linear) \
    X (seqGate16,        "Sequence step 16 gate",          0.0f,     1.0f,     1.0f,     jumps,        linear) \
    X (seqGate17,        "Sequence step 17 gate",          0.0f,     1.0f,     1.0f,     jumps,        linear) \
    X (seqGate18,        "Sequence step 18 gate",          0.0f,     1.0f,     1.0f,     jumps,        linear) \
    X (seqGate19,        "Sequence step 19 gate",          0.0f,     1.0f,     1.0f,     jumps,        linear) \
    X (seqGate20,        "Sequence step 20 gate",          0.0f,     1.0f,     1.0f,     jumps,        linear) \
    X (seqGate21,        "Sequence step 21 gate",          0.0f,     1.0f,     1.0f,     jumps,        linear) \
    X (seqGate22,        "Sequence step 22 gate",          0.0f,     1.0f,     1.0f,     jumps,        linear) \
    X (seqGate23,        "Sequence step 23 gate",          0.0f,     1.0f,     1.0f,     jumps,        linear) \
    X (seqGate24,        "Sequence step 24 gate",          0.0f,     1.0f,     1.0f,     jumps,        linear) \
    X (seqGate25,        "Sequence step 25 gate",          0.0f,     1.0f,     1.0f,     jumps,        linear) \
    X (seqGate26,        "Sequence step 26 gate",          0.0f,     1.0f,     1.0f,     jumps,        linear) \
    X (seqGate27,        "Sequence step 27 gate",          0.0f,     1.0f,     1.0f,     jumps,        linear) \
    X (seqGate28,        "Sequence step 28 gate",          0.0f,     1.0f,     1.0f,     jumps,        linear) \
    X (seqGate29,        "Sequence step 29 gate",          0.0f,     1.0f,     1.0f,     jumps,        linear) \
    X (seqGate30,        "Sequence step 30 gate",          0.0f,     1.0f,     1.0f,     jumps,        linear) \
    X (seqGate31,        "Sequence step 31 gate",          0.0f,     1.0f,     1.0f,     jumps,        linear) \
    X (seqGate32,        "Sequence step 32 gate",          0.0f,     1.0f,     1.0f,     jumps,        linear) \
    X (seqChance1,       "Sequence step 1 probability",    0.0f,     1.0f,     1.0f,     jumps,        linear) \
    X (seqChance2,       "Sequence step 2 probability",    0.0f,     1.0f,     1.0f,     jumps,        linear) \
    X (seqChance3,       "Sequence step 3 probability",    0.0f,     1.0f,     1.0f,     jumps,        linear) \
    X (seqChance4,       "Sequence step 4 probability",    0.0f,     1.0f,     1.0f,     jumps,        linear) \
    X (seqChance5,       "Sequence step 5 probability",    0.0f,     1.0f,     1.0f,     jumps,        linear) \
    X (seqChance6,       "Sequence step 6 probability",    0.0f,     1.0f,     1.0f,     jumps,        linear) \
    X (seqChance7,       "Sequence step 7 probability",    0.0f,     1.0f,     1.0f,     jumps,        linear) \
    X (seqChance8,       "Sequence step 8 probability",    0.0f,     1.0f,     1.0f,     jumps,        linear) \
    X (seqChance9,       "Sequence step 9 probability",    0.0f,     1.0f,     1.0f,     jumps,        linear) \
    X (seqChance10,      "Sequence step 10 probability",   0.0f,     1.0f,     1.0f,     jumps,        linear) \
    X (seqChance11,      "Sequence step 11 probability",   0.0f,     1.0f,     1.0f,     jumps,        linear) \
    X (seqChance12,      "Sequence step 12 probability",   0.0f,     1.0f,     1.0f,     jumps,        linear) \
    X (seqChance13,      "Sequence step 13 probability",   0.0f,     1.0f,     1.0f,     jumps,        linear) \
    X (seqChance14,      "Sequence step 14 probability",   0.0f,     1.0f,     1.0f,     jumps,        linear) \
    X (seqChance15,      "Sequence step 15 probability",   0.0f,     1.0f,     1.0f,     jumps,        linear) \
    X (seqChance16,      "Sequence step 16 probability",   0.0f,     1.0f,     1.0f,     jumps,        linear) \
    X (seqChance17,      "Sequence step 17 probability",   0.0f,     1.0f,     1.0f,     jumps,        linear) \
    X (seqChance18,      "Sequence step 18 probability",   0.0f,     1.0f,     1.0f,     jumps,        linear) \
    X (seqChance19,      "Sequence step 19 probability",   0.0f,     1.0f,     1.0f,     jumps,        linear) \
    X (seqChance20,      "Sequence step 20 probability",   0.0f,     1.0f,     1.0f,     jumps,        linear) \
    X (seqChance21,      "Sequence step 21 probability",   0.0f,     1.0f,     1.0f,     jumps,        linear) \
    X (seqChance22,      "Sequence step 22 probability",   0.0f,     1.0f,     1.0f,     jumps,        linear) \
    X (seqChance23,      "Sequence step 23 probability",   0.0f,     1.0f,     1.0f,     jumps,        linear) \
    X (seqChance24,      "Sequence step 24 probability",   0.0f,     1.0f,     1.0f,     jumps,        linear) \
    X (seqChance25,      "Sequence step 25 probability",   0.0f,     1.0f,     1.0f,     jumps,        linear) \
    X (seqChance26,      "Sequence step 26 probability",   0.0f,     1.0f,     1.0f,     jumps,        linear) \
    X (seqChance27,      "Sequence step 27 probability",   0.0f,     1.0f,     1.0f,     jumps,        linear) \
    X (seqChance28,      "Sequence step 28 probability",   0.0f,     1.0f,     1.0f,     jumps,        linear) \
    X (seqChance29,      "Sequence step 29 probability",   0.0f,     1.0f,     1.0f,     jumps,        linear) \
    X (seqChance30,      "Sequence step 30 probability",   0.0f,     1.0f,     1.0f,     jumps,        linear) \
    X (seqChance31,      "Sequence step 31 probability",   0.0f,     1.0f,     1.0f,     jumps,        linear) \
    X (seqChance32,      "Sequence step 32 probability",   0.0f,     1.0f,     1.0f,     jumps,        linear) \
    X (seqTie1,          "Sequence step 1 tie",            0.0f,     1.0f,     0.0f,     steps,        linear) \
    X (seqTie2,          "Sequence step 2 tie",            0.0f,     1.0f,     0.0f,     steps,        linear) \
    X (seqTie3,          "Sequence step 3 tie",            0.0f,     1.0f,     0.0f,     steps,        linear) \
    X (seqTie4,          "Sequence step 4 tie",            0.0f,     1.0f,     0.0f,     steps,        linear) \
    X (seqTie5,          "Sequence step 5 tie",            0.0f,     1.0f,     0.0f,     steps,        linear) \
    X (seqTie6,          "Sequence step 6 tie",            0.0f,     1.0f,     0.0f,     steps,        linear) \
    X (seqTie7,          "Sequence step 7 tie",            0.0f,     1.0f,     0.0f,     steps,        linear) \
    X (seqTie8,          "Sequence step 8 tie",            0.0f,     1.0f,     0.0f,     steps,        linear) \
    X (seqTie9,          "Sequence step 9 tie",            0.0f,     1.0f,     0.0f,     steps,        linear) \
    X (seqTie10,         "Sequence step 10 tie",           0.0f,     1.0f,     0.0f,     steps,        linear) \
    X (seqTie11,         "Sequence step 11 tie",           0.0f,     1.0f,     0.0f,     steps,        linear) \
    X (seqTie12,         "Sequence step 12 tie",           0.0f,     1.0f,     0.0f,     steps,        linear) \
    X (seqTie13,         "Sequence step 13 tie",           0.0f,     1.0f,     0.0f,     steps,        linear) \
    X (seqTie14,         "Sequence step 14 tie",           0.0f,     1.0f,     0.0f,     steps,        linear) \
    X (seqTie15,         "Sequence step 15 tie",           0.0f,     1.0f,     0.0f,     steps,        linear) \
    X (seqTie16,         "Sequence step 16 tie",           0.0f,     1.0f,     0.0f,     steps,        linear) \
    X (seqTie17,         "Sequence step 17 tie",           0.0f,     1.0f,     0.0f,     steps,        linear) \
    X (seqTie18,         "Sequence step 18 tie",           0.0f,     1.0f,     0.0f,     steps,        linear) \
    X (seqTie19,         "Sequence step 19 tie",           0.0f,     1.0f,     0.0f,     steps,        linear) \
    X (seqTie20,         "Sequence step 20 tie",           0.0f,     1.0f,     0.0f,     steps,        linear) \
    X (seqTie21,         "Sequence step 21 tie",           0.0f,     1.0f,     0.0f,     steps,        linear) \
    X (seqTie22,         "Sequence step 22 tie",           0.0f,     1.0f,     0.0f,     steps,        linear) \
    X (seqTie23,         "Sequence step 23 tie",           0.0f,     1.0f,     0.0f,     steps,        linear) \
    X (seqTie24,         "Sequence step 24 tie",           0.0f,     1.0f,     0.0f,     steps,        linear) \
    X (seqTie25,         "Sequence step 25 tie",           0.0f,     1.0f,     0.0f,     steps,        linear) \
    X (seqTie26,         "Sequence step 26 tie",           0.0f,     1.0f,     0.0f,     steps,        linear) \
    X (seqTie27,         "Sequence step 27 tie",           0.0f,     1.0f,     0.0f,     steps,        linear) \
    X (seqTie28,         "Sequence step 28 tie",           0.0f,     1.0f,     0.0f,     steps,        linear) \
    X (seqTie29,         "Sequence step 29 tie",           0.0f,     1.0f,     0.0f,     steps,        linear) \
    X (seqTie30,         "Sequence step 30 tie",           0.0f,     1.0f,     0.0f,     steps,        linear) \
    X (seqTie31,         "Sequence step 31 tie",           0.0f,     1.0f,     0.0f,     steps,        linear) \
    X (seqTie32,         "Sequence step 32 tie",           0.0f,     1.0f,     0.0f,     steps,        linear) \
    X (env1AttackCurve,  "Env1 attack curve",              -1.0f,    1.0f,     0.0f,     glides,       linear) \
    X (env1DecayCurve,   "Env1 decay curve",               -1.0f,    1.0f,     0.0f,     glides,       linear) \
    X (env1ReleaseCurve, "Env1 release curve",             -1.0f,    1.0f,     0.0f,     glides,       linear) \
    X (env2AttackCurve,  "Env2 attack curve",              -1.0f,    1.0f,     0.0f,     glides,       linear) \
    X (env2DecayCurve,   "Env2 decay curve",               -1.0f,    1.0f,     0.0f,     glides,       linear) \
    X (env2ReleaseCurve, "Env2 release curve",             -1.0f,    1.0f,     0.0f,     glides,       linear) \
    X (ampAttackCurve,   "Amp attack curve",               -1.0f,    1.0f,     0.0f,     glides,       linear) \
    X (ampDecayCurve,    "Amp decay curve",                -1.0f,    1.0f,     0.0f,     glides,       linear) \
    X (ampReleaseCurve,  "Amp release curve",              -1.0f,    1.0f,     0.0f,     glides,       linear) \
    X (env1Loop,         "Env1 loop",                      0.0f,     1.0f,     0.0f,     steps,        linear) \
    X (env1LoopStart,    "Env1 loop start",                0.0f,     0.99f,    0.0f,     glides,       linear) \
    X (env1LoopEnd,      "Env1 loop end",                  0.01f,    1.0f,     1.0f,     glides,       linear) \
    X (env2Loop,         "Env2 loop",                      0.0f,     1.0f,     0.0f,     steps,        linear) \
    X (env2LoopStart,    "Env2 loop start",                0.0f,     0.99f,    0.0f,     glides,       linear) \
    X (env2LoopEnd,      "Env2 loop end",                  0.01f,    1.0f,     1.0f,     glides,       linear) \
    X (filter1On,        "Filter 1 enable",                0.0f,     1.0f,     0.0f,     steps,        linear) \
    X (filter1Type,      "Filter 1 type",                  0.0f,     5.0f,     0.0f,     steps,        linear) \
    X (filter1Cutoff,    "Filter 1 cutoff Hz",             20.0f,    20000.0f, 1000.0f,  glides,       tone) \
    X (filter1Res,       "Filter 1 resonance",             0.0f,     1.0f,     0.0f,     glides,       linear) \
    X (filter1Drive,     "Filter 1 drive dB",              0.0f,     24.0f,    0.0f,     glides,       linear) \
    X (filter1Mix,       "Filter 1 mix",                   0.0f,     1.0f,     1.0f,     glides,       linear) \
    X (filter1Key,       "Filter 1 key tracking",          0.0f,     1.0f,     0.0f,     glides,       linear) \
    X (filter2On,        "Filter 2 enable",                0.0f,     1.0f,     0.0f,     steps,        linear) \
    X (filter2Type,      "Filter 2 type",                  0.0f,     5.0f,     0.0f,     steps,        linear) \
    X (filter2Cutoff,    "Filter 2 cutoff Hz",             20.0f,    20000.0f, 1000.0f,  glides,       tone) \
    X (filter2Res,       "Filter 2 resonance",             0.0f,     1.0f,     0.0f,     glides,       linear) \
    X (filter2Drive,     "Filter 2 drive dB",              0.0f,     24.0f,    0.0f,     glides,       linear) \
    X (filter2Mix,       "Filter 2 mix",                   0.0f,     1.0f,     1.0f,     glides,       linear) \
    X (filter2Key,       "Filter 2 key tracking",          0.0f,     1.0f,     0.0f,     glides,       linear) \
    X (filterRouting,    "Filter routing",                 0.0f,     1.0f,     0.0f,     steps,        linear) \
    X (distOn,           "Distortion enable",              0.0f,     1.0f,     0.0f,     steps,        linear) \
    X (distMode,         "Distortion mode",                0.0f,     2.0f,     0.0f,     steps,        linear) \
    X (distDrive,        "Distortion drive dB",            0.0f,     36.0f,    6.0f,     glides,       linear) \
    X (distTone,         "Distortion tone Hz",             200.0f,   18000.0f, 8000.0f,  glides,       tone) \
    X (distMix,          "Distortion mix",                 0.0f,     1.0f,     0.5f,     glides,       linear) \
    X (modFxOn,          "Mod FX enable",                  0.0f,     1.0f,     0.0f,     steps,        linear) \
    X (modFxMode,        "Mod FX mode",                    0.0f,     2.0f,     0.0f,     steps,        linear) \
    X (modFxRate,        "Mod FX rate Hz",                 0.05f,    10.0f,    0.5f,     glides,       modFxRate) \
    X (modFxClock,       "Mod FX clock",                   0.0f,     9.0f,     0.0f,     steps,        linear) \
    X (modFxDepth,       "Mod FX depth",                   0.0f,     1.0f,     0.5f,     glides,       linear) \
    X (modFxFeedback,    "Mod FX feedback",                -0.85f,   0.85f,    0.15f,    glides,       linear) \
    X (modFxStereo,      "Mod FX stereo phase",            0.0f,     1.0f,     0.5f,     glides,       linear) \
    X (modFxMix,         "Mod FX mix",                     0.0f,     1.0f,     0.35f,    glides,       linear) \
    X (delayOn,          "Delay enable",                   0.0f,     1.0f,     0.0f,     steps,        linear) \
    X (delayClock,       "Delay clock",                    0.0f,     9.0f,     0.0f,     steps,        linear) \
    X (delayTime,        "Delay time seconds",             0.001f,   4.0f,     0.375f,   glides,       linear) \
    X (delayFeedback,    "Delay feedback",                 0.0f,     0.85f,    0.35f,    glides,       linear) \
    X (delayPing,        "Delay ping pong",                0.0f,     1.0f,     0.0f,     steps,        linear) \
    X (delayLow,         "Delay low cut Hz",               20.0f,    2000.0f,  100.0f,   glides,       delayLowCut) \
    X (delayHigh,        "Delay high cut Hz",              1000.0f,  20000.0f, 8000.0f,  glides,       tone) \
    X (delayMix,         "Delay mix",                      0.0f,     1.0f,     0.25f,    glides,       linear) \
    X (verbOn,           "Reverb enable",                  0.0f,     1.0f,     0.0f,     steps,        linear) \
    X (verbSize,         "Reverb size",                    0.0f,     1.0f,     0.5f,     glides,       linear) \
    X (verbDecay,        "Reverb decay seconds",           0.2f,     12.0f,    2.5f,     glides,       linear) \
    X (verbPre,          "Reverb pre-delay ms",            0.0f,     200.0f,   20.0f,    glides,       linear) \
    X (verbDamp,         "Reverb damping",                 0.0f,     1.0f,     0.5f,     glides,       linear) \
    X (verbWidth,        "Reverb width",                   0.0f,     1.0f,     1.0f,     glides,       linear) \
    X (verbMix,          "Reverb mix",                     0.0f,     1.0f,     0.25f,    glides,       linear) \
    X (fxDst1,           "Mod 1 Filter FX destination",    0.0f,     20.0f,    0.0f,     steps,        linear) \
    X (fxDst2,           "Mod 2 Filter FX destination",    0.0f,     20.0f,    0.0f,     steps,        linear) \
    X (fxDst3,           "Mod 3 Filter FX destination",    0.0f,     20.0f,    0.0f,     steps,        linear) \
    X (fxDst4,           "Mod 4 Filter FX destination",    0.0f,     20.0f,    0.0f,     steps,        linear) \
    X (fxDst5,           "Mod 5 Filter FX destination",    0.0f,     20.0f,    0.0f,     steps,        linear) \
    X (fxDst6,           "Mod 6 Filter FX destination",    0.0f,     20.0f,    0.0f,     steps,        linear) \
    X (fxDst7,           "Mod 7 Filter FX destination",    0.0f,     20.0f,    0.0f,     steps,        linear) \
    X (fxDst8,           "Mod 8 Filter FX destination",    0.0f,     20.0f,    0.0f,     steps,        linear) \
    X (fxDst9,           "Mod 9 Filter FX destination",    0.0f,     20.0f,    0.0f,     steps,        linear) \
    X (fxDst10,          "Mod 10 Filter FX destination",   0.0f,     20.0f,    0.0f,     steps,        linear) \
    X (fxDst11,          "Mod 11 Filter FX destination",   0.0f,     20.0f,    0.0f,     steps,        linear) \
    X (fxDst12,          "Mod 12 Filter FX destination",   0.0f,     20.0f,    0.0f,     steps,        linear)

namespace param
{
// Unscoped with an int base, so an enumerator such as param::cEnabled converts to int on its own;
// ExtraOscillators.h uses this in its array of ints. Indices cannot always be found by offset.
// src1 is 31, and slots 2 to 4 each follow three rows later (src2 = 34, src4 = 40). But src5 is
// 51, because gain, the LFO 2 and 3 rates, the three LFO clocks and both macros sit between depth4
// and src5. count comes out one past the last row, 343.
enum Index : int
{
// Takes all seven columns because every row passes seven. It uses only id and emits it followed by
// a comma, so the enumerators follow row order starting at 0. The skew column of the row lfoRate
// is also lfoRate. This expansion never touches that column, so nothing clashes here. Any
// expansion that does use skew must name it in a way that cannot resolve to the enumerator
// param::lfoRate.
#define KEST_PARAMETER_INDEX(id, name, minValue, maxValue, defaultValue, motion, skew) id,
    // Worked positions: aScan 0, bScan 8 (oscillator A has eight rows), route 16, attack 22,
    // lfoRate 30, gain 43. Renaming an id leaves its index alone but changes the host ID and the
    // saved-state key, because both come from the stringised id.
    KEST_PARAMETERS (KEST_PARAMETER_INDEX)
#undef KEST_PARAMETER_INDEX
    count
};
} // namespace param

// Only the number of rows is checked. Swapping two rows, or deleting one and adding another, keeps
// 343 and still compiles, yet it shifts indices that saved states depend on. Adding a row at the
// end means raising this number by one in the same change.
static_assert (param::count == 343, "a parameter row was added or lost");

namespace kest
{
// The oscillators (A to F) and LFOs (1 to 3) the parameter rows describe, counted once for
// every part that keeps one of something per oscillator or per LFO.
inline constexpr int kOscillatorCount = 6;
// Neither count is read from the table, so each must be kept in step by hand. kOscillatorCount
// matches the six letter blocks from aScan to fEnabled. ExtraOscillators.h derives its four extra
// oscillators from it and lists one enable id for each. kLfoCount matches the three LFOs. Their
// rows are lfoRate, lfo2Rate and lfo3Rate, and each LFO also has its own clock, playback mode and
// start phase.
inline constexpr int kLfoCount = 3;
} // namespace kest
