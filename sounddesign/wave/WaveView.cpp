/*
 * Draws one wave view for an oscillator or a motion source: a grid, two labels, the curve sampled
 * once per pixel column, and a scan bar or a value dot. Each paint reads one PaintSource snapshot
 * of the parameters and published objects, so the labels, curve and marker agree. While the view
 * draws its own stroke, the curve comes from the draw buffer or draw table instead. The label
 * texts also become the accessibility description.
 */
#include "sounddesign/wave/WaveView.h"

#include "editor/look/UiFont.h"
#include "editor/theme/ThemeState.h"
#include "engine/WavetableRead.h"
#include "engine/modulation/LfoShape.h"
#include "sounddesign/wave/OscillatorPreview.h"
#include "sounddesign/wave/WaveSource.h"
#include "sounddesign/wave/WaveStroke.h"

#include <array>

namespace
{
// Indexed by oscillator source 0 to 5. Only describeLabels reads it, and only for 1 to 5.
constexpr std::array<const char*, KestProcessor::kNumOscillators> oscillatorLetters { "A", "B", "C", "D", "E", "F" };
constexpr std::array<const char*, 3> lfoNames { "LFO 1", "LFO 2", "LFO 3" };
// Indexed by the LFO mode value after rightLabelFor clamps and truncates it to 0 to 3.
constexpr std::array<const char*, 4> lfoModeLabels { "NOTE", "FREE", "TRANSPORT", "ONE SHOT" };

// The label row above the plot, the scan bar or value dot below it.
constexpr float kSideInset = 12.0f;
constexpr float kTopInset = 27.0f;
constexpr float kLabelTop = 3.0f;
constexpr float kLabelHeight = 18.0f;
// getPlotArea subtracts this, the label height and the marker room from the component height.
constexpr float kFramedHeightLoss = 18.0f;
// Oscillators keep more room below the plot for the scan bar than motion sources need for the
// value dot.
constexpr float kOscillatorMarkerRoom = 10.0f;
constexpr float kMotionMarkerRoom = 4.0f;
constexpr float kLabelFontHeight = 9.0f;
constexpr float kCornerSize = 6.0f;

constexpr int kVerticalGridLines = 8;
constexpr int kHorizontalGridLines = 4;
constexpr float kGridAlpha = 0.5f;

// Behind the shaped curve a faint raw outline, then a soft glow under the curve itself.
constexpr float kRawOutlineAlpha = 0.15f;
constexpr float kRawOutlineThickness = 1.0f;
constexpr float kGlowAlpha = 0.07f;
constexpr float kGlowThickness = 6.0f;
constexpr float kCurveThickness = 1.7f;

constexpr float kTrackAlpha = 0.2f;
constexpr float kTrackHeight = 2.0f;
constexpr float kTrackFromBottom = 8.0f;
constexpr float kThumbSize = 6.0f;
constexpr float kThumbFromBottom = 10.0f;
constexpr float kThumbCorner = 2.0f;
constexpr float kDotWidth = 6.0f;
constexpr float kDotHeight = 4.0f;
constexpr float kDotFromBottom = 8.0f;

constexpr int kLastTableIndex = kShapeTableSize - 1;
constexpr int kLastSampleIndex = kest::Bank::kFrameSize - 1;

// For example, 7 becomes "07".
juce::String twoDigits (int number)
{
    return juce::String (number).paddedLeft ('0', 2);
}
} // namespace

// What one paint shows, read once from the processor: the published objects stay alive while
// held, however the processor replaces them meanwhile.
struct WaveView::PaintSource
{
    std::shared_ptr<const kest::Bank> bank;
    std::shared_ptr<const ShapeTable> table;
    kest::Breakpoints contour;
    std::array<float, kNumParameters> values {};
    // The frame index the scan selects. It stays 0 unless the source is an oscillator with a bank.
    int frame = 0;
};

WaveView::WaveView (KestProcessor& owner, int initialSourceIndex)
    : processor (owner), sourceIndex (initialSourceIndex)
{
    setMouseCursor (juce::MouseCursor::CrosshairCursor);
    setWantsKeyboardFocus (false);
    // The accessible title follows the source index and is set again whenever the index changes.
    setTitle (accessibleTitleFor (sourceIndex));
}

WaveView::~WaveView() = default;

void WaveView::setSourceIndex (int newSourceIndex)
{
    // Setting the same index again changes no title and triggers no repaint.
    if (newSourceIndex == sourceIndex)
        return;

    sourceIndex = newSourceIndex;
    setTitle (accessibleTitleFor (sourceIndex));
    repaint();
}

