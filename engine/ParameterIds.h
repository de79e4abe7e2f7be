#pragma once

// Every parameter in index order: X (id, display name, minimum, maximum, default).
// The index is part of the saved-state history: rows are only ever appended, never moved.
// The identifier doubles as the host parameter ID and saved-state key (stringised) and as
// the name of the index in `param`.
#define KEST_PARAMETERS(X) \
    X (aScan,            "A scan",                         0.0f,     1.0f,     0.0f) \
    X (aBend,            "A bend",                         -1.0f,    1.0f,     0.0f) \
    X (aAsym,            "A asymmetry",                    -0.9f,    0.9f,     0.0f) \
    X (aSync,            "A hard sync",                    1.0f,     8.0f,     1.0f) \
    X (aFold,            "A wavefold",                     0.0f,     6.0f,     0.0f) \
    X (aPD,              "A phase distortion",             -1.0f,    1.0f,     0.0f) \
    X (aTune,            "A semitones",                    -24.0f,   24.0f,    0.0f) \
    X (aLevel,           "A level",                        0.0f,     1.0f,     0.8f) \
    X (bScan,            "B scan",                         0.0f,     1.0f,     0.0f) \
    X (bBend,            "B bend",                         -1.0f,    1.0f,     0.0f) \
    X (bAsym,            "B asymmetry",                    -0.9f,    0.9f,     0.0f) \
    X (bSync,            "B hard sync",                    1.0f,     8.0f,     1.0f) \
    X (bFold,            "B wavefold",                     0.0f,     6.0f,     0.0f) \
    X (bPD,              "B phase distortion",             -1.0f,    1.0f,     0.0f) \
    X (bTune,            "B semitones",                    -24.0f,   24.0f,    0.0f) \
    X (bLevel,           "B level",                        0.0f,     1.0f,     0.0f) \
    X (route,            "Route: 0 B>A / 1 A>B",           0.0f,     1.0f,     0.0f) \
    X (pm,               "Phase modulation (cycles)",      0.0f,     4.0f,     0.0f) \
    X (fm,               "Linear FM index",                0.0f,     8.0f,     0.0f) \
    X (ring,             "Ring mix",                       0.0f,     1.0f,     0.0f) \
    X (sub,              "Sub sine",                       0.0f,     1.0f,     0.0f) \
    X (noise,            "White noise",                    0.0f,     1.0f,     0.0f) \
    X (attack,           "Amp attack (s)",                 0.001f,   2.0f,     0.005f) \
    X (decay,            "Amp decay (s)",                  0.005f,   3.0f,     0.25f) \
    X (sustain,          "Amp sustain",                    0.0f,     1.0f,     0.8f) \
    X (release,          "Amp release (s)",                0.005f,   4.0f,     0.15f) \
    X (modAttack,        "Mod attack (s)",                 0.001f,   2.0f,     0.005f) \
    X (modDecay,         "Mod decay (s)",                  0.005f,   3.0f,     0.4f) \
    X (modSustain,       "Mod sustain",                    0.0f,     1.0f,     0.0f) \
    X (modRelease,       "Mod release (s)",                0.005f,   4.0f,     0.2f) \
    X (lfoRate,          "LFO rate (Hz)",                  0.05f,    20.0f,    2.0f) \
    X (src1,             "Mod 1 source",                   0.0f,     14.0f,    1.0f) \
    X (dst1,             "Mod 1 destination",              0.0f,     23.0f,    0.0f) \
    X (depth1,           "Mod 1 depth",                    -1.0f,    1.0f,     0.0f) \
    X (src2,             "Mod 2 source",                   0.0f,     14.0f,    2.0f) \
    X (dst2,             "Mod 2 destination",              0.0f,     23.0f,    1.0f) \
    X (depth2,           "Mod 2 depth",                    -1.0f,    1.0f,     0.0f) \
    X (src3,             "Mod 3 source",                   0.0f,     14.0f,    0.0f) \
    X (dst3,             "Mod 3 destination",              0.0f,     23.0f,    0.0f) \
    X (depth3,           "Mod 3 depth",                    -1.0f,    1.0f,     0.0f) \
    X (src4,             "Mod 4 source",                   0.0f,     14.0f,    0.0f) \
    X (dst4,             "Mod 4 destination",              0.0f,     23.0f,    0.0f) \
    X (depth4,           "Mod 4 depth",                    -1.0f,    1.0f,     0.0f) \
    X (gain,             "Output dB",                      -36.0f,   0.0f,     -12.0f) \
    X (lfo2Rate,         "LFO 2 rate (Hz)",                0.05f,    20.0f,    0.7f) \
    X (lfo3Rate,         "LFO 3 rate (Hz)",                0.05f,    20.0f,    4.0f) \
    X (lfo1Clock,        "LFO 1 clock",                    0.0f,     9.0f,     0.0f) \
    X (lfo2Clock,        "LFO 2 clock",                    0.0f,     9.0f,     0.0f) \
    X (lfo3Clock,        "LFO 3 clock",                    0.0f,     9.0f,     0.0f) \
    X (macro1,           "Macro 1",                        0.0f,     1.0f,     0.0f) \
    X (macro2,           "Macro 2",                        0.0f,     1.0f,     0.0f) \
    X (src5,             "Mod 5 source",                   0.0f,     14.0f,    0.0f) \
    X (dst5,             "Mod 5 destination",              0.0f,     23.0f,    0.0f) \
    X (depth5,           "Mod 5 depth",                    -1.0f,    1.0f,     0.0f) \
    X (src6,             "Mod 6 source",                   0.0f,     14.0f,    0.0f) \
    X (dst6,             "Mod 6 destination",              0.0f,     23.0f,    0.0f) \
    X (depth6,           "Mod 6 depth",                    -1.0f,    1.0f,     0.0f) \
    X (src7,             "Mod 7 source",                   0.0f,     14.0f,    0.0f) \
    X (dst7,             "Mod 7 destination",              0.0f,     23.0f,    0.0f) \
    X (depth7,           "Mod 7 depth",                    -1.0f,    1.0f,     0.0f) \
    X (src8,             "Mod 8 source",                   0.0f,     14.0f,    0.0f) \
    X (dst8,             "Mod 8 destination",              0.0f,     23.0f,    0.0f) \
    X (depth8,           "Mod 8 depth",                    -1.0f,    1.0f,     0.0f) \
    X (src9,             "Mod 9 source",                   0.0f,     14.0f,    0.0f) \
    X (dst9,             "Mod 9 destination",              0.0f,     23.0f,    0.0f) \
    X (depth9,           "Mod 9 depth",                    -1.0f,    1.0f,     0.0f) \
    X (src10,            "Mod 10 source",                  0.0f,     14.0f,    0.0f) \
    X (dst10,            "Mod 10 destination",             0.0f,     23.0f,    0.0f) \
    X (depth10,          "Mod 10 depth",                   -1.0f,    1.0f,     0.0f) \
    X (src11,            "Mod 11 source",                  0.0f,     14.0f,    0.0f) \
    X (dst11,            "Mod 11 destination",             0.0f,     23.0f,    0.0f) \
    X (depth11,          "Mod 11 depth",                   -1.0f,    1.0f,     0.0f) \
    X (src12,            "Mod 12 source",                  0.0f,     14.0f,    0.0f) \
    X (dst12,            "Mod 12 destination",             0.0f,     23.0f,    0.0f) \
    X (depth12,          "Mod 12 depth",                   -1.0f,    1.0f,     0.0f) \
    X (voiceMode,        "Voice mode",                     0.0f,     2.0f,     0.0f) \
    X (glide,            "Glide seconds",                  0.0f,     2.0f,     0.0f) \
    X (envRetrigger,     "Legato envelope retrigger",      0.0f,     1.0f,     0.0f) \
    X (lfoRetrigger,     "Legato LFO retrigger",           0.0f,     1.0f,     0.0f) \
    X (lfo1Mode,         "LFO 1 playback",                 0.0f,     3.0f,     0.0f) \
    X (lfo2Mode,         "LFO 2 playback",                 0.0f,     3.0f,     0.0f) \
    X (lfo3Mode,         "LFO 3 playback",                 0.0f,     3.0f,     0.0f) \
    X (lfo1Phase,        "LFO 1 start phase",              0.0f,     1.0f,     0.0f) \
    X (lfo2Phase,        "LFO 2 start phase",              0.0f,     1.0f,     0.0f) \
    X (lfo3Phase,        "LFO 3 start phase",              0.0f,     1.0f,     0.0f) \
    X (mod2Attack,       "Envelope 2 attack",              0.001f,   2.0f,     0.005f) \
    X (mod2Decay,        "Envelope 2 decay",               0.005f,   3.0f,     0.15f) \
    X (mod2Sustain,      "Envelope 2 sustain",             0.0f,     1.0f,     0.0f) \
    X (mod2Release,      "Envelope 2 release",             0.005f,   4.0f,     0.15f) \
    X (seqSteps,         "Sequence steps",                 1.0f,     32.0f,    16.0f) \
    X (seqClock,         "Sequence clock",                 0.0f,     8.0f,     6.0f) \
    X (seqSmooth,        "Sequence smoothing seconds",     0.0f,     0.5f,     0.0f) \
    X (seqQuant,         "Sequence quantization",          0.0f,     2.0f,     0.0f) \
    X (seqMode,          "Sequence playback",              0.0f,     1.0f,     0.0f) \
    X (unisonVoices,     "Reese voices",                   0.0f,     2.0f,     0.0f) \
    X (unisonDetune,     "Reese detune cents",             0.0f,     50.0f,    12.0f) \
    X (unisonSpread,     "Reese stereo spread",            0.0f,     1.0f,     0.0f) \
    X (cScan,            "C scan",                         0.0f,     1.0f,     0.6666667f) \
    X (cBend,            "C bend",                         -1.0f,    1.0f,     0.0f) \
    X (cAsym,            "C asymmetry",                    -0.9f,    0.9f,     0.0f) \
    X (cSync,            "C hard sync",                    1.0f,     8.0f,     1.0f) \
    X (cFold,            "C wavefold",                     0.0f,     6.0f,     0.0f) \
    X (cPD,              "C phase distortion",             -1.0f,    1.0f,     0.0f) \
    X (cTune,            "C semitones",                    -24.0f,   24.0f,    0.0f) \
    X (cLevel,           "C level",                        0.0f,     1.0f,     0.25f) \
    X (cEnabled,         "C enabled",                      0.0f,     1.0f,     0.0f) \
    X (dScan,            "D scan",                         0.0f,     1.0f,     1.0f) \
    X (dBend,            "D bend",                         -1.0f,    1.0f,     0.0f) \
    X (dAsym,            "D asymmetry",                    -0.9f,    0.9f,     0.0f) \
    X (dSync,            "D hard sync",                    1.0f,     8.0f,     1.0f) \
    X (dFold,            "D wavefold",                     0.0f,     6.0f,     0.0f) \
    X (dPD,              "D phase distortion",             -1.0f,    1.0f,     0.0f) \
    X (dTune,            "D semitones",                    -24.0f,   24.0f,    0.0f) \
    X (dLevel,           "D level",                        0.0f,     1.0f,     0.25f) \
    X (dEnabled,         "D enabled",                      0.0f,     1.0f,     0.0f) \
    X (eScan,            "E scan",                         0.0f,     1.0f,     0.33333334f) \
    X (eBend,            "E bend",                         -1.0f,    1.0f,     0.0f) \
    X (eAsym,            "E asymmetry",                    -0.9f,    0.9f,     0.0f) \
    X (eSync,            "E hard sync",                    1.0f,     8.0f,     1.0f) \
    X (eFold,            "E wavefold",                     0.0f,     6.0f,     0.0f) \
    X (ePD,              "E phase distortion",             -1.0f,    1.0f,     0.0f) \
    X (eTune,            "E semitones",                    -24.0f,   24.0f,    0.0f) \
    X (eLevel,           "E level",                        0.0f,     1.0f,     0.25f) \
    X (eEnabled,         "E enabled",                      0.0f,     1.0f,     0.0f) \
    X (fScan,            "F scan",                         0.0f,     1.0f,     0.0f) \
    X (fBend,            "F bend",                         -1.0f,    1.0f,     0.0f) \
    X (fAsym,            "F asymmetry",                    -0.9f,    0.9f,     0.0f) \
    X (fSync,            "F hard sync",                    1.0f,     8.0f,     1.0f) \
    X (fFold,            "F wavefold",                     0.0f,     6.0f,     0.0f) \
    X (fPD,              "F phase distortion",             -1.0f,    1.0f,     0.0f) \
    X (fTune,            "F semitones",                    -24.0f,   24.0f,    0.0f) \
    X (fLevel,           "F level",                        0.0f,     1.0f,     0.25f) \
    X (fEnabled,         "F enabled",                      0.0f,     1.0f,     0.0f) \
    X (extDst1,          "Mod 1 C-F destination",          0.0f,     32.0f,    0.0f) \
    X (extDst2,          "Mod 2 C-F destination",          0.0f,     32.0f,    0.0f) \
    X (extDst3,          "Mod 3 C-F destination",          0.0f,     32.0f,    0.0f) \
    X (extDst4,          "Mod 4 C-F destination",          0.0f,     32.0f,    0.0f) \
    X (extDst5,          "Mod 5 C-F destination",          0.0f,     32.0f,    0.0f) \
    X (extDst6,          "Mod 6 C-F destination",          0.0f,     32.0f,    0.0f) \
    X (extDst7,          "Mod 7 C-F destination",          0.0f,     32.0f,    0.0f) \
    X (extDst8,          "Mod 8 C-F destination",          0.0f,     32.0f,    0.0f) \
    X (extDst9,          "Mod 9 C-F destination",          0.0f,     32.0f,    0.0f) \
    X (extDst10,         "Mod 10 C-F destination",         0.0f,     32.0f,    0.0f) \
    X (extDst11,         "Mod 11 C-F destination",         0.0f,     32.0f,    0.0f) \
    X (extDst12,         "Mod 12 C-F destination",         0.0f,     32.0f,    0.0f) \
    X (aModSource,       "Extra source to A",              0.0f,     4.0f,     0.0f) \
    X (bModSource,       "Extra source to B",              0.0f,     4.0f,     0.0f) \
    X (aExtraPM,         "A extra PM",                     0.0f,     4.0f,     0.0f) \
    X (aExtraFM,         "A extra FM",                     0.0f,     8.0f,     0.0f) \
    X (bExtraPM,         "B extra PM",                     0.0f,     4.0f,     0.0f) \
    X (bExtraFM,         "B extra FM",                     0.0f,     8.0f,     0.0f) \
    X (depthDst1,        "Mod 1 interaction destination",  0.0f,     4.0f,     0.0f) \
    X (depthDst2,        "Mod 2 interaction destination",  0.0f,     4.0f,     0.0f) \
    X (depthDst3,        "Mod 3 interaction destination",  0.0f,     4.0f,     0.0f) \
    X (depthDst4,        "Mod 4 interaction destination",  0.0f,     4.0f,     0.0f) \
    X (depthDst5,        "Mod 5 interaction destination",  0.0f,     4.0f,     0.0f) \
    X (depthDst6,        "Mod 6 interaction destination",  0.0f,     4.0f,     0.0f) \
    X (depthDst7,        "Mod 7 interaction destination",  0.0f,     4.0f,     0.0f) \
    X (depthDst8,        "Mod 8 interaction destination",  0.0f,     4.0f,     0.0f) \
    X (depthDst9,        "Mod 9 interaction destination",  0.0f,     4.0f,     0.0f) \
    X (depthDst10,       "Mod 10 interaction destination", 0.0f,     4.0f,     0.0f) \
    X (depthDst11,       "Mod 11 interaction destination", 0.0f,     4.0f,     0.0f) \
    X (depthDst12,       "Mod 12 interaction destination", 0.0f,     4.0f,     0.0f) \
    X (mute1,            "Mod 1 mute",                     0.0f,     1.0f,     0.0f) \
    X (mute2,            "Mod 2 mute",                     0.0f,     1.0f,     0.0f) \
    X (mute3,            "Mod 3 mute",                     0.0f,     1.0f,     0.0f) \
    X (mute4,            "Mod 4 mute",                     0.0f,     1.0f,     0.0f) \
    X (mute5,            "Mod 5 mute",                     0.0f,     1.0f,     0.0f) \
    X (mute6,            "Mod 6 mute",                     0.0f,     1.0f,     0.0f) \
    X (mute7,            "Mod 7 mute",                     0.0f,     1.0f,     0.0f) \
    X (mute8,            "Mod 8 mute",                     0.0f,     1.0f,     0.0f) \
    X (mute9,            "Mod 9 mute",                     0.0f,     1.0f,     0.0f) \
    X (mute10,           "Mod 10 mute",                    0.0f,     1.0f,     0.0f) \
    X (mute11,           "Mod 11 mute",                    0.0f,     1.0f,     0.0f) \
    X (mute12,           "Mod 12 mute",                    0.0f,     1.0f,     0.0f) \
    X (seqDirection,     "Sequence direction",             0.0f,     3.0f,     0.0f) \
    X (seqSwing,         "Sequence swing",                 0.0f,     0.75f,    0.0f) \
    X (seqGate1,         "Sequence step 1 gate",           0.0f,     1.0f,     1.0f) \
    X (seqGate2,         "Sequence step 2 gate",           0.0f,     1.0f,     1.0f) \
    X (seqGate3,         "Sequence step 3 gate",           0.0f,     1.0f,     1.0f) \
    X (seqGate4,         "Sequence step 4 gate",           0.0f,     1.0f,     1.0f) \
    X (seqGate5,         "Sequence step 5 gate",           0.0f,     1.0f,     1.0f) \
    X (seqGate6,         "Sequence step 6 gate",           0.0f,     1.0f,     1.0f) \
    X (seqGate7,         "Sequence step 7 gate",           0.0f,     1.0f,     1.0f) \
    X (seqGate8,         "Sequence step 8 gate",           0.0f,     1.0f,     1.0f) \
    X (seqGate9,         "Sequence step 9 gate",           0.0f,     1.0f,     1.0f) \
    X (seqGate10,        "Sequence step 10 gate",          0.0f,     1.0f,     1.0f) \
    X (seqGate11,        "Sequence step 11 gate",          0.0f,     1.0f,     1.0f) \
    X (seqGate12,        "Sequence step 12 gate",          0.0f,     1.0f,     1.0f) \
    X (seqGate13,        "Sequence step 13 gate",          0.0f,     1.0f,     1.0f) \
    X (seqGate14,        "Sequence step 14 gate",          0.0f,     1.0f,     1.0f) \
    X (seqGate15,        "Sequence step 15 gate",          0.0f,     1.0f,     1.0f) \
    X (seqGate16,        "Sequence step 16 gate",          0.0f,     1.0f,     1.0f) \
    X (seqGate17,        "Sequence step 17 gate",          0.0f,     1.0f,     1.0f) \
    X (seqGate18,        "Sequence step 18 gate",          0.0f,     1.0f,     1.0f) \
    X (seqGate19,        "Sequence step 19 gate",          0.0f,     1.0f,     1.0f) \
    X (seqGate20,        "Sequence step 20 gate",          0.0f,     1.0f,     1.0f) \
    X (seqGate21,        "Sequence step 21 gate",          0.0f,     1.0f,     1.0f) \
    X (seqGate22,        "Sequence step 22 gate",          0.0f,     1.0f,     1.0f) \
    X (seqGate23,        "Sequence step 23 gate",          0.0f,     1.0f,     1.0f) \
    X (seqGate24,        "Sequence step 24 gate",          0.0f,     1.0f,     1.0f) \
    X (seqGate25,        "Sequence step 25 gate",          0.0f,     1.0f,     1.0f) \
    X (seqGate26,        "Sequence step 26 gate",          0.0f,     1.0f,     1.0f) \
    X (seqGate27,        "Sequence step 27 gate",          0.0f,     1.0f,     1.0f) \
    X (seqGate28,        "Sequence step 28 gate",          0.0f,     1.0f,     1.0f) \
    X (seqGate29,        "Sequence step 29 gate",          0.0f,     1.0f,     1.0f) \
    X (seqGate30,        "Sequence step 30 gate",          0.0f,     1.0f,     1.0f) \
    X (seqGate31,        "Sequence step 31 gate",          0.0f,     1.0f,     1.0f) \
    X (seqGate32,        "Sequence step 32 gate",          0.0f,     1.0f,     1.0f) \
    X (seqChance1,       "Sequence step 1 probability",    0.0f,     1.0f,     1.0f) \
    X (seqChance2,       "Sequence step 2 probability",    0.0f,     1.0f,     1.0f) \
    X (seqChance3,       "Sequence step 3 probability",    0.0f,     1.0f,     1.0f) \
    X (seqChance4,       "Sequence step 4 probability",    0.0f,     1.0f,     1.0f) \
    X (seqChance5,       "Sequence step 5 probability",    0.0f,     1.0f,     1.0f) \
    X (seqChance6,       "Sequence step 6 probability",    0.0f,     1.0f,     1.0f) \
    X (seqChance7,       "Sequence step 7 probability",    0.0f,     1.0f,     1.0f) \
    X (seqChance8,       "Sequence step 8 probability",    0.0f,     1.0f,     1.0f) \
    X (seqChance9,       "Sequence step 9 probability",    0.0f,     1.0f,     1.0f) \
    X (seqChance10,      "Sequence step 10 probability",   0.0f,     1.0f,     1.0f) \
    X (seqChance11,      "Sequence step 11 probability",   0.0f,     1.0f,     1.0f) \
    X (seqChance12,      "Sequence step 12 probability",   0.0f,     1.0f,     1.0f) \
    X (seqChance13,      "Sequence step 13 probability",   0.0f,     1.0f,     1.0f) \
    X (seqChance14,      "Sequence step 14 probability",   0.0f,     1.0f,     1.0f) \
    X (seqChance15,      "Sequence step 15 probability",   0.0f,     1.0f,     1.0f) \
    X (seqChance16,      "Sequence step 16 probability",   0.0f,     1.0f,     1.0f) \
    X (seqChance17,      "Sequence step 17 probability",   0.0f,     1.0f,     1.0f) \
    X (seqChance18,      "Sequence step 18 probability",   0.0f,     1.0f,     1.0f) \
    X (seqChance19,      "Sequence step 19 probability",   0.0f,     1.0f,     1.0f) \
    X (seqChance20,      "Sequence step 20 probability",   0.0f,     1.0f,     1.0f) \
    X (seqChance21,      "Sequence step 21 probability",   0.0f,     1.0f,     1.0f) \
    X (seqChance22,      "Sequence step 22 probability",   0.0f,     1.0f,     1.0f) \
    X (seqChance23,      "Sequence step 23 probability",   0.0f,     1.0f,     1.0f) \
    X (seqChance24,      "Sequence step 24 probability",   0.0f,     1.0f,     1.0f) \
    X (seqChance25,      "Sequence step 25 probability",   0.0f,     1.0f,     1.0f) \
    X (seqChance26,      "Sequence step 26 probability",   0.0f,     1.0f,     1.0f) \
    X (seqChance27,      "Sequence step 27 probability",   0.0f,     1.0f,     1.0f) \
    X (seqChance28,      "Sequence step 28 probability",   0.0f,     1.0f,     1.0f) \
    X (seqChance29,      "Sequence step 29 probability",   0.0f,     1.0f,     1.0f) \
    X (seqChance30,      "Sequence step 30 probability",   0.0f,     1.0f,     1.0f) \
    X (seqChance31,      "Sequence step 31 probability",   0.0f,     1.0f,     1.0f) \
    X (seqChance32,      "Sequence step 32 probability",   0.0f,     1.0f,     1.0f) \
    X (seqTie1,          "Sequence step 1 tie",            0.0f,     1.0f,     0.0f) \
    X (seqTie2,          "Sequence step 2 tie",            0.0f,     1.0f,     0.0f) \
    X (seqTie3,          "Sequence step 3 tie",            0.0f,     1.0f,     0.0f) \
    X (seqTie4,          "Sequence step 4 tie",            0.0f,     1.0f,     0.0f) \
    X (seqTie5,          "Sequence step 5 tie",            0.0f,     1.0f,     0.0f) \
    X (seqTie6,          "Sequence step 6 tie",            0.0f,     1.0f,     0.0f) \
    X (seqTie7,          "Sequence step 7 tie",            0.0f,     1.0f,     0.0f) \
    X (seqTie8,          "Sequence step 8 tie",            0.0f,     1.0f,     0.0f) \
    X (seqTie9,          "Sequence step 9 tie",            0.0f,     1.0f,     0.0f) \
    X (seqTie10,         "Sequence step 10 tie",           0.0f,     1.0f,     0.0f) \
    X (seqTie11,         "Sequence step 11 tie",           0.0f,     1.0f,     0.0f) \
    X (seqTie12,         "Sequence step 12 tie",           0.0f,     1.0f,     0.0f) \
    X (seqTie13,         "Sequence step 13 tie",           0.0f,     1.0f,     0.0f) \
    X (seqTie14,         "Sequence step 14 tie",           0.0f,     1.0f,     0.0f) \
    X (seqTie15,         "Sequence step 15 tie",           0.0f,     1.0f,     0.0f) \
    X (seqTie16,         "Sequence step 16 tie",           0.0f,     1.0f,     0.0f) \
    X (seqTie17,         "Sequence step 17 tie",           0.0f,     1.0f,     0.0f) \
    X (seqTie18,         "Sequence step 18 tie",           0.0f,     1.0f,     0.0f) \
    X (seqTie19,         "Sequence step 19 tie",           0.0f,     1.0f,     0.0f) \
    X (seqTie20,         "Sequence step 20 tie",           0.0f,     1.0f,     0.0f) \
    X (seqTie21,         "Sequence step 21 tie",           0.0f,     1.0f,     0.0f) \
    X (seqTie22,         "Sequence step 22 tie",           0.0f,     1.0f,     0.0f) \
    X (seqTie23,         "Sequence step 23 tie",           0.0f,     1.0f,     0.0f) \
    X (seqTie24,         "Sequence step 24 tie",           0.0f,     1.0f,     0.0f) \
    X (seqTie25,         "Sequence step 25 tie",           0.0f,     1.0f,     0.0f) \
    X (seqTie26,         "Sequence step 26 tie",           0.0f,     1.0f,     0.0f) \
    X (seqTie27,         "Sequence step 27 tie",           0.0f,     1.0f,     0.0f) \
    X (seqTie28,         "Sequence step 28 tie",           0.0f,     1.0f,     0.0f) \
    X (seqTie29,         "Sequence step 29 tie",           0.0f,     1.0f,     0.0f) \
    X (seqTie30,         "Sequence step 30 tie",           0.0f,     1.0f,     0.0f) \
    X (seqTie31,         "Sequence step 31 tie",           0.0f,     1.0f,     0.0f) \
    X (seqTie32,         "Sequence step 32 tie",           0.0f,     1.0f,     0.0f) \
    X (env1AttackCurve,  "Env1 attack curve",              -1.0f,    1.0f,     0.0f) \
    X (env1DecayCurve,   "Env1 decay curve",               -1.0f,    1.0f,     0.0f) \
    X (env1ReleaseCurve, "Env1 release curve",             -1.0f,    1.0f,     0.0f) \
    X (env2AttackCurve,  "Env2 attack curve",              -1.0f,    1.0f,     0.0f) \
    X (env2DecayCurve,   "Env2 decay curve",               -1.0f,    1.0f,     0.0f) \
    X (env2ReleaseCurve, "Env2 release curve",             -1.0f,    1.0f,     0.0f) \
    X (ampAttackCurve,   "Amp attack curve",               -1.0f,    1.0f,     0.0f) \
    X (ampDecayCurve,    "Amp decay curve",                -1.0f,    1.0f,     0.0f) \
    X (ampReleaseCurve,  "Amp release curve",              -1.0f,    1.0f,     0.0f) \
    X (env1Loop,         "Env1 loop",                      0.0f,     1.0f,     0.0f) \
    X (env1LoopStart,    "Env1 loop start",                0.0f,     0.99f,    0.0f) \
    X (env1LoopEnd,      "Env1 loop end",                  0.01f,    1.0f,     1.0f) \
    X (env2Loop,         "Env2 loop",                      0.0f,     1.0f,     0.0f) \
    X (env2LoopStart,    "Env2 loop start",                0.0f,     0.99f,    0.0f) \
    X (env2LoopEnd,      "Env2 loop end",                  0.01f,    1.0f,     1.0f) \
    X (filter1On,        "Filter 1 enable",                0.0f,     1.0f,     0.0f) \
    X (filter1Type,      "Filter 1 type",                  0.0f,     5.0f,     0.0f) \
    X (filter1Cutoff,    "Filter 1 cutoff Hz",             20.0f,    20000.0f, 1000.0f) \
    X (filter1Res,       "Filter 1 resonance",             0.0f,     1.0f,     0.0f) \
    X (filter1Drive,     "Filter 1 drive dB",              0.0f,     24.0f,    0.0f) \
    X (filter1Mix,       "Filter 1 mix",                   0.0f,     1.0f,     1.0f) \
    X (filter1Key,       "Filter 1 key tracking",          0.0f,     1.0f,     0.0f) \
    X (filter2On,        "Filter 2 enable",                0.0f,     1.0f,     0.0f) \
    X (filter2Type,      "Filter 2 type",                  0.0f,     5.0f,     0.0f) \
    X (filter2Cutoff,    "Filter 2 cutoff Hz",             20.0f,    20000.0f, 1000.0f) \
    X (filter2Res,       "Filter 2 resonance",             0.0f,     1.0f,     0.0f) \
    X (filter2Drive,     "Filter 2 drive dB",              0.0f,     24.0f,    0.0f) \
    X (filter2Mix,       "Filter 2 mix",                   0.0f,     1.0f,     1.0f) \
    X (filter2Key,       "Filter 2 key tracking",          0.0f,     1.0f,     0.0f) \
    X (filterRouting,    "Filter routing",                 0.0f,     1.0f,     0.0f) \
    X (distOn,           "Distortion enable",              0.0f,     1.0f,     0.0f) \
    X (distMode,         "Distortion mode",                0.0f,     2.0f,     0.0f) \
    X (distDrive,        "Distortion drive dB",            0.0f,     36.0f,    6.0f) \
    X (distTone,         "Distortion tone Hz",             200.0f,   18000.0f, 8000.0f) \
    X (distMix,          "Distortion mix",                 0.0f,     1.0f,     0.5f) \
    X (modFxOn,          "Mod FX enable",                  0.0f,     1.0f,     0.0f) \
    X (modFxMode,        "Mod FX mode",                    0.0f,     2.0f,     0.0f) \
    X (modFxRate,        "Mod FX rate Hz",                 0.05f,    10.0f,    0.5f) \
    X (modFxClock,       "Mod FX clock",                   0.0f,     9.0f,     0.0f) \
    X (modFxDepth,       "Mod FX depth",                   0.0f,     1.0f,     0.5f) \
    X (modFxFeedback,    "Mod FX feedback",                -0.85f,   0.85f,    0.15f) \
    X (modFxStereo,      "Mod FX stereo phase",            0.0f,     1.0f,     0.5f) \
    X (modFxMix,         "Mod FX mix",                     0.0f,     1.0f,     0.35f) \
    X (delayOn,          "Delay enable",                   0.0f,     1.0f,     0.0f) \
    X (delayClock,       "Delay clock",                    0.0f,     9.0f,     0.0f) \
    X (delayTime,        "Delay time seconds",             0.001f,   4.0f,     0.375f) \
    X (delayFeedback,    "Delay feedback",                 0.0f,     0.85f,    0.35f) \
    X (delayPing,        "Delay ping pong",                0.0f,     1.0f,     0.0f) \
    X (delayLow,         "Delay low cut Hz",               20.0f,    2000.0f,  100.0f) \
    X (delayHigh,        "Delay high cut Hz",              1000.0f,  20000.0f, 8000.0f) \
    X (delayMix,         "Delay mix",                      0.0f,     1.0f,     0.25f) \
    X (verbOn,           "Reverb enable",                  0.0f,     1.0f,     0.0f) \
    X (verbSize,         "Reverb size",                    0.0f,     1.0f,     0.5f) \
    X (verbDecay,        "Reverb decay seconds",           0.2f,     12.0f,    2.5f) \
    X (verbPre,          "Reverb pre-delay ms",            0.0f,     200.0f,   20.0f) \
    X (verbDamp,         "Reverb damping",                 0.0f,     1.0f,     0.5f) \
    X (verbWidth,        "Reverb width",                   0.0f,     1.0f,     1.0f) \
    X (verbMix,          "Reverb mix",                     0.0f,     1.0f,     0.25f) \
    X (fxDst1,           "Mod 1 Filter FX destination",    0.0f,     20.0f,    0.0f) \
    X (fxDst2,           "Mod 2 Filter FX destination",    0.0f,     20.0f,    0.0f) \
    X (fxDst3,           "Mod 3 Filter FX destination",    0.0f,     20.0f,    0.0f) \
    X (fxDst4,           "Mod 4 Filter FX destination",    0.0f,     20.0f,    0.0f) \
    X (fxDst5,           "Mod 5 Filter FX destination",    0.0f,     20.0f,    0.0f) \
    X (fxDst6,           "Mod 6 Filter FX destination",    0.0f,     20.0f,    0.0f) \
    X (fxDst7,           "Mod 7 Filter FX destination",    0.0f,     20.0f,    0.0f) \
    X (fxDst8,           "Mod 8 Filter FX destination",    0.0f,     20.0f,    0.0f) \
    X (fxDst9,           "Mod 9 Filter FX destination",    0.0f,     20.0f,    0.0f) \
    X (fxDst10,          "Mod 10 Filter FX destination",   0.0f,     20.0f,    0.0f) \
    X (fxDst11,          "Mod 11 Filter FX destination",   0.0f,     20.0f,    0.0f) \
    X (fxDst12,          "Mod 12 Filter FX destination",   0.0f,     20.0f,    0.0f)

namespace param
{
enum Index : int
{
#define KEST_PARAMETER_INDEX(id, name, minValue, maxValue, defaultValue) id,
    KEST_PARAMETERS (KEST_PARAMETER_INDEX)
#undef KEST_PARAMETER_INDEX
    count
};
} // namespace param

static_assert (param::count == 343, "a parameter row was added or lost");

namespace kest
{
// The oscillators (A to F) and LFOs (1 to 3) the parameter rows describe, counted once for
// every part that keeps one of something per oscillator or per LFO.
inline constexpr int kOscillatorCount = 6;
inline constexpr int kLfoCount = 3;
} // namespace kest
