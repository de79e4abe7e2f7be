// What the workshop graph shows of the edited source: a drawing, a contour, the sequencer's
// lanes or an envelope, and where the sound plays now. Painting reads the live state each time
// and changes nothing.

#include "sounddesign/workshop/ModulationWorkshop.h"

#include "editor/look/PanelPainting.h"
#include "editor/look/UiFont.h"
#include "editor/theme/ThemeState.h"
#include "engine/ParameterIds.h"
#include "engine/dsp/EnvelopeCurve.h"
#include "engine/modulation/ExactValues.h"
#include "engine/modulation/LfoShape.h"
#include "sounddesign/workshop/GraphGeometry.h"
#include "sounddesign/workshop/ModulationWorkshopGraph.h"

#include <algorithm>
#include <cmath>

namespace
{
// Three inner lines split the plot into four equal bands.
constexpr int kGridLines = 3;
// The contour is traced through this many straight segments, or one more vertex than that.
constexpr int kContourPathSegments = 768;
constexpr int kEnvelopeStageSegments = 64;

constexpr float kCurveStroke = 2.0f, kEnvelopeStroke = 2.5f;
constexpr float kPointDiameter = 8.0f, kSampleDiameter = 4.0f, kMarkerDiameter = 8.0f, kNodeDiameter = 10.0f;
// The output marker sits just inside the plot's right edge.
constexpr float kMarkerInset = 7.0f;

constexpr float kLaneFontHeight = 9.0f, kPreviewFontHeight = 11.0f;
constexpr int kLaneLabelWidth = 58, kStepNumberHeight = 18;
constexpr float kSelectedCellAlpha = 0.18f, kLoopAlpha = 0.15f;
constexpr float kPlayingOutline = 2.0f;
constexpr int kLoopLabelTop = 24, kLoopLabelMinWidth = 45, kLoopLabelHeight = 20, kPreviewHeight = 20;

// Playhead positions of an envelope: 0 to 1 through attack and decay, 1 to 3 sustaining,
// 3 to 4 through release.
constexpr float kSustainStart = 1.0f, kReleaseStart = 3.0f;

const char* const kLaneNames[kSequencerLanes] = { "VALUE", "GATE", "CHANCE", "TIE" };

void fillCircle (juce::Graphics& g, float centreX, float centreY, float diameter)
{
    g.fillEllipse (centreX - diameter / 2.0f, centreY - diameter / 2.0f, diameter, diameter);
}
} // namespace

// Truncated and clamped to 1..kShapeTableSize, so step widths never divide by zero and step
// indexes stay inside the shape table. Example: a stored 0 counts as 1 step.
int ModulationWorkshop::sequencerStepCount() const
{
    const auto steps = processor.rawParameterValues[param::seqSteps]->load();
    return std::clamp (kest::dsp::truncateToInteger (steps), 1, kShapeTableSize);
}

void ModulationWorkshop::paintGraph (juce::Graphics& g)
{
    const auto plot = getPlotArea();

    g.fillAll (palette::background);
    g.setColour (palette::outline);
    g.drawRect (plot, 1.0f);
    for (int j = 1; j <= kGridLines; ++j)
        g.drawHorizontalLine ((int) (plot.getY() + (float) j * plot.getHeight() / (kGridLines + 1)), plot.getX(), plot.getRight());

    switch (workshopGroupOf (editedSource))
    {
        case WorkshopGroup::sequencer: paintSequencerFace (g, plot); break;
        case WorkshopGroup::envelope: paintEnvelopeFace (g, plot); break;
        case WorkshopGroup::lfo:
            if (processor.readLfoBreakpoints (editedSource).enabled)
                paintContourFace (g, plot);
            else
                paintDrawingFace (g, plot);
            break;
    }

    // The playhead is painted last, so it lies over every face.
    paintPlayhead (g, plot);
}