juce::String WaveView::accessibleTitleFor (int source)
{
    if (source == 0)
        return "Oscillator A waveform";
    if (wavesource::isOscillator (source))
        return "Second oscillator waveform";
    if (wavesource::isLfo (source))
        return juce::String (lfoNames[static_cast<size_t> (wavesource::motionSlot (source))]) + " shape";
    if (wavesource::isSequencer (source))
        return "Sequencer steps";
    return "Waveform";
}

std::unique_ptr<juce::AccessibilityHandler> WaveView::createAccessibilityHandler()
{
    // Exposed to accessibility as an image.
    return std::make_unique<juce::AccessibilityHandler> (*this, juce::AccessibilityRole::image);
}

juce::Rectangle<float> WaveView::getPlotArea() const
{
    const auto bounds = getLocalBounds().toFloat();
    const float markerRoom = showsMotionSource() ? kMotionMarkerRoom : kOscillatorMarkerRoom;
    // Each subtraction clamps at 0, so a small view gives an empty plot rather than a negative
    // height. For example, an oscillator view of height 120 gets 120 - 18 - 18 - 10 = 74.
    const float height = std::max (0.0f, std::max (0.0f, std::max (0.0f, bounds.getHeight() - kFramedHeightLoss) - kLabelHeight) - markerRoom);
    return { bounds.getX() + kSideInset, bounds.getY() + kTopInset, std::max (0.0f, bounds.getWidth() - 2.0f * kSideInset), height };
}

float WaveView::parameterValue (int index) const
{
    // index must be a valid position in rawParameterValues.
    return processor.rawParameterValues[static_cast<size_t> (index)]->load();
}

bool WaveView::contourDrivesLfo (int source) const
{
    // True only for an LFO whose breakpoints are enabled.
    return wavesource::isLfo (source) && processor.readLfoBreakpoints (wavesource::motionSlot (source)).enabled;
}

int WaveView::motionPointCount (int source) const
{
    if (wavesource::isSequencer (source))
        return wavesource::sequencerStepCount (parameterValue (param::seqSteps));
    // An oscillator has one point per frame sample, an LFO one per shape-table entry, and the
    // sequencer one per step in use.
    return wavesource::isOscillator (source) ? kest::Bank::kFrameSize : kShapeTableSize;
}

WaveView::PaintSource WaveView::takePaintSource() const
{
    PaintSource source;

    // Every parameter is copied up front, so the labels, curve and marker all read one set of
    // values.
    for (size_t p = 0; p < source.values.size(); ++p)
        source.values[p] = processor.rawParameterValues[p]->load();

    if (wavesource::isOscillator (sourceIndex))
    {
        source.bank = processor.loadBank (sourceIndex);
        // With no bank, frame stays 0 and the left label comes out empty.
        if (source.bank != nullptr)
            source.frame = wavesource::frameIndexForScan (source.bank->frameCount,
                                                          source.values[static_cast<size_t> (wavesource::firstParameter (sourceIndex))]);
    }
    else if (wavesource::isMotion (sourceIndex))
    {
        source.table = processor.loadShapeTable (wavesource::motionSlot (sourceIndex));
        if (wavesource::isLfo (sourceIndex))
            source.contour = processor.readLfoBreakpoints (wavesource::motionSlot (sourceIndex));
    }

    return source;
}

juce::String WaveView::leftLabelFor (const PaintSource& source) const
{
    if (wavesource::isSequencer (sourceIndex))
        return "DRAW YOUR STEPS";
    if (wavesource::isLfo (sourceIndex))
        return source.contour.enabled ? "BREAKPOINTS / EXPAND TO EDIT" : "DRAW YOUR LFO";
    if (source.bank == nullptr)
        return {};
    // For example, frame index 2 of 16 frames reads "FRAME 03 / 16".
    return "FRAME " + twoDigits (source.frame + 1) + " / " + twoDigits (source.bank->frameCount);
}

juce::String WaveView::rightLabelFor (const PaintSource& source) const
{
    if (isDrawing)
        return "DRAWING RAW SHAPE";
    if (wavesource::isSequencer (sourceIndex))
        return "BIPOLAR STEPS";

    if (wavesource::isLfo (sourceIndex))
    {
        const float mode = source.values[static_cast<size_t> (wavesource::lfoModeParameter (sourceIndex))];
        // A non-finite mode shows the first label. Other values are clamped, then truncated, so
        // 2.7 shows TRANSPORT.
        const int index = std::isfinite (mode) ? static_cast<int> (std::clamp (mode, 0.0f, 3.0f)) : 0;
        return lfoModeLabels[static_cast<size_t> (index)];
    }

    return showWarped ? "WARPED / DRAG TO DRAW" : "RAW / DRAG TO DRAW";
}

