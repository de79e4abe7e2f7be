#include "editor/KestEditor.h"

#include "editor/EditorLayout.h"

// Seven panels and overlays can cover the canvas. The wavetable editor, the workshop and the morph
// panel exist only while open and are deleted when they close; the settings, Reese, filter and
// effects pages live as long as the editor and are only shown and hidden. An overlay asks to
// close from inside its own button or key handler, so its deletion is posted: the posted call
// holds a safe pointer to the editor and does nothing once the editor has gone.

namespace
{
const juce::Rectangle<int> kWholeCanvas { 0, 0, layout::kCanvasWidth, layout::kCanvasHeight };

constexpr int kFirstModEnvelopeSlot = 4;
constexpr int kAmpEnvelopeSlot = 6;
} // namespace

void KestEditor::setUpOverlayOpeners()
{
    settingsButton.onClick = [this] { openSettings(); };
    expandA.onClick = [this] { openDrawingOverlay (waveA); };
    expandB.onClick = [this] { openDrawingOverlay (waveB); };
    expandLfo.onClick = [this] { openModulationWorkshop (selectedMotionSource); };
    expandMod.onClick = [this] { openModulationWorkshop (kFirstModEnvelopeSlot + selectedModEnvelope); };
    expandAmp.onClick = [this] { openModulationWorkshop (kAmpEnvelopeSlot); };
    morphA.onClick = [this] { openMorphPanel (waveA); };
    morphB.onClick = [this] { openMorphPanel (waveB); };
    reeseButton.onClick = [this] { showReesePanel(); };
    filterFxButton.onClick = [this] { showFilterFxPanel(); };

    reesePanel->onClose = [this]
    {
        reesePanel->setVisible (false);
        returnFocusTo (reeseButton);
    };
    filterFxPanel->onClose = [this]
    {
        filterFxPanel->setVisible (false);
        returnFocusTo (filterFxButton);
    };
}

void KestEditor::closeOverlays()
{
    modulationWorkshop.reset();

    if (drawingOverlay != nullptr)
    {
        auto& view = drawingOverlay->getView();
        canvas.addAndMakeVisible (view, drawingViewOrder);
        drawingOverlay.reset();
        resized();
    }
}

void KestEditor::deleteMorphPanel()
{
    morphPanel.reset();
}

void KestEditor::openModulationWorkshop (int slot)
{
    closeOverlays();
    deleteMorphPanel();
    hideAll ({ settingsOverlay.get(), reesePanel.get(), userSavePanel.get(), routeAmountPopup.get() });

    modulationWorkshop = std::make_unique<ModulationWorkshop> (processor, slot);
    auto* workshop = modulationWorkshop.get();
    const SafePointer<KestEditor> safe (this);
    const SafePointer<ModulationWorkshop> asking (workshop);
    workshop->onClose = [safe, asking]
    {
        juce::MessageManager::callAsync ([safe, asking]
        {
            // Only the workshop that asked: one opened since in its place stays.
            if (safe == nullptr || asking == nullptr || safe->modulationWorkshop.get() != asking.getComponent())
                return;
            const auto slotClosed = asking->getEditedSource();
            safe->closeOverlays();
            safe->returnFocusTo (safe->workshopOpener (slotClosed));
        });
    };

    canvas.addAndMakeVisible (*workshop);
    workshop->setBounds (canvas.getLocalBounds());
    bringOverlayToFront (*workshop, true);
}

void KestEditor::openDrawingOverlay (WaveView& view)
{
    // The motion source's view has the workshop for its large editor.
    if (view.showsMotionSource())
    {
        openModulationWorkshop (-1 - view.getSourceIndex());
        return;
    }

    modulationWorkshop.reset();
    deleteMorphPanel();

    // One wavetable editor at a time: pressing "Expand" again leaves the open one as it is.
    if (drawingOverlay != nullptr)
        return;

    drawingViewOrder = canvas.getIndexOfChildComponent (&view);
    drawingOverlay = std::make_unique<DrawingOverlay> (view);
    auto* overlay = drawingOverlay.get();
    const SafePointer<KestEditor> safe (this);
    const SafePointer<DrawingOverlay> asking (overlay);
    overlay->onClose = [safe, asking]
    {
        juce::MessageManager::callAsync ([safe, asking]
        {
            if (safe == nullptr || asking == nullptr || safe->drawingOverlay.get() != asking.getComponent())
                return;
            auto& opener = &asking->getView() == &safe->waveA ? safe->expandA : safe->expandB;
            safe->closeOverlays();
            safe->returnFocusTo (opener);
        });
    };

    canvas.addAndMakeVisible (*overlay);
    overlay->setBounds (kWholeCanvas);
    bringOverlayToFront (*overlay, true);
}

