/*
 * Tests kest::Bank, a set of single-cycle frames of N samples, each with kLevelCount band-limited
 * copies (mip levels), together with the reader that blends them. buildMipLevels fills the levels
 * from the samples; level m keeps harmonics 1 to kHighestHarmonic[m] and never DC or Nyquist. With
 * normalisation it first removes the mean, zeroes non-finite samples and scales peaks above 1
 * down. The read tests fill the levels directly with indexed values so that each expected blend
 * can be written exactly, and they compare readWavetable with the reference fullBlendRead.
 */
#include "engine/WavetableRead.h"
#include "support/Signal.h"
#include "support/RenderReferences.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <complex>
#include <cstdint>
#include <functional>
#include <limits>
#include <numbers>
#include <random>
#include <span>
#include <vector>

namespace
{
constexpr int N = kest::Bank::kFrameSize;
constexpr double kSilent = 1.0e-6; // -120 dB of full scale
constexpr double kLevelRounding = 1.0e-6; // a few float steps at full scale

// Harmonics kept by level m: 511, 255, ..., 3, 1, 1.
constexpr int kHighestHarmonic[kest::Bank::kLevelCount] { 511, 255, 127, 63, 31, 15, 7, 3, 1, 1 };

std::span<const float> levelOf (const kest::Bank& bank, int frame, int level)
{
    return { bank.levels[frame][level], static_cast<std::size_t> (N) };
}

std::span<const float> frameOf (const kest::Bank& bank, int frame)
{
    return { bank.samples[frame], static_cast<std::size_t> (N) };
}

// An ideal square: +1 over the first half of the frame and -1 over the second, so it changes sign
// at N / 2.
double square (int n)
{
    return n < N / 2 ? 1.0 : -1.0;
}

TEST (BankMipLevels, LevelsMatchTheDirectSumOfTheirKeptHarmonics)
{
    // A seeded noise frame holds every harmonic; each level must equal the frame's own
    // harmonics 1 to H summed directly in double precision, so a wrong bin, mirror or scale
    // shows at once. The levels are stored as float, so float rounding is the bound.
    std::mt19937 random (20240611u);
    std::uniform_real_distribution<float> value (-1.0f, 1.0f);

    auto bank = makeEmptyBank();
    bank->frameCount = 1;
    for (auto& x : bank->samples[0])
        x = value (random);

    buildMipLevels (*bank, false);

    // Bins 0 to N / 2 are enough for a real frame, because the remaining bins mirror these as
    // conjugates.
    std::vector<std::complex<double>> spectrum (static_cast<std::size_t> (N / 2 + 1));
    for (std::size_t k = 0; k < spectrum.size(); ++k)
        for (int n = 0; n < N; ++n)
        {
            // Reducing k n modulo N before dividing keeps the angle within one turn, so polar gets
            // a small exact argument instead of a large one that has lost precision.
            const auto turn = static_cast<double> ((k * static_cast<std::size_t> (n)) % N) / N;
            spectrum[k] += static_cast<double> (bank->samples[0][n]) * std::polar (1.0, -2.0 * std::numbers::pi * turn);
        }

    // Spot-checks the widest level, two middle ones, and the last one, which keeps harmonic 1
    // only.
    for (const int m : { 0, 3, 7, 9 })
    {
        double worst = 0.0;
        for (int n = 0; n < N; ++n)
        {
            double expected = 0.0;
            for (int k = 1; k <= kHighestHarmonic[m]; ++k)
            {
                const auto turn = static_cast<double> ((k * n) % N) / N;
                // In a real frame, harmonic k contributes (2 / N) times the real part of X_k times
                // e to the 2 pi i k n / N; starting the sum at 1 leaves out DC, which no level
                // holds.
                expected += 2.0 / N * (spectrum[(std::size_t) k] * std::polar (1.0, 2.0 * std::numbers::pi * turn)).real();
            }
            worst = std::max (worst, std::abs (bank->levels[0][m][n] - expected));
        }
        EXPECT_LT (worst, kLevelRounding) << "level " << m << " worst " << worst;
    }
}

// The default bank holds four frames in this order: sine, triangle, saw with its mean removed, and
// square.
TEST (BankDefault, FramesFollowTheirFormulas)
{
    const auto bank = makeDefaultBank();
    ASSERT_EQ (bank->frameCount, 4);

    for (int n = 0; n < N; ++n)
    {
        const double x = n / static_cast<double> (N);
        EXPECT_NEAR (bank->samples[0][n], std::sin (2.0 * std::numbers::pi * x), 1.0e-6) << n;
        // The triangle is -1 at n = 0 and rises to +1 at n = N / 2; both ends are also checked
        // exactly below.
        EXPECT_NEAR (bank->samples[1][n], 1.0 - 4.0 * std::abs (x - 0.5), 1.0e-6) << n;
        // The saw loses its mean of -1/1024.
        EXPECT_NEAR (bank->samples[2][n], 2.0 * x - 1.0 + 1.0 / N, 1.0e-6) << n;
        EXPECT_EQ (bank->samples[3][n], square (n)) << n;
    }

    EXPECT_EQ (bank->samples[1][0], -1.0f);
    EXPECT_EQ (bank->samples[1][N / 2], 1.0f);
    EXPECT_EQ (bank->samples[3][N / 2], -1.0f);
}

TEST (BankDefault, EveryLevelOfTheSawHoldsExactlyItsHarmonics)
{
    const auto bank = makeDefaultBank();

    for (int m = 0; m < kest::Bank::kLevelCount; ++m)
    {
        SCOPED_TRACE ("level " + std::to_string (m));
        // Frame 2 is the saw, which has every harmonic, so each level's cut-off shows directly in
        // its spectrum.
        const auto level = levelOf (*bank, 2, m);

        for (int k = 0; k <= N / 2; ++k)
        {
            const double magnitude = kest::test::magnitudeAtHarmonic (level, k);

            // The sampled ramp 2n/N - 1 has harmonic amplitudes 2 / (N sin(pi k / N)).
            if (k >= 1 && k <= kHighestHarmonic[m])
                EXPECT_NEAR (magnitude, 2.0 / (N * std::sin (std::numbers::pi * k / N)), 1.0e-6) << "harmonic " << k;
            else
                EXPECT_LT (magnitude, kSilent) << "harmonic " << k << " at " << kest::test::toDecibels (magnitude) << " dB";
        }
    }

    // Level 0 lacks only the Nyquist bin, whose value -1 leaves the time-domain term
    // -(-1)^n / N; phases are kept, so the samples follow in closed form.
    for (int n = 0; n < N; ++n)
        EXPECT_NEAR (bank->levels[2][0][n], 2.0 * n / N - 1.0 + (1.0 + (n % 2 == 0 ? 1.0 : -1.0)) / N, 1.0e-6) << n;
}

TEST (BankDefault, NoLevelHasDcOrNyquistAndTheTopTwoLevelsMatch)
{
    const auto bank = makeDefaultBank();

    for (int f = 0; f < bank->frameCount; ++f)
    {
        for (int m = 0; m < kest::Bank::kLevelCount; ++m)
        {
            // Bin 0 is DC and bin N / 2 is Nyquist; both must stay below -120 dB in every level of
            // every frame.
            EXPECT_LT (kest::test::magnitudeAtHarmonic (levelOf (*bank, f, m), 0), kSilent) << f << "/" << m;
            EXPECT_LT (kest::test::magnitudeAtHarmonic (levelOf (*bank, f, m), N / 2), kSilent) << f << "/" << m;
        }

        // Levels 8 and 9 both keep harmonic 1 only; they are compared as bit patterns so that even
        // a difference in the sign of a zero fails.
        for (int n = 0; n < N; ++n)
            ASSERT_EQ (std::bit_cast<std::uint32_t> (bank->levels[f][8][n]), std::bit_cast<std::uint32_t> (bank->levels[f][9][n])) << f << "/" << n;
    }
}

TEST (BankDefault, SquareRingsOnceHarmonicsAreCut)
{
    const auto bank = makeDefaultBank();

    // A half-wave symmetric square has only odd harmonics, all below 512, so level 0 holds
    // it whole; level 1 cuts it at 255 and rings near its edges while samples stay ideal.
    for (int n = 0; n < N; ++n)
        EXPECT_NEAR (bank->levels[3][0][n], square (n), 1.0e-5) << n;

    // Cutting the square's harmonics makes it overshoot near each edge, so level 1 peaks above
    // 1.05 while the stored samples peak at exactly 1.
    EXPECT_GT (kest::test::peakAbsolute (levelOf (*bank, 3, 1)), 1.05);
    EXPECT_EQ (kest::test::peakAbsolute (frameOf (*bank, 3)), 1.0);
}

TEST (BankMipLevels, EmptyBankIsFourSilentFrames)
{
    // The frame count is 4, but all kMaxFrames frames and every one of their levels are checked to
    // be zero.
    const auto bank = makeEmptyBank();
    EXPECT_EQ (bank->frameCount, 4);

    for (int f = 0; f < kest::Bank::kMaxFrames; ++f)
    {
        EXPECT_EQ (kest::test::peakAbsolute (frameOf (*bank, f)), 0.0);
        for (int m = 0; m < kest::Bank::kLevelCount; ++m)
            EXPECT_EQ (kest::test::peakAbsolute (levelOf (*bank, f, m)), 0.0);
    }
}

TEST (BankMipLevels, NormalisationRemovesMeanZeroesNonFiniteAndOnlyScalesDown)
{
    struct Case
    {
        const char* label;
        std::function<float (int)> input;
        std::function<double (int)> expected;
        double tolerance;
    };

    // nanAt lies in the square's +0.5 half and infinityAt in its -0.5 half, which sets the sign of
    // each case's mean shift.
    constexpr int nanAt = 100;
    // With the infinity at 700 set to 0, the other samples are 512 at +0.5 and 511 at -0.5,
    // summing to +0.5; the mean +0.5 / N is subtracted from each sample.
    constexpr int infinityAt = 700;

    // 0.3 + 0.8 square has mean 0.3, which is removed, leaving peak 0.8, which is not raised; 2
    // square has peak 2 and is scaled by 1 / 2.
    const Case cases[] {
        { "peak 0.8 after its mean is removed is kept",
          [] (int n) { return static_cast<float> (0.3 + 0.8 * square (n)); },
          [] (int n) { return 0.8 * square (n); }, 1.0e-6 },
        { "peak 2 is halved",
          [] (int n) { return static_cast<float> (2.0 * square (n)); },
          [] (int n) { return square (n); }, 0.0 },
        { "an all-zero frame stays zero",
          [] (int) { return 0.0f; },
          [] (int) { return 0.0; }, 0.0 },
        // The NaN counts as 0 in the mean: the other 1023 samples sum to -0.5.
        { "a NaN becomes 0 and leaves the rest alone",
          [] (int n) { return n == nanAt ? std::numeric_limits<float>::quiet_NaN() : static_cast<float> (0.5 * square (n)); },
          [] (int n) { return n == nanAt ? 0.0 : 0.5 * square (n) + 0.5 / N; }, 1.0e-7 },
        { "an infinity becomes 0 and leaves the rest alone",
          [] (int n) { return n == infinityAt ? std::numeric_limits<float>::infinity() : static_cast<float> (0.5 * square (n)); },
          [] (int n) { return n == infinityAt ? 0.0 : 0.5 * square (n) - 0.5 / N; }, 1.0e-7 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        auto bank = makeEmptyBank();
        bank->frameCount = 1;

        for (int n = 0; n < N; ++n)
            bank->samples[0][n] = c.input (n);

        buildMipLevels (*bank, true);

        for (int n = 0; n < N; ++n)
            ASSERT_NEAR (bank->samples[0][n], c.expected (n), c.tolerance) << n;

        // Whatever the input, no level may hold a NaN or an infinity after the build.
        for (int m = 0; m < kest::Bank::kLevelCount; ++m)
            for (int n = 0; n < N; ++n)
                ASSERT_TRUE (std::isfinite (bank->levels[0][m][n])) << m << "/" << n;
    }
}

TEST (BankMipLevels, WithoutNormalisationSamplesStayAndLevelsLoseTheOffset)
{
    auto bank = makeEmptyBank();
    bank->frameCount = 1;

    // Peak 2 and an offset of 0.5: neither is touched in samples.
    const auto wave = [] (int n) { return 1.5 * std::sin (2.0 * std::numbers::pi * 3.0 * n / N); };
    for (int n = 0; n < N; ++n)
        bank->samples[0][n] = static_cast<float> (0.5 + wave (n));

    // A copy taken before the build, compared bit for bit afterwards.
    const auto stored = std::vector<float> (std::begin (bank->samples[0]), std::end (bank->samples[0]));
    buildMipLevels (*bank, false);

    for (int n = 0; n < N; ++n)
        ASSERT_EQ (std::bit_cast<std::uint32_t> (bank->samples[0][n]), std::bit_cast<std::uint32_t> (stored[(std::size_t) n])) << n;

    for (int m = 0; m < kest::Bank::kLevelCount; ++m)
    {
        // The test wave is harmonic 3, so levels 0 to 7 keep it, while levels 8 and 9 keep only
        // harmonic 1 and must be silent; the 0.5 offset is DC, which no level holds.
        const bool keepsThirdHarmonic = kHighestHarmonic[m] >= 3;
        for (int n = 0; n < N; ++n)
            ASSERT_NEAR (bank->levels[0][m][n], keepsThirdHarmonic ? wave (n) : 0.0, 1.0e-6) << m << "/" << n;
    }
}

TEST (BankMipLevels, FramesBeyondTheCountAreLeftAlone)
{
    for (const bool normalise : { false, true })
    {
        SCOPED_TRACE (normalise ? "normalised" : "as stored");
        auto bank = makeEmptyBank();
        bank->frameCount = 1;

        for (int n = 0; n < N; ++n)
        {
            bank->samples[0][n] = static_cast<float> (square (n));
            // Frame 1 lies beyond frameCount 1, so its samples of 5 must stay and its levels must
            // keep the zeros from makeEmptyBank.
            bank->samples[1][n] = 5.0f;
        }

        buildMipLevels (*bank, normalise);

        EXPECT_GT (kest::test::peakAbsolute (levelOf (*bank, 0, 0)), 0.5);
        for (int n = 0; n < N; ++n)
            ASSERT_EQ (bank->samples[1][n], 5.0f) << n;
        for (int m = 0; m < kest::Bank::kLevelCount; ++m)
            EXPECT_EQ (kest::test::peakAbsolute (levelOf (*bank, 1, m)), 0.0) << m;
    }
}

// Every level sample names its frame, level and index: 100000 f + 1000 m + i. All blends
// below use weights 0, 1/4, 1/2 and 3/4, so the expected values are exact in float.
std::shared_ptr<kest::Bank> makeIndexedBank (int frameCount)
{
    auto bank = makeEmptyBank();
    bank->frameCount = frameCount;

    // Values up to frame 15, such as 1510023, stay below 2^24, where a float holds every integer
    // exactly.
    for (int f = 0; f < kest::Bank::kMaxFrames; ++f)
        for (int m = 0; m < kest::Bank::kLevelCount; ++m)
            for (int i = 0; i < N; ++i)
                bank->levels[f][m][i] = static_cast<float> (100000 * f + 1000 * m + i);

    return bank;
}

TEST (BankRead, WrapsPhaseAndClampsScanAndLevel)
{
    struct Case
    {
        const char* label;
        int frames;
        // Phase is in cycles and is wrapped by the reader; -1.0e-20 + 1 rounds to exactly 1.0 in
        // double, so position N must read as sample 0.
        double phase;
        float scan;
        float level;
        // The three blends multiply: phase 512.5 / N, scan 0.25 and level 0.5 give 0.5 * 100000 +
        // 0.5 * 1000 + 512.5 = 51012.5.
        float expected;
    };

    // The sample position is phase * N after phase is wrapped into [0, 1), with sample 1023
    // blending towards sample 0; the frame position is scan * (frames - 1) after scan is clamped
    // to [0, 1]; the level is clamped to [0, 9]. For example, scan 0.25 of three frames gives
    // position 0.5, halfway between frames 0 and 1, so 50000.
    const Case cases[] {
        { "phase 0.75 reads sample 768", 3, 0.75, 0.0f, 0.0f, 768.0f },
        { "phase -0.25 reads like 0.75", 3, -0.25, 0.0f, 0.0f, 768.0f },
        { "phase 3.5 reads like 0.5", 3, 3.5, 0.0f, 0.0f, 512.0f },
        { "phase 1 reads like 0", 3, 1.0, 0.0f, 0.0f, 0.0f },
        { "a tiny negative phase wraps to 1 and reads like 0", 3, -1.0e-20, 0.0f, 0.0f, 0.0f },
        { "between two samples interpolates", 3, 512.5 / N, 0.0f, 0.0f, 512.5f },
        { "just below 1 interpolates towards sample 0", 3, 1023.5 / N, 0.0f, 0.0f, 511.5f },
        { "scan 0.5 of three frames reads frame 1 alone", 3, 0.0, 0.5f, 0.0f, 100000.0f },
        { "scan 1 reads the last frame alone", 3, 0.0, 1.0f, 0.0f, 200000.0f },
        { "scan 0.25 of three frames crossfades frames 0 and 1", 3, 0.0, 0.25f, 0.0f, 50000.0f },
        { "scan below 0 reads the first frame", 3, 0.0, -1.0f, 0.0f, 0.0f },
        { "scan above 1 reads the last frame", 3, 0.0, 2.0f, 0.0f, 200000.0f },
        { "scan 1 of sixteen frames reads frame 15", 16, 0.0, 1.0f, 0.0f, 1500000.0f },
        { "one frame reads the same at scan 0.7", 1, 0.5, 0.7f, 0.0f, 512.0f },
        { "one frame reads the same at scan 1", 1, 0.5, 1.0f, 0.0f, 512.0f },
        { "level 12 reads level 9", 3, 0.0, 0.0f, 12.0f, 9000.0f },
        { "level 9 reads level 9 alone", 3, 0.0, 0.0f, 9.0f, 9000.0f },
        { "level -1 reads level 0", 3, 0.0, 0.0f, -1.0f, 0.0f },
        { "level 8.5 crossfades levels 8 and 9", 3, 0.0, 0.0f, 8.5f, 8500.0f },
        { "phase, scan and level all blend", 3, 512.5 / N, 0.25f, 0.5f, 51012.5f },
        { "three-quarter weights", 3, 256.75 / N, 0.375f, 2.25f, 75000.0f + 2250.0f + 256.75f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        const auto bank = makeIndexedBank (c.frames);
        // The reference blend and readWavetable must both hit the expected value exactly, with no
        // tolerance.
        EXPECT_EQ (kest::test::fullBlendRead (*bank, c.phase, c.scan, c.level), c.expected);
        EXPECT_EQ (readWavetable (*bank, c.phase, c.scan, c.level), c.expected);
    }
}

TEST (BankRead, ReadSkippingZeroWeightsIsBitEqualToTheFullBlend)
{
    std::mt19937 random (7919u);
    std::uniform_real_distribution<float> sample (-1.0f, 1.0f);
    std::uniform_real_distribution<double> phase (-3.0, 3.0);
    std::uniform_real_distribution<float> anyScan (-0.5f, 1.5f);
    std::uniform_real_distribution<float> anyLevel (-1.0f, 11.0f);
    std::uniform_int_distribution<int> pick (0, 9);

    // Random levels with exact zeros of both signs, where a zero-weighted term could leave
    // its sign on the full blend.
    auto bank = makeEmptyBank();
    bank->frameCount = 5;
    for (int f = 0; f < bank->frameCount; ++f)
        for (int m = 0; m < kest::Bank::kLevelCount; ++m)
            for (int i = 0; i < N; ++i)
            {
                const int kind = pick (random);
                // About one level sample in ten is +0 and one in ten is -0.
                bank->levels[f][m][i] = kind == 0 ? 0.0f : kind == 1 ? -0.0f : sample (random);
            }

    for (int trial = 0; trial < 200000; ++trial)
    {
        // Scans on the frame grid (q = 4 s) and whole levels make the skipped weights
        // exactly 0 about half the time each.
        const int phaseKind = pick (random);
        // A fifth of the phases sit exactly on a sample, which makes the phase weight 0; the rest
        // range over [-3, 3) to exercise wrapping.
        const double p = phaseKind < 2 ? static_cast<double> (pick (random)) / N : phase (random);
        const int scanKind = pick (random);
        const float s = scanKind < 5 ? static_cast<float> (pick (random) % 5) / 4.0f : anyScan (random);
        const int levelKind = pick (random);
        // Half of the levels are whole numbers: pick + levelKind % 3 - 1, with levelKind from 0 to
        // 4, adds -1, 0 or 1, so they span -1 to 10 and reach both clamps.
        const float l = levelKind < 5 ? static_cast<float> (pick (random) + levelKind % 3 - 1) : anyLevel (random);

        const float full = kest::test::fullBlendRead (*bank, p, s, l);
        const float fast = readWavetable (*bank, p, s, l);
        // Comparing bit patterns tells +0 from -0, which == would treat as equal.
        ASSERT_EQ (std::bit_cast<std::uint32_t> (full), std::bit_cast<std::uint32_t> (fast))
            << "phase " << p << ", scan " << s << ", level " << l << ": " << full << " vs " << fast;
    }
}
} // namespace
