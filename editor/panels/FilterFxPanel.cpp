/*
 * Builds the filter and effects page: it paints two filter frames, four effect frames and eleven
 * fixed captions, and wires one row that links a modulation source to a filter or effect
 * destination. The constructor fills the source list with routable sources and the target list
 * with the destinations from the first filter or effect position to the end. Connect turns the
 * chosen target back into a destination through modulationDestinations, asks the processor for a
 * route and writes the outcome into the message label. The close button and Escape both close the
 * page through OverlayPage.
 */
#include "editor/panels/FilterFxPanel.h"

#include "editor/look/PanelPainting.h"
#include "editor/look/UiFont.h"
#include "editor/panels/PanelCaption.h"
#include "editor/theme/ThemeState.h"
#include "engine/ParameterTable.h"
#include "engine/routing/ModulationDestinations.h"
#include "engine/routing/ModulationSource.h"

#include <array>

namespace
{
// The filter frames side by side, the effect frames in a row of four beneath them.
constexpr std::array<int, 2> kFilterFrameX { 16, 576 };
// Frames are spaced with a 16-pixel gap: the first filter frame ends at 16 + 544 = 560 and the
// second starts at 576. The effect frames end at 16 + 264 = 280 and the next starts at 296.
constexpr int kFilterFrameY = 49;
constexpr int kFilterFrameWidth = 544;
constexpr int kFilterFrameHeight = 163;
constexpr std::array<int, 4> kEffectFrameX { 16, 296, 576, 856 };
constexpr int kEffectFrameY = 268;
constexpr int kEffectFrameWidth = 264;
constexpr int kEffectFrameHeight = 404;

// Used for the Connect outcome label, in the regular weight.
constexpr float kMessageFontHeight = 13.0f;

// Each frame title sits 12 pixels right of its frame's left edge: FILTER 2 at 588 = 576 + 12,
// REVERB at 868 = 856 + 12.
const std::array<PanelCaption, 11> kCaptions { {
    { "FILTER + FX", { 18, 8, 600, 32 }, 22.0f, true, &ThemePalette::text },
    { "FILTER 1", { 28, 55, 220, 25 }, 16.0f, true, &ThemePalette::accent1 },
    { "FILTER 2", { 588, 55, 220, 25 }, 16.0f, true, &ThemePalette::accent1 },
    { "VOICE MIX > DUAL FILTERS > AMP", { 25, 225, 410, 27 }, 12.0f, true, &ThemePalette::textDim },
    { "Parallel averages both branches", { 715, 225, 390, 27 }, 12.0f, false, &ThemePalette::textDim },
    { "DISTORTION", { 28, 276, 240, 26 }, 16.0f, true, &ThemePalette::accent1 },
    { "MOD FX", { 308, 276, 240, 26 }, 16.0f, true, &ThemePalette::accent1 },
    { "DELAY", { 588, 276, 240, 26 }, 16.0f, true, &ThemePalette::accent1 },
    { "REVERB", { 868, 276, 240, 26 }, 16.0f, true, &ThemePalette::accent1 },
    { "GLOBAL CHAIN: DISTORTION > MOD FX > DELAY > REVERB", { 20, 673, 1080, 22 }, 11.0f, false, &ThemePalette::textDim },
    { "Filters follow each voice. Global FX modulation follows the last evaluated voice. Delay sync is capped at 8 seconds.",
      { 20, 733, 1090, 23 }, 11.0f, false, &ThemePalette::textDim },
} };

// A target's item ID is its destination position plus one, as in the route rows' target boxes.
constexpr int kFirstTargetPosition = kFirstFilterFxPosition;
// ComboBox item ID 0 means "nothing selected", so position 0 could not be an item of its own
// without this offset.
constexpr int kTargetItemOffset = 1;
} // namespace

