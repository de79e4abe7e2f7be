#pragma once

// The mix end's lanes for one instruction set, V a set of four double lanes with the row moves
// below (MixEndLanesSse2.cpp, MixEndLanesAvx2.cpp). Included only by the files that compile it
// for that set: everything stays private to the including file, so that a copy built for AVX2
// can never stand in for the baseline one.
#include "engine/dsp/KernelScalarWraps.h"
#include "engine/voice/MixEndLanes.h"

#include <cstdint>
#include <emmintrin.h>
#include <limits>

namespace mix_end_kernels
{
namespace
{
using kest::dsp::kernel_wraps::wrapPhase;

// The generator's states as values in [-1, 1], as the scalar end's double arithmetic rounds
// them to float: a state with its top bit flipped is a signed number 2^31 below it, exactly the
// double's value times 2^31, and as a power of two's scale moves no bit of a significand,
// rounding that number to float and then scaling gives the same float.
constexpr std::int32_t kStateTopBit = std::numeric_limits<std::int32_t>::min();
constexpr float kStateScale = 1.0f / 2147483648.0f;

// Four float lanes of the mixes' sums, on V's double lanes where a sum starts from doubles. A
// wider set may take every lane of a full mix at once with a row of its own of the same
// members, whose lanes each give what these give theirs.
template <typename V>
struct FourFloatRow
{
    using F = __m128;
    static constexpr int kLanes = 4;

    static F load (const float* p) noexcept { return _mm_load_ps (p); }
    static void store (float* p, F x) noexcept { _mm_store_ps (p, x); }
    static F set (float x) noexcept { return _mm_set1_ps (x); }
    static F add (F a, F b) noexcept { return _mm_add_ps (a, b); }
    static F sub (F a, F b) noexcept { return _mm_sub_ps (a, b); }
    static F mul (F a, F b) noexcept { return _mm_mul_ps (a, b); }
    static F isZero (F x) noexcept { return _mm_cmpeq_ps (x, _mm_setzero_ps()); }
    static F andNot (F mask, F x) noexcept { return _mm_andnot_ps (mask, x); }
    // Selects a where the mask, a comparison's, is set, else b: in one blend where V has one.
    static F select (F mask, F a, F b) noexcept
    {
        if constexpr (requires { V::blendFloats (mask, a, b); })
            return V::blendFloats (mask, a, b);
        else
            return _mm_or_ps (_mm_and_ps (mask, a), _mm_andnot_ps (mask, b));
    }

    static F fromDoubles (const double* p) noexcept { return V::toFloat (V::loadD (p)); }

    // The generator's states as values in [-1, 1], as kStateScale says.
    static F bipolar (const std::uint32_t* states) noexcept
    {
        const __m128i flipped = _mm_xor_si128 (_mm_load_si128 (reinterpret_cast<const __m128i*> (states)), _mm_set1_epi32 (kStateTopBit));
        return _mm_mul_ps (_mm_cvtepi32_ps (flipped), _mm_set1_ps (kStateScale));
    }
};

// V: four double lanes (V::D) and, for four rows p[0..3] of doubles, the moves between rows
// and lanes: loadRows4 / storeRows4 take the first four doubles of each row as four lane sets,
// loadRows2 two from an index on, gatherRows one double of each; sinTwoPi is the set's sine
// kernel.
template <typename V>
struct MixEndKernel
{
    using D = typename V::D;
    using Lanes = kest::dsp::MixEndLanes;
    static constexpr int kGroup = Lanes::kGroup;
    static constexpr int kAllInside = (1 << kGroup) - 1;

    // The lanes of x inside the cycle, as a mask.
    static D insideCycle (D x) noexcept { return V::andD (V::geD (x, V::setD (0.0)), V::ltD (x, V::setD (1.0))); }

    // Whether every lane of a, b and c lies inside the cycle; V may take a shorter test of its
    // own, which may only send a lane inside the cycle to the wraps, which leave it as it is.
    static bool allInsideCycle (D a, D b, D c) noexcept
    {
        if constexpr (requires { V::allInsideCycle (a, b, c); })
            return V::allInsideCycle (a, b, c);
        else
            return V::maskD (V::andD (V::andD (insideCycle (a), insideCycle (b)), insideCycle (c))) == kAllInside;
    }

