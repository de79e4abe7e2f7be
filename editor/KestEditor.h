#pragma once

#include "editor/look/Look.h"
#include "engine/processor/KestProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The instrument's editor: a fixed canvas that the host window shows scaled.
class KestEditor final : public juce::AudioProcessorEditor
{
public:
    static constexpr int kCanvasWidth = 1380;
    static constexpr int kCanvasHeight = 940;

    // Empty files select the per-user defaults for the favourites file and the preset folder.
    KestEditor (KestProcessor& owner, juce::File favouritesFile, juce::File userPresetFolder);
    ~KestEditor() override;

    void paint (juce::Graphics& g) override;

private:
    // Declared first so it outlives every child that draws with it.
    ui::Look look;
    KestProcessor& kestProcessor;
    juce::File favourites;
    juce::File userPresets;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KestEditor)
};
