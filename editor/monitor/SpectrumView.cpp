/*
 * Shows the output spectrum as a small tile that expands over the canvas on click, and keeps the
 * processor's scope capture on while it exists. Each timer tick drains the queued stereo samples
 * into two rings holding the last kFftSize samples. When the ring is full and new samples arrived,
 * the tick windows them, takes a magnitude FFT per channel, power-averages the channels and merges
 * the result into displayDb. Other ticks, and ticks with an invalid rate, only let displayDb fall
 * 2 dB. Paint reads displayDb and analysedRate, and the peak text is rebuilt from them lazily.
 */
#include "editor/monitor/SpectrumView.h"

#include "editor/look/UiFont.h"
#include "editor/theme/ThemeState.h"

#include <algorithm>
#include <cmath>

namespace
{
// Old levels fall by this much per tick, so a curve at 0 dB reaches the -96 floor after 48 ticks
// with no louder input.
constexpr float kDecayDbPerTick = 2.0f;
constexpr float kDimmingAlpha = 0.72f;
constexpr float kGridAlpha = 0.65f;
constexpr float kCurveFillAlpha = 0.14f;
constexpr float kExpandedStroke = 1.8f;
constexpr float kCollapsedStroke = 1.2f;
constexpr float kTileCorner = 4.0f;
constexpr float kPanelCorner = 10.0f;

// The expanded panel and its plot, in canvas coordinates (the expanded view covers the canvas).
const juce::Rectangle<int> kPanel { 250, 140, 1080, 680 };
// Inside kPanel, leaving room to its left for level labels and below it for frequency labels.
const juce::Rectangle<float> kExpandedPlot { 310.0f, 235.0f, 985.0f, 490.0f };
const juce::Rectangle<int> kCloseButton { 1220, 158, 88, 30 };

// A sample the audio thread queued that is not a number would poison the whole transform.
float finiteOrSilence (float sample) noexcept
{
    return std::isfinite (sample) ? sample : 0.0f;
}
bool restsOnFloor (const std::array<float, spectrum::kBinCount>& levels) noexcept
{
    // True only when every bin sits at or below the floor, the curve's resting state.
    return std::all_of (levels.begin(), levels.end(), [] (float level) { return level <= spectrum::kFloorDb; });
}
} // namespace

SpectrumView::SpectrumView (KestProcessor& owner) : processor (owner)
{
    setComponentID ("spectrumView");
    setWantsKeyboardFocus (true);
    setTitle ("Output spectrum");
    setTooltip ("Live output spectrum. Click to expand; Escape or Close returns to the keyboard.");

    // The Hann window is computed in double precision; its sum is accumulated as the analysis
    // reads it, in single precision.
    for (size_t j = 0; j < window.size(); ++j)
    {
        // Symmetric Hann window over N - 1, zero at both ends; its sum comes to (N - 1) / 2, which
        // is 2047.5 for N = 4096.
        window[j] = static_cast<float> (0.5 - 0.5 * std::cos (juce::MathConstants<double>::twoPi * static_cast<double> (j)
                                                               / static_cast<double> (spectrum::kFftSize - 1)));
        windowSum += window[j];
    }
    displayDb.fill (spectrum::kFloorDb);

    closeButton.setComponentID ("closeSpectrum");
    closeButton.onClick = [this] { setExpanded (false); };
    addChildComponent (closeButton);

    // Whatever an earlier view left queued is old output; start from the next block.
    discardQueuedSamples();
    // Capture stays on for the view's lifetime; the destructor turns it off after stopping the
    // timer.
    processor.scopeEnabled.exchange (true);
    startTimerHz (kRefreshHz);
}

SpectrumView::~SpectrumView()
{
    stopTimer();
    processor.scopeEnabled.exchange (false);
}

void SpectrumView::setExpanded (bool shouldExpand)
{
    expanded = shouldExpand;
    closeButton.setVisible (expanded);
    if (onExpandedChange != nullptr)
        onExpandedChange();

    if (expanded)
    {
        // Raised above its siblings so the dimmed overlay covers the canvas. Focus is taken only
        // while showing, so that Escape, Return and Space reach this view.
        toFront (true);
        if (isShowing())
            grabKeyboardFocus();
    }
    repaint();
}

