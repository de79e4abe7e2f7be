#include "engine/dsp/WarpedReadLanes.h"
#include "engine/voice/Oscillator.h"

#include "RenderTestSupport.h"
#include "support/InstructionSets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <numbers>
#include <random>
#include <sys/mman.h>
#include <type_traits>
#include <unistd.h>
#include <vector>

// The warped oscillators of one stage, rendered side by side in SIMD lanes, against the same
// steps taken one oscillator at a time, bit for bit, on every instruction set this machine
// runs (the narrower forced). The power and the sine come from the vector maths in both, one
// value per call on the scalar side, since a lane's result depends on its own inputs alone.
namespace
{
namespace dsp = kest::dsp;

constexpr double kRate = 192000.0;

float oneAtATime (const kest::Bank& bank, double phase, const OscillatorShape& shape, double frequency)
{
    double p = dsp::wrapOscillatorPhase (phase);

    if (shape.bendSet)
    {
        const double exponent = shape.bendExponent;
        dsp::powLanes (&p, &exponent, &p, 1);
    }

    if (shape.asymmetrySet)
        p = dsp::asymmetryPhase (p, shape.asymmetry);

    if (shape.syncSet)
        p = dsp::syncPhase (p, shape.sync);

    if (shape.distortionSet)
    {
        double sine;
        dsp::sinTwoPiLanes (&p, &sine, 1);
        p = dsp::phaseDistortionWithSine (p, shape.distortion, sine);
    }

    const float level = dsp::bandLimitLevel (static_cast<double> (shape.sync) * frequency * kest::Bank::kFrameSize / kRate);
    return dsp::wavefold (readWithPlan (makeReadPlan (bank, shape.scan, level), p), shape.fold);
}

// Each warp on in about half the oscillators (mixed lanes), or every one bending and
// distorting (the lanes taken in place); the plans cover every blend. In a round of sameBlend
// every oscillator blends two levels, two frames or both, so that whole groups of lanes read
// their tables at the strides from the first.
enum class Mix
{
    mixed,
    allBentAndDistorted,
    sameBlend
};

struct Case
{
    Mix mix;
    int count;
};

constexpr Case kCases[] { { Mix::mixed, 1 }, { Mix::mixed, 5 }, { Mix::mixed, kMaxOscillatorReads },
                          { Mix::allBentAndDistorted, 3 }, { Mix::allBentAndDistorted, kMaxOscillatorReads },
                          { Mix::sameBlend, 4 },           { Mix::sameBlend, kMaxOscillatorReads } };

// Phases at and around the cycle's ends, far outside it and not finite; the others drawn.
constexpr double kEdgePhases[] { 0.0, -0.0, -1.0e-20, std::nextafter (1.0, 0.0), 1.0, 2.75, -3.3, std::numeric_limits<double>::quiet_NaN() };

// A bank of every frame whose last level ends where pages no read may touch begin, so that a
// read past the bank faults rather than passing unseen. Its levels hold what a generator might
// leave, drawn; the frames are left empty.
class GuardedBank
{
public:
    static constexpr std::size_t kGuardBytes = 64 * 1024; // more than the furthest read at the strides

    explicit GuardedBank (std::mt19937& random)
    {
        const auto page = static_cast<std::size_t> (sysconf (_SC_PAGESIZE));
        const std::size_t bankPages = (sizeof (kest::Bank) + page - 1) / page * page;
        size = bankPages + kGuardBytes;
        mapping = mmap (nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);

        if (mapping == MAP_FAILED)
            throw std::bad_alloc();

        auto* const guard = static_cast<char*> (mapping) + bankPages;
        mprotect (guard, kGuardBytes, PROT_NONE);
        static_assert (sizeof (kest::Bank) % alignof (kest::Bank) == 0);
        bank = new (guard - sizeof (kest::Bank)) kest::Bank {};
        bank->frameCount = kest::Bank::kMaxFrames;

        std::uniform_real_distribution<float> sample (-1.0f, 1.0f);

        for (auto& frame : bank->levels)
            for (auto& level : frame)
                for (float& x : level)
                    x = sample (random);
    }

    ~GuardedBank() { munmap (mapping, size); }

    GuardedBank (const GuardedBank&) = delete;
    GuardedBank& operator= (const GuardedBank&) = delete;

    kest::Bank* bank;

private:
    void* mapping;
    std::size_t size;
};

// Lane k of lanes at phase, with its sine and neither asymmetry nor sync: a read's phase that
// only the distortion may move.
void takePhaseAlone (dsp::WarpedReadLanes& lanes, int k, double phase)
{
    lanes.phase[k] = phase;
    lanes.sine[k] = std::sin (2.0 * std::numbers::pi * phase);
    lanes.asymmetry[k] = 0.0f;
    lanes.sync[k] = 1.0f;
}
} // namespace

