/*
 * Helpers shared by the wave view tests: synthesised mouse events and strokes, parameter writes
 * and reads, a bank of mutually distinct frames, and an exact frame comparison.
 */
#pragma once

#include "engine/Bank.h"
#include "engine/ParameterIds.h"
#include "engine/processor/KestProcessor.h"
#include "sounddesign/wave/WaveView.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <numbers>

namespace wavetest
{
inline juce::MouseEvent mouseAt (juce::Component& component, juce::Point<float> at,
                                 juce::ModifierKeys::Flags buttons = juce::ModifierKeys::leftButtonModifier)
{
    const auto now = juce::Time::getCurrentTime();
    // The event uses the point as its mouse-down position too, and the current time for both
    // timestamps, with a click count of 1; the view is both the event and origin component.
    return { juce::Desktop::getInstance().getMainMouseSource(), at, juce::ModifierKeys (buttons),
             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
             juce::MouseInputSource::defaultTiltY, &component, &component, now, at, now, 1, false };
}

// A press, the drags and a release, as the toolkit delivers them.
inline void stroke (WaveView& view, std::initializer_list<juce::Point<float>> points)
{
    // points must not be empty, since the first one is dereferenced.
    auto it = points.begin();
    view.mouseDown (mouseAt (view, *it));
    for (++it; it != points.end(); ++it)
        view.mouseDrag (mouseAt (view, *it));
    // The release repeats the last point with no buttons held.
    view.mouseUp (mouseAt (view, *(points.end() - 1), juce::ModifierKeys::noModifiers));
}

inline void setParameter (KestProcessor& processor, int index, float value)
{
    // Writes go through the processor's gesture path, unlike the raw store that some tests use.
    processor.setParameterWithGesture (index, value);
}

inline float parameter (const KestProcessor& processor, int index)
{
    return processor.rawParameterValues[static_cast<size_t> (index)]->load();
}

// frameCount finished frames, frame f a sine at harmonic f + 1 with a little DC-free ripple,
// so every frame differs from every other.
inline std::shared_ptr<kest::Bank> distinctBank (int frameCount)
{
    auto bank = makeEmptyBank();
    bank->frameCount = frameCount;
    for (int f = 0; f < frameCount; ++f)
        for (int n = 0; n < kest::Bank::kFrameSize; ++n)
            bank->samples[f][n] = static_cast<float> (0.7 * std::sin (2.0 * std::numbers::pi * (f + 1) * n / kest::Bank::kFrameSize)
                                                      + 0.1 * std::cos (2.0 * std::numbers::pi * 3.0 * n / kest::Bank::kFrameSize));
    buildMipLevels (*bank, false);
    return bank;
}

inline bool sameSamples (const float* a, const float* b)
{
    // Floats are compared exactly, with no tolerance, across one whole frame.
    return std::equal (a, a + kest::Bank::kFrameSize, b);
}
} // namespace wavetest
