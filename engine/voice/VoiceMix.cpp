#include "engine/voice/VoiceMix.h"

#include "engine/ParameterTable.h"
#include "engine/dsp/BendExponentLanes.h"
#include "engine/dsp/ParameterValues.h"
#include "engine/dsp/Pitch.h"
#include "engine/dsp/ReadPlanLanes.h"
#include "engine/dsp/VectorMaths.h"
#include "engine/dsp/XorShift.h"
#include "engine/voice/Glide.h"
#include "engine/voice/MixEndLanes.h"
#include "engine/voice/Oscillator.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <type_traits>
#include <utility>
#include <emmintrin.h>
#include <xmmintrin.h>

namespace
{
namespace dsp = kest::dsp;

constexpr int kOscA = 0;
constexpr int kOscB = 1;
constexpr int kFirstExtra = 2;

// An extra oscillator runs while its enabled value reaches this; below it, it is off.
constexpr float kEnabledThreshold = 1.0e-7f;

// The sub sine sounds one octave below the played pitch.
constexpr double kSubOctave = 0.5;

constexpr int kMaxExtraSource = 4;

static_assert (kMaxVoicesPerMix * Voice::kExtraOscillators <= kMaxOscillatorReads);

// The noise generator's steps for an internal sample of count voices, indexed by count.
constexpr auto kNoiseJumps = []
{
    std::array<dsp::XorShiftJump, kMaxVoicesPerMix + 1> jumps {};

    for (int count = 0; count <= kMaxVoicesPerMix; ++count)
        jumps[static_cast<std::size_t> (count)] = dsp::xorshiftJump (count);

    return jumps;
}();

constexpr ExtraOutputs kNoExtraOutputs {};

// The frequencies and the plain phase increments (frequency / rate) after the pitch, the
// tunes or the rate moved; each is recomputed only when what it comes from moved.
void refreshFrequencies (Voice& voice, double pitchWithBend, double tuneA, double tuneB, double rate) noexcept
{
    const bool pitchMoved = ! juce::exactlyEqual (voice.cachedPitch, pitchWithBend);
    const bool rateMoved = ! juce::exactlyEqual (voice.cachedRate, rate);

    if (pitchMoved)
    {
        voice.cachedPitch = pitchWithBend;
        voice.baseFrequency = dsp::noteFrequency (pitchWithBend);
    }

    voice.cachedRate = rate;

    if (pitchMoved || rateMoved)
        voice.subIncrement = kSubOctave * voice.baseFrequency / rate;

    if (pitchMoved || ! juce::exactlyEqual (voice.cachedTuneA, tuneA))
    {
        voice.cachedTuneA = tuneA;
        voice.frequencyA = voice.baseFrequency * dsp::semitoneRatio (tuneA);
        voice.incrementA = voice.frequencyA / rate;
    }
    else if (rateMoved)
    {
        voice.incrementA = voice.frequencyA / rate;
    }

    if (pitchMoved || ! juce::exactlyEqual (voice.cachedTuneB, tuneB))
    {
        voice.cachedTuneB = tuneB;
        voice.frequencyB = voice.baseFrequency * dsp::semitoneRatio (tuneB);
        voice.incrementB = voice.frequencyB / rate;
    }
    else if (rateMoved)
    {
        voice.incrementB = voice.frequencyB / rate;
    }
}

// The four words a voice's frequencies come from lie side by side, in the order compared below.
static_assert (offsetof (Voice, cachedTuneA) == offsetof (Voice, cachedPitch) + sizeof (double)
               && offsetof (Voice, cachedTuneB) == offsetof (Voice, cachedPitch) + 2 * sizeof (double)
               && offsetof (Voice, cachedRate) == offsetof (Voice, cachedPitch) + 3 * sizeof (double));

// The tunes of A and B and the rate as a voice's caches hold them: (tune A, tune B) and
// (tune B, rate), the words updateFrequencies compares. Voices on shared values share them.
struct FrequencySources
{
    __m128d tunes;
    __m128d tuneBAndRate;
};

forcedinline FrequencySources frequencySources (const float* values, double rate) noexcept
{
    const __m128d tunes = _mm_cvtps_pd (_mm_unpacklo_ps (_mm_load_ss (values + param::aTune), _mm_load_ss (values + param::bTune)));
    return { tunes, _mm_shuffle_pd (tunes, _mm_set_sd (rate), 1) };
}

// A voice's pitch, tunes and rate mostly stand still from sample to sample: one look at all
// four, two to a compare, and the rest only when one moved. An equal compare fails on NaN,
// the empty cache, as exactlyEqual does.
forcedinline void updateFrequencies (Voice& voice, float pitchBend, const FrequencySources& sources) noexcept
{
    const double pitchWithBend = voice.pitch + static_cast<double> (pitchBend);
    const __m128d pitchAndTuneA = _mm_unpacklo_pd (_mm_set_sd (pitchWithBend), sources.tunes);
    const __m128d same = _mm_and_pd (_mm_cmpeq_pd (pitchAndTuneA, _mm_loadu_pd (&voice.cachedPitch)),
                                     _mm_cmpeq_pd (sources.tuneBAndRate, _mm_loadu_pd (&voice.cachedTuneB)));

    if (_mm_movemask_pd (same) == 3)
        return;

    refreshFrequencies (voice, pitchWithBend, _mm_cvtsd_f64 (sources.tunes), _mm_cvtsd_f64 (sources.tuneBAndRate),
                        _mm_cvtsd_f64 (_mm_unpackhi_pd (sources.tuneBAndRate, sources.tuneBAndRate)));
}

forcedinline void updateFrequencies (Voice& voice, const float* values, float pitchBend, double rate) noexcept
{
    updateFrequencies (voice, pitchBend, frequencySources (values, rate));
}

// Whether two voices on the same sources find their pitch, tunes and rate as their caches hold
// them, pitchBends holding their bends in turn, as one lane a voice of all ones: both pitches in
// one compare, both rates in another, and each voice's tunes in one of its own.
forcedinline __m128d frequenciesOfTwoStand (const Voice& first, const Voice& second, const float* pitchBends, const FrequencySources& sources) noexcept
{
    const __m128 bends = _mm_castsi128_ps (_mm_loadl_epi64 (reinterpret_cast<const __m128i*> (pitchBends)));
    const __m128d pitches = _mm_add_pd (_mm_loadh_pd (_mm_load_sd (&first.pitch), &second.pitch), _mm_cvtps_pd (bends));
    const __m128d rate = _mm_unpackhi_pd (sources.tuneBAndRate, sources.tuneBAndRate);
    const __m128d samePitches = _mm_cmpeq_pd (pitches, _mm_loadh_pd (_mm_load_sd (&first.cachedPitch), &second.cachedPitch));
    const __m128d sameRates = _mm_cmpeq_pd (rate, _mm_loadh_pd (_mm_load_sd (&first.cachedRate), &second.cachedRate));
    const __m128d sameTunes = _mm_and_pd (_mm_cmpeq_pd (sources.tunes, _mm_loadu_pd (&first.cachedTuneA)),
                                          _mm_cmpeq_pd (sources.tunes, _mm_loadu_pd (&second.cachedTuneA)));
    return _mm_and_pd (_mm_and_pd (samePitches, sameRates), sameTunes);
}

// updateFrequencies for a full mix's voices on the same sources, after their glides stepped: one
// answer for all eight, two voices to a compare, and only when something moved does each voice
// look at its own again.
forcedinline void updateFullMixFrequencies (Voice* const* voices, const float* pitchBends, const FrequencySources& sources) noexcept
{
    static_assert (kMaxVoicesPerMix % 2 == 0);
    __m128d same = frequenciesOfTwoStand (*voices[0], *voices[1], pitchBends, sources);

#pragma GCC unroll 3
    for (int v = 2; v < kMaxVoicesPerMix; v += 2)
        same = _mm_and_pd (same, frequenciesOfTwoStand (*voices[v], *voices[v + 1], pitchBends + v, sources));

    if (_mm_movemask_pd (same) == 3) [[likely]]
        return;

    for (int v = 0; v < kMaxVoicesPerMix; ++v)
        updateFrequencies (*voices[v], pitchBends[v], sources);
}

// Adds one sample of a modulator to its running cycle sum; when the phase completes a cycle,
// the mean of that cycle replaces the last one. Returns the new, wrapped phase.
double advanceWithCycleMean (double phase, double increment, float output, double& sum, std::int32_t& count, float& mean) noexcept
{
    sum += output;
    ++count;

    const double next = phase + increment;

    if (next >= 1.0)
    {
        mean = static_cast<float> (sum / count);
        sum = 0.0;
        count = 0;
    }

    return dsp::wrapOscillatorPhase (next);
}

// The shape the render took for all voices, unless a route reaches it or none was taken;
// then the voice's own, kept in own.
const OscillatorShape& shapeOf (Voice& voice, const float* values, const VoiceMixContext& context, int oscillator, ShapeSlot& own) noexcept
{
    if (context.shapes != nullptr && (context.routedShapes & (1u << oscillator)) == 0)
        return context.shapes[oscillator];

    own.shape = oscillatorShape (values, oscillatorParameters[static_cast<size_t> (oscillator)], voice.shapeCaches[oscillator]);
    return own.shape;
}

int extraSource (float value) noexcept
{
    if (! (value > 0.0f))
        return 0;

    return static_cast<int> (std::min (value, static_cast<float> (kMaxExtraSource)));
}

// Glide and frequencies.
forcedinline void startMix (Voice& voice, MixState& s, double rate) noexcept
{
    stepGlide (voice);
    updateFrequencies (voice, s.values, s.pitchBend, rate);
}

// Which extra oscillators feed A and B.
forcedinline void chooseExtraSources (MixState& s) noexcept
{
    s.prepared.sourceA = extraSource (s.values[param::aModSource]);
    s.prepared.sourceB = extraSource (s.values[param::bModSource]);
}

// What an extra oscillator's warped lane is filled from: its bank (and the bank's frame
// count), its frequency, the rate and its whole shape. The band-limit level comes from the
// frequency, sync and rate, the read plan from the bank, scan and level, and every other
// lane input from the shape, so a lane whose key stands holds what a refill would give it.
using ExtraReadKey = std::array<std::uint64_t, dsp::KeptWarpedReads::kKeyWords>;

static_assert (std::is_trivially_copyable_v<OscillatorShape> && sizeof (OscillatorShape) == 4 * sizeof (std::uint64_t));

forcedinline ExtraReadKey extraReadKey (const kest::Bank& bank, double frequency, double rate, const OscillatorShape& shape) noexcept
{
    ExtraReadKey key;
    key[0] = reinterpret_cast<std::uintptr_t> (&bank);
    key[1] = static_cast<std::uint64_t> (static_cast<std::uint32_t> (bank.frameCount));
    key[2] = std::bit_cast<std::uint64_t> (frequency);
    key[3] = std::bit_cast<std::uint64_t> (rate);
    std::memcpy (&key[4], &shape, sizeof (shape));
    return key;
}

// The extra oscillators C to F of every voice, side by side; each leaves its outputs in its
// voice's state, and its phase and cycle mean move on. Their warped lanes stay in the
// engine's lanes between calls: while an oscillator holds the same lane with the same inputs,
// only its phase is written.
// The frequency extra oscillator k of a voice plays with values.
forcedinline double extraFrequency (const Voice& voice, const float* values, const VoiceMixContext& context, int k) noexcept
{
    const float tune = values[oscillatorParameters[static_cast<size_t> (kFirstExtra + k)].tune];
    const double ratio = juce::exactlyEqual (tune, context.cachedExtraTune[k]) ? context.extraTuneRatio[k]
                                                                                : dsp::semitoneRatio (static_cast<double> (tune));
    return voice.baseFrequency * ratio;
}

// Fills warped lane w for read and keeps, with its key, what the steps after the fill read.
forcedinline void fillKeptLane (dsp::KeptWarpedReads& kept, int w, const OscillatorRead& read, const ExtraReadKey& key, double rate) noexcept
{
    const OscillatorShape& shape = *read.shape;
    fillWarpedLane (kept.lanes, w, read, rate);
    std::memcpy (kept.key[w], key.data(), sizeof (key));
    kept.exponent[w] = static_cast<double> (shape.bendExponent);
    kept.bent[w] = shape.bendSet;
    kept.distorted[w] = shape.distortionSet;
    kept.shifted[w] = shape.asymmetrySet || shape.syncSet;
}

// Extra oscillator k's output o into the voice's mix state, and its phase moved on.
forcedinline void takeExtraOutput (Voice& voice, MixState& s, int k, float o, float enabled, double increment) noexcept
{
    s.extra.raw[k] = enabled * o;
    s.extra.dcFree[k] = (o - voice.extraDcMean[k]) * enabled;
    s.extra.sum += enabled * o * s.values[oscillatorParameters[static_cast<size_t> (kFirstExtra + k)].level];
    voice.extraPhases[k] = advanceWithCycleMean (voice.extraPhases[k], increment, o, voice.extraDcSum[k], voice.extraDcCount[k], voice.extraDcMean[k]);
}

// The extra oscillators of every voice, the warped ones read in lanes on instruction set set.
// Out of line, so that its room for the jobs and outputs stays off the frame of the grouped
// mixes, which call it only when their extra oscillators cannot take their groups.
[[gnu::noinline]] void renderExtraOscillators (Voice* const* voices, MixState* states, int count, const VoiceMixContext& context, dsp::InstructionSet set) noexcept
{
    struct Job
    {
        int voice;
        int oscillator;
        float enabled;
        double frequency;
        int lane; // its warped lane; -1 = read unwarped
    };

    dsp::KeptWarpedReads ownReads;
    dsp::KeptWarpedReads& kept = context.lanes != nullptr ? context.lanes->extraReads : ownReads;

    if (context.lanes == nullptr)
        kept.keyed = 0;

    // The lanes are taken in the order the oscillators come, not by voice and oscillator.
    kept.grouped = 0;

    auto& lanes = kept.lanes;
    Job jobs[kMaxOscillatorReads];
    float outputs[kMaxOscillatorReads];
    int n = 0;
    int warpedCount = 0;
    int bentCount = 0;
    int distortedCount = 0;
    bool shifted = false;

    for (int v = 0; v < count; ++v)
    {
        Voice& voice = *voices[v];
        MixState& s = states[v];
        s.extra = kNoExtraOutputs;

        for (int k = 0; k < Voice::kExtraOscillators; ++k)
        {
            const auto& row = oscillatorParameters[static_cast<size_t> (kFirstExtra + k)];
            const kest::Bank* bank = context.extraBanks[k];
            const float enabled = s.values[row.enabled];

            if (bank == nullptr || ! (enabled >= kEnabledThreshold))
                continue;

            const double frequency = extraFrequency (voice, s.values, context, k);
            const auto& shape = shapeOf (voice, s.values, context, kFirstExtra + k, s.ownExtraShapes[k]);
            const OscillatorRead read { bank, voice.extraPhases[k], &shape, frequency, &voice.levelCaches[kFirstExtra + k],
                                        &voice.shapeCaches[kFirstExtra + k] };

            if (! shape.warped)
            {
                outputs[n] = renderUnwarpedOscillator (read, context.rate);
                jobs[n++] = { v, k, enabled, frequency, -1 };
                continue;
            }

            const int w = warpedCount++;
            const auto key = extraReadKey (*bank, frequency, context.rate, shape);

            if (w >= kept.keyed || std::memcmp (kept.key[w], key.data(), sizeof (key)) != 0)
            {
                fillKeptLane (kept, w, read, key, context.rate);
            }
            else
            {
                lanes.phase[w] = dsp::wrapOscillatorPhase (read.phase);
            }

            bentCount += kept.bent[w] ? 1 : 0;
            distortedCount += kept.distorted[w] ? 1 : 0;
            shifted = shifted || kept.shifted[w];
            jobs[n++] = { v, k, enabled, frequency, w };
        }
    }

    if (warpedCount > 0)
    {
        // The lanes past the last, up to a whole group, are filled for the read: their keys
        // no longer hold, nor do those of the lanes this call left out.
        renderWarpedLanesOn (set, lanes, kept.exponent, kept.bent, kept.distorted, warpedCount, bentCount, distortedCount, shifted);
        kept.keyed = warpedCount;
    }

    for (int j = 0; j < n; ++j)
    {
        const auto& job = jobs[j];
        Voice& voice = *voices[job.voice];
        MixState& s = states[job.voice];
        const int k = job.oscillator;
        const float o = job.lane >= 0 ? lanes.out[job.lane] : outputs[j];
        const double increment = cachedIncrement (voice.oscillatorIncrements[kFirstExtra + k], job.frequency, context.rate);
        takeExtraOutput (voice, s, k, o, job.enabled, increment);
    }
}

// The key word that differs between the voices of an extra oscillator while it plays the
// render's shape: the frequency. The others name the bank, the rate and the shape.
constexpr int kExtraFrequencyWord = 2;

// Whether every voice may run its four extra oscillators, each warped and with the render's
// shape: a heavy sound does. Then each voice's oscillators take the lanes of one group, and
// what an oscillator's lanes share is compared once for all the voices; whether every one of
// them is enabled, renderGroupedExtraOscillators looks as it takes their values.
bool extraOscillatorsGrouped (const VoiceMixContext& context) noexcept
{
    constexpr std::uint32_t extraShapes = ((1u << Voice::kExtraOscillators) - 1) << kFirstExtra;

    // Found only by a grouped render that this context let run, on an earlier internal sample
    // of the same output sample: its lanes, banks and shapes still let it.
    if (context.extraGroupShared.state == ExtraGroupShared::State::found)
        return true;

    if (context.lanes == nullptr || context.shapes == nullptr || (context.routedShapes & extraShapes) != 0)
        return false;

    for (int k = 0; k < Voice::kExtraOscillators; ++k)
        if (context.extraBanks[k] == nullptr || ! context.shapes[kFirstExtra + k].warped)
            return false;

    return true;
}

// An extra oscillator's tune, level and enabled values follow one another in its parameters,
// and the oscillators' parameters lie one row apart: four loads, one a row, take all three of
// every oscillator of a voice, with the parameter after each enabled value besides.
constexpr int kExtraRowStride = param::dScan - param::cScan;
constexpr int kFirstExtraTune = param::cTune;

static_assert ([]
{
    for (int k = 0; k < Voice::kExtraOscillators; ++k)
    {
        const auto& row = oscillatorParameters[static_cast<size_t> (kFirstExtra + k)];

        if (row.tune != kFirstExtraTune + k * kExtraRowStride || row.level != row.tune + 1 || row.enabled != row.tune + 2)
            return false;
    }

    return true;
}());
// Each row is taken by one four-float load, from its tune on.
constexpr int kFloatsPerRowLoad = 4;
static_assert (kFirstExtraTune + (Voice::kExtraOscillators - 1) * kExtraRowStride + kFloatsPerRowLoad <= kNumParameters,
               "the last row's load stays inside the values");

// One voice's extra oscillator values, C to F in the lanes.
struct ExtraValueLanes
{
    __m128 tune;
    __m128 level;
    __m128 enabled;
};

forcedinline ExtraValueLanes extraValueLanes (const float* values) noexcept
{
    const float* const row = values + kFirstExtraTune;
    const __m128 c = _mm_loadu_ps (row);
    const __m128 d = _mm_loadu_ps (row + kExtraRowStride);
    const __m128 e = _mm_loadu_ps (row + 2 * kExtraRowStride);
    const __m128 f = _mm_loadu_ps (row + 3 * kExtraRowStride);
    const __m128 tunesAndLevelsCD = _mm_unpacklo_ps (c, d);
    const __m128 tunesAndLevelsEF = _mm_unpacklo_ps (e, f);
    const __m128 enabledCD = _mm_unpackhi_ps (c, d);
    const __m128 enabledEF = _mm_unpackhi_ps (e, f);
    return { _mm_movelh_ps (tunesAndLevelsCD, tunesAndLevelsEF), _mm_movehl_ps (tunesAndLevelsEF, tunesAndLevelsCD),
             _mm_movelh_ps (enabledCD, enabledEF) };
}

// Which 32-bit halves of lane k's key words, but for its frequency word, name this bank, rate
// and shape: the words extraReadKey gives, compared bit for bit, all ones where they do.
forcedinline __m128i sharedKeySame (const std::uint64_t* key, const kest::Bank& bank, __m128i rateWord, const OscillatorShape& shape) noexcept
{
    static_assert (dsp::KeptWarpedReads::kKeyWords == 8);

    const auto* const words = reinterpret_cast<const __m128i*> (key);
    const auto* const shapeWords = reinterpret_cast<const __m128i*> (&shape);
    const __m128i bankWords = _mm_set_epi64x (static_cast<long long> (static_cast<std::uint32_t> (bank.frameCount)),
                                              static_cast<long long> (reinterpret_cast<std::uintptr_t> (&bank)));

    __m128i same = _mm_cmpeq_epi32 (_mm_loadu_si128 (words), bankWords);
    same = _mm_and_si128 (same, _mm_cmpeq_epi32 (_mm_loadl_epi64 (reinterpret_cast<const __m128i*> (key + 3)), rateWord));
    same = _mm_and_si128 (same, _mm_cmpeq_epi32 (_mm_loadu_si128 (words + 2), _mm_loadu_si128 (shapeWords)));
    return _mm_and_si128 (same, _mm_cmpeq_epi32 (_mm_loadu_si128 (words + 3), _mm_loadu_si128 (shapeWords + 1)));
}

forcedinline bool allSame (__m128i same) noexcept
{
    return _mm_movemask_epi8 (same) == 0xffff;
}

// What a voice's group of extra lanes takes its frequencies from: the voice's base frequency
// and the four tunes, bit for bit. Each frequency is the base times the ratio of its tune.
static_assert (dsp::KeptWarpedReads::kGroupSourceWords == 3);

// Whether group source words hold this base frequency and these tunes; if not, they take them.
forcedinline bool groupSourceStands (std::uint64_t* source, double baseFrequency, __m128 tunes) noexcept
{
    auto* const tuneWords = reinterpret_cast<__m128i*> (source + 1);
    const __m128i base = _mm_castpd_si128 (_mm_load_sd (&baseFrequency));
    const __m128i same = _mm_and_si128 (_mm_cmpeq_epi32 (_mm_loadl_epi64 (reinterpret_cast<const __m128i*> (source)), base),
                                        _mm_cmpeq_epi32 (_mm_loadu_si128 (tuneWords), _mm_castps_si128 (tunes)));

    if (_mm_movemask_epi8 (same) == 0xffff)
        return true;

    _mm_storel_epi64 (reinterpret_cast<__m128i*> (source), base);
    _mm_storeu_si128 (tuneWords, _mm_castps_si128 (tunes));
    return false;
}

// Whether every group of a full mix on shared tunes stands as the last call left it: its group
// source holds its voice's base frequency and these tunes, bit for bit as groupSourceStands
// compares them, and it keeps its voice. Two voices to a compare, and one answer for all eight;
// nothing is written. Two groups' sources, a base frequency and the tunes each, fill three
// vectors, which are compared whole with the same words of the two voices built alike.
forcedinline bool fullMixGroupsStand (const dsp::KeptWarpedReads& kept, Voice* const* voices, __m128 tunes) noexcept
{
    static_assert (kMaxVoicesPerMix % 2 == 0 && sizeof (dsp::KeptWarpedReads::runningOwner) >= kMaxVoicesPerMix * sizeof (void*));
    static_assert (sizeof (dsp::KeptWarpedReads::groupSource[0]) == 3 * sizeof (double) && offsetof (dsp::KeptWarpedReads, groupSource) % 16 == 0
                       && alignof (dsp::KeptWarpedReads) >= 16,
                   "two groups' sources fill three aligned vectors");
    const __m128d tuneWords = _mm_castps_pd (tunes);
    const __m128d upperTunes = _mm_unpackhi_pd (tuneWords, tuneWords);
    __m128i same = _mm_set1_epi32 (-1);

#pragma GCC unroll 4
    for (int v = 0; v < kMaxVoicesPerMix; v += 2)
    {
        const auto* const sources = reinterpret_cast<const __m128i*> (kept.groupSource[v]);
        const __m128d firstBaseAndLowerTunes = _mm_unpacklo_pd (_mm_load_sd (&voices[v]->baseFrequency), tuneWords);
        const __m128d upperTunesAndSecondBase = _mm_loadh_pd (upperTunes, &voices[v + 1]->baseFrequency);
        const __m128i owners = _mm_cmpeq_epi32 (_mm_loadu_si128 (reinterpret_cast<const __m128i*> (&kept.runningOwner[v])),
                                                _mm_loadu_si128 (reinterpret_cast<const __m128i*> (voices + v)));
        same = _mm_and_si128 (same, _mm_cmpeq_epi32 (_mm_load_si128 (sources), _mm_castpd_si128 (firstBaseAndLowerTunes)));
        same = _mm_and_si128 (same, _mm_cmpeq_epi32 (_mm_load_si128 (sources + 1), _mm_castpd_si128 (upperTunesAndSecondBase)));
        same = _mm_and_si128 (same, _mm_cmpeq_epi32 (_mm_load_si128 (sources + 2), _mm_castpd_si128 (tuneWords)));
        same = _mm_and_si128 (same, owners);
    }

    return _mm_movemask_epi8 (same) == 0xffff;
}

// What the extra oscillators feeding A and B hand them, from the outputs by oscillator as
// ExtraOutputs holds them. Phase modulation takes an extra oscillator as it sounds; frequency
// modulation without its cycle mean, so a constant offset of the modulator does not detune
// the carrier. The fields of a side no extra oscillator feeds are left as they are.
forcedinline void takeExtraModulation (PreparedAB& p, const float* values, const float* raw, const float* dcFree, float sum) noexcept
{
    if (p.sourceA > 0)
    {
        p.extraPmA = raw[p.sourceA - 1] * values[param::aExtraPM];
        p.extraFmA = dcFree[p.sourceA - 1] * values[param::aExtraFM];
    }

    if (p.sourceB > 0)
    {
        p.extraPmB = raw[p.sourceB - 1] * values[param::bExtraPM];
        p.extraFmB = dcFree[p.sourceB - 1] * values[param::bExtraFM];
    }

    p.extraSum = sum;
}

// Which extra oscillators feed A and B and how deeply, as takeExtraModulation reads them.
struct ExtraModulationDepths
{
    int sourceA;
    int sourceB;
    float pmA;
    float fmA;
    float pmB;
    float fmB;
};

forcedinline ExtraModulationDepths extraModulationDepths (const float* values) noexcept
{
    return { extraSource (values[param::aModSource]), extraSource (values[param::bModSource]),
             values[param::aExtraPM], values[param::aExtraFM], values[param::bExtraPM], values[param::bExtraFM] };
}

// ExtraModulationDepths as one voice's group of outputs takes them in vector lanes, in the
// order PreparedAB keeps extraPmA, extraFmA, extraPmB and extraFmB: the oscillator each side
// reads (the first for a side none feeds), its depths, and a mask that keeps a fed side's
// products and turns an unfed side's into +0.
struct ExtraModulationLanes
{
    int readA;
    int readB;
    __m128 depths;
    __m128 fed;
};

static_assert (offsetof (PreparedAB, extraFmA) == offsetof (PreparedAB, extraPmA) + sizeof (float)
               && offsetof (PreparedAB, extraPmB) == offsetof (PreparedAB, extraPmA) + 2 * sizeof (float)
               && offsetof (PreparedAB, extraFmB) == offsetof (PreparedAB, extraPmA) + 3 * sizeof (float),
               "the four modulation fields are stored as one vector");

forcedinline ExtraModulationLanes extraModulationLanes (const ExtraModulationDepths& d) noexcept
{
    const float fedA = d.sourceA > 0 ? std::bit_cast<float> (~0u) : 0.0f;
    const float fedB = d.sourceB > 0 ? std::bit_cast<float> (~0u) : 0.0f;
    return { std::max (d.sourceA - 1, 0), std::max (d.sourceB - 1, 0), _mm_setr_ps (d.pmA, d.fmA, d.pmB, d.fmB), _mm_setr_ps (fedA, fedA, fedB, fedB) };
}

// takeExtraModulation with the sources and depths taken beforehand, every field written: a
// side no extra oscillator feeds takes +0. The sum adds the four levelled outputs in order,
// from +0, as a running float sum does.
forcedinline void takeExtraModulationAt (PreparedAB& p, const ExtraModulationLanes& d, const float* raw, const float* dcFree, const float* levelled) noexcept
{
    const __m128 a = _mm_unpacklo_ps (_mm_load_ss (raw + d.readA), _mm_load_ss (dcFree + d.readA));
    const __m128 b = _mm_unpacklo_ps (_mm_load_ss (raw + d.readB), _mm_load_ss (dcFree + d.readB));
    _mm_storeu_ps (&p.extraPmA, _mm_and_ps (d.fed, _mm_mul_ps (_mm_movelh_ps (a, b), d.depths)));

    const __m128 l = _mm_load_ps (levelled);
    __m128 sum = _mm_add_ss (_mm_setzero_ps(), l);
    sum = _mm_add_ss (sum, _mm_shuffle_ps (l, l, _MM_SHUFFLE (1, 1, 1, 1)));
    sum = _mm_add_ss (sum, _mm_movehl_ps (l, l));
    sum = _mm_add_ss (sum, _mm_shuffle_ps (l, l, _MM_SHUFFLE (3, 3, 3, 3)));
    _mm_store_ss (&p.extraSum, sum);
}

// ExtraModulationDepths for voices side by side that share them, in the order one shuffle
// takes a voice's outputs of the oscillators A and B read: A's as it sounds, B's, then A's and
// B's without their cycle means. The depths in that order (pmA, pmB, fmA, fmB), and each
// side's mask in the lanes of its products.
struct SharedExtraModulation
{
    int readA;
    int readB;
    __m128 depths;
    __m128 fed;
};

// Swaps the middle lanes: the order of SharedExtraModulation to the order of PreparedAB and
// ExtraModulationLanes, and back.
constexpr int kSwapMiddleLanes = _MM_SHUFFLE (3, 1, 2, 0);

forcedinline SharedExtraModulation sharedExtraModulation (const ExtraModulationDepths& d) noexcept
{
    const ExtraModulationLanes lanes = extraModulationLanes (d);
    return { lanes.readA, lanes.readB, _mm_shuffle_ps (lanes.depths, lanes.depths, kSwapMiddleLanes),
             _mm_shuffle_ps (lanes.fed, lanes.fed, kSwapMiddleLanes) };
}

// takeExtraModulationAt for the four voices from first on, each term and sum as the voice's
// own lanes give it: the FM terms and sums go to the end's rows, the four modulation terms to
// each voice's prepared, whose sum is left as it is. readA and readB are d's. A voice's four
// terms come from one shuffle of its two groups of outputs, and turn into PreparedAB's order
// with another; the FM terms of the four voices then make the end's two rows.
template <int readA, int readB>
forcedinline void takeSharedExtraModulation (MixState* states, int first, const SharedExtraModulation& d, const dsp::GroupOutputs& outputs,
                                             dsp::MixEndLanes& endRows) noexcept
{
    constexpr int g = Voice::kExtraOscillators;
    static_assert (g == dsp::MixEndLanes::kGroup && readA >= 0 && readA < g && readB >= 0 && readB < g);
    const int base = g * first;
    __m128 terms[g];

#pragma GCC unroll 4
    for (int i = 0; i < g; ++i)
    {
        const int row = base + g * i;
        const __m128 picked = _mm_shuffle_ps (_mm_load_ps (outputs.raw + row), _mm_load_ps (outputs.dcFree + row), _MM_SHUFFLE (readB, readA, readB, readA));
        terms[i] = _mm_and_ps (d.fed, _mm_mul_ps (picked, d.depths));
        _mm_storeu_ps (&states[first + i].prepared.extraPmA, _mm_shuffle_ps (terms[i], terms[i], kSwapMiddleLanes));
    }

    // Each voice's FM terms sit in its upper two lanes, A's then B's.
    const __m128 fm01 = _mm_shuffle_ps (terms[0], terms[1], _MM_SHUFFLE (3, 2, 3, 2));
    const __m128 fm23 = _mm_shuffle_ps (terms[2], terms[3], _MM_SHUFFLE (3, 2, 3, 2));
    _mm_store_ps (&endRows.extraFm[kOscA][first], _mm_shuffle_ps (fm01, fm23, _MM_SHUFFLE (2, 0, 2, 0)));
    _mm_store_ps (&endRows.extraFm[kOscB][first], _mm_shuffle_ps (fm01, fm23, _MM_SHUFFLE (3, 1, 3, 1)));

    // Each voice's four levelled outputs in turn, added from +0 as its running sum adds them.
    const float* const levelled = outputs.levelled + base;
    __m128 c = _mm_load_ps (levelled);
    __m128 dLevelled = _mm_load_ps (levelled + 4);
    __m128 e = _mm_load_ps (levelled + 8);
    __m128 f = _mm_load_ps (levelled + 12);
    _MM_TRANSPOSE4_PS (c, dLevelled, e, f);
    _mm_store_ps (&endRows.extraSum[first], _mm_add_ps (_mm_add_ps (_mm_add_ps (_mm_add_ps (_mm_setzero_ps(), c), dLevelled), e), f));
}

// takeSharedExtraModulation for a full mix's two rows of four, the oscillators A and B read
// fixed, one entry for each pair: a full mix looks its pair up once.
template <int readA, int readB>
void takeFullMixExtraModulation (MixState* states, const SharedExtraModulation& d, const dsp::GroupOutputs& outputs, dsp::MixEndLanes& endRows) noexcept
{
    static_assert (kMaxVoicesPerMix == 2 * dsp::MixEndLanes::kGroup);
    takeSharedExtraModulation<readA, readB> (states, 0, d, outputs, endRows);
    takeSharedExtraModulation<readA, readB> (states, dsp::MixEndLanes::kGroup, d, outputs, endRows);
}

using FullMixExtraModulation = void (*) (MixState*, const SharedExtraModulation&, const dsp::GroupOutputs&, dsp::MixEndLanes&) noexcept;

// Indexed by readA x kMaxExtraSource + readB.
template <std::size_t... pair>
constexpr std::array<FullMixExtraModulation, sizeof...(pair)> fullMixExtraModulations (std::index_sequence<pair...>) noexcept
{
    return { &takeFullMixExtraModulation<static_cast<int> (pair) / kMaxExtraSource, static_cast<int> (pair) % kMaxExtraSource>... };
}

constexpr auto kFullMixExtraModulations = fullMixExtraModulations (std::make_index_sequence<kMaxExtraSource * kMaxExtraSource> {});

// Group v of the grouped extra lanes for a voice whose base frequency or tunes moved, or some
// shape: each lane whose oscillator's shape (sharedStands) or frequency moved is filled
// anew. Rare, so out of the way of the voices whose groups stand.
[[gnu::noinline]] void refillExtraGroup (dsp::KeptWarpedReads& kept, int v, Voice& voice, const float* values, const bool* sharedStands,
                                         const VoiceMixContext& context) noexcept
{
    for (int k = 0; k < Voice::kExtraOscillators; ++k)
    {
        const int w = Voice::kExtraOscillators * v + k;
        const double frequency = extraFrequency (voice, values, context, k);

        if (w < kept.grouped && sharedStands[k] && kept.key[w][kExtraFrequencyWord] == std::bit_cast<std::uint64_t> (frequency))
            continue;

        const kest::Bank& bank = *context.extraBanks[k];
        const auto& shape = context.shapes[kFirstExtra + k];
        const OscillatorRead read { &bank, voice.extraPhases[k], &shape, frequency, &voice.levelCaches[kFirstExtra + k],
                                    &voice.shapeCaches[kFirstExtra + k] };
        fillKeptLane (kept, w, read, extraReadKey (bank, frequency, context.rate, shape), context.rate);
        kept.increment[w] = frequency / context.rate;
    }
}

// renderExtraOscillators for voices that extraOscillatorsGrouped lets take a group of lanes
// each: lane k of group v holds oscillator k of voice v. A lane whose oscillator still plays
// what it played and whose frequency stands takes its phase alone, and its phase moves by the
// increment kept with it. A voice whose base frequency and tunes stand holds every frequency
// of its group. The voices' running state is laid out as the groups are, so their phases and
// cycle means move on four lanes at a time. What the outputs hand A and B goes straight to
// each voice's prepared, as prepareAB would take it from the voice's extra outputs, which are
// left unwritten. Given endRows, the FM terms and sums go to its rows too, for every voice;
// the sums of a full mix on shared values go there alone. The lanes read on instruction set
// set.
// Returns false when some voice's oscillator is not enabled, having changed nothing but the
// kept group sources and which voice's running state each group slot holds, neither of which
// the ungrouped render reads. Out of line,
// so that its room for the lanes' inputs and outputs stays off the frame of the light mixes.
[[gnu::noinline]] bool renderGroupedExtraOscillators (Voice* const* voices, MixState* states, int count, const VoiceMixContext& context,
                                                      dsp::MixEndLanes* endRows, dsp::InstructionSet set) noexcept
{
    constexpr int kGroup = Voice::kExtraOscillators;
    static_assert (kGroup == 4, "a voice's extra oscillators fill one group of warped lanes");

    alignas (32) float enabled[kMaxOscillatorReads];
    alignas (32) float levels[kMaxOscillatorReads];
    dsp::KeptWarpedReads& kept = context.lanes->extraReads;
    dsp::GroupRunningState* const running = kept.running;
    const __m128 threshold = _mm_set1_ps (kEnabledThreshold);
    int enabledLanes = (1 << kGroup) - 1;
    std::uint32_t sourcesStand = 0;

    // A value below the threshold, or NaN, fails the comparison: that oscillator is off.
    const auto enabledIn = [threshold] (const ExtraValueLanes& lanes) noexcept { return _mm_movemask_ps (_mm_cmpge_ps (lanes.enabled, threshold)); };
    const auto takeVoice = [&] (int v, const ExtraValueLanes& lanes) noexcept
    {
        Voice& voice = *voices[v];
        _mm_store_ps (&levels[kGroup * v], lanes.level);
        _mm_store_ps (&enabled[kGroup * v], lanes.enabled);
        sourcesStand |= (groupSourceStands (kept.groupSource[v], voice.baseFrequency, lanes.tune) ? 1u : 0u) << v;

        // A group mostly keeps its voice from one call to the next, and with it where the
        // voice's running state lies.
        if (kept.runningOwner[v] != &voice)
        {
            kept.runningOwner[v] = &voice;
            running[v] = { voice.extraPhases, voice.extraDcSum, voice.extraDcCount, voice.extraDcMean };
        }
    };

    if (context.mixValuesShared)
    {
        // Every voice plays the same extra values: one look tells whether all of them run.
        const ExtraValueLanes lanes = extraValueLanes (states[0].values);

        if (enabledIn (lanes) != enabledLanes)
            return false;

        // A full mix, the heavy sound's, nearly always finds every group standing, which one
        // look tells: then only the values go to the lanes. Else the voices are looked at one by
        // one, in a loop kept rolled so that the compiler does not take their compares up into
        // the look for all.
        if (count == kMaxVoicesPerMix && fullMixGroupsStand (kept, voices, lanes.tune)) [[likely]]
        {
#pragma GCC unroll 8
            for (int v = 0; v < kMaxVoicesPerMix; ++v)
            {
                _mm_store_ps (&levels[kGroup * v], lanes.level);
                _mm_store_ps (&enabled[kGroup * v], lanes.enabled);
            }

            sourcesStand = (1u << kMaxVoicesPerMix) - 1;
        }
        else
        {
#pragma GCC unroll 1
            for (int v = 0; v < count; ++v)
                takeVoice (v, lanes);
        }
    }
    else
    {
        // A group source taken here before some oscillator turns out to be off does no harm:
        // the ungrouped render that follows leaves no group standing.
        for (int v = 0; v < count; ++v)
        {
            const ExtraValueLanes lanes = extraValueLanes (states[v].values);
            enabledLanes &= enabledIn (lanes);
            takeVoice (v, lanes);
        }

        if (enabledLanes != (1 << kGroup) - 1)
            return false;
    }

    // The words every voice's lanes share, and what the shapes ask of the read, stand through
    // an output sample: once an internal sample has found them, the later ones take them as
    // found.
    auto& held = context.extraGroupShared;
    bool allSharedStand = true;
    bool sharedStands[kGroup] { true, true, true, true };

    if (held.state != ExtraGroupShared::State::found)
    {
        held.shifted = false;
        held.bentShapes = 0;
        held.distortedShapes = 0;

        for (int k = 0; k < kGroup; ++k)
        {
            const auto& shape = context.shapes[kFirstExtra + k];
            held.bentShapes += shape.bendSet ? 1 : 0;
            held.distortedShapes += shape.distortionSet ? 1 : 0;
            held.shifted = held.shifted || shape.asymmetrySet || shape.syncSet;
        }

        // Nearly always every oscillator's shared words stand: one answer for the four, and
        // each oscillator's own only when they do not.
        const __m128i rateWord = _mm_castpd_si128 (_mm_load_sd (&context.rate));
        const auto sameFor = [&] (int k) noexcept
        { return sharedKeySame (kept.key[k], *context.extraBanks[k], rateWord, context.shapes[kFirstExtra + k]); };
        allSharedStand = kept.grouped >= kGroup && allSame (_mm_and_si128 (_mm_and_si128 (sameFor (0), sameFor (1)), _mm_and_si128 (sameFor (2), sameFor (3))));

        for (int k = 0; k < kGroup; ++k)
            sharedStands[k] = allSharedStand || (k < kept.grouped && allSame (sameFor (k)));
    }

    const int bentCount = held.bentShapes * count;
    const int distortedCount = held.distortedShapes * count;
    const bool shifted = held.shifted;

    // The groups that stand: those the lanes held, every shape standing, whose sources stand.
    const int heldGroups = std::min (count, kept.grouped / kGroup);
    const std::uint32_t standing = allSharedStand ? sourcesStand & ((1u << heldGroups) - 1) : 0;

    // Groups move rarely: the loop that refills them stays out of the way of the calls where all
    // of them stand, which would otherwise keep its state in registers and on the frame.
    if (const std::uint32_t moved = ((1u << count) - 1) & ~standing; moved != 0) [[unlikely]]
    {
        for (std::uint32_t left = moved; left != 0; left &= left - 1)
        {
            const int v = std::countr_zero (left);
            refillExtraGroup (kept, v, *voices[v], states[v].values, sharedStands, context);
        }

        // What the grouped lanes take alike moves only with what fills them, so it is looked at
        // after every fill: lanes past a mix of fewer voices are filled again, and looked at,
        // before a full mix reads them.
        kept.alike = dsp::lookAtGroupedLanes (kept.lanes);
    }

    dsp::takeGroupPhasesOn (set, kept.lanes, running, count);

    const int warpedCount = kGroup * count;
    renderWarpedLanesOn (set, kept.lanes, kept.exponent, kept.bent, kept.distorted, warpedCount, bentCount, distortedCount, shifted, nullptr, &kept.alike);
    kept.keyed = warpedCount;
    kept.grouped = warpedCount;

    // Every lane now holds the shared words: the later internal samples find them standing.
    if (held.state == ExtraGroupShared::State::open)
        held.state = ExtraGroupShared::State::found;

    dsp::GroupOutputs outputs;
    dsp::advanceGroupsOn (set, kept, enabled, levels, running, count, outputs);

    const auto takeModulation = [&] (int v, const ExtraModulationLanes& depths) noexcept
    {
        const int first = kGroup * v;
        PreparedAB& p = states[v].prepared;
        takeExtraModulationAt (p, depths, &outputs.raw[first], &outputs.dcFree[first], &outputs.levelled[first]);

        if (endRows != nullptr)
        {
            endRows->extraFm[kOscA][v] = p.extraFmA;
            endRows->extraFm[kOscB][v] = p.extraFmB;
            endRows->extraSum[v] = p.extraSum;
        }
    };

    // Sources and depths no route reaches are the same for every voice: read once.
    if (context.mixValuesShared)
    {
        const ExtraModulationDepths shared = extraModulationDepths (states[0].values);

        // A full mix for the end's lanes, the heavy sound's, takes its voices four at a time, its
        // two rows of four without a loop.
        if (endRows != nullptr && count == kMaxVoicesPerMix)
        {
            static_assert (kMaxVoicesPerMix == 2 * dsp::MixEndLanes::kGroup);
            const SharedExtraModulation lanes = sharedExtraModulation (shared);
            kFullMixExtraModulations[static_cast<std::size_t> (lanes.readA * kMaxExtraSource + lanes.readB)](states, lanes, outputs, *endRows);
        }
        else
        {
            const ExtraModulationLanes depths = extraModulationLanes (shared);

            for (int v = 0; v < count; ++v)
                takeModulation (v, depths);
        }
    }
    else
    {
        for (int v = 0; v < count; ++v)
            takeModulation (v, extraModulationLanes (extraModulationDepths (states[v].values)));
    }

    return true;
}

// Whether every voice builds its own shapes of A and B: a route reaches both, or the render
// took no shapes.
forcedinline bool abShapesOwn (const VoiceMixContext& context) noexcept
{
    constexpr std::uint32_t abShapes = (1u << kOscA) | (1u << kOscB);
    return context.shapes == nullptr || (context.routedShapes & abShapes) == abShapes;
}

// "route" switched off: B modulates A; on, A modulates B.
forcedinline bool bModulatesAIn (const float* values) noexcept
{
    return ! kest::dsp::isSwitchOn (values[param::route]);
}

// The rest of what prepareAB derives, after what the extra oscillators hand A and B: the
// direction of the A/B interaction and the shapes of A and B, unless each voice builds its own.
// shapesOwn: abShapesOwn (context), taken once for all voices.
forcedinline void prepareDirectionAndShapes (Voice& voice, MixState& s, const VoiceMixContext& context, bool bModulatesA, bool shapesOwn) noexcept
{
    const float* values = s.values;
    PreparedAB& p = s.prepared;
    p.bModulatesA = bModulatesA;
    s.ab = &s.prepared;

    // Shapes a voice builds for itself are taken where the oscillators are read.
    if (shapesOwn)
    {
        p.shapeA = nullptr;
        p.shapeB = nullptr;
        return;
    }

    p.shapeA = &shapeOf (voice, values, context, kOscA, s.ownShapeA);
    p.shapeB = &shapeOf (voice, values, context, kOscB, s.ownShapeB);
}

// What the extra oscillators hand A and B, the direction of the A/B interaction and the
// shapes of A and B, unless each voice builds its own.
forcedinline void prepareAB (Voice& voice, MixState& s, const VoiceMixContext& context) noexcept
{
    const float* values = s.values;
    PreparedAB& p = s.prepared;

    p.extraPmA = 0.0f;
    p.extraFmA = 0.0f;
    p.extraPmB = 0.0f;
    p.extraFmB = 0.0f;
    p.extraSum = 0.0f;

    if (context.extraStageRuns || p.sourceA > 0 || p.sourceB > 0)
    {
        // The outputs are written only while the extra stage runs; without it they are all 0.
        const ExtraOutputs& extra = context.extraStageRuns ? s.extra : kNoExtraOutputs;
        takeExtraModulation (p, values, extra.raw, extra.dcFree, extra.sum);
    }

    prepareDirectionAndShapes (voice, s, context, bModulatesAIn (values), abShapesOwn (context));
}

// Without the extra stage, what prepareAB derives depends on the values and the render's
// shapes alone: a voice with the same values as another, while A and B play the shared
// shapes, takes it from that voice.
forcedinline void takePreparedAB (MixState& s, const MixState& from) noexcept
{
    s.ab = from.ab;
}

OscillatorRead readA (Voice& voice, const MixState& s, const VoiceMixContext& context, double offset) noexcept
{
    return { context.bankA, voice.phaseA + offset, s.ab->shapeA, voice.frequencyA, &voice.levelCaches[kOscA], &voice.shapeCaches[kOscA] };
}

OscillatorRead readB (Voice& voice, const MixState& s, const VoiceMixContext& context, double offset) noexcept
{
    return { context.bankB, voice.phaseB + offset, s.ab->shapeB, voice.frequencyB, &voice.levelCaches[kOscB], &voice.shapeCaches[kOscB] };
}

// One oscillator of the A/B pair for every voice, in warped lanes whose shape inputs come
// straight from the voices' values: what oscillatorShape, the caches and fillWarpedLane give,
// without an OscillatorShape in between. Voice v takes lane v.
struct OwnShapeLanes
{
    dsp::OwnShapeReads* kept;
    bool bent[kMaxVoicesPerMix];
    bool distorted[kMaxVoicesPerMix];
    int bentCount;
    int distortedCount;
    bool shifted;
};

// The warps each lane of a group of four sets, one bit per lane; off is what a warp that is
// off holds.
forcedinline unsigned warpBits (__m128 lanes, float off) noexcept
{
    return static_cast<unsigned> (_mm_movemask_ps (_mm_cmpneq_ps (lanes, _mm_set1_ps (off))));
}

// What a lane past the last voice reads for its values: every oscillator's shape inputs
// without a warp (sync 1, the rest 0).
constexpr auto kUnwarpedValues = []
{
    std::array<float, param::count> values {};

    for (const auto& row : oscillatorParameters)
        values[static_cast<std::size_t> (row.sync)] = 1.0f;

    return values;
}();

// One bit per lane of an oscillator's gathered shape inputs: which lanes bend, distort and
// shift (asymmetry or sync). A lane warps at all where one of them is set.
struct OwnShapeBits
{
    unsigned bent;
    unsigned distorted;
    unsigned shifted;
};

// How many of up to eight lanes a mask marks. The baseline instruction set counts bits only
// by a library call, which costs more than a look-up.
constexpr auto kMarkedLanes = []
{
    std::array<std::uint8_t, 1u << kMaxVoicesPerMix> counts {};

    for (unsigned bits = 0; bits < counts.size(); ++bits)
        counts[bits] = static_cast<std::uint8_t> (std::popcount (bits));

    return counts;
}();

forcedinline int markedLanes (unsigned bits) noexcept
{
    return kMarkedLanes[bits];
}

// Which lanes of a group of four hold the same bits in a and b, one bit per lane: 32-bit
// lanes, then 64-bit ones, whose two halves must both agree, a's held in two registers.
forcedinline unsigned sameBits (const void* a, const void* b) noexcept
{
    const __m128i same = _mm_cmpeq_epi32 (_mm_loadu_si128 (static_cast<const __m128i*> (a)), _mm_loadu_si128 (static_cast<const __m128i*> (b)));
    return static_cast<unsigned> (_mm_movemask_ps (_mm_castsi128_ps (same)));
}

forcedinline unsigned sameWideBits (__m128d first, __m128d second, const void* b) noexcept
{
    const auto* y = static_cast<const __m128i*> (b);
    const __m128 low = _mm_castsi128_ps (_mm_cmpeq_epi32 (_mm_castpd_si128 (first), _mm_loadu_si128 (y)));
    const __m128 high = _mm_castsi128_ps (_mm_cmpeq_epi32 (_mm_castpd_si128 (second), _mm_loadu_si128 (y + 1)));
    const __m128 lowHalves = _mm_shuffle_ps (low, high, _MM_SHUFFLE (2, 0, 2, 0));
    const __m128 highHalves = _mm_shuffle_ps (low, high, _MM_SHUFFLE (3, 1, 3, 1));
    return static_cast<unsigned> (_mm_movemask_ps (_mm_and_ps (lowHalves, highHalves)));
}

// Oscillator osc's shape inputs of four voices into own's lanes g to g + 3, from each voice's
// values (lanes past the last read kUnwarpedValues); bend and scan, which the lanes do not
// take as they stand, into their own rows. Marks which lanes bend, distort and shift.
template <int osc>
forcedinline void gatherOwnShapeGroup (OwnShapeLanes& own, const float* const* values, int g, float* bend, float* scan, OwnShapeBits& bits) noexcept
{
    constexpr auto row = oscillatorParameters[static_cast<size_t> (osc)];

    // The shape inputs lie side by side in the values, from scan to distortion, so that four
    // voices' inputs load as four rows and turn into the lanes' columns.
    static_assert (row.bend == row.scan + 1 && row.asymmetry == row.scan + 2 && row.sync == row.scan + 3 && row.fold == row.scan + 4
                   && row.phaseDistortion == row.scan + 5);

    auto& lanes = own.kept->lanes;
    const float* const rows[4] { values[0] + row.scan, values[1] + row.scan, values[2] + row.scan, values[3] + row.scan };

    __m128 scans = _mm_loadu_ps (rows[0]);
    __m128 bends = _mm_loadu_ps (rows[1]);
    __m128 asymmetries = _mm_loadu_ps (rows[2]);
    __m128 syncs = _mm_loadu_ps (rows[3]);
    _MM_TRANSPOSE4_PS (scans, bends, asymmetries, syncs);

    // The fold and the distortion, the last two of each row.
    const auto lastTwo = [] (const float* r) noexcept { return _mm_loadl_pi (_mm_setzero_ps(), reinterpret_cast<const __m64*> (r + 4)); };
    const __m128 firstPair = _mm_unpacklo_ps (lastTwo (rows[0]), lastTwo (rows[1]));  // fold 0, fold 1, distortion 0, distortion 1
    const __m128 secondPair = _mm_unpacklo_ps (lastTwo (rows[2]), lastTwo (rows[3])); // the same for lanes 2 and 3
    const __m128 folds = _mm_movelh_ps (firstPair, secondPair);
    const __m128 distortions = _mm_movehl_ps (secondPair, firstPair);

    _mm_store_ps (scan + g, scans);
    _mm_store_ps (bend + g, bends);
    _mm_store_ps (&lanes.asymmetry[g], asymmetries);
    _mm_store_ps (&lanes.sync[g], syncs);
    _mm_store_ps (&lanes.fold[g], folds);
    _mm_store_ps (&lanes.distortion[g], distortions);

    const unsigned b = warpBits (bends, 0.0f);
    const unsigned a = warpBits (asymmetries, 0.0f);
    const unsigned y = warpBits (syncs, 1.0f);
    const unsigned d = warpBits (distortions, 0.0f);
    bits.bent |= b << g;
    bits.distorted |= d << g;
    bits.shifted |= (a | y) << g;
}

// The shape inputs of the modulator and the carrier of every voice, in one pass over the
// voices. Returns whether every lane of both is warped; no cache or key changes here.
template <int modulator, int carrier>
forcedinline bool gatherOwnShapes (OwnShapeLanes& modulators, OwnShapeLanes& carriers, float (&bend)[2][kMaxVoicesPerMix],
                                   float (&scan)[2][kMaxVoicesPerMix], const MixState* states, int count, OwnShapeBits (&bits)[2]) noexcept
{
    bits[0] = {};
    bits[1] = {};

    for (int g = 0; g < count; g += 4)
    {
        // The lanes up to a whole group hold no warp, as the read's own padding has it.
        const float* values[4];

        for (int k = 0; k < 4; ++k)
            values[k] = g + k < count ? states[g + k].values : kUnwarpedValues.data();

        gatherOwnShapeGroup<modulator> (modulators, values, g, bend[0], scan[0], bits[0]);
        gatherOwnShapeGroup<carrier> (carriers, values, g, bend[1], scan[1], bits[1]);
    }

    const unsigned all = (1u << count) - 1u;

    const auto countMarked = [] (OwnShapeLanes& own, const OwnShapeBits& marked) noexcept
    {
        own.bentCount = markedLanes (marked.bent);
        own.distortedCount = markedLanes (marked.distorted);
        own.shifted = marked.shifted != 0;
    };
    countMarked (modulators, bits[0]);
    countMarked (carriers, bits[1]);

    // Which lanes warp follows from the bits above: compares of their own for it would be
    // taken apart from these by the compiler and run twice.
    const auto warped = [] (const OwnShapeBits& marked) noexcept { return marked.bent | marked.distorted | marked.shifted; };
    return warped (bits[0]) == all && warped (bits[1]) == all;
}

// The bend exponents and read plans of oscillator osc for every voice. A lane whose inputs
// stand keeps what it holds; the others take their band-limit levels from the voices' caches
// and their exponents and plans in vector lanes, on instruction set set.
template <int osc>
forcedinline void takeOwnPlans (OwnShapeLanes& own, const float* bend, const float* scan, unsigned bentBits, unsigned distortedBits, Voice* const* voices,
                                int count, const VoiceMixContext& context, dsp::InstructionSet set) noexcept
{
    auto& kept = *own.kept;
    auto& lanes = kept.lanes;
    static_assert (kMaxVoicesPerMix <= dsp::OwnShapeReads::kLanes, "every voice of a mix keeps its own lane");

    // The lanes compared, and their plans taken, at once.
    constexpr int kCompared = 4;
    constexpr unsigned kComparedBits = (1u << kCompared) - 1u;
    const kest::Bank& bank = osc == kOscA ? *context.bankA : *context.bankB;
    const double rate = context.rate;

    // The read looks lane by lane only while some lanes bend, or distort, and others do not.
    if ((own.bentCount != 0 && own.bentCount != count) || (own.distortedCount != 0 && own.distortedCount != count))
    {
        for (int v = 0; v < count; ++v)
        {
            own.bent[v] = ((bentBits >> v) & 1u) != 0;
            own.distorted[v] = ((distortedBits >> v) & 1u) != 0;
        }
    }

    // What every lane's plan shares: while it stands, each lane compares only its own inputs.
    const auto rateBits = std::bit_cast<std::uint64_t> (rate);

    if (kept.bank != &bank || kept.frameCount != bank.frameCount || kept.rateBits != rateBits)
    {
        kept.bank = &bank;
        kept.frameCount = bank.frameCount;
        kept.rateBits = rateBits;
        kept.held = 0;
    }

    // The voices' frequencies go straight from them to the compare, the lanes past the last
    // voice taking 0; only a lane whose level moved looks at its voice's again, so that they
    // need no room of their own.
    const auto frequencyOf = [voices] (int v) noexcept -> const double& { return osc == kOscA ? voices[v]->frequencyA : voices[v]->frequencyB; };
    static constexpr double kNoFrequency = 0.0;
    const auto laneFrequency = [&] (int v) noexcept { return v < count ? &frequencyOf (v) : &kNoFrequency; };

    // Four lanes compared at once: nearly every lane keeps its level, and many their exponent.
    unsigned bendStands = 0;
    unsigned levelStands = 0;

    for (int g = 0; g < count; g += kCompared)
    {
        bendStands |= sameBits (bend + g, &kept.bendBits[g]) << g;
        const __m128d first = _mm_loadh_pd (_mm_load_sd (laneFrequency (g)), laneFrequency (g + 1));
        const __m128d second = _mm_loadh_pd (_mm_load_sd (laneFrequency (g + 2)), laneFrequency (g + 3));
        levelStands |= (sameWideBits (first, second, &kept.frequencyBits[g]) & sameBits (&lanes.sync[g], &kept.syncBits[g])) << g;
    }

    const unsigned all = (1u << count) - 1u;
    const unsigned held = kept.held & all;

    // A routed bend moves on nearly every sample: a group with a moved lane takes all four
    // exponents anew, in vector lanes, which gives a standing lane the bits it holds. The lanes
    // past the last voice hold no bend.
    const unsigned bendMoved = all & ~(bendStands & held);
    unsigned groupsMoved = 0;

    for (int g = 0; g < count; g += kCompared)
        if (((bendMoved >> g) & kComparedBits) != 0)
            groupsMoved |= 1u << (g / kCompared);

    if (groupsMoved != 0)
    {
        dsp::bentExponentsOn (set, bend, kept.exponent, groupsMoved, kept.bendPowers);

        for (int g = 0; g < count; g += kCompared)
            if (((groupsMoved >> (g / kCompared)) & 1u) != 0)
                std::memcpy (&kept.bendBits[g], bend + g, kCompared * sizeof (float));
    }

    const unsigned levelsMoved = all & ~(levelStands & held);

    for (unsigned moved = levelsMoved; moved != 0; moved &= moved - 1u)
    {
        const int v = std::countr_zero (moved);
        const double frequency = frequencyOf (v);
        kept.level[v] = cachedBandLimitLevel (voices[v]->levelCaches[osc], frequency, lanes.sync[v], rate);
        kept.frequencyBits[v] = std::bit_cast<std::uint64_t> (frequency);
        kept.syncBits[v] = std::bit_cast<std::uint32_t> (lanes.sync[v]);
    }

    // A moving scan moves the plans of most groups: a group takes all four anew, in vector
    // registers, which gives a standing lane what it holds. A held lane's plan was taken at the
    // level it keeps, so its plan stands with its scan unless its level was taken again (a lane
    // not held always takes it again).
    unsigned plansMoved = 0;

    for (int g = 0; g < count; g += kCompared)
    {
        const unsigned planStands = sameBits (scan + g, &kept.scanBits[g]) & ~(levelsMoved >> g);

        if ((~planStands & (all >> g) & kComparedBits) != 0)
            plansMoved |= 1u << (g / kCompared);
    }

    // A full mix's scans mostly move together: where the machine runs AVX2, its eight lanes
    // take their plans at once.
    if (plansMoved != 0 && count == kMaxVoicesPerMix && set == dsp::InstructionSet::avx2)
    {
        static_assert (kMaxVoicesPerMix == 8, "the wide plans fill eight lanes");
        const int lastFrame = std::clamp (bank.frameCount, 1, kest::Bank::kMaxFrames) - 1;
        dsp::read_plan_kernels::takeEightPlansAvx2 (lanes, &bank.levels[0][0][0], lastFrame, scan, kept.level);
        std::memcpy (kept.scanBits, scan, kMaxVoicesPerMix * sizeof (float));
        plansMoved = 0;
    }

    for (; plansMoved != 0; plansMoved &= plansMoved - 1u)
    {
        const int g = kCompared * std::countr_zero (plansMoved);
        takeReadPlanGroup (lanes, g, bank, scan + g, &kept.level[g]);
        std::memcpy (&kept.scanBits[g], scan + g, kCompared * sizeof (float));
    }

    // The read fills the lanes past the last, up to a whole group: theirs no longer hold.
    kept.held = all;
}

// wrapOscillatorPhase for a carrier's phase, which its modulator carries out of the cycle on
// a third of its samples, mostly by less than one cycle either way: there the floor is 1 or
// -1, and the wrap's subtraction takes it without the floor's long steps. phase - 1 is exact
// for a phase from 1 to 2; phase + 1 may round up to 1, which the wrap turns into 0. The sign
// is looked at first, so that a phase on either side of the cycle takes one compare more than
// one inside it, rather than the whole chain of ranges in turn; NaN fails every compare and
// goes to the wrap.
forcedinline double wrapCarrierPhase (double phase) noexcept
{
    if (phase >= 0.0)
    {
        if (phase < 1.0)
            return phase;

        if (phase < 2.0)
            return phase - 1.0;
    }
    else if (phase >= -1.0)
    {
        const double wrapped = phase + 1.0;
        return wrapped < 1.0 ? wrapped : 0.0;
    }

    return dsp::wrapOscillatorPhase (phase);
}

// Oscillator osc's phases of voices 0 to count - 1 into phases, as the modulator reads them:
// each voice's phase plus its extra PM, wrapped. Two voices at a time in double lanes, each sum
// as the scalar one takes it. Nearly always every sum lies inside the cycle, where the wrap
// leaves it: the lanes' compares are anded into one answer for all of them, and only when
// some sum lies outside does every lane take the wrap, which leaves the ones inside as they
// are.
template <int osc>
forcedinline void takeModulatorPhases (double* phases, Voice* const* voices, const MixState* states, int count) noexcept
{
    const auto phaseOf = [] (const Voice& voice) noexcept -> const double* { return osc == kOscA ? &voice.phaseA : &voice.phaseB; };
    const auto extraPmOf = [] (const MixState& s) noexcept -> const float* { return osc == kOscA ? &s.ab->extraPmA : &s.ab->extraPmB; };
    const __m128d zero = _mm_setzero_pd();
    const __m128d one = _mm_set1_pd (1.0);
    __m128d inside = _mm_castsi128_pd (_mm_set1_epi32 (-1));
    int v = 0;

#pragma GCC unroll 4
    for (; v + 1 < count; v += 2)
    {
        const __m128d phase = _mm_loadh_pd (_mm_load_sd (phaseOf (*voices[v])), phaseOf (*voices[v + 1]));
        const __m128 pm = _mm_unpacklo_ps (_mm_load_ss (extraPmOf (states[v])), _mm_load_ss (extraPmOf (states[v + 1])));
        const __m128d sum = _mm_add_pd (phase, _mm_cvtps_pd (pm));
        inside = _mm_and_pd (inside, _mm_and_pd (_mm_cmpge_pd (sum, zero), _mm_cmplt_pd (sum, one)));
        _mm_storeu_pd (phases + v, sum);
    }

    if (v < count)
    {
        phases[v] = dsp::wrapOscillatorPhase (*phaseOf (*voices[v]) + static_cast<double> (*extraPmOf (states[v])));
        count = v;
    }

    if (_mm_movemask_pd (inside) != 3)
    {
        for (int k = 0; k < count; ++k)
            phases[k] = dsp::wrapOscillatorPhase (phases[k]);
    }
}

// Oscillator carrier's phases of voices 0 to count - 1 into phases, as the carrier reads them:
// each voice's phase plus the modulator's output times the PM depth, with the carrier's extra
// PM, wrapped as wrapCarrierPhase wraps it. Two voices at a time in double lanes, each sum as
// the scalar one takes it. The modulator carries a third of the sums out of the cycle, with no
// pattern a branch could learn, so every lane takes the wrap of a sum from -1 to 2 by selects;
// the lanes' compares are anded into one answer for whether every sum lies in that range, and
// only when some sum does not does every lane take the scalar wrap.
template <int carrier>
forcedinline void takeCarrierPhases (double* phases, const float* modulatorOut, Voice* const* voices, const MixState* states, int count) noexcept
{
    const auto phaseOf = [] (const Voice& voice) noexcept -> const double* { return carrier == kOscA ? &voice.phaseA : &voice.phaseB; };
    const auto extraPmOf = [] (const MixState& s) noexcept -> const float* { return carrier == kOscA ? &s.ab->extraPmA : &s.ab->extraPmB; };
    const auto sumOf = [&] (int v) noexcept {
        const MixState& s = states[v];
        return *phaseOf (*voices[v]) + static_cast<double> (modulatorOut[v] * s.values[param::pm] + *extraPmOf (s));
    };
    const __m128d zero = _mm_setzero_pd();
    const __m128d one = _mm_set1_pd (1.0);
    const __m128d minusOne = _mm_set1_pd (-1.0);
    const __m128d two = _mm_set1_pd (2.0);
    __m128d inRange = _mm_castsi128_pd (_mm_set1_epi32 (-1));
    int v = 0;

#pragma GCC unroll 4
    for (; v + 1 < count; v += 2)
    {
        const __m128 m = _mm_loadl_pi (_mm_setzero_ps(), reinterpret_cast<const __m64*> (modulatorOut + v));
        const __m128 depth = _mm_unpacklo_ps (_mm_load_ss (&states[v].values[param::pm]), _mm_load_ss (&states[v + 1].values[param::pm]));
        const __m128 extra = _mm_unpacklo_ps (_mm_load_ss (extraPmOf (states[v])), _mm_load_ss (extraPmOf (states[v + 1])));
        const __m128d phase = _mm_loadh_pd (_mm_load_sd (phaseOf (*voices[v])), phaseOf (*voices[v + 1]));
        const __m128d sum = _mm_add_pd (phase, _mm_cvtps_pd (_mm_add_ps (_mm_mul_ps (m, depth), extra)));
        inRange = _mm_and_pd (inRange, _mm_and_pd (_mm_cmpge_pd (sum, minusOne), _mm_cmplt_pd (sum, two)));

        // Below the cycle the sum takes one cycle more, which may round up to 1 and then wraps
        // to 0; from 1 on, one less, which is exact below 2.
        const __m128d raised = _mm_add_pd (sum, one);
        const __m128d raisedWrapped = _mm_andnot_pd (_mm_cmpge_pd (raised, one), raised);
        const __m128d above = _mm_cmpge_pd (sum, one);
        const __m128d fromOne = _mm_or_pd (_mm_and_pd (above, _mm_sub_pd (sum, one)), _mm_andnot_pd (above, sum));
        const __m128d below = _mm_cmplt_pd (sum, zero);
        _mm_storeu_pd (phases + v, _mm_or_pd (_mm_and_pd (below, raisedWrapped), _mm_andnot_pd (below, fromOne)));
    }

    if (v < count)
    {
        phases[v] = wrapCarrierPhase (sumOf (v));
        count = v;
    }

    if (_mm_movemask_pd (inRange) != 3)
    {
        for (int k = 0; k < count; ++k)
            phases[k] = wrapCarrierPhase (sumOf (k));
    }
}

// What oscillator carrier's phases of a full mix come from, for the carrier's call that takes
// them in registers. Taken before the modulator's read, so that the call's wide loads find them
// in the cache rather than waiting on the stores of single lanes.
template <int carrier>
forcedinline void takeCarrierPhaseSources (dsp::warped_read_kernels::CarrierPhaseSources& sources, Voice* const* voices, const MixState* states) noexcept
{
    static_assert (kMaxVoicesPerMix == dsp::warped_read_kernels::kWideEntryLanes, "a full mix fills the carrier's lanes");

    for (int v = 0; v < kMaxVoicesPerMix; ++v)
    {
        sources.phase[v] = carrier == kOscA ? voices[v]->phaseA : voices[v]->phaseB;
        sources.depth[v] = states[v].values[param::pm];
        sources.extra[v] = carrier == kOscA ? states[v].ab->extraPmA : states[v].ab->extraPmB;
    }
}

// body (v) for voices 0 to count - 1 in turn; a full mix's loop unrolled for its fixed count,
// whose steps and checks would otherwise cost a third of a short body.
template <int fixedCount, typename Body>
forcedinline void forEachMixVoice (int count, Body&& body) noexcept
{
    if constexpr (fixedCount != 0)
    {
#pragma GCC unroll 8
        for (int v = 0; v < fixedCount; ++v)
            body (v);
    }
    else
    {
        for (int v = 0; v < count; ++v)
            body (v);
    }
}

// What the own-shape stage of one mix hands from each of its steps to the next, but the rows
// the kernels read (OwnShapeRows): kept apart from those, whose addresses go to calls out of
// line, so that the compiler may hold these in registers across the calls rather than load
// them again after each, on the chain from the modulator's read to the carrier's.
struct OwnShapeStage
{
    OwnShapeLanes modulators;
    OwnShapeLanes carriers;
    OwnShapeBits bits[2];