void ModulationWorkshop::paintSequencerFace (juce::Graphics& g, juce::Rectangle<float> plot)
{
    const auto table = processor.loadShapeTable (kWorkshopSequencerSlot);
    const ShapeTable steps = table != nullptr ? *table : ShapeTable {};
    const int n = sequencerStepCount();
    const float cw = plot.getWidth() / (float) n;
    const bool playing = processor.activeVoiceCount.load() > 0;
    const int playingStep = processor.sequencerStep.load();
    const auto font = makeUiFont (kLaneFontHeight, true);

    // Per-step parameters are read as consecutive IDs counting up from the lane's first one.
    const auto stepParameter = [this] (int first, int step)
    { return processor.rawParameterValues[static_cast<size_t> (first + step)]->load(); };

    for (int lane = 0; lane < kSequencerLanes; ++lane)
    {
        const float laneTop = plot.getY() + kSequencerLaneBounds[(size_t) lane] * plot.getHeight();
        const float laneH = (kSequencerLaneBounds[(size_t) lane + 1] - kSequencerLaneBounds[(size_t) lane]) * plot.getHeight();
        // Lane names sit left of the plot, in the wider margin that getPlotArea keeps for the
        // sequencer.
        drawUiText (g, kLaneNames[lane], 0, (int) laneTop, kLaneLabelWidth, (int) laneH, kLaneFontHeight, palette::textDim, true);

        for (int i = 0; i < n; ++i)
        {
            const float cx = plot.getX() + (float) i * cw;
            const juce::Rectangle<float> cell (cx + 1.0f, laneTop + 1.0f, std::max (0.0f, cw - 2.0f), std::max (0.0f, laneH - 2.0f));
            g.setColour (i == selectedStep ? palette::accent3.withAlpha (kSelectedCellAlpha) : palette::panel);
            g.fillRect (cell);

            float level = 0.0f;
            switch (lane)
            {
                // The value lane stores -1..1 and is shown as a 0..1 bar. The other lanes show
                // their parameter as it is.
                case 0: level = (steps[(size_t) i] + 1.0f) / 2.0f; g.setColour (palette::accent4); break;
                case 1: level = stepParameter (param::seqGate1, i); g.setColour (palette::accent2); break;
                case 2: level = stepParameter (param::seqChance1, i); g.setColour (palette::accent3); break;
                default: level = stepParameter (param::seqTie1, i); g.setColour (palette::accent1); break;
            }
            // Bars are inset by 3 pixels inside the lane. Example: laneH 86 and level 0.75 put the
            // bar top 3 + 0.25 * 80 = 23 below laneTop.
            const float innerBottom = laneTop + 3.0f + std::max (0.0f, laneH - 6.0f);
            const float barTop = laneTop + 3.0f + (1.0f - level) * (laneH - 6.0f);
            g.fillRect (juce::Rectangle<float> (cx + 3.0f, barTop, std::max (0.0f, cw - 6.0f), std::max (0.0f, innerBottom - barTop)));

            // The playing step is outlined only while a voice sounds.
            if (playing && i == playingStep)
            {
                g.setColour (palette::accent1);
                g.drawRect (cell, kPlayingOutline);
            }

            // Step numbers appear only in the value lane.
            if (lane == 0)
            {
                g.setColour (palette::text);
                g.setFont (font);
                g.drawText (juce::String (i + 1), juce::Rectangle<float> (cx, laneTop, cw, kStepNumberHeight), juce::Justification::centred, true);
            }
        }
    }
}

void ModulationWorkshop::paintContourFace (juce::Graphics& g, juce::Rectangle<float> plot)
{
    const auto contour = processor.readLfoBreakpoints (editedSource);
    const float midY = plot.getCentreY();
    // The inverse of editContour's mapping: u runs across, and v = +1 is at the top, v = -1 at the
    // bottom.
    const auto at = [&] (double u, float v)
    { return juce::Point<float> (plot.getX() + (float) u * plot.getWidth(), midY - plot.getHeight() * v / 2.0f); };

    juce::Path path;
    for (int k = 0; k <= kContourPathSegments; ++k)
    {
        // The clamp keeps rounding in the division from pushing u past 1.
        const double u = std::clamp ((double) k / kContourPathSegments, 0.0, 1.0);
        const auto point = at (u, kest::dsp::contourValue (contour, u));
        if (k == 0)
            path.startNewSubPath (point);
        else
            path.lineTo (point);
    }
    g.setColour (palette::accent4);
    g.strokePath (path, juce::PathStrokeType (kCurveStroke, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));

    // The same clamp as in editContour, so the dots drawn are the points that can be hit.
    const int count = std::clamp (contour.count, kest::Breakpoints::kMinPoints, kest::Breakpoints::kMaxPoints);
    for (int j = 0; j < count; ++j)
    {
        const auto centre = at (contour.points[j].x, contour.points[j].y);
        g.setColour (j == selectedPoint ? palette::accent3 : palette::accent4);
        fillCircle (g, centre.x, centre.y, kPointDiameter);
    }
}

