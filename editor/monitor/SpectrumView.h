#pragma once

#include "editor/monitor/SpectrumAxis.h"
#include "engine/processor/KestProcessor.h"

#include <juce_dsp/juce_dsp.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <cstdint>
#include <functional>

// The output spectrum: a small tile beside the keyboard that a click expands over the whole
// canvas with a grid and a peak readout. Thirty times a second it drains the output samples the
// audio thread queued, analyses the newest 4096 with a Hann-windowed FFT and shows a curve that
// rises at once and falls 2 dB per tick.
//
// Its existence switches the processor's output monitoring on: while the view lives the audio
// thread queues samples for it and collects the peaks the output meter reads.
// [message thread]
class SpectrumView : public juce::Component,
                     public juce::SettableTooltipClient,
                     public juce::Timer
{
public:
    static constexpr int kRefreshHz = 30;

    explicit SpectrumView (KestProcessor& processor);
    ~SpectrumView() override;

    void mouseDown (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void resized() override;

    // Analyses at the processor's running rate, then repaints.
    void timerCallback() override;

    bool isExpanded() const noexcept { return expanded; }
    void setExpanded (bool shouldExpand);

    // Moves every queued sample pair into the rings (non-finite samples as silence); returns how
    // many pairs moved.
    int drainSpectrumFifo();

    // Every shown level down by 2 dB, not below -96.
    void decaySpectrum();

    // One tick's analysis at the given rate: drains the queue and, with a full ring of new data,
    // transforms it and raises the display. A rate change restarts rings and display.
    void analyseSpectrum (double rate);

    const std::array<float, spectrum::kBinCount>& getDisplayDb() const noexcept { return displayDb; }
    double getAnalysedRate() const noexcept { return analysedRate; }

    // The expanded view's readout line.
    const juce::String& getPeakReadoutText() const;

    // Told after the view expanded or collapsed, so the editor lays it out again.
    std::function<void()> onExpandedChange;

private:
    void discardQueuedSamples();
    void transformRings();
    void paintGrid (juce::Graphics& g, juce::Rectangle<float> plot, double top) const;
    void paintCurve (juce::Graphics& g, juce::Rectangle<float> plot, double top) const;

    KestProcessor& processor;
    juce::dsp::FFT fft { spectrum::kFftOrder };
    std::array<float, spectrum::kFftSize> ringLeft {}, ringRight {};
    std::array<float, spectrum::kFftSize> window {};
    std::array<float, 2 * spectrum::kFftSize> fftLeft {}, fftRight {};
    std::array<float, spectrum::kBinCount> displayDb {};
    std::int32_t ringWrite = 0;
    std::int32_t ringCount = 0;
    double analysedRate = 0.0;
    float windowSum = 0.0f;
    bool expanded = false;
    juce::TextButton closeButton { "Close" };
    juce::String describedPeak;
    mutable juce::String peakText;
    mutable bool peakTextStale = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SpectrumView)
};