void SpectrumView::mouseDown (const juce::MouseEvent& event)
{
    if (! expanded)
    {
        setExpanded (true);
        return;
    }

    // Clicks inside the panel do nothing here; only the dimmed area around it collapses the view.
    if (! kPanel.contains (event.getPosition()))
        setExpanded (false);
}

bool SpectrumView::keyPressed (const juce::KeyPress& key)
{
    if (key == juce::KeyPress::escapeKey)
    {
        // While collapsed, Escape is left alone: returning false lets it reach the parent.
        if (! expanded)
            return false;
        setExpanded (false);
        return true;
    }

    if (key == juce::KeyPress::returnKey || key == juce::KeyPress::spaceKey)
    {
        setExpanded (! expanded);
        return true;
    }
    return false;
}

void SpectrumView::resized()
{
    closeButton.setBounds (kCloseButton);
}

void SpectrumView::timerCallback()
{
    // Taken before the analysis so the repaint test below compares the old state with the new one.
    const bool wasResting = restsOnFloor (displayDb);
    const double shownRate = analysedRate;
    analyseSpectrum (processor.runningSampleRate.load());

    // Assistive technology reads the peak from the description; refresh it only when it changed.
    if (const auto& peak = getPeakReadoutText(); peak != describedPeak)
    {
        describedPeak = peak;
        setDescription (describedPeak);
    }

    // Silence keeps the curve on the floor: the same picture until something sounds.
    if (! (wasResting && restsOnFloor (displayDb) && juce::exactlyEqual (shownRate, analysedRate)))
        repaint();
}

void SpectrumView::discardQueuedSamples()
{
    auto& fifo = processor.scopeFifo;
    int start1 = 0, size1 = 0, start2 = 0, size2 = 0;
    // Claims every ready sample and releases them unread, emptying the queue without copying.
    fifo.prepareToRead (fifo.getNumReady(), start1, size1, start2, size2);
    fifo.finishedRead (size1 + size2);
}

int SpectrumView::drainSpectrumFifo()
{
    auto& fifo = processor.scopeFifo;
    int start1 = 0, size1 = 0, start2 = 0, size2 = 0;
    fifo.prepareToRead (fifo.getNumReady(), start1, size1, start2, size2);

    const float* left = processor.scopeBuffer[0].get();
    const float* right = processor.scopeBuffer[1].get();
    const auto take = [&] (int start, int size)
    {
        for (int i = start; i < start + size; ++i)
        {
            // For example, after 5000 samples ringCount stays at 4096 and ringWrite is 5000 % 4096
            // = 904, the slot of the oldest sample.
            const auto slot = static_cast<size_t> (ringWrite);
            ringLeft[slot] = finiteOrSilence (left[i]);
            ringRight[slot] = finiteOrSilence (right[i]);
            ringWrite = (ringWrite + 1) % spectrum::kFftSize;
            ringCount = std::min (ringCount + 1, spectrum::kFftSize);
        }
    };
    // The FIFO hands back up to two regions when its ready data wraps; both are taken in order,
    // oldest first.
    take (start1, size1);
    take (start2, size2);

    const int moved = size1 + size2;
    fifo.finishedRead (moved);
    return moved;
}

void SpectrumView::decaySpectrum()
{
    for (auto& level : displayDb)
        level = std::max (level - kDecayDbPerTick, spectrum::kFloorDb);
    peakTextStale = true;
}

void SpectrumView::analyseSpectrum (double rate)
{
    // A zero, negative, NaN or infinite rate drops what is queued and lets the curve fall.
    if (! (rate > 0.0) || ! std::isfinite (rate))
    {
        discardQueuedSamples();
        decaySpectrum();
        return;
    }

    if (! juce::exactlyEqual (rate, analysedRate))
    {
        const double previous = analysedRate;
        // A new rate restarts the rings and clears the curve, since both hold samples or levels at
        // the old bin frequencies.
        ringWrite = 0;
        ringCount = 0;
        analysedRate = rate;
        displayDb.fill (spectrum::kFloorDb);
        peakTextStale = true;

        // What is queued was rendered at the old rate: it would draw the spectrum at the wrong
        // frequencies.
        if (previous > 0.0)
        {
            // If a positive rate was analysed before, this tick ends with the queue emptied and no
            // transform. If none was, the queued samples are taken as they are.
            discardQueuedSamples();
            return;
        }
    }

    // The drain runs first, so samples move into the ring even on ticks where it is still filling.
    if (drainSpectrumFifo() == 0 || ringCount < spectrum::kFftSize)
    {
        decaySpectrum();
        return;
    }

    transformRings();
}

