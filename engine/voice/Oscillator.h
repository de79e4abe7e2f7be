#pragma once

#include "engine/Bank.h"
#include "engine/ParameterIds.h"
#include "engine/dsp/OscillatorShaping.h"
#include "engine/dsp/VectorMaths.h"
#include "engine/dsp/WarpedReadLanes.h"
#include "engine/voice/BandLevelCache.h"
#include "engine/voice/OscillatorCache.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <emmintrin.h>

// The parameters one wavetable oscillator reads, by index. A and B always run; C to F have an
// enabled switch that fades them in and out.
struct OscillatorParameters
{
    int scan;
    int bend;
    int asymmetry;
    int sync;
    int fold;
    int phaseDistortion;
    int tune;
    int level;
    int enabled;
};

inline constexpr int kNoEnabledSwitch = -1;

// Oscillators A, B, C, D, E, F.
inline constexpr std::array<OscillatorParameters, 6> oscillatorParameters { {
    { param::aScan, param::aBend, param::aAsym, param::aSync, param::aFold, param::aPD, param::aTune, param::aLevel, kNoEnabledSwitch },
    { param::bScan, param::bBend, param::bAsym, param::bSync, param::bFold, param::bPD, param::bTune, param::bLevel, kNoEnabledSwitch },
    { param::cScan, param::cBend, param::cAsym, param::cSync, param::cFold, param::cPD, param::cTune, param::cLevel, param::cEnabled },
    { param::dScan, param::dBend, param::dAsym, param::dSync, param::dFold, param::dPD, param::dTune, param::dLevel, param::dEnabled },
    { param::eScan, param::eBend, param::eAsym, param::eSync, param::eFold, param::ePD, param::eTune, param::eLevel, param::eEnabled },
    { param::fScan, param::fBend, param::fAsym, param::fSync, param::fFold, param::fPD, param::fTune, param::fLevel, param::fEnabled },
} };

// The band-limit level of an oscillator at a frequency and sync ratio, recomputed only when
// either moved since the last sample. The cache holds exactly what the formula gives, so
// using it never changes a result.
inline float cachedBandLimitLevel (BandLevelCache& cache, double frequency, float sync, double rate) noexcept
{
    if (! juce::exactlyEqual (cache.frequency, frequency) || ! juce::exactlyEqual (cache.sync, sync))
    {
        cache.frequency = frequency;
        cache.sync = sync;
        cache.level = kest::dsp::bandLimitLevel (static_cast<double> (sync) * frequency * kest::Bank::kFrameSize / rate);
    }

    return cache.level;
}

// The bend exponent of a bend value, recomputed only when the value changes bit for bit.
inline float cachedBendExponent (OscillatorCache& cache, float bend) noexcept
{
    const auto bits = std::bit_cast<std::uint32_t> (bend);

    if (! cache.bendValid || cache.bendBits != bits)
    {
        cache.bendValid = true;
        cache.bendBits = bits;
        cache.bendExponent = kest::dsp::bendExponent (bend);
    }

    return cache.bendExponent;
}

// What an oscillator reads from its parameters, with the checks that switch each warp on
// already made and the bend exponent taken. The render takes it once per output sample for
// an oscillator that no route reaches, and per voice and internal sample otherwise.
struct OscillatorShape
{
    bool warped {};          // any of the four warps below is on
    bool bendSet {};
    bool asymmetrySet {};
    bool syncSet {};
    bool distortionSet {};
    float bendExponent {};
    float asymmetry {};
    float sync { 1.0f };
    float distortion {};
    float scan {};
    float fold {};
};

inline OscillatorShape oscillatorShape (const float* values, const OscillatorParameters& row, OscillatorCache& cache) noexcept
{
    OscillatorShape shape;
    const float bend = values[row.bend];
    shape.asymmetry = values[row.asymmetry];
    shape.sync = values[row.sync];
    shape.distortion = values[row.phaseDistortion];
    shape.scan = values[row.scan];
    shape.fold = values[row.fold];

    shape.bendSet = ! juce::exactlyEqual (bend, 0.0f);
    shape.asymmetrySet = ! juce::exactlyEqual (shape.asymmetry, 0.0f);
    shape.syncSet = ! juce::exactlyEqual (shape.sync, 1.0f);
    shape.distortionSet = ! juce::exactlyEqual (shape.distortion, 0.0f);
    shape.warped = shape.bendSet || shape.asymmetrySet || shape.syncSet || shape.distortionSet;

    if (shape.bendSet)
        shape.bendExponent = cachedBendExponent (cache, bend);

    return shape;
}

