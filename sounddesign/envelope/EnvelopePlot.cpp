/*
 * Turns envelope settings into screen geometry. frameFor and plotAreaFor shrink the view bounds in
 * two steps. plotEnvelope then spaces the stages across the plot by their share of the total time
 * and samples each curved stage through the engine's curve function. The result is a fixed array
 * of points that the view joins into one path.
 */
#include "sounddesign/envelope/EnvelopePlot.h"

#include "engine/dsp/EnvelopeCurve.h"

#include <algorithm>

namespace envelopeplot
{
namespace
{
constexpr float kFrameInset = 4.0f;
constexpr float kPlotInsetX = 9.0f;
constexpr float kPlotInsetY = 8.0f;
} // namespace

juce::Rectangle<float> frameFor (juce::Rectangle<int> bounds)
{
    const auto b = bounds.toFloat();
    // Both sizes are clamped at zero, so a view 8 px wide or narrower yields an empty frame rather
    // than a negative width.
    return { b.getX() + kFrameInset, b.getY() + kFrameInset, std::max (0.0f, b.getWidth() - 2.0f * kFrameInset),
             std::max (0.0f, b.getHeight() - 2.0f * kFrameInset) };
}

juce::Rectangle<float> plotAreaFor (juce::Rectangle<float> frame)
{
    return { frame.getX() + kPlotInsetX, frame.getY() + kPlotInsetY, std::max (0.0f, frame.getWidth() - 2.0f * kPlotInsetX),
             std::max (0.0f, frame.getHeight() - 2.0f * kPlotInsetY) };
}

EnvelopePlot plotEnvelope (const EnvelopeSettings& s, juce::Rectangle<float> area)
{
    EnvelopePlot plot;
    plot.area = area;

    const float left = area.getX();
    const float width = area.getWidth();
    const float height = area.getHeight();
    const float bottom = area.getBottom();
    // Example: attack 0.1, decay 0.3 and release 0.2 give a total of 1.0, so the attack ends at 10
    // percent of the width, the decay at 40 and the sustain at 80. With all three times at 0 the
    // total is still 0.4, so the divisions stay defined and the sustain fills the whole width.
    const float total = s.attack + s.decay + s.release + kSustainStretch;

    plot.attackEnd = left + width * s.attack / total;
    plot.decayEnd = plot.attackEnd + width * s.decay / total;
    plot.sustainEnd = plot.decayEnd + width * kSustainStretch / total;
    plot.sustainY = bottom - height * s.sustain;

    // The view draws the same curve rule the engine plays.
    const auto shape = [] (float u, float c) { return kest::dsp::envelopeCurve (u, c); };

    // The pointer walks the fixed array: one start point, 32 attack points, 32 decay points, the
    // sustain end and 32 release points fill exactly kPointCount. Adding or removing a point here
    // must keep that count in step.
    auto* point = plot.points.data();
    *point++ = { left, bottom };

    for (int i = 1; i <= kStageSteps; ++i)
    {
        // i runs from 1, so each stage adds kStageSteps points that end at w = 1, on the stage's
        // right edge.
        const float w = static_cast<float> (i) / kStageSteps;
        *point++ = { left + (plot.attackEnd - left) * w, bottom - height * shape (w, s.attackCurve) };
    }

    for (int i = 1; i <= kStageSteps; ++i)
    {
        // The decay reads its curve backwards (1 - w) and scales it into the band between the
        // sustain level and full height.
        const float w = static_cast<float> (i) / kStageSteps;
        *point++ = { plot.attackEnd + (plot.decayEnd - plot.attackEnd) * w,
                     bottom - height * ((1.0f - s.sustain) * shape (1.0f - w, s.decayCurve) + s.sustain) };
    }

    *point++ = { plot.sustainEnd, plot.sustainY };

    // The release runs from the sustain end to the plot's right edge, with its curve scaled by the
    // sustain level.
    const float right = left + width;
    for (int i = 1; i <= kStageSteps; ++i)
    {
        const float w = static_cast<float> (i) / kStageSteps;
        *point++ = { plot.sustainEnd + (right - plot.sustainEnd) * w, bottom - height * s.sustain * shape (1.0f - w, s.releaseCurve) };
    }

    return plot;
}
} // namespace envelopeplot