juce::String WaveView::getLeftLabel() const
{
    // Each label getter takes its own fresh snapshot.
    return leftLabelFor (takePaintSource());
}

juce::String WaveView::getRightLabel() const
{
    return rightLabelFor (takePaintSource());
}

void WaveView::describeLabels (const juce::String& left, const juce::String& right)
{
    auto description = left + ", " + right;
    // Oscillators B to F get their letter prepended, as in "Oscillator C, FRAME 01 / 08, RAW /
    // DRAG TO DRAW". Oscillator A and the motion sources get no prefix.
    if (wavesource::isOscillator (sourceIndex) && sourceIndex > 0)
        description = juce::String ("Oscillator ") + oscillatorLetters[static_cast<size_t> (sourceIndex)] + ", " + description;

    // The description is compared first, so an unchanged one is not set again on every paint.
    if (description != getDescription())
        setDescription (description);
}

float WaveView::curveValue (const PaintSource& source, CurveMode mode, double t) const
{
    // The stroke is shown only while this view is drawing and the stroke was started on the source
    // now shown.
    const bool ownStroke = isDrawing && drawSourceIndex == sourceIndex;

    if (wavesource::isOscillator (sourceIndex))
    {
        if (ownStroke)
            return drawBuffer[static_cast<size_t> (std::min (static_cast<int> (kLastSampleIndex * t), kLastSampleIndex))];
        if (source.bank == nullptr)
            return 0.0f;

        const int first = wavesource::firstParameter (sourceIndex);
        // Raw reads the frame at the scan position at level 0 with no warps. Shaped goes through
        // the full preview chain at the fixed preview frequency and sample rate.
        if (mode == CurveMode::raw)
            return readWavetable (*source.bank, t, source.values[static_cast<size_t> (first)], 0.0f);
        return evaluateOscillatorPreview (*source.bank, t, source.values, first, kPreviewFrequency, kPreviewSampleRate);
    }

    // An enabled contour takes priority over both the table and any stroke in progress.
    if (source.contour.enabled)
        return kest::dsp::contourValue (source.contour, t);

    // With no table and no stroke, the curve is flat at 0.
    if (source.table == nullptr && ! ownStroke)
        return 0.0f;

    const ShapeTable& table = ownStroke ? drawTable : *source.table;
    const double phase = kest::dsp::wrapPhase (t);

    if (! wavesource::isSequencer (sourceIndex))
        return kest::dsp::lfoTableValue (table, phase, false);

    // The sequencer holds each step's value across its cell.
    const int steps = wavesource::sequencerStepCount (source.values[param::seqSteps]);
    // For example, 8 steps at phase 0.3 gives 2.4, which truncates to step 2. The clamp below
    // covers the case where phase reaches 1.
    const auto step = static_cast<int> (static_cast<float> (steps * phase));
    return table[static_cast<size_t> (std::clamp (step, 0, kLastTableIndex))];
}

juce::Path WaveView::buildWavePath (const PaintSource& source, CurveMode mode) const
{
    juce::Path path;
    const auto plot = getPlotArea();
    // There is one point per whole pixel of plot width plus the end point. Width 200 gives 201
    // points at t = j / 200.
    const auto count = static_cast<int> (plot.getWidth());
    if (count < 0)
        return path;

    // Each joined point takes three entries of the path's storage; reserving them keeps a paint
    // to one allocation per curve.
    path.preallocateSpace (3 * (count + 1) + 1);

    for (int j = 0; j <= count; ++j)
    {
        // The max with 1 stops a zero-width plot from dividing by zero; its single point gets t 0.
        const double t = static_cast<double> (j) / static_cast<double> (std::max (count, 1));
        const juce::Point<float> point { plot.getX() + static_cast<float> (j), wavestroke::yForValue (plot, curveValue (source, mode, t)) };

        if (j == 0)
            path.startNewSubPath (point);
        else
            path.lineTo (point);
    }

    return path;
}

