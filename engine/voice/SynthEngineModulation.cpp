#include "engine/voice/SynthEngine.h"

#include "engine/ParameterIds.h"
#include "engine/dsp/FxMaths.h"
#include "engine/dsp/TempoClock.h"
#include "engine/dsp/XorShift.h"
#include "engine/modulation/ExactValues.h"
#include "engine/modulation/LfoLanes.h"
#include "engine/modulation/LfoShape.h"
#include "engine/modulation/ModulationChoices.h"
#include "engine/modulation/RouteMatrix.h"
#include "engine/modulation/SequencerSteps.h"
#include "engine/modulation/SteppedSourceLanes.h"
#include "engine/dsp/ParameterValues.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <emmintrin.h>
#include <span>

namespace
{
using kest::dsp::truncateToInteger;

constexpr float kMinLfoRateHz = 0.05f;
constexpr float kMaxLfoRateHz = 20.0f;
constexpr double kSequencerPositionLimit = 1.0e12;
constexpr int kLastSequencerClock = 8;
constexpr int kKeyTrackingCentreNote = 60;
constexpr float kKeyTrackingSpan = 60.0f; // notes from the centre to +-1

constexpr int kLfo3 = 2; // the LFO whose cycles step the random hold source

// A phase's bits below 1's: as unsigned integers the doubles from +0 up to 1 keep their order,
// and -0, the negative ones and NaNs all lie above. Those phases lie in [0, 1), where wrapPhase
// leaves them as they are; -0, which it leaves too, is merely taken the long way.
constexpr std::uint64_t kUnitPhaseEndBits = std::bit_cast<std::uint64_t> (1.0);

constexpr std::size_t at (int index) noexcept
{
    return static_cast<std::size_t> (index);
}

LfoPlayback lfoPlayback (const float* values, int lfo) noexcept
{
    return static_cast<LfoPlayback> (truncateToInteger (values[param::lfo1Mode + lfo]));
}

// Length of one sequencer step in beats. The sequencer clock has no free setting: its value
// c selects division c + 1.
double sequencerStepBeats (const float* values) noexcept
{
    const int clock = std::clamp (truncateToInteger (values[param::seqClock]), 0, kLastSequencerClock);
    return kest::dsp::tempoClockBeats[at (clock + 1)];
}

std::span<const float, kest::dsp::kMaxSequencerSteps> sequencerRow (const float* values, int first) noexcept
{
    return std::span<const float, kest::dsp::kMaxSequencerSteps> (values + first, kest::dsp::kMaxSequencerSteps);
}

// An LFO's rate in Hz within its limits.
float limitedLfoRate (float rate) noexcept
{
    return std::clamp (rate, kMinLfoRateHz, kMaxLfoRateHz);
}
} // namespace

ModulationClockSteps SynthEngine::modulationClockSteps() const noexcept
{
    const double rate = internalRate();
    ModulationClockSteps steps;

    for (int lfo = 0; lfo < kLfoCount; ++lfo)
    {
        const int clock = kest::dsp::tempoClockFromValue (currentValues[param::lfo1Clock + lfo]);
        const bool clocked = clock != kest::dsp::kFreeClock;
        const double clockedHz = clocked ? kest::dsp::clockedRateHz (clock, tempo) : 0.0;
        const double speed = clocked ? clockedHz : currentValues[lfoRateParameters[at (lfo)]];

        steps.lfoIncrements[lfo] = speed / rate;
        steps.lfoClockedHz[lfo] = clockedHz;

        // Transport playback locks a clocked LFO to the host's position in the song.
        steps.lfoLockedToSong[lfo] = lfoPlayback (currentValues, lfo) == LfoPlayback::transport && clocked && songPositionValid;
        steps.lfoCycleBeats[lfo] = kest::dsp::tempoClockBeats[at (clock)];
        steps.anyLfoLockedToSong = steps.anyLfoLockedToSong || steps.lfoLockedToSong[lfo];
    }

    steps.seqStepBeats = sequencerStepBeats (currentValues);
    steps.seqStepAdvance = tempo / (steps.seqStepBeats * kest::dsp::kSecondsPerMinute * rate);
    steps.songAdvance = tempo / (sampleRate * kest::dsp::kSecondsPerMinute * kOversampling);
    steps.songPositionValid = songPositionValid;
    steps.transportPlaying = transportPlaying;
    steps.tempo = tempo;
    return steps;
}

bool SynthEngine::modulationClockStepsHold (const ModulationClockSteps& steps) const noexcept
{
    return std::bit_cast<std::uint64_t> (steps.tempo) == std::bit_cast<std::uint64_t> (tempo)
        && steps.songPositionValid == songPositionValid && steps.transportPlaying == transportPlaying;
}

ModulationClockTick SynthEngine::advanceModulationClocks() noexcept
{
    return advanceModulationClocks (modulationClockSteps());
}

ModulationClockTick SynthEngine::advanceModulationClocks (const ModulationClockSteps& steps) noexcept
{
    static_assert (kLfoCount == 3, "a pair of LFOs and a single one below");
    double read[kLfoCount];

    if (steps.anyLfoLockedToSong) [[unlikely]]
    {
        for (int lfo = 0; lfo < kLfoCount; ++lfo)
        {
            read[lfo] = steps.lfoLockedToSong[lfo] ? kest::dsp::wrapPhase (songPosition / steps.lfoCycleBeats[lfo]) : lfoPhases[lfo];
            lfoPhases[lfo] = kest::dsp::wrapPhase (lfoPhases[lfo] + steps.lfoIncrements[lfo]);
        }
    }
    else
    {
        // Every voice reads the phases as they stand. The moved phases nearly always lie in
        // [0, 1), where wrapPhase leaves them as they are: one look at the highest of their
        // bits, rather than two branches for each. Each moved phase a value of its own, which
        // the compiler keeps in a register, where a list of them went to the stack and back.
        read[0] = lfoPhases[0];
        read[1] = lfoPhases[1];
        read[2] = lfoPhases[2];
        const double moved0 = read[0] + steps.lfoIncrements[0];
        const double moved1 = read[1] + steps.lfoIncrements[1];
        const double moved2 = read[2] + steps.lfoIncrements[2];
        const auto bits = [] (double moved) { return std::bit_cast<std::uint64_t> (moved); };

        if (std::max ({ bits (moved0), bits (moved1), bits (moved2) }) < kUnitPhaseEndBits) [[likely]]
        {
            lfoPhases[0] = moved0;
            lfoPhases[1] = moved1;
            lfoPhases[2] = moved2;
        }
        else
        {
            lfoPhases[0] = kest::dsp::wrapPhase (moved0);
            lfoPhases[1] = kest::dsp::wrapPhase (moved1);
            lfoPhases[2] = kest::dsp::wrapPhase (moved2);
        }
    }

    // The tick written field by field after either path, which the compiler sees fill it
    // whole, rather than clearing it first.
    ModulationClockTick tick;

    for (int lfo = 0; lfo < kLfoCount; ++lfo)
    {
        tick.lfoPhases[lfo] = read[lfo];
        tick.lfoClockedHz[lfo] = steps.lfoClockedHz[lfo];
    }

    tick.seqPosition = steps.songPositionValid ? songPosition / steps.seqStepBeats : seqPhase;
    tick.seqStepAdvance = steps.seqStepAdvance;
    seqPhase += steps.seqStepAdvance;

    // The host reports its position once per block; this carries it on through the block.
    if (steps.songPositionValid && steps.transportPlaying)
        songPosition += steps.songAdvance;

    return tick;
}

