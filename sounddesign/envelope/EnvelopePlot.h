#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

// The drawn shape of an ADSR envelope: pure geometry from its seven values, single precision.
namespace envelopeplot
{
// The width the held sustain gets on the time axis, in seconds of the other stages: the
// sustain has no length of its own, so it is drawn as if it lasted this long.
inline constexpr float kSustainStretch = 0.4f;
// Points per curved stage (attack, decay, release).
inline constexpr int kStageSteps = 32;
// The start, the three curved stages and the end of the sustain.
inline constexpr int kPointCount = 1 + 3 * kStageSteps + 1;

// Times in seconds, sustain 0..1, curves -1..1 as the engine reads them.
struct EnvelopeSettings
{
    float attack = 0.0f, decay = 0.0f, sustain = 0.0f, release = 0.0f;
    float attackCurve = 0.0f, decayCurve = 0.0f, releaseCurve = 0.0f;
};

struct EnvelopePlot
{
    juce::Rectangle<float> area;
    // Where the attack, the decay and the sustain end, and the sustain's height.
    float attackEnd = 0.0f, decayEnd = 0.0f, sustainEnd = 0.0f, sustainY = 0.0f;
    // From the bottom left through the stages to the bottom (or the sustain level) at the right.
    std::array<juce::Point<float>, kPointCount> points {};
};

// The plot inside a view of these bounds: the frame is the bounds less 4 on every side, the plot
// that frame less 9 left and right and 8 top and bottom; no size goes below 0.
juce::Rectangle<float> frameFor (juce::Rectangle<int> bounds);
juce::Rectangle<float> plotAreaFor (juce::Rectangle<float> frame);

// The envelope laid out over the area: time runs left to right with the stages in proportion
// to their lengths (the sustain counting as kSustainStretch), level bottom (0) to top (1).
EnvelopePlot plotEnvelope (const EnvelopeSettings& settings, juce::Rectangle<float> area);
} // namespace envelopeplot
