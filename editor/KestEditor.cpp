#include "editor/KestEditor.h"

namespace
{
juce::File perUserFolder()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile ("Kest Zirizoruvov")
        .getChildFile ("Korvane");
}
} // namespace

KestEditor::KestEditor (KestProcessor& owner, juce::File favouritesFile, juce::File userPresetFolder)
    : AudioProcessorEditor (owner),
      kestProcessor (owner),
      favourites (favouritesFile == juce::File() ? perUserFolder().getChildFile ("favorites.txt") : favouritesFile),
      userPresets (userPresetFolder == juce::File() ? perUserFolder().getChildFile ("User Presets") : userPresetFolder)
{
    setSize (kCanvasWidth, kCanvasHeight);
}

KestEditor::~KestEditor() = default;

void KestEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
}

juce::AudioProcessorEditor* createKestEditor (KestProcessor& owner)
{
    return new KestEditor (owner, {}, {});
}