void SynthEngine::advanceModulationClocks (std::int64_t internalSamples) noexcept
{
    // The same increments added one internal sample at a time: the clocks end on the bits the
    // per-sample steps would leave.
    const auto steps = modulationClockSteps();
    const bool songMoves = steps.songPositionValid && steps.transportPlaying;

    for (std::int64_t i = 0; i < internalSamples; ++i)
    {
        for (int lfo = 0; lfo < kLfoCount; ++lfo)
            lfoPhases[lfo] = kest::dsp::wrapPhase (lfoPhases[lfo] + steps.lfoIncrements[lfo]);

        seqPhase += steps.seqStepAdvance;

        if (songMoves)
            songPosition += steps.songAdvance;
    }
}

ModulationSettings SynthEngine::modulationSettings() const noexcept
{
    ModulationSettings s;
    s.rate = internalRate();

    for (int lfo = 0; lfo < kLfoCount; ++lfo)
    {
        auto& l = s.lfos[lfo];
        l.playback = lfoPlayback (currentValues, lfo);
        l.oneShot = l.playback == LfoPlayback::oneShot;
        l.shared = l.playback == LfoPlayback::freeRunning || l.playback == LfoPlayback::transport;
        l.startPhase = currentValues[param::lfo1Phase + lfo];
        l.startPhaseSet = ! kest::dsp::exactlyEquals (l.startPhase, 0.0f);
        l.rate = currentValues[lfoRateParameters[at (lfo)]];
        l.restingIncrement = static_cast<double> (limitedLfoRate (l.rate)) / s.rate;
    }

    s.seqSteps = std::clamp (truncateToInteger (currentValues[param::seqSteps]), 1, kest::dsp::kMaxSequencerSteps);
    s.seqDirection = truncateToInteger (currentValues[param::seqDirection]);
    s.seqFollowsClock = kest::dsp::isSwitchOn (currentValues[param::seqMode]);
    s.seqSwing = currentValues[param::seqSwing];

    const float smoothSeconds = currentValues[param::seqSmooth];
    s.seqSmoothing = smoothSeconds > 0.0f;
    if (s.seqSmoothing)
        s.seqSmoothCoefficient = kest::dsp::onePoleCoefficient (s.rate, smoothSeconds);

    return s;
}

ModulationFrame SynthEngine::stepVoiceModulation (Voice& voice, const ModulationClockTick& clocks) noexcept
{
    auto settings = modulationSettings();
    return stepVoiceModulation (voice, clocks, settings, kEverySource, true);
}

namespace
{
// The increment of a voice's own phase at a rate other than the resting one, kept with the
// rate it came from: the division is taken again only when the rate's bits change.
double lfoIncrementAt (LfoSettings& l, double ownRate, double rate) noexcept
{
    if (! l.lastRateSet || std::bit_cast<std::uint64_t> (ownRate) != std::bit_cast<std::uint64_t> (l.lastRate))
    {
        l.lastRateSet = true;
        l.lastRate = ownRate;
        l.lastIncrement = ownRate / rate;
    }

    return l.lastIncrement;
}

// The increment of a voice's own phase without a routed rate offset: the resting one, or the
// clocked rate's, exactly as advanceLfoPhase takes it.
double unroutedLfoIncrement (LfoSettings& l, double clockedHz, double rate) noexcept
{
    return clockedHz > 0.0 ? lfoIncrementAt (l, clockedHz, rate) : l.restingIncrement;
}

// One internal sample of an LFO phase. A cycle of LFO 3 that completes draws the next random
// hold value; a one-shot LFO stops at the end of its cycle and draws no more.
forcedinline double nextLfoPhase (int lfo, double phase, double increment, bool oneShot, float& randomHold, std::uint32_t& randomState) noexcept
{
    const double next = phase + increment;

    if (lfo == kLfo3 && next >= 1.0 && (! oneShot || phase < 1.0))
        randomHold = kest::dsp::nextBipolarRandom (randomState);

    return oneShot ? std::min (next, 1.0) : kest::dsp::wrapPhase (next);
}

// steps internal samples of a voice's three cycling LFOs and its random smoothing, where no
// phase leaves the cycle, which is nearly always: answers false, and leaves phases and smooth
// as they were, where one might. Phases that start in [0, 1) and rise by positive increments
// never fall, sums being rounded in order, so the last step's below 1 shows that every step's
// stayed in [0, 1): none wanted its wrap, and no cycle of LFO 3 completed to draw the random
// hold. The steps are then the plain sums, without a look at each.
bool stepRisingLfos (double (&phases)[kest::kLfoCount], const double (&increments)[kest::kLfoCount], const bool (&oneShot)[kest::kLfoCount],
                     float& smooth, float hold, float smoothing, int steps) noexcept
{
    static_assert (kest::kLfoCount == 3, "three LFOs below");

    if (oneShot[0] || oneShot[1] || oneShot[2])
        return false;

    if (! (increments[0] > 0.0 && increments[1] > 0.0 && increments[2] > 0.0 && phases[0] >= 0.0 && phases[1] >= 0.0 && phases[2] >= 0.0))
        return false;

    double moved[kest::kLfoCount] { phases[0], phases[1], phases[2] };
    float movedSmooth = smooth;

    for (int k = 0; k < steps; ++k)
    {
        for (int lfo = 0; lfo < kest::kLfoCount; ++lfo)
            moved[lfo] += increments[lfo];

        movedSmooth += (hold - movedSmooth) * smoothing;
    }

    if (! (moved[0] < 1.0 && moved[1] < 1.0 && moved[2] < 1.0))
        return false;

    for (int lfo = 0; lfo < kest::kLfoCount; ++lfo)
        phases[lfo] = moved[lfo];

    smooth = movedSmooth;
    return true;
}

// Moves a voice's own phase of one LFO on by one internal sample. Route modulation of the
// rate reaches only the voice's own phase, and only when the LFO is not clocked. An offset of
// +0 leaves the rate as it rests: rate + 0 is the rate itself, bar a zero's sign, which the
// lower limit removes.
template <int lfo>
void advanceLfoPhase (Voice& voice, double& ownPhase, LfoSettings& l, double clockedHz, double rate) noexcept
{
    const float offset = voice.lfoRateOffsets[lfo];
    double increment = l.restingIncrement;

    if (clockedHz > 0.0 || std::bit_cast<std::uint32_t> (offset) != 0u)
        increment = lfoIncrementAt (l, clockedHz > 0.0 ? clockedHz : limitedLfoRate (l.rate + offset), rate);

    ownPhase = nextLfoPhase (lfo, ownPhase, increment, l.oneShot, voice.randomHold, voice.randomState);
}

template <int lfo>
double& ownLfoPhase (Voice& voice) noexcept
{
    static_assert (SynthEngine::kLfoCount == 3, "one phase per LFO below");

    if constexpr (lfo == 0)
        return voice.lfo1Phase;
    else if constexpr (lfo == 1)
        return voice.lfo2Phase;
    else
        return voice.lfo3Phase;
}

constexpr ModulationSource lfoSources[] { ModulationSource::lfo1, ModulationSource::lfo2, ModulationSource::lfo3 };

// One internal sample of one LFO of a voice: its value at the phase it stands on (when
// wanted), and its own phase moved on. Written per LFO, so that which phase it moves is known
// when compiled.
template <int lfo>
forcedinline float stepLfo (Voice& voice,
                            LfoSettings& l,
                            const ModulationClockTick& clocks,
                            double rate,
                            const kest::Breakpoints& contour,
                            std::span<const float, kest::dsp::kLfoTableSize> table,
                            float& lastPhase,
                            std::uint32_t reads) noexcept
{
    double& ownPhase = ownLfoPhase<lfo> (voice);
    double phase = l.shared ? clocks.lfoPhases[lfo] : ownPhase;

    if (l.startPhaseSet)
    {
        phase += l.startPhase;
        phase = l.oneShot ? std::min (phase, 1.0) : kest::dsp::wrapPhase (phase);
    }

    float value = 0.0f;

    if ((reads & modulationSourceBit (lfoSources[lfo])) != 0u)
        value = contour.enabled ? kest::dsp::contourValue (contour, phase) : kest::dsp::lfoTableValue (table, phase, l.oneShot);

    lastPhase = static_cast<float> (phase);
    advanceLfoPhase<lfo> (voice, ownPhase, l, clocks.lfoClockedHz[lfo], rate);
    return value;
}

// The three LFOs of a voice that the lanes do not take, one after the other. Out of line: the
// loop that hands the other voices to the lanes keeps its registers.
[[gnu::noinline]] void stepLfosOneByOne (Voice& voice, ModulationFrame& frame, ModulationSettings& settings, const ModulationClockTick& clocks,
                                         const kest::Breakpoints (&contours)[SynthEngine::kLfoCount],
                                         const float (&tables)[SynthEngine::kLfoCount][SynthEngine::kLfoTablePoints],
                                         float (&lastPhases)[SynthEngine::kLfoCount], std::uint32_t reads) noexcept
{
    const double rate = settings.rate;
    frame.lfo1 = stepLfo<0> (voice, settings.lfos[0], clocks, rate, contours[0], tables[0], lastPhases[0], reads);
    frame.lfo2 = stepLfo<1> (voice, settings.lfos[1], clocks, rate, contours[1], tables[1], lastPhases[1], reads);
    frame.lfo3 = stepLfo<2> (voice, settings.lfos[2], clocks, rate, contours[2], tables[2], lastPhases[2], reads);
}
} // namespace

