#pragma once

#include "sounddesign/workshop/ModulationWorkshop.h"

// The graph of the edited source. It only hosts the plotting area: what it shows and how the
// mouse edits it is the workshop's, which knows the source and owns the transactions.
class ModulationWorkshop::Graph final : public juce::Component
{
public:
    explicit Graph (ModulationWorkshop& owner);

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;

    static constexpr int kPress = 0, kDrag = 1, kRelease = 2;

private:
    ModulationWorkshop& workshop;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Graph)
};
