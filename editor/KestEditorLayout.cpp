/*
 * Lays out the editor's canvas whenever the editor is resized. The canvas always keeps its design
 * size and is scaled to fit the window by a transform, so every bounds here is in design pixels.
 * The steps run in order: scale the canvas, then place the fixed components, then the parameter
 * controls the layout module chooses from the current selections, then the cable jacks, then the
 * route rows of the current page. Jacks after the first four and the route rows both take their
 * boxes from layout::routeRow for routePageIndex, so a route row and its jack share a page. A
 * jack's title is rewritten only when its source changes.
 */
#include "editor/KestEditor.h"

#include "editor/EditorLayout.h"
#include "engine/routing/ModulationSource.h"

#include <utility>

namespace
{
using Box = juce::Rectangle<int>;
using Placement = std::pair<juce::Component*, Box>;

// The first four cable jacks sit at fixed spots. Jack kFixedJacks + r follows route row r.
constexpr int kFixedJacks = 4;
} // namespace

void KestEditor::resized()
{
    scaleCanvas();
    placeFixedComponents();
    placeParameterControls();
    placeJacks();
    placeRouteRows();

    // The wavetable editor shows its view inside itself; the placing above has just moved it.
    if (drawingOverlay != nullptr)
        drawingOverlay->resized();
}

void KestEditor::scaleCanvas()
{
    const int width = getWidth();
    const int height = getHeight();

    // The canvas size never follows the window; only its transform does.
    canvas.setBounds (0, 0, layout::kCanvasWidth, layout::kCanvasHeight);

    // An editor of no size has no scale to record or apply: the canvas keeps the transform it had.
    if (width <= 0 || height <= 0)
        return;

    // The scale is stored on the processor as a percentage, through an atomic exchange, before the
    // transform is applied.
    processor.uiScale.exchange (layout::scalePercent (layout::canvasScale (width, height)));
    canvas.setTransform (layout::canvasTransform (width, height));
}

void KestEditor::placeFixedComponents()
{
    // Each entry pairs a component with its box as x, y, width, height. Some boxes read state at
    // this moment: lfoDraw's width depends on the motion source, and wireOverlay spans the whole
    // canvas.
    const std::initializer_list<Placement> fixed {
        // top bar
        { &previousPreset, { 248, 20, 32, 30 } },
        { &nextPreset, { 950, 20, 32, 30 } },
        { &patchTitle, { 299, 13, 240, 32 } },
        { &wireSourceFilter, { 550, 20, 158, 30 } },
        { &showWiring, { 718, 20, 98, 30 } },
        { &compareA, { 826, 20, 32, 30 } },
        { &compareB, { 862, 20, 32, 30 } },
        { &copyAtoB, { 900, 20, 42, 30 } },
        { &patchCategoryLabel, { 300, 43, 495, 15 } },
        { &settingsButton, { 1000, 20, 107, 30 } },
        { &savePatch, { 1119, 20, 107, 30 } },
        { &openPatch, { 1237, 20, 107, 30 } },
        // library
        { &presetCategory, { 18, 100, 180, 30 } },
        { &presetSearch, { 18, 140, 180, 31 } },
        { &presetTag, { 18, 181, 180, 26 } },
        { &favoritesOnly, { 18, 215, 88, 26 } },
        { &randomPreset, { 112, 215, 86, 26 } },
        { &presetBrowser, { 9, 270, 198, 575 } },
        { &emptyListLabel, { 15, 302, 188, 50 } },
        { &importFrameSizeBox, { 18, 888, 180, 28 } },
        // oscillator headers and wave views
        { &oscillatorSelect, { 817, 84, 76, 24 } },
        { &addOscillator, { 897, 84, 22, 24 } },
        { &removeOscillator, { 923, 84, 22, 24 } },
        { &waveA, { 242, 115, 537, 126 } },
        { &waveB, { 815, 115, 537, 126 } },
        { &shapeChoices[0], { 376, 84, 66, 24 } },
        { &morphA, { 447, 84, 61, 24 } },
        { &shapeChoices[1], { 949, 84, 66, 24 } },
        { &morphB, { 1020, 84, 61, 24 } },
        { &shapeChoices[2], { 1102, 491, 80, 24 } },
        { &expandA, { 512, 84, 64, 24 } },
        { &expandB, { 1085, 84, 64, 24 } },
        { &expandLfo, { 1222, 491, 64, 24 } },
        { &importA, { 718, 84, 58, 24 } },
        { &undoA, { 656, 84, 54, 24 } },
        { &warpedA, { 584, 84, 64, 24 } },
        { &importB, { 1291, 84, 58, 24 } },
        { &undoB, { 1229, 84, 54, 24 } },
        { &warpedB, { 1157, 84, 64, 24 } },
        // modulator strip and envelopes
        { &interactions, { 1087, 404, 111, 30 } },
        { &ampEnvelopeView, { 242, 520, 326, 61 } },
        { &modEnvelopeView, { 604, 520, 326, 61 } },
        { &envSelect, { 609, 489, 206, 28 } },
        { &expandMod, { 822, 491, 64, 24 } },
        { &expandAmp, { 498, 491, 64, 24 } },
        // motion source: the sequencer's steps need the wider view
        { &lfoDraw, { 966, 560, selectedMotionSource == 3 ? 278 : 202, 101 } },
        { &lfoSelect, { 970, 489, 126, 28 } },
        // modulation panel
        { &routePage, { 1190, 692, 156, 27 } },
        { &routingUndo, { 1084, 692, 47, 27 } },
        { &routingRedo, { 1137, 692, 47, 27 } },
        { &undoLfo, { 1294, 491, 54, 24 } },
        { &wireOverlay, canvas.getLocalBounds() },
        // bottom row
        { &reeseButton, { 942, 842, 96, 27 } },
        { &filterFxButton, { 1046, 842, 145, 27 } },
        { &statusMessage, { 1198, 842, 155, 25 } },
        { &keyboard, { 230, 873, 882, 51 } },
    };

    for (const auto& [component, bounds] : fixed)
        component->setBounds (bounds);

    // The meter and spectrum view are placed only when they exist. An expanded spectrum view
    // covers the whole canvas instead of its slot at the bottom right.
    if (outputMeter != nullptr)
        outputMeter->setBounds (1120, 873, 110, 51);
    if (spectrumView != nullptr)
        spectrumView->setBounds (spectrumView->isExpanded() ? canvas.getLocalBounds() : Box (1238, 873, 126, 51));
}