    // Wraps the phases into the cycle, lane by lane where they left it.
    static D wrap (D x) noexcept
    {
        int outside = ~V::maskD (insideCycle (x)) & kAllInside;

        if (outside == 0)
            return x;

        alignas (32) double p[kGroup];
        V::storeD (p, x);

        for (; outside != 0; outside &= outside - 1)
        {
            const int k = __builtin_ctz (static_cast<unsigned> (outside));
            p[k] = wrapPhase (p[k]);
        }

        return V::loadD (p);
    }

    // factor x frequency / rate: at a factor of exactly 1 the plain increment to the bit.
    static D incrementAt (__m128 factor, D frequency, D rate) noexcept { return V::divD (V::mulD (V::toDouble (factor), frequency), rate); }

    // A row of four lanes from lane on, or the shared value in each where levelsShared.
    template <bool levelsShared>
    static __m128 fourOf (const float* row, int lane, const float& shared) noexcept
    {
        return levelsShared ? _mm_set1_ps (shared) : _mm_load_ps (row + lane);
    }

    template <bool bModulatesA, bool levelsShared>
    [[gnu::always_inline]] static void group (Lanes& lanes, int lane, D rate) noexcept
    {
        // The blocks' places taken once: the stores below may reach the lanes themselves, whose
        // spare blocks a lane may point at, and would otherwise have each place loaded again.
        double* const places[kGroup] { lanes.running[lane], lanes.running[lane + 1], lanes.running[lane + 2], lanes.running[lane + 3] };
        double* const* running = places;

        D phaseA;
        D phaseB;
        D subPhase;
        D sum;
        V::loadRows4 (running, phaseA, phaseB, subPhase, sum);

        // The cycle count and mean after each running block's four doubles, as 32-bit pairs. They
        // move through 64-bit halves, whose loads and stores may alias anything: the bytes are an
        // int and a float, never a double.
        const auto tail = [running] (int k) noexcept
        { return reinterpret_cast<__m64*> (reinterpret_cast<char*> (running[k]) + Lanes::kRunningDoubles * sizeof (double)); };
        const __m128 none = _mm_setzero_ps();
        const __m128 tail01 = _mm_loadh_pi (_mm_loadl_pi (none, tail (0)), tail (1));
        const __m128 tail23 = _mm_loadh_pi (_mm_loadl_pi (none, tail (2)), tail (3));
        __m128i counts = _mm_castps_si128 (_mm_shuffle_ps (tail01, tail23, _MM_SHUFFLE (2, 0, 2, 0)));
        __m128 mean = _mm_shuffle_ps (tail01, tail23, _MM_SHUFFLE (3, 1, 3, 1));

        D frequencyA;
        D frequencyB;
        static_assert (Lanes::kFrequencyB == Lanes::kFrequencyA + 1);
        V::loadRows2 (running, Lanes::kFrequencyBlock + Lanes::kFrequencyA, frequencyA, frequencyB);
        const D subIncrement = V::gatherRows (running, Lanes::kFrequencyBlock + Lanes::kSubIncrement);

        const __m128 zero = _mm_setzero_ps();
        const __m128 one = _mm_set1_ps (1.0f);
        const __m128 a = _mm_load_ps (&lanes.output[0][lane]);
        const __m128 b = _mm_load_ps (&lanes.output[1][lane]);
        const __m128 modulator = bModulatesA ? b : a;
        const __m128 fm = fourOf<levelsShared> (lanes.fm, lane, lanes.shared.fm);
        constexpr int m = bModulatesA ? 1 : 0;
        constexpr int c = 1 - m;

        // The carrier takes the mean of the modulator's last completed cycle, from before this
        // sample adds to it. Without FM its factor is 1 + extra.
        const __m128 fmTerm = FourFloatRow<V>::select (_mm_cmpeq_ps (fm, zero), one, _mm_add_ps (_mm_mul_ps (_mm_sub_ps (modulator, mean), fm), one));
        const __m128 carrierFactor = _mm_add_ps (fmTerm, _mm_load_ps (&lanes.extraFm[c][lane]));
        const __m128 modulatorFactor = _mm_add_ps (one, _mm_load_ps (&lanes.extraFm[m][lane]));
        D carrierPhase = V::addD (bModulatesA ? phaseA : phaseB, incrementAt (carrierFactor, bModulatesA ? frequencyA : frequencyB, rate));
        const D next = V::addD (bModulatesA ? phaseB : phaseA, incrementAt (modulatorFactor, bModulatesA ? frequencyB : frequencyA, rate));

        // The modulator's cycle sum takes its output.
        sum = V::addD (sum, V::toDouble (modulator));
        counts = _mm_add_epi32 (counts, _mm_set1_epi32 (1));

        D modulatorPhase = next;
        subPhase = V::addD (subPhase, subIncrement);

        // Nearly always every phase stays inside the cycle: one test for all three. A modulator
        // phase inside it has completed no cycle, so only phases that left it look for one.
        if (! allInsideCycle (carrierPhase, modulatorPhase, subPhase))
        {
            // A completed cycle takes its mean.
            if (int done = V::maskD (V::geD (next, V::setD (1.0))); done != 0)
            {
                alignas (32) double sums[kGroup];
                alignas (16) std::int32_t counted[kGroup];
                alignas (16) float means[kGroup];
                V::storeD (sums, sum);
                _mm_store_si128 (reinterpret_cast<__m128i*> (counted), counts);
                _mm_store_ps (means, mean);

                for (; done != 0; done &= done - 1)
                {
                    const int k = __builtin_ctz (static_cast<unsigned> (done));
                    means[k] = static_cast<float> (sums[k] / counted[k]);
                    sums[k] = 0.0;
                    counted[k] = 0;
                }

                sum = V::loadD (sums);
                counts = _mm_load_si128 (reinterpret_cast<const __m128i*> (counted));
                mean = _mm_load_ps (means);
            }

            carrierPhase = wrap (carrierPhase);
            modulatorPhase = wrap (modulatorPhase);
            subPhase = wrap (subPhase);
        }

        if constexpr (bModulatesA)
            V::storeRows4 (running, carrierPhase, modulatorPhase, subPhase, sum);
        else
            V::storeRows4 (running, modulatorPhase, carrierPhase, subPhase, sum);
        const __m128 tailLow = _mm_unpacklo_ps (_mm_castsi128_ps (counts), mean);
        const __m128 tailHigh = _mm_unpackhi_ps (_mm_castsi128_ps (counts), mean);
        _mm_storel_pi (tail (0), tailLow);
        _mm_storeh_pi (tail (1), tailLow);
        _mm_storel_pi (tail (2), tailHigh);
        _mm_storeh_pi (tail (3), tailHigh);

    }

