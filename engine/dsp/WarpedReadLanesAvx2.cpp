// Compiled with AVX2 (and without FMA, so that no product and sum fuse): nothing here may run
// before the dispatcher has seen that the machine has it.
#include "engine/dsp/WarpedReadLanesEightKernel.h"

#include <bit>
#include <cstdint>
#include <immintrin.h>

namespace kest::dsp::warped_read_kernels
{
namespace
{
// The positions of the eight lanes from lane: each group's phase steps in double precision as
// the four-lane read takes them. Returns false, having set nothing, where some lane stands at a
// table's last index. mostlyInside: whether the caller's read phases nearly always lie inside
// the cycle, as the own shapes' do, where the extra oscillators' leave it on most calls.
template <bool mostlyInside>
[[gnu::always_inline]] inline bool takeEightPositions (const WarpedReadLanes& lanes, int lane, EightPositions& positions) noexcept
{
    using K = Kernel<Avx2>;
    using E = WideReadLanes;

    // One look at the eight lanes' distortions: mostly every lane or none sets one.
    const __m256 distortion = E::loadF (&lanes.distortion[lane]);
    const __m256 distortionSet = E::neF (distortion, E::setF (0.0f));
    const int distortedLanes = E::maskF (distortionSet);
    __m256d low = Avx2::loadD (&lanes.phase[lane]);
    __m256d high = Avx2::loadD (&lanes.phase[lane + kGroup]);

    if (distortedLanes == E::kAllLanes)
    {
        low = K::distorted (lanes, lane, low, E::low (distortion));
        high = K::distorted (lanes, lane + kGroup, high, E::high (distortion));
    }
    else if (distortedLanes != 0)
    {
        low = Avx2::selectD (Avx2::widen (E::low (distortionSet)), K::distorted (lanes, lane, low, E::low (distortion)), low);
        high = Avx2::selectD (Avx2::widen (E::high (distortionSet)), K::distorted (lanes, lane + kGroup, high, E::high (distortion)), high);
    }

    if constexpr (mostlyInside)
    {
        // The read's wrap leaves a phase inside (0, 1) as it is: one look at all eight lanes,
        // which the branch predicts, keeps the wrap's floor, subtraction and compare off the
        // read's chain, which the voice's next stage waits on.
        const __m256d zeroD = Avx2::setD (0.0);
        const __m256d oneD = Avx2::setD (1.0);
        const __m256d inside = Avx2::andD (Avx2::andD (Avx2::gtD (low, zeroD), Avx2::ltD (low, oneD)), Avx2::andD (Avx2::gtD (high, zeroD), Avx2::ltD (high, oneD)));

        if (Avx2::maskD (inside) != Avx2::kAllLanes)
        {
            low = K::fractionalPart (low);
            high = K::fractionalPart (high);
        }
    }
    else
    {
        low = K::wrapReadPhase (low);
        high = K::wrapReadPhase (high);
    }

    low = Avx2::mulD (low, Avx2::setD (kFrameSize));
    high = Avx2::mulD (high, Avx2::setD (kFrameSize));

    // A position at the last index or past it, never at the frame's end, has that index.
    const __m256d lastIndex = Avx2::setD (kLastIndex);

    if (Avx2::maskD (_mm256_or_pd (Avx2::geD (low, lastIndex), Avx2::geD (high, lastIndex))) != 0)
        return false;

    positions.reads = { &lanes.tables[0][lane], Avx2::truncate (low), Avx2::truncate (high) };

    // Every position lies in [0, kLastIndex), not -0, so its floor is the index it truncates
    // to: one rounding instead of the conversion there and back, off the index's own chain.
    positions.t = E::join (Avx2::toFloat (Avx2::subD (low, Avx2::floorD (low))), Avx2::toFloat (Avx2::subD (high, Avx2::floorD (high))));
    return true;
}


// The read of the eight lanes from lane: their positions, then their samples, blend and fold.
// Returns false, having written nothing, where some lane stands at a table's last index.
// mostlyInside and lastStridedFrom: as the two steps take them.
template <bool mostlyInside>
[[gnu::always_inline]] inline bool readEightLanes (WarpedReadLanes& lanes, int lane, const float* lastStridedFrom) noexcept
{
    EightPositions positions;

    if (! takeEightPositions<mostlyInside> (lanes, lane, positions))
        return false;

    blendAndFoldEight (lanes, lane, positions, lastStridedFrom);
    return true;
}


// The warps of the eight lanes from lane: one look at their asymmetries and syncs tells which
// warps run.
[[gnu::always_inline]] inline void warpEightLanes (WarpedReadLanes& lanes, int lane) noexcept
{
    using K = Kernel<Avx2>;
    using E = WideReadLanes;

    __m256d low = Avx2::loadD (&lanes.phase[lane]);
    __m256d high = Avx2::loadD (&lanes.phase[lane + kGroup]);
    const __m256 asymmetry = E::loadF (&lanes.asymmetry[lane]);
    const __m256 asymmetrySet = E::neF (asymmetry, E::setF (0.0f));
    const int asymmetric = E::maskF (asymmetrySet);

    if ((asymmetric & Avx2::kAllLanes) != 0)
        low = K::asymmetric (low, E::low (asymmetry), E::low (asymmetrySet));

    if ((asymmetric >> kGroup) != 0)
        high = K::asymmetric (high, E::high (asymmetry), E::high (asymmetrySet));

    const __m256 sync = E::loadF (&lanes.sync[lane]);
    const __m256 syncSet = E::neF (sync, E::setF (1.0f));
    const int synced = E::maskF (syncSet);

    if (synced == E::kAllLanes)
    {
        low = K::wrapSyncPhase (Avx2::mulD (Avx2::toDouble (E::low (sync)), low));
        high = K::wrapSyncPhase (Avx2::mulD (Avx2::toDouble (E::high (sync)), high));
    }
    else if (synced != 0)
    {
        low = K::synced (low, E::low (sync), E::low (syncSet), synced & Avx2::kAllLanes);
        high = K::synced (high, E::high (sync), E::high (syncSet), synced >> kGroup);
    }

    Avx2::storeD (&lanes.phase[lane], low);
    Avx2::storeD (&lanes.phase[lane + kGroup], high);
}

// The grouped lanes' warps pair by pair, each pair taking its own look at which warps run. Kept
// out of the entry, whose look at all the lanes would otherwise share its compares with these
// and hold them, and every pair's phases, on the stack.
[[gnu::noinline]] void warpGroupedByPairs (WarpedReadLanes& lanes) noexcept
{
#pragma GCC unroll 4
    for (int lane = 0; lane < kGroupedWarpLanes; lane += kEightLanes)
        warpEightLanes (lanes, lane);
}

// The pairs of groups whose phases some lane moved out of the cycle, marked by the pair's first
// group, each of whose phases the loop stored as it moved on: every one of those groups wraps
// its phases and closes its cycles as the loop would have, after it, which then calls nothing
// and keeps what it holds in registers. No other group's step reads what these write.
[[gnu::noinline]] void moveOnAcrossPairs (const GroupRunningState* groups, std::uint32_t crossed) noexcept
{
    using K = Kernel<Avx2>;

    for (; crossed != 0; crossed &= crossed - 1)
    {
        const int g = std::countr_zero (crossed);

        for (int h = g; h < g + 2; ++h)
        {
            const __m256d next = Avx2::loadD (groups[h].phase);
            K::moveOnAcross (groups[h], next, K::insideCycle (next));
        }
    }
}

// advanceAvx2's steps for groupCount groups: a caller that knows the count hands it as a
// constant, and the loop over the pairs is laid out in full.
[[gnu::always_inline]] inline void advancePairs (const KeptWarpedReads& kept, const float* enabled, const float* level, const GroupRunningState* groups,
                                                 int groupCount, GroupOutputs& out) noexcept
{
    using K = Kernel<Avx2>;
    using E = WideReadLanes;
    std::uint32_t crossed = 0;
    int g = 0;

    for (; g + 1 < groupCount; g += 2)
    {
        const int lane = kGroup * g;
        // The pointers taken once: the stores below could otherwise alias them.
        const GroupRunningState first = groups[g];
        const GroupRunningState second = groups[g + 1];
        const __m256 o = E::loadF (&kept.lanes.out[lane]);
        const __m256 e = E::loadF (enabled + lane);
        const __m256 raw = E::mulF (e, o);
        const __m256 means = E::join (_mm_loadu_ps (first.cycleMean), _mm_loadu_ps (second.cycleMean));
        E::storeF (&out.raw[lane], raw);
        E::storeF (&out.dcFree[lane], E::mulF (E::subF (o, means), e));
        E::storeF (&out.levelled[lane], E::mulF (raw, E::loadF (level + lane)));

        const __m256d firstNext = K::joinCycle (kept, first, lane, E::low (o));
        const __m256d secondNext = K::joinCycle (kept, second, lane + kGroup, E::high (o));
        Avx2::storeD (first.phase, firstNext);
        Avx2::storeD (second.phase, secondNext);

        if (Avx2::maskD (Avx2::andD (K::insideCycle (firstNext), K::insideCycle (secondNext))) != Avx2::kAllLanes)
            crossed |= 1u << g;
    }

    if (crossed != 0)
        moveOnAcrossPairs (groups, crossed);

    if (g < groupCount)
        K::advanceGroup (kept, enabled, level, groups, g, out);
}

// advancePairs for a full mix's grouped extra oscillators, the count a constant, and for any
// other count: functions of their own, so that the grouped one saves only the registers its
// pairs take, where the general loop's last group calls out.
[[gnu::noinline]] void advanceGroupedPairs (const KeptWarpedReads& kept, const float* enabled, const float* level, const GroupRunningState* groups,
                                            GroupOutputs& out) noexcept
{
    advancePairs (kept, enabled, level, groups, kGroupedWarpLanes / kGroup, out);
}

[[gnu::noinline]] void advanceAnyPairs (const KeptWarpedReads& kept, const float* enabled, const float* level, const GroupRunningState* groups,
                                        int groupCount, GroupOutputs& out) noexcept
{
    advancePairs (kept, enabled, level, groups, groupCount, out);
}

// The reads of the lanes up to count, as readAvx2 takes them. The lanes up to a whole group hold
// readable inputs. The pairs of groups that some lane's table end sends group by group are read
// after the loop, which then calls nothing and keeps its constants in registers.
[[gnu::always_inline]] inline void readPairs (WarpedReadLanes& lanes, int count) noexcept
{
    const int readable = (count + kGroup - 1) & ~(kGroup - 1);
    const int paired = readable & ~(kEightLanes - 1);
    std::uint32_t byGroups = 0;

    for (int lane = 0; lane < paired; lane += kEightLanes)
        byGroups |= (readEightLanes<false> (lanes, lane, nullptr) ? 0u : 1u) << (lane / kEightLanes);

    if (byGroups != 0 || paired < readable)
        readLeftOver (lanes, byGroups, paired, readable);
}

// readPairs for the grouped extra oscillators' lanes, and for any other count. The grouped
// lanes take every pair's positions before any pair's samples: each pair's read is one long
// chain, and taken pair by pair, the chains waiting on their loads, blends and folds filled the
// core's queues before the later pairs' first steps could start beside them; so the positions'
// steps of all four run side by side, and then the samples' steps of all four. A pair in which
// some lane stands at a table's last index is read group by group after the others, as readPairs
// leaves it.
[[gnu::noinline]] void readGroupedPairs (WarpedReadLanes& lanes) noexcept
{
    constexpr int kPairs = kGroupedWarpLanes / kEightLanes;
    EightPositions positions[kPairs];
    std::uint32_t byGroups = 0;

#pragma GCC unroll 4
    for (int pair = 0; pair < kPairs; ++pair)
        byGroups |= (takeEightPositions<false> (lanes, kEightLanes * pair, positions[pair]) ? 0u : 1u) << pair;

#pragma GCC unroll 4
    for (int pair = 0; pair < kPairs; ++pair)
        if (((byGroups >> pair) & 1u) == 0)
            blendAndFoldEight (lanes, kEightLanes * pair, positions[pair], nullptr);

    if (byGroups != 0)
        readLeftOver (lanes, byGroups, kGroupedWarpLanes, kGroupedWarpLanes);
}

[[gnu::noinline]] void readAnyPairs (WarpedReadLanes& lanes, int count) noexcept
{
    readPairs (lanes, count);
}

// The phases of groupCount groups, as takePhasesAvx2 takes them: two groups at once, as mostly
// both groups' phases stand inside the cycle.
[[gnu::always_inline]] inline void takePhasePairs (WarpedReadLanes& lanes, const GroupRunningState* groups, int groupCount) noexcept
{
    using K = Kernel<Avx2>;
    int g = 0;

    for (; g + 1 < groupCount; g += 2)
    {
        const __m256d first = Avx2::loadD (groups[g].phase);
        const __m256d second = Avx2::loadD (groups[g + 1].phase);
        const __m256d firstInside = K::insideCycle (first);
        const __m256d secondInside = K::insideCycle (second);
        double* const phases = &lanes.phase[kGroup * g];

        if (Avx2::maskD (Avx2::andD (firstInside, secondInside)) == Avx2::kAllLanes)
        {
            Avx2::storeD (phases, first);
            Avx2::storeD (phases + kGroup, second);
        }
        else
        {
            Avx2::storeD (phases, K::wrapOutside (first, firstInside));
            Avx2::storeD (phases + kGroup, K::wrapOutside (second, secondInside));
        }
    }

    if (g < groupCount)
        K::takePhase (lanes, groups, g);
}

// takePhasePairs for the grouped extra oscillators' groups, the count a constant, and for any other.
[[gnu::noinline]] void takeGroupedPhasePairs (WarpedReadLanes& lanes, const GroupRunningState* groups) noexcept
{
    takePhasePairs (lanes, groups, kGroupedWarpLanes / kGroup);
}

[[gnu::noinline]] void takeAnyPhasePairs (WarpedReadLanes& lanes, const GroupRunningState* groups, int groupCount) noexcept
{
    takePhasePairs (lanes, groups, groupCount);
}
} // namespace

void warpAvx2 (WarpedReadLanes& lanes, int count) noexcept
{
    // Two groups at once.
    const int readable = (count + kGroup - 1) & ~(kGroup - 1);
    const int paired = readable & ~(kEightLanes - 1);

    for (int lane = 0; lane < paired; lane += kEightLanes)
        warpEightLanes (lanes, lane);

    if (paired < readable)
        Kernel<Avx2>::warpGroup (lanes, paired);
}

void warpEightAvx2 (WarpedReadLanes& lanes) noexcept
{
    warpEightLanes (lanes, 0);
}

void warpGroupedAvx2 (WarpedReadLanes& lanes) noexcept
{
    static_assert (kGroupedWarpLanes % kEightLanes == 0, "the grouped lanes fill whole pairs of groups");
    using K = Kernel<Avx2>;
    using E = WideReadLanes;
    constexpr int kPairs = kGroupedWarpLanes / kEightLanes;

    // One look at all the lanes: a full mix's extra oscillators mostly sync every lane and leave
    // the asymmetry out of all, and then no pair needs its own looks.
    __m256 sync[kPairs];
    __m256 anyAsymmetric = E::setF (0.0f);
    __m256 everySynced = _mm256_castsi256_ps (_mm256_set1_epi32 (-1));

#pragma GCC unroll 4
    for (int pair = 0; pair < kPairs; ++pair)
    {
        sync[pair] = E::loadF (&lanes.sync[kEightLanes * pair]);
        anyAsymmetric = _mm256_or_ps (anyAsymmetric, E::neF (E::loadF (&lanes.asymmetry[kEightLanes * pair]), E::setF (0.0f)));
        everySynced = E::andF (everySynced, E::neF (sync[pair], E::setF (1.0f)));
    }

    if (E::maskF (anyAsymmetric) == 0 && E::maskF (everySynced) == E::kAllLanes)
    {
#pragma GCC unroll 4
        for (int pair = 0; pair < kPairs; ++pair)
        {
            double* const phase = &lanes.phase[kEightLanes * pair];
            Avx2::storeD (phase, K::wrapSyncPhase (Avx2::mulD (Avx2::toDouble (E::low (sync[pair])), Avx2::loadD (phase))));
            Avx2::storeD (phase + kGroup, K::wrapSyncPhase (Avx2::mulD (Avx2::toDouble (E::high (sync[pair])), Avx2::loadD (phase + kGroup))));
        }

        return;
    }

    warpGroupedByPairs (lanes);
}

void readEightAvx2 (WarpedReadLanes& lanes, const float* lastStridedFrom) noexcept
{
    if (! readEightLanes<true> (lanes, 0, lastStridedFrom))
        readEachGroup (lanes, 0);
}

void readAvx2 (WarpedReadLanes& lanes, int count) noexcept
{
    // A full mix's grouped extra oscillators read exactly their lanes, whose count the loop then
    // takes as it stands.
    if (count == kGroupedWarpLanes)
        readGroupedPairs (lanes);
    else
        readAnyPairs (lanes, count);
}

void takePhasesAvx2 (WarpedReadLanes& lanes, const GroupRunningState* groups, int groupCount) noexcept
{
    // As in readAvx2, the grouped extra oscillators' count taken as it stands.
    if (groupCount == kGroupedWarpLanes / kGroup)
        takeGroupedPhasePairs (lanes, groups);
    else
        takeAnyPhasePairs (lanes, groups, groupCount);
}

void advanceAvx2 (const KeptWarpedReads& kept, const float* enabled, const float* level, const GroupRunningState* groups, int groupCount, GroupOutputs& out) noexcept
{
    // Two groups at once: their outputs in eight lanes, and one look at whether both groups'
    // phases move on inside the cycle. A full mix's grouped extra oscillators hand exactly their
    // groups, whose count the loop then takes as it stands.
    if (groupCount == kGroupedWarpLanes / kGroup)
        advanceGroupedPairs (kept, enabled, level, groups, out);
    else
        advanceAnyPairs (kept, enabled, level, groups, groupCount, out);
}
} // namespace kest::dsp::warped_read_kernels