// One oscillator sample to render: its bank, its stored phase plus the phase-modulation
// offset (not yet wrapped), its shape and frequency (Hz at the internal rate), and the
// voice's caches for this oscillator.
struct OscillatorRead
{
    const kest::Bank* bank;
    double phase;
    const OscillatorShape* shape;
    double frequency;
    BandLevelCache* levelCache;
    OscillatorCache* readCache;
};

// Reads one call renders at most: every oscillator of every voice of an engine.
inline constexpr int kMaxOscillatorReads = 48;

// The table read at a warped phase, then the fold; inCycle: the phase is known to lie in
// [0, 1), so the read need not wrap it again.
template <bool inCycle = false>
forcedinline float readAndFold (const OscillatorRead& r, double phase, double rate) noexcept
{
    const auto& shape = *r.shape;
    const float level = cachedBandLimitLevel (*r.levelCache, r.frequency, shape.sync, rate);
    const auto& plan = cachedReadPlan (*r.readCache, *r.bank, shape.scan, level);
    const float y = inCycle ? readWithPlanInCycle (plan, phase) : readWithPlan (plan, phase);
    return kest::dsp::wavefold (y, shape.fold);
}

// [audio thread] An oscillator whose shape has no warp: the read at its wrapped phase.
forcedinline float renderUnwarpedOscillator (const OscillatorRead& r, double rate) noexcept
{
    return readAndFold<true> (r, kest::dsp::wrapOscillatorPhase (r.phase), rate);
}

// Lane w of the warped reads takes a read plan: its weights and tables, whose left-out tables
// name the lower frame A's, as the lanes' blend expects.
forcedinline void takeReadPlan (kest::dsp::WarpedReadLanes& lanes, int w, const WavetableReadPlan& plan) noexcept
{
    // The lanes may take a set weight's table at its stride from lower frame A's.
    static_assert (sizeof (kest::Bank::levels[0]) == sizeof (float) * kest::dsp::WarpedReadLanes::kFrameStride);
    static_assert (sizeof (kest::Bank::levels[0][0]) == sizeof (float) * kest::dsp::WarpedReadLanes::kLevelStride);

    lanes.frameWeight[w] = plan.u;
    lanes.levelWeight[w] = plan.w;
    lanes.tables[0][w] = plan.lowerA;
    lanes.tables[1][w] = plan.lowerB;
    lanes.tables[2][w] = plan.upperA;
    lanes.tables[3][w] = plan.upperB;
}

