#pragma once

#include "engine/modulation/ModulationClockSteps.h"
#include "engine/voice/Envelope.h"
#include "engine/voice/ModulationSettings.h"
#include "engine/voice/Oscillator.h"
#include "engine/voice/Voice.h"

#include <cstdint>

// What an engine's render derives from its smoothed parameters and its internal rate once
// per output sample, for all its voices: the oscillator shapes, the envelope increments and
// the modulation settings. While the parameters stand still (the smoothing sits at its fixed
// point) they would come out the same, so the engine keeps them until the parameters or the
// rate move.
struct RenderSettings
{
    static constexpr int kEnvelopeCount = static_cast<int> (envelopeParameters.size());

    double rate {};

    bool shapesValid {};
    OscillatorShape shapes[Voice::kOscillatorCount] {};
    std::uint32_t routedShapes {}; // bit k: a route reaches oscillator k's shape
    bool routedLfoRates {};        // a route reaches an LFO's rate
    bool routedMixValues {};       // a route reaches one of kSharedMixParameters
    bool routedTunes {};           // a route reaches A's or B's tune
    std::uint32_t routeReads {};   // the sources the active routes read (modulationSourceBit)

    bool sourcesValid {};
    EnvelopeSettings envelopes[kEnvelopeCount] {};
    ModulationSettings modulation {};

    // Some extra oscillator is enabled and has a bank. Taken again whenever the parameters or
    // the banks may have moved, that is after outside writes or a smoothing step.
    bool extraStageRuns {};

    bool clocksValid {};
    ModulationClockSteps clocks {};
};
