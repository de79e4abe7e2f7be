/*
 * Opens the editor on a real processor through EditorFixture and finds the amplitude and
 * modulation envelope views by component ID. It compares what they read against the processor's
 * raw parameter values and its two modulation-level fields, which the tests set directly. Pixel
 * checks go through ComponentSnapshot: the level bar is sampled on the row two pixels above the
 * view's bottom edge, and curve colours are compared with the palette after a theme is saved.
 */
#include "editor/text/ParameterValueText.h"
#include "editor/theme/ThemeFile.h"
#include "engine/ParameterIds.h"
#include "support/EditorFixture.h"
#include "support/gui/ComponentSnapshot.h"

#include <gtest/gtest.h>

// The editor's two envelope views on a real processor: which parameters and level each reads,
// what it paints below the curve, and its colour across a theme change.

namespace
{
class EnvelopeViews : public EditorFixture
{
protected:
    EnvelopeView& ampView() { return component<EnvelopeView> ("ampEnvelopeView"); }
    EnvelopeView& modView() { return component<EnvelopeView> ("modEnvelopeView"); }

    // Reads the processor's stored value at that index, so the exact comparisons in expectReads
    // hold only if a view passes the value on unchanged.
    float raw (int index) { return processor.rawParameterValues[static_cast<size_t> (index)]->load(); }

    // Every envelope's seven values different from every other's, so a view reading a
    // neighbour's parameter shows it.
    void setDistinctEnvelopes()
    {
        struct Envelope
        {
            // first indexes four consecutive stage parameters, read as attack, decay, sustain and
            // release; curves indexes three consecutive curve parameters.
            int first, curves;
        };
        float offset = 0.0f;
        // Offsets step by 0.05 per envelope: the third gets stages 0.21, 0.31, 0.41 and 0.51, and
        // curves -0.4, -0.3 and -0.2.
        for (const auto e : { Envelope { 22, 279 }, Envelope { 26, 273 }, Envelope { 85, 276 } })
        {
            processor.setParameterWithGesture (e.first, 0.11f + offset);
            processor.setParameterWithGesture (e.first + 1, 0.21f + offset);
            processor.setParameterWithGesture (e.first + 2, 0.31f + offset);
            processor.setParameterWithGesture (e.first + 3, 0.41f + offset);
            for (int c = 0; c < 3; ++c)
                processor.setParameterWithGesture (e.curves + c, -0.5f + 0.1f * static_cast<float> (c) + offset);
            offset += 0.05f;
        }
    }

    void expectReads (const EnvelopeView& view, int first, int curves)
    {
        const auto s = view.readSettings();
        EXPECT_EQ (s.attack, raw (first));
        EXPECT_EQ (s.decay, raw (first + 1));
        EXPECT_EQ (s.sustain, raw (first + 2));
        EXPECT_EQ (s.release, raw (first + 3));
        EXPECT_EQ (s.attackCurve, raw (curves));
        EXPECT_EQ (s.decayCurve, raw (curves + 1));
        EXPECT_EQ (s.releaseCurve, raw (curves + 2));
    }

    // The bar's row, halfway up its 2 px, at a fraction of the plot's width.
    static juce::Colour barPixel (const ComponentSnapshot& picture, const EnvelopeView& view, float fraction)
    {
        const auto area = view.currentPlot().area;
        // The column is the plot area's left edge plus that fraction of its width, truncated: with
        // a left edge of 10 and a width of 300, a fraction of 0.5 samples column 160.
        return picture.pixelAt (static_cast<int> (area.getX() + area.getWidth() * fraction), view.getHeight() - 2);
    }
};
} // namespace