TEST (WarpedOscillators, SideBySideGiveWhatEachGivesAlone)
{
    const auto bank = makeDefaultBank();
    std::mt19937 random (17);
    const auto uniform = [&] (float low, float high) { return std::uniform_real_distribution<float> (low, high) (random); };
    const auto coin = [&] { return (random() & 1u) != 0; };

    for (const auto set : kest::test::runnableInstructionSets())
    {
        SCOPED_TRACE (kest::test::instructionSetName (set));
        const kest::test::ScopedInstructionSet use (set);

        for (const auto& c : kCases)
        {
            SCOPED_TRACE (c.count);

            for (int round = 0; round < 40; ++round)
            {
                std::vector<float> values (kNumParameters);
                std::vector<OscillatorShape> shapes (static_cast<size_t> (c.count));
                std::vector<OscillatorCache> caches (shapes.size());
                std::vector<BandLevelCache> levels (shapes.size());
                std::vector<OscillatorRead> reads (shapes.size());
                std::vector<double> frequencies (shapes.size());
                const auto& row = oscillatorParameters[0];

                for (size_t j = 0; j < shapes.size(); ++j)
                {
                    const bool all = c.mix == Mix::allBentAndDistorted;
                    values[static_cast<size_t> (row.bend)] = all || coin() ? uniform (-1.0f, 1.0f) : 0.0f;
                    values[static_cast<size_t> (row.asymmetry)] = coin() ? uniform (-0.9f, 0.9f) : 0.0f;
                    values[static_cast<size_t> (row.sync)] = coin() ? uniform (1.0f, 8.0f) : 1.0f;
                    values[static_cast<size_t> (row.phaseDistortion)] = all || coin() ? uniform (-1.0f, 1.0f) : 0.0f;
                    values[static_cast<size_t> (row.fold)] = coin() ? uniform (0.0f, 4.0f) : 0.0f;

                    // Scans on a frame and between frames; low notes read level 0, high ones
                    // between levels.
                    if (c.mix == Mix::sameBlend)
                    {
                        const int blend = round % 3;
                        values[static_cast<size_t> (row.scan)] = blend == 0 ? 0.0f : uniform (0.05f, 0.95f);
                        frequencies[j] = blend == 1 ? 30.0 : static_cast<double> (uniform (300.0f, 5000.0f));
                    }
                    else
                    {
                        values[static_cast<size_t> (row.scan)] = coin() ? 0.0f : uniform (0.0f, 1.0f);
                        frequencies[j] = coin() ? 30.0 : static_cast<double> (uniform (100.0f, 5000.0f));
                    }

                    shapes[j] = oscillatorShape (values.data(), row, caches[j]);

                    const auto k = static_cast<size_t> (random() % 16);
                    const double phase = k < std::size (kEdgePhases) ? kEdgePhases[k] : static_cast<double> (uniform (-0.5f, 1.5f));
                    reads[j] = { bank.get(), phase, &shapes[j], frequencies[j], &levels[j], &caches[j] };
                }

                std::vector<float> out (shapes.size());
                renderOscillators (reads.data(), c.count, kRate, out.data());

                for (size_t j = 0; j < shapes.size(); ++j)
                {
                    const float expected = oneAtATime (*bank, reads[j].phase, shapes[j], frequencies[j]);
                    ASSERT_EQ (std::bit_cast<std::uint32_t> (out[j]), std::bit_cast<std::uint32_t> (expected))
                        << "oscillator " << j << " at phase " << reads[j].phase << ": " << out[j] << " against " << expected;
                }
            }
        }
    }
}

// The groups of an oscillator stage kept in lanes take their running phases wrapped into the
// cycle as the scalar oscillator wraps its phase, bit for bit, on every instruction set, for
// every group count (the groups go two at a time, then one), with phases on both sides of the
// cycle's edges, and some no cycle holds, in each group in turn, the other groups inside it.
TEST (WarpedOscillators, GroupPhasesTakeTheScalarWrap)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double edgePhases[] {
        0.25, 0.0,   -0.0,  0.999999, // inside, the zeros of both signs
        1.0,  1.75,  -0.25, -1.0e-20, // one cycle on, one back, and a sliver below 0 whose wrap rounds to 1
        0.5,  nan,   inf,   -inf,
        3.0,  0.125, -2.5,  1.0e300,
    };
    constexpr int kEdgePhases = static_cast<int> (std::size (edgePhases));
    constexpr int kGroups = 3;
    constexpr int kGroupLanes = 4;

    for (const auto instructionSet : kest::test::runnableInstructionSets())
    {
        SCOPED_TRACE (kest::test::instructionSetName (instructionSet));
        const kest::test::ScopedInstructionSet scoped (instructionSet);

        for (int groupCount = 1; groupCount <= kGroups; ++groupCount)
        {
            for (int edges = 0; edges < groupCount * kEdgePhases; edges += kGroupLanes)
            {
                const int edgeGroup = edges / kEdgePhases;
                const int first = edges % kEdgePhases;
                alignas (32) double phases[kGroups][kGroupLanes];
                dsp::GroupRunningState groups[kGroups] {};

                for (int g = 0; g < kGroups; ++g)
                {
                    for (int k = 0; k < kGroupLanes; ++k)
                        phases[g][k] = g == edgeGroup ? edgePhases[first + k] : 0.1 * (g + 1) + 0.01 * k;

                    groups[g].phase = phases[g];
                }

                auto lanes = std::make_unique<dsp::WarpedReadLanes>();
                dsp::takeGroupPhases (*lanes, groups, groupCount);

                for (int g = 0; g < groupCount; ++g)
                {
                    for (int k = 0; k < kGroupLanes; ++k)
                    {
                        const double took = lanes->phase[kGroupLanes * g + k];
                        EXPECT_EQ (std::bit_cast<std::uint64_t> (took), std::bit_cast<std::uint64_t> (dsp::wrapOscillatorPhase (phases[g][k])))
                            << groupCount << " groups, group " << g << ", phase " << phases[g][k] << " took " << took;
                    }
                }
            }
        }
    }
}

// The wide kernels' entries for exactly eight lanes warp and read what their general entries
// give for eight, bit for bit: every warp on in some lanes and off in others, blends that leave
// a table out in some lanes only, and phases at the tables' last index, which the eight-lane
// read leaves to the groups one by one.
TEST (WarpedOscillators, EightLaneEntriesGiveWhatTheGeneralOnesGive)
{
    if (dsp::widestInstructionSet() != dsp::InstructionSet::avx2)
        GTEST_SKIP() << "the machine does not run AVX2";

    namespace kernels = dsp::warped_read_kernels;
    constexpr int kLanes = kernels::kWideEntryLanes;
    constexpr double kLastIndexPhase = 1023.5 / 1024.0;
    const auto bank = makeDefaultBank();
    std::mt19937 random (23);
    const auto uniform = [&] (float low, float high) { return std::uniform_real_distribution<float> (low, high) (random); };
    const auto coin = [&] { return (random() & 1u) != 0; };

    for (int round = 0; round < 400; ++round)
    {
        auto general = std::make_unique<dsp::WarpedReadLanes>();
        float scan[kLanes];
        float level[kLanes];

        for (int k = 0; k < kLanes; ++k)
        {
            const auto i = static_cast<size_t> (random() % 12);
            general->phase[k] = i < std::size (kEdgePhases) ? kEdgePhases[i] : i == 8 ? kLastIndexPhase : static_cast<double> (uniform (0.0f, 1.0f));
            general->sine[k] = static_cast<double> (uniform (-1.0f, 1.0f));
            general->asymmetry[k] = coin() ? uniform (-0.9f, 0.9f) : 0.0f;
            general->sync[k] = coin() ? uniform (1.0f, 8.0f) : 1.0f;
            general->distortion[k] = coin() ? uniform (-1.0f, 1.0f) : 0.0f;
            general->fold[k] = coin() ? uniform (0.0f, 4.0f) : 0.0f;
            scan[k] = coin() ? 0.0f : uniform (0.0f, 1.0f);
            level[k] = coin() ? 0.0f : uniform (0.0f, 9.0f);
        }

        takeReadPlanGroup (*general, 0, *bank, scan, level);
        takeReadPlanGroup (*general, 4, *bank, scan + 4, level + 4);
        auto eight = std::make_unique<dsp::WarpedReadLanes> (*general);

        kernels::warpAvx2 (*general, kLanes);
        kernels::readAvx2 (*general, kLanes);
        kernels::warpEightAvx2 (*eight);
        kernels::readEightAvx2 (*eight);

        for (int k = 0; k < kLanes; ++k)
        {
            ASSERT_EQ (std::bit_cast<std::uint64_t> (eight->phase[k]), std::bit_cast<std::uint64_t> (general->phase[k])) << "round " << round << ", lane " << k;
            ASSERT_EQ (std::bit_cast<std::uint32_t> (eight->out[k]), std::bit_cast<std::uint32_t> (general->out[k])) << "round " << round << ", lane " << k;
        }
    }
}

