/*
 * Draws the stereo output meter and advances it on a timer. Each tick swaps the processor's
 * per-channel peak magnitudes and clip flags to zero, so what the audio thread gathered is taken
 * once. It then steps both channels' ballistics by the clock's elapsed time and ORs the flags into
 * a latch that only reset clears. Paint reads only the channel state and the latch, and a repaint
 * is asked for only when a drawn value changed. Clicks, Return, Space and the accessibility press
 * action all go through reset.
 */
#include "editor/monitor/OutputMeter.h"

#include "editor/look/UiFont.h"
#include "editor/theme/ThemeState.h"

#include <algorithm>

namespace
{
// The meter's own drawing, in its 110 x 51 space.
constexpr float kCornerSize = 4.0f;
constexpr int kTrackX = 17;
constexpr int kTrackWidth = 87;
constexpr int kTrackHeight = 8;
// The track's last pixel column (17 + 87 - 1), so a marker at 0 dBFS, which would sit at 104,
// stays inside the track.
constexpr int kLastMarkerX = 103;
constexpr std::array<int, 2> kRowY { 18, 32 };
constexpr std::array<const char*, 2> kChannelLabels { "L", "R" };

constexpr float kTitleFontHeight = 9.0f;
constexpr float kScaleFontHeight = 7.0f;
constexpr float kUnlitClipAlpha = 0.6f;

// Fixed warning colours rather than palette entries, so a level reads the same in every theme.
const juce::Colour kAmber { 0xffd79524 };
const juce::Colour kRed { 0xffe64d59 };

struct Segment
{
    float from;
    float to;
};

// Fractions of the scale: 0.8 and 0.95 are -12 and -3 dBFS.
constexpr std::array<Segment, 3> kSegments { { { 0.0f, 0.8f }, { 0.8f, 0.95f }, { 0.95f, 1.0f } } };

juce::Colour segmentColour (size_t segment)
{
    switch (segment)
    {
        case 0: return palette::accent4;
        case 1: return kAmber;
        default: return kRed;
    }
}

// Maps the meter's dB range onto 0..1: -60 gives 0, -12 gives 48 / 60 = 0.8, and 0 gives 1.
float scaleFraction (float db) noexcept
{
    return (db - meter::kFloorDb) / (meter::kCeilingDb - meter::kFloorDb);
}

// The hold time is not drawn: a marker waiting out its hold looks the same.
bool sameShown (const std::array<meter::ChannelBallistics, 2>& a, const std::array<meter::ChannelBallistics, 2>& b) noexcept
{
    // Compares by exact float equality, so any drawn change, however small, repaints.
    return std::equal (a.begin(), a.end(), b.begin(), [] (const auto& x, const auto& y)
                       { return juce::exactlyEqual (x.levelDb, y.levelDb) && juce::exactlyEqual (x.peakDb, y.peakDb); });
}

double highResolutionMilliseconds()
{
    return juce::Time::getMillisecondCounterHiRes();
}

// Gives assistive technology the meter's text as a read-only value; attempts to set it are
// ignored.
class ReadoutValue final : public juce::AccessibilityTextValueInterface
{
public:
    explicit ReadoutValue (const OutputMeter& owner) : meterView (owner) {}

    bool isReadOnly() const override { return true; }
    juce::String getCurrentValueAsString() const override { return meterView.getAccessibleValueText(); }
    void setValueAsString (const juce::String&) override {}

private:
    const OutputMeter& meterView;
};
} // namespace

OutputMeter::OutputMeter (KestProcessor& owner, Clock clockToUse)
    : processor (owner),
      clock (clockToUse != nullptr ? std::move (clockToUse) : Clock (highResolutionMilliseconds))
{
    // Seeds the tick clock; starting from 0 instead, the first tick would count as the longest
    // step, 2 s.
    lastTickMs = clock();
    setComponentID ("outputMeter");
    setWantsKeyboardFocus (true);
    setTitle ("Stereo output level");
    setTooltip ("Stereo sample peaks, -60 to 0 dBFS. Peak markers hold for one second. CLIP lights at 0 dBFS; click to reset.");

    // Peaks collected before the meter existed belong to no one watching; drop them.
    for (auto& peak : processor.peakLevel)
        peak.exchange (0.0f);
    processor.clipFlags.exchange (0);

    startTimerHz (kRefreshHz);
}

OutputMeter::~OutputMeter()
{
    stopTimer();
}

void OutputMeter::mouseDown (const juce::MouseEvent&)
{
    reset();
}

bool OutputMeter::keyPressed (const juce::KeyPress& key)
{
    // Other keys return false so they travel on to the parent.
    if (key != juce::KeyPress::returnKey && key != juce::KeyPress::spaceKey)
        return false;

    reset();
    return true;
}

void OutputMeter::reset()
{
    processor.clipFlags.exchange (0);
    for (auto& channel : channels)
    {
        // Markers drop to the bars with no hold left, so on later ticks they follow the bar up at
        // once or start falling right away.
        channel.peakDb = channel.levelDb;
        channel.peakHold = 0.0f;
    }
    clipLatched = 0;
    repaint();
}

