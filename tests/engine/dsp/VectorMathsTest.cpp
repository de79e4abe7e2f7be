#include "engine/dsp/VectorMaths.h"

#include "engine/dsp/UnitBasePowTables.h"
#include "support/InstructionSets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

// The vector maths against the scalar library, on every instruction set this machine runs
// (the narrower forced), for run lengths that fill whole vectors and ones that end in a
// partly filled vector, computed in place as the render calls them.
namespace
{
using kest::dsp::InstructionSet;

constexpr int kRunLengths[] { 1, 3, 4, 7, 8, 13, 48, kest::dsp::kMaxVectorLanes };
} // namespace

TEST (VectorMaths, AgreesWithTheScalarFunctionsOnEveryInstructionSet)
{
    for (const auto set : kest::test::runnableInstructionSets())
    {
        SCOPED_TRACE (kest::test::instructionSetName (set));
        const kest::test::ScopedInstructionSet use (set);
        EXPECT_EQ (kest::dsp::activeInstructionSet(), set);

        for (const int count : kRunLengths)
        {
            SCOPED_TRACE (count);
            std::vector<double> base (static_cast<size_t> (count)), exponent (base.size()), phase (base.size());
            std::vector<float> x (base.size());

            // Phases over the cycle with its ends (0 and just below 1), bend exponents 1/4 to 4,
            // drive inputs far into saturation on both sides.
            for (int i = 0; i < count; ++i)
            {
                const double t = count > 1 ? static_cast<double> (i) / (count - 1) : 0.3;
                base[static_cast<size_t> (i)] = i == count - 1 && count > 1 ? std::nextafter (1.0, 0.0) : t;
                exponent[static_cast<size_t> (i)] = std::exp2 (2.0 * (2.0 * t - 1.0));
                phase[static_cast<size_t> (i)] = t;
                x[static_cast<size_t> (i)] = static_cast<float> (12.0 * t - 6.0);
            }

            auto powered = base;
            kest::dsp::powLanes (powered.data(), exponent.data(), powered.data(), count);
            auto sines = phase;
            kest::dsp::sinTwoPiLanes (sines.data(), sines.data(), count);
            auto shaped = x;
            kest::dsp::tanhLanes (shaped.data(), shaped.data(), count);

            for (size_t i = 0; i < base.size(); ++i)
            {
                EXPECT_NEAR (powered[i], std::pow (base[i], exponent[i]), 4.0e-16) << base[i] << " ^ " << exponent[i];
                EXPECT_NEAR (sines[i], std::sin (2.0 * std::numbers::pi * phase[i]), 4.0e-16) << phase[i];
                EXPECT_NEAR (shaped[i], std::tanh (x[i]), 2.5e-7f) << x[i];
            }
        }

        // The bend's edge: a phase of exactly 0 stays 0 whatever the exponent.
        const double zeros[] { 0.0, 0.0, 0.0 };
        const double exponents[] { 0.25, 1.0, 4.0 };
        double out[3];
        kest::dsp::powLanes (zeros, exponents, out, 3);
        for (const double y : out)
            EXPECT_EQ (y, 0.0);

        // Phases a few cycles either side of the first, as a modulated read can reach.
        std::vector<double> far (57);
        for (size_t i = 0; i < far.size(); ++i)
            far[i] = -3.1 + 0.1234567 * static_cast<double> (i);
        auto farSines = far;
        kest::dsp::sinTwoPiLanes (farSines.data(), farSines.data(), static_cast<int> (far.size()));
        for (size_t i = 0; i < far.size(); ++i)
            EXPECT_NEAR (farSines[i], std::sin (2.0 * std::numbers::pi * far[i]), 4.0e-16) << far[i];

        // Bases at the ends of the double range and of the cycle, to a relative 1e-15: the
        // smallest subnormal, a tiny normal, powers of two, the last phase before 1, and 1.
        const double bases[] { 4.9e-324, 1.0e-300, 1.0e-300, 0.5, 0.25, std::nextafter (1.0, 0.0), 1.0, 3.0e-3 };
        const double edgeExponents[] { 0.25, 0.25, 4.0, 3.0, 0.5, 4.0, 0.25, 1.0 };
        double edges[std::size (bases)];
        kest::dsp::powLanes (bases, edgeExponents, edges, static_cast<int> (std::size (bases)));
        for (size_t i = 0; i < std::size (bases); ++i)
        {
            const double expected = std::pow (bases[i], edgeExponents[i]);
            EXPECT_NEAR (edges[i], expected, 1.0e-15 * expected) << bases[i] << " ^ " << edgeExponents[i];
        }
    }
}