// The eight lanes' steps taken in one call, the phases kept in registers from one step to the
// next, give what the entries for each step give in turn, bit for bit: each of the power, the
// warps and the sine taken or left out, warps and distortions on in some lanes only, and a
// phase at a table's last index, where the read goes group by group from the lanes and so
// needs the steps' phases and sines stored in them. In the later rounds every lane is
// asymmetric and distorted, as a heavy sound's are, where the call takes the asymmetry without
// its selects and the read's positions scaled before the distortion's sum, or through the wrap
// where a distorted phase leaves the cycle.
TEST (WarpedOscillators, EightLaneStepsInOneCallGiveWhatEachStepsEntryGives)
{
    if (dsp::widestInstructionSet() != dsp::InstructionSet::avx2)
        GTEST_SKIP() << "the machine does not run AVX2";

    namespace kernels = dsp::warped_read_kernels;
    namespace vector_kernels = dsp::vector_kernels;
    constexpr int kLanes = kernels::kWideEntryLanes;
    constexpr double kLastIndexPhase = 1023.5 / 1024.0;
    constexpr double kSubnormalPhase = 1.0e-310;
    constexpr double kSmallExponent = 1.0 / 128.0;
    const auto bank = makeDefaultBank();
    std::mt19937 random (43);
    const auto uniform = [&] (float low, float high) { return std::uniform_real_distribution<float> (low, high) (random); };
    const auto coin = [&] { return (random() & 1u) != 0; };

    for (int round = 0; round < 1600; ++round)
    {
        const kernels::EightStages stages { (round & 1) != 0, (round & 2) != 0, (round & 4) != 0 };
        const bool everyLaneWarped = round >= 800;
        auto steps = std::make_unique<dsp::WarpedReadLanes>();
        alignas (32) double exponent[kLanes];
        float scan[kLanes];
        float level[kLanes];

        for (int k = 0; k < kLanes; ++k)
        {
            // A phase of 0 or below the smallest normal double takes the power's path for such
            // bases, whose results only a small exponent lifts to where the read can tell them:
            // 0 stays 0, where the normal bases' path would give 2^(-1023 y).
            const auto edge = random() % 16;
            steps->phase[k] = edge == 0 ? 0.0 : edge == 1 ? kSubnormalPhase : static_cast<double> (uniform (0.0f, 1.0f));
            steps->sine[k] = static_cast<double> (uniform (-1.0f, 1.0f));
            exponent[k] = edge <= 1 && coin() ? kSmallExponent : std::exp2 (static_cast<double> (uniform (-3.0f, 3.0f)));
            steps->asymmetry[k] = everyLaneWarped || coin() ? uniform (-0.9f, 0.9f) : 0.0f;
            steps->sync[k] = coin() ? uniform (1.0f, 8.0f) : 1.0f;
            steps->distortion[k] = everyLaneWarped || coin() ? uniform (-1.0f, 1.0f) : 0.0f;
            steps->fold[k] = coin() ? uniform (0.0f, 4.0f) : 0.0f;
            scan[k] = coin() ? 0.0f : uniform (0.0f, 1.0f);
            level[k] = coin() ? 0.0f : uniform (0.0f, 9.0f);
        }

        // A lane that no step moves, at a table's last index, in every other round without the
        // power.
        if (! stages.bent && round % 16 < 8)
        {
            const int k = round % kLanes;
            steps->phase[k] = kLastIndexPhase;
            steps->asymmetry[k] = 0.0f;
            steps->sync[k] = 1.0f;
            steps->distortion[k] = 0.0f;
        }

        takeReadPlanGroup (*steps, 0, *bank, scan, level);
        takeReadPlanGroup (*steps, 4, *bank, scan + 4, level + 4);
        auto inOneCall = std::make_unique<dsp::WarpedReadLanes> (*steps);
        const float* const lastStridedFrom = lastTableReadAtStrides (*bank);

        if (stages.bent)
            vector_kernels::powEightAvx2 (steps->phase, exponent, steps->phase);

        if (stages.shifted)
            kernels::warpEightAvx2 (*steps);

        if (stages.distorted)
            vector_kernels::sinTwoPiEightAvx2 (steps->phase, steps->sine);

        kernels::readEightAvx2 (*steps, lastStridedFrom);
        kernels::renderEightAvx2 (*inOneCall, exponent, stages, lastStridedFrom);

        for (int k = 0; k < kLanes; ++k)
            ASSERT_EQ (std::bit_cast<std::uint32_t> (inOneCall->out[k]), std::bit_cast<std::uint32_t> (steps->out[k]))
                << "round " << round << ", lane " << k << ", bent " << stages.bent << ", shifted " << stages.shifted << ", distorted " << stages.distorted;
    }
}