// Lanes g to g + 3 of the warped reads take the read plans of four scans and band-limit levels
// in one bank, side by side in vector registers: bit for bit the plan makeReadPlan gives, with
// its left-out tables naming the lower frame A's as cachedReadPlan has them. The clamps and
// the index arithmetic are makeReadPlan's, in its order.
forcedinline void takeReadPlanGroup (kest::dsp::WarpedReadLanes& lanes, int g, const kest::Bank& bank, const float* scan, const float* level) noexcept
{
    constexpr int lastLevel = kest::Bank::kLevelCount - 1;
    constexpr int tableShift = 12;
    static_assert (sizeof (bank.levels[0][0]) == std::size_t { 1 } << tableShift);

    const int lastFrame = std::clamp (bank.frameCount, 1, kest::Bank::kMaxFrames) - 1;
    const __m128 zero = _mm_setzero_ps();
    const __m128i one = _mm_set1_epi32 (1);

    // Written so that NaN lands on the lower bound, as the scalar plan has it: a NaN fails the
    // comparison, and the mask clears whatever the minimum made of it.
    const auto clampTo = [zero] (__m128 x, float upper) noexcept { return _mm_and_ps (_mm_cmpgt_ps (x, zero), _mm_min_ps (x, _mm_set1_ps (upper))); };
    const auto minIndex = [] (__m128i a, __m128i b) noexcept
    {
        const __m128i aLarger = _mm_cmpgt_epi32 (a, b);
        return _mm_or_si128 (_mm_and_si128 (aLarger, b), _mm_andnot_si128 (aLarger, a));
    };

    const __m128 q = _mm_mul_ps (_mm_set1_ps (static_cast<float> (lastFrame)), clampTo (_mm_loadu_ps (scan), 1.0f));
    const __m128i frameA = _mm_cvttps_epi32 (q);
    const __m128i frameB = minIndex (_mm_add_epi32 (frameA, one), _mm_set1_epi32 (lastFrame));

    const __m128 l = clampTo (_mm_loadu_ps (level), static_cast<float> (lastLevel));
    const __m128i levelA = _mm_cvttps_epi32 (l);
    const __m128i levelB = minIndex (_mm_add_epi32 (levelA, one), _mm_set1_epi32 (lastLevel));

    const __m128 u = _mm_sub_ps (q, _mm_cvtepi32_ps (frameA));
    const __m128 w = _mm_sub_ps (l, _mm_cvtepi32_ps (levelA));
    _mm_storeu_ps (&lanes.frameWeight[g], u);
    _mm_storeu_ps (&lanes.levelWeight[g], w);

    // A table's offset in bytes from the bank's first level sample: (frame * levels + level)
    // tables, frame * 10 taken as frame * 8 + frame * 2.
    const auto offset = [] (__m128i frame, __m128i levelIndex) noexcept
    {
        const __m128i index = _mm_add_epi32 (_mm_add_epi32 (_mm_slli_epi32 (frame, 3), _mm_slli_epi32 (frame, 1)), levelIndex);
        return _mm_slli_epi32 (index, tableShift);
    };
    static_assert (kest::Bank::kLevelCount == 10);

    const __m128i singleFrame = _mm_castps_si128 (_mm_cmpeq_ps (u, zero));
    const __m128i singleLevel = _mm_castps_si128 (_mm_cmpeq_ps (w, zero));
    const auto either = [] (__m128i mask, __m128i whenSet, __m128i otherwise) noexcept
    {
        return _mm_or_si128 (_mm_and_si128 (mask, whenSet), _mm_andnot_si128 (mask, otherwise));
    };

    const __m128i lowerA = offset (frameA, levelA);
    const __m128i offsets[kest::dsp::WarpedReadLanes::kTables] {
        lowerA,
        either (singleFrame, lowerA, offset (frameB, levelA)),
        either (singleLevel, lowerA, offset (frameA, levelB)),
        either (_mm_or_si128 (singleFrame, singleLevel), lowerA, offset (frameB, levelB)),
    };

    // The offsets, never negative, widen to pointers two lanes at a time.
    static_assert (sizeof (const float*) == sizeof (std::uint64_t), "a table pointer fills a 64-bit lane");
    const __m128i base = _mm_set1_epi64x (static_cast<long long> (reinterpret_cast<std::uintptr_t> (&bank.levels[0][0][0])));

    for (int t = 0; t < kest::dsp::WarpedReadLanes::kTables; ++t)
    {
        const __m128i low = _mm_add_epi64 (base, _mm_unpacklo_epi32 (offsets[t], _mm_setzero_si128()));
        const __m128i high = _mm_add_epi64 (base, _mm_unpackhi_epi32 (offsets[t], _mm_setzero_si128()));
        _mm_storeu_si128 (reinterpret_cast<__m128i*> (&lanes.tables[t][g]), low);
        _mm_storeu_si128 (reinterpret_cast<__m128i*> (&lanes.tables[t][g + 2]), high);
    }
}

// The last lower frame A table of bank from which every table at its stride in the warped
// reads lies inside the bank's levels: the next frame's next level is then at most the last
// table. The wide read may take a left-out table there, and never weighs what it reads.
inline const float* lastTableReadAtStrides (const kest::Bank& bank) noexcept
{
    static_assert (kest::dsp::WarpedReadLanes::kFrameStride == kest::Bank::kLevelCount * kest::dsp::WarpedReadLanes::kLevelStride);
    return &bank.levels[kest::Bank::kMaxFrames - 2][kest::Bank::kLevelCount - 2][0];
}

// Lane w of the warped reads takes read r's wrapped phase, its shape and the read plan its
// caches give.
forcedinline void fillWarpedLane (kest::dsp::WarpedReadLanes& lanes, int w, const OscillatorRead& r, double rate) noexcept
{
    const auto& shape = *r.shape;
    const float level = cachedBandLimitLevel (*r.levelCache, r.frequency, shape.sync, rate);
    const auto& plan = cachedReadPlan (*r.readCache, *r.bank, shape.scan, level);

    lanes.phase[w] = kest::dsp::wrapOscillatorPhase (r.phase);
    lanes.asymmetry[w] = shape.asymmetry;
    lanes.sync[w] = shape.sync;
    lanes.distortion[w] = shape.distortion;
    lanes.fold[w] = shape.fold;
    takeReadPlan (lanes, w, plan);
}

// Whether warped lanes 0 to count - 1, bentCount of them bent and distortedCount distorted, take
// every step in one call on instruction set set: eight lanes, as a full mix's own shapes fill
// them, where each step takes all of them or none, as a heavy sound's do. The phases then go
// from one step to the next in registers.
forcedinline bool takesEightStagesInOneCall (kest::dsp::InstructionSet set, int count, int bentCount, int distortedCount) noexcept
{
    return set == kest::dsp::InstructionSet::avx2 && count == kest::dsp::warped_read_kernels::kWideEntryLanes && (bentCount == 0 || bentCount == count)
           && (distortedCount == 0 || distortedCount == count);
}

