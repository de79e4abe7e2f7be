#include "editor/KestEditor.h"

#include "editor/UserDataFolder.h"
#include "editor/theme/ThemeState.h"

KestEditor::KestEditor (KestProcessor& owner, juce::File favouritesFile, juce::File userPresetFolder)
    : AudioProcessorEditor (owner),
      kestProcessor (owner),
      favourites (favouritesFile == juce::File() ? userDataFolder().getChildFile ("favorites.txt") : favouritesFile),
      userPresets (userPresetFolder == juce::File() ? userDataFolder().getChildFile ("User Presets") : userPresetFolder)
{
    setLookAndFeel (&look);
    setSize (kCanvasWidth, kCanvasHeight);
}

KestEditor::~KestEditor()
{
    setLookAndFeel (nullptr);
}

void KestEditor::paint (juce::Graphics& g)
{
    g.fillAll (palette::background);
}