// The eight-lane read, which leaves the wrap out where every read phase lies inside the cycle,
// gives what the general read gives, bit for bit: with every lane inside, on the cycle's inner
// edges among them, and with one lane at a time on an edge or outside it, where all eight
// lanes take the wrap; each lane distorted or not, and in the later rounds every lane, the
// lane on the edge too, where the read scales the phases and the shifts before their sum.
TEST (WarpedOscillators, EightLaneReadOfPhasesInsideTheCycleGivesWhatTheGeneralOneGives)
{
    if (dsp::widestInstructionSet() != dsp::InstructionSet::avx2)
        GTEST_SKIP() << "the machine does not run AVX2";

    namespace kernels = dsp::warped_read_kernels;
    constexpr int kLanes = kernels::kWideEntryLanes;
    constexpr double kInside[kLanes] { std::numeric_limits<double>::denorm_min(), 1.0e-20, 0.125, 0.5, 0.75, 1022.9 / 1024.0, 0.3, 0.9 };
    const auto bank = makeDefaultBank();
    std::mt19937 random (31);
    const auto uniform = [&] (float low, float high) { return std::uniform_real_distribution<float> (low, high) (random); };

    // -1: every lane inside; otherwise kEdgePhases[edge] in one lane.
    for (int edge = -1; edge < static_cast<int> (std::size (kEdgePhases)); ++edge)
    {
        for (int round = 0; round < 80; ++round)
        {
            const bool everyLaneDistorted = round >= 40;
            auto general = std::make_unique<dsp::WarpedReadLanes>();
            float scan[kLanes];
            float level[kLanes];

            for (int k = 0; k < kLanes; ++k)
            {
                general->phase[k] = kInside[(k + round) % kLanes];
                general->sine[k] = static_cast<double> (uniform (-1.0f, 1.0f));
                general->asymmetry[k] = 0.0f;
                general->sync[k] = 1.0f;
                // A small distortion moves a phase next to the cycle's start across it at times.
                general->distortion[k] = everyLaneDistorted || (random() & 1u) != 0 ? uniform (-1.0e-6f, 1.0e-6f) : 0.0f;
                general->fold[k] = uniform (0.0f, 4.0f);
                scan[k] = uniform (0.0f, 1.0f);
                level[k] = uniform (0.0f, 9.0f);
            }

            if (edge >= 0)
            {
                const int k = round % kLanes;
                general->phase[k] = kEdgePhases[edge];

                if (! everyLaneDistorted)
                    general->distortion[k] = 0.0f;
            }

            takeReadPlanGroup (*general, 0, *bank, scan, level);
            takeReadPlanGroup (*general, 4, *bank, scan + 4, level + 4);
            auto eight = std::make_unique<dsp::WarpedReadLanes> (*general);

            kernels::readAvx2 (*general, kLanes);
            kernels::readEightAvx2 (*eight);

            for (int k = 0; k < kLanes; ++k)
                ASSERT_EQ (std::bit_cast<std::uint32_t> (eight->out[k]), std::bit_cast<std::uint32_t> (general->out[k]))
                    << "edge " << edge << ", round " << round << ", lane " << k << ", phase " << general->phase[k];
        }
    }
}

// The grouped lanes' read, which wraps a read phase within a cycle either side of the cycle by a
// cycle added or taken away and sends every other to the general read, gives what the baseline
// read gives, bit for bit, with one lane at a time on an edge of those cycles or of the frame's
// positions, or outside them, or not finite: the others drawn in the cycle and distorted, as the
// heavy sound's extra oscillators leave them.
TEST (WarpedOscillators, GroupedReadOfPhasesAroundTheCycleGivesWhatTheBaselineGives)
{
    if (dsp::widestInstructionSet() != dsp::InstructionSet::avx2)
        GTEST_SKIP() << "the machine does not run AVX2";

    namespace kernels = dsp::warped_read_kernels;
    constexpr int kLanes = kernels::kGroupedWarpLanes;
    constexpr double inf = std::numeric_limits<double>::infinity();
    constexpr double edges[] {
        -1.0, std::nextafter (-1.0, 0.0), std::nextafter (-1.0, -2.0), -1.25, // the lower cycle's start and below it
        -0.5, -1.0 / 1024.0, -1.0e-20, -0.0,                                   // below 0: the last index, a sum rounding up to 1
        0.0, 1.0 - 1.0 / 1024.0, std::nextafter (1.0, 0.0), 1.0,               // the cycle's edges and its last index
        1.5, std::nextafter (2.0, 0.0), 2.0, 2.75,                             // the upper cycle, its end and past it
        -3.3, std::numeric_limits<double>::quiet_NaN(), inf, -inf,
    };
    const auto bank = makeDefaultBank();
    std::mt19937 random (41);
    const auto uniform = [&] (float low, float high) { return std::uniform_real_distribution<float> (low, high) (random); };

    for (const double edge : edges)
    {
        for (int round = 0; round < 2 * kLanes; ++round)
        {
            auto baseline = std::make_unique<dsp::WarpedReadLanes>();
            float scan[kLanes];
            float level[kLanes];

            for (int k = 0; k < kLanes; ++k)
            {
                takePhaseAlone (*baseline, k, static_cast<double> (uniform (0.0f, 1.0f)));
                baseline->distortion[k] = uniform (-1.0f, 1.0f);
                baseline->fold[k] = uniform (0.0f, 4.0f);
                scan[k] = uniform (0.0f, 1.0f);
                level[k] = uniform (0.0f, 9.0f);
            }

            // Undistorted, so that the edge is the read phase itself.
            const int k = round % kLanes;
            baseline->phase[k] = edge;
            baseline->distortion[k] = 0.0f;

            for (int g = 0; g < kLanes; g += 4)
                takeReadPlanGroup (*baseline, g, *bank, scan + g, level + g);

            auto grouped = std::make_unique<dsp::WarpedReadLanes> (*baseline);
            kernels::readSse2 (*baseline, kLanes);
            kernels::readAvx2 (*grouped, kLanes);

            for (int lane = 0; lane < kLanes; ++lane)
                ASSERT_EQ (std::bit_cast<std::uint32_t> (grouped->out[lane]), std::bit_cast<std::uint32_t> (baseline->out[lane]))
                    << "edge " << edge << " in lane " << k << ", lane " << lane;
        }
    }
}