// [audio thread] Warped lanes 0 to count - 1, filled with their phases and inputs: the bend's
// power on the lanes bent marks, the asymmetry and sync warps while some lane is shifted, the
// distortion's sine on the lanes distorted marks, then the read and fold into lanes.out. A
// heavy sound warps every oscillator alike, so while all of them bend (or all distort) the
// vector maths takes the lanes' phases as they stand, without packing them; each lane's result
// depends on its own inputs alone. Fills the lanes past the last, up to a whole group, with
// lane 0's first table read unwarped. Every step, the vector maths' too, runs on instruction
// set set, which a caller that looks at it for more than one step takes from
// activeInstructionSet once. lastStridedFrom: for lanes whose tables all lie in one bank,
// lastTableReadAtStrides of it, which lets a full mix's read take every table at its stride;
// else null. groupedAlike: for a full mix's grouped extra oscillators, what lookAtGroupedLanes
// found of the lanes as they stand; else null.
forcedinline void renderWarpedLanesOn (kest::dsp::InstructionSet set,
                                       kest::dsp::WarpedReadLanes& lanes,
                                       const double* exponents,
                                       const bool* bent,
                                       const bool* distorted,
                                       int count,
                                       int bentCount,
                                       int distortedCount,
                                       bool shifted,
                                       const float* lastStridedFrom = nullptr,
                                       const kest::dsp::GroupedLanesAlike* groupedAlike = nullptr) noexcept
{
    namespace dsp = kest::dsp;
    namespace kernels = dsp::warped_read_kernels;
    const bool wide = set == dsp::InstructionSet::avx2;

    for (int w = count; w % 4 != 0; ++w)
    {
        lanes.phase[w] = 0.0;
        lanes.sine[w] = 0.0;
        lanes.asymmetry[w] = 0.0f;
        lanes.sync[w] = 1.0f;
        lanes.distortion[w] = 0.0f;
        lanes.fold[w] = 0.0f;
        lanes.frameWeight[w] = 0.0f;
        lanes.levelWeight[w] = 0.0f;

        for (auto& table : lanes.tables)
            table[w] = lanes.tables[0][0];
    }

    int packed[dsp::WarpedReadLanes::kLanes];
    double packedLanes[dsp::WarpedReadLanes::kLanes];
    double packedExponents[dsp::WarpedReadLanes::kLanes];

    // Eight lanes, as a full mix's own shapes fill them, take the wide kernels' entries for
    // exactly eight.
    static_assert (dsp::vector_kernels::kPowEightLanes == kernels::kWideEntryLanes && dsp::vector_kernels::kSinEightLanes == kernels::kWideEntryLanes,
                   "the wide entries take the same lanes");
    const bool eight = wide && count == kernels::kWideEntryLanes;

    if (takesEightStagesInOneCall (set, count, bentCount, distortedCount))
    {
        kernels::renderEightAvx2 (lanes, exponents, { bentCount != 0, shifted, distortedCount != 0 }, lastStridedFrom);
        return;
    }

    if (bentCount == count)
    {
        // A full mix's grouped extra oscillators, four a voice, bend their lanes through the
        // entry for exactly as many.
        if (eight)
            dsp::vector_kernels::powEightAvx2 (lanes.phase, exponents, lanes.phase);
        else if (wide && count == dsp::vector_kernels::kPowGroupedLanes)
            dsp::vector_kernels::powGroupedAvx2 (lanes.phase, exponents, lanes.phase);
        else
            dsp::powLanesOn (set, lanes.phase, exponents, lanes.phase, count);
    }
    else if (bentCount > 0)
    {
        int n = 0;

        for (int w = 0; w < count; ++w)
        {
            if (bent[w])
            {
                packed[n] = w;
                packedExponents[n] = exponents[w];
                packedLanes[n] = lanes.phase[w];
                ++n;
            }
        }

        dsp::powLanesOn (set, packedLanes, packedExponents, packedLanes, n);

        for (int k = 0; k < n; ++k)
            lanes.phase[packed[k]] = packedLanes[k];
    }

    // The asymmetry, then the sync warp, on the lanes whose value is set.
    if (shifted)
    {
        if (eight)
            kernels::warpEightAvx2 (lanes);
        else if (wide && count == kernels::kGroupedWarpLanes)
            kernels::warpGroupedAvx2 (lanes);
        else if (wide)
            kernels::warpAvx2 (lanes, count);
        else
            kernels::warpSse2 (lanes, count);
    }

    if (distortedCount == count)
    {
        if (eight)
            dsp::vector_kernels::sinTwoPiEightAvx2 (lanes.phase, lanes.sine);
        else if (wide && count == dsp::vector_kernels::kSinGroupedLanes)
            dsp::vector_kernels::sinTwoPiGroupedAvx2 (lanes.phase, lanes.sine);
        else
            dsp::sinTwoPiLanesOn (set, lanes.phase, lanes.sine, count);
    }
    else if (distortedCount > 0)
    {
        int n = 0;

        for (int w = 0; w < count; ++w)
        {
            lanes.sine[w] = 0.0;

            if (distorted[w])
            {
                packed[n] = w;
                packedLanes[n] = lanes.phase[w];
                ++n;
            }
        }

        dsp::sinTwoPiLanesOn (set, packedLanes, packedLanes, n);

        for (int k = 0; k < n; ++k)
            lanes.sine[packed[k]] = packedLanes[k];
    }

    // The phase distortion on the lanes whose amount is set, then the read and the fold.
    if (eight)
        kernels::readEightAvx2 (lanes, lastStridedFrom);
    else if (wide && count == kernels::kGroupedWarpLanes && groupedAlike != nullptr)
        kernels::readGroupedAvx2 (lanes, *groupedAlike);
    else if (wide)
        kernels::readAvx2 (lanes, count);
    else
        kernels::readSse2 (lanes, count);
}

