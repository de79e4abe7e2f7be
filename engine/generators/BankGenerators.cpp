/*
 * Builds an oscillator bank from its BankType id. makeBankOfType() tests the spectral range, then
 * the procedural range, then 0, and sends every other id to the additive builder, which leaves the
 * frames silent when no recipe matches. The additive and spectral builders sum each frame's sines
 * in double precision and scale the frame to peak 1. The procedural builder draws its key frames
 * from basic shapes and blends the frames between them. Each builder ends with buildMipLevels().
 */
#include "engine/generators/BankGenerators.h"

#include "engine/generators/HarmonicRecipes.h"
#include "engine/generators/ProceduralShapes.h"
#include "engine/generators/ShapeGenerators.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace
{
constexpr int kFrameLength = kest::Bank::kFrameSize;
constexpr std::int32_t kAdditiveFrames = 8;
constexpr std::int32_t kSpectralFrames = 8;
constexpr std::int32_t kProceduralFrames = 7;

// The procedural in-between frames: 28 % stepped pattern over 72 % of the neighbours' mean.
constexpr float kStepWeight = 0.28f;
constexpr float kBlendWeight = 0.72f;
constexpr int kPatternSteps = 8;

// Odd procedural ids start their pattern one step (1/8 cycle) later.
constexpr double kOddPatternOffset = 0.125;

// Keeps a quiet spectral frame from being divided by 0 while still scaling it to peak 1.
constexpr float kSpectralPeakFloor = 1.0e-9f;

float framePeak (const float* frame)
{
    // The peak stays 0 for an all-zero frame.
    float peak = 0.0f;

    for (int n = 0; n < kFrameLength; ++n)
        peak = std::max (peak, std::abs (frame[n]));

    return peak;
}

// Sums amplitudes[k - 1] sin(2 pi k x + phases[k - 1]) for k = 1 upwards, in that order,
// in double precision, and stores each sample as float.
void writeHarmonicSum (float* frame, const std::vector<double>& amplitudes, const std::vector<double>& phases)
{
    for (int n = 0; n < kFrameLength; ++n)
    {
        // x covers one cycle, from 0 to (N-1)/N, so harmonic k makes exactly k cycles per frame
        // and the frame loops without a jump.
        const double x = static_cast<double> (n) / kFrameLength;
        double sum = 0.0;

        for (std::size_t h = 0; h < amplitudes.size(); ++h)
        {
            const auto k = static_cast<double> (h + 1);
            sum += amplitudes[h] * std::sin (2.0 * std::numbers::pi * k * x + phases[h]);
        }

        frame[n] = static_cast<float> (sum);
    }
}

const AdditiveRecipe* findAdditiveRecipe (std::int32_t id)
{
    const auto recipes = additiveRecipes();
    const auto found = std::find_if (recipes.begin(), recipes.end(), [id] (const auto& r) { return r.id == id; });
    return found != recipes.end() ? &*found : nullptr;
}

// Ids without a recipe come out as eight silent frames.
std::shared_ptr<kest::Bank> makeAdditiveBank (std::int32_t id)
{
    auto bank = makeEmptyBank();
    bank->frameCount = kAdditiveFrames;

    if (const auto* recipe = findAdditiveRecipe (id))
    {
        std::vector<double> amplitudes (kAdditiveHarmonics), phases (kAdditiveHarmonics);

        for (int i = 0; i < kAdditiveFrames; ++i)
        {
            for (int k = 1; k <= kAdditiveHarmonics; ++k)
            {
                amplitudes[static_cast<std::size_t> (k - 1)] = recipe->amplitude (i, k);
                phases[static_cast<std::size_t> (k - 1)] = recipe->phase (i, k);
            }

            float* frame = bank->samples[i];
            writeHarmonicSum (frame, amplitudes, phases);

            // A frame whose peak is 0 stays silent instead of being divided by 0.
            if (const float peak = framePeak (frame); peak > 0.0f)
                for (int n = 0; n < kFrameLength; ++n)
                    frame[n] /= peak;
        }
    }

    buildMipLevels (*bank, true);
    return bank;
}
} // namespace

std::shared_ptr<kest::Bank> makeBankOfType (std::int32_t id)
{
    // The ranges are tested before the fallback, so ids 100 to 195 and 200 to 203 never reach the
    // additive lookup; for example, 150 becomes makeProceduralBank(50).
    if (id >= kFirstSpectralBankType && id <= kLastSpectralBankType)
        return makeSpectralBank (id);

    if (id >= kFirstProceduralBankType && id <= kLastProceduralBankType)
        return makeProceduralBank (id - kFirstProceduralBankType);

    if (id == 0)
        return makeDefaultBank();

    return makeAdditiveBank (id);
}