    // A full mix's carrier may take its phases in its read's call, where every stage of its
    // lanes takes all of them or none.
    bool carrierInOneCall;
};

// The own-shape stage's rows that its kernels read: the bends and scans of the modulator (0)
// and the carrier (1), and what the carrier's one call takes its phases from.
struct OwnShapeRows
{
    alignas (16) float bend[2][kMaxVoicesPerMix];
    alignas (16) float scan[2][kMaxVoicesPerMix];
    alignas (32) dsp::warped_read_kernels::CarrierPhaseSources carrierSources;
};

// Every voice's plans of an oscillator lie in its one bank.
forcedinline const float* lastStridedFromOf (const VoiceMixContext& context, int osc) noexcept
{
    return lastTableReadAtStrides (osc == kOscA ? *context.bankA : *context.bankB);
}

// The own-shape stage up to the modulator's read: the shape inputs of both oscillators, the
// modulator's exponents and plans, and its phases. Returns false, having rendered nothing, when
// some shape has no warp.
template <int modulator, int carrier, int fixedCount>
forcedinline bool prepareOwnShapes (OwnShapeStage& stage, OwnShapeRows& rows, Voice* const* voices, const MixState* states, int count, const VoiceMixContext& context,
                                    dsp::OwnShapeReads* reads, dsp::InstructionSet set) noexcept
{
    stage.modulators.kept = &reads[modulator];
    stage.carriers.kept = &reads[carrier];

    if (! gatherOwnShapes<modulator, carrier> (stage.modulators, stage.carriers, rows.bend, rows.scan, states, count, stage.bits))
        return false;

    takeOwnPlans<modulator> (stage.modulators, rows.bend[0], rows.scan[0], stage.bits[0].bent, stage.bits[0].distorted, voices, count, context, set);

    stage.carrierInOneCall = fixedCount == kMaxVoicesPerMix && takesEightStagesInOneCall (set, count, stage.carriers.bentCount, stage.carriers.distortedCount);

    if (stage.carrierInOneCall)
        takeCarrierPhaseSources<carrier> (rows.carrierSources, voices, states);

    takeModulatorPhases<modulator> (stage.modulators.kept->lanes.phase, voices, states, count);
    return true;
}

// The steps an oscillator's own-shape lanes take, for the call that takes all of them.
forcedinline dsp::warped_read_kernels::EightStages eightStagesOf (const OwnShapeLanes& own) noexcept
{
    return { own.bentCount != 0, own.shifted, own.distortedCount != 0 };
}

// Every step of an oscillator's own-shape lanes: in one call where each step takes all of
// them or none.
forcedinline void renderOwnLanes (const OwnShapeLanes& own, int count, const float* lastStridedFrom, dsp::InstructionSet set) noexcept
{
    renderWarpedLanesOn (set, own.kept->lanes, own.kept->exponent, own.bent, own.distorted, count, own.bentCount, own.distortedCount, own.shifted,
                         lastStridedFrom);
}

// The carrier's exponents and plans need nothing the modulator gives: taken behind its read,
// the modulator's chain starts without waiting for them, and they run beside its latest steps,
// which the carrier's phases wait on.
template <int carrier>
forcedinline void takeCarrierPlans (OwnShapeStage& stage, const OwnShapeRows& rows, Voice* const* voices, int count, const VoiceMixContext& context, dsp::InstructionSet set) noexcept
{
    takeOwnPlans<carrier> (stage.carriers, rows.bend[1], rows.scan[1], stage.bits[1].bent, stage.bits[1].distorted, voices, count, context, set);
}

// The carrier's lanes for sums its one call does not wrap: each phase wrapped one by one, then
// every step.
template <int carrier>
forcedinline void renderCarriersWrappedOneByOne (OwnShapeStage& stage, Voice* const* voices, const MixState* states, int count,
                                                 const VoiceMixContext& context, dsp::InstructionSet set) noexcept
{
    takeCarrierPhases<carrier> (stage.carriers.kept->lanes.phase, stage.modulators.kept->lanes.out, voices, states, count);
    renderOwnLanes (stage.carriers, count, lastStridedFromOf (context, carrier), set);
}

// The carrier's lanes: in the one call that takes their phases from the modulator's output in
// registers where it may, else wrapped one by one.
template <int carrier>
forcedinline void renderOwnCarriers (OwnShapeStage& stage, const OwnShapeRows& rows, Voice* const* voices, const MixState* states, int count, const VoiceMixContext& context,
                                     dsp::InstructionSet set) noexcept
{
    const dsp::warped_read_kernels::EightStages stages = eightStagesOf (stage.carriers);

    if (! stage.carrierInOneCall
        || ! dsp::warped_read_kernels::renderCarrierEightAvx2 (stage.carriers.kept->lanes, stage.modulators.kept->lanes.out, rows.carrierSources,
                                                               stage.carriers.kept->exponent, stages, lastStridedFromOf (context, carrier)))
        renderCarriersWrappedOneByOne<carrier> (stage, voices, states, count, context, set);
}

// An oscillator's outputs of every voice from its lanes into the voices' states.
template <int fixedCount>
forcedinline void takeOwnOutputs (MixState* states, int count, int osc, const OwnShapeLanes& own) noexcept
{
    const float* const out = own.kept->lanes.out;
    forEachMixVoice<fixedCount> (count, [&] (int v) noexcept { (osc == kOscA ? states[v].a : states[v].b) = out[v]; });
}

// renderModulatorsAndCarriers while every voice builds its own shapes of A and B and every one
// of them is warped: oscillator modulator of every voice, then carrier, each read in lanes
// filled straight from the values. Returns false, having rendered nothing, when some shape has
// no warp. fixedCount: the voice count where the caller knows it (a full mix), so that the
// loops over the voices unroll and drop their count checks; 0 takes voiceCount. set, which the
// mix looked at once, serves both oscillators' exponents, plans and reads. outputsInRows: the
// mix end takes A's and B's outputs from the lanes' rows, so the voices' states need no copy.
template <int modulator, int carrier, int fixedCount>
bool renderOwnShapeStagesIn (Voice* const* voices, MixState* states, int voiceCount, const VoiceMixContext& context, dsp::OwnShapeReads* reads,
                             dsp::InstructionSet set, bool outputsInRows) noexcept
{
    const int count = fixedCount != 0 ? fixedCount : voiceCount;
    OwnShapeStage stage;
    OwnShapeRows rows;

    if (! prepareOwnShapes<modulator, carrier, fixedCount> (stage, rows, voices, states, count, context, reads, set))
        return false;

    renderOwnLanes (stage.modulators, count, lastStridedFromOf (context, modulator), set);
    takeCarrierPlans<carrier> (stage, rows, voices, count, context, set);

    if (! outputsInRows)
        takeOwnOutputs<fixedCount> (states, count, modulator, stage.modulators);

    renderOwnCarriers<carrier> (stage, rows, voices, states, count, context, set);

    if (! outputsInRows)
        takeOwnOutputs<0> (states, count, carrier, stage.carriers);

    return true;
}

// The same for voices that all take one direction of the A/B interaction; false for any other.
bool renderOwnShapeStagesWith (Voice* const* voices, MixState* states, int count, const VoiceMixContext& context, dsp::OwnShapeReads* reads,
                               dsp::InstructionSet set, bool outputsInRows) noexcept
{
    // A heavy sound plays full mixes: they take the function unrolled for that count, and
    // their directions are counted without a loop.
    const bool full = count == kMaxVoicesPerMix;
    int bModulatingA = 0;

    if (full)
    {
        for (int v = 0; v < kMaxVoicesPerMix; ++v)
            bModulatingA += states[v].ab->bModulatesA ? 1 : 0;
    }
    else
    {
        for (int v = 0; v < count; ++v)
            bModulatingA += states[v].ab->bModulatesA ? 1 : 0;
    }

    if (bModulatingA == count)
        return full ? renderOwnShapeStagesIn<kOscB, kOscA, kMaxVoicesPerMix> (voices, states, count, context, reads, set, outputsInRows)
                    : renderOwnShapeStagesIn<kOscB, kOscA, 0> (voices, states, count, context, reads, set, outputsInRows);

    if (bModulatingA == 0)
        return full ? renderOwnShapeStagesIn<kOscA, kOscB, kMaxVoicesPerMix> (voices, states, count, context, reads, set, outputsInRows)
                    : renderOwnShapeStagesIn<kOscA, kOscB, 0> (voices, states, count, context, reads, set, outputsInRows);

    return false;
}

// Without the engine's lanes, the reads are filled afresh. Out of line, so that their room
// stays off the frame of the engine's mixes.
[[gnu::noinline]] bool renderOwnShapeStagesAfresh (Voice* const* voices, MixState* states, int count, const VoiceMixContext& context,
                                                   dsp::InstructionSet set) noexcept
{
    dsp::OwnShapeReads reads[2] {};
    return renderOwnShapeStagesWith (voices, states, count, context, reads, set, false);
}

// Whether the mix end takes A's and B's outputs of count voices from the engine's own-shape
// rows, a whole row at a time, rather than from the voices' states.
constexpr bool ownOutputsTakenFromRows (int count) noexcept
{
    return count == dsp::MixEndLanes::kLanes;
}

bool renderOwnShapeStages (Voice* const* voices, MixState* states, int count, const VoiceMixContext& context, dsp::InstructionSet set) noexcept
{
    if (context.lanes == nullptr)
        return renderOwnShapeStagesAfresh (voices, states, count, context, set);

    return renderOwnShapeStagesWith (voices, states, count, context, context.lanes->ownShapeReads, set, ownOutputsTakenFromRows (count));
}

// renderModulatorsAndCarriers but for the own-shape lanes, which have rendered nothing. Kept
// out of line: its frame, large, would otherwise be paid by the lanes' renders too.
[[gnu::noinline]] void renderStagedModulatorsAndCarriers (Voice* const* voices, MixState* states, int count, const VoiceMixContext& context,
                                                          dsp::InstructionSet set) noexcept
{
    if (abShapesOwn (context))
    {
        for (int v = 0; v < count; ++v)
        {
            MixState& s = states[v];
            s.prepared.shapeA = &shapeOf (*voices[v], s.values, context, kOscA, s.ownShapeA);
            s.prepared.shapeB = &shapeOf (*voices[v], s.values, context, kOscB, s.ownShapeB);
        }
    }

    // While A and B play the render's shapes, one look at them answers for every voice.
    constexpr std::uint32_t abShapes = (1u << kOscA) | (1u << kOscB);
    const bool abShapesShared = context.shapes != nullptr && (context.routedShapes & abShapes) == 0;
    bool warped = abShapesShared && (context.shapes[kOscA].warped || context.shapes[kOscB].warped);

    for (int v = 0; v < count && ! warped && ! abShapesShared; ++v)
        warped = states[v].ab->shapeA->warped || states[v].ab->shapeB->warped;

    // Without a warp there is nothing to take in vector lanes: each oscillator is a plain read,
    // taken at once rather than gathered for the grouped render.
    if (! warped)
    {
        for (int v = 0; v < count; ++v)
        {
            MixState& s = states[v];

            if (s.ab->bModulatesA)
                s.b = renderUnwarpedOscillator (readB (*voices[v], s, context, static_cast<double> (s.ab->extraPmB)), context.rate);
            else
                s.a = renderUnwarpedOscillator (readA (*voices[v], s, context, static_cast<double> (s.ab->extraPmA)), context.rate);
        }

        for (int v = 0; v < count; ++v)
        {
            MixState& s = states[v];
            const float pm = s.values[param::pm];

            if (s.ab->bModulatesA)
                s.a = renderUnwarpedOscillator (readA (*voices[v], s, context, static_cast<double> (s.b * pm + s.ab->extraPmA)), context.rate);
            else
                s.b = renderUnwarpedOscillator (readB (*voices[v], s, context, static_cast<double> (s.a * pm + s.ab->extraPmB)), context.rate);
        }

        return;
    }

    OscillatorRead reads[kMaxVoicesPerMix];
    float outputs[kMaxVoicesPerMix];

    for (int v = 0; v < count; ++v)
    {
        const MixState& s = states[v];
        reads[v] = s.ab->bModulatesA ? readB (*voices[v], s, context, static_cast<double> (s.ab->extraPmB))
                                     : readA (*voices[v], s, context, static_cast<double> (s.ab->extraPmA));
    }

    renderOscillatorsOn (set, reads, count, context.rate, outputs);

    for (int v = 0; v < count; ++v)
    {
        MixState& s = states[v];
        (s.ab->bModulatesA ? s.b : s.a) = outputs[v];

        const float pm = s.values[param::pm];
        reads[v] = s.ab->bModulatesA ? readA (*voices[v], s, context, static_cast<double> (s.b * pm + s.ab->extraPmA))
                                     : readB (*voices[v], s, context, static_cast<double> (s.a * pm + s.ab->extraPmB));
    }

    renderOscillatorsOn (set, reads, count, context.rate, outputs);

    for (int v = 0; v < count; ++v)
    {
        MixState& s = states[v];
        (s.ab->bModulatesA ? s.a : s.b) = outputs[v];
    }
}

// The modulators of every voice side by side, each modulated only by its extra source; then
// the carriers, which take their modulator's output. Returns the engine's own-shape reads when
// their lanes rendered A and B, whose output rows then hold every voice's in order; else null.
forcedinline const dsp::OwnShapeReads* renderModulatorsAndCarriers (Voice* const* voices, MixState* states, int count, const VoiceMixContext& context,
                                                                    dsp::InstructionSet set) noexcept
{
    if (abShapesOwn (context) && renderOwnShapeStages (voices, states, count, context, set))
        return context.lanes != nullptr ? context.lanes->ownShapeReads : nullptr;

    renderStagedModulatorsAndCarriers (voices, states, count, context, set);
    return nullptr;
}

// What the last stage of a voice's mix reads from its values, taken once for all the voices
// that share them.
struct MixLevels
{
    float fm;
    float noise;
    float sub;
    float levelA;
    float levelB;
    float ring;
};

forcedinline MixLevels mixLevelsOf (const float* values) noexcept
{
    return { values[param::fm],
             values[param::noise],
             values[param::sub],
             values[oscillatorParameters[kOscA].level],
             values[oscillatorParameters[kOscB].level],
             values[param::ring] };
}

// The factor of the carrier's phase increment. Without FM the modulator's term is a zero,
// since its output and cycle mean are always finite, and 1 + 0 + extra is 1 + extra.
forcedinline float fmFactor (float modulator, float mean, float fm, float extraFm) noexcept
{
    return juce::exactlyEqual (fm, 0.0f) ? 1.0f + extraFm : (modulator - mean) * fm + 1.0f + extraFm;
}

// The phases move on, then noise and sub join the A/B mix. The carrier's FM term uses the
// mean of the modulator's last completed cycle, read before this sample adds to it. subSine is
// sin(2 pi subPhase) at the sub's phase before it moves, read only while the sub sounds.
// plainIncrements: the caller knows every FM factor is exactly 1 (no FM and no extra FM).
template <bool plainIncrements = false>
forcedinline float finishMix (Voice& voice, const MixState& s, const MixLevels& levels, const VoiceMixContext& context, double subSine, std::uint32_t& noiseState) noexcept
{
    const double rate = context.rate;
    const float a = s.a;
    const float b = s.b;

    // An FM factor of exactly 1 leaves the plain increment, frequency / rate, which the voice
    // keeps: 1 x f / rate is f / rate to the bit.
    const auto incrementA = [&] (float factor) noexcept
    {
        return plainIncrements || juce::exactlyEqual (factor, 1.0f) ? voice.incrementA : factor * voice.frequencyA / rate;
    };
    const auto incrementB = [&] (float factor) noexcept
    {
        return plainIncrements || juce::exactlyEqual (factor, 1.0f) ? voice.incrementB : factor * voice.frequencyB / rate;
    };

    if (s.ab->bModulatesA)
    {
        voice.phaseA = dsp::wrapOscillatorPhase (voice.phaseA + incrementA (fmFactor (b, voice.fmDcMean, levels.fm, s.ab->extraFmA)));
        voice.phaseB = advanceWithCycleMean (voice.phaseB, incrementB (1.0f + s.ab->extraFmB), b,
                                             voice.fmDcSum, voice.fmDcCount, voice.fmDcMean);
    }
    else
    {
        const float previousMean = voice.fmDcMean;
        voice.phaseA = advanceWithCycleMean (voice.phaseA, incrementA (1.0f + s.ab->extraFmA), a,
                                             voice.fmDcSum, voice.fmDcCount, voice.fmDcMean);
        voice.phaseB = dsp::wrapOscillatorPhase (voice.phaseB + incrementB (fmFactor (a, previousMean, levels.fm, s.ab->extraFmB)));
    }

    // The generator steps for every voice. With the noise off its value is not taken: the
    // zero it would give, of either sign, changes no bit of the sum below, whose last term is
    // never -0.
    noiseState = dsp::xorshift32 (noiseState);
    const float noise = juce::exactlyEqual (levels.noise, 0.0f) ? 0.0f : dsp::bipolarFromState (noiseState) * levels.noise;

    float sub = 0.0f;

    if (! juce::exactlyEqual (levels.sub, 0.0f))
        sub = static_cast<float> (subSine) * levels.sub;

    voice.subPhase = dsp::wrapOscillatorPhase (voice.subPhase + voice.subIncrement);

    const float levelMix = levels.levelA * a + levels.levelB * b;

    // Without ring the product would only add a zero, whose sign the sum below settles.
    const float ab = juce::exactlyEqual (levels.ring, 0.0f)
                       ? levelMix
                       : levels.ring * (a * b * (s.ab->bModulatesA ? levels.levelA : levels.levelB)) + (1.0f - levels.ring) * levelMix;

    return ab + sub + noise + s.ab->extraSum;
}

// Fewer voices than this end their mixes one by one: a group of lanes would cost them more
// than it saves.
constexpr int kMinEndLaneVoices = 3;

// The lanes load and store a voice's running state and frequencies in its record, as blocks.
using EndLanes = dsp::MixEndLanes;
constexpr auto kRunningOffset = offsetof (Voice, phaseA);
constexpr auto kFrequenciesOffset = offsetof (Voice, frequencyA);
static_assert (offsetof (Voice, phaseB) == kRunningOffset + EndLanes::kPhaseB * sizeof (double));
static_assert (offsetof (Voice, subPhase) == kRunningOffset + EndLanes::kSubPhase * sizeof (double));
static_assert (offsetof (Voice, fmDcSum) == kRunningOffset + EndLanes::kCycleSum * sizeof (double));
static_assert (offsetof (Voice, fmDcCount) == kRunningOffset + EndLanes::kRunningDoubles * sizeof (double));
static_assert (offsetof (Voice, fmDcMean) == offsetof (Voice, fmDcCount) + sizeof (std::int32_t));
static_assert (kRunningOffset - kFrequenciesOffset == -EndLanes::kFrequencyBlock * sizeof (double));
static_assert (offsetof (Voice, frequencyB) == kFrequenciesOffset + EndLanes::kFrequencyB * sizeof (double));
static_assert (offsetof (Voice, subIncrement) == kFrequenciesOffset + EndLanes::kSubIncrement * sizeof (double));

// A full mix's places of its voices' running blocks in the lanes, two voices to a register:
// each is the voice's record moved on to its phase A, as &voice.phaseA gives it, without a
// load, an add and a store for each voice.
forcedinline void takeFullMixRunningBlocks (Voice* const* voices, EndLanes& lanes) noexcept
{
    static_assert (sizeof (Voice*) == sizeof (std::int64_t) && sizeof (double*) == sizeof (std::int64_t), "two places to a register");
    const __m128i offset = _mm_set1_epi64x (static_cast<std::int64_t> (kRunningOffset));

#pragma GCC unroll 4
    for (int v = 0; v < EndLanes::kLanes; v += 2)
    {
        const __m128i records = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (voices + v));
        _mm_storeu_si128 (reinterpret_cast<__m128i*> (lanes.running + v), _mm_add_epi64 (records, offset));
    }
}

