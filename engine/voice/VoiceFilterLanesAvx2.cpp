// Compiled with AVX2 and FMA, but no product and sum fuse other than the quotients' written-out
// steps: nothing here may run before the dispatcher has seen that the machine has them.
#include "engine/dsp/FourDoubleLanesAvx2.h"
#include "engine/dsp/TableInRegistersAvx2.h"
#include "engine/dsp/VectorMaths.h"
#include "engine/dsp/VectorMathsAvx2.h"
#include "engine/voice/VoiceFilterLanesKernel.h"

#include <cstddef>
#include <immintrin.h>

namespace voice_filter_kernels
{
namespace
{
// Four double lanes in one wide register, with the pair moves the filter states need.
struct FilterAvx2 : kest::dsp::FourDoubleLanesAvx2
{
    // t / d from y, d's rounded reciprocal, without the divider: each stage's division stands
    // on the sample's chain, and its latency and its turns on the one divider, which every
    // stage of every path waits for, cost the wide kernels more than a product and two fused
    // steps. t y lies within about an ulp of the quotient, and its remainder t - q d, which the
    // fused step takes whole, corrects it to the rounded quotient: the division's bits in every
    // one of 1.2 billion random and near-tie normal quotients. The correction could round the
    // other way only for a quotient within a few 2^-106 of a tie between two doubles; below the
    // normal range, where a stage's float outputs are long 0, its last bit may differ.
    static D quotientD (D t, D d, D y) noexcept
    {
        const D q = _mm256_mul_pd (t, y);
        return _mm256_fmadd_pd (_mm256_fnmadd_pd (q, d, t), y, q);
    }

    // Each lane's two doubles at its address: the first ones in first, the second in second.
    static void loadPairs (double* const (&p)[4], D& first, D& second) noexcept
    {
        const D a = _mm256_set_m128d (_mm_loadu_pd (p[2]), _mm_loadu_pd (p[0]));
        const D b = _mm256_set_m128d (_mm_loadu_pd (p[3]), _mm_loadu_pd (p[1]));
        first = _mm256_unpacklo_pd (a, b);
        second = _mm256_unpackhi_pd (a, b);
    }

    static void storePairs (double* const (&p)[4], D first, D second) noexcept
    {
        const D a = _mm256_unpacklo_pd (first, second);
        const D b = _mm256_unpackhi_pd (first, second);
        _mm_storeu_pd (p[0], _mm256_castpd256_pd128 (a));
        _mm_storeu_pd (p[2], _mm256_extractf128_pd (a, 1));
        _mm_storeu_pd (p[1], _mm256_castpd256_pd128 (b));
        _mm_storeu_pd (p[3], _mm256_extractf128_pd (b, 1));
    }