FilterFxPanel::FilterFxPanel (KestProcessor& owner) : processor (owner)
{
    setComponentID ("filterFxPanel");
    setTitle ("Filter + FX");
    setWantsKeyboardFocus (true);
    // Tab traversal stays among this page's own controls.
    setFocusContainerType (FocusContainerType::keyboardFocusContainer);

    closeButton.setComponentID ("closeFilterFx");
    closeButton.setBounds (977, 12, 140, 28);
    closeButton.onClick = [this] { close(); };

    sourceChoice.setComponentID ("fxModSource");
    sourceChoice.setTitle ("Modulation source");
    // A source's item ID is its source number, which connect() passes straight to the processor.
    for (int source = kFirstRoutableSource; source <= kLastRoutableSource; ++source)
        sourceChoice.addItem (modulationSourceNames[static_cast<size_t> (source)], source);
    // With both lists preselected, Connect always has a pair to send, even before the user touches
    // either list.
    sourceChoice.setSelectedId (kFirstRoutableSource, juce::dontSendNotification);
    sourceChoice.setBounds (20, 692, 200, 28);

    targetChoice.setComponentID ("fxModTarget");
    targetChoice.setTitle ("Filter or effect target");
    // Each target shows the name of the parameter its destination drives. The first filter or
    // effect position gets item ID kFirstTargetPosition + 1.
    for (int position = kFirstTargetPosition; position < kModulationDestinationCount; ++position)
        targetChoice.addItem (parameterTable[static_cast<size_t> (modulationDestinations[static_cast<size_t> (position)])].name,
                              position + kTargetItemOffset);
    targetChoice.setSelectedId (kFirstTargetPosition + kTargetItemOffset, juce::dontSendNotification);
    targetChoice.setBounds (230, 692, 260, 28);

    connectButton.setComponentID ("fxModConnect");
    connectButton.setTooltip ("Connect the chosen source to the chosen filter or effect target.");
    connectButton.setBounds (502, 692, 100, 28);
    connectButton.onClick = [this] { connect(); };

    message.setComponentID ("fxModMessage");
    message.setFont (makeUiFont (kMessageFontHeight, false));
    message.setBounds (612, 692, 500, 28);

    for (auto* child : std::initializer_list<juce::Component*> { &closeButton, &sourceChoice, &targetChoice, &connectButton, &message })
        addAndMakeVisible (child);
}

FilterFxPanel::~FilterFxPanel() = default;

void FilterFxPanel::paint (juce::Graphics& g)
{
    // The page fills its whole area, so nothing behind it shows through.
    g.fillAll (palette::background);
    for (const int x : kFilterFrameX)
        paintPanelFrame (g, x, kFilterFrameY, kFilterFrameWidth, kFilterFrameHeight);
    for (const int x : kEffectFrameX)
        paintPanelFrame (g, x, kEffectFrameY, kEffectFrameWidth, kEffectFrameHeight);
    drawPanelCaptions (g, kCaptions);
}

bool FilterFxPanel::keyPressed (const juce::KeyPress& key)
{
    return closeOnEscape (key);
}

void FilterFxPanel::connect()
{
    // Item ID minus the offset gives the destination position, which modulationDestinations maps
    // to the destination value the processor expects.
    const int destination = modulationDestinations[static_cast<size_t> (targetChoice.getSelectedId() - kTargetItemOffset)];
    const int route = processor.connectModulation (sourceChoice.getSelectedId(), destination);

    // Both lists hold only pairs the processor accepts, so a refusal would be a fault here; it
    // still reads as a failure to the user rather than as a connection.
    jassert (route != KestProcessor::kRouteRefused);
    // Any negative result reads as all routes occupied. A route index is shown one-based, so route
    // 0 reads "Connected to route 1".
    message.setText (route < 0 ? juce::String ("All routes occupied.")
                               : "Connected to route " + juce::String (route + 1) + ". Edit amount in the modulation matrix.",
                     juce::dontSendNotification);
}
