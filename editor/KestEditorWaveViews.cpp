/*
 * Wires the three shape menus, three undo buttons and two import buttons to their wave views. The
 * tick enables each undo button from its own view. Imports run through an asynchronous file
 * chooser and show any status text the import returns.
 */
#include "editor/KestEditor.h"

void KestEditor::setUpWaveViews()
{
    // Index i pairs shapeChoices[i] with waveA, waveB and lfoDraw, in that order.
    const std::array<WaveView*, kShapeMenuCount> views { &waveA, &waveB, &lfoDraw };

    for (size_t i = 0; i < views.size(); ++i)
    {
        auto& menu = shapeChoices[i];
        auto& view = *views[i];

        // The menu is a command, not a setting: it shows "Shape..." again after every choice.
        menu.onChange = [&menu, &view] {
            // Menu ids start at 1, so id 3 loads shape 2; id 0 means nothing was picked.
            if (const int id = menu.getSelectedId(); id > 0)
                view.loadShapeIntoSource (id - 1);
            // Resetting without notification keeps this handler from running again on its own
            // reset.
            menu.setSelectedId (0, juce::dontSendNotification);
        };
    }

    undoA.onClick = [this] { waveA.undoWaveEdit(); };
    undoB.onClick = [this] { waveB.undoWaveEdit(); };
    undoLfo.onClick = [this] { lfoDraw.undoWaveEdit(); };

    // Each import goes to whichever source the view shows when the button is clicked.
    importA.onClick = [this] { importWavetable (waveA.getSourceIndex()); };
    importB.onClick = [this] { importWavetable (waveB.getSourceIndex()); };
}

void KestEditor::enableWaveUndoButtons()
{
    undoA.setEnabled (waveA.canUndoWaveEdit());
    undoB.setEnabled (waveB.canUndoWaveEdit());
    undoLfo.setEnabled (lfoDraw.canUndoWaveEdit());
}

int KestEditor::importFrameSize() const
{
    return wavetableimport::frameSizeForId (importFrameSizeBox.getSelectedId());
}

void KestEditor::importWavetable (int oscillator)
{
    // Replaces, and so closes, a dialog still open from an earlier request.
    fileChooser = wavetableimport::makeChooser();
    // The frame size is read before the dialog opens, so changing the box while it is open has no
    // effect.
    const int frameSize = importFrameSize();

    using Browser = juce::FileBrowserComponent;
    fileChooser->launchAsync (Browser::openMode | Browser::canSelectFiles,
                              [safe = SafePointer<KestEditor> (this), oscillator, frameSize] (const juce::FileChooser& chooser)
                              {
                                  if (safe != nullptr)
                                      safe->handleWavetableFileChosen (chooser.getResult(), oscillator, frameSize);
                              });
}

void KestEditor::handleWavetableFileChosen (const juce::File& chosen, int oscillator, int frameSize)
{
    // An empty status leaves the current status line as it is.
    if (const auto status = wavetableimport::importChosenFile (processor, oscillator, chosen, frameSize); status.isNotEmpty())
        showStatus (status);
}
