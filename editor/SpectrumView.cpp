/*
 * Gives the spectrum view its component ID, accessible title and tooltip; the processor reference
 * is held but not read here.
 */
#include "editor/SpectrumView.h"

SpectrumView::SpectrumView (KestProcessor& owner) : processor (owner)
{
    juce::ignoreUnused (processor);
    setComponentID ("spectrumView");
    setTitle ("Output spectrum");
    setTooltip ("Live output spectrum. Click to expand; Escape or Close returns to the keyboard.");
}

SpectrumView::~SpectrumView() = default;