// finishMix for every voice at once in the mix end's lanes, the noise stepping once per voice
// in voice order, when the voices share the direction of the A/B interaction (nearly always:
// it is a switch). Returns false, having changed nothing, when they do not. With
// extraRowsTaken the extra oscillators' FM terms and sums are in the lanes already.
// Given ownOutputs (the own-shape lanes' reads, which rendered A and B of these voices in
// order), a full mix takes A's and B's outputs from their rows, a whole row at a time. The
// lanes run on instruction set set.
template <bool extraRowsTaken>
bool finishMixesInLanes (Voice* const* voices, const MixState* states, int count, const VoiceMixContext& context, EndLanes& lanes,
                         const dsp::OwnShapeReads* ownOutputs, dsp::InstructionSet set, std::uint32_t& noiseState, float* out) noexcept
{
    constexpr int kGroup = EndLanes::kGroup;
    const bool bModulatesA = states[0].ab->bModulatesA;

    if (! context.mixValuesShared)
    {
        for (int v = 1; v < count; ++v)
            if (states[v].ab->bModulatesA != bModulatesA)
                return false;
    }

    // What each voice derived; the lanes step the generator for every voice, as finishMix does.
    // A voice's place and outputs are taken here unless a full mix takes them as whole rows.
    const auto takeVoice = [&]<bool placeAndOutputs> (int v) noexcept
    {
        const MixState& s = states[v];

        if constexpr (placeAndOutputs)
        {
            lanes.running[v] = &voices[v]->phaseA;
            lanes.output[kOscA][v] = s.a;
            lanes.output[kOscB][v] = s.b;
        }

        if constexpr (! extraRowsTaken)
        {
            const PreparedAB& ab = *s.ab;
            lanes.extraFm[kOscA][v] = ab.extraFmA;
            lanes.extraFm[kOscB][v] = ab.extraFmB;
            lanes.extraSum[v] = ab.extraSum;
        }
    };

    // The own-shape lanes left these voices' outputs in their rows alone.
    static_assert (kMinEndLaneVoices <= EndLanes::kLanes, "a mix whose outputs stay in the rows ends in the lanes");

    if (ownOutputs != nullptr && ownOutputsTakenFromRows (count))
    {
        static_assert (sizeof (ownOutputs[kOscA].lanes.out) >= sizeof (lanes.output[kOscA]));
        std::memcpy (lanes.output[kOscA], ownOutputs[kOscA].lanes.out, sizeof (lanes.output[kOscA]));
        std::memcpy (lanes.output[kOscB], ownOutputs[kOscB].lanes.out, sizeof (lanes.output[kOscB]));
        takeFullMixRunningBlocks (voices, lanes);
        forEachMixVoice<EndLanes::kLanes> (count, [&] (int v) noexcept { takeVoice.template operator()<false> (v); });
    }
    else
    {
        for (int v = 0; v < count; ++v)
            takeVoice.template operator()<true> (v);
    }

    const bool levelsShared = context.mixValuesShared;

    if (levelsShared)
    {
        // Every voice takes its levels from the same values: the lanes take each once.
        const float* shared = states[0].values;
        lanes.shared.level[kOscA] = shared[oscillatorParameters[kOscA].level];
        lanes.shared.level[kOscB] = shared[oscillatorParameters[kOscB].level];
        lanes.shared.fm = shared[param::fm];
        lanes.shared.ring = shared[param::ring];
        lanes.shared.sub = shared[param::sub];
        lanes.shared.noiseLevel = shared[param::noise];
    }
    else
    {
        for (int v = 0; v < count; ++v)
        {
            const float* values = states[v].values;
            lanes.level[kOscA][v] = values[oscillatorParameters[kOscA].level];
            lanes.level[kOscB][v] = values[oscillatorParameters[kOscB].level];
            lanes.fm[v] = values[param::fm];
            lanes.ring[v] = values[param::ring];
            lanes.sub[v] = values[param::sub];
            lanes.noiseLevel[v] = values[param::noise];
        }
    }

    // The lanes past the voices, up to a whole group, repeat the first voice on blocks of their
    // own.
    for (int v = count; v % kGroup != 0; ++v)
    {
        double* const spare = lanes.spareBlocks[v % kGroup];
        std::memcpy (spare, lanes.running[0] + EndLanes::kFrequencyBlock, sizeof (lanes.spareBlocks[0]));
        lanes.running[v] = spare - EndLanes::kFrequencyBlock;
        lanes.output[kOscA][v] = lanes.output[kOscA][0];
        lanes.output[kOscB][v] = lanes.output[kOscB][0];
        lanes.extraFm[kOscA][v] = lanes.extraFm[kOscA][0];
        lanes.extraFm[kOscB][v] = lanes.extraFm[kOscB][0];
        lanes.extraSum[v] = lanes.extraSum[0];

        if (! levelsShared)
        {
            lanes.level[kOscA][v] = lanes.level[kOscA][0];
            lanes.level[kOscB][v] = lanes.level[kOscB][0];
            lanes.fm[v] = lanes.fm[0];
            lanes.ring[v] = lanes.ring[0];
            lanes.sub[v] = lanes.sub[0];
            lanes.noiseLevel[v] = lanes.noiseLevel[0];
        }
    }

    dsp::finishMixLanesOn (set, lanes, context.rate, bModulatesA, levelsShared, count, noiseState);

    // A whole row is copied as one block; a variable count would cost a library call.
    if (count == EndLanes::kLanes)
    {
        std::memcpy (out, lanes.out, sizeof (lanes.out));
    }
    else
    {
        for (int v = 0; v < count; ++v)
            out[v] = lanes.out[v];
    }

    return true;
}