// The power and the sine hold their accuracy against the library's over random inputs, on every
// instruction set: a series term or pairing gone wrong costs a few ulps at most, which the
// absolute tolerances above let through. The sine over phases a few cycles either side of the
// first, within 2 ulps of sin(2 pi p) of the same rounded product; the power over the bend's
// exponents, within 5 ulps, for bases over the unit interval and, every other lane, spread
// evenly over its powers of two down to 2^-60, where the product of the exponent and the base's
// power of two takes more bits than a double holds and a set without fused steps must split it.
namespace
{
double ulpsFrom (double value, double exact)
{
    const double magnitude = std::abs (exact);
    return std::abs (value - exact) / (std::nextafter (magnitude, std::numeric_limits<double>::infinity()) - magnitude);
}
} // namespace

TEST (VectorMaths, PowerAndSineStayWithinTheirUlpsOverRandomInputs)
{
    constexpr int kRuns = 2048;
    constexpr int kLanes = kest::dsp::kMaxVectorLanes;
    constexpr double kSineUlps = 2.0;
    constexpr double kPowerUlps = 5.0;

    for (const auto set : kest::test::runnableInstructionSets())
    {
        SCOPED_TRACE (kest::test::instructionSetName (set));
        const kest::test::ScopedInstructionSet use (set);
        std::mt19937_64 random (53);
        std::uniform_real_distribution<double> phases (-4.0, 4.0), unit (0.0, 1.0), octaves (-2.0, 2.0);
        double worstSine = 0.0;
        double worstPower = 0.0;

        for (int run = 0; run < kRuns; ++run)
        {
            double phase[kLanes], sine[kLanes], base[kLanes], exponent[kLanes], power[kLanes];

            for (int k = 0; k < kLanes; ++k)
            {
                phase[k] = phases (random);
                base[k] = k % 2 == 0 ? unit (random) : std::exp2 (-60.0 * unit (random));
                exponent[k] = std::exp2 (octaves (random));
            }

            kest::dsp::sinTwoPiLanes (phase, sine, kLanes);
            kest::dsp::powLanes (base, exponent, power, kLanes);

            for (int k = 0; k < kLanes; ++k)
            {
                const double exactPower = std::pow (base[k], exponent[k]);
                worstSine = std::max (worstSine, ulpsFrom (sine[k], std::sin (2.0 * std::numbers::pi * phase[k])));

                if (exactPower >= std::numeric_limits<double>::min())
                    worstPower = std::max (worstPower, ulpsFrom (power[k], exactPower));
            }
        }

        EXPECT_LE (worstSine, kSineUlps);
        EXPECT_LE (worstPower, kPowerUlps);
    }
}

