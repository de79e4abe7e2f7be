#pragma once

#include "engine/Bank.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>

// One endpoint wave of a morph, drawn with the mouse or loaded from a basic shape. Only a draft:
// the table changes when the panel builds the morph. [message thread]
class MorphEndpoint : public juce::Component
{
public:
    static constexpr int kSampleCount = kest::Bank::kFrameSize;
    static constexpr float kPlotInset = 10.0f;

    MorphEndpoint() = default;
    ~MorphEndpoint() override;

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;

    // Fills the wave from oscillator shape 0 to 9, normalised; other numbers do nothing.
    void loadShape (int shape);

    std::array<float, kSampleCount> wave {};
    // Called after each finished edit: the end of a stroke or a loaded shape.
    std::function<void()> onEdited;

private:
    void drawAt (juce::Point<float> position);

    int lastDrawIndex = -1;
    float lastDrawValue = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MorphEndpoint)
};

// Removes the mean, then scales down (never up) so that no sample exceeds 1.
void normaliseEndpointWave (std::array<float, MorphEndpoint::kSampleCount>& wave) noexcept;

// The sample a horizontal plot position falls on, halves rounded away from zero.
int endpointIndexAt (float x, float plotWidth) noexcept;
