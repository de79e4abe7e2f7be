/*
 * Draws the editor's fixed artwork: the library column, the divider lines, the logo, the captions,
 * the panel frames and the numbered route badges. paint fills only the editor's own background,
 * while paintCanvas draws everything else in canvas coordinates. Captions are built as CanvasText
 * records and passed to drawUiText, and frames go to paintPanelFrame. The logo's stroke outlines
 * are cached in function statics and remade only when the physical pixel scale changes. What
 * paintCanvas draws depends on showInteractionPage and routePageIndex, so changing either needs a
 * repaint.
 */
#include "editor/KestEditor.h"

#include "editor/EditorLayout.h"
#include "editor/look/PanelPainting.h"
#include "editor/look/UiFont.h"
#include "editor/theme/ThemeState.h"

#include <array>

namespace
{
// One caption: its box in canvas units, its font size and weight, and a reference to a palette
// colour rather than a copy; each record lives only for the single draw call it is built for.
struct CanvasText
{
    const char* text;
    int x, y, width, height;
    float size;
    bool bold;
    const juce::Colour& colour;
};

// paintCanvas picks frames by position (0 and 1 the oscillators, 2 the strip, 3 to 5 the envelope
// row, 6 modulation), so the order matters; oscillator A spans x 230 to 791, leaving a 12-unit gap
// before 803.
constexpr std::array<layout::Rect, 7> panelFrames { {
    { 230, 76, 561, 282 },  // oscillator A
    { 803, 76, 561, 282 },  // second oscillator
    { 230, 370, 1134, 100 }, // modulator strip
    { 230, 482, 350, 192 }, // amplitude envelope
    { 592, 482, 350, 192 }, // modulation envelope
    { 954, 482, 410, 192 }, // motion source
    { 230, 686, 1134, 148 }, // modulation
} };

void paintFrame (juce::Graphics& g, const layout::Rect& frame)
{
    paintPanelFrame (g, frame.x, frame.y, frame.width, frame.height);
}

void draw (juce::Graphics& g, const CanvasText& t)
{
    drawUiText (g, t.text, t.x, t.y, t.width, t.height, t.size, t.colour, t.bold);
}

// The mark's four chevrons as the outlines their strokes fill. A stroke's outline depends on
// the scale it is drawn at (the detail the stroker adds), so the outlines are made again only
// when that scale changes; filling them draws what stroking the chevrons draws.
constexpr std::array<float, 4> kChevronOffsets { 0.0f, 5.0f, 10.0f, 15.0f };

// The statics are shared by every editor instance; madeForScale starts at 0, so the first call
// with any nonzero scale builds the outlines.
const std::array<juce::Path, kChevronOffsets.size()>& logoOutlines (float scale)
{
    static std::array<juce::Path, kChevronOffsets.size()> outlines;
    static float madeForScale = 0.0f;

    // An exact comparison, so any change of scale, however small, rebuilds all four outlines.
    if (! juce::exactlyEqual (scale, madeForScale))
    {
        constexpr float kLogoStroke = 1.5f;
        for (size_t i = 0; i < outlines.size(); ++i)
        {
            const float o = kChevronOffsets[i];
            juce::Path chevron;
            // Each chevron runs from (19 + o, 21) to a tip at (29 + o, 39) and back to (19 + o,
            // 49); for offset 15 that is (34, 21), (44, 39), (34, 49).
            chevron.startNewSubPath (19.0f + o, 21.0f);
            chevron.lineTo (29.0f + o, 39.0f);
            chevron.lineTo (19.0f + o, 49.0f);
            outlines[i].clear();
            // The scale is passed as the stroker's extra accuracy, which sets how finely the
            // outline is subdivided; the outline itself stays in canvas units.
            juce::PathStrokeType (kLogoStroke).createStrokedPath (outlines[i], chevron, {}, scale);
        }
        madeForScale = scale;
    }
    return outlines;
}

void paintLogo (juce::Graphics& g)
{
    g.setColour (palette::accent1);
    for (const auto& outline : logoOutlines (g.getInternalContext().getPhysicalPixelScaleFactor()))
        g.fillPath (outline);
}
} // namespace

// The editor itself fills only the background colour; the instrument's artwork comes from
// paintCanvas.
void KestEditor::paint (juce::Graphics& g)
{
    g.fillAll (palette::background);
}