// Powers at the foot of the normal range, on every instruction set: a power at or above the
// smallest normal double keeps its accuracy, its exponent built on the bits at the lowest the
// field holds, and one below it is 0, however close, from bases on either side of 1 in their
// binade's mantissa, and from a subnormal base.
TEST (VectorMaths, PowersAtTheFootOfTheNormalRangeKeepTheirAccuracyOrGiveZero)
{
    constexpr double kPowerUlps = 5.0;
    // Far enough from the foot that the power's rounding cannot take it across.
    const double nudges[] { -0x1p-20, -0x1p-36, 0x1p-36, 0x1p-20 };
    std::vector<double> base { std::ldexp (1.0, -511), std::numeric_limits<double>::min() };
    std::vector<double> exponent { 2.0, 1.0 };

    for (const double nudge : nudges)
    {
        const double scaled[][2] { { std::ldexp (1.0 + nudge, -511), 2.0 },
                                   { std::ldexp (std::numbers::sqrt2 * (1.0 + nudge), -256), 4.0 },
                                   { std::ldexp (1.0 + nudge, -1022), 1.0 } };

        for (const auto& [b, y] : scaled)
        {
            base.push_back (b);
            exponent.push_back (y);
        }
    }

    for (const auto set : kest::test::runnableInstructionSets())
    {
        SCOPED_TRACE (kest::test::instructionSetName (set));
        const kest::test::ScopedInstructionSet use (set);
        std::vector<double> power (base.size());
        kest::dsp::powLanes (base.data(), exponent.data(), power.data(), static_cast<int> (base.size()));

        for (size_t i = 0; i < base.size(); ++i)
        {
            const double exact = std::pow (base[i], exponent[i]);

            if (exact < std::numeric_limits<double>::min())
                EXPECT_EQ (power[i], 0.0) << base[i] << " ^ " << exponent[i];
            else
                EXPECT_LE (ulpsFrom (power[i], exact), kPowerUlps) << base[i] << " ^ " << exponent[i];
        }
    }
}

// The AVX2 power's rows against long double: each interval's logarithm is that of its own
// reciprocal, its high part adding to any exponent exactly, its r stays within the series' reach
// at both ends, and each of the exponential's rows, its exponent put back, gives
// 2^(j / kExpEntries) with its tail, whose loss the power's tests of a few ulps would let through.
TEST (VectorMaths, PowerTablesHoldTheirValuesToWellBelowADoublesRounding)
{
    using Tables = kest::dsp::UnitBasePowTables;
    const auto& tables = kest::dsp::unitBasePowTables;
    constexpr int kMantissaBits = 52;
    constexpr std::uint64_t intervalBits = std::uint64_t { 1 } << (kMantissaBits - Tables::kLogBits);
    const long double logExactness = std::ldexp (1.0L, -60);
    const long double reachOfR = std::ldexp (1.0L, -8);
    const long double highPartScale = std::ldexp (1.0L, 42);

    for (int i = 0; i < Tables::kLogEntries; ++i)
    {
        SCOPED_TRACE (i);
        const auto& row = tables.log[i];
        const std::uint64_t start = Tables::kLowestMantissaBits + static_cast<std::uint64_t> (i) * intervalBits;
        const long double low = std::bit_cast<double> (start);
        const long double high = std::bit_cast<double> (start + intervalBits);
        const long double scaled = row.logHigh * highPartScale;

        EXPECT_EQ (std::nearbyint (scaled), scaled);
        EXPECT_LE (std::fabs (-std::log2 (static_cast<long double> (row.reciprocal)) - (static_cast<long double> (row.logHigh) + row.logLow)), logExactness);
        EXPECT_LE (std::fabs (low * row.reciprocal - 1.0L), reachOfR);
        EXPECT_LE (std::fabs (high * row.reciprocal - 1.0L), reachOfR);

        if (low <= 1.0L && 1.0L < high)
        {
            EXPECT_EQ (row.reciprocal, 1.0);
            EXPECT_EQ (row.logHigh, 0.0);
            EXPECT_EQ (row.logLow, 0.0);
        }
    }

    for (int j = 0; j < Tables::kExpEntries; ++j)
    {
        SCOPED_TRACE (j);
        const auto& row = tables.exp[j];
        const std::uint64_t indexBits = static_cast<std::uint64_t> (j) << (kMantissaBits - Tables::kExpBits);
        const long double rounded = std::bit_cast<double> (row.scaleBitsLessIndex + indexBits);
        const long double exact = std::exp2 (static_cast<long double> (j) / Tables::kExpEntries);

        EXPECT_LE (std::fabs (rounded - exact), std::ldexp (1.0L, -53) * exact);
        EXPECT_LE (std::fabs (rounded * (1.0L + row.relativeTail) - exact), std::ldexp (1.0L, -62) * exact);
    }
}