void KestEditor::openMorphPanel (WaveView& view)
{
    closeOverlays();
    hideAll ({ settingsOverlay.get(), userSavePanel.get() });

    morphPanel = std::make_unique<MorphPanel> (view);
    auto* panel = morphPanel.get();
    const SafePointer<KestEditor> safe (this);
    const SafePointer<MorphPanel> asking (panel);
    panel->onClose = [safe, asking]
    {
        juce::MessageManager::callAsync ([safe, asking]
        {
            if (safe == nullptr || asking == nullptr || safe->morphPanel.get() != asking.getComponent())
                return;
            auto& opener = &asking->getView() == &safe->waveA ? safe->morphA : safe->morphB;
            safe->deleteMorphPanel();
            safe->returnFocusTo (opener);
        });
    };

    canvas.addAndMakeVisible (*panel);
    panel->setBounds (kWholeCanvas);
    bringOverlayToFront (*panel, true);
}

void KestEditor::openSettings()
{
    reesePanel->setVisible (false);
    deleteMorphPanel();

    if (settingsOverlay != nullptr && settingsOverlay->isVisible())
    {
        settingsOverlay->setVisible (false);
        settingsButton.setToggleState (false, juce::dontSendNotification);
        returnFocusTo (settingsButton);
        return;
    }

    closeOverlays();
    if (settingsOverlay == nullptr)
    {
        settingsOverlay = std::make_unique<SettingsOverlay> (processor);
        settingsOverlay->onClose = [this] { openSettings(); };
        settingsOverlay->onScaleChosen = [this] (int percent)
        {
            const auto size = layout::editorSizeForScale (percent);
            setSize (size.x, size.y);
        };
        canvas.addChildComponent (*settingsOverlay);
    }

    settingsOverlay->refreshSettings();
    settingsOverlay->setBounds (kWholeCanvas);
    settingsOverlay->setVisible (true);
    settingsButton.setToggleState (true, juce::dontSendNotification);
    bringOverlayToFront (*settingsOverlay, true);
}

void KestEditor::showReesePanel()
{
    closeOverlays();
    deleteMorphPanel();
    hideAll ({ settingsOverlay.get(), userSavePanel.get() });

    reesePanel->setVisible (true);
    bringOverlayToFront (*reesePanel, true);
}

void KestEditor::showFilterFxPanel()
{
    closeOverlays();
    deleteMorphPanel();
    hideAll ({ settingsOverlay.get(), reesePanel.get() });

    filterFxPanel->setVisible (true);
    bringOverlayToFront (*filterFxPanel, false);
}

void KestEditor::hideAll (std::initializer_list<juce::Component*> panels)
{
    for (auto* panel : panels)
        if (panel != nullptr)
            panel->setVisible (false);
}

void KestEditor::bringOverlayToFront (juce::Component& overlay, bool giveFocus)
{
    // Asks for the focus; the framework grants it only to a component on the screen.
    overlay.toFront (true);

    if (giveFocus && overlay.isShowing())
        overlay.grabKeyboardFocus();
}

void KestEditor::returnFocusTo (juce::Component& opener)
{
    if (opener.isShowing())
        opener.grabKeyboardFocus();
}

juce::Component& KestEditor::workshopOpener (int slot)
{
    if (slot == kAmpEnvelopeSlot)
        return expandAmp;
    if (slot >= kFirstModEnvelopeSlot)
        return expandMod;
    return expandLfo;
}