TEST_F (EnvelopeViews, EachViewReadsItsOwnEnvelopeAndTheSelectorSwitchesTheModulationView)
{
    setDistinctEnvelopes();
    openEditor();
    // The levels are set after the editor opens; the amplitude view reports no level at all.
    processor.modEnvelope1Level = 0.25f;
    processor.modEnvelope2Level = 0.75f;

    {
        SCOPED_TRACE ("amplitude");
        expectReads (ampView(), param::attack, param::ampAttackCurve);
        EXPECT_FALSE (ampView().readLevel().has_value());
    }
    {
        SCOPED_TRACE ("modulation envelope 1");
        expectReads (modView(), param::modAttack, param::env1AttackCurve);
        EXPECT_EQ (modView().readLevel(), 0.25f);
    }

    // Synchronous notification makes the selector's listeners switch the view before setSelectedId
    // returns.
    component<juce::ComboBox> ("envSelect").setSelectedId (2, juce::sendNotificationSync);
    {
        SCOPED_TRACE ("modulation envelope 2");
        EXPECT_EQ (modView().getFirstParameter(), 85);
        expectReads (modView(), param::mod2Attack, param::env2AttackCurve);
        EXPECT_EQ (modView().readLevel(), 0.75f);
        EXPECT_EQ (modView().getTitle(), "Modulation envelope 2");
    }

    component<juce::ComboBox> ("envSelect").setSelectedId (1, juce::sendNotificationSync);
    expectReads (modView(), param::modAttack, param::env1AttackCurve);
}

TEST_F (EnvelopeViews, OnlyTheModulationViewDrawsItsLevelAsABarAlongTheBottom)
{
    openEditor();
    processor.modEnvelope1Level = 0.5f;
    processor.modEnvelope2Level = 1.0f;

    // The amplitude view leaves the bar row fully transparent across its width.
    const ComponentSnapshot amp (ampView());
    for (const float at : { 0.05f, 0.5f, 0.95f })
        EXPECT_EQ (barPixel (amp, ampView(), at).getAlpha(), 0) << "at " << at;

    const ComponentSnapshot mod1 (modView());
    // At level 0.5 the bar, drawn in the curve colour at half alpha, covers the left half: the
    // pixels 3 px inside each end of that half match within 3, and 60 % across is empty.
    const auto bar = modView().getCurveColour().withAlpha (0.5f);
    EXPECT_TRUE (mod1.pixelIs (static_cast<int> (modView().currentPlot().area.getX()) + 3, modView().getHeight() - 2, bar, 3));
    EXPECT_TRUE (mod1.pixelIs (static_cast<int> (modView().currentPlot().area.getCentreX()) - 3, modView().getHeight() - 2, bar, 3));
    EXPECT_EQ (barPixel (mod1, modView(), 0.6f).getAlpha(), 0) << "the bar stops at the level";

    // Envelope 2's level, not envelope 1's, once the selector shows it.
    component<juce::ComboBox> ("envSelect").setSelectedId (2, juce::sendNotificationSync);
    const ComponentSnapshot mod2 (modView());
    // Level 1.0 carries the bar to the plot's right edge.
    EXPECT_TRUE (mod2.pixelIs (static_cast<int> (modView().currentPlot().area.getRight()) - 3, modView().getHeight() - 2, bar, 3));
}

TEST_F (EnvelopeViews, TheDescriptionFollowsTheStageValuesAsTheirDialsShowThem)
{
    openEditor();
    processor.setParameterWithGesture (param::attack, 0.25f);
    processor.setParameterWithGesture (param::sustain, 0.6f);
    ComponentSnapshot { ampView() };

    const auto description = ampView().getDescription();
    // Each stage value must appear exactly as formatParameterValue writes it for the dial.
    for (const int index : { param::attack, param::decay, param::sustain, param::release })
        EXPECT_TRUE (description.contains (formatParameterValue (index, raw (index)))) << description << " / " << index;
    EXPECT_TRUE (description.startsWith ("Attack ")) << description;
}

TEST_F (EnvelopeViews, CurveColoursFollowTheirPaletteEntriesIntoANewTheme)
{
    openEditor();
    ASSERT_EQ (ampView().getCurveColour(), palette::accent1);
    const auto darkAccent3 = palette::accent3;

    saveUiTheme (1, 2, false);
    // Without a changed accent, the equality below would pass even if the view never followed the
    // theme.
    ASSERT_NE (palette::accent3, darkAccent3) << "the test needs a theme whose accent differs";
    EXPECT_EQ (ampView().getCurveColour(), palette::accent1);
    EXPECT_EQ (modView().getCurveColour(), palette::accent3);

    // And the stroke is painted in it: the attack's top dot.
    const auto plot = ampView().currentPlot();
    const ComponentSnapshot picture (ampView());
    // The pixel at the attack's end, on the plot's top edge, must match accent 1 within a
    // tolerance of 40.
    EXPECT_TRUE (picture.pixelIs (static_cast<int> (plot.attackEnd), static_cast<int> (plot.area.getY()), palette::accent1, 40));
}
