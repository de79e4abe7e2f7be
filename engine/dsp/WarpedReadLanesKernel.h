#pragma once

// The warped reads' lanes for one instruction set, V a set of four-lane operations
// (WarpedReadLanesSse2.cpp, WarpedReadLanesAvx2.cpp). Included only by the files that compile
// it for that set. Nothing here has external linkage: a copy compiled for AVX2 must never
// stand in for the baseline one.

#include "engine/dsp/WarpedReadLanes.h"

#include <bit>
#include <cstdint>
#include <emmintrin.h>

namespace kest::dsp::warped_read_kernels
{
namespace
{
constexpr int kGroup = 4;
constexpr int kFrameSize = 1024;
constexpr int kLastIndex = kFrameSize - 1;
constexpr int kAllLanes = (1 << kGroup) - 1;

// s0 = tables[k][i0[k]], s1 = the sample after it, each lane's two loaded as one pair. Both
// instruction sets hold four float lanes in one 128-bit register.
inline void loadPairs (const float* const* tables, const std::int32_t* i0, __m128& s0, __m128& s1) noexcept
{
    const auto pair = [&] (int k) noexcept { return reinterpret_cast<const __m64*> (tables[k] + i0[k]); };
    const __m128 lanes01 = _mm_loadh_pi (_mm_loadl_pi (_mm_setzero_ps(), pair (0)), pair (1));
    const __m128 lanes23 = _mm_loadh_pi (_mm_loadl_pi (_mm_setzero_ps(), pair (2)), pair (3));
    s0 = _mm_shuffle_ps (lanes01, lanes23, _MM_SHUFFLE (2, 0, 2, 0));
    s1 = _mm_shuffle_ps (lanes01, lanes23, _MM_SHUFFLE (3, 1, 3, 1));
}

template <typename V>
struct Kernel
{
    using F = typename V::F;
    using D = typename V::D;

    // The oscillator's phase wrap: a phase in the cycle stays as it is, any other takes its
    // fractional part, and one that still falls outside (a tiny negative phase rounding up to
    // 1, or a non-finite one) becomes 0.
    static D wrapPhase (D p) noexcept
    {
        const D zero = V::setD (0.0);
        const D one = V::setD (1.0);
        const D inside = V::andD (V::geD (p, zero), V::ltD (p, one));

        if (V::maskD (inside) == kAllLanes)
            return p;

        const D wrapped = V::subD (p, V::floorD (p));
        const D valid = V::andD (V::geD (wrapped, zero), V::ltD (wrapped, one));
        return V::selectD (inside, p, V::andD (valid, wrapped));
    }

    // The table read's own wrap, which leaves a phase of 0 to the fractional part as well.
    static D wrapReadPhase (D p) noexcept
    {
        const D zero = V::setD (0.0);
        const D one = V::setD (1.0);
        const D inside = V::andD (V::gtD (p, zero), V::ltD (p, one));

        if (V::maskD (inside) == kAllLanes)
            return p;

        const D wrapped = V::selectD (inside, p, V::subD (p, V::floorD (p)));
        return V::andD (V::andD (V::geD (wrapped, zero), V::ltD (wrapped, one)), wrapped);
    }

    static void warp (WarpedReadLanes& lanes, int count) noexcept
    {
        const F zeroF = V::setF (0.0f);
        const F oneF = V::setF (1.0f);
        const D half = V::setD (0.5);
        const D one = V::setD (1.0);

        for (int lane = 0; lane < count; lane += kGroup)
        {
            D p = V::loadD (&lanes.phase[lane]);
            const F asymmetry = V::loadF (&lanes.asymmetry[lane]);
            const F asymmetrySet = V::neF (asymmetry, zeroF);

            if (V::maskF (asymmetrySet) != 0)
            {
                const D m = V::addD (V::mulD (V::setD (0.49), V::toDouble (asymmetry)), half);
                const D before = V::divD (V::mulD (half, p), m);
                const D after = V::addD (V::divD (V::mulD (half, V::subD (p, m)), V::subD (one, m)), half);
                p = V::selectD (V::widen (asymmetrySet), V::selectD (V::ltD (p, m), before, after), p);
            }

            const F sync = V::loadF (&lanes.sync[lane]);
            const F syncSet = V::neF (sync, oneF);

            if (V::maskF (syncSet) != 0)
                p = V::selectD (V::widen (syncSet), wrapPhase (V::mulD (V::toDouble (sync), p)), p);

            V::storeD (&lanes.phase[lane], p);
        }
    }

    static void takePhases (WarpedReadLanes& lanes, const GroupRunningState* groups, int groupCount) noexcept
    {
        for (int g = 0; g < groupCount; ++g)
            V::storeD (&lanes.phase[kGroup * g], wrapPhase (V::loadD (groups[g].phase)));
    }