void KestEditor::paintCanvas (juce::Graphics& g)
{
    g.fillAll (palette::background);
    g.setColour (palette::backgroundAlt);
    // The library strip covers the column's full height, the divider sits on its last pixel
    // column, and the top-bar line spans the whole canvas width.
    g.fillRect (0, 0, layout::kLibraryColumnWidth, layout::kCanvasHeight);
    g.setColour (palette::outline);
    g.drawVerticalLine (layout::kLibraryColumnWidth - 1, 0.0f, static_cast<float> (layout::kCanvasHeight));
    g.drawHorizontalLine (layout::kTopBarBottom, 0.0f, static_cast<float> (layout::kCanvasWidth));

    paintLogo (g);

    // The count is a juce::String, which CanvasText's const char* cannot hold, so it goes to
    // drawUiText directly.
    const auto presetCount = presetCountText();
    draw (g, { "KORVANE", 53, 18, 157, 26, 18.0f, true, palette::text });
    draw (g, { "WAVEFORM INSTRUMENT", 54, 43, 151, 13, 8.0f, true, palette::textDim });
    draw (g, { "SOUND LIBRARY", 18, 77, 180, 17, 11.0f, true, palette::textDim });
    drawUiText (g, presetCount, 19, 249, 180, 14, 9.0f, palette::textDim, true);
    draw (g, { "IMPORT FRAME SIZE", 18, 863, 180, 18, 9.0f, true, palette::textDim });

    for (size_t i = 0; i < 2; ++i)
        paintFrame (g, panelFrames[i]);
    draw (g, { "OSCILLATOR", 248, 86, 91, 22, 10.0f, true, palette::textDim });
    draw (g, { "A", 340, 85, 26, 23, 18.0f, true, palette::accent1 });

    paintFrame (g, panelFrames[2]);
    // The caption follows the interaction page; the dividers at 817 and 1205 are always drawn, and
    // "SOURCES" only on the modulator page.
    draw (g, { showInteractionPage ? "EXTRA SOURCE > A / B" : "MODULATOR  >  CARRIER", 248, 386, 200, 18, 10.0f, true, palette::textDim });
    g.setColour (palette::outline);
    for (const int x : { 817, 1205 })
        g.drawVerticalLine (x, 388.0f, 452.0f);
    if (! showInteractionPage)
        draw (g, { "SOURCES", 840, 448, 175, 14, 8.0f, true, palette::textDim });

    for (size_t i = 3; i < 6; ++i)
        paintFrame (g, panelFrames[i]);
    draw (g, { "AMP ENVELOPE", 248, 491, 200, 23, 11.0f, true, palette::accent1 });

    paintFrame (g, panelFrames[6]);
    draw (g, { "MODULATION", 248, 695, 160, 22, 11.0f, true, palette::text });
    // The two route columns share headings, the right one offset by 564 units.
    for (const int column : { 0, 564 })
    {
        draw (g, { "SOURCE", 272 + column, 720, 120, 13, 9.0f, false, palette::textDim });
        draw (g, { "DESTINATION", 414 + column, 720, 170, 13, 9.0f, false, palette::textDim });
        draw (g, { "AMOUNT", 610 + column, 720, 150, 13, 9.0f, false, palette::textDim });
    }

    constexpr float kBadgeSize = 18.0f;
    constexpr float kBadgeCorner = 4.0f;
    // Badges 0 and 1 sit in the left column (x 246), 2 and 3 in the right (x 810); odd i takes the
    // lower row (y 793). The number is 4 * routePageIndex + i + 1, so page 1 shows 5 to 8, drawn
    // in the 12 units left of each badge.
    for (int i = 0; i < 4; ++i)
    {
        const int x = i < 2 ? 246 : 810;
        const int y = i % 2 == 1 ? 793 : 745;
        g.setColour (palette::outline);
        g.fillRoundedRectangle (static_cast<float> (x), static_cast<float> (y), kBadgeSize, kBadgeSize, kBadgeCorner);
        g.setColour (palette::accent4);
        g.setFont (makeUiFont (10.0f, true));
        g.drawText (juce::String (4 * routePageIndex + i + 1), x - 12, y, 12, 18, juce::Justification::centred, false);
    }
}

// For example, 12 visible out of 40 entries reads "12 / 40 PRESETS".
juce::String KestEditor::presetCountText() const
{
    return juce::String (static_cast<int> (visibleEntries.size())) + " / " + juce::String (static_cast<int> (libraryEntries.size()))
           + " PRESETS";
}