// The AVX2 power against long double's over random inputs, as the tables above serve it: within
// little more than the half ulp of its last rounding, where the tests of a few ulps let a kernel
// through that drops a row's tail or log2 c's low part, or takes its row from a neighbouring
// interval, each of which costs it half an ulp or more. Bases over the unit interval and, every
// other lane, spread over their powers of two down to 2^-60, exponents over the bend's reach.
TEST (VectorMaths, Avx2PowerStaysWithinLittleMoreThanHalfAnUlp)
{
    if (kest::dsp::widestInstructionSet() != InstructionSet::avx2)
        GTEST_SKIP() << "the machine does not run AVX2";

    constexpr int kRuns = 2048;
    constexpr int kLanes = kest::dsp::kMaxVectorLanes;
    constexpr long double kTablePowerUlps = 0.6L;
    std::mt19937_64 random (59);
    std::uniform_real_distribution<double> unit (0.0, 1.0), octaves (-2.0, 2.0);
    long double worst = 0.0L;

    for (int run = 0; run < kRuns; ++run)
    {
        double base[kLanes], exponent[kLanes], power[kLanes];

        for (int k = 0; k < kLanes; ++k)
        {
            base[k] = k % 2 == 0 ? unit (random) : std::exp2 (-60.0 * unit (random));
            exponent[k] = std::exp2 (octaves (random));
        }

        kest::dsp::vector_kernels::powAvx2 (base, exponent, power, kLanes);

        for (int k = 0; k < kLanes; ++k)
        {
            const long double exact = std::pow (static_cast<long double> (base[k]), static_cast<long double> (exponent[k]));
            const auto rounded = static_cast<double> (exact);

            if (rounded >= std::numeric_limits<double>::min())
                worst = std::max (worst, std::fabs (power[k] - exact) / (std::nextafter (rounded, std::numeric_limits<double>::infinity()) - rounded));
        }
    }

    EXPECT_LE (worst, kTablePowerUlps);
}

// The AVX2 power's entries for a fixed number of lanes give what its general entry gives for
// those lanes, bit for bit and in place as the render calls them: bases over the unit interval
// with its ends, subnormals and results that fall below the normal range, mixed into every
// register, with exponents over the bend's reach. One entry takes a full mix's own shapes'
// eight lanes, the other its grouped extra oscillators' thirty-two.
namespace
{
template <int kLanes>
void expectFixedPowerEntryAgrees (void (*entry) (const double*, const double*, double*), unsigned seed, int rounds)
{
    constexpr auto kSize = static_cast<size_t> (kLanes);
    const double edgeBases[] { 0.0, 4.9e-324, 1.0e-310, 1.0e-300, 0.5, std::nextafter (1.0, 0.0), 1.0 };
    // Every other round takes normal bases alone, which the entries power on a path of their
    // own: among them the smallest normal base, where that path begins.
    const double normalEdgeBases[] { std::numeric_limits<double>::min(), 1.0e-300, 0.5, std::nextafter (1.0, 0.0), 1.0 };
    std::mt19937 random (seed);
    const auto uniform = [&] (double low, double high) { return std::uniform_real_distribution<double> (low, high) (random); };

    for (int round = 0; round < rounds; ++round)
    {
        double base[kSize];
        double exponent[kSize];
        const bool normalOnly = round % 2 != 0;

        for (int k = 0; k < kLanes; ++k)
        {
            const auto i = static_cast<size_t> (random() % 12);

            if (normalOnly)
                base[k] = i < std::size (normalEdgeBases) ? normalEdgeBases[i] : uniform (std::numeric_limits<double>::min(), 1.0);
            else
                base[k] = i < std::size (edgeBases) ? edgeBases[i] : uniform (0.0, 1.0);

            exponent[k] = std::exp2 (uniform (-2.0, 2.0));
        }

        double general[kSize];
        kest::dsp::vector_kernels::powAvx2 (base, exponent, general, kLanes);
        double fixed[kSize];
        std::copy (std::begin (base), std::end (base), fixed);
        entry (fixed, exponent, fixed);

        for (int k = 0; k < kLanes; ++k)
            ASSERT_EQ (std::bit_cast<std::uint64_t> (fixed[k]), std::bit_cast<std::uint64_t> (general[k]))
                << kLanes << " lanes, round " << round << ", lane " << k << ": " << base[k] << " ^ " << exponent[k];
    }
}
} // namespace