    // The oscillator's step after its read, four lanes at a time in its order; a cycle closes
    // only every so many samples, so the lanes whose cycle closes take their mean one by one.
    static void advance (const KeptWarpedReads& kept, const float* enabled, const float* level, const GroupRunningState* groups, int groupCount,
                         GroupOutputs& out) noexcept
    {
        const D one = V::setD (1.0);
        const __m128i step = _mm_set1_epi32 (1);

        for (int g = 0; g < groupCount; ++g)
        {
            const int lane = kGroup * g;
            const GroupRunningState& state = groups[g];
            const F o = V::loadF (&kept.lanes.out[lane]);
            const F e = V::loadF (enabled + lane);
            const F raw = V::mulF (e, o);
            V::storeF (&out.raw[lane], raw);
            V::storeF (&out.dcFree[lane], V::mulF (V::subF (o, V::loadF (state.cycleMean)), e));
            V::storeF (&out.levelled[lane], V::mulF (raw, V::loadF (level + lane)));

            auto* const counts = reinterpret_cast<__m128i*> (state.cycleCount);
            const D next = V::addD (V::loadD (state.phase), V::loadD (&kept.increment[lane]));
            V::storeD (state.cycleSum, V::addD (V::loadD (state.cycleSum), V::toDouble (o)));
            _mm_storeu_si128 (counts, _mm_add_epi32 (_mm_loadu_si128 (counts), step));
            V::storeD (state.phase, wrapPhase (next));

            for (auto closed = static_cast<unsigned> (V::maskD (V::geD (next, one))); closed != 0; closed &= closed - 1)
            {
                const int k = std::countr_zero (closed);
                state.cycleMean[k] = static_cast<float> (state.cycleSum[k] / state.cycleCount[k]);
                state.cycleSum[k] = 0.0;
                state.cycleCount[k] = 0;
            }
        }
    }

    // The two samples around each lane's index in one of its tables, interpolated at t.
    static F readTable (const WarpedReadLanes& lanes, int table, int lane, const std::int32_t* i0, bool inPairs, F t, F oneMinusT) noexcept
    {
        const float* const* tables = &lanes.tables[table][lane];
        F s0;
        F s1;

        if (inPairs)
        {
            loadPairs (tables, i0, s0, s1);
        }
        else
        {
            alignas (16) float first[kGroup];
            alignas (16) float second[kGroup];

            for (int k = 0; k < kGroup; ++k)
            {
                first[k] = tables[k][i0[k]];
                second[k] = tables[k][(i0[k] + 1) & kLastIndex];
            }

            s0 = V::loadF (first);
            s1 = V::loadF (second);
        }

        return V::addF (V::mulF (oneMinusT, s0), V::mulF (t, s1));
    }

    static void read (WarpedReadLanes& lanes, int count) noexcept
    {
        const F zero = V::setF (0.0f);
        const F one = V::setF (1.0f);

        for (int lane = 0; lane < count; lane += kGroup)
        {
            D p = V::loadD (&lanes.phase[lane]);
            const F distortion = V::loadF (&lanes.distortion[lane]);
            const F distortionSet = V::neF (distortion, zero);

            if (V::maskF (distortionSet) != 0)
            {
                const D shift = V::mulD (V::mulD (V::setD (0.45), V::toDouble (distortion)), V::loadD (&lanes.sine[lane]));
                p = V::selectD (V::widen (distortionSet), V::addD (p, shift), p);
            }

            p = wrapReadPhase (p);

            const D position = V::mulD (p, V::setD (kFrameSize));
            alignas (16) std::int32_t i0[kGroup];
            const auto whole = V::truncate (position);
            V::storeI (i0, whole);
            const F t = V::toFloat (V::subD (position, V::toDouble (whole)));
            const F oneMinusT = V::subF (one, t);

            // A lane at the table's last index reads its second sample from the start.
            const bool inPairs = i0[0] != kLastIndex && i0[1] != kLastIndex && i0[2] != kLastIndex && i0[3] != kLastIndex;

            const F u = V::loadF (&lanes.frameWeight[lane]);
            const F w = V::loadF (&lanes.levelWeight[lane]);
            const bool singleFrame = V::maskF (V::eqF (u, zero)) == kAllLanes;
            const bool singleLevel = V::maskF (V::eqF (w, zero)) == kAllLanes;
            const F lowerA = readTable (lanes, 0, lane, i0, inPairs, t, oneMinusT);
            F y;

            if (singleFrame && singleLevel)
            {
                y = V::addF (lowerA, zero);
            }
            else if (singleFrame)
            {
                y = V::addF (V::addF (V::mulF (V::subF (one, w), lowerA), V::mulF (w, readTable (lanes, 2, lane, i0, inPairs, t, oneMinusT))), zero);
            }
            else if (singleLevel)
            {
                y = V::addF (V::addF (V::mulF (V::subF (one, u), lowerA), V::mulF (u, readTable (lanes, 1, lane, i0, inPairs, t, oneMinusT))), zero);
            }
            else
            {
                const F oneMinusU = V::subF (one, u);
                const F lower = V::addF (V::mulF (oneMinusU, lowerA), V::mulF (u, readTable (lanes, 1, lane, i0, inPairs, t, oneMinusT)));
                const F upper = V::addF (V::mulF (u, readTable (lanes, 3, lane, i0, inPairs, t, oneMinusT)),
                                         V::mulF (oneMinusU, readTable (lanes, 2, lane, i0, inPairs, t, oneMinusT)));
                y = V::addF (V::addF (V::mulF (lower, V::subF (one, w)), V::mulF (upper, w)), zero);
            }

            // The fold's triangle phase, wrapped like the scalar fold's.
            F q = V::mulF (V::addF (V::mulF (y, V::addF (V::loadF (&lanes.fold[lane]), one)), one), V::setF (0.25f));
            const F inside = V::andF (V::geF (q, zero), V::ltF (q, one));

            if (V::maskF (inside) != kAllLanes)
            {
                const F wrapped = V::subF (q, V::floorF (q));
                const F valid = V::andF (V::geF (wrapped, zero), V::ltF (wrapped, one));
                q = V::selectF (inside, q, V::andF (valid, wrapped));
            }

            V::storeF (&lanes.out[lane], V::subF (one, V::mulF (V::setF (4.0f), V::absF (V::subF (q, V::setF (0.5f))))));
        }
    }
};
} // namespace
} // namespace kest::dsp::warped_read_kernels