namespace
{
constexpr std::uint32_t kLfoSourceBits = modulationSourceBit (ModulationSource::lfo1) | modulationSourceBit (ModulationSource::lfo2)
                                       | modulationSourceBit (ModulationSource::lfo3);

// The LFOs whose step the lanes take as the single step takes it: no start phase, a drawn
// table, their own rate, cycling.
bool lfoTakesLanes (const LfoSettings& l, const kest::Breakpoints& contour, double clockedHz) noexcept
{
    return ! (l.startPhaseSet || contour.enabled || clockedHz > 0.0 || l.oneShot);
}

bool lfoRatesRouted (const Voice& voice) noexcept
{
    const auto bits = [&voice] (int lfo) { return std::bit_cast<std::uint32_t> (voice.lfoRateOffsets[lfo]); };
    return (bits (0) | bits (1) | bits (2)) != 0u;
}

void setLfoValues (ModulationFrame& frame, const float (&values)[4], std::uint32_t reads) noexcept
{
    frame.lfo1 = (reads & modulationSourceBit (ModulationSource::lfo1)) != 0u ? values[0] : 0.0f;
    frame.lfo2 = (reads & modulationSourceBit (ModulationSource::lfo2)) != 0u ? values[1] : 0.0f;
    frame.lfo3 = (reads & modulationSourceBit (ModulationSource::lfo3)) != 0u ? values[2] : 0.0f;
}

float& sourceLane (ModulationSourceLanes& lanes, ModulationSource source, int lane) noexcept
{
    return lanes.values[at (static_cast<int> (source))][at (lane)];
}

// The LFO values of a voice into its lane, as setLfoValues puts them into its frame.
void setLfoLaneValues (ModulationSourceLanes& lanes, int lane, float lfo1, float lfo2, float lfo3) noexcept
{
    sourceLane (lanes, ModulationSource::lfo1, lane) = lfo1;
    sourceLane (lanes, ModulationSource::lfo2, lane) = lfo2;
    sourceLane (lanes, ModulationSource::lfo3, lane) = lfo3;
}

// A read phase as the float the display shows, through a load of its own: the LFO lanes store
// each LFO's row of read phases whole, and the one load the compiler would make of the ends of
// two neighbouring rows waits for both stores to reach the cache.
float shownLfoPhase (const double& readPhase) noexcept
{
    return _mm_cvtss_f32 (_mm_cvtsd_ss (_mm_setzero_ps(), _mm_load_sd (&readPhase)));
}

// What the lanes left to the single step of LFO lfo of a voice: its value outside the table,
// and its phase's wrap, where a completed cycle of LFO 3 draws the next random hold value.
// The value is put in place of the lanes' own, wherever the step left that, and readPhase is
// the phase it read.
template <int lfo>
void finishLfoLane (Voice& voice, const kest::dsp::LfoLanes& lanes, int lane, double readPhase, float& value,
                    std::span<const float, kest::dsp::kLfoTableSize> table, std::uint32_t reads) noexcept
{
    const int bit = 4 * lane + lfo;

    if (((lanes.valuesOutside >> bit) & 1u) != 0u && (reads & modulationSourceBit (lfoSources[lfo])) != 0u)
        value = kest::dsp::lfoTableValueOutsideCycle (table, readPhase, false);

    if (((lanes.phasesToWrap >> bit) & 1u) != 0u)
    {
        double& phase = ownLfoPhase<lfo> (voice);

        if (lfo == kLfo3 && phase >= 1.0)
            voice.randomHold = kest::dsp::nextBipolarRandom (voice.randomState);

        phase = kest::dsp::wrapPhase (phase);
    }
}
} // namespace

