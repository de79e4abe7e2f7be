/*
 * Tests the wavetable banks that makeBankOfType builds from an id. Ids 1-17 give 8 frames, 100-195
 * give 7, 200-203 give 8, id 0 gives the 4-frame default bank, and any other id gives 8 silent
 * frames. Local helpers restate the finishing rule, project a frame onto one harmonic's sine and
 * cosine, and list the generated ids. The tests check frame counts, finished peaks and means,
 * single harmonics against their formulas, procedural key and in-between frames, and a per-bank
 * energy checksum against stored golden values.
 */
#include "engine/generators/BankGenerators.h"
#include "engine/generators/ShapeGenerators.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <span>
#include <vector>

namespace
{
constexpr int kGeneratedFrameSize = kest::Bank::kFrameSize;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// A view of frame `frame` as kFrameSize samples; callers keep frame below frameCount.
std::span<const float> generatedFrame (const kest::Bank& bank, int frame)
{
    return { bank.samples[frame], static_cast<std::size_t> (kGeneratedFrameSize) };
}

// Summed in double, so the rounding stays far below the 1e-6 mean tolerance used later.
double meanOf (std::span<const float> frame)
{
    double sum = 0.0;
    for (const float s : frame)
        sum += s;
    return sum / static_cast<double> (frame.size());
}

float peakOf (std::span<const float> frame)
{
    float peak = 0.0f;
    for (const float s : frame)
        peak = std::max (peak, std::abs (s));
    return peak;
}

// G(c, w) at harmonic k.
double bump (int k, double centre, double width)
{
    // A Gaussian in harmonic number: 1 at k = centre and e^-1 one width away. For example, bump(3,
    // 10, 3) = e^(-49/9) ≈ 0.0043.
    const double d = (k - centre) / width;
    return std::exp (-d * d);
}

// The frame's component along sin(2 pi k x + phase), and along the matching cosine, in
// units of amplitude: a frame A sin(2 pi k x + phase) gives (A, 0).
struct Projection
{
    double inPhase;
    double quadrature;
};

// A discrete Fourier projection over one frame. Each harmonic fits whole periods in the frame, so
// below half the frame size the sine and cosine of k are orthogonal to every other harmonic, and
// the 2/N scale turns the sums into amplitudes. For example, 0.5 sin(2 pi 3 n / N) projected at k
// = 3 and phase 0 gives (0.5, 0).
Projection project (std::span<const float> frame, int k, double phase)
{
    Projection p {};
    for (int n = 0; n < kGeneratedFrameSize; ++n)
    {
        const double angle = kTwoPi * k * n / kGeneratedFrameSize + phase;
        p.inPhase += frame[static_cast<std::size_t> (n)] * std::sin (angle);
        p.quadrature += frame[static_cast<std::size_t> (n)] * std::cos (angle);
    }
    p.inPhase *= 2.0 / kGeneratedFrameSize;
    p.quadrature *= 2.0 / kGeneratedFrameSize;
    return p;
}

// The finishing rule of every generated frame: mean removed, then scaled down to peak 1.
std::vector<double> finished (std::vector<double> frame)
{
    // The mean is accumulated as s / N per sample rather than divided once at the end.
    double mean = 0.0;
    for (const double s : frame)
        mean += s / kGeneratedFrameSize;

    double peak = 0.0;
    for (double& s : frame)
    {
        s -= mean;
        peak = std::max (peak, std::abs (s));
    }

    // Only frames peaking above 1 are scaled down; a frame peaking at 0.5 after its mean is
    // removed stays at 0.5.
    if (peak > 1.0)
        for (double& s : frame)
            s /= peak;

    return frame;
}

// 117 ids in all (17 + 96 + 4), in the same order as the golden table below.
std::vector<int> generatedIds()
{
    std::vector<int> ids;
    for (int id = 1; id <= 17; ++id)
        ids.push_back (id);
    for (int id = 100; id <= 195; ++id)
        ids.push_back (id);
    for (int id = 200; id <= 203; ++id)
        ids.push_back (id);
    return ids;
}

//==============================================================================
TEST (BankGeneratorTypes, FrameCountsFollowTheIdRanges)
{
    struct Case
    {
        int id;
        int frames;
    };

    // Both ends of each generated id range.
    constexpr Case cases[] { { 1, 8 }, { 17, 8 }, { 100, 7 }, { 195, 7 }, { 200, 8 }, { 203, 8 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        EXPECT_EQ (makeBankOfType (c.id)->frameCount, c.frames);
    }
}

TEST (BankGeneratorTypes, IdsWithoutABankGiveEightSilentFrames)
{
    // The ids just outside each range, plus -1.
    for (const int id : { 18, 99, 196, 199, 204, -1 })
    {
        SCOPED_TRACE (id);
        const auto bank = makeBankOfType (id);
        ASSERT_EQ (bank->frameCount, 8);

        const auto isZero = [] (float s) { return juce::exactlyEqual (s, 0.0f); };
        // Dividing sizeof by sizeof(float) walks the whole 2-D samples array and 3-D levels array
        // as flat memory, not only the first frames.
        EXPECT_TRUE (std::all_of (&bank->samples[0][0], &bank->samples[0][0] + sizeof (bank->samples) / sizeof (float), isZero));
        EXPECT_TRUE (std::all_of (&bank->levels[0][0][0], &bank->levels[0][0][0] + sizeof (bank->levels) / sizeof (float), isZero));
    }
}

TEST (BankGeneratorTypes, IdZeroIsTheDefaultBank)
{
    const auto generated = makeBankOfType (0);
    const auto reference = makeDefaultBank();

    // Four frames, a count that no generated range produces.
    EXPECT_EQ (generated->frameCount, 4);
    // memcmp needs byte-identical data, so even a sign-of-zero difference fails.
    EXPECT_EQ (std::memcmp (generated->samples, reference->samples, sizeof (reference->samples)), 0);
    EXPECT_EQ (std::memcmp (generated->levels, reference->levels, sizeof (reference->levels)), 0);
}

TEST (BankGeneratorTypes, FinishedFramesPeakAtMostOneWithoutMean)
{
    for (const int id : generatedIds())
    {
        SCOPED_TRACE (id);
        const auto bank = makeBankOfType (id);

        for (int f = 0; f < bank->frameCount; ++f)
        {
            SCOPED_TRACE (f);
            const auto frame = generatedFrame (*bank, f);
            EXPECT_LE (peakOf (frame), 1.0f);
            EXPECT_NEAR (meanOf (frame), 0.0, 1.0e-6);

            // Additive and spectral frames are scaled to peak 1 before finishing, which only
            // removes a mean of rounding size.
            if (id < 100 || id >= 200)
            {
                EXPECT_GT (peakOf (frame), 1.0f - 1.0e-5f);
            }
        }
    }
}

//==============================================================================
// Selected harmonics of each recipe against its formula. Frames are scaled by their peak,
// so amplitudes are compared as the ratio to a reference harmonic, each measured along its
// own phase: a negative amplitude shows as a negative ratio.
TEST (BankGeneratorRecipes, HarmonicsFollowTheirFormulas)
{
    struct Case
    {
        int id;
        int frame;
        int k;
        double amplitude; // relative to harmonic kRef
        double phase;
        int kRef;
        double phaseRef;
    };

    // c for spectral frame 7, written out so it shows where it enters the phases of ids 202 and
    // 203.
    const double c7 = 1.0; // spectral frame 7: c = 7 / 7

    // Each amplitude is harmonic k's formula divided by harmonic 1's, both taken before finishing;
    // the peak scaling cancels in the ratio, and removing the mean only touches harmonic 0. For
    // example, id 1 frame 0 gives (e^-1 / 3) / e^(-1/3) ≈ 0.171 at k = 3. An amplitude of 0 checks
    // that the harmonic is absent.
    const Case cases[] {
        { 1, 0, 3, std::exp (-1.0) / 3.0 / std::exp (-1.0 / 3.0), 0.0, 1, 0.0 },
        { 1, 0, 2, 0.0, 0.0, 1, 0.0 },
        { 2, 0, 3, ((0.35 * bump (3, 10, 3) + 0.7 * bump (3, 3, 1.8)) / std::sqrt (3.0)) / (0.35 * bump (1, 10, 3) + 0.7 * bump (1, 3, 1.8) + 0.4), 0.0, 1, 0.0 },
        { 3, 2, 5, 0.5, 0.0, 1, 0.0 },
        { 3, 2, 11, 0.28, 0.0, 1, 0.0 },
        { 3, 2, 15, 0.12, 0.0, 1, 0.0 },
        { 3, 6, 19, 0.28 + 0.12, 0.0, 1, 0.0 }, // 2i + 7 and i + 13 meet
        { 4, 7, 48, std::exp (-48.0 / 32.0) / std::pow (48.0, 0.65) / std::exp (-1.0 / 32.0), 0.0, 1, 0.0 },
        { 4, 7, 49, 0.0, 0.0, 1, 0.0 }, // additive sums stop at harmonic 48
        { 5, 1, 2, std::exp (-2.0 / 7.0) * 0.28 / 2.0 / std::exp (-1.0 / 7.0), 0.0, 1, 0.0 },
        { 6, 5, 9, (1.0 / 3.0) / (bump (1, 9, 0.7) + 0.3), 0.0, 1, 0.0 },
        { 7, 3, 2, std::sin (2.0 * std::numbers::pi * 0.245) / 2.0 / std::sin (std::numbers::pi * 0.245), 0.0, 1, 0.0 },
        { 8, 2, 5, std::exp (-5.0 / 15.0) / std::sqrt (5.0) / std::exp (-1.0 / 15.0), 0.0, 1, 0.0 },
        { 8, 2, 2, std::exp (-2.0 / 15.0) * 0.05 / std::sqrt (2.0) / std::exp (-1.0 / 15.0), 0.0, 1, 0.0 },
        { 9, 3, 2, 0.5, 0.0, 1, 0.0 },
        { 9, 3, 4, 0.7, 0.0, 1, 0.0 },
        { 9, 3, 8, 0.24, 0.0, 1, 0.0 },
        { 10, 0, 3, bump (3, 4, 2.5) / (bump (1, 4, 2.5) + 0.25), 0.0, 1, 0.0 },
        { 10, 0, 4, 0.1 / (bump (1, 4, 2.5) + 0.25), 0.0, 1, 0.0 },
        { 11, 6, 11, 1.1, 2 * 0.84, 1, 0.84 }, // i + 5 and 17 - i meet
        { 11, 6, 29, 0.2, 2 * 0.84, 1, 0.84 },
        { 12, 1, 2, std::pow (std::cos (0.4), 4.0) * std::exp (-0.1) / 2.0 / (std::pow (std::cos (0.2), 4.0) * std::exp (-0.05)), 0.28, 1, 0.14 },
        { 13, 1, 2, std::sin (4.0 * 0.153) * std::exp (-2.0 / 8.0) / std::sqrt (2.0) / (std::sin (0.153) * std::exp (-1.0 / 8.0)), 0.28, 1, 0.14 },
        { 14, 2, 3, 0.5 * std::exp (-3.0 / 9.0), 0.0, 1, 0.28 },
        { 14, 2, 2, 0.0, 0.56, 1, 0.28 },
        { 15, 5, 3, -1.0 / std::pow (3.0, 1.2), 0.0, 1, 0.7 },
        { 15, 5, 5, 1.0 / std::pow (5.0, 1.2), 1.4, 1, 0.7 },
        { 16, 1, 18, (1.0 / std::sqrt (18.0)) / (bump (1, 18, 3) + 0.07), 0.0, 1, 0.14 },
        { 17, 2, 2, std::exp (-2.0 / 12.0) * std::sin (1.68) / 2.0 / (std::exp (-1.0 / 12.0) * std::sin (0.84) + 0.5), 0.56, 1, 0.28 },
        { 200, 0, 5, 0.15 * std::exp (-0.5) / std::pow (5.0, 0.75) / (1.1 * (1.0 - 0.85 * bump (1, 5, 1.4))), 0.0, 1, 0.0 },
        { 200, 7, 96, std::exp (-96.0 / 34.0) / std::pow (96.0, 0.75) * (1.0 - 0.85 * bump (96, 13, 1.4)) / (1.1 * (1.0 - 0.85 * bump (1, 13, 1.4))), 0.0, 1, 0.0 },
        { 200, 7, 97, 0.0, 0.0, 1, 0.0 }, // spectral sums stop at harmonic 96
        { 201, 0, 3, (0.85 + 0.5 * bump (3, 12, 2.1) + 0.18 * bump (3, 28, 3)) / (0.85 * bump (1, 3, 1.25) + 0.55 + 0.5 * bump (1, 12, 2.1) + 0.18 * bump (1, 28, 3)), 0.0, 1, 0.0 },
        { 202, 7, 2, std::sin (2.0 * std::numbers::pi * 0.39) * std::exp (-2.0 / 30.0) / std::sqrt (2.0) / 0.8, 0.36 * c7, 1, 0.18 * c7 },
        { 203, 7, 9, (0.65 + 0.45 * bump (9, 10, 1.3) + 0.2 * bump (9, 43, 2)) / (0.65 * bump (1, 9, 1.1) + 0.6 + 0.45 * bump (1, 10, 1.3) + 0.2 * bump (1, 43, 2)), 0.0, 1, 0.3 * c7 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "id " << c.id << " frame " << c.frame << " harmonic " << c.k);
        const auto bank = makeBankOfType (c.id);
        const auto frame = generatedFrame (*bank, c.frame);

        const auto reference = project (frame, c.kRef, c.phaseRef);
        const auto harmonic = project (frame, c.k, c.phase);

        // The reference must be clearly present so the ratios do not divide by noise; a quadrature
        // near 0 confirms phaseRef is its actual phase.
        ASSERT_GT (std::abs (reference.inPhase), 0.05);
        EXPECT_NEAR (reference.quadrature / reference.inPhase, 0.0, 1.0e-5);
        // The tolerance is absolute for ratios up to 1 and relative above that.
        EXPECT_NEAR (harmonic.inPhase / reference.inPhase, c.amplitude, 1.0e-5 * std::max (1.0, std::abs (c.amplitude)));
        // No cosine part at k, so the harmonic sits exactly at the listed phase.
        EXPECT_NEAR (harmonic.quadrature / reference.inPhase, 0.0, 1.0e-5);
    }
}

//==============================================================================
TEST (BankGeneratorProcedural, KeyFramesAreFinishedBasicShapes)
{
    struct Case
    {
        int id;
        int shapes[4]; // oscillator set, key frames 0, 2, 4, 6
    };

    // Even frames 0, 2, 4 and 6 are the key frames. Each must equal the listed basicShape, sampled
    // at n / N and finished by the rule above.
    constexpr Case cases[] {
        { 100, { 0, 1, 6, 9 } },  // Sine, Triangle, Organ, Hollow
        { 101, { 0, 7, 2, 1 } },  // Sine, Metallic, Saw, Triangle: row 0 backwards, shifted by 1
        { 146, { 6, 0, 8, 9 } },  // Organ, Sine, Bell, Hollow
        { 195, { 6, 3, 1, 4 } },  // Organ, Square, Triangle, Pulse 25%: row 47 backwards, shifted by 6
    };

    for (const auto& c : cases)
    {
        const auto bank = makeBankOfType (c.id);

        for (int j = 0; j < 4; ++j)
        {
            SCOPED_TRACE (testing::Message() << "id " << c.id << " key frame " << j);

            std::vector<double> shape (kGeneratedFrameSize);
            for (int n = 0; n < kGeneratedFrameSize; ++n)
                shape[static_cast<std::size_t> (n)] = basicShape (c.shapes[j], static_cast<double> (n) / kGeneratedFrameSize, false);

            const auto expected = finished (shape);
            const auto frame = generatedFrame (*bank, 2 * j);

            double worst = 0.0;
            for (std::size_t n = 0; n < expected.size(); ++n)
                worst = std::max (worst, std::abs (frame[n] - expected[n]));
            // 2e-6 allows for float storage of values near 1.
            EXPECT_LT (worst, 2.0e-6);
        }
    }
}

// An in-between frame is 0.28 times the stepped pattern, read from step `offset` on and
// interpolated over eight segments, plus 0.72 times the mean of its two key frames; the
// key frames have no mean, so finishing removes 0.28 times the pattern's mean, and the
// peak never exceeds 0.28 x 0.9 + 0.72 plus that mean, so nothing is scaled.
TEST (BankGeneratorProcedural, InBetweenFramesBlendKeysOverTheirStepPattern)
{
    struct Case
    {
        int id;
        int offset; // pattern steps: 1 for odd ids
        float pattern[8];
    };

    constexpr float row0[8] { 0.0f, 0.7f, -0.2f, 0.9f, 0.0f, -0.8f, 0.3f, -0.6f };
    constexpr float row5[8] { -0.3f, 0.8f, -0.6f, 0.4f, 0.9f, -0.8f, 0.1f, -0.2f };

    const auto make = [] (int id, int offset, const float (&p)[8])
    {
        Case c { id, offset, {} };
        std::copy (std::begin (p), std::end (p), std::begin (c.pattern));
        return c;
    };

    // 112 and 148 sit in rows 6 and 24, multiples of 6, so they share pattern row 0.
    const Case cases[] { make (100, 0, row0), make (101, 1, row0), make (112, 0, row0), make (148, 0, row0),
                         make (111, 1, row5), make (194, 0, row5), make (195, 1, row5) };

    for (const auto& c : cases)
    {
        const auto bank = makeBankOfType (c.id);

        // The mean of the pattern's steps is also the mean of its cyclic linear interpolation over
        // all eight segments.
        double patternMean = 0.0;
        for (const float v : c.pattern)
            patternMean += v / 8.0;

        for (int j = 0; j < 3; ++j)
        {
            SCOPED_TRACE (testing::Message() << "id " << c.id << " frame " << 2 * j + 1);
            const auto before = generatedFrame (*bank, 2 * j);
            const auto after = generatedFrame (*bank, 2 * j + 2);
            const auto between = generatedFrame (*bank, 2 * j + 1);

            double worst = 0.0;
            for (int n = 0; n < kGeneratedFrameSize; ++n)
            {
                // Each segment is 128 samples long; the step index wraps modulo 8.
                const int segment = n / 128;
                const double t = (n % 128) / 128.0;
                const double from = c.pattern[(segment + c.offset) % 8];
                const double to = c.pattern[(segment + c.offset + 1) % 8];
                const auto u = static_cast<std::size_t> (n);

                // 0.36 (before + after) is 0.72 times their mean. For example, with offset 0 at n
                // = 64, halfway between steps 0 and 0.7 of row 0 (whose mean is 0.0375), the
                // pattern part is 0.28 x (0.35 - 0.0375) = 0.0875.
                const double expected = 0.28 * (from + (to - from) * t - patternMean) + 0.36 * (before[u] + after[u]);
                worst = std::max (worst, std::abs (between[u] - expected));
            }
            EXPECT_LT (worst, 2.0e-6);
        }
    }
}

//==============================================================================
// Refactor guard: one number per bank, the frame-weighted sum of squares of the raw frames,
// sum over f of (f + 1) x sum over n of sample^2. Any changed constant moves it far beyond
// the tolerance. KORVANE_PRINT_GOLDEN=1 prints fresh values to paste below.
TEST (BankGeneratorGolden, FrameEnergiesStayPut)
{
    constexpr double golden[] {
        // from id 1
        31133.0455853, 5253.24681861, 12015.5403668, 7553.84524412, 25565.5881618, 9111.08346569,
        3094.27958888, 8232.33576816, 14280.8565794, 5561.63769173, 7615.73871393, 10062.8669981,
        6375.96006174, 5782.46843293, 8580.40617812, 1703.4273118, 14293.4539236,
        // from id 100
        5670.63190266, 6097.41457442, 5452.319237, 6064.48690816, 11509.0049867, 6148.3228656,
        5573.67387061, 5724.78615947, 7673.85428427, 6212.16648815, 7620.09944487, 4701.12402057,
        5430.55892695, 6108.09108661, 13609.0322594, 4372.00112375, 7732.16206792, 8989.81843636,
        4699.06373977, 4389.4291413, 6327.2130905, 5764.35842415, 8252.25226772, 5011.2862812,
        7631.71506966, 7126.53970208, 7835.39483201, 8372.30135275, 4910.59613756, 11376.2330433,
        7540.30384226, 11059.9911488, 5087.8219232, 4741.99861125, 5749.98651197, 10901.4331363,
        5961.86813256, 5136.38997522, 7041.45455081, 7154.32292665, 6787.8015734, 10161.9354917,
        4553.8006336, 5282.78677213, 7673.17318927, 11396.6913339, 6418.9563552, 5527.71679095,
        5704.45922562, 5940.88011558, 7969.5851011, 11616.0917824, 12345.122234, 5593.27855134,
        4528.21143313, 8366.1718611, 12888.7330408, 5024.70694868, 9599.89325863, 6847.38323732,
        5731.56708403, 6820.8155552, 5685.97123762, 8825.38034021, 7124.00151976, 12850.8734709,
        5470.0192525, 11486.7381369, 4582.35177489, 5926.1310379, 7486.80596405, 10738.559124,
        11694.0099015, 5892.61319706, 13076.6079306, 4499.46699112, 6660.95629708, 6195.46056069,
        5924.16652477, 5790.36554333, 12908.695432, 5999.34790716, 7507.80750881, 7066.55351412,
        5692.01284703, 4926.02608979, 4969.65835641, 8135.85192554, 7222.38956915, 5285.16006046,
        5011.86766545, 10144.5907011, 4174.8875676, 6319.87180028, 6842.42619131, 9094.10561009,
        // from id 200
        11931.4739517, 3049.71616432, 1635.56118121, 3812.92666026,
    };

    const auto ids = generatedIds();
    std::vector<double> fresh;

    for (const int id : ids)
    {
        const auto bank = makeBankOfType (id);
        double checksum = 0.0;

        for (int f = 0; f < bank->frameCount; ++f)
        {
            double energy = 0.0;
            for (const float s : generatedFrame (*bank, f))
                energy += static_cast<double> (s) * s;
            // Frame f is weighted by f + 1, so swapping two frames changes the checksum as well as
            // changing one.
            checksum += (f + 1) * energy;
        }

        fresh.push_back (checksum);
    }

    // Printing does not skip the comparison below; it still runs against the stored table.
    if (std::getenv ("KORVANE_PRINT_GOLDEN") != nullptr)
    {
        int inGroup = 0;
        for (std::size_t i = 0; i < fresh.size(); ++i)
        {
            // A gap between consecutive ids starts a new group with its "from id" label; within a
            // group the values go six to a line.
            if (i == 0 || ids[i] - ids[i - 1] > 1)
            {
                std::printf ("\n        // from id %d", ids[i]);
                inGroup = 0;
            }
            if (inGroup++ % 6 == 0)
                std::printf ("\n       ");
            std::printf (" %.12g,", fresh[i]);
        }
        std::printf ("\n");
    }

    // A count mismatch would pair ids with the wrong golden values, so the test stops before
    // comparing.
    ASSERT_EQ (std::size (golden), fresh.size());

    for (std::size_t i = 0; i < fresh.size(); ++i)
    {
        SCOPED_TRACE (ids[i]);
        // The tolerance is relative: one part in 10^9 of the stored value.
        EXPECT_NEAR (fresh[i], golden[i], 1.0e-9 * golden[i]);
    }
}
} // namespace