void SpectrumView::transformRings()
{
    // Clears what the previous in-place transform left, so nothing beyond the windowed samples
    // carries over.
    fftLeft.fill (0.0f);
    fftRight.fill (0.0f);
    for (int j = 0; j < spectrum::kFftSize; ++j)
    {
        // Reads the ring from its oldest slot, ringWrite, to its newest, so the window lines up
        // with the samples in time order.
        const auto slot = static_cast<size_t> ((ringWrite + j) % spectrum::kFftSize);
        const auto i = static_cast<size_t> (j);
        fftLeft[i] = window[i] * ringLeft[slot];
        fftRight[i] = window[i] * ringRight[slot];
    }

    fft.performFrequencyOnlyForwardTransform (fftLeft.data(), false);
    fft.performFrequencyOnlyForwardTransform (fftRight.data(), false);

    // Twice over the window's sum scales a full-scale sine to a magnitude near 1; the two
    // channels are averaged in power.
    const float scale = 2.0f / windowSum;
    for (size_t k = 0; k < displayDb.size(); ++k)
    {
        const float a = scale * fftLeft[k];
        const float b = scale * fftRight[k];
        // A full-scale sine in the left channel only gives a = 1 and b = 0, so the magnitude is
        // sqrt (0.5) ≈ 0.707, about -3 dBFS.
        const float magnitude = std::sqrt ((a * a + b * b) * 0.5f);
        // A louder new level replaces the old at once; a quieter one only lets the old fall by the
        // decay step.
        displayDb[k] = std::max (displayDb[k] - kDecayDbPerTick, spectrum::magnitudeToDisplayDb (magnitude));
    }
    peakTextStale = true;
}

// Returns a reference to the cached text, valid until the next rebuild.
const juce::String& SpectrumView::getPeakReadoutText() const
{
    // Built once after the levels change, not for every paint.
    if (peakTextStale)
    {
        peakText = spectrum::peakReadoutText (displayDb, analysedRate);
        peakTextStale = false;
    }
    return peakText;
}

void SpectrumView::paint (juce::Graphics& g)
{
    juce::Rectangle<float> plot;
    if (expanded)
    {
        // When expanded, the whole component is dimmed first, then the panel and title are drawn
        // over it.
        g.fillAll (juce::Colours::black.withAlpha (kDimmingAlpha));
        const auto panel = kPanel.toFloat();
        g.setColour (palette::panel);
        g.fillRoundedRectangle (panel, kPanelCorner);
        g.setColour (palette::outline);
        g.drawRoundedRectangle (panel, kPanelCorner, 1.0f);
        g.setFont (makeUiFont (20.0f, true));
        g.setColour (palette::text);
        g.drawText ("OUTPUT SPECTRUM", 275, 160, 600, 28, juce::Justification::centredLeft, true);
        plot = kExpandedPlot;
    }
    else
    {
        const auto bounds = getLocalBounds().toFloat();
        g.setColour (palette::panel);
        g.fillRoundedRectangle (bounds, kTileCorner);
        g.setColour (palette::outline);
        g.drawRoundedRectangle (bounds.getX() + 0.5f, bounds.getY() + 0.5f, std::max (bounds.getWidth() - 1.0f, 0.0f),
                                std::max (bounds.getHeight() - 1.0f, 0.0f), kTileCorner, 1.0f);
        g.setFont (makeUiFont (9.0f, true));
        g.setColour (palette::textDim);
        g.drawText ("SPECTRUM  +", 5, 1, getWidth() - 10, 13, juce::Justification::centredLeft, true);
        // For example a tile 51 high gives a plot 51 - 16 - 4 = 31 high starting at y 18; a tile
        // under 20 high gives a zero-height plot.
        const int height = std::max (0, std::max (0, getHeight() - 16) - 4);
        plot = juce::Rectangle<int> (3, 18, std::max (0, getWidth() - 6), height).toFloat();
    }

    const double top = spectrum::axisTop (analysedRate);
    g.setColour (palette::background);
    g.fillRect (plot);

    if (expanded)
        paintGrid (g, plot, top);

    // No curve until a positive rate has been analysed, since paintCurve divides by the rate.
    if (analysedRate > 0.0)
        paintCurve (g, plot, top);
}

