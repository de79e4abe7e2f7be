/*
 * Forwards the graph component's painting to the workshop's paintGraph, and its mouse press, drag
 * and release to handleGraphMouse, tagged with kPress, kDrag or kRelease so the workshop can tell
 * a gesture's start, middle and end apart.
 */
#include "sounddesign/workshop/ModulationWorkshopGraph.h"

ModulationWorkshop::Graph::Graph (ModulationWorkshop& owner)
    : workshop (owner)
{
    // The ID and the title name the component, so it can be found and announced apart from the
    // workshop's other controls.
    setComponentID ("modulationGraph");
    setTitle ("Modulation graph");
}

void ModulationWorkshop::Graph::paint (juce::Graphics& g)
{
    workshop.paintGraph (g);
}

void ModulationWorkshop::Graph::mouseDown (const juce::MouseEvent& event)
{
    workshop.handleGraphMouse (event, kPress);
}

void ModulationWorkshop::Graph::mouseDrag (const juce::MouseEvent& event)
{
    workshop.handleGraphMouse (event, kDrag);
}

void ModulationWorkshop::Graph::mouseUp (const juce::MouseEvent& event)
{
    workshop.handleGraphMouse (event, kRelease);
}