namespace
{
// What a sequencer step reads of the engine, alike for every voice through the output sample:
// taken into one place before a loop over the voices, where the voices' own stores leave it
// as it is.
struct SequencerStepInputs
{
    std::int32_t steps;
    std::int32_t direction;
    bool followsClock;
    bool smoothing;
    float swing;
    float smoothCoefficient;
    double position;    // the engine-wide position, read when the sequencer follows the clock
    double stepAdvance;
    const float* currentValues;
    const float* stepValues;
    std::uint64_t revision;
};

SequencerStepInputs sequencerStepInputs (const ModulationClockTick& clocks, const ModulationSettings& settings,
                                         const float* currentValues, const float* seqSteps, std::uint64_t seqRevision) noexcept
{
    return { settings.seqSteps, settings.seqDirection, settings.seqFollowsClock, settings.seqSmoothing, settings.seqSwing,
             settings.seqSmoothCoefficient, clocks.seqPosition, clocks.seqStepAdvance, currentValues, seqSteps, seqRevision };
}

// Where a voice's sequencer stood in the step just taken.
struct SequencerPlace
{
    std::int64_t count;
    std::int32_t step;
    float fraction;
};

// A sequencer on the voice's own phase, without swing or smoothing: the case a loop over the
// voices takes without looking at those three settings again for each voice. A swing of -0
// counts as none, as it does in swungStep.
bool sequencerStepsPlain (const SequencerStepInputs& in) noexcept
{
    return ! in.followsClock && ! in.smoothing && kest::dsp::exactlyEquals (in.swing, 0.0f);
}

// Where a plain sequencer stands at a phase: swungStep without swing at the phase held to
// the position limits. Above 0 and up to the upper limit, which lies below 2^52, the limits
// leave the phase as it is and the step is the phase's truncation: one test of the range for
// both, rather than the limits' and then swungStep's.
forcedinline kest::dsp::SwungStep plainSequencerPlace (double phase) noexcept
{
    static_assert (kSequencerPositionLimit < kest::dsp::kFirstWholeOnlyPosition);

    if (phase > 0.0 && phase <= kSequencerPositionLimit) [[likely]]
    {
        const auto count = static_cast<std::int64_t> (phase);
        return { count, static_cast<float> (phase - static_cast<double> (count)) };
    }

    return kest::dsp::swungStep (std::clamp (phase, -kSequencerPositionLimit, kSequencerPositionLimit), 0.0f);
}

// One internal sample of a voice's sequencer, as SynthEngine::stepSequencer takes it but for
// the shown step and the frame, which are left to the caller: inlined into the loop that
// steps every voice, where a call per voice costs more than the step itself. kPlain: the
// inputs are ones sequencerStepsPlain accepts, and the step is taken as it takes them.
template <bool kPlain = false>
forcedinline SequencerPlace stepVoiceSequencer (Voice& voice, const SequencerStepInputs& in) noexcept
{
    const int steps = in.steps;
    const int direction = in.direction;
    const bool followsClock = ! kPlain && in.followsClock;
    const bool smoothing = ! kPlain && in.smoothing;
    const auto swung = kPlain ? plainSequencerPlace (voice.seqPhase)
                              : kest::dsp::swungStep (std::clamp (followsClock ? in.position : voice.seqPhase, -kSequencerPositionLimit, kSequencerPositionLimit), in.swing);

    // The step index changes only with the step count; its modulo is worth keeping.
    if (swung.count != voice.seqIndexCount || steps != voice.seqIndexSteps || direction != voice.seqIndexDirection)
    {
        voice.seqIndexCount = swung.count;
        voice.seqIndexSteps = steps;
        voice.seqIndexDirection = direction;
        voice.seqIndex = kest::dsp::seqStepIndex (swung.count, steps, direction);
    }

    const int step = voice.seqIndex;
    const auto ties = sequencerRow (in.currentValues, param::seqTie1);

    if (swung.count != voice.seqLastStepCount || in.revision != voice.seqRevisionSeen || ! voice.seqStarted)
    {
        const auto decision = kest::dsp::decideSequencerStep (swung.count, steps, direction, ties,
                                                              sequencerRow (in.currentValues, param::seqChance1));
        voice.seqTied = decision.tied;
        voice.seqTieStartStep = decision.tieStartStep;
        voice.seqGateOpen = decision.gateOpen;
        voice.seqLastStepCount = swung.count;
        voice.seqRevisionSeen = in.revision;
    }

    const kest::dsp::SequencerStepDecision held { voice.seqTied, voice.seqTieStartStep, voice.seqGateOpen };
    const float stepValue = kest::dsp::sequencerStepValue (held, step, swung.fraction, ties,
                                                           sequencerRow (in.currentValues, param::seqGate1),
                                                           std::span<const float, kest::dsp::kMaxSequencerSteps> (in.stepValues, kest::dsp::kMaxSequencerSteps));

    if (voice.seqStarted && smoothing)
        voice.seqValue += (stepValue - voice.seqValue) * in.smoothCoefficient;
    else
        voice.seqValue = stepValue;

    voice.seqStarted = true;
    voice.seqPhase += in.stepAdvance;
    return { swung.count, step, swung.fraction };
}

// The whole step of a plain sequencer, for a voice whose step count, step or decision is to be
// taken again: out of line, as it is rare next to the steps that find them standing.
[[gnu::noinline]] SequencerPlace stepPlainVoiceSequencerAnew (Voice& voice, const SequencerStepInputs& in) noexcept
{
    return stepVoiceSequencer<true> (voice, in);
}

// One internal sample of a plain sequencer, as stepVoiceSequencer<true> takes it. Where the
// voice stands inside the position limits on the step count its step and decision were taken
// for, with the same steps, direction and revision, only the value at its fraction is taken:
// the rest of the step would write what the voice holds already. Without a call on that path
// the loop over the voices keeps its values in registers.
forcedinline SequencerPlace stepPlainVoiceSequencer (Voice& voice, const SequencerStepInputs& in) noexcept
{
    const double phase = voice.seqPhase;

    if (! (phase > 0.0 && phase <= kSequencerPositionLimit)) [[unlikely]]
        return stepPlainVoiceSequencerAnew (voice, in);

    const auto count = static_cast<std::int64_t> (phase);

    if (count != voice.seqIndexCount || in.steps != voice.seqIndexSteps || in.direction != voice.seqIndexDirection
        || count != voice.seqLastStepCount || in.revision != voice.seqRevisionSeen || ! voice.seqStarted) [[unlikely]]
        return stepPlainVoiceSequencerAnew (voice, in);

    const int step = voice.seqIndex;
    const auto fraction = static_cast<float> (phase - static_cast<double> (count));
    const kest::dsp::SequencerStepDecision held { voice.seqTied, voice.seqTieStartStep, voice.seqGateOpen };
    voice.seqValue = kest::dsp::sequencerStepValue (held, step, fraction, sequencerRow (in.currentValues, param::seqTie1),
                                                    sequencerRow (in.currentValues, param::seqGate1),
                                                    std::span<const float, kest::dsp::kMaxSequencerSteps> (in.stepValues, kest::dsp::kMaxSequencerSteps));
    voice.seqPhase = phase + in.stepAdvance;
    return { count, step, fraction };
}

void setSequencerFrame (ModulationFrame& frame, const Voice& voice, const SequencerPlace& place) noexcept
{
    frame.seqValue = voice.seqValue;
    frame.seqStepCount = place.count;
    frame.seqStep = place.step;
    frame.seqStepPhase = place.fraction;
}

// Where the eight voices' side by side step finds their fields, and the lanes it fills.
kest::dsp::SteppedSourceLanes steppedSourceLanes (Voice* const* voices, float* holdLanes, float* smoothLanes, float* envelope1Lanes,
                                                  float* envelope2Lanes, float smoothing, double seqAdvance) noexcept
{
    static_assert (sizeof (Voice*) == sizeof (void*) && sizeof (EnvelopeStage) == sizeof (std::int32_t));
    return { reinterpret_cast<void* const*> (voices),
             static_cast<std::ptrdiff_t> (offsetof (Voice, randomHold)),
             static_cast<std::ptrdiff_t> (offsetof (Voice, randomSmooth)),
             static_cast<std::ptrdiff_t> (offsetof (Voice, modEnvelope1) + offsetof (EnvelopeState, output)),
             static_cast<std::ptrdiff_t> (offsetof (Voice, modEnvelope2) + offsetof (EnvelopeState, output)),
             static_cast<std::ptrdiff_t> (offsetof (Voice, ampEnvelope) + offsetof (EnvelopeState, stage)),
             static_cast<std::ptrdiff_t> (offsetof (Voice, seqPhase)),
             holdLanes, smoothLanes, envelope1Lanes, envelope2Lanes, smoothing, seqAdvance };
}

// The settling step of a voice whose sequencer nothing reads, as SynthEngine::stepSequencer
// takes it but for the frame, which no one reads: a plain sequencer takes the plain step,
// which nearly always finds its step and decision standing. An entry of its own rather than
// a look inside stepSequencer, which the loop over many voices inlines, so that its registers
// stay as they are.
[[gnu::noinline]] void settleVoiceSequencer (SynthEngine& engine, Voice& voice, const ModulationClockTick& clocks, const ModulationSettings& settings) noexcept
{
    const auto inputs = sequencerStepInputs (clocks, settings, engine.currentValues, engine.seqSteps, engine.seqRevision);
    engine.lastSeqStep = (sequencerStepsPlain (inputs) ? stepPlainVoiceSequencer (voice, inputs) : stepVoiceSequencer (voice, inputs)).step;
}
} // namespace

