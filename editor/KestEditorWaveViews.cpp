#include "editor/KestEditor.h"

void KestEditor::setUpWaveViews()
{
    const std::array<WaveView*, kShapeMenuCount> views { &waveA, &waveB, &lfoDraw };

    for (size_t i = 0; i < views.size(); ++i)
    {
        auto& menu = shapeChoices[i];
        auto& view = *views[i];

        // The menu is a command, not a setting: it shows "Shape..." again after every choice.
        menu.onChange = [&menu, &view] {
            if (const int id = menu.getSelectedId(); id > 0)
                view.loadShapeIntoSource (id - 1);
            menu.setSelectedId (0, juce::dontSendNotification);
        };
    }

    undoA.onClick = [this] { waveA.undoWaveEdit(); };
    undoB.onClick = [this] { waveB.undoWaveEdit(); };
    undoLfo.onClick = [this] { lfoDraw.undoWaveEdit(); };
}

void KestEditor::enableWaveUndoButtons()
{
    undoA.setEnabled (waveA.canUndoWaveEdit());
    undoB.setEnabled (waveB.canUndoWaveEdit());
    undoLfo.setEnabled (lfoDraw.canUndoWaveEdit());
}