// [audio thread] One sample of each of count independent oscillators: the phase warped by
// bend, asymmetry, hard sync and phase distortion, read from the bank at the band-limit level
// of the table speed, then wavefolded. The warped oscillators go through each step side by
// side in SIMD lanes, the bend's power and the distortion's sine in the vector maths. The
// caches keep the read plan and band-limit level, so a voice pays for them only when the
// scan, level or frequency moves. Inlined into the voice mix, which calls it for each stage
// of its voices on the instruction set set it looked at once.
forcedinline void renderOscillatorsOn (kest::dsp::InstructionSet set, const OscillatorRead* reads, int count, double rate, float* out) noexcept
{
    namespace dsp = kest::dsp;
    static_assert (kMaxOscillatorReads <= dsp::kMaxVectorLanes && kMaxOscillatorReads <= dsp::WarpedReadLanes::kLanes);
    static_assert (kMaxOscillatorReads % 4 == 0);

    // Unwarped oscillators are read at once; the warped ones take a lane each.
    dsp::WarpedReadLanes lanes;
    int warped[kMaxOscillatorReads];
    double exponents[kMaxOscillatorReads];
    bool bent[kMaxOscillatorReads];
    bool distorted[kMaxOscillatorReads];
    int bentCount = 0;
    int distortedCount = 0;
    bool shifted = false; // some lane is asymmetric or synced
    int warpedCount = 0;

    for (int j = 0; j < count; ++j)
    {
        const auto& shape = *reads[j].shape;

        if (! shape.warped)
        {
            out[j] = renderUnwarpedOscillator (reads[j], rate);
            continue;
        }

        const int w = warpedCount++;
        warped[w] = j;
        fillWarpedLane (lanes, w, reads[j], rate);
        exponents[w] = static_cast<double> (shape.bendExponent);
        bent[w] = shape.bendSet;
        distorted[w] = shape.distortionSet;
        bentCount += shape.bendSet ? 1 : 0;
        distortedCount += shape.distortionSet ? 1 : 0;
        shifted = shifted || shape.asymmetrySet || shape.syncSet;
    }

    if (warpedCount == 0)
        return;

    renderWarpedLanesOn (set, lanes, exponents, bent, distorted, warpedCount, bentCount, distortedCount, shifted);

    for (int w = 0; w < warpedCount; ++w)
        out[warped[w]] = lanes.out[w];
}

// The same on the instruction set activeInstructionSet names.
forcedinline void renderOscillators (const OscillatorRead* reads, int count, double rate, float* out) noexcept
{
    renderOscillatorsOn (kest::dsp::activeInstructionSet(), reads, count, rate, out);
}

// [audio thread] The same for one oscillator at its stored phase plus offset.
inline float renderOscillator (const kest::Bank& bank,
                               double phase,
                               double offset,
                               const OscillatorShape& shape,
                               double frequency,
                               double rate,
                               BandLevelCache& levelCache,
                               OscillatorCache& readCache) noexcept
{
    const OscillatorRead read { &bank, phase + offset, &shape, frequency, &levelCache, &readCache };
    float y;
    renderOscillators (&read, 1, rate, &y);
    return y;
}