// Flattened: the step of many voices, taken for one, keeps only that voice's short path.
[[gnu::flatten]] ModulationFrame SynthEngine::stepVoiceModulation (Voice& voice, const ModulationClockTick& clocks, ModulationSettings& settings, std::uint32_t reads, bool settle) noexcept
{
    Voice* const one[] { &voice };
    ModulationFrame frame;
    prepareVoiceLfoLanes (settings, clocks.lfoClockedHz);
    stepVoicesModulation (one, 1, clocks, settings, reads, nullptr, settle, &frame);
    return frame;
}

void SynthEngine::prepareVoiceLfoLanes (const ModulationSettings& settings, const double (&clockedHz)[kLfoCount]) noexcept
{
    voiceLfoLanesTaken = lfoTakesLanes (settings.lfos[0], contours[0], clockedHz[0])
                      && lfoTakesLanes (settings.lfos[1], contours[1], clockedHz[1])
                      && lfoTakesLanes (settings.lfos[2], contours[2], clockedHz[2]);

    auto& lanes = voiceLfoLanes;
    lanes.sharedLfos = 0;

    for (int lfo = 0; lfo < kLfoCount; ++lfo)
    {
        lanes.increments[lfo] = settings.lfos[lfo].restingIncrement;
        lanes.sharedLfos |= settings.lfos[lfo].shared ? 1u << lfo : 0u;
    }

    lanes.sharedPhases[kLfoCount] = 0.0;
    lanes.increments[kLfoCount] = 0.0;
    lanes.tables = lfoTables[0];

    // Where the eight voices' step finds a voice's phases in the voices it is handed.
    lanes.phaseOffset = static_cast<std::ptrdiff_t> (offsetof (Voice, lfo1Phase));

    // The eight voices' step follows the general one, and changes only with it.
    const auto step = kest::dsp::lfoLanesStepForMachine();

    if (step != voiceLfoLanesStep) [[unlikely]]
    {
        voiceLfoLanesStep = step;
        voiceLfoLanesEightStep = kest::dsp::lfoLanesEightStepLike (step);
        voiceSteppedSourcesEightStep = kest::dsp::steppedSourcesEightStepLike (step);
    }
}

