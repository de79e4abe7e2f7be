#pragma once

// The warped reads' lanes for one instruction set, V a set of four-lane operations, and the
// blend and fold also of eight where AVX2 reads two groups at once (WarpedReadLanesSse2.cpp,
// WarpedReadLanesAvx2.cpp). Included only by the files that compile
// it for that set. Nothing here has external linkage: a copy compiled for AVX2 must never
// stand in for the baseline one.

#include "engine/dsp/WarpedReadLanes.h"

#include <bit>
#include <cstddef>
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

// A table's sample and the one after it, as one pair to load into half of a float register.
inline const __m64* pairAt (const float* sample) noexcept
{
    return reinterpret_cast<const __m64*> (sample);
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
        const D inside = insideCycle (p);
        return V::maskD (inside) == kAllLanes ? p : wrapOutside (p, inside);
    }

    // Which lanes' phases lie in [0, 1).
    static D insideCycle (D p) noexcept
    {
        return V::andD (V::geD (p, V::setD (0.0)), V::ltD (p, V::setD (1.0)));
    }

    // The wrap of the lanes that inside leaves out; the others keep their phase.
    static D wrapOutside (D p, D inside) noexcept
    {
        return V::selectD (inside, p, fractionalPart (p));
    }

    // p less its floor, or 0 where that falls outside [0, 1). A number less its floor is never
    // negative, so only the upper bound needs a look: a tiny negative p rounds up to 1 there,
    // and a non-finite one gives NaN, which fails the comparison.
    static D fractionalPart (D p) noexcept
    {
        const D wrapped = V::subD (p, V::floorD (p));
        return V::andD (V::ltD (wrapped, V::setD (1.0)), wrapped);
    }

    // The sync's wrap, whose phase leaves the cycle at the whim of the signal: where the set
    // rounds down in one instruction, it takes the fractional part unconditionally, as a
    // mispredicted branch costs more. A phase inside [0, 1) is its own fractional part but
    // for a zero's sign, which nothing after the warps tells apart: the distortion's sum and
    // the read's wrap give +0 for either.
    static D wrapSyncPhase (D p) noexcept
    {
        if constexpr (! V::kOneStepFloor)
        {
            return wrapPhase (p);
        }
        else
        {
            return fractionalPart (p);
        }
    }

    // The table read's own wrap, which leaves a phase of 0 to the fractional part as well. A
    // phase inside (0, 1) is its own fractional part, so the wrap needs no selection.
    static D wrapReadPhase (D p) noexcept
    {
        if constexpr (! V::kOneStepFloor)
        {
            if (V::maskD (V::andD (V::gtD (p, V::setD (0.0)), V::ltD (p, V::setD (1.0)))) == kAllLanes)
                return p;
        }

        return fractionalPart (p);
    }

    // The fold of y by amount fold into out, in W's float lanes (these four, or more where the
    // set has wider registers): the triangle phase, wrapped like the scalar fold's, then the
    // triangle. A phase inside [0, 1) is its own fractional part but for a zero's sign, which
    // the triangle does not see.
    template <typename W>
    static void foldInto (float* out, typename W::F y, typename W::F fold) noexcept
    {
        using G = typename W::F;
        const G one = W::setF (1.0f);

        // Four times the triangle's phase, of which the scalar fold takes a quarter. Scaling by
        // four is exact in every step below, so the wrap and the triangle take the phase as it
        // stands: 1 - 4 |q - 1/2| is 1 - |4q - 2|.
        const G phase4 = W::addF (W::mulF (y, W::addF (fold, one)), one);

        // Nearly always every phase lies less than one cycle either side of 0, where its floor
        // is -1 below 0 and 0 above: the wrap is then a cycle added where the sign is set, with
        // no rounding to the floor, which is long on some machines, and no compare after it. A
        // tiny negative phase whose wrap rounds up to the cycle's end, which the general wrap
        // turns into 0, gives the same trough either way, as does -0; NaN and the infinities
        // fail the compare.
        if (W::maskF (W::ltF (W::absF (phase4), W::setF (4.0f))) == W::kAllLanes)
        {
            const G wrapped4 = W::selectNegativeF (phase4, W::addF (phase4, W::setF (4.0f)), phase4);
            W::storeF (out, W::subF (one, W::absF (W::subF (wrapped4, W::setF (2.0f)))));
            return;
        }

        // As in fractionalPart: the phase less its floor is never negative.
        const G q = W::mulF (phase4, W::setF (0.25f));
        const G wrapped = W::subF (q, W::floorF (q));
        const G inside = W::andF (W::ltF (wrapped, one), wrapped);
        W::storeF (out, W::subF (one, W::mulF (W::setF (4.0f), W::absF (W::subF (inside, W::setF (0.5f))))));
    }

    // The asymmetry of the lanes asymmetrySet marks, each lane dividing once, on the side of m
    // its phase falls. The side's compare selects through selectComparedD, which a set may make
    // cheaper for a mask that only a compare leaves.
    static D asymmetric (D p, F asymmetry, F asymmetrySet) noexcept
    {
        const D half = V::setD (0.5);
        const D m = V::addD (V::mulD (V::setD (0.49), V::toDouble (asymmetry)), half);
        const D before = V::ltD (p, m);
        const D numerator = V::selectComparedD (before, V::mulD (half, p), V::mulD (half, V::subD (p, m)));
        const D quotient = V::divD (numerator, V::selectComparedD (before, m, V::subD (V::setD (1.0), m)));
        return V::selectD (V::widen (asymmetrySet), V::selectComparedD (before, quotient, V::addD (quotient, half)), p);
    }

    // The sync warp of the lanes syncMask (maskF of syncSet) marks, some of them.
    static D synced (D p, F sync, F syncSet, int syncMask) noexcept
    {
        const D warped = wrapSyncPhase (V::mulD (V::toDouble (sync), p));
        return syncMask == V::kAllLanes ? warped : V::selectD (V::widen (syncSet), warped, p);
    }

    static void warp (WarpedReadLanes& lanes, int count) noexcept
    {
        for (int lane = 0; lane < count; lane += kGroup)
            warpGroup (lanes, lane);
    }

    // The warps of the four lanes from lane.
    static void warpGroup (WarpedReadLanes& lanes, int lane) noexcept
    {
        D p = V::loadD (&lanes.phase[lane]);
        const F asymmetry = V::loadF (&lanes.asymmetry[lane]);
        const F asymmetrySet = V::neF (asymmetry, V::setF (0.0f));

        if (V::maskF (asymmetrySet) != 0)
            p = asymmetric (p, asymmetry, asymmetrySet);

        const F sync = V::loadF (&lanes.sync[lane]);
        const F syncSet = V::neF (sync, V::setF (1.0f));
        const int syncMask = V::maskF (syncSet);

        if (syncMask != 0)
            p = synced (p, sync, syncSet, syncMask);

        V::storeD (&lanes.phase[lane], p);
    }

    static void takePhases (WarpedReadLanes& lanes, const GroupRunningState* groups, int groupCount) noexcept
    {
        for (int g = 0; g < groupCount; ++g)
            takePhase (lanes, groups, g);
    }

    // Group g's phases into its lanes, wrapped into the cycle.
    static void takePhase (WarpedReadLanes& lanes, const GroupRunningState* groups, int g) noexcept
    {
        V::storeD (&lanes.phase[kGroup * g], wrapPhase (V::loadD (groups[g].phase)));
    }

    // The oscillator's step after its read, four lanes at a time in its order.
    static void advance (const KeptWarpedReads& kept, const float* enabled, const float* level, const GroupRunningState* groups, int groupCount,
                         GroupOutputs& out) noexcept
    {
        for (int g = 0; g < groupCount; ++g)
            advanceGroup (kept, enabled, level, groups, g, out);
    }

    // Group g's step: what its outputs hand on, then each output joins its cycle and each phase
    // moves on.
    static void advanceGroup (const KeptWarpedReads& kept, const float* enabled, const float* level, const GroupRunningState* groups, int g,
                              GroupOutputs& out) noexcept
    {
        const int lane = kGroup * g;
        // The pointers taken once: the stores below could otherwise alias them.
        const GroupRunningState state = groups[g];
        const F o = V::loadF (&kept.lanes.out[lane]);
        const F e = V::loadF (enabled + lane);
        const F raw = V::mulF (e, o);
        V::storeF (&out.raw[lane], raw);
        V::storeF (&out.dcFree[lane], V::mulF (V::subF (o, V::loadF (state.cycleMean)), e));
        V::storeF (&out.levelled[lane], V::mulF (raw, V::loadF (level + lane)));

        const D next = joinCycle (kept, state, lane, o);
        const D inside = insideCycle (next);

        // A phase that moves on inside the cycle closes none: mostly the whole group.
        if (V::maskD (inside) == kAllLanes)
            V::storeD (state.phase, next);
        else
            moveOnAcross (groups[g], next, inside);
    }

    // Each output o of the group from lane joins its running cycle; returns the phases moved on
    // by the increments, not yet wrapped.
    static D joinCycle (const KeptWarpedReads& kept, const GroupRunningState& state, int lane, F o) noexcept
    {
        auto* const counts = reinterpret_cast<__m128i*> (state.cycleCount);
        const D next = V::addD (V::loadD (state.phase), V::loadD (&kept.increment[lane]));
        V::storeD (state.cycleSum, V::addD (V::loadD (state.cycleSum), V::toDouble (o)));
        _mm_storeu_si128 (counts, _mm_add_epi32 (_mm_loadu_si128 (counts), _mm_set1_epi32 (1)));
        return next;
    }

    // The phases next, some of them outside the cycle (inside marks the others), wrapped into it;
    // a cycle closes only every so many samples, so the lanes whose cycle closes take their mean
    // one by one. state is the caller's array element: a copy of it would have to be stored for
    // the call.
    [[gnu::noinline]] static void moveOnAcross (const GroupRunningState& state, D next, D inside) noexcept
    {
        V::storeD (state.phase, wrapOutside (next, inside));

        for (auto closed = static_cast<unsigned> (V::maskD (V::geD (next, V::setD (1.0)))); closed != 0; closed &= closed - 1)
        {
            const int k = std::countr_zero (closed);
            state.cycleMean[k] = static_cast<float> (state.cycleSum[k] / state.cycleCount[k]);
            state.cycleSum[k] = 0.0;
            state.cycleCount[k] = 0;
        }
    }

    // A read plan's blend of the lanes' tables, each interpolated by read (table), where every
    // lane leaves frame B out (singleFrame) or not, and the upper level likewise. The scalar
    // read adds +0 to settle a zero's sign between its shortened and full blends; here the
    // fold alone takes the result, and it scales it and adds 1 before anything else, which
    // gives the same whatever the zero's sign, so the lanes leave the addition out.
    template <typename W, bool singleFrame, bool singleLevel, typename Read>
    static typename W::F blendOf (const Read& read, typename W::F u, typename W::F w) noexcept
    {
        using G = typename W::F;
        const G one = W::setF (1.0f);
        const G lowerA = read (0);

        if constexpr (singleFrame && singleLevel)
        {
            return lowerA;
        }
        else if constexpr (singleFrame)
        {
            return W::addF (W::mulF (W::subF (one, w), lowerA), W::mulF (w, read (2)));
        }
        else if constexpr (singleLevel)
        {
            return W::addF (W::mulF (W::subF (one, u), lowerA), W::mulF (u, read (1)));
        }
        else
        {
            const G oneMinusU = W::subF (one, u);
            const G lower = W::addF (W::mulF (oneMinusU, lowerA), W::mulF (u, read (1)));
            const G upper = W::addF (W::mulF (u, read (3)), W::mulF (oneMinusU, read (2)));
            return W::addF (W::mulF (lower, W::subF (one, w)), W::mulF (upper, w));
        }
    }

    // The blend of W's lanes, whichever tables their plans leave out.
    template <typename W, typename Read>
    static typename W::F blend (const Read& read, typename W::F u, typename W::F w) noexcept
    {
        const typename W::F zero = W::setF (0.0f);
        const bool singleFrame = W::maskF (W::eqF (u, zero)) == W::kAllLanes;
        const bool singleLevel = W::maskF (W::eqF (w, zero)) == W::kAllLanes;

        if (singleFrame)
            return singleLevel ? blendOf<W, true, true> (read, u, w) : blendOf<W, true, false> (read, u, w);

        return singleLevel ? blendOf<W, false, true> (read, u, w) : blendOf<W, false, false> (read, u, w);
    }

    // A table's stride from lower frame A's: frame B's for tables 1 and 3, the upper level's
    // for tables 2 and 3.
    static constexpr std::ptrdiff_t tableStride (int table) noexcept
    {
        return ((table & 1) != 0 ? WarpedReadLanes::kFrameStride : 0) + ((table & 2) != 0 ? WarpedReadLanes::kLevelStride : 0);
    }

    // Whether each weight is set in every one of W's lanes or in none: then no set weight's
    // read names lower frame A's table, and each read the blend takes lies at its stride.
    template <typename W>
    static bool readsAtStrides (typename W::F u, typename W::F w) noexcept
    {
        const typename W::F zero = W::setF (0.0f);
        const int frameZero = W::maskF (W::eqF (u, zero));
        const int levelZero = W::maskF (W::eqF (w, zero));
        return (frameZero == 0 || frameZero == W::kAllLanes) && (levelZero == 0 || levelZero == W::kAllLanes);
    }

    // Four lanes' samples at a, b, c and d and the ones after them, interpolated by t.
    static F interpolatePairs (const float* a, const float* b, const float* c, const float* d, F t, F oneMinusT) noexcept
    {
        const __m128 lanes01 = _mm_loadh_pi (_mm_loadl_pi (_mm_setzero_ps(), pairAt (a)), pairAt (b));
        const __m128 lanes23 = _mm_loadh_pi (_mm_loadl_pi (_mm_setzero_ps(), pairAt (c)), pairAt (d));
        const F s0 = _mm_shuffle_ps (lanes01, lanes23, _MM_SHUFFLE (2, 0, 2, 0));
        const F s1 = _mm_shuffle_ps (lanes01, lanes23, _MM_SHUFFLE (3, 1, 3, 1));
        return V::addF (V::mulF (oneMinusT, s0), V::mulF (t, s1));
    }

    // The blend for a group in which some lane stands at a table's last index and reads its
    // second sample from the start; rare, so kept out of the loop's way.
    [[gnu::noinline]] static F blendAtTableEnd (const WarpedReadLanes& lanes, int lane, __m128i whole, F t, F oneMinusT, F u, F w) noexcept
    {
        alignas (16) std::int32_t i0[kGroup];
        _mm_store_si128 (reinterpret_cast<__m128i*> (i0), whole);

        const auto read = [&] (int table) noexcept {
            const float* const* tables = &lanes.tables[table][lane];
            alignas (16) float first[kGroup];
            alignas (16) float second[kGroup];

            for (int k = 0; k < kGroup; ++k)
            {
                first[k] = tables[k][i0[k]];
                second[k] = tables[k][(i0[k] + 1) & kLastIndex];
            }

            return V::addF (V::mulF (oneMinusT, V::loadF (first)), V::mulF (t, V::loadF (second)));
        };

        return blend<V> (read, u, w);
    }

    // The distortion's shift, then the read's wrap, for the four lanes from lane.
    static D readPhase (const WarpedReadLanes& lanes, int lane, F distortion, F distortionSet) noexcept
    {
        D p = V::loadD (&lanes.phase[lane]);

        if (V::maskF (distortionSet) != 0)
            p = V::selectD (V::widen (distortionSet), distorted (lanes, lane, p, distortion), p);

        return wrapReadPhase (p);
    }

    // The phases of the four lanes from lane, p, shifted by the distortion.
    static D distorted (const WarpedReadLanes& lanes, int lane, D p, F distortion) noexcept
    {
        return distortedBy (p, distortion, V::loadD (&lanes.sine[lane]));
    }

    // The phases p shifted by the distortion, sine holding sin(2 pi p).
    static D distortedBy (D p, F distortion, D sine) noexcept
    {
        return V::addD (p, V::mulD (V::mulD (V::setD (0.45), V::toDouble (distortion)), sine));
    }

    // Whether some lane's index is the table's last, whose second sample is the table's first.
    static bool atTableEnd (__m128i whole) noexcept
    {
        return _mm_movemask_epi8 (_mm_cmpeq_epi32 (whole, _mm_set1_epi32 (kLastIndex))) != 0;
    }

    // The distortion, the read and the fold of the four lanes from lane.
    static void readGroup (WarpedReadLanes& lanes, int lane) noexcept
    {
        const F one = V::setF (1.0f);
        const F distortion = V::loadF (&lanes.distortion[lane]);
        const D position = V::mulD (readPhase (lanes, lane, distortion, V::neF (distortion, V::setF (0.0f))), V::setD (kFrameSize));
        const __m128i whole = V::truncate (position);
        const F t = V::toFloat (V::subD (position, V::toDouble (whole)));
        const F oneMinusT = V::subF (one, t);
        const F u = V::loadF (&lanes.frameWeight[lane]);
        const F w = V::loadF (&lanes.levelWeight[lane]);
        F y;

        if (atTableEnd (whole))
        {
            y = blendAtTableEnd (lanes, lane, whole, t, oneMinusT, u, w);
        }
        else if (readsAtStrides<V> (u, w))
        {
            // Each lane's sample in lower frame A, the others at their strides from it.
            const float* const* first = &lanes.tables[0][lane];
            const float* const a0 = first[0] + V::template laneI<0> (whole);
            const float* const a1 = first[1] + V::template laneI<1> (whole);
            const float* const a2 = first[2] + V::template laneI<2> (whole);
            const float* const a3 = first[3] + V::template laneI<3> (whole);

            const auto read = [&] (int table) noexcept {
                const std::ptrdiff_t s = tableStride (table);
                return interpolatePairs (a0 + s, a1 + s, a2 + s, a3 + s, t, oneMinusT);
            };

            y = blend<V> (read, u, w);
        }
        else
        {
            // Each lane's index taken once into a register, for every table's pair loads.
            const std::size_t i0 = V::template laneI<0> (whole);
            const std::size_t i1 = V::template laneI<1> (whole);
            const std::size_t i2 = V::template laneI<2> (whole);
            const std::size_t i3 = V::template laneI<3> (whole);

            const auto read = [&] (int table) noexcept {
                const float* const* tables = &lanes.tables[table][lane];
                return interpolatePairs (tables[0] + i0, tables[1] + i1, tables[2] + i2, tables[3] + i3, t, oneMinusT);
            };

            y = blend<V> (read, u, w);
        }

        foldInto<V> (&lanes.out[lane], y, V::loadF (&lanes.fold[lane]));
    }

    static void read (WarpedReadLanes& lanes, int count) noexcept
    {
        for (int lane = 0; lane < count; lane += kGroup)
            readGroup (lanes, lane);
    }
};
} // namespace
} // namespace kest::dsp::warped_read_kernels