// The grouped lanes' read for lanes that take their distortion and their frame's and level's
// weights alike, which then looks at none of them pair by pair, gives what the baseline read
// gives, bit for bit: in every case of what every lane or none takes, and where some lanes take
// one and others do not, among lanes drawn in the cycle with one lane at a table's last index,
// one outside the cycles the read wraps, one at the frame's end or not a number, which only the
// group by group read may take, or folds past the range of the fold's one wrap.
TEST (WarpedOscillators, GroupedReadOfLanesAlikeGivesWhatTheBaselineGives)
{
    if (dsp::widestInstructionSet() != dsp::InstructionSet::avx2)
        GTEST_SKIP() << "the machine does not run AVX2";

    namespace kernels = dsp::warped_read_kernels;
    constexpr int kLanes = kernels::kGroupedWarpLanes;
    constexpr int kRounds = 8;

    enum class Take
    {
        none,
        every,
        some
    };

    struct Case
    {
        Take distortion;
        Take frameLeftOut;
        Take levelLeftOut;
    };

    enum class Edge
    {
        none,
        lastIndex,
        outside,
        lastIndexBesideOutside, // the lane at the last index, its neighbour below the frame
        frameEnd,               // a sliver below 0, whose position rounds up to the frame's end
        notANumber,
        foldPastRange
    };

    // Every case of all or none, then each step taken by some lanes alone.
    std::vector<Case> cases;

    for (const Take distortion : { Take::none, Take::every })
        for (const Take frame : { Take::none, Take::every })
            for (const Take level : { Take::none, Take::every })
                cases.push_back ({ distortion, frame, level });

    cases.push_back ({ Take::some, Take::every, Take::none });
    cases.push_back ({ Take::every, Take::some, Take::none });
    cases.push_back ({ Take::every, Take::every, Take::some });

    const auto bank = makeDefaultBank();
    std::mt19937 random (53);
    const auto uniform = [&] (float low, float high) { return std::uniform_real_distribution<float> (low, high) (random); };

    for (const Case& c : cases)
    {
        for (const Edge edge : { Edge::none, Edge::lastIndex, Edge::outside, Edge::lastIndexBesideOutside, Edge::frameEnd, Edge::notANumber,
                                 Edge::foldPastRange })
        {
            for (int round = 0; round < kRounds; ++round)
            {
                // Some lanes take it: lane 0 does, lane 1 does not, the others at random.
                const auto takes = [&] (Take take, int k) { return take == Take::every || (take == Take::some && (k == 0 || (k != 1 && (random() & 1u) != 0))); };
                auto baseline = std::make_unique<dsp::WarpedReadLanes>();
                float scan[kLanes];
                float level[kLanes];

                for (int k = 0; k < kLanes; ++k)
                {
                    takePhaseAlone (*baseline, k, static_cast<double> (uniform (0.0f, 1.0f)));
                    baseline->distortion[k] = takes (c.distortion, k) ? uniform (-1.0f, 1.0f) : 0.0f;
                    baseline->fold[k] = edge == Edge::foldPastRange ? uniform (3.0f, 6.0f) : uniform (0.0f, 1.0f);

                    // The default bank's four frames put these scans between its first two; the
                    // levels lie on a level or between two.
                    scan[k] = takes (c.frameLeftOut, k) ? 0.0f : uniform (0.05f, 0.3f);
                    level[k] = static_cast<float> (random() % 9) + (takes (c.levelLeftOut, k) ? 0.0f : uniform (0.1f, 0.9f));
                }

                // The edge's lane reads its phase undistorted, its sine 0.
                const int k = (7 * round) % kLanes;

                if (edge != Edge::none && edge != Edge::foldPastRange)
                {
                    baseline->phase[k] = edge == Edge::outside     ? 2.5
                                       : edge == Edge::frameEnd   ? -1.0e-20
                                       : edge == Edge::notANumber ? std::numeric_limits<double>::quiet_NaN()
                                                                  : (1023.5 / 1024.0);
                    baseline->sine[k] = 0.0;
                }

                if (edge == Edge::lastIndexBesideOutside)
                {
                    baseline->phase[k ^ 1] = -1.5;
                    baseline->sine[k ^ 1] = 0.0;
                }

                for (int g = 0; g < kLanes; g += 4)
                    takeReadPlanGroup (*baseline, g, *bank, scan + g, level + g);

                auto grouped = std::make_unique<dsp::WarpedReadLanes> (*baseline);
                const dsp::GroupedLanesAlike alike = dsp::lookAtGroupedLanes (*grouped);
                const bool allAlike = c.distortion != Take::some && c.frameLeftOut != Take::some && c.levelLeftOut != Take::some;
                ASSERT_EQ (alike.alike, allAlike);
                ASSERT_EQ (alike.distorted, c.distortion == Take::every);
                ASSERT_EQ (alike.singleFrame, c.frameLeftOut == Take::every);
                ASSERT_EQ (alike.singleLevel, c.levelLeftOut == Take::every);

                kernels::readSse2 (*baseline, kLanes);
                kernels::readGroupedAvx2 (*grouped, alike);

                for (int lane = 0; lane < kLanes; ++lane)
                    ASSERT_EQ (std::bit_cast<std::uint32_t> (grouped->out[lane]), std::bit_cast<std::uint32_t> (baseline->out[lane]))
                        << "case " << (&c - cases.data()) << ", edge " << static_cast<int> (edge) << " in lane " << k << ", round " << round << ", lane "
                        << lane;
            }
        }
    }
}