void SynthEngine::stepVoicesModulation (Voice* const* stepping, int count, const ModulationClockTick& clocks, ModulationSettings& settings,
                                        std::uint32_t reads, const Voice* shown, bool lastInternalSample, ModulationFrame* frames,
                                        ModulationSourceLanes* steppedLanes, bool lfoRatesAtRest) noexcept
{
    jassert (count <= kVoiceCount);

    // The sources voice k reads: every one for the voice shown. Taken where the LFOs' values
    // are kept apart, which lanes reading every LFO never need.
    const auto readsOf = [stepping, shown, reads] (int k) { return stepping[k] == shown ? kEverySource : reads; };

    // With the stepped sources put straight into their lanes, only the shown voice's frame is
    // written. Sought from the end: the voice shown is the highest that sounds, which steps last.
    const bool everyFrame = steppedLanes == nullptr;
    int shownAt = -1;

    for (int k = count - 1; k >= 0 && ! everyFrame; --k)
    {
        if (stepping[k] == shown)
        {
            shownAt = k;
            break;
        }
    }

    const auto startFrame = [stepping, frames] (int k)
    {
        const Voice& voice = *stepping[k];
        auto& frame = frames[k];
        frame = ModulationFrame {};
        frame.active = true;
        frame.ampEnvelope = voice.ampEnvelope.output;
        frame.modEnvelope1 = voice.modEnvelope1.output;
        frame.modEnvelope2 = voice.modEnvelope2.output;
    };

    if (shownAt >= 0)
        startFrame (shownAt);

    // The voices whose LFOs all take the lanes, and the others, each LFO on its own.
    const bool lanesTaken = voiceLfoLanesTaken;
    auto& lanes = voiceLfoLanes;
    int laneVoices[kVoiceCount];
    int laneCount = 0;
    int lastInLanes = -1;

    // Every voice in the lane of its own place, where laneVoices is left unwritten.
    bool lanesInOrder = false;
    const auto laneVoice = [&laneVoices, &lanesInOrder] (int n) { return lanesInOrder ? n : laneVoices[n]; };

    // Eight voices whose LFO values go to their rows: the lanes' step finds their phases
    // through the list of voices itself.
    const bool everyLfoRead = (reads & kLfoSourceBits) == kLfoSourceBits;
    const bool eightVoicesInRows = ! everyFrame && everyLfoRead && count == kest::dsp::kLfoLaneCount;

    if (! everyFrame && lanesTaken && lfoRatesAtRest)
    {
        // Every voice takes the lanes, in the order it steps. (No assertion on the offsets
        // here: assertions are logged in optimised builds, and this loop runs for every voice
        // on every internal sample.)
        if (! eightVoicesInRows)
            for (int k = 0; k < count; ++k)
                lanes.phases[k] = &stepping[k]->lfo1Phase;

        lanesInOrder = true;
        laneCount = count;
        lastInLanes = count - 1;
    }
    else if (! everyFrame && lanesTaken)
    {
        // The offsets may not rest: the voices take the lanes as above up to the first whose
        // rates a route moves, and the loop below goes on from there, as it would have from
        // the first voice.
        int k = 0;

        for (; k < count; ++k)
        {
            Voice& voice = *stepping[k];

            if (lfoRatesRouted (voice))
                break;

            lanes.phases[k] = &voice.lfo1Phase;
        }

        lanesInOrder = k == count;
        laneCount = k;
        lastInLanes = k - 1;

        if (! lanesInOrder)
            for (int n = 0; n < k; ++n)
                laneVoices[n] = n;
    }

    for (int k = laneCount; k < count; ++k)
    {
        Voice& voice = *stepping[k];

        if (everyFrame)
            startFrame (k);

        if (lanesTaken && ! lfoRatesRouted (voice))
        {
            lanes.phases[laneCount] = &voice.lfo1Phase;
            laneVoices[laneCount++] = k;
            lastInLanes = k;
            continue;
        }

        // A frame no one reads takes the values on their way to the lane.
        auto& frame = frames[k];

        if (! everyFrame && k != shownAt)
            frame = ModulationFrame {};

        stepLfosOneByOne (voice, frame, settings, clocks, contours, lfoTables, lastLfoPhase, readsOf (k));

        if (! everyFrame)
            setLfoLaneValues (*steppedLanes, k, frame.lfo1, frame.lfo2, frame.lfo3);

        lastInLanes = -1;
    }

    if (laneCount > 0)
    {
        static_assert (kLfoCount == kest::dsp::kLfosPerLaneGroup && kLfoTablePoints == kest::dsp::kLfoTableSize);
        static_assert (offsetof (Voice, lfo2Phase) == offsetof (Voice, lfo1Phase) + sizeof (double)
                       && offsetof (Voice, lfo3Phase) == offsetof (Voice, lfo2Phase) + sizeof (double));

        for (int lfo = 0; lfo < kLfoCount; ++lfo)
            lanes.sharedPhases[lfo] = clocks.lfoPhases[lfo];

        // Every voice in lane k of both, each LFO read: the values go straight into their rows
        // of the routes' sources.
        const bool valuesInRows = ! everyFrame && everyLfoRead && laneCount == count;

        // The rows stand with the lanes they belong to, which the render keeps from one
        // internal sample to the next: written again only when the lanes are others.
        if (valuesInRows)
        {
            float* const firstRow = steppedLanes->values[at (static_cast<int> (lfoSources[0]))];

            if (lanes.valueRows[0] != firstRow) [[unlikely]]
                for (int lfo = 0; lfo < kLfoCount; ++lfo)
                    lanes.valueRows[lfo] = steppedLanes->values[at (static_cast<int> (lfoSources[lfo]))];
        }
        else
        {
            lanes.valueRows[0] = nullptr;
        }

        // Eight voices whose values go to their rows read each LFO's voices side by side, and
        // leave their values and read phases in rows alone, voice k in lane k.
        if (valuesInRows && laneCount == kest::dsp::kLfoLaneCount)
        {
            // Every voice took the lanes, voice k lane k.
            static_assert (sizeof (Voice*) == sizeof (void*));
            lanes.phaseOwners = reinterpret_cast<void* const*> (stepping);
            voiceLfoLanesEightStep (lanes);

            for (int k = 0; k < laneCount && (lanes.valuesOutside | lanes.phasesToWrap) >> (4 * k) != 0u; ++k)
            {
                Voice& voice = *stepping[k];
                const std::uint32_t voiceReads = readsOf (k);
                const auto row = [&lanes, k] (int lfo) -> float& { return lanes.valueRows[lfo][k]; };
                finishLfoLane<0> (voice, lanes, k, lanes.readPhaseRows[0][k], row (0), lfoTables[0], voiceReads);
                finishLfoLane<1> (voice, lanes, k, lanes.readPhaseRows[1][k], row (1), lfoTables[1], voiceReads);
                finishLfoLane<2> (voice, lanes, k, lanes.readPhaseRows[2][k], row (2), lfoTables[2], voiceReads);
            }

            if (shownAt >= 0)
            {
                auto& frame = frames[shownAt];
                frame.lfo1 = lanes.valueRows[0][shownAt];
                frame.lfo2 = lanes.valueRows[1][shownAt];
                frame.lfo3 = lanes.valueRows[2][shownAt];
            }

            // The phases shown are the last voice's.
            for (int lfo = 0; lfo < kLfoCount; ++lfo)
                lastLfoPhase[lfo] = shownLfoPhase (lanes.readPhaseRows[lfo][laneCount - 1]);
        }
        else
        {
            voiceLfoLanesStep (lanes, laneCount);

            for (int n = 0; n < laneCount && (lanes.valuesOutside | lanes.phasesToWrap) >> (4 * n) != 0u; ++n)
            {
                const int k = laneVoice (n);
                const std::uint32_t voiceReads = readsOf (k);
                finishLfoLane<0> (*stepping[k], lanes, n, lanes.readPhases[n][0], lanes.values[n][0], lfoTables[0], voiceReads);
                finishLfoLane<1> (*stepping[k], lanes, n, lanes.readPhases[n][1], lanes.values[n][1], lfoTables[1], voiceReads);
                finishLfoLane<2> (*stepping[k], lanes, n, lanes.readPhases[n][2], lanes.values[n][2], lfoTables[2], voiceReads);

                if (valuesInRows)
                    setLfoLaneValues (*steppedLanes, k, lanes.values[n][0], lanes.values[n][1], lanes.values[n][2]);
            }

            if (valuesInRows)
            {
                if (shownAt >= 0)
                    setLfoValues (frames[shownAt], lanes.values[shownAt], kEverySource);
            }
            else if (everyFrame)
            {
                for (int n = 0; n < laneCount; ++n)
                {
                    const int k = laneVoice (n);
                    setLfoValues (frames[k], lanes.values[n], everyLfoRead ? kEverySource : readsOf (k));
                }
            }
            else
            {
                const auto lfoRead = [] (std::uint32_t voiceReads, ModulationSource source, float value)
                { return (voiceReads & modulationSourceBit (source)) != 0u ? value : 0.0f; };

                for (int n = 0; n < laneCount; ++n)
                {
                    const int k = laneVoice (n);
                    const float (&values)[4] = lanes.values[n];

                    if (everyLfoRead)
                    {
                        setLfoLaneValues (*steppedLanes, k, values[0], values[1], values[2]);
                    }
                    else
                    {
                        const std::uint32_t voiceReads = readsOf (k);
                        setLfoLaneValues (*steppedLanes, k, lfoRead (voiceReads, ModulationSource::lfo1, values[0]),
                                          lfoRead (voiceReads, ModulationSource::lfo2, values[1]), lfoRead (voiceReads, ModulationSource::lfo3, values[2]));
                    }

                    if (k == shownAt)
                        setLfoValues (frames[k], values, kEverySource);
                }
            }

            // The phases shown are the last voice's.
            if (lastInLanes >= 0)
                for (int lfo = 0; lfo < kLfoCount; ++lfo)
                    lastLfoPhase[lfo] = static_cast<float> (lanes.readPhases[laneCount - 1][lfo]);
        }
    }

    // An unsmoothed sequencer's value and step decision depend only on where the voice stands
    // and on currentValues, which hold through the output sample: outside the routes' reads
    // they are taken on the last internal sample, or the last a voice sounds, whose frame is
    // the one left for display.
    const float smoothing = randomSmoothCoefficient;
    const bool everyStep = settings.seqSmoothing || lastInternalSample || (reads & modulationSourceBit (ModulationSource::sequencer)) != 0u;

    if (everyFrame)
    {
        for (int k = 0; k < count; ++k)
        {
            Voice& voice = *stepping[k];
            voice.randomSmooth += (voice.randomHold - voice.randomSmooth) * smoothing;

            if (everyStep || voice.isIdle())
                stepSequencer (voice, clocks, settings, frames[k]);
            else
                voice.seqPhase += clocks.seqStepAdvance;
        }

        return;
    }

    float* const holdLanes = steppedLanes->values[at (static_cast<int> (ModulationSource::randomHold))];
    float* const smoothLanes = steppedLanes->values[at (static_cast<int> (ModulationSource::randomSmooth))];

    // The modulation envelopes' lanes are taken here too, in the loop that visits every voice
    // anyway, rather than in a loop of their own before the LFOs.
    float* const envelope1Lanes = steppedLanes->values[at (static_cast<int> (ModulationSource::modEnvelope1))];
    float* const envelope2Lanes = steppedLanes->values[at (static_cast<int> (ModulationSource::modEnvelope2))];

    // The random values and envelope outputs go to their lanes from registers: a store to a lane
    // could be a store to the voice, as far as the compiler knows, which would read the voice's again.
    const auto takeRandomAndEnvelopeLanes = [=] (Voice& voice, int k) noexcept
    {
        const float hold = voice.randomHold;
        const float smooth = voice.randomSmooth + (hold - voice.randomSmooth) * smoothing;
        const float envelope1 = voice.modEnvelope1.output;
        const float envelope2 = voice.modEnvelope2.output;
        voice.randomSmooth = smooth;
        holdLanes[k] = hold;
        smoothLanes[k] = smooth;
        envelope1Lanes[k] = envelope1;
        envelope2Lanes[k] = envelope2;
    };

    // Between its steps only the sequencer's phase moves: a loop of its own, which keeps its
    // registers, with the step of a voice that fell idle in its envelope step out of line. No
    // route reads the sequencer then, so its lanes are left as they stand.
    if (! everyStep)
    {
        const double seqAdvance = clocks.seqStepAdvance;

        // Eight voices side by side where the instruction set gathers them; only a voice that
        // fell idle then takes its sequencer's step one by one.
        if (count == kest::dsp::kLfoLaneCount) [[likely]]
        {
            if (const auto takeEight = voiceSteppedSourcesEightStep)
            {
                const std::uint32_t idle = takeEight (steppedSourceLanes (stepping, holdLanes, smoothLanes, envelope1Lanes, envelope2Lanes,
                                                                          smoothing, seqAdvance));

                for (int k = 0; idle != 0u && k < count; ++k)
                {
                    Voice& voice = *stepping[k];

                    if (((idle >> k) & 1u) != 0u)
                    {
                        ModulationFrame unread;
                        stepSequencer (voice, clocks, settings, k == shownAt ? frames[k] : unread);
                    }
                    else
                    {
                        voice.seqPhase += seqAdvance;
                    }
                }

                return;
            }
        }

        for (int k = 0; k < count; ++k)
        {
            Voice& voice = *stepping[k];
            takeRandomAndEnvelopeLanes (voice, k);

            if (voice.isIdle()) [[unlikely]]
            {
                // The step's frame where no frame is read: cleared only here, where it is taken.
                ModulationFrame unread;
                stepSequencer (voice, clocks, settings, k == shownAt ? frames[k] : unread);
            }
            else
            {
                voice.seqPhase += seqAdvance;
            }
        }

        return;
    }

    // The step shown is the last voice's; only the shown voice's frame is read.
    const auto inputs = sequencerStepInputs (clocks, settings, currentValues, seqSteps, seqRevision);
    float* const seqLanes = steppedLanes->values[at (static_cast<int> (ModulationSource::sequencer))];
    std::int32_t lastStep = lastSeqStep;

    // The random values and envelope outputs in a loop of their own, as between steps: the
    // sequencer's loop below then keeps its own inputs in registers.
    for (int k = 0; k < count; ++k)
    {
        takeRandomAndEnvelopeLanes (*stepping[k], k);
    }

    // The settings that pick the step's path hold for every voice: looked at once, here.
    const auto stepEach = [&]<bool kPlain>() noexcept
    {
        for (int k = 0; k < count; ++k)
        {
            Voice& voice = *stepping[k];
            const auto place = kPlain ? stepPlainVoiceSequencer (voice, inputs) : stepVoiceSequencer<false> (voice, inputs);
            lastStep = place.step;

            if (k == shownAt)
                setSequencerFrame (frames[k], voice, place);

            seqLanes[k] = voice.seqValue;
        }
    };

    if (sequencerStepsPlain (inputs))
        stepEach.template operator()<true>();
    else
        stepEach.template operator()<false>();

    lastSeqStep = lastStep;
}