void OutputMeter::timerCallback()
{
    const double now = clock();
    const double dt = meter::tickSeconds (lastTickMs, now);

    // Snapshots of what is on screen, taken before this tick changes anything, decide below
    // whether to repaint.
    const auto shownChannels = channels;
    const auto shownClip = clipLatched;

    // exchange (0) takes the flags and clears them in one step, so a clip set meanwhile is not
    // lost; OR keeps the light lit until reset.
    clipLatched |= processor.clipFlags.exchange (0);
    for (size_t c = 0; c < channels.size(); ++c)
        meter::advanceChannel (channels[c], processor.peakLevel[c].exchange (0.0f), dt);

    // A silent output leaves the bars resting on the floor: nothing to draw again.
    if (clipLatched != shownClip || ! sameShown (channels, shownChannels))
        repaint();
    // Updated even when nothing repaints, so the next tick's dt covers just one interval.
    lastTickMs = now;
}

juce::String OutputMeter::getReadoutText() const
{
    // The louder marker of the two; both at the floor gives -inf.
    return meter::meterReadoutText (std::max (channels[0].peakDb, channels[1].peakDb));
}

juce::String OutputMeter::getAccessibleValueText() const
{
    const auto readout = getReadoutText();
    // For example "Peak -6.0 dBFS, clipped", or "Peak -inf dBFS" at silence.
    return "Peak " + readout + " dBFS" + (isClipLatched() ? ", clipped" : "");
}

std::unique_ptr<juce::AccessibilityHandler> OutputMeter::createAccessibilityHandler()
{
    // Announced as a progress bar whose press action resets, like a click, with the readout as its
    // value.
    return std::make_unique<juce::AccessibilityHandler> (
        *this, juce::AccessibilityRole::progressBar,
        juce::AccessibilityActions().addAction (juce::AccessibilityActionType::press, [this] { reset(); }),
        juce::AccessibilityHandler::Interfaces { std::make_unique<ReadoutValue> (*this) });
}

void OutputMeter::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    g.setColour (palette::panel);
    g.fillRoundedRectangle (bounds, kCornerSize);
    g.setColour (palette::outline);
    // The outline is inset half a pixel and shrunk by one, never below zero, as in the panel
    // frame.
    g.drawRoundedRectangle (bounds.getX() + 0.5f, bounds.getY() + 0.5f, std::max (bounds.getWidth() - 1.0f, 0.0f),
                            std::max (bounds.getHeight() - 1.0f, 0.0f), kCornerSize, 1.0f);

    g.setFont (makeUiFont (kTitleFontHeight, true));
    g.setColour (palette::textDim);
    g.drawText ("OUT", 5, 1, 26, 13, juce::Justification::centredLeft, true);
    // Red while latched, a faded dim text colour otherwise.
    g.setColour (clipLatched != 0 ? kRed : palette::textDim.withAlpha (kUnlitClipAlpha));
    g.drawText ("CLIP", 77, 1, 28, 13, juce::Justification::centredRight, true);

    g.setFont (makeUiFont (kTitleFontHeight, false));
    g.setColour (palette::text);
    g.drawText (getReadoutText(), 32, 1, 42, 13, juce::Justification::centred, true);

    for (int channel = 0; channel < 2; ++channel)
        paintChannel (g, channel, kRowY[static_cast<size_t> (channel)]);

    g.setFont (makeUiFont (kScaleFontHeight, false));
    g.setColour (palette::textDim);
    g.drawText ("-60", 17, 41, 22, 9, juce::Justification::centredLeft, true);
    g.drawText ("0 dBFS", 66, 41, 38, 9, juce::Justification::centredRight, true);
}

void OutputMeter::paintChannel (juce::Graphics& g, int channel, int rowY) const
{
    const auto& state = channels[static_cast<size_t> (channel)];

    g.setColour (palette::textDim);
    g.drawText (kChannelLabels[static_cast<size_t> (channel)], 5, rowY - 1, 9, 10, juce::Justification::centredLeft, true);

    g.setColour (palette::background);
    g.fillRect (kTrackX, rowY, kTrackWidth, kTrackHeight);

    // For example a bar at -12 dB ends at 17 + 87 × 0.8 = 86.6, filling the whole first segment
    // and none of the amber or red.
    const float levelX = (float) kTrackX + (float) kTrackWidth * scaleFraction (state.levelDb);
    for (size_t i = 0; i < kSegments.size(); ++i)
    {
        const float from = (float) kTrackX + (float) kTrackWidth * kSegments[i].from;
        // Each segment is cut at the bar's end; a segment wholly past it gets to ≤ from and is
        // skipped.
        const float to = std::min ((float) kTrackX + (float) kTrackWidth * kSegments[i].to, levelX);
        if (to > from)
        {
            g.setColour (segmentColour (i));
            g.fillRect (from, (float) rowY, to - from, (float) kTrackHeight);
        }
    }

    // A marker at the floor is not drawn, so silence shows an empty track.
    if (state.peakDb > meter::kFloorDb)
    {
        const float markerX = std::min ((float) kLastMarkerX, (float) kTrackX + (float) kTrackWidth * scaleFraction (state.peakDb));
        g.setColour (palette::text);
        g.fillRect (markerX, (float) rowY, 1.0f, (float) kTrackHeight);
    }
}