    // Four doubles at each lane's address, one register per position.
    static void transposeRows (const double* const (&rows)[4], D (&columns)[4]) noexcept
    {
        const D r0 = _mm256_loadu_pd (rows[0]);
        const D r1 = _mm256_loadu_pd (rows[1]);
        const D r2 = _mm256_loadu_pd (rows[2]);
        const D r3 = _mm256_loadu_pd (rows[3]);
        const D t0 = _mm256_unpacklo_pd (r0, r1);
        const D t1 = _mm256_unpackhi_pd (r0, r1);
        const D t2 = _mm256_unpacklo_pd (r2, r3);
        const D t3 = _mm256_unpackhi_pd (r2, r3);
        columns[0] = _mm256_permute2f128_pd (t0, t2, 0x20);
        columns[1] = _mm256_permute2f128_pd (t1, t3, 0x20);
        columns[2] = _mm256_permute2f128_pd (t0, t2, 0x31);
        columns[3] = _mm256_permute2f128_pd (t1, t3, 0x31);
    }
};
} // namespace

void finishAvx2 (VoiceFilterLanes& lanes, int count) noexcept
{
    FilterKernel<FilterAvx2>::finish (lanes, count);
}

namespace
{
// A path's lanes, all its slots: the float work goes eight lanes at a time, the doubles in two
// halves of four.
constexpr int kWideGroup = 8;
static_assert (VoiceFilterBank::kSlots == kWideGroup, "a path fills one wide group");
constexpr int kEveryLane = (1 << kWideGroup) - 1;
constexpr int kEveryDoubleLane = (1 << kGroup) - 1;
constexpr int kEveryHalfLane = kEveryDoubleLane; // a half of a wide group holds a double group's lanes

using WideKernel = FilterKernel<FilterAvx2>;

// Whether every lane of x holds exactly 1.
bool everyLaneIsOne (__m256 x) noexcept
{
    return _mm256_movemask_ps (_mm256_cmp_ps (x, _mm256_set1_ps (1.0f), _CMP_EQ_OQ)) == kEveryLane;
}

// The half of a wide register, low (0) or high (1).
__m128 halfOf (__m256 x, int half) noexcept
{
    return half == 0 ? _mm256_castps256_ps128 (x) : _mm256_extractf128_ps (x, 1);
}

// x with its low (0) or high (1) half replaced by h.
__m256 intoHalf (__m256 x, __m128 h, int half) noexcept
{
    return half == 0 ? _mm256_castps128_ps256 (h) : _mm256_insertf128_ps (x, h, 1);
}

// WideKernel::bankExtraStage on one half of a group, where the stage may find every lane of the
// half hearing it, as a 24 dB type heard alone leaves it on every sample: the heard lanes' masks
// would keep every bit then, so only the limit's mask is taken.
[[gnu::always_inline]] inline __m128 extraStageHalf (VoiceFilterBank& bank, int lane, int stage, __m128 heard, __m128 input, bool lowPass) noexcept
{
    if (_mm_movemask_ps (heard) != kEveryHalfLane)
        return WideKernel::bankExtraStage (bank, lane, stage, heard, input, lowPass);

    const __m256d s1 = FilterAvx2::loadD (&bank.state1[stage][lane]);
    const __m256d s2 = FilterAvx2::loadD (&bank.state2[stage][lane]);
    const auto r = WideKernel::step (FilterAvx2::toDouble (input), s1, s2, FilterAvx2::loadD (&bank.extraG[lane]), FilterAvx2::loadD (&bank.extraGPlusK[lane]),
                                     FilterAvx2::loadD (&bank.extraDivisor[lane]), FilterAvx2::loadD (&bank.extraReciprocal[lane]));
    FilterAvx2::storeD (&bank.state1[stage][lane], FilterAvx2::andD (r.ok, r.next1));
    FilterAvx2::storeD (&bank.state2[stage][lane], FilterAvx2::andD (r.ok, r.next2));
    const __m256d response = lowPass ? r.lowPass : r.highPass;

    // Where every lane stays within the limit, the mask would keep every bit: the output then
    // goes on without waiting for the limit's compares, which stand on its chain to the blend.
    if (FilterAvx2::maskD (r.ok) == kEveryDoubleLane)
        return FilterAvx2::toFloat (response);

    return FilterAvx2::toFloat (FilterAvx2::andD (r.ok, response));
}

// One path's group of the bank kernel with the float lanes eight wide, lane for lane the
// arithmetic of FilterKernel::finishBank. With soleType 0 to 5, every lane of the group has
// that type alone weighted (its dsp::soleWeightedType): the other terms of the blend are
// zeros then, which give the very output, so only that type's response is taken, and a 24 dB
// type's stage runs only for its own type, as no other lane hears it. -1 blends them all.
// tanhOfDrive holds tanh(driveGain x) of the lanes that are driven. everyLaneRuns tells that
// running keeps every lane, everyLaneDriven that every lane runs driven, and
// everyCompensationIsOne that every lane's compensation is 1. Gives the group's output, which it
// also leaves in the bank.
template <int soleType>
[[gnu::always_inline]] inline __m256 finishGroup (VoiceFilterBank& bank, int lane, __m256 running, bool everyLaneRuns, bool everyLaneDriven,
                                                  bool everyCompensationIsOne, __m256 x, __m256 tanhOfDrive) noexcept
{
    static_assert (soleType >= -1 && soleType < VoiceFilterBank::kTypeCount);
    constexpr bool blended = soleType < 0;
    const __m256 heardWeight = _mm256_set1_ps (kHeardWeight);
    const __m256 shaped = _mm256_div_ps (tanhOfDrive, _mm256_loadu_ps (&bank.driveGainRoot[lane]));

    // The shaped input stands on the sample's longest chain: where every lane is driven, as
    // a driven path's lanes all are, it goes on without waiting for a blend that keeps it all.
    // As driven(): below the smallest drive the input passes unshaped.
    __m256 u = shaped;

    if (! everyLaneDriven)
    {
        const __m256 driven = _mm256_cmp_ps (_mm256_loadu_ps (&bank.driveDb[lane]), _mm256_set1_ps (kDrivenDb), _CMP_NLT_US);
        u = _mm256_movemask_ps (driven) == kEveryLane ? shaped : _mm256_blendv_ps (x, shaped, driven);
    }

    // Each response's halves go straight into its wide register, the low half first; the 12 dB
    // responses' halves are also kept as they come, for the 24 dB stages, which would otherwise
    // take the high half back out of the register it just went into.
    __m128 lowPass12Halves[2] {};
    __m128 highPass12Halves[2] {};
    __m256 lowPass12 = _mm256_setzero_ps();
    __m256 highPass12 = _mm256_setzero_ps();
    __m256 bandPass = _mm256_setzero_ps();
    __m256 notch = _mm256_setzero_ps();

    for (int half = 0; half < 2; ++half)
    {
        const int l = lane + half * kGroup;
        const __m128 halfU = half == 0 ? _mm256_castps256_ps128 (u) : _mm256_extractf128_ps (u, 1);
        const __m256d s1 = FilterAvx2::loadD (&bank.state1[0][l]);
        const __m256d s2 = FilterAvx2::loadD (&bank.state2[0][l]);
        const auto r = WideKernel::step (FilterAvx2::toDouble (halfU), s1, s2, FilterAvx2::loadD (&bank.g[l]), FilterAvx2::loadD (&bank.gPlusK[l]),
                                         FilterAvx2::loadD (&bank.divisor[l]), FilterAvx2::loadD (&bank.reciprocal[l]));
        __m256d next1 = r.next1;
        __m256d next2 = r.next2;
        __m256d lowPassHalf = r.lowPass;
        __m256d highPassHalf = r.highPass;
        __m256d bandPassHalf = FilterAvx2::mulD (FilterAvx2::loadD (&bank.k[l]), r.bandPass);
        __m256d notchHalf = FilterAvx2::addD (r.lowPass, r.highPass);

        // Where every lane runs and stays within the limit, the masks would keep every bit.
        if (! everyLaneRuns || FilterAvx2::maskD (r.ok) != kEveryDoubleLane)
        {
            const __m256d run = FilterAvx2::widen (half == 0 ? _mm256_castps256_ps128 (running) : _mm256_extractf128_ps (running, 1));
            next1 = FilterAvx2::selectD (run, FilterAvx2::andD (r.ok, next1), s1);
            next2 = FilterAvx2::selectD (run, FilterAvx2::andD (r.ok, next2), s2);
            lowPassHalf = FilterAvx2::andD (r.ok, lowPassHalf);
            highPassHalf = FilterAvx2::andD (r.ok, highPassHalf);
            bandPassHalf = FilterAvx2::andD (r.ok, bandPassHalf);
            notchHalf = FilterAvx2::andD (r.ok, notchHalf);
        }

        FilterAvx2::storeD (&bank.state1[0][l], next1);
        FilterAvx2::storeD (&bank.state2[0][l], next2);

        // The responses the blend or the 24 dB stages read; the others are never converted.
        if constexpr (blended || soleType == 0 || soleType == kLowPass24)
        {
            lowPass12Halves[half] = FilterAvx2::toFloat (lowPassHalf);
            lowPass12 = intoHalf (lowPass12, lowPass12Halves[half], half);
        }

        if constexpr (blended || soleType == 2 || soleType == kHighPass24)
        {
            highPass12Halves[half] = FilterAvx2::toFloat (highPassHalf);
            highPass12 = intoHalf (highPass12, highPass12Halves[half], half);
        }

        if constexpr (blended || soleType == 4)
            bandPass = intoHalf (bandPass, FilterAvx2::toFloat (bandPassHalf), half);

        if constexpr (blended || soleType == 5)
            notch = intoHalf (notch, FilterAvx2::toFloat (notchHalf), half);
    }

    __m256 w[VoiceFilterBank::kTypeCount];

    for (int t = 0; t < VoiceFilterBank::kTypeCount; ++t)
        w[t] = _mm256_loadu_ps (&bank.weights[t][lane]);

    // The 24 dB types' stages only where their types are heard at all, four lanes at a time.
    constexpr bool lowPass24Possible = blended || soleType == kLowPass24;
    constexpr bool highPass24Possible = blended || soleType == kHighPass24;
    __m128 lowPass24Halves[2] {};
    __m128 highPass24Halves[2] {};

    if constexpr (lowPass24Possible || highPass24Possible)
    {
        const __m256 lowPass24Heard = lowPass24Possible ? _mm256_and_ps (running, _mm256_cmp_ps (w[kLowPass24], heardWeight, _CMP_GT_OS)) : _mm256_setzero_ps();
        const __m256 highPass24Heard = highPass24Possible ? _mm256_and_ps (running, _mm256_cmp_ps (w[kHighPass24], heardWeight, _CMP_GT_OS)) : _mm256_setzero_ps();

        // Each half stays in a register and the two join once, which keeps them out of memory;
        // a half no lane hears keeps its zeros.
        if (_mm256_movemask_ps (_mm256_or_ps (lowPass24Heard, highPass24Heard)) != 0)
        {
            for (int half = 0; half < 2; ++half)
            {
                const int l = lane + half * kGroup;
                const __m128 lowHeard = halfOf (lowPass24Heard, half);
                const __m128 highHeard = halfOf (highPass24Heard, half);

                if (lowPass24Possible && _mm_movemask_ps (lowHeard) != 0)
                    lowPass24Halves[half] = extraStageHalf (bank, l, 1, lowHeard, lowPass12Halves[half], true);

                if (highPass24Possible && _mm_movemask_ps (highHeard) != 0)
                    highPass24Halves[half] = extraStageHalf (bank, l, 2, highHeard, highPass12Halves[half], false);
            }
        }
    }

    const __m256 lowPass24 = _mm256_set_m128 (lowPass24Halves[1], lowPass24Halves[0]);
    const __m256 highPass24 = _mm256_set_m128 (highPass24Halves[1], highPass24Halves[0]);
    __m256 y;

    if constexpr (blended)
    {
        // The blend in its order: the 24 dB low-pass first, then by type number.
        y = _mm256_mul_ps (w[1], lowPass24);
        y = _mm256_add_ps (y, _mm256_mul_ps (w[0], lowPass12));
        y = _mm256_add_ps (y, _mm256_mul_ps (w[2], highPass12));
        y = _mm256_add_ps (y, _mm256_mul_ps (w[3], highPass24));
        y = _mm256_add_ps (y, _mm256_mul_ps (w[4], bandPass));
        y = _mm256_add_ps (y, _mm256_mul_ps (w[5], notch));
    }
    else
    {
        const __m256 responses[VoiceFilterBank::kTypeCount] { lowPass12, lowPass24, highPass12, highPass24, bandPass, notch };
        y = _mm256_mul_ps (w[soleType], responses[soleType]);
    }

    // The compensation and the clamp stand on the sample's longest chain. A product by 1 keeps
    // its factor bit for bit: a compensation of 1 in every lane, as a resonance at the
    // Butterworth point gives, leaves the output as it is. And where every lane lies within the
    // limit, as nearly always, the clamp would keep them all: the output goes on without waiting
    // for it (NaN fails the compare and is clamped).
    const __m256 compensated = everyCompensationIsOne ? y : _mm256_mul_ps (y, _mm256_loadu_ps (&bank.compensation[lane]));
    const __m256 limit = _mm256_set1_ps (kLimit);
    const __m256 within = _mm256_cmp_ps (_mm256_andnot_ps (_mm256_set1_ps (-0.0f), compensated), limit, _CMP_LE_OQ);
    y = _mm256_movemask_ps (within) == kEveryLane ? compensated : _mm256_min_ps (_mm256_max_ps (compensated, _mm256_set1_ps (-kLimit)), limit);

    const __m256 filtered = _mm256_add_ps (x, _mm256_mul_ps (_mm256_sub_ps (y, x), _mm256_loadu_ps (&bank.mix[lane])));
    const __m256 out = everyLaneRuns ? filtered : _mm256_blendv_ps (x, filtered, running);
    _mm256_storeu_ps (&bank.out[lane], out);
    return out;
}

// The type every lane of a group has alone weighted, or -1 where any lane has none or another.
int groupSoleType (const VoiceFilterBank& bank, int lane) noexcept
{
    const int type = bank.soleType[lane];
    const __m256i same = _mm256_cmpeq_epi32 (_mm256_loadu_si256 (reinterpret_cast<const __m256i*> (&bank.soleType[lane])), _mm256_set1_epi32 (type));
    return _mm256_movemask_ps (_mm256_castsi256_ps (same)) == kEveryLane ? type : -1;
}

// Takes each path's facts from its lanes' controls again, where any lane's were taken since.
// Out of the kernels, which nearly always find them standing.
[[gnu::noinline]] void takePathFacts (VoiceFilterBank& bank) noexcept
{
    for (int path = 0; path < VoiceFilterBank::kPaths; ++path)
    {
        const int lane = path * kWideGroup;
        auto& facts = bank.pathFacts[path];
        facts.soleType = groupSoleType (bank, lane);
        facts.everyLaneRuns = _mm256_movemask_ps (_mm256_loadu_ps (reinterpret_cast<const float*> (&bank.running[lane]))) == kEveryLane;
        facts.everyCompensationIsOne = everyLaneIsOne (_mm256_loadu_ps (&bank.compensation[lane]));
    }

    bank.pathFactsStale = false;
}

// The bank's path facts, taken again where they went stale.
[[gnu::always_inline]] inline void refreshPathFacts (VoiceFilterBank& bank) noexcept
{
    if (bank.pathFactsStale) [[unlikely]]
        takePathFacts (bank);
}

// Finishes one path's group in place, its input x and tanhOfDrive as finishGroup takes them, and
// gives its output; a lane that does not run keeps its states and gives its input. Inlined,
// with each type's group, into the bank's call, which takes it for each path with its lane
// known: the rows are then addressed at fixed places and no call stands between the paths.
// The slots that run are loaded for each path rather than handed over, since a wide register
// kept across the tanh calls between the paths would go to the stack and back; with
// everySlotRuns, every slot runs, and a path whose facts say every lane runs loads nothing.
// The bank's path facts stand as its controls do.
[[gnu::always_inline]] inline __m256 finishPathGroup (VoiceFilterBank& bank, int lane, __m256 x, __m256 tanhOfDrive, std::uint32_t drivenLanes,
                                                      bool everySlotRuns) noexcept
{
    const auto& facts = bank.pathFacts[lane / kWideGroup];
    __m256 running = _mm256_castsi256_ps (_mm256_set1_epi32 (-1));
    bool everyLaneRuns = everySlotRuns && facts.everyLaneRuns;

    if (! everyLaneRuns)
    {
        const __m256 slotRuns = _mm256_loadu_ps (reinterpret_cast<const float*> (bank.slotRuns));
        running = _mm256_and_ps (_mm256_loadu_ps (reinterpret_cast<const float*> (&bank.running[lane])), slotRuns);
        const int runningBits = _mm256_movemask_ps (running);

        if (runningBits == 0)
        {
            _mm256_storeu_ps (&bank.out[lane], x);
            return x;
        }

        everyLaneRuns = runningBits == kEveryLane;
    }

    // drivenLanes holds a lane's bit only where it runs driven, as the driveDb compare finds it.
    const bool everyLaneDriven = ((drivenLanes >> lane) & kEveryLane) == kEveryLane;
    const bool one = facts.everyCompensationIsOne;

    switch (facts.soleType)
    {
        case 0: return finishGroup<0> (bank, lane, running, everyLaneRuns, everyLaneDriven, one, x, tanhOfDrive);
        case 1: return finishGroup<1> (bank, lane, running, everyLaneRuns, everyLaneDriven, one, x, tanhOfDrive);
        case 2: return finishGroup<2> (bank, lane, running, everyLaneRuns, everyLaneDriven, one, x, tanhOfDrive);
        case 3: return finishGroup<3> (bank, lane, running, everyLaneRuns, everyLaneDriven, one, x, tanhOfDrive);
        case 4: return finishGroup<4> (bank, lane, running, everyLaneRuns, everyLaneDriven, one, x, tanhOfDrive);
        case 5: return finishGroup<5> (bank, lane, running, everyLaneRuns, everyLaneDriven, one, x, tanhOfDrive);
        default: return finishGroup<-1> (bank, lane, running, everyLaneRuns, everyLaneDriven, one, x, tanhOfDrive);
    }
}

// tanh(driveGain x) of a path's lanes whose input is x, by the AVX2 kernel's entry for a
// register, as this kernel runs only where the dispatcher chose it; zeros where no lane of the
// path is driven, which its group then never picks. tanh of a lane depends on that lane alone.
[[gnu::always_inline]] inline __m256 tanhOfDrive (const VoiceFilterBank& bank, int path, __m256 x, std::uint32_t drivenLanes) noexcept
{
    static_assert (kest::dsp::vector_kernels::kTanhEightLanes == kWideGroup, "a path's lanes take one call");
    const int lane = path * kWideGroup;

    if (((drivenLanes >> lane) & kEveryLane) == 0)
        return _mm256_setzero_ps();

    return kest::dsp::vector_kernels::tanhRegisterAvx2 (_mm256_mul_ps (_mm256_loadu_ps (&bank.driveGain[lane]), x));
}

// tanhOfDrive of filter 1 and of the parallel filter 2, whose inputs are x and parallelX. Neither
// waits on the other, so where both paths are driven one call takes both registers, their chains
// side by side, instead of a call each, the second of which began only once the first returned.
[[gnu::always_inline]] inline kest::dsp::vector_kernels::TwoRegisters tanhsOfVoiceSignalPaths (const VoiceFilterBank& bank, __m256 x, __m256 parallelX,
                                                                                              std::uint32_t drivenLanes) noexcept
{
    constexpr int kFilter1 = VoiceFilterBank::kFilter1Lanes;
    constexpr int kParallel = VoiceFilterBank::kParallelFilter2Lanes;
    const bool bothDriven = ((drivenLanes >> (kFilter1 * kWideGroup)) & kEveryLane) != 0 && ((drivenLanes >> (kParallel * kWideGroup)) & kEveryLane) != 0;

    if (! bothDriven)
        return { tanhOfDrive (bank, kFilter1, x, drivenLanes), tanhOfDrive (bank, kParallel, parallelX, drivenLanes) };

    const __m256 f1Gain = _mm256_loadu_ps (&bank.driveGain[kFilter1 * kWideGroup]);
    const __m256 parallelGain = _mm256_loadu_ps (&bank.driveGain[kParallel * kWideGroup]);
    return kest::dsp::vector_kernels::tanhTwoRegistersAvx2 (_mm256_mul_ps (f1Gain, x), _mm256_mul_ps (parallelGain, parallelX));
}

// tanhOfDrive of one path for two samples, whose inputs are x0 and x1, in one call.
[[gnu::always_inline]] inline kest::dsp::vector_kernels::TwoRegisters tanhsOfDriveTwice (const VoiceFilterBank& bank, int path, __m256 x0, __m256 x1,
                                                                                        std::uint32_t drivenLanes) noexcept
{
    const int lane = path * kWideGroup;

    if (((drivenLanes >> lane) & kEveryLane) == 0)
        return { _mm256_setzero_ps(), _mm256_setzero_ps() };

    const __m256 gain = _mm256_loadu_ps (&bank.driveGain[lane]);
    return kest::dsp::vector_kernels::tanhTwoRegistersAvx2 (_mm256_mul_ps (gain, x0), _mm256_mul_ps (gain, x1));
}

// Smooths every slot's routing from before and blends the paths' outputs by it into blended:
// pure series at 0, the average of the two filters at 1, a linear blend between, as the narrow
// blend has it; the slots that do not run compute what nobody reads. Gives the routing reached.
[[gnu::always_inline]] inline __m256 blendPaths (const VoiceFilterBank& bank, __m256 before, __m256 f1, __m256 parallel, __m256 serial, float* blended) noexcept
{
    const __m256 routing = _mm256_add_ps (before, _mm256_mul_ps (_mm256_sub_ps (_mm256_loadu_ps (bank.routingTarget), before), _mm256_loadu_ps (bank.routingSmoothing)));
    const __m256 blend = _mm256_sub_ps (_mm256_mul_ps (_mm256_add_ps (f1, parallel), _mm256_set1_ps (VoiceFilterBank::kParallelAverage)), serial);
    _mm256_storeu_ps (blended, _mm256_add_ps (serial, _mm256_mul_ps (blend, routing)));
    return routing;
}

// Whether any slot's routing moved its bits from before.
bool routingMoved (__m256 before, __m256 routing) noexcept
{
    const __m256i same = _mm256_cmpeq_epi32 (_mm256_castps_si256 (before), _mm256_castps_si256 (routing));
    return _mm256_movemask_ps (_mm256_castsi256_ps (same)) != kEveryLane;
}

// tanhOfDrive of one path for each sample, whose inputs are x, two samples to a call.
template <std::size_t kSamples>
[[gnu::always_inline]] inline void drivesInTurn (const VoiceFilterBank& bank, int path, const __m256 (&x)[kSamples], __m256 (&drives)[kSamples],
                                                 std::uint32_t drivenLanes) noexcept
{
    for (std::size_t s = 0; s + 1 < kSamples; s += 2)
    {
        const auto [first, second] = tanhsOfDriveTwice (bank, path, x[s], x[s + 1], drivenLanes);
        drives[s] = first;
        drives[s + 1] = second;
    }

    if constexpr (kSamples % 2 != 0)
        drives[kSamples - 1] = tanhOfDrive (bank, path, x[kSamples - 1], drivenLanes);
}

// finishWholeBankInTurnAvx2 for a count of samples known when compiled, a call of its own for
// each count, so that a profile tells them apart.
template <std::size_t kSamples>
[[gnu::noinline]] bool finishWholeBankInTurn (VoiceFilterBank& bank, std::uint32_t drivenLanes, const float* const* signals, float* const* blended) noexcept
{
    constexpr int kFilter1 = VoiceFilterBank::kFilter1Lanes;
    constexpr int kParallel = VoiceFilterBank::kParallelFilter2Lanes;
    constexpr int kSerial = VoiceFilterBank::kSerialFilter2Lanes;
    constexpr std::size_t kLast = kSamples - 1;

    // Each sample's longest chain, filter 1 then the serial filter 2, waits on the sample before
    // only for the stages' states, which each path's group leaves early on its way: no sample's
    // drives need anything of another's, so each tanh takes two samples' registers in one call
    // and each path's groups follow one another, and the samples' chains run side by side
    // instead of one after the other. Each group reads the states the one before left, in
    // memory. The parallel filter 2's drives, which wait on nothing, go beside filter 1's at the
    // start, where both wait on the tanh, rather than behind the serial drives; the serial
    // drives of a pair of samples go as soon as filter 1 has given both, beside filter 1's
    // groups of the next pair.
    refreshPathFacts (bank);
    constexpr bool kEverySlotRuns = true;
    __m256 x[kSamples];

    for (std::size_t s = 0; s < kSamples; ++s)
        x[s] = kest::dsp::loadEightFloatsInHalves (signals[s]);

    __m256 f1Drives[kSamples];
    __m256 parallelDrives[kSamples];
    drivesInTurn (bank, kFilter1, x, f1Drives, drivenLanes);
    drivesInTurn (bank, kParallel, x, parallelDrives, drivenLanes);

    __m256 f1[kSamples];
    __m256 serialDrives[kSamples];

    for (std::size_t s = 0; s < kSamples; ++s)
    {
        f1[s] = finishPathGroup (bank, kFilter1 * kWideGroup, x[s], f1Drives[s], drivenLanes, kEverySlotRuns);

        if (s % 2 == 1)
        {
            const auto [first, second] = tanhsOfDriveTwice (bank, kSerial, f1[s - 1], f1[s], drivenLanes);
            serialDrives[s - 1] = first;
            serialDrives[s] = second;
        }
    }

    if constexpr (kSamples % 2 != 0)
        serialDrives[kLast] = tanhOfDrive (bank, kSerial, f1[kLast], drivenLanes);

    __m256 parallel[kSamples];
    __m256 serial[kSamples];

    for (std::size_t s = 0; s < kSamples; ++s)
    {
        parallel[s] = finishPathGroup (bank, kParallel * kWideGroup, x[s], parallelDrives[s], drivenLanes, kEverySlotRuns);
        serial[s] = finishPathGroup (bank, kSerial * kWideGroup, f1[s], serialDrives[s], drivenLanes, kEverySlotRuns);
    }

    // The inputs as the last sample leaves them.
    _mm256_storeu_ps (&bank.input[kFilter1 * kWideGroup], x[kLast]);
    _mm256_storeu_ps (&bank.input[kParallel * kWideGroup], x[kLast]);
    _mm256_storeu_ps (&bank.input[kSerial * kWideGroup], f1[kLast]);

    __m256 routing = _mm256_loadu_ps (bank.routing);
    bool moved = false;

    for (std::size_t s = 0; s < kSamples; ++s)
    {
        const __m256 next = blendPaths (bank, routing, f1[s], parallel[s], serial[s], s < kLast ? blended[s] : bank.blended);
        moved = moved || routingMoved (routing, next);
        routing = next;
    }

    _mm256_storeu_ps (bank.routing, routing);
    return moved;
}
} // namespace

bool finishWholeBankInTurnAvx2 (VoiceFilterBank& bank, std::uint32_t drivenLanes, const float* const* signals, float* const* blended, int samples) noexcept
{
    switch (samples)
    {
        case 2: return finishWholeBankInTurn<2> (bank, drivenLanes, signals, blended);
        case 3: return finishWholeBankInTurn<3> (bank, drivenLanes, signals, blended);
        default: return finishWholeBankInTurn<std::size_t { kMostSamplesInTurn }> (bank, drivenLanes, signals, blended);
    }
}

bool finishWholeBankAvx2 (VoiceFilterBank& bank, std::uint32_t drivenLanes) noexcept
{
    static_assert (VoiceFilterBank::kFilter1Lanes == 0 && VoiceFilterBank::kParallelFilter2Lanes == 1 && VoiceFilterBank::kSerialFilter2Lanes == 2,
                   "the voice signal's paths come first");
    constexpr int kFilter1 = VoiceFilterBank::kFilter1Lanes;
    constexpr int kParallel = VoiceFilterBank::kParallelFilter2Lanes;
    constexpr int kSerial = VoiceFilterBank::kSerialFilter2Lanes;

    // Filter 1 and the serial filter 2 after it make the longest chain of the sample, so each
    // path's signal goes from its stages to the next in registers, and the parallel filter 2,
    // which waits for nothing of theirs, comes between them to fill the serial drive's wait.
    refreshPathFacts (bank);
    const bool everySlotRuns = _mm256_movemask_ps (_mm256_loadu_ps (reinterpret_cast<const float*> (bank.slotRuns))) == kEveryLane;
    const __m256 x = kest::dsp::loadEightFloatsInHalves (&bank.input[kFilter1 * kWideGroup]);
    const __m256 parallelX = kest::dsp::loadEightFloatsInHalves (&bank.input[kParallel * kWideGroup]);
    const auto [f1Drive, parallelDrive] = tanhsOfVoiceSignalPaths (bank, x, parallelX, drivenLanes);
    const __m256 f1 = finishPathGroup (bank, kFilter1 * kWideGroup, x, f1Drive, drivenLanes, everySlotRuns);

    // The serial filter 2 takes filter 1's output.
    _mm256_storeu_ps (&bank.input[kSerial * kWideGroup], f1);
    const __m256 serialDrive = tanhOfDrive (bank, kSerial, f1, drivenLanes);

    const __m256 parallel = finishPathGroup (bank, kParallel * kWideGroup, parallelX, parallelDrive, drivenLanes, everySlotRuns);
    const __m256 serial = finishPathGroup (bank, kSerial * kWideGroup, f1, serialDrive, drivenLanes, everySlotRuns);

    const __m256 before = _mm256_loadu_ps (bank.routing);
    const __m256 routing = blendPaths (bank, before, f1, parallel, serial, bank.blended);
    _mm256_storeu_ps (bank.routing, routing);
    return routingMoved (before, routing);
}
} // namespace voice_filter_kernels
