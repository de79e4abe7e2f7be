/*
 * Draws an envelope from the processor's live parameter values on each paint. readSettings gathers
 * the seven values, and currentPlot lays them out through the plot geometry. paint fills and
 * strokes the path, marks the stage corners and, for a modulation envelope, draws the last
 * published level as a bar. The accessible description lists the four stage values; paint
 * refreshes it whenever it differs, because nothing else here notices parameter edits.
 */
#include "sounddesign/envelope/EnvelopeView.h"

#include "editor/text/ParameterValueText.h"
#include "editor/theme/ThemeRecolouring.h"
#include "editor/theme/ThemeState.h"
#include "engine/ParameterIds.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kEnvelopeFrameCorner = 5.0f;
constexpr float kFillAlpha = 0.08f;
constexpr float kStrokeThickness = 1.6f;
constexpr float kDotSize = 4.0f;
constexpr float kLevelBarAlpha = 0.5f;
// The bar lies under the frame, 3 px above the view's bottom edge.
constexpr float kLevelBarRise = 3.0f;
constexpr float kLevelBarHeight = 2.0f;

// Each envelope's attack curve parameter; the decay and release curves follow it.
int firstCurveParameter (int firstParameter)
{
    // Any first parameter other than the two modulation envelopes, 22 included, reads the
    // amplitude envelope's curves.
    switch (firstParameter)
    {
        case EnvelopeView::kModEnvelope1: return param::env1AttackCurve;
        case EnvelopeView::kModEnvelope2: return param::env2AttackCurve;
        default: return param::ampAttackCurve;
    }
}

// Only the first name is capitalised, because describeStages joins the four into one phrase:
// "Attack …, decay …, sustain …, release …".
constexpr const char* kStageNames[] { "Attack", "decay", "sustain", "release" };
} // namespace

EnvelopeView::EnvelopeView (KestProcessor& owner, int first, juce::Colour colour)
    : processor (owner), firstParameter (first), curveColour (colour)
{
    setTitle (accessibleTitleFor (firstParameter));
    setDescription (describeStages());
}

EnvelopeView::~EnvelopeView() = default;

void EnvelopeView::setFirstParameter (int newFirstParameter)
{
    // The description is not refreshed here; the repaint requested below updates it.
    firstParameter = newFirstParameter;
    setTitle (accessibleTitleFor (firstParameter));
    repaint();
}

envelopeplot::EnvelopeSettings EnvelopeView::readSettings() const
{
    const auto value = [this] (int index) { return processor.rawParameterValues[static_cast<size_t> (index)]->load(); };
    const int curves = firstCurveParameter (firstParameter);

    // The four stage values sit at consecutive parameter numbers starting at the attack, and the
    // three curves at consecutive numbers starting at the curve parameter. For the first
    // modulation envelope the stages are 26 to 29.
    return { value (firstParameter),     value (firstParameter + 1), value (firstParameter + 2), value (firstParameter + 3),
             value (curves),             value (curves + 1),         value (curves + 2) };
}

std::optional<float> EnvelopeView::readLevel() const
{
    // Only the two modulation envelopes publish a level. The amplitude envelope, and any other
    // first parameter, gets none and so draws no bar.
    switch (firstParameter)
    {
        case kModEnvelope1: return processor.modEnvelope1Level.load();
        case kModEnvelope2: return processor.modEnvelope2Level.load();
        default: return std::nullopt;
    }
}

envelopeplot::EnvelopePlot EnvelopeView::currentPlot() const
{
    // Uses the same frame and plot insets as paint, so the returned geometry matches what is
    // drawn.
    return envelopeplot::plotEnvelope (readSettings(), envelopeplot::plotAreaFor (envelopeplot::frameFor (getLocalBounds())));
}

void EnvelopeView::paint (juce::Graphics& g)
{
    // The comparison avoids setting an unchanged description on every paint.
    if (const auto description = describeStages(); description != getDescription())
        setDescription (description);

    const auto frame = envelopeplot::frameFor (getLocalBounds());
    g.setColour (palette::background);
    g.fillRoundedRectangle (frame, kEnvelopeFrameCorner);

    const auto plot = currentPlot();
    juce::Path curve;
    // points is a fixed array that always holds kPointCount entries, so front() and begin() + 1
    // are valid.
    curve.startNewSubPath (plot.points.front());
    for (auto it = plot.points.begin() + 1; it != plot.points.end(); ++it)
        curve.lineTo (*it);

    // Only a copy is closed for the fill, so the stroked curve stays open and draws no closing
    // edge.
    auto fill = curve;
    fill.closeSubPath();
    g.setColour (curveColour.withAlpha (kFillAlpha));
    g.fillPath (fill);
    g.setColour (curveColour);
    g.strokePath (curve, juce::PathStrokeType (kStrokeThickness));

    // Dots mark the attack peak at the top of the plot and both ends of the sustain.
    const auto dot = [&g] (float x, float y) { g.fillEllipse (x - kDotSize / 2.0f, y - kDotSize / 2.0f, kDotSize, kDotSize); };
    dot (plot.attackEnd, plot.area.getY());
    dot (plot.decayEnd, plot.sustainY);
    dot (plot.sustainEnd, plot.sustainY);

    if (const auto level = readLevel())
    {
        // A level the audio thread has not published sensibly draws no bar rather than a wild one.
        const float shown = std::isfinite (*level) ? std::clamp (*level, 0.0f, 1.0f) : 0.0f;
        g.setColour (curveColour.withAlpha (kLevelBarAlpha));
        // The bar starts at the plot's left edge and reaches the full plot width at level 1. For
        // example, level 0.25 on a 200 px plot draws a 50 px bar.
        g.fillRect (plot.area.getX(), static_cast<float> (getHeight()) - kLevelBarRise, plot.area.getWidth() * shown, kLevelBarHeight);
    }
}

juce::String EnvelopeView::describeStages() const
{
    juce::StringArray parts;
    for (int stage = 0; stage < 4; ++stage)
    {
        const int index = firstParameter + stage;
        // Each stage is formatted under its own parameter number, so the text matches that dial's
        // display.
        const auto value = processor.rawParameterValues[static_cast<size_t> (index)]->load();
        parts.add (juce::String (kStageNames[stage]) + " " + formatParameterValue (index, value));
    }
    return parts.joinIntoString (", ");
}

juce::String EnvelopeView::accessibleTitleFor (int first)
{
    // Other first parameters get the generic "Envelope".
    switch (first)
    {
        case kAmpEnvelope: return "Amplitude envelope";
        case kModEnvelope1: return "Modulation envelope 1";
        case kModEnvelope2: return "Modulation envelope 2";
        default: return "Envelope";
    }
}

void EnvelopeView::themeChanged (int previousThemeKey)
{
    // The remap is given the theme being left, because the stored colour came from that theme's
    // palette.
    curveColour = remapPaletteColour (curveColour, previousThemeKey);
    repaint();
}

std::unique_ptr<juce::AccessibilityHandler> EnvelopeView::createAccessibilityHandler()
{
    return std::make_unique<juce::AccessibilityHandler> (*this, juce::AccessibilityRole::image);
}
