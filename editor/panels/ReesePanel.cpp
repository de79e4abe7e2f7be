/*
 * Paints the unison page as a dimmed backdrop around a fixed frame, with four captions on top, and
 * adds a Done button. Done and Escape both close the page through OverlayPage.
 */
#include "editor/panels/ReesePanel.h"

#include "editor/look/PanelPainting.h"
#include "editor/panels/PanelCaption.h"

#include <array>

namespace
{
// Lets the editor show through at 30 % around the page.
constexpr float kReeseDimmingAlpha = 0.7f;

// The frame spans x 400 to 980 and y 275 to 670. Done ends at 852 + 88 = 940, 40 pixels inside the
// right edge.
const juce::Rectangle<int> kReeseFrame { 400, 275, 580, 395 };

const std::array<PanelCaption, 4> kReeseCaptions { {
    { "REESE / UNISON", { 435, 295, 380, 35 }, 21.0f, true, &ThemePalette::text },
    { "Choose 2 or 7 voices. Hold a note and raise Detune.", { 435, 335, 510, 25 }, 13.0f, false, &ThemePalette::textDim },
    { "Spread 0% keeps it centred. Both oscillators detune together.", { 435, 584, 510, 23 }, 12.0f, false, &ThemePalette::textDim },
    { "Try factory presets: search UNISON. Right-click controls for MIDI Learn.", { 435, 613, 510, 23 }, 11.0f, false, &ThemePalette::textDim },
} };
} // namespace

ReesePanel::ReesePanel()
{
    setTitle ("Reese / unison");
    setWantsKeyboardFocus (true);
    // Tab traversal stays among this page's own controls.
    setFocusContainerType (FocusContainerType::keyboardFocusContainer);

    doneButton.setComponentID ("closeReese");
    doneButton.setBounds (852, 298, 88, 30);
    doneButton.onClick = [this] { close(); };
    addAndMakeVisible (doneButton);
}

ReesePanel::~ReesePanel() = default;

void ReesePanel::paint (juce::Graphics& g)
{
    // The backdrop comes first so the captions are drawn over it.
    paintOverlayBackdrop (g, kReeseFrame, kReeseDimmingAlpha);
    drawPanelCaptions (g, kReeseCaptions);
}

bool ReesePanel::keyPressed (const juce::KeyPress& key)
{
    return closeOnEscape (key);
}