// Which of a full mix's subs are silent, one bit per voice: the levels go to two rows of four
// and are compared at once. A NaN level sounds, as it fails the comparison.
forcedinline unsigned silentSubsOfFullMix (const float* const* values) noexcept
{
    static_assert (kMaxVoicesPerMix == 8, "a full mix fills two rows of four");
    const auto row = [values] (int g) noexcept
    {
        return _mm_setr_ps (values[g][param::sub], values[g + 1][param::sub], values[g + 2][param::sub], values[g + 3][param::sub]);
    };
    const __m128 zero = _mm_setzero_ps();
    const auto low = static_cast<unsigned> (_mm_movemask_ps (_mm_cmpeq_ps (row (0), zero)));
    const auto high = static_cast<unsigned> (_mm_movemask_ps (_mm_cmpeq_ps (row (4), zero)));
    return low | (high << 4);
}

// The sub sines of the voices whose sub sounds, side by side in vector lanes, at the phases
// they stand on before finishMix moves them; 0 for the others. The voices mostly play one
// sound, so the subs of all or none of them sound: then the phases go to the lanes as they
// come, or nothing does. A full mix, the heavy sound's, is walked without a loop. The sines are
// taken on instruction set set. levelShared: every voice's sub level is the first voice's.
void subSinesOf (Voice* const* voices, const float* const* values, int count, bool levelShared, double* subSines, dsp::InstructionSet set) noexcept
{
    unsigned silent = 0;

    if (levelShared)
    {
        // One level serves every voice: their subs all sound, or none does.
        silent = juce::exactlyEqual (values[0][param::sub], 0.0f) ? (1u << count) - 1u : 0u;

        if (count == kMaxVoicesPerMix)
        {
            for (int v = 0; v < kMaxVoicesPerMix; ++v)
                subSines[v] = voices[v]->subPhase;
        }
        else
        {
            for (int v = 0; v < count; ++v)
                subSines[v] = voices[v]->subPhase;
        }
    }
    else if (count == kMaxVoicesPerMix)
    {
        silent = silentSubsOfFullMix (values);

        for (int v = 0; v < kMaxVoicesPerMix; ++v)
            subSines[v] = voices[v]->subPhase;
    }
    else
    {
        for (int v = 0; v < count; ++v)
        {
            silent |= juce::exactlyEqual (values[v][param::sub], 0.0f) ? 1u << v : 0u;
            subSines[v] = voices[v]->subPhase;
        }
    }

    if (silent == 0)
    {
        dsp::sinTwoPiLanesOn (set, subSines, subSines, count);
        return;
    }

    if (silent == (1u << count) - 1u)
    {
        std::memset (subSines, 0, static_cast<size_t> (count) * sizeof (double));
        return;
    }

    int subbed[kMaxVoicesPerMix];
    double lanes[kMaxVoicesPerMix];
    int subCount = 0;

    for (int v = 0; v < count; ++v)
    {
        if (((silent >> v) & 1u) == 0)
        {
            subbed[subCount] = v;
            lanes[subCount] = subSines[v];
            ++subCount;
        }

        subSines[v] = 0.0;
    }

    if (subCount > 0)
    {
        dsp::sinTwoPiLanesOn (set, lanes, lanes, subCount);

        for (int k = 0; k < subCount; ++k)
            subSines[subbed[k]] = lanes[k];
    }
}

