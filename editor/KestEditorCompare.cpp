#include "editor/KestEditor.h"

// Two versions of the current sound: A, the sound as loaded, and B, the working copy. The
// slots are kept by the processor, so a comparison outlives the editor; they belong to the
// sound loaded when presetLoadCounter last equalled comparePresetLoadCounter.

namespace
{
constexpr int kSlotA = 0;
constexpr int kSlotB = 1;

size_t slotIndex (int slot)
{
    return slot == kSlotA ? 0u : 1u;
}
} // namespace

void KestEditor::setUpCompare()
{
    compareA.onClick = [this] { selectCompareSlot (kSlotA); };
    compareB.onClick = [this] { selectCompareSlot (kSlotB); };
    copyAtoB.onClick = [this] { copyCompareAToB(); };
}

void KestEditor::resetCompareSlots()
{
    processor.getPatchState (processor.compareSlots[0]);
    processor.compareSlots[1] = processor.compareSlots[0];
    processor.compareEdited = { false, false };
    processor.compareActiveSlot = kSlotB;
    processor.comparePresetLoadCounter = processor.presetLoadCounter.load();
    updateCompareButtons();
}

void KestEditor::storeActiveCompareSlot()
{
    juce::MemoryBlock live;
    processor.getPatchState (live);

    const auto active = slotIndex (processor.compareActiveSlot);
    processor.compareEdited[active] = edited || live != processor.compareSlots[active];
    processor.compareSlots[active] = std::move (live);
}

void KestEditor::selectCompareSlot (int slot)
{
    if (processor.presetLoadCounter.load() != processor.comparePresetLoadCounter)
    {
        identifyPatch();
        edited = false;
        markCleanState();
        resetCompareSlots();
    }

    if (slot == processor.compareActiveSlot)
        return;

    storeActiveCompareSlot();

    const auto& stored = processor.compareSlots[slotIndex (slot)];
    const auto loadsBefore = processor.presetLoadCounter.load();
    processor.setPatchState (stored.getData(), static_cast<int> (stored.getSize()));

    if (processor.presetLoadCounter.load() == loadsBefore)
    {
        statusMessage.setText ("Could not restore comparison.", juce::dontSendNotification);
        return;
    }

    processor.compareActiveSlot = slot;
    processor.comparePresetLoadCounter = processor.presetLoadCounter.load();

    identifyPatch();
    edited = processor.compareEdited[slotIndex (slot)];
    markCleanState();
    updatePatchTitle();
    rebuildPresetList();
    updateCompareButtons();

    statusMessage.setText (slot == kSlotA ? "Comparing A. Your B edits are retained." : "Comparing B. Your A edits are retained.",
                           juce::dontSendNotification);

    enableClockedRateDials();

    for (auto* view : { &waveA, &waveB, &lfoDraw })
        view->repaint();
    // The restored slot may lack the extra oscillator on show.
    refreshOscillatorSelector();
    syncRouteTargets();
    refreshRoutingButtons();
}

void KestEditor::updateCompareButtons()
{
    compareA.setToggleState (processor.compareActiveSlot == kSlotA, juce::dontSendNotification);
    compareB.setToggleState (processor.compareActiveSlot == kSlotB, juce::dontSendNotification);
}

// B becomes a copy of A, edits and edited mark included, and the live sound.
void KestEditor::copyCompareAToB()
{
    selectCompareSlot (kSlotA);

    // A that cannot be restored is not copied over B.
    if (processor.compareActiveSlot != kSlotA)
        return;

    storeActiveCompareSlot();
    processor.compareSlots[1] = processor.compareSlots[0];
    processor.compareEdited[1] = processor.compareEdited[0];
    selectCompareSlot (kSlotB);
}