TEST (VectorMaths, FixedLanePowerEntriesGiveWhatTheGeneralOneGives)
{
    if (kest::dsp::widestInstructionSet() != InstructionSet::avx2)
        GTEST_SKIP() << "the machine does not run AVX2";

    namespace kernels = kest::dsp::vector_kernels;
    expectFixedPowerEntryAgrees<kernels::kPowEightLanes> (kernels::powEightAvx2, 31, 500);
    expectFixedPowerEntryAgrees<kernels::kPowGroupedLanes> (kernels::powGroupedAvx2, 37, 200);
}

namespace
{
// The sine's edge cases for the fixed entries: the cycle's quarters and ends, zeros of both
// signs, a tiny phase and phases a few cycles either side of the first, mixed into every
// register with random phases, against the AVX2 general entry for the same lanes.
void expectFixedSineEntryAgrees (int lanes, void (*entry) (const double*, double*) noexcept, std::mt19937& random, int rounds)
{
    namespace kernels = kest::dsp::vector_kernels;
    const double edges[] { 0.0, -0.0, 1.0e-300, 0.25, 0.5, 0.75, std::nextafter (1.0, 0.0), 1.0, -3.1, 3.9 };

    for (int round = 0; round < rounds; ++round)
    {
        double phase[kernels::kSinGroupedLanes];

        for (int k = 0; k < lanes; ++k)
        {
            const auto i = static_cast<size_t> (random() % 16);
            phase[k] = i < std::size (edges) ? edges[i] : std::uniform_real_distribution<double> (-4.0, 4.0) (random);
        }

        double general[kernels::kSinGroupedLanes];
        kernels::sinTwoPiAvx2 (phase, general, lanes);
        double fixed[kernels::kSinGroupedLanes];
        std::copy (phase, phase + lanes, fixed);
        entry (fixed, fixed);

        for (int k = 0; k < lanes; ++k)
            ASSERT_EQ (std::bit_cast<std::uint64_t> (fixed[k]), std::bit_cast<std::uint64_t> (general[k]))
                << lanes << " lanes, round " << round << ", lane " << k << ": sin 2 pi " << phase[k];
    }
}
} // namespace

// The AVX2 sine's entries for a fixed number of lanes give what its general entry gives for
// those lanes, bit for bit and in place as the render calls them. One entry takes a full mix's
// own shapes' and subs' eight lanes, the other its grouped extra oscillators' thirty-two.
TEST (VectorMaths, FixedLaneSineEntriesGiveWhatTheGeneralOneGives)
{
    if (kest::dsp::widestInstructionSet() != InstructionSet::avx2)
        GTEST_SKIP() << "the machine does not run AVX2";

    namespace kernels = kest::dsp::vector_kernels;
    std::mt19937 random (41);
    expectFixedSineEntryAgrees (kernels::kSinEightLanes, kernels::sinTwoPiEightAvx2, random, 300);
    expectFixedSineEntryAgrees (kernels::kSinGroupedLanes, kernels::sinTwoPiGroupedAvx2, random, 300);
}

namespace
{
// A case for the tanh entries: pick chooses among zeros of both signs, the smallest and the
// largest values, infinities and NaN, values on either side of where the kernel's exponential
// of 2 |x| runs past its limit (one between that and where exp(|x|) would), and past them a
// value across the drive's reach on either side of where the kernel's two forms meet.
float tanhCase (std::size_t pick, std::mt19937& random)
{
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    constexpr float kLastFiniteExp = -44.1881256f; // the last value below half the limit
    constexpr float kFirstInfiniteExp = 44.1881294f; // half the limit
    constexpr float kPastTheLimit = 60.0f;
    const float edges[] { 0.0f, -0.0f, 1.0e-45f, -1.0e-38f, 0.625f, -0.625f, 9.0f, 3.0e38f, -kInfinity, kInfinity, std::numeric_limits<float>::quiet_NaN(),
                          kLastFiniteExp, kFirstInfiniteExp, kPastTheLimit };
    return pick < std::size (edges) ? edges[pick] : std::uniform_real_distribution<float> (-12.0f, 12.0f) (random);
}
} // namespace