// Whether every voice plays the same values while A and B play the render's unwarped shapes
// and the extra stage rests: then all a voice's mix shares with the others is taken once.
bool mixesArePlain (const float* const* values, int count, const VoiceMixContext& context) noexcept
{
    constexpr std::uint32_t abShapes = (1u << kOscA) | (1u << kOscB);

    if (context.extraStageRuns || context.shapes == nullptr || (context.routedShapes & abShapes) != 0
        || context.shapes[kOscA].warped || context.shapes[kOscB].warped)
        return false;

    return std::all_of (values + 1, values + count, [&] (const float* v) { return v == values[0]; });
}

// The voices' mixes for renderPlainVoiceMixes, each stage for every voice before the next
// stage starts, so that the voices' independent arithmetic overlaps.
template <bool plainIncrements>
void renderPlainVoices (Voice* const* voices, const float* pitchBends, int count, const VoiceMixContext& context, MixState& shared,
                        const MixLevels& levels, const double* subSines, std::uint32_t& noiseState, float* out) noexcept
{
    const PreparedAB& ab = *shared.ab;
    const double rate = context.rate;
    const float pm = shared.values[param::pm];
    const float foldA = ab.shapeA->fold;
    const float foldB = ab.shapeB->fold;

    // A settled voice takes its read plans as they are; any other takes its glide and
    // frequencies and checks what its plans come from.
    bool settled[kMaxVoicesPerMix];
    const FrequencySources sources = frequencySources (shared.values, rate);

    for (int v = 0; v < count; ++v)
    {
        settled[v] = context.settled && voices[v]->glideSamplesLeft <= 0;

        if (! settled[v])
        {
            stepGlide (*voices[v]);
            updateFrequencies (*voices[v], pitchBends[v], sources);
        }
    }

    const auto plainA = [&] (int v, double offset) noexcept
    {
        Voice& voice = *voices[v];

        if (settled[v])
            return dsp::wavefold (readWithPlanInCycle (voice.shapeCaches[kOscA].plan, dsp::wrapOscillatorPhase (voice.phaseA + offset)), foldA);

        return renderUnwarpedOscillator (readA (voice, shared, context, offset), rate);
    };
    const auto plainB = [&] (int v, double offset) noexcept
    {
        Voice& voice = *voices[v];

        if (settled[v])
            return dsp::wavefold (readWithPlanInCycle (voice.shapeCaches[kOscB].plan, dsp::wrapOscillatorPhase (voice.phaseB + offset)), foldB);

        return renderUnwarpedOscillator (readB (voice, shared, context, offset), rate);
    };

    float a[kMaxVoicesPerMix];
    float b[kMaxVoicesPerMix];

    if (ab.bModulatesA)
    {
        for (int v = 0; v < count; ++v)
            b[v] = plainB (v, static_cast<double> (ab.extraPmB));

        for (int v = 0; v < count; ++v)
            a[v] = plainA (v, static_cast<double> (b[v] * pm + ab.extraPmA));
    }
    else
    {
        for (int v = 0; v < count; ++v)
            a[v] = plainA (v, static_cast<double> (ab.extraPmA));

        for (int v = 0; v < count; ++v)
            b[v] = plainB (v, static_cast<double> (a[v] * pm + ab.extraPmB));
    }

    for (int v = 0; v < count; ++v)
    {
        shared.a = a[v];
        shared.b = b[v];
        out[v] = finishMix<plainIncrements> (*voices[v], shared, levels, context, subSines[v], noiseState);
    }
}

