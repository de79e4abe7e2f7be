/*
 * Maps a wave view's source index to the title screen readers announce, and retitles and repaints
 * the view when the source changes. Non-negative indices name oscillators by letter, and negative
 * ones name motion sources, counting down from -1.
 */
#include "sounddesign/WaveView.h"

#include <array>

namespace
{
constexpr std::array<const char*, KestProcessor::kNumOscillators> oscillatorLetters { "A", "B", "C", "D", "E", "F" };
constexpr std::array<const char*, 4> motionSourceNames { "LFO 1", "LFO 2", "LFO 3", "Sequencer" };
} // namespace

WaveView::WaveView (KestProcessor& owner, int initialSourceIndex)
    : processor (owner), sourceIndex (initialSourceIndex)
{
    juce::ignoreUnused (processor);
    setMouseCursor (juce::MouseCursor::CrosshairCursor);
    setTitle (accessibleTitleFor (sourceIndex));
}

WaveView::~WaveView() = default;

void WaveView::setSourceIndex (int newSourceIndex)
{
    // Setting the same source again returns early and skips both the retitle and the repaint.
    if (newSourceIndex == sourceIndex)
        return;

    sourceIndex = newSourceIndex;
    setTitle (accessibleTitleFor (sourceIndex));
    repaint();
}

juce::String WaveView::accessibleTitleFor (int source)
{
    if (source >= 0 && source < KestProcessor::kNumOscillators)
        return juce::String ("Oscillator ") + oscillatorLetters[static_cast<size_t> (source)] + " waveform";

    // Motion sources count down from -1, so -source - 1 turns -1 into index 0 (LFO 1) and -4 into
    // index 3 (the sequencer).
    const int motion = -source - 1;
    if (motion >= 0 && motion < static_cast<int> (motionSourceNames.size()))
        return juce::String (motionSourceNames[static_cast<size_t> (motion)]) + " shape";

    // Indices past both tables, such as -5, get the plain title.
    return "Waveform";
}

std::unique_ptr<juce::AccessibilityHandler> WaveView::createAccessibilityHandler()
{
    return std::make_unique<juce::AccessibilityHandler> (*this, juce::AccessibilityRole::image);
}