void SpectrumView::paintGrid (juce::Graphics& g, juce::Rectangle<float> plot, double top) const
{
    g.setFont (makeUiFont (11.0f, false));
    for (const float level : spectrum::kLevelGrid)
    {
        // For example on the expanded plot -24 dB gives 725 - 0.75 × 490 = 357.5, drawn at 357.
        const int y = static_cast<int> (spectrum::levelToY (level, plot));
        g.setColour (palette::outline.withAlpha (kGridAlpha));
        g.drawHorizontalLine (y, plot.getX(), plot.getRight());
        g.setColour (palette::textDim);
        g.drawText (juce::String (juce::roundToInt (level)), 265, y - 8, 38, 16, juce::Justification::centredRight, true);
    }

    const int labelY = static_cast<int> (plot.getBottom()) + 9;
    for (const double frequency : spectrum::visibleGridFrequencies (top))
    {
        const int x = static_cast<int> (spectrum::frequencyToX (frequency, top, plot));
        g.setColour (palette::outline.withAlpha (kGridAlpha));
        g.drawVerticalLine (x, plot.getY(), plot.getBottom());
        g.setColour (palette::textDim);
        g.drawText (spectrum::frequencyGridLabel (frequency), x - 20, labelY, 40, 18, juce::Justification::centred, true);
    }

    g.setFont (makeUiFont (12.0f, false));
    g.setColour (palette::textDim);
    g.drawText (getPeakReadoutText(), 275, 199, 990, 22, juce::Justification::centredLeft, true);
    g.drawText ("Frequency (Hz)   /   Level (dBFS)   /   Stereo output", 310, 773, 980, 20, juce::Justification::centredLeft, true);
}

void SpectrumView::paintCurve (juce::Graphics& g, juce::Rectangle<float> plot, double top) const
{
    // One point per pixel column, each the loudest bin the column's frequency span covers.
    const int columns = std::max (2, static_cast<int> (plot.getWidth()));
    // For example 4096 / 48000 is about 0.085 bins per hertz.
    const double binsPerHz = spectrum::kFftSize / analysedRate;
    const double ratio = top / spectrum::kLowestFrequency;
    const int lastBin = spectrum::kBinCount - 1;

    juce::Path curve;
    // Each column's span starts where the one before it ends.
    double to = spectrum::kLowestFrequency;
    for (int i = 0; i < columns; ++i)
    {
        const double from = to;
        // Column edges step geometrically. With a 20 kHz top and 985 columns, the first column
        // spans 20 to about 20.14 Hz and the last ends at 20000 Hz.
        to = spectrum::kLowestFrequency * std::pow (ratio, static_cast<double> (i + 1) / columns);
        // Bins are clamped to 1..lastBin and hi is kept at or above lo. DC is never drawn and
        // every column covers at least one bin; at 48 kHz the first column reads bins 1 and 2.
        const int lo = std::clamp (static_cast<int> (from * binsPerHz), 1, lastBin);
        const int hi = std::max (std::min (static_cast<int> (std::ceil (to * binsPerHz)), lastBin), lo);
        const float level = *std::max_element (displayDb.begin() + lo, displayDb.begin() + hi + 1);

        // Columns are spread so the first point lands on the plot's left edge and the last on its
        // right.
        const juce::Point<float> point { plot.getX() + static_cast<float> (i) * plot.getWidth() / static_cast<float> (columns - 1),
                                         spectrum::levelToY (level, plot) };
        if (i == 0)
            curve.startNewSubPath (point);
        else
            curve.lineTo (point);
    }

    // The fill closes a copy of the curve down to the plot's bottom corners; the stroke uses the
    // open curve.
    auto filled = curve;
    filled.lineTo (plot.getRight(), plot.getBottom());
    filled.lineTo (plot.getX(), plot.getBottom());
    filled.closeSubPath();
    g.setColour (palette::accent2.withAlpha (kCurveFillAlpha));
    g.fillPath (filled);

    g.setColour (palette::accent2);
    g.strokePath (curve, juce::PathStrokeType (expanded ? kExpandedStroke : kCollapsedStroke));
}