void ModulationWorkshop::paintDrawingFace (juce::Graphics& g, juce::Rectangle<float> plot)
{
    const auto table = processor.loadShapeTable (editedSource);
    const ShapeTable samples = table != nullptr ? *table : ShapeTable {};
    const bool oneShot = processor.rawParameterValues[static_cast<size_t> (lfoModeParameter (editedSource))]->load() > kWorkshopOneShotThreshold;
    const float midY = plot.getCentreY();

    juce::Path path;
    // Draws one vertex past the table, plus a dot at each vertex, the closing one included.
    for (int k = 0; k <= kShapeTableSize; ++k)
    {
        // A looping shape closes back to its start; a one-shot one stays on its last sample.
        const float value = k < kShapeTableSize ? samples[(size_t) k] : samples[oneShot ? kShapeTableSize - 1 : 0];
        const float px = plot.getX() + (float) k * plot.getWidth() / kShapeTableSize;
        const float py = midY - plot.getHeight() * value / 2.0f;
        if (k == 0)
            path.startNewSubPath (px, py);
        else
            path.lineTo (px, py);
        g.setColour (palette::accent4);
        fillCircle (g, px, py, kSampleDiameter);
    }
    g.setColour (palette::accent4);
    g.strokePath (path, juce::PathStrokeType (kCurveStroke));

    const std::atomic<float>* outputs[] = { &processor.lfo1Value, &processor.lfo2Value, &processor.lfo3Value };
    // The source index is clamped to the LFO count before the three outputs array is indexed.
    const float output = outputs[std::clamp (editedSource, 0, kWorkshopLfoCount - 1)]->load();
    g.setColour (palette::accent1);
    g.fillEllipse (plot.getRight() - kMarkerInset, midY - plot.getHeight() * output / 2.0f - kMarkerDiameter / 2.0f, kMarkerDiameter, kMarkerDiameter);
}

void ModulationWorkshop::paintEnvelopeFace (juce::Graphics& g, juce::Rectangle<float> plot)
{
    const auto& parameters = envelopeOf (editedSource);
    const auto read = [this] (int parameter) { return processor.rawParameterValues[static_cast<size_t> (parameter)]->load(); };
    const float a = read (parameters.attack), d = read (parameters.decay), s = read (parameters.sustain), r = read (parameters.release);
    const float attackCurve = read (parameters.attackCurve), decayCurve = read (parameters.decayCurve), releaseCurve = read (parameters.releaseCurve);
    const double span = envelopeTimeSpan (a, d, r);
    const float bottom = plot.getBottom();
    // Time runs from the plot's left edge to the same span that dragEnvelope scales by. A level of
    // 1 is at the plot's top.
    const auto x = [&] (double t) { return plot.getX() + plot.getWidth() * (float) (t / span); };
    const auto y = [&] (float level) { return bottom - plot.getHeight() * level; };

    juce::Path path;
    path.startNewSubPath (plot.getX(), bottom);
    for (int k = 1; k <= kEnvelopeStageSegments; ++k)
    {
        const float f = (float) k / kEnvelopeStageSegments;
        path.lineTo (x (f * a), y (kest::dsp::envelopeCurve (f, attackCurve)));
    }
    for (int k = 1; k <= kEnvelopeStageSegments; ++k)
    {
        const float f = (float) k / kEnvelopeStageSegments;
        // Decay levels are s + (1 - s) times the decay curve at 1 - f, so the stage lies between
        // the peak and the sustain level.
        path.lineTo (x (a + f * d), y (s + (1.0f - s) * kest::dsp::envelopeCurve (1.0f - f, decayCurve)));
    }
    // The flat sustain lasts kSustainHoldSeconds. It shows a hold of fixed length, not a time
    // stored in the sound.
    path.lineTo (x (a + d + kSustainHoldSeconds), y (s));
    for (int k = 1; k <= kEnvelopeStageSegments; ++k)
    {
        const float f = (float) k / kEnvelopeStageSegments;
        path.lineTo (x (a + d + kSustainHoldSeconds + f * r), y (s * kest::dsp::envelopeCurve (1.0f - f, releaseCurve)));
    }

    const auto colour = editedSource == kWorkshopAmpEnvelopeSlot ? palette::accent1 : palette::accent3;
    g.setColour (colour);
    g.strokePath (path, juce::PathStrokeType (kEnvelopeStroke));
    fillCircle (g, x (a), y (1.0f), kNodeDiameter);
    fillCircle (g, x (a + d), y (s), kNodeDiameter);
    fillCircle (g, x (a + d + kSustainHoldSeconds + r), y (0.0f), kNodeDiameter);

    // A negative loop index means the envelope has no loop parameter. Otherwise the band shows
    // only while that parameter is above 0.5.
    if (parameters.loop >= 0 && read (parameters.loop) > 0.5f)
    {
        // The loop covers a share of attack plus decay.
        const float startX = x ((a + d) * read (parameters.loopStart));
        const float endX = x ((a + d) * read (parameters.loopEnd));
        g.setColour (palette::accent3.withAlpha (kLoopAlpha));
        // The band is at least one pixel wide, even when start and end meet or cross.
        g.fillRect (startX, plot.getY(), std::max (endX - startX, 1.0f), plot.getHeight());
        g.setColour (palette::accent3);
        g.drawVerticalLine ((int) startX, plot.getY(), plot.getBottom());
        g.drawVerticalLine ((int) endX, plot.getY(), plot.getBottom());
        g.setFont (juce::Font (juce::FontOptions()));
        g.drawText ("LOOP", (int) startX, (int) plot.getY() + kLoopLabelTop, (int) std::max (endX - startX, (float) kLoopLabelMinWidth),
                    kLoopLabelHeight, juce::Justification::centred, true);
    }

    g.setColour (palette::textDim);
    g.setFont (makeUiFont (kPreviewFontHeight, false));
    // The caption gives the span with two decimals, at the plot's top right.
    g.drawText (juce::String (span, 2) + " s preview",
                juce::Rectangle<float> (plot.getX(), plot.getY(), plot.getWidth(), std::min (plot.getHeight(), (float) kPreviewHeight)),
                juce::Justification::topRight, true);
}