    // The levels, ring, sub, noise and extra sum give out, in R's lanes from lane on.
    template <bool bModulatesA, bool levelsShared, typename R>
    static void mixOut (Lanes& lanes, int lane) noexcept
    {
        using F = typename R::F;
        const auto row = [lane] (const float* values, const float& shared) noexcept
        { return levelsShared ? R::set (shared) : R::load (values + lane); };

        const F a = R::load (&lanes.output[0][lane]);
        const F b = R::load (&lanes.output[1][lane]);
        const F levelA = row (lanes.level[0], lanes.shared.level[0]);
        const F levelB = row (lanes.level[1], lanes.shared.level[1]);
        const F ring = row (lanes.ring, lanes.shared.ring);
        const F levelMix = R::add (R::mul (levelA, a), R::mul (levelB, b));
        const F carrierLevel = bModulatesA ? levelA : levelB;
        const F ringed = R::add (R::mul (ring, R::mul (R::mul (a, b), carrierLevel)), R::mul (R::sub (R::set (1.0f), ring), levelMix));
        const F ab = R::select (R::isZero (ring), levelMix, ringed);

        // The sub's sine from before its phase moved; 0 while it is off. Off, the noise is +0.
        const F subLevel = row (lanes.sub, lanes.shared.sub);
        const F sub = R::andNot (R::isZero (subLevel), R::mul (R::fromDoubles (&lanes.subSine[lane]), subLevel));
        const F noiseLevel = row (lanes.noiseLevel, lanes.shared.noiseLevel);
        const F noise = R::andNot (R::isZero (noiseLevel), R::mul (R::bipolar (&lanes.noiseState[lane]), noiseLevel));

        R::store (&lanes.out[lane], R::add (R::add (R::add (ab, sub), noise), R::load (&lanes.extraSum[lane])));
    }

    // Whether the sub of some voice sounds: a NaN level sounds, as it fails the comparison.
    template <bool levelsShared>
    static bool someSubSounds (const Lanes& lanes, int count) noexcept
    {
        if constexpr (levelsShared)
            return (_mm_movemask_ps (_mm_cmpeq_ss (_mm_load_ss (&lanes.shared.sub), _mm_setzero_ps())) & 1) == 0;

        const auto silentIn = [&lanes] (int lane) noexcept { return _mm_movemask_ps (_mm_cmpeq_ps (_mm_load_ps (&lanes.sub[lane]), _mm_setzero_ps())); };
        int silent = silentIn (0);

        if (count > kGroup)
            silent |= silentIn (kGroup) << kGroup;

        return (~silent & ((1 << count) - 1)) != 0;
    }

