/*
 * A small editor for a wave that is drawn by hand. Left-button presses and drags write samples
 * into the fixed wave array and join skipped indices with straight lines. A release, or a loaded
 * preset shape, removes the offset, scales the peak down to at most 1 and calls onEdited.
 * lastDrawIndex stays -1 outside a left-button stroke, which lets drag and release ignore strokes
 * that never began.
 */
#include "sounddesign/morph/MorphEndpoint.h"

#include "editor/theme/ThemeState.h"
#include "engine/generators/ShapeGenerators.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace
{
constexpr float kEndpointCornerSize = 6.0f;
constexpr float kStrokeWidth = 1.6f;
// The wave fills a little less than the plot's half height, so a full-scale peak stays visible.
constexpr float kWaveHeightShare = 0.48f;
constexpr int kLastSample = MorphEndpoint::kSampleCount - 1;
} // namespace

void normaliseEndpointWave (std::array<float, MorphEndpoint::kSampleCount>& wave) noexcept
{
    // The mean is summed in double, and subtracting it centres the wave on 0.
    const double sum = std::accumulate (wave.begin(), wave.end(), 0.0);
    const auto mean = static_cast<float> (sum / static_cast<double> (wave.size()));
    float peak = 0.0f;
    for (auto& sample : wave)
    {
        sample -= mean;
        peak = std::max (peak, std::abs (sample));
    }

    // Only peaks above 1 are scaled down. For example, samples 0 and 3 become -1.5 and 1.5, then
    // -1 and 1; a wave already within ±1 keeps its size.
    const float divisor = std::max (1.0f, peak);
    for (auto& sample : wave)
        sample /= divisor;
}

int endpointIndexAt (float x, float plotWidth) noexcept
{
    // x is taken from the plot's left inset and scaled so that the plot width spans indices 0 to
    // kLastSample. A width below 1 counts as 1, which keeps the division finite.
    const double position = static_cast<double> (x - MorphEndpoint::kPlotInset) / std::max (static_cast<double> (plotWidth), 1.0) * kLastSample;
    // A non-finite position still yields index 0.
    if (! std::isfinite (position))
        return 0;
    // Rounding then clamping maps clicks left or right of the plot to the first or last sample.
    return static_cast<int> (std::clamp (std::round (position), 0.0, static_cast<double> (kLastSample)));
}

MorphEndpoint::~MorphEndpoint() = default;

void MorphEndpoint::mouseDown (const juce::MouseEvent& event)
{
    if (! event.mods.isLeftButtonDown())
        return;

    // Resetting first keeps the new stroke's opening point from being joined to the end of an
    // earlier stroke.
    lastDrawIndex = -1;
    drawAt (event.position);
}

void MorphEndpoint::mouseDrag (const juce::MouseEvent& event)
{
    // A drag with no left-button press before it finds lastDrawIndex at -1 and draws nothing.
    if (event.mods.isLeftButtonDown() && lastDrawIndex >= 0)
        drawAt (event.position);
}

void MorphEndpoint::mouseUp (const juce::MouseEvent&)
{
    // Only a release that ends a stroke normalises the wave and reports it, so a right click
    // leaves everything untouched.
    if (lastDrawIndex < 0)
        return;

    lastDrawIndex = -1;
    normaliseEndpointWave (wave);
    repaint();
    if (onEdited != nullptr)
        onEdited();
}

void MorphEndpoint::drawAt (juce::Point<float> position)
{
    const float plotWidth = std::max (static_cast<float> (getWidth()) - 2.0f * kPlotInset, 0.0f);
    const float plotHeight = std::max (static_cast<float> (getHeight()) - 2.0f * kPlotInset, 0.0f);
    const int index = endpointIndexAt (position.x, plotWidth);
    // Full scale is kWaveHeightShare of the plot height around the centre line, and values beyond
    // it are clamped. For example, with a 100 px plot, full scale is 48 px, so a cursor 24 px
    // above the centre writes 0.5. The divisor's floor of 1 covers tiny views.
    const float value = juce::jlimit (-1.0f, 1.0f, (kPlotInset + plotHeight / 2.0f - position.y) / std::max (kWaveHeightShare * plotHeight, 1.0f));

    // A fast drag skips indices, so every index between the previous point and this one is filled
    // in linearly. For example, from index 2 at 0 to index 6 at 1, index 4 gets 0.5; the same
    // works right to left.
    if (lastDrawIndex >= 0 && lastDrawIndex != index)
    {
        const int low = std::min (lastDrawIndex, index);
        const int high = std::max (lastDrawIndex, index);
        for (int i = low; i <= high; ++i)
        {
            const float t = static_cast<float> (i - lastDrawIndex) / static_cast<float> (index - lastDrawIndex);
            wave[static_cast<size_t> (i)] = lastDrawValue + (value - lastDrawValue) * t;
        }
    }

    wave[static_cast<size_t> (index)] = value;
    lastDrawIndex = index;
    lastDrawValue = value;
    repaint();
}

void MorphEndpoint::loadShape (int shape)
{
    // A shape number outside the basic set is ignored and does not call onEdited.
    if (shape < 0 || shape >= kBasicShapeCount)
        return;

    // Samples are taken at phases i / kSampleCount, so the point that ends the cycle is not
    // repeated.
    for (int i = 0; i < kSampleCount; ++i)
        wave[static_cast<size_t> (i)] = basicShape (shape, static_cast<double> (i) / kSampleCount, false);

    normaliseEndpointWave (wave);
    repaint();
    if (onEdited != nullptr)
        onEdited();
}

void MorphEndpoint::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    g.setColour (palette::background);
    g.fillRoundedRectangle (bounds, kEndpointCornerSize);

    // These are the same insets and height share that drawAt uses, so a drawn point appears under
    // the cursor.
    const float plotWidth = std::max (bounds.getWidth() - 2.0f * kPlotInset, 0.0f);
    const float plotHeight = std::max (bounds.getHeight() - 2.0f * kPlotInset, 0.0f);
    const float left = bounds.getX() + kPlotInset;
    const float centreY = bounds.getY() + kPlotInset + plotHeight / 2.0f;

    g.setColour (palette::outline);
    g.drawHorizontalLine (juce::roundToInt (centreY), left, left + plotWidth);

    juce::Path path;
    for (int i = 0; i < kSampleCount; ++i)
    {
        // Index kLastSample lands on the plot's right edge, matching endpointIndexAt.
        const juce::Point<float> point { left + static_cast<float> (i) * plotWidth / kLastSample,
                                         centreY - plotHeight * wave[static_cast<size_t> (i)] * kWaveHeightShare };
        if (i == 0)
            path.startNewSubPath (point);
        else
            path.lineTo (point);
    }
    g.setColour (palette::accent1);
    g.strokePath (path, juce::PathStrokeType (kStrokeWidth));
}
