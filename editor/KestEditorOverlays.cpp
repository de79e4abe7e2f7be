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

// Answers an overlay's close request with a posted call, which closes it only while the editor
// and the overlay still exist and the editor's slot still holds that overlay: one opened since
// in its place stays.
template <typename Overlay, typename Close>
void postCloseRequests (KestEditor& editor, std::unique_ptr<Overlay> KestEditor::*slot, Overlay& overlay, Close close)
{
    const juce::Component::SafePointer<KestEditor> safe (&editor);
    const juce::Component::SafePointer<Overlay> asking (&overlay);
    overlay.onClose = [safe, asking, slot, close]
    {
        juce::MessageManager::callAsync ([safe, asking, slot, close]
        {
            if (safe == nullptr || asking == nullptr || ((*safe).*slot).get() != asking.getComponent())
                return;
            close (*safe, *asking);
        });
    };
}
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
    postCloseRequests (*this, &KestEditor::modulationWorkshop, *workshop, [] (KestEditor& editor, ModulationWorkshop& asking)
    {
        const auto slotClosed = asking.getEditedSource();
        editor.closeOverlays();
        editor.returnFocusTo (editor.workshopOpener (slotClosed));
    });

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
    postCloseRequests (*this, &KestEditor::drawingOverlay, *overlay, [] (KestEditor& editor, DrawingOverlay& asking)
    {
        auto& opener = &asking.getView() == &editor.waveA ? editor.expandA : editor.expandB;
        editor.closeOverlays();
        editor.returnFocusTo (opener);
    });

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
    postCloseRequests (*this, &KestEditor::morphPanel, *panel, [] (KestEditor& editor, MorphPanel& asking)
    {
        auto& opener = &asking.getView() == &editor.waveA ? editor.morphA : editor.morphB;
        editor.deleteMorphPanel();
        editor.returnFocusTo (opener);
    });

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