// Lane osc of voice v takes the plan the voice holds, as offsets from its bank's first level
// sample. A read whose weight is exactly 0 names frame A's lower table instead of its own.
void fillPlanLane (dsp::PlainMixLanes& lanes, int osc, int v, const WavetableReadPlan& plan, const kest::Bank& bank) noexcept
{
    const float* const base = &bank.levels[0][0][0];
    const auto offset = [base] (const float* table) noexcept { return static_cast<std::int32_t> (table - base); };
    const bool singleFrame = juce::exactlyEqual (plan.u, 0.0f);
    const bool singleLevel = juce::exactlyEqual (plan.w, 0.0f);
    const std::int32_t lowerA = offset (plan.lowerA);

    lanes.tables[osc][0][v] = lowerA;
    lanes.tables[osc][1][v] = singleFrame ? lowerA : offset (plan.lowerB);
    lanes.tables[osc][2][v] = singleLevel ? lowerA : offset (plan.upperA);
    lanes.tables[osc][3][v] = singleFrame || singleLevel ? lowerA : offset (plan.upperB);
    lanes.frameWeight[osc][v] = plan.u;
    lanes.levelWeight[osc][v] = plan.w;
    lanes.singleFrame[osc] = lanes.singleFrame[osc] && singleFrame;
    lanes.singleLevel[osc] = lanes.singleLevel[osc] && singleLevel;
}