void WaveView::paintMarker (juce::Graphics& g, const PaintSource& source, juce::Colour colour) const
{
    const auto plot = getPlotArea();
    const auto height = static_cast<float> (getHeight());

    if (wavesource::isOscillator (sourceIndex))
    {
        if (source.bank == nullptr)
            return;

        const float scan = source.values[static_cast<size_t> (wavesource::firstParameter (sourceIndex))];
        g.setColour (colour.withAlpha (kTrackAlpha));
        g.fillRect (plot.getX(), height - kTrackFromBottom, plot.getWidth(), kTrackHeight);
        g.setColour (colour);
        // The thumb is centred at scan times the plot width, so scan 0 and 1 put its centre on the
        // plot's left and right edges.
        g.fillRoundedRectangle (plot.getX() + plot.getWidth() * scan - 0.5f * kThumbSize, height - kThumbFromBottom, kThumbSize, kThumbSize,
                                kThumbCorner);
        return;
    }

    // Sources -1 to -3 read the three LFO outputs. Any other motion index reads the sequencer
    // output.
    const auto& output = sourceIndex == -1 ? processor.lfo1Value
                         : sourceIndex == -2 ? processor.lfo2Value
                         : sourceIndex == -3 ? processor.lfo3Value
                                             : processor.sequencerValue;
    const float value = output.load();
    g.setColour (colour);
    // An output of -1 to 1 spans the plot width: -1 at the left edge, 0 at the centre, 1 at the
    // right edge.
    g.fillEllipse (plot.getX() + (value + 1.0f) * 0.5f * plot.getWidth() - 0.5f * kDotWidth, height - kDotFromBottom, kDotWidth, kDotHeight);
}

void WaveView::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    g.setColour (palette::background);
    g.fillRoundedRectangle (bounds, kCornerSize);

    const auto plot = getPlotArea();
    // Motion sources use accent4, oscillator A uses accent1, and the other oscillators use
    // accent2.
    const auto waveColour = showsMotionSource() ? palette::accent4 : sourceIndex == 0 ? palette::accent1 : palette::accent2;

    g.setColour (palette::outline.withAlpha (kGridAlpha));
    for (int i = 0; i <= kVerticalGridLines; ++i)
    {
        // Positions are truncated to whole pixels. Both plot edges get a line, so there are 9
        // vertical and 5 horizontal lines.
        const auto x = static_cast<int> (plot.getX() + static_cast<float> (i) * plot.getWidth() / kVerticalGridLines);
        g.drawVerticalLine (x, plot.getY(), plot.getBottom());
    }
    for (int j = 0; j <= kHorizontalGridLines; ++j)
    {
        const auto y = static_cast<int> (plot.getY() + static_cast<float> (j) * plot.getHeight() / kHorizontalGridLines);
        g.drawHorizontalLine (y, plot.getX(), plot.getRight());
    }

    // The snapshot is taken once here and shared by the labels, the curves and the marker below.
    const auto source = takePaintSource();
    const auto width = bounds.getWidth();

    const auto left = leftLabelFor (source);
    const auto right = rightLabelFor (source);
    g.setFont (makeUiFont (kLabelFontHeight, true));
    g.setColour (waveColour);
    g.drawText (left, juce::Rectangle<float> (kSideInset, kLabelTop, width / 2.0f, kLabelHeight), juce::Justification::centredLeft, true);
    g.setFont (makeUiFont (kLabelFontHeight, false));
    g.setColour (palette::textDim);
    g.drawText (right, juce::Rectangle<float> (width / 2.0f, kLabelTop, width / 2.0f - kSideInset, kLabelHeight), juce::Justification::centredRight,
                true);
    // The same texts just painted become the accessibility description.
    describeLabels (left, right);

    const bool oscillator = wavesource::isOscillator (sourceIndex);
    const auto stroke = [&g] (const juce::Path& path, juce::Colour colour, float thickness) {
        g.setColour (colour);
        g.strokePath (path, juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    };

    // An idle oscillator in the warped view also gets a faint raw outline behind the shaped curve.
    if (oscillator && showWarped && ! isDrawing)
        stroke (buildWavePath (source, CurveMode::raw), waveColour.withAlpha (kRawOutlineAlpha), kRawOutlineThickness);

    const auto curve = buildWavePath (source, showWarped ? CurveMode::shaped : CurveMode::raw);
    // The same path is stroked twice: a wide faint glow first, then the curve on top.
    stroke (curve, waveColour.withAlpha (kGlowAlpha), kGlowThickness);
    stroke (curve, waveColour, kCurveThickness);

    // The marker is painted last, so it sits above the curve.
    paintMarker (g, source, waveColour);
}