    // The generator steps once for each voice in turn, each step xorshift32's, each lane taking
    // its voice's state; the lanes past the voices up to a whole group repeat the first's.
    // Returns the last state. The state moves in a vector register, where a wider set's shifts
    // leave their source as it is and so take no copy of it.
    static std::uint32_t stepNoise (Lanes& lanes, std::uint32_t state, int count) noexcept
    {
        __m128i x = _mm_cvtsi32_si128 (static_cast<int> (state));

        for (int v = 0; v < count; ++v)
        {
            x = _mm_xor_si128 (x, _mm_slli_epi32 (x, 13));
            x = _mm_xor_si128 (x, _mm_srli_epi32 (x, 17));
            x = _mm_xor_si128 (x, _mm_slli_epi32 (x, 5));
            lanes.noiseState[v] = static_cast<std::uint32_t> (_mm_cvtsi128_si32 (x));
        }

        const std::uint32_t last = lanes.noiseState[count - 1];

        for (int v = count; v % kGroup != 0; ++v)
            lanes.noiseState[v] = lanes.noiseState[0];

        return last;
    }

    // The phases move on four lanes at a time, and the subs' sines follow while some sub
    // sounds; the mixes take the rows of V::WideRow at once when the voices fill more than four
    // lanes. fixedCount: the count where the caller knows it (a full mix), so that the groups
    // and the generator's steps unroll and share their constants; 0 takes count.
    template <bool bModulatesA, bool levelsShared, int fixedCount>
    static void finishIn (Lanes& lanes, D rate, int voiceCount, std::uint32_t& noise) noexcept
    {
        const int count = fixedCount != 0 ? fixedCount : voiceCount;
        noise = stepNoise (lanes, noise, count);

        // The sub's sine is taken at its phase from before it moves, and before the phases
        // move: nothing of the groups waits on it, so its long chain runs beside theirs instead
        // of after them, where the mixes' sums would wait on it.
        for (int lane = 0; lane < count; lane += kGroup)
            V::storeD (&lanes.subSine[lane], V::gatherRows (lanes.running + lane, Lanes::kSubPhase));

        if (someSubSounds<levelsShared> (lanes, count))
            V::sinTwoPi (lanes.subSine, lanes.subSine, count);

        for (int lane = 0; lane < count; lane += kGroup)
            group<bModulatesA, levelsShared> (lanes, lane, rate);

        using Wide = typename V::WideRow;

        if constexpr (Wide::kLanes > kGroup)
        {
            static_assert (Wide::kLanes == Lanes::kLanes);

            if (count > kGroup)
            {
                mixOut<bModulatesA, levelsShared, Wide> (lanes, 0);
                return;
            }
        }

        for (int lane = 0; lane < count; lane += kGroup)
            mixOut<bModulatesA, levelsShared, FourFloatRow<V>> (lanes, lane);
    }

    template <bool levelsShared, int fixedCount>
    static void finishWith (Lanes& lanes, double rate, bool bModulatesA, int count, std::uint32_t& noise) noexcept
    {
        if (bModulatesA)
            finishIn<true, levelsShared, fixedCount> (lanes, V::setD (rate), count, noise);
        else
            finishIn<false, levelsShared, fixedCount> (lanes, V::setD (rate), count, noise);
    }

    template <int fixedCount>
    static void finishCounted (Lanes& lanes, double rate, bool bModulatesA, bool levelsShared, int count, std::uint32_t& noise) noexcept
    {
        if (levelsShared)
            finishWith<true, fixedCount> (lanes, rate, bModulatesA, count, noise);
        else
            finishWith<false, fixedCount> (lanes, rate, bModulatesA, count, noise);
    }

    static void finish (Lanes& lanes, double rate, bool bModulatesA, bool levelsShared, int count, std::uint32_t& noise) noexcept
    {
        if (count == Lanes::kLanes)
            finishCounted<Lanes::kLanes> (lanes, rate, bModulatesA, levelsShared, count, noise);
        else
            finishCounted<0> (lanes, rate, bModulatesA, levelsShared, count, noise);
    }
};
} // namespace
} // namespace mix_end_kernels