// The eight-lane read given the bank's last table to read at the strides from gives what the
// general read gives, bit for bit, where some lanes leave out a frame or a level that others
// blend: in a bank of every frame, whose last table ends at pages no read may touch. A round
// keeps its lanes below the frame before the last, or on that frame up to the level before the
// last (the furthest read at the strides then ends at the bank's end), or lets them reach the
// last frame and level, whose lanes send the read back to their own tables.
TEST (WarpedOscillators, EightLaneReadTakesLeftOutTablesAtStridesInsideItsBank)
{
    if (dsp::widestInstructionSet() != dsp::InstructionSet::avx2)
        GTEST_SKIP() << "the machine does not run AVX2";

    namespace kernels = dsp::warped_read_kernels;
    constexpr int kLanes = kernels::kWideEntryLanes;
    constexpr float kLastFrame = kest::Bank::kMaxFrames - 1;
    constexpr int kLastLevel = kest::Bank::kLevelCount - 1;
    std::mt19937 random (29);
    const GuardedBank guarded (random);
    const kest::Bank& bank = *guarded.bank;
    const auto uniform = [&] (float low, float high) { return std::uniform_real_distribution<float> (low, high) (random); };
    const auto coin = [&] { return (random() & 1u) != 0; };

    struct Reach
    {
        float lowScan;
        float highScan;
        int highLevel;
    };

    // The scan on the frame before the last lands on it exactly.
    constexpr float kFrameBeforeLast = (kLastFrame - 1.0f) / kLastFrame;
    static_assert (std::bit_cast<std::uint32_t> (kLastFrame * kFrameBeforeLast) == std::bit_cast<std::uint32_t> (kLastFrame - 1.0f));
    constexpr Reach kReaches[] { { 0.0f, 0.9f, kLastLevel }, { kFrameBeforeLast, 0.99f, kLastLevel - 1 }, { 0.0f, 1.0f, kLastLevel } };

    for (int round = 0; round < 600; ++round)
    {
        const Reach& reach = kReaches[round % 3];
        auto general = std::make_unique<dsp::WarpedReadLanes>();
        float scan[kLanes];
        float level[kLanes];

        for (int k = 0; k < kLanes; ++k)
        {
            general->phase[k] = static_cast<double> (uniform (0.0f, 1.0f));
            general->sine[k] = static_cast<double> (uniform (-1.0f, 1.0f));
            general->asymmetry[k] = 0.0f;
            general->sync[k] = 1.0f;
            general->distortion[k] = coin() ? uniform (-1.0f, 1.0f) : 0.0f;
            general->fold[k] = coin() ? uniform (0.0f, 4.0f) : 0.0f;

            // A scan or level on a frame or level leaves its table out.
            const auto on = static_cast<int> (random() % 4);
            scan[k] = on == 0 ? reach.lowScan : on == 1 ? reach.highScan : uniform (reach.lowScan, reach.highScan);
            level[k] = coin() ? static_cast<float> (random() % static_cast<unsigned> (reach.highLevel + 1))
                              : uniform (0.0f, static_cast<float> (reach.highLevel) + 0.99f);
        }

        takeReadPlanGroup (*general, 0, bank, scan, level);
        takeReadPlanGroup (*general, 4, bank, scan + 4, level + 4);
        auto eight = std::make_unique<dsp::WarpedReadLanes> (*general);

        kernels::readAvx2 (*general, kLanes);
        kernels::readEightAvx2 (*eight, lastTableReadAtStrides (bank));

        for (int k = 0; k < kLanes; ++k)
            ASSERT_EQ (std::bit_cast<std::uint32_t> (eight->out[k]), std::bit_cast<std::uint32_t> (general->out[k]))
                << "round " << round << ", lane " << k << ", scan " << scan[k] << ", level " << level[k];
    }
}

// The lanes' fold gives what the scalar fold gives, bit for bit, for samples and amounts that
// put the triangle's phase on the edges of a cycle either side of 0, which the lanes wrap by the
// phase's sign alone: just inside either end, a sliver below 0 whose wrap rounds up to the
// cycle's end, 0, and at or past either end or not finite, where they take the general wrap:
// every lane near the cycle, and one lane at a time at or past an end among them, in the eight-
// and four-lane reads of every instruction set. Each lane reads its sample exactly, on an index.
TEST (WarpedOscillators, FoldOfPhasesAroundTheCycleGivesWhatTheScalarFoldGives)
{
    namespace kernels = dsp::warped_read_kernels;
    constexpr int kLanes = 8;
    constexpr float inf = std::numeric_limits<float>::infinity();

    struct Fold
    {
        float sample;
        float amount;
    };

    // Four times the triangle's phase, sample * (amount + 1) + 1, in the comments.
    constexpr Fold kNear[kLanes] {
        { -5.0f + 0x1p-21f, 0.0f }, // a little above -4
        { -1.0f - 0x1p-23f, 0.0f }, // -2^-23, whose wrap rounds up to 4
        { -1.0f, 0.0f },            // 0
        { 3.0f - 0x1p-22f, 0.0f },  // a little below 4
        { -0.9f, 4.0f },            // -3.5
        { 0.3f, 0.5f },
        { -0.7f, 1.0f },
        { 0.99f, 2.0f },
    };
    constexpr Fold kOutside[] {
        { -2.5f, 1.0f },                                   // -4
        { 3.0f, 0.0f },                                    // 4
        { 1.0f, 4.0f },                                    // 6
        { -1.2f, 4.0f },                                   // -5
        { std::numeric_limits<float>::quiet_NaN(), 0.0f },
        { inf, 0.0f },
        { -inf, 0.0f },
        { 0.5f, inf },
    };

    // Lane k reads index kIndexStep * k + 1, whose next sample is an ordinary one.
    constexpr int kIndexStep = 4;
    std::vector<float> table (kest::Bank::kFrameSize, 0.25f);
    auto lanes = std::make_unique<dsp::WarpedReadLanes>();

    const auto readAndCheck = [&] (const Fold (&folds)[kLanes], const char* round)
    {
        for (int count : { 4, kLanes })
        {
            for (const auto set : kest::test::runnableInstructionSets())
            {
                const bool eight = set == dsp::InstructionSet::avx2 && count == kLanes;

                for (int entry = 0; entry < (eight ? 2 : 1); ++entry)
                {
                    *lanes = {};

                    for (int k = 0; k < count; ++k)
                    {
                        const int index = kIndexStep * k + 1;
                        table[static_cast<size_t> (index)] = folds[k].sample;
                        lanes->phase[k] = index / static_cast<double> (kest::Bank::kFrameSize);
                        lanes->sync[k] = 1.0f;
                        lanes->fold[k] = folds[k].amount;

                        for (auto& t : lanes->tables)
                            t[k] = table.data();
                    }

                    if (entry == 1)
                        kernels::readEightAvx2 (*lanes);
                    else if (set == dsp::InstructionSet::avx2)
                        kernels::readAvx2 (*lanes, count);
                    else
                        kernels::readSse2 (*lanes, count);

                    for (int k = 0; k < count; ++k)
                    {
                        const float expected = dsp::wavefold (folds[k].sample, folds[k].amount);
                        ASSERT_EQ (std::bit_cast<std::uint32_t> (lanes->out[k]), std::bit_cast<std::uint32_t> (expected))
                            << round << ", " << kest::test::instructionSetName (set) << (entry == 1 ? " eight-lane entry" : "") << ", " << count
                            << " lanes, lane " << k << ": sample " << folds[k].sample << ", amount " << folds[k].amount;
                    }
                }
            }
        }
    };

    readAndCheck (kNear, "every lane near the cycle");

    for (const Fold& edge : kOutside)
    {
        for (int k = 0; k < kLanes; ++k)
        {
            Fold folds[kLanes];
            std::copy (std::begin (kNear), std::end (kNear), folds);
            folds[k] = edge;
            readAndCheck (folds, "one lane at or past the cycle's ends");
        }
    }
}