// The plan a read of oscillator osc takes at the voice's frequency: the band-limit level and
// the plan from the voice's caches, as the scalar read takes them.
const WavetableReadPlan& checkedPlan (Voice& voice, int osc, const OscillatorShape& shape, const kest::Bank& bank, double frequency, double rate) noexcept
{
    const float level = cachedBandLimitLevel (voice.levelCaches[osc], frequency, shape.sync, rate);
    return cachedReadPlan (voice.shapeCaches[osc], bank, shape.scan, level);
}

// The lanes take every voice's plans, plain increments and running state. A voice that has
// not settled first takes its glide and frequencies and checks what its plans come from; a
// settled one holds them already. On the following settled internal samples all of it stands
// but the running state, which the lanes carry. Returns whether a voice glides.
bool fillLanes (dsp::PlainMixLanes& lanes, Voice* const* voices, const float* pitchBends, int count, const VoiceMixContext& context, MixState& shared,
                const MixLevels& levels) noexcept
{
    const PreparedAB& ab = *shared.ab;
    lanes.mix = { { &context.bankA->levels[0][0][0], &context.bankB->levels[0][0][0] },
                  ab.bModulatesA,
                  { ab.extraPmA, ab.extraPmB },
                  shared.values[param::pm],
                  { ab.shapeA->fold, ab.shapeB->fold },
                  { levels.levelA, levels.levelB },
                  levels.ring,
                  levels.sub,
                  ab.extraSum,
                  ! juce::exactlyEqual (levels.ring, 0.0f),
                  ! juce::exactlyEqual (levels.sub, 0.0f) };
    lanes.noiseLevel = levels.noise;
    lanes.noiseSounds = ! juce::exactlyEqual (levels.noise, 0.0f);

    if (! lanes.noiseSounds)
        std::fill (&lanes.noise[0][0], &lanes.noise[0][0] + sizeof (lanes.noise) / sizeof (float), 0.0f);

    for (int osc = 0; osc < 2; ++osc)
    {
        lanes.singleFrame[osc] = true;
        lanes.singleLevel[osc] = true;
    }

    bool gliding = false;
    const FrequencySources sources = frequencySources (shared.values, context.rate);

    for (int v = 0; v < count; ++v)
    {
        Voice& voice = *voices[v];

        if (! context.settled || voice.glideSamplesLeft > 0)
        {
            stepGlide (voice);
            updateFrequencies (voice, pitchBends[v], sources);
            checkedPlan (voice, kOscA, *ab.shapeA, *context.bankA, voice.frequencyA, context.rate);
            checkedPlan (voice, kOscB, *ab.shapeB, *context.bankB, voice.frequencyB, context.rate);
        }

        gliding = gliding || voice.glideSamplesLeft > 0;

        lanes.voice[v] = &voice;
        lanes.age[v] = voice.age;
        lanes.pitch[v] = voice.pitch;
        lanes.bend[v] = pitchBends[v];
        fillPlanLane (lanes, kOscA, v, voice.shapeCaches[kOscA].plan, *context.bankA);
        fillPlanLane (lanes, kOscB, v, voice.shapeCaches[kOscB].plan, *context.bankB);
        lanes.increment[kOscA][v] = voice.incrementA;
        lanes.increment[kOscB][v] = voice.incrementB;
        lanes.subIncrement[v] = voice.subIncrement;

        lanes.phase[0][kOscA][v] = voice.phaseA;
        lanes.phase[0][kOscB][v] = voice.phaseB;
        lanes.subPhase[0][v] = voice.subPhase;
        lanes.cycleSum[0][v] = voice.fmDcSum;
        lanes.cycleCount[0][v] = voice.fmDcCount;
        lanes.cycleMean[0][v] = voice.fmDcMean;
    }

    lanes.filled = count;
    lanes.rate = context.rate;
    lanes.rendered = 0;
    lanes.taken = 0;
    lanes.stateRow = 0;
    return gliding;
}