void KestEditor::placeParameterControls()
{
    // A parameter's control carries the parameter's ID; the layout finds the controls on the
    // canvas by it, so a parameter without a control yet is simply passed over.
    std::array<juce::Component*, kNumParameters> controls {};
    // A child whose ID maps to row 12 is stored at controls[12]. A child with no parameter ID
    // gives a negative index and is skipped, and a later child with the same ID replaces an
    // earlier one.
    for (auto* child : canvas.getChildren())
        if (const int index = findParameterRow (child->getComponentID()); index >= 0)
            controls[static_cast<size_t> (index)] = child;

    // These are the states that decide which controls show: the oscillator in the right panel, the
    // interaction page, the mod envelope, the motion source and the route page.
    const layout::Selections selections { waveB.getSourceIndex(), showInteractionPage, selectedModEnvelope,
                                          selectedMotionSource, routePageIndex };
    for (const auto& placement : layout::placeParameterControls (selections))
    {
        if (auto* control = controls[static_cast<size_t> (placement.index)])
        {
            // A placement with no bounds changes only visibility and leaves the control where it
            // was.
            if (placement.bounds.has_value())
                control->setBounds (*placement.bounds);
            control->setVisible (placement.visible);
        }
    }

    enableClockedRateDials();
}

void KestEditor::placeJacks()
{
    // These are the fixed boxes of jacks 0 to 3, in jack order.
    const std::array<Box, kFixedJacks> fixedJacks { { { 1188, 491, 24, 24 }, { 895, 491, 24, 24 }, { 424, 693, 24, 24 }, { 771, 693, 24, 24 } } };
    for (int jack = 0; jack < kJackCount; ++jack)
    {
        auto& component = cableJacks[static_cast<size_t> (jack)];
        // Visibility is set only for route jacks. The four fixed jacks keep whatever visibility
        // they already have.
        if (jack < kFixedJacks)
        {
            component.setBounds (fixedJacks[static_cast<size_t> (jack)]);
        }
        else
        {
            // For example, jack 6 takes route row 2 of the page routePageIndex selects, and shows
            // or hides with that row.
            const auto row = layout::routeRow (jack - kFixedJacks, routePageIndex);
            component.setBounds (row.jack);
            component.setVisible (row.visible);
        }
    }
    refreshJackTitles();
}

// [message thread] A jack is named after the source it stands for, which a selector or a route
// changed elsewhere can change at any tick; a title is rewritten only for a new source, so a
// tick builds no name.
void KestEditor::refreshJackTitles()
{
    for (int jack = 0; jack < kJackCount; ++jack)
    {
        const int source = jackSource (jack);
        // titledJackSources remembers the source each title was written for. A jack whose source
        // has not changed keeps its title and builds no string.
        if (auto& titled = titledJackSources[static_cast<size_t> (jack)]; titled != source)
        {
            titled = source;
            cableJacks[static_cast<size_t> (jack)].setTitle (jackSourceName (jack));
        }
    }
}

juce::String KestEditor::jackSourceName (int jack) const
{
    // jackSource's result indexes modulationSourceNames directly, so it has to lie inside that
    // array.
    return modulationSourceNames[static_cast<size_t> (jackSource (jack))];
}

void KestEditor::placeRouteRows()
{
    for (int r = 0; r < kRouteCount; ++r)
    {
        // Route r and jack r + kFixedJacks use the same row, so the target, the mute button and
        // the jack appear and vanish together.
        const auto row = layout::routeRow (r, routePageIndex);
        auto& target = routeTargets[static_cast<size_t> (r)];
        auto& mute = routeMutes[static_cast<size_t> (r)];
        target.setBounds (row.target);
        target.setVisible (row.visible);
        mute.setBounds (row.mute);
        mute.setVisible (row.visible);
    }
}