// The grouped warp entry gives what the general entry gives for its lanes, bit for bit: in
// each pair of groups, each warp off in every lane, set in some or set in all, as the pair's
// branches take them.
TEST (WarpedOscillators, GroupedWarpEntryGivesWhatTheGeneralOneGives)
{
    if (dsp::widestInstructionSet() != dsp::InstructionSet::avx2)
        GTEST_SKIP() << "the machine does not run AVX2";

    namespace kernels = dsp::warped_read_kernels;
    constexpr int kLanes = kernels::kGroupedWarpLanes;
    constexpr int kPairLanes = 2 * 4;
    std::mt19937 random (29);
    const auto uniform = [&] (float low, float high) { return std::uniform_real_distribution<float> (low, high) (random); };
    const auto share = [&] { return random() % 3u; }; // 0 = no lane, 1 = about half, 2 = every lane
    const auto setIn = [&] (unsigned lanes) { return lanes == 2u || (lanes == 1u && (random() & 1u) != 0); };

    for (int round = 0; round < 300; ++round)
    {
        auto general = std::make_unique<dsp::WarpedReadLanes>();

        for (int pair = 0; pair < kLanes; pair += kPairLanes)
        {
            const unsigned asymmetric = share();
            const unsigned synced = share();

            for (int k = pair; k < pair + kPairLanes; ++k)
            {
                const auto i = static_cast<size_t> (random() % 12);
                general->phase[k] = i < std::size (kEdgePhases) ? kEdgePhases[i] : static_cast<double> (uniform (0.0f, 1.0f));
                general->asymmetry[k] = setIn (asymmetric) ? uniform (-0.9f, 0.9f) : 0.0f;
                general->sync[k] = setIn (synced) ? uniform (1.0f, 8.0f) : 1.0f;
            }
        }

        auto grouped = std::make_unique<dsp::WarpedReadLanes> (*general);
        kernels::warpAvx2 (*general, kLanes);
        kernels::warpGroupedAvx2 (*grouped);

        for (int k = 0; k < kLanes; ++k)
            ASSERT_EQ (std::bit_cast<std::uint64_t> (grouped->phase[k]), std::bit_cast<std::uint64_t> (general->phase[k])) << "round " << round << ", lane " << k;
    }
}

// The grouped warp entry's one look at all its lanes: where every lane syncs and none is
// asymmetric (a zero of either sign leaves the asymmetry out) it warps them all at once, and a
// single lane asymmetric or unsynced, in any pair, sends every pair to its own look; each gives
// what the general entry gives, bit for bit, edge phases and a NaN sync among them.
TEST (WarpedOscillators, GroupedWarpEntryLooksAtAllItsLanesAtOnce)
{
    if (dsp::widestInstructionSet() != dsp::InstructionSet::avx2)
        GTEST_SKIP() << "the machine does not run AVX2";

    namespace kernels = dsp::warped_read_kernels;
    constexpr int kLanes = kernels::kGroupedWarpLanes;
    constexpr int kNone = -1;

    struct Case
    {
        const char* name;
        int asymmetricLane;
        int unsyncedLane;
        int nanSyncLane;
    };

    constexpr Case kCases[] {
        { "every lane synced", kNone, kNone, kNone },
        { "a NaN sync", kNone, kNone, 20 },
        { "asymmetric in the last pair", kLanes - 1, kNone, kNone },
        { "asymmetric in the first", 0, kNone, kNone },
        { "unsynced in the first pair", kNone, 0, kNone },
        { "unsynced in a middle one", kNone, 13, kNone },
    };

    std::mt19937 random (31);
    const auto uniform = [&] (float low, float high) { return std::uniform_real_distribution<float> (low, high) (random); };

    for (const Case& c : kCases)
    {
        for (int round = 0; round < 50; ++round)
        {
            auto general = std::make_unique<dsp::WarpedReadLanes>();

            for (int k = 0; k < kLanes; ++k)
            {
                const auto i = static_cast<size_t> (random() % 12);
                general->phase[k] = i < std::size (kEdgePhases) ? kEdgePhases[i] : static_cast<double> (uniform (-0.5f, 1.5f));
                general->asymmetry[k] = k == c.asymmetricLane ? uniform (-0.9f, 0.9f) : (random() & 1u) != 0 ? -0.0f : 0.0f;
                general->sync[k] = k == c.unsyncedLane ? 1.0f : k == c.nanSyncLane ? std::numeric_limits<float>::quiet_NaN() : uniform (1.0f, 8.0f);
            }

            auto grouped = std::make_unique<dsp::WarpedReadLanes> (*general);
            kernels::warpAvx2 (*general, kLanes);
            kernels::warpGroupedAvx2 (*grouped);

            for (int k = 0; k < kLanes; ++k)
                ASSERT_EQ (std::bit_cast<std::uint64_t> (grouped->phase[k]), std::bit_cast<std::uint64_t> (general->phase[k]))
                    << c.name << ", round " << round << ", lane " << k;
        }
    }
}

