/*
 * Gives the output meter its component ID, accessible title and hover tooltip; the processor
 * reference is held but not read here.
 */
#include "editor/OutputMeter.h"

OutputMeter::OutputMeter (KestProcessor& owner) : processor (owner)
{
    juce::ignoreUnused (processor);
    setComponentID ("outputMeter");
    setTitle ("Stereo output level");
    setTooltip ("Stereo sample peaks, -60 to 0 dBFS. Peak markers hold for one second. CLIP lights at 0 dBFS; click to reset.");
}

OutputMeter::~OutputMeter() = default;
