#include "sounddesign/envelope/EnvelopePlot.h"

#include <gtest/gtest.h>

#include <cmath>

// The envelope's drawn geometry, checked against the stage lengths and the curve rule by hand.

namespace
{
using namespace envelopeplot;

constexpr int kAttackEnd = kStageSteps;           // the point where the attack reaches the top
constexpr int kDecayEnd = 2 * kStageSteps;        // the point where the decay reaches the sustain
constexpr int kSustainEnd = 2 * kStageSteps + 1;  // the end of the sustain stretch
const juce::Rectangle<float> kArea { 10.0f, 20.0f, 411.0f, 100.0f };

juce::Point<float> releasePoint (const EnvelopePlot& plot, int step) { return plot.points[static_cast<size_t> (kSustainEnd + step)]; }
} // namespace

TEST (EnvelopePlot, StagesShareTheWidthByLengthWithTheSustainCountingAsFourTenthsOfASecond)
{
    const auto plot = plotEnvelope ({ 0.001f, 0.005f, 0.5f, 0.005f }, kArea);
    const float width = kArea.getWidth();

    // 0.4 of 0.411: the short stages leave the sustain almost the whole width.
    EXPECT_NEAR ((plot.sustainEnd - plot.decayEnd) / width, 0.4f / 0.411f, 1e-5f);
    EXPECT_NEAR (plot.attackEnd, 10.0f + width * 0.001f / 0.411f, 1e-4f);
    EXPECT_NEAR (plot.decayEnd - plot.attackEnd, width * 0.005f / 0.411f, 1e-4f);
    EXPECT_FLOAT_EQ (plot.sustainY, 70.0f);

    EXPECT_EQ (plot.points.front(), juce::Point<float> (10.0f, 120.0f));
    EXPECT_NEAR (plot.points[kAttackEnd].x, plot.attackEnd, 1e-4f);
    EXPECT_FLOAT_EQ (plot.points[kAttackEnd].y, 20.0f) << "the attack ends at the top";
    EXPECT_NEAR (plot.points[kDecayEnd].y, plot.sustainY, 1e-4f);
    EXPECT_EQ (plot.points[kSustainEnd], juce::Point<float> (plot.sustainEnd, plot.sustainY));
    EXPECT_NEAR (plot.points.back().x, kArea.getRight(), 1e-4f);
    EXPECT_FLOAT_EQ (plot.points.back().y, kArea.getBottom()) << "the release ends at silence";
}

TEST (EnvelopePlot, CurvesBendEachStageByTheEnginesPowerRule)
{
    // Halfway through each stage, u = 0.5: the level is 0.5 raised to 2^(2c).
    struct Case
    {
        const char* what;
        envelopeplot::EnvelopeSettings settings;
        int point;
        float expectedLevel; // 0 at the bottom, 1 at the top
    };
    const float half = kStageSteps / 2;
    const Case cases[] {
        { "attack c 0.5 starts slowly", { 1.0f, 1.0f, 0.0f, 1.0f, 0.5f, 0.0f, 0.0f }, static_cast<int> (half), 0.25f },
        { "attack c -0.5 starts fast", { 1.0f, 1.0f, 0.0f, 1.0f, -0.5f, 0.0f, 0.0f }, static_cast<int> (half), std::sqrt (0.5f) },
        { "decay c 1 to sustain 0.2", { 1.0f, 1.0f, 0.2f, 1.0f, 0.0f, 1.0f, 0.0f }, kAttackEnd + static_cast<int> (half), 0.8f * 0.0625f + 0.2f },
        { "release c -1 from sustain 0.6", { 1.0f, 1.0f, 0.6f, 1.0f, 0.0f, 0.0f, -1.0f }, kSustainEnd + static_cast<int> (half),
          0.6f * std::pow (0.5f, 0.25f) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto plot = plotEnvelope (c.settings, kArea);
        EXPECT_NEAR (plot.points[static_cast<size_t> (c.point)].y, kArea.getBottom() - kArea.getHeight() * c.expectedLevel, 1e-3f);
    }
}

TEST (EnvelopePlot, AStraightDecayAndASilentSustainStayOnTheirLines)
{
    const auto plot = plotEnvelope ({ 0.2f, 0.6f, 0.0f, 0.3f }, kArea);

    // A decay curve of 0 runs straight from the top to the sustain level.
    for (int step = 1; step <= kStageSteps; ++step)
    {
        const auto p = plot.points[static_cast<size_t> (kAttackEnd + step)];
        const float along = (p.x - plot.attackEnd) / (plot.decayEnd - plot.attackEnd);
        EXPECT_NEAR (p.y, kArea.getY() + along * (plot.sustainY - kArea.getY()), 1e-3f) << "decay step " << step;
    }

    // Sustain 0: the sustain lies on the bottom line and the release draws along it.
    EXPECT_FLOAT_EQ (plot.sustainY, kArea.getBottom());
    for (int step = 0; step <= kStageSteps; ++step)
        EXPECT_FLOAT_EQ (releasePoint (plot, step).y, kArea.getBottom()) << "release step " << step;
}

TEST (EnvelopePlot, ATinyViewCollapsesToAnEmptyPlotWithoutInvertedSizes)
{
    const auto frame = frameFor ({ 0, 0, 10, 6 });
    EXPECT_EQ (frame, juce::Rectangle<float> (4.0f, 4.0f, 2.0f, 0.0f));
    const auto area = plotAreaFor (frame);
    EXPECT_EQ (area.getWidth(), 0.0f);
    EXPECT_EQ (area.getHeight(), 0.0f);

    // The shortest stages the parameters allow still leave a sustain to divide by.
    const auto plot = plotEnvelope ({ 0.0f, 0.0f, 1.0f, 0.0f }, area);
    for (const auto& p : plot.points)
        ASSERT_TRUE (std::isfinite (p.x) && std::isfinite (p.y));
    EXPECT_EQ (plotAreaFor (frameFor ({ 0, 0, 326, 61 })), juce::Rectangle<float> (13.0f, 12.0f, 300.0f, 37.0f));
}