// Whether the lanes hold these voices, none gliding, in this order, with their running state
// as the last internal sample left it: on a settled internal sample, and on the first one
// while the engine's values stand and each voice plays the note, bend, rate and banks the
// lanes took.
bool lanesHold (const VoiceMixContext& context, Voice* const* voices, const float* pitchBends, int count) noexcept
{
    const auto& lanes = *context.lanes;

    if (lanes.filled < count)
        return false;

    const bool settled = context.settled;

    if (! settled
        && (! context.standing || ! juce::exactlyEqual (lanes.rate, context.rate) || lanes.mix.tables[kOscA] != &context.bankA->levels[0][0][0]
            || lanes.mix.tables[kOscB] != &context.bankB->levels[0][0][0]))
        return false;

    // One pass over the voices, which nearly always hold, without a branch per voice. The
    // pitches compare bit for bit: a zero of the other sign only costs a refill.
    std::uint64_t differing = 0;

    for (int v = 0; v < count; ++v)
    {
        const Voice& voice = *voices[v];
        differing |= (reinterpret_cast<std::uintptr_t> (lanes.voice[v]) ^ reinterpret_cast<std::uintptr_t> (&voice))
                     | (voice.glideSamplesLeft > 0 ? 1u : 0u);

        if (! settled)
            differing |= (lanes.age[v] ^ voice.age) | (std::bit_cast<std::uint64_t> (lanes.pitch[v]) ^ std::bit_cast<std::uint64_t> (voice.pitch))
                         | (std::bit_cast<std::uint32_t> (lanes.bend[v]) ^ std::bit_cast<std::uint32_t> (pitchBends[v]));
    }

    return differing == 0;
}

// The internal samples the lanes rendered ahead go to the voices asking for them: on a settled
// internal sample, for the voices of the render, none fallen silent. Otherwise they are dropped,
// and the voices take the running state the last internal sample taken left. Within an output
// sample a glide moves only in a mix, so a render whose voices did not glide holds for its
// settled samples while the same voices ask.
bool takeRenderedLaneMixes (Voice* const* voices, int count, const VoiceMixContext& context, std::uint32_t& noiseState, float* out) noexcept
{
    auto& lanes = *context.lanes;

    if (lanes.taken == lanes.rendered)
        return false;

    if (laneMixesWaiting (lanes, voices, count, context.settled))
    {
        takeLaneMixes (lanes, noiseState, out);
        return true;
    }

    returnLaneState (lanes, lanes.stateRow);
    lanes.rendered = lanes.taken;
    return false;
}

// The plain mix without FM in the lanes, which hold the voices' plans, running state and what
// they share: this internal sample and the samples - 1 settled ones after it, which the
// following calls take while the same voices sound. A render starts from the state the voices
// took last; the noise steps once per voice in voice order, internal sample by internal sample.
// gliding: whether a voice glides, which leaves the render's later samples untaken.
void renderLaneMixes (int count, int samples, bool gliding, dsp::PlainMixLanes& lanes, std::uint32_t& noiseState, float* out) noexcept
{
    // A render left off early (a voice fell silent) left its state elsewhere.
    if (const int row = lanes.stateRow; row != 0)
    {
        for (int k = 0; k < dsp::PlainMixLanes::kLanes; ++k)
        {
            lanes.phase[0][kOscA][k] = lanes.phase[row][kOscA][k];
            lanes.phase[0][kOscB][k] = lanes.phase[row][kOscB][k];
            lanes.subPhase[0][k] = lanes.subPhase[row][k];
            lanes.cycleSum[0][k] = lanes.cycleSum[row][k];
            lanes.cycleCount[0][k] = lanes.cycleCount[row][k];
            lanes.cycleMean[0][k] = lanes.cycleMean[row][k];
        }
    }

    std::uint32_t noise = noiseState;

    for (int s = 0; s < samples; ++s)
    {
        if (lanes.noiseSounds)
        {
            for (int v = 0; v < count; ++v)
            {
                noise = dsp::xorshift32 (noise);
                lanes.noise[s][v] = dsp::bipolarFromState (noise) * lanes.noiseLevel;
            }
        }
        else
        {
            noise = dsp::jumpXorshift32 (noise, kNoiseJumps[static_cast<std::size_t> (count)]);
        }

        lanes.noiseAfter[s] = noise;
    }

    dsp::renderPlainMixLanes (lanes, lanes.mix, count, samples);
    lanes.rendered = samples;
    lanes.renderedCount = count;
    lanes.renderedGliding = gliding;
    lanes.taken = 0;
    takeLaneMixes (lanes, noiseState, out);
}

// The lanes take the plain mix while the internal samples of an output sample settle, so that
// a render takes them together: then even one voice costs less there than on its own. While a
// route moves the values from one internal sample to the next, the voices take it one by one.
bool lanesRun (const VoiceMixContext& context) noexcept
{
    return context.lanes != nullptr && (context.settled || context.settledAfter > 0);
}

// renderPlainVoiceMixes when the lanes do not hold the voices. Kept out of line: its frame,
// large, would otherwise be paid by the lanes that hold them too.
__attribute__ ((noinline)) void renderUnheldPlainVoiceMixes (Voice* const* voices, const float* const* values, const float* pitchBends, int count, const VoiceMixContext& context,
                                                             std::uint32_t& noiseState, float* out) noexcept
{
    MixState shared;
    shared.values = values[0];
    chooseExtraSources (shared);
    prepareAB (*voices[0], shared, context);

    const MixLevels levels = mixLevelsOf (shared.values);
    double subSines[kMaxVoicesPerMix] {};

    // The plain voices play one set of values, and with it one sub level.
    if (! juce::exactlyEqual (levels.sub, 0.0f))
        subSinesOf (voices, values, count, true, subSines, dsp::activeInstructionSet());

    // Without FM, and with no extra stage to give any, every FM factor is exactly 1.
    if (! juce::exactlyEqual (levels.fm, 0.0f))
    {
        if (context.lanes != nullptr)
            context.lanes->filled = 0;

        renderPlainVoices<false> (voices, pitchBends, count, context, shared, levels, subSines, noiseState, out);
        return;
    }

    if (! lanesRun (context))
    {
        if (context.lanes != nullptr)
            context.lanes->filled = 0;

        renderPlainVoices<true> (voices, pitchBends, count, context, shared, levels, subSines, noiseState, out);
        return;
    }

    const bool gliding = fillLanes (*context.lanes, voices, pitchBends, count, context, shared, levels);
    renderLaneMixes (count, 1 + context.settledAfter, gliding, *context.lanes, noiseState, out);
}

// The plain case: what the voices share is read once, and a voice that has settled skips its
// checks; the steps and their arithmetic are the staged mix's, and the noise still steps once
// per voice in voice order.
void renderPlainVoiceMixes (Voice* const* voices, const float* const* values, const float* pitchBends, int count, const VoiceMixContext& context, std::uint32_t& noiseState, float* out) noexcept
{
    // Lanes that hold these voices, none gliding, hold all the mix reads besides.
    if (lanesRun (context) && lanesHold (context, voices, pitchBends, count))
    {
        renderLaneMixes (count, 1 + context.settledAfter, false, *context.lanes, noiseState, out);
        return;
    }

    renderUnheldPlainVoiceMixes (voices, values, pitchBends, count, context, noiseState, out);
}

// The first stage of the mixes of voices whose values differ, or whose oscillators are warped,
// routed or joined by the extra stage: each voice prepares its own, up to A and B, which are
// left for the own-shape stage. Returns whether the grouped extra oscillators filled the mix
// end's rows, as the pass keeps it, for a caller that hands it on to the last stage itself.
forcedinline bool prepareGeneralVoiceMixes (VoiceMixPass& pass, Voice* const* voices, const float* const* values, const float* pitchBends, int count,
                                            const VoiceMixContext& context) noexcept
{
    // The lanes hold plans only the plain mix keeps.
    if (context.lanes != nullptr)
        context.lanes->filled = 0;

    pass.voices = voices;
    pass.values = values;
    pass.context = &context;
    pass.count = count;
    MixState* const states = pass.states;

    // One look at the instruction set serves every warped read of the mix, with the own-shape
    // lanes' exponents and plans.
    pass.set = dsp::activeInstructionSet();
    const dsp::InstructionSet set = pass.set;

    // The mix end's lanes, which the grouped extra oscillators fill rows of when they run and
    // the lanes will take the voices.
    dsp::MixEndLanes& end = pass.end;
    const bool endLanesRun = count >= kMinEndLaneVoices;
    bool extraRowsTaken = false;

    if (context.extraStageRuns)
    {
        // startMix, the tunes and rate taken once while the voices share their tunes.
        const auto start = [&] (int v, const FrequencySources& sources) noexcept
        {
            states[v].values = values[v];
            stepGlide (*voices[v]);
            updateFrequencies (*voices[v], pitchBends[v], sources);
        };

        if (context.tunesShared)
        {
            const FrequencySources sources = frequencySources (values[0], context.rate);

            // A full mix, the heavy sound's, unrolled, its voices' frequencies looked at once.
            if (count == kMaxVoicesPerMix)
            {
#pragma GCC unroll 8
                for (int v = 0; v < kMaxVoicesPerMix; ++v)
                {
                    states[v].values = values[v];
                    stepGlide (*voices[v]);
                }

                updateFullMixFrequencies (voices, pitchBends, sources);
            }
            else
                forEachMixVoice<0> (count, [&] (int v) noexcept { start (v, sources); });
        }
        else
        {
            for (int v = 0; v < count; ++v)
                start (v, frequencySources (values[v], context.rate));
        }

        // The grouped render takes the extra sources itself.
        if (extraOscillatorsGrouped (context) && renderGroupedExtraOscillators (voices, states, count, context, endLanesRun ? &end : nullptr, set))
        {
            extraRowsTaken = endLanesRun;
            const bool shapesOwn = abShapesOwn (context);

            if (context.mixValuesShared && shapesOwn)
            {
                // One direction for every voice, and no shapes to take: those are built where
                // the oscillators are read.
                const bool bModulatesA = bModulatesAIn (values[0]);
                const auto prepare = [&] (int v) noexcept
                {
                    MixState& s = states[v];
                    s.prepared.bModulatesA = bModulatesA;
                    s.prepared.shapeA = nullptr;
                    s.prepared.shapeB = nullptr;
                    s.ab = &s.prepared;
                };

                // A full mix, the heavy sound's, unrolled: the loop's steps cost half a voice.
                if (count == kMaxVoicesPerMix)
                    forEachMixVoice<kMaxVoicesPerMix> (count, prepare);
                else
                    forEachMixVoice<0> (count, prepare);
            }
            else if (context.mixValuesShared)
            {
                const bool bModulatesA = bModulatesAIn (values[0]);

                for (int v = 0; v < count; ++v)
                    prepareDirectionAndShapes (*voices[v], states[v], context, bModulatesA, shapesOwn);
            }
            else
            {
                for (int v = 0; v < count; ++v)
                    prepareDirectionAndShapes (*voices[v], states[v], context, bModulatesAIn (states[v].values), shapesOwn);
            }
        }
        else
        {
            for (int v = 0; v < count; ++v)
                chooseExtraSources (states[v]);

            renderExtraOscillators (voices, states, count, context, set);

            for (int v = 0; v < count; ++v)
                prepareAB (*voices[v], states[v], context);
        }
    }
    else
    {
        // Without the extra stage, nothing stands between a voice's first stage and what it
        // prepares for A and B: one pass takes both.
        constexpr std::uint32_t abShapes = (1u << kOscA) | (1u << kOscB);
        const bool abShapesShared = context.shapes != nullptr && (context.routedShapes & abShapes) == 0;

        for (int v = 0; v < count; ++v)
        {
            MixState& s = states[v];
            s.values = values[v];
            s.pitchBend = pitchBends[v];
            startMix (*voices[v], s, context.rate);

            if (v > 0 && abShapesShared && values[v] == values[0])
            {
                takePreparedAB (s, states[0]);
            }
            else
            {
                chooseExtraSources (s);
                prepareAB (*voices[v], s, context);
            }
        }
    }

    pass.extraRowsTaken = extraRowsTaken;
    return extraRowsTaken;
}

// The own-shape stage of a pass the first stage prepared: A and B of every voice.
forcedinline void renderOwnShapesOf (VoiceMixPass& pass) noexcept
{
    pass.ownOutputs = renderModulatorsAndCarriers (pass.voices, pass.states, pass.count, *pass.context, pass.set);
}

// The last stage of the general mixes: the mix end of every voice, from A's and B's outputs.
forcedinline void finishGeneralVoiceMixes (VoiceMixPass& pass, bool extraRowsTaken, std::uint32_t& noiseState, float* out) noexcept
{
    Voice* const* const voices = pass.voices;
    const MixState* const states = pass.states;
    const int count = pass.count;
    const VoiceMixContext& context = *pass.context;
    const dsp::InstructionSet set = pass.set;
    const dsp::OwnShapeReads* const ownOutputs = pass.ownOutputs;
    dsp::MixEndLanes& end = pass.end;

    if (extraRowsTaken)
    {
        if (finishMixesInLanes<true> (voices, states, count, context, end, ownOutputs, set, noiseState, out))
            return;

        // The voices' directions differ: each ends alone, with the sum its row holds.
        for (int v = 0; v < count; ++v)
            pass.states[v].prepared.extraSum = end.extraSum[v];
    }
    else if (count >= kMinEndLaneVoices && finishMixesInLanes<false> (voices, states, count, context, end, ownOutputs, set, noiseState, out))
    {
        return;
    }

    // The voices end one by one, at the sub phases the lanes left as they found them.
    subSinesOf (voices, pass.values, count, context.mixValuesShared, end.subSine, set);

    for (int v = 0; v < count; ++v)
        out[v] = finishMix (*voices[v], states[v], mixLevelsOf (states[v].values), context, end.subSine[v], noiseState);
}
// The mixes of voices whose values differ, or whose oscillators are warped, routed or joined by
// the extra stage, stage by stage. Kept out of line, like the plain fill.
[[gnu::noinline]] void renderGeneralVoiceMixes (Voice* const* voices, const float* const* values, const float* pitchBends, int count,
                                                const VoiceMixContext& context, std::uint32_t& noiseState, float* out) noexcept
{
    VoiceMixPass pass;
    const bool extraRowsTaken = prepareGeneralVoiceMixes (pass, voices, values, pitchBends, count, context);
    renderOwnShapesOf (pass);
    finishGeneralVoiceMixes (pass, extraRowsTaken, noiseState, out);
}
} // namespace

void returnLaneState (dsp::PlainMixLanes& lanes, int row) noexcept
{
    for (int v = 0; v < lanes.renderedCount; ++v)
    {
        Voice& voice = *static_cast<Voice*> (lanes.voice[v]);
        voice.phaseA = lanes.phase[row][kOscA][v];
        voice.phaseB = lanes.phase[row][kOscB][v];
        voice.subPhase = lanes.subPhase[row][v];
        voice.fmDcSum = lanes.cycleSum[row][v];
        voice.fmDcCount = lanes.cycleCount[row][v];
        voice.fmDcMean = lanes.cycleMean[row][v];
    }
}

float renderVoiceMix (Voice& voice, const VoiceMixContext& context, std::uint32_t& noiseState) noexcept
{
    Voice* const voices[] { &voice };
    float out[kMaxVoicesPerMix]; // room for a whole row of the lanes
    renderVoiceMixes (voices, &context.values, &context.pitchBend, 1, context, noiseState, out);
    return out[0];
}

void renderVoiceMixesUnrendered (Voice* const* voices,
                                 const float* const* values,
                                 const float* pitchBends,
                                 int count,
                                 const VoiceMixContext& context,
                                 std::uint32_t& noiseState,
                                 float* out) noexcept
{
    if (context.lanes != nullptr && takeRenderedLaneMixes (voices, count, context, noiseState, out))
        return;

    if (count <= 0)
    {
        // The next voices to sound are other notes, and the values may move meanwhile.
        if (context.lanes != nullptr)
            context.lanes->filled = 0;

        return;
    }

    if (mixesArePlain (values, count, context))
    {
        renderPlainVoiceMixes (voices, values, pitchBends, count, context, noiseState, out);
        return;
    }

    renderGeneralVoiceMixes (voices, values, pitchBends, count, context, noiseState, out);
}