void ModulationWorkshop::paintPlayhead (juce::Graphics& g, juce::Rectangle<float> plot)
{
    // With no voice sounding, no playhead is drawn.
    if (processor.activeVoiceCount.load() < 1)
        return;

    float p = processor.slotPositions[static_cast<size_t> (editedSource)].load();

    if (workshopGroupOf (editedSource) == WorkshopGroup::envelope)
    {
        const auto& parameters = envelopeOf (editedSource);
        const auto read = [this] (int parameter) { return (double) processor.rawParameterValues[static_cast<size_t> (parameter)]->load(); };
        const double a = read (parameters.attack), d = read (parameters.decay), r = read (parameters.release);
        // Example: a = 0.2, d = 0.3, r = 0.5 and p = 3.5 give t = 0.5 + hold + 0.25. A p of 0.5
        // gives 0.25, and any p between 1 and 3 gives the middle of the hold.
        double t = a + d + kSustainHoldSeconds + ((double) p - kReleaseStart) * r;
        if (p <= kSustainStart)
            t = (double) p * (a + d);
        else if (p < kReleaseStart)
            t = a + d + kSustainHoldSeconds / 2.0; // the middle of the illustrated hold
        // Dividing by the span the face uses keeps the line on the drawn curve. Other sources use
        // the slot position as a fraction as it is.
        p = (float) (t / envelopeTimeSpan (a, d, r));
    }

    g.setColour (palette::accent1);
    g.drawVerticalLine ((int) (plot.getX() + plot.getWidth() * std::clamp (p, 0.0f, 1.0f)), plot.getY(), plot.getBottom());
}

void ModulationWorkshop::repaintGraph()
{
    // The text description is refreshed with every repaint, so it follows each edit.
    graph->setDescription (describeGraph());
    graph->repaint();
}

juce::String ModulationWorkshop::describeGraph() const
{
    const auto read = [this] (int parameter) { return processor.rawParameterValues[static_cast<size_t> (parameter)]->load(); };

    switch (workshopGroupOf (editedSource))
    {
        case WorkshopGroup::sequencer:
            return "Sequencer steps, " + juce::String (sequencerStepCount()) + " steps; step " + juce::String (selectedStep + 1) + " selected";

        case WorkshopGroup::envelope:
        {
            const auto& parameters = envelopeOf (editedSource);
            return "Envelope curve: attack " + juce::String (read (parameters.attack), 3) + " s, decay " + juce::String (read (parameters.decay), 3)
                   + " s, sustain " + juce::String (read (parameters.sustain), 3) + ", release " + juce::String (read (parameters.release), 3) + " s";
        }

        case WorkshopGroup::lfo: break;
    }

    const auto contour = processor.readLfoBreakpoints (editedSource);
    if (! contour.enabled)
        return "32-sample drawing";

    const int count = std::clamp (contour.count, kest::Breakpoints::kMinPoints, kest::Breakpoints::kMaxPoints);
    // The selection is clamped only for the text, so an out-of-range selectedPoint still names a
    // point that exists.
    const int selected = std::clamp (selectedPoint, 0, count - 1);
    const auto& point = contour.points[static_cast<size_t> (selected) % kest::Breakpoints::kMaxPoints];
    return "Breakpoint contour, " + juce::String (count) + " points; point " + juce::String (selected + 1) + " selected at time "
           + juce::String (point.x, 4) + ", value " + juce::String (point.y, 4);
}