std::shared_ptr<kest::Bank> makeSpectralBank (std::int32_t id)
{
    const auto recipes = spectralRecipes();
    const auto found = std::find_if (recipes.begin(), recipes.end(), [id] (const auto& r) { return r.id == id; });

    auto bank = makeEmptyBank();
    bank->frameCount = kSpectralFrames;

    if (found == recipes.end())
    {
        buildMipLevels (*bank, true);
        return bank;
    }

    const auto& recipe = *found;

    std::vector<double> amplitudes (kSpectralHarmonics), phases (kSpectralHarmonics);

    for (int i = 0; i < kSpectralFrames; ++i)
    {
        // c spreads the eight frames evenly from 0 to 1: frame 0 gives 0, frame 3 gives 3/7 and
        // frame 7 gives 1.
        const double c = i / static_cast<double> (kSpectralFrames - 1);

        for (int k = 1; k <= kSpectralHarmonics; ++k)
        {
            amplitudes[static_cast<std::size_t> (k - 1)] = recipe.amplitude (c, k);
            phases[static_cast<std::size_t> (k - 1)] = recipe.phase (c, k);
        }

        float* frame = bank->samples[i];
        writeHarmonicSum (frame, amplitudes, phases);

        const float divisor = std::max (framePeak (frame), kSpectralPeakFloor);

        for (int n = 0; n < kFrameLength; ++n)
            frame[n] /= divisor;
    }

    buildMipLevels (*bank, true);
    return bank;
}

std::shared_ptr<kest::Bank> makeProceduralBank (std::int32_t a)
{
    // Neighbouring ids share a row: a = 50 and 51 both take row 25, and the clamp holds any a
    // above 95 on row 47.
    const int row = std::clamp (a / 2, 0, kProceduralShapeRowCount - 1);
    const bool odd = a % 2 != 0;
    const auto& shapes = proceduralShapeRows[static_cast<std::size_t> (row)].keyShapes;
    // The step pattern cycles with the row, so row 25 takes pattern 25 % 6 = 1.
    const auto& pattern = proceduralStepPatterns[static_cast<std::size_t> (row % kProceduralStepPatternCount)].steps;

    auto bank = makeEmptyBank();
    bank->frameCount = kProceduralFrames;

    // Odd ids read their row backwards, shifted by the pattern row + 1, so the two ids of a
    // row differ in every key frame.
    for (int j = 0; j < 4; ++j)
    {
        // On row 25 an odd id shifts each shape by 25 % 6 + 1 = 2 and takes the shapes from last
        // to first, wrapping within kBasicShapeCount.
        const int shape = odd ? (row % kProceduralStepPatternCount + 1 + shapes[3 - j]) % kBasicShapeCount
                              : shapes[j];

        for (int n = 0; n < kFrameLength; ++n)
            bank->samples[2 * j][n] = basicShape (shape, static_cast<double> (n) / kFrameLength, false);
    }

    // Finishing first removes the key frames' means and limits their peaks, so the blends
    // below start from the frames the oscillators will play.
    buildMipLevels (*bank, true);

    const double offset = odd ? kOddPatternOffset : 0.0;

    for (int j = 0; j < 3; ++j)
    {
        const float* before = bank->samples[2 * j];
        const float* after = bank->samples[2 * j + 2];
        float* between = bank->samples[2 * j + 1];

        for (int n = 0; n < kFrameLength; ++n)
        {
            // y is the position within the cycle, moved one eighth later for odd ids and wrapped
            // back into 0 to 1.
            double y = static_cast<double> (n) / kFrameLength + offset;
            y -= std::floor (y);

            const auto s = static_cast<float> (kPatternSteps * y);
            const float q = std::floor (s);
            const float f = s - q;
            // Each level spans an eighth of the cycle: y = 0.3 gives s = 2.4, which is step 2 and
            // 40 % of the way to level 3. The modulo sends an s that rounds up to 8 back to step
            // 0.
            const int step = static_cast<int> (q) % kPatternSteps;
            const float from = pattern[step];
            const float to = pattern[(step + 1) % kPatternSteps];
            const float stepValue = (from + (to - from) * f) * kStepWeight;

            // Frame 1 blends frames 0 and 2, frame 3 blends frames 2 and 4, and frame 5 blends
            // frames 4 and 6.
            between[n] = stepValue + ((before[n] + after[n]) * 0.5f) * kBlendWeight;
        }
    }

    // Finishing again takes in the three in-between frames just written.
    buildMipLevels (*bank, true);
    return bank;
}