void SynthEngine::advanceVoiceModulation (Voice& voice, const ModulationClockTick& clocks, ModulationSettings& settings, bool lastInternalSample) noexcept
{
    advanceLfoPhase<0> (voice, voice.lfo1Phase, settings.lfos[0], clocks.lfoClockedHz[0], settings.rate);
    advanceLfoPhase<1> (voice, voice.lfo2Phase, settings.lfos[1], clocks.lfoClockedHz[1], settings.rate);
    advanceLfoPhase<2> (voice, voice.lfo3Phase, settings.lfos[2], clocks.lfoClockedHz[2], settings.rate);

    voice.randomSmooth += (voice.randomHold - voice.randomSmooth) * randomSmoothCoefficient;

    // Unsmoothed, the sequencer's value and step decision depend only on where the voice stands
    // and on currentValues, which hold through the output sample; taken on its last internal
    // sample they end where steps on every sample would leave them.
    if (settings.seqSmoothing || lastInternalSample)
        settleVoiceSequencer (*this, voice, clocks, settings);
    else
        voice.seqPhase += clocks.seqStepAdvance;
}

void SynthEngine::advanceVoiceModulation (Voice& voice, const ModulationClockTick* clocks, int steps, ModulationSettings& settings, bool settleLast) noexcept
{
    if (steps <= 0)
        return;

    // No route acts: offsets a route left reach only the first step, which then runs on its
    // own. The other steps all take the increments of a +0 offset, the state in registers.
    int first = 0;
    const auto offsetBits = [&voice] (int lfo) { return std::bit_cast<std::uint32_t> (voice.lfoRateOffsets[lfo]); };

    if ((offsetBits (0) | offsetBits (1) | offsetBits (2)) != 0u)
    {
        advanceVoiceModulation (voice, clocks[0], settings, settleLast && steps == 1);
        std::fill (std::begin (voice.lfoRateOffsets), std::end (voice.lfoRateOffsets), 0.0f);
        first = 1;
    }

    double increments[kLfoCount];
    bool oneShot[kLfoCount];

    for (int lfo = 0; lfo < kLfoCount; ++lfo)
    {
        auto& l = settings.lfos[lfo];
        oneShot[lfo] = l.oneShot;

        increments[lfo] = unroutedLfoIncrement (l, clocks[0].lfoClockedHz[lfo], settings.rate);
    }

    double phases[kLfoCount] { voice.lfo1Phase, voice.lfo2Phase, voice.lfo3Phase };
    float hold = voice.randomHold;
    float smooth = voice.randomSmooth;
    std::uint32_t randomState = voice.randomState;
    const float smoothing = randomSmoothCoefficient;

    // The sequencer reads nothing the LFOs and random sources move, nor they anything of it:
    // its steps are taken after theirs, in a loop of its own.
    if (! stepRisingLfos (phases, increments, oneShot, smooth, hold, smoothing, steps - first))
    {
        for (int k = first; k < steps; ++k)
        {
            for (int lfo = 0; lfo < kLfoCount; ++lfo)
                phases[lfo] = nextLfoPhase (lfo, phases[lfo], increments[lfo], oneShot[lfo], hold, randomState);

            smooth += (hold - smooth) * smoothing;
        }
    }

    for (int k = first; k < steps; ++k)
    {
        if (settings.seqSmoothing || (settleLast && k == steps - 1))
            settleVoiceSequencer (*this, voice, clocks[k], settings);
        else
            voice.seqPhase += clocks[k].seqStepAdvance;
    }

    voice.lfo1Phase = phases[0];
    voice.lfo2Phase = phases[1];
    voice.lfo3Phase = phases[2];
    voice.randomHold = hold;
    voice.randomSmooth = smooth;
    voice.randomState = randomState;
}