// A stage's groups kept in lanes take their phases, read and move on, over a run of samples, on
// the AVX2 kernels as on the baseline ones, bit for bit: for a full mix's grouped extra
// oscillators, whose count the kernels take as it stands, and for a count of pairs and a last
// group. Cycles close every few samples in some pairs, the last group among them, and seldom in
// the others, and some running phases start outside the cycle or are not finite.
TEST (WarpedOscillators, GroupsStepOnAvx2AsOnTheBaseline)
{
    if (dsp::widestInstructionSet() != dsp::InstructionSet::avx2)
        GTEST_SKIP() << "the machine does not run AVX2";

    namespace kernels = dsp::warped_read_kernels;
    constexpr int kGroupLanes = 4;
    constexpr int kMaxGroups = kernels::kGroupedWarpLanes / kGroupLanes;
    constexpr int kSteps = 24;
    constexpr double kExtraPhases[] { 0.999, 1.5, -0.25, std::numeric_limits<double>::infinity() };
    const auto bank = makeDefaultBank();
    std::mt19937 random (37);
    const auto uniform = [&] (float low, float high) { return std::uniform_real_distribution<float> (low, high) (random); };
    const auto coin = [&] { return (random() & 1u) != 0; };

    // One side's running state, its groups side by side, and what its steps hand on.
    struct Side
    {
        alignas (32) double phase[kMaxGroups][kGroupLanes] {};
        alignas (32) double cycleSum[kMaxGroups][kGroupLanes] {};
        alignas (16) std::int32_t cycleCount[kMaxGroups][kGroupLanes] {};
        alignas (16) float cycleMean[kMaxGroups][kGroupLanes] {};
        dsp::GroupRunningState groups[kMaxGroups] {};
        dsp::GroupOutputs outputs {};
        std::unique_ptr<dsp::KeptWarpedReads> kept = std::make_unique<dsp::KeptWarpedReads>();

        void point()
        {
            for (int g = 0; g < kMaxGroups; ++g)
                groups[g] = { phase[g], cycleSum[g], cycleCount[g], cycleMean[g] };
        }
    };

    for (const int groupCount : { kMaxGroups, 5 })
    {
        for (int round = 0; round < 60; ++round)
        {
            auto wide = std::make_unique<Side>();
            const int lanes = kGroupLanes * groupCount;
            auto& in = wide->kept->lanes;
            float scan[dsp::WarpedReadLanes::kLanes] {};
            float level[dsp::WarpedReadLanes::kLanes] {};
            alignas (32) float enabled[dsp::WarpedReadLanes::kLanes] {};
            alignas (32) float gain[dsp::WarpedReadLanes::kLanes] {};
            // The pairs of fast lanes, the last group's bit for a count that leaves one.
            const std::uint32_t fastPairs = random() & 0b1111u;

            for (int k = 0; k < lanes; ++k)
            {
                const int g = k / kGroupLanes;
                const auto i = static_cast<size_t> (random() % 16);
                wide->phase[g][k % kGroupLanes] = i < std::size (kExtraPhases) ? kExtraPhases[i] : static_cast<double> (uniform (0.0f, 1.0f));
                wide->cycleSum[g][k % kGroupLanes] = static_cast<double> (uniform (-4.0f, 4.0f));
                wide->cycleCount[g][k % kGroupLanes] = 1 + static_cast<std::int32_t> (random() % 40);
                wide->cycleMean[g][k % kGroupLanes] = uniform (-0.1f, 0.1f);
                wide->kept->increment[k] = ((fastPairs >> (g / 2)) & 1u) != 0 ? static_cast<double> (uniform (0.1f, 0.45f)) : static_cast<double> (uniform (0.0f, 0.002f));
                in.sine[k] = static_cast<double> (uniform (-1.0f, 1.0f));
                in.distortion[k] = coin() ? uniform (-1.0f, 1.0f) : 0.0f;
                in.fold[k] = coin() ? uniform (0.0f, 4.0f) : 0.0f;
                scan[k] = coin() ? 0.0f : uniform (0.0f, 1.0f);
                level[k] = coin() ? 0.0f : uniform (0.0f, 9.0f);
                enabled[k] = coin() ? 1.0f : 0.0f;
                gain[k] = uniform (0.0f, 1.0f);
            }

            for (int g = 0; g < groupCount; ++g)
                takeReadPlanGroup (in, kGroupLanes * g, *bank, scan + kGroupLanes * g, level + kGroupLanes * g);

            auto baseline = std::make_unique<Side>();
            *baseline->kept = *wide->kept;
            std::copy (&wide->phase[0][0], &wide->phase[0][0] + kMaxGroups * kGroupLanes, &baseline->phase[0][0]);
            std::copy (&wide->cycleSum[0][0], &wide->cycleSum[0][0] + kMaxGroups * kGroupLanes, &baseline->cycleSum[0][0]);
            std::copy (&wide->cycleCount[0][0], &wide->cycleCount[0][0] + kMaxGroups * kGroupLanes, &baseline->cycleCount[0][0]);
            std::copy (&wide->cycleMean[0][0], &wide->cycleMean[0][0] + kMaxGroups * kGroupLanes, &baseline->cycleMean[0][0]);
            wide->point();
            baseline->point();

            for (int step = 0; step < kSteps; ++step)
            {
                kernels::takePhasesAvx2 (wide->kept->lanes, wide->groups, groupCount);
                kernels::readAvx2 (wide->kept->lanes, lanes);
                kernels::advanceAvx2 (*wide->kept, enabled, gain, wide->groups, groupCount, wide->outputs);
                kernels::takePhasesSse2 (baseline->kept->lanes, baseline->groups, groupCount);
                kernels::readSse2 (baseline->kept->lanes, lanes);
                kernels::advanceSse2 (*baseline->kept, enabled, gain, baseline->groups, groupCount, baseline->outputs);

                const auto bits = [] (auto x) { return std::bit_cast<std::conditional_t<sizeof (x) == 8, std::uint64_t, std::uint32_t>> (x); };

                for (int k = 0; k < lanes; ++k)
                {
                    const int g = k / kGroupLanes;
                    const int j = k % kGroupLanes;
                    SCOPED_TRACE (testing::Message() << groupCount << " groups, round " << round << ", step " << step << ", lane " << k);
                    ASSERT_EQ (bits (wide->kept->lanes.phase[k]), bits (baseline->kept->lanes.phase[k]));
                    ASSERT_EQ (bits (wide->kept->lanes.out[k]), bits (baseline->kept->lanes.out[k]));
                    ASSERT_EQ (bits (wide->outputs.raw[k]), bits (baseline->outputs.raw[k]));
                    ASSERT_EQ (bits (wide->outputs.dcFree[k]), bits (baseline->outputs.dcFree[k]));
                    ASSERT_EQ (bits (wide->outputs.levelled[k]), bits (baseline->outputs.levelled[k]));
                    ASSERT_EQ (bits (wide->phase[g][j]), bits (baseline->phase[g][j]));
                    ASSERT_EQ (bits (wide->cycleSum[g][j]), bits (baseline->cycleSum[g][j]));
                    ASSERT_EQ (wide->cycleCount[g][j], baseline->cycleCount[g][j]);
                    ASSERT_EQ (bits (wide->cycleMean[g][j]), bits (baseline->cycleMean[g][j]));
                }
            }
        }
    }
}