// The AVX2 tanh's entry for exactly eight lanes gives what its general entry gives for eight,
// bit for bit and in place as the filter bank calls it: zeros of both signs, the smallest and
// the largest values, infinities, NaN, and values across the drive's reach on either side of
// where the kernel's two forms meet.
TEST (VectorMaths, EightLaneTanhGivesWhatTheGeneralOneGives)
{
    if (kest::dsp::widestInstructionSet() != InstructionSet::avx2)
        GTEST_SKIP() << "the machine does not run AVX2";

    namespace kernels = kest::dsp::vector_kernels;
    constexpr int kLanes = kernels::kTanhEightLanes;
    std::mt19937 random (37);

    for (int round = 0; round < 500; ++round)
    {
        float x[kLanes];

        for (int k = 0; k < kLanes; ++k)
        {
            const auto i = static_cast<size_t> (random() % 20);
            x[k] = tanhCase (i, random);
        }

        float general[kLanes];
        kernels::tanhAvx2 (x, general, kLanes);
        float eight[kLanes];
        std::copy (std::begin (x), std::end (x), eight);
        kernels::tanhEightAvx2 (eight, eight);

        for (int k = 0; k < kLanes; ++k)
            ASSERT_EQ (std::bit_cast<std::uint32_t> (eight[k]), std::bit_cast<std::uint32_t> (general[k])) << "round " << round << ": tanh " << x[k];
    }
}

// The AVX2 tanh's entry for sixteen lanes, which takes its two registers through the entry of
// two that the filter bank calls, gives what its general entry gives, bit for bit and in place:
// on the eight-lane entry's edges, and with its two registers taking different branches of the
// kernel.
TEST (VectorMaths, SixteenLaneTanhGivesWhatTheGeneralOneGives)
{
    if (kest::dsp::widestInstructionSet() != InstructionSet::avx2)
        GTEST_SKIP() << "the machine does not run AVX2";

    namespace kernels = kest::dsp::vector_kernels;
    constexpr int kLanes = kernels::kTanhSixteenLanes;
    std::mt19937 random (41);

    for (int round = 0; round < 500; ++round)
    {
        // Odd rounds keep the first register's lanes small, where the kernel takes its short form
        // for all of them, and the second's across the edges: the registers branch apart.
        const bool firstSmall = round % 2 == 1;
        float x[kLanes];

        for (int k = 0; k < kLanes; ++k)
        {
            const auto i = static_cast<size_t> (random() % 20);

            if (firstSmall && k < kLanes / 2)
                x[k] = std::uniform_real_distribution<float> (-0.5f, 0.5f) (random);
            else
                x[k] = tanhCase (i, random);
        }

        float general[kLanes];
        kernels::tanhAvx2 (x, general, kLanes);
        float sixteen[kLanes];
        std::copy (std::begin (x), std::end (x), sixteen);
        kernels::tanhSixteenAvx2 (sixteen, sixteen);

        for (int k = 0; k < kLanes; ++k)
            ASSERT_EQ (std::bit_cast<std::uint32_t> (sixteen[k]), std::bit_cast<std::uint32_t> (general[k])) << "round " << round << ", lane " << k << ": tanh " << x[k];
    }
}

TEST (VectorMaths, NarrowingIsLimitedToWhatTheMachineRuns)
{
    const kest::test::ScopedInstructionSet use (InstructionSet::avx2);
    EXPECT_EQ (kest::dsp::activeInstructionSet(), kest::dsp::widestInstructionSet());
}