void SynthEngine::stepSequencer (Voice& voice, const ModulationClockTick& clocks, const ModulationSettings& settings, ModulationFrame& frame) noexcept
{
    const auto place = stepVoiceSequencer (voice, sequencerStepInputs (clocks, settings, currentValues, seqSteps, seqRevision));
    lastSeqStep = place.step;
    setSequencerFrame (frame, voice, place);
}

void SynthEngine::fillSourceValues (const Voice& voice, const ModulationFrame& frame, ModulationSourceValues& sources) const noexcept
{
    ModulationSourceLanes lanes;
    fillSourceLane (voice, frame, lanes, 0);

    for (int source = 0; source < kModulationSourceCount; ++source)
        sources[at (source)] = lanes.values[source][0];
}

void SynthEngine::fillSourceLane (const Voice& voice, const ModulationFrame& frame, ModulationSourceLanes& sources, int lane) const noexcept
{
    sources.values[at (static_cast<int> (ModulationSource::off))][at (lane)] = 0.0f;
    fillStandingSourceLane (voice, sources, lane);
    fillSteppedSourceLane (voice, frame, sources, lane);
}

void SynthEngine::fillSteppedSourceLane (const Voice& voice, const ModulationFrame& frame, ModulationSourceLanes& sources, int lane) const noexcept
{
    const auto set = [&sources, lane] (ModulationSource source, float value) { sources.values[at (static_cast<int> (source))][at (lane)] = value; };

    set (ModulationSource::lfo1, frame.lfo1);
    set (ModulationSource::modEnvelope1, frame.modEnvelope1);
    set (ModulationSource::lfo2, frame.lfo2);
    set (ModulationSource::lfo3, frame.lfo3);
    set (ModulationSource::randomHold, voice.randomHold);
    set (ModulationSource::randomSmooth, voice.randomSmooth);
    set (ModulationSource::sequencer, frame.seqValue);
    set (ModulationSource::modEnvelope2, frame.modEnvelope2);
}

void SynthEngine::fillStandingSourceLane (const Voice& voice, ModulationSourceLanes& sources, int lane) const noexcept
{
    const auto set = [&sources, lane] (ModulationSource source, float value) { sources.values[at (static_cast<int> (source))][at (lane)] = value; };
    const int channel = channelIndex (voice);

    set (ModulationSource::velocity, voice.velocity);
    set (ModulationSource::keyTracking, static_cast<float> (voice.note - kKeyTrackingCentreNote) / kKeyTrackingSpan);
    set (ModulationSource::modWheel, modWheel[channel]);
    set (ModulationSource::pressure, pressure[channel]);
    set (ModulationSource::macro1, currentValues[param::macro1]);
    set (ModulationSource::macro2, currentValues[param::macro2]);

    // Counted, so that the held routes compare these lanes only after a write. Never 0 once
    // counting, which would mark lanes that keep no count.
    sources.standingWrites = sources.standingWrites + 1u == 0u ? 1u : sources.standingWrites + 1u;
}

void SynthEngine::updateActiveRoutes() noexcept
{
    activeRouteCount = collectActiveRoutes (currentValues, activeRoutes);

    const std::span<const ActiveRoute> active (activeRoutes, static_cast<std::size_t> (activeRouteCount));
    heldRouteCount = splitHeldRoutes (active, movingRoutes, heldRoutes);
    movingRouteCount = activeRouteCount - heldRouteCount;
    heldRouteSources = sourcesReadBy (std::span<const ActiveRoute> (heldRoutes, static_cast<std::size_t> (heldRouteCount)));
    heldRouteLanes.count = -1;
}

const float* SynthEngine::applyRoutes (Voice& voice, const ModulationSourceValues& sources) noexcept
{
    // The routes rewrite only their destinations.
    if (activeRouteCount > 0)
        std::copy (std::begin (currentValues), std::end (currentValues), std::begin (voiceValues));

    return applyRoutes (voice, sources, voiceValues);
}

const float* SynthEngine::applyRoutes (Voice& voice, const ModulationSourceValues& sources, float* values) noexcept
{
    if (activeRouteCount == 0)
    {
        std::fill (std::begin (voice.lfoRateOffsets), std::end (voice.lfoRateOffsets), 0.0f);
        return currentValues;
    }

    applyActiveRoutesSparse (std::span<const ActiveRoute> (activeRoutes, static_cast<std::size_t> (activeRouteCount)),
                             sources, currentValues, std::span<float, kNumParameters> (values, kNumParameters));

    takeLfoRateOffsets (values, currentValues, voice.lfoRateOffsets);

    return values;
}

void SynthEngine::publishModulatedValues (bool voiceRendered) noexcept
{
    publishModulatedValues (voiceRendered ? voiceValues : nullptr);
}

void SynthEngine::publishModulatedValues (const float* lastVoiceValues) noexcept
{
    const float* source = lastVoiceValues != nullptr && activeRouteCount > 0 ? lastVoiceValues : currentValues;
    std::copy (source, source + kNumParameters, modulatedValues);
}
