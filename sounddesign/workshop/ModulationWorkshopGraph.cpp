#include "sounddesign/workshop/ModulationWorkshopGraph.h"

#include "editor/theme/ThemeState.h"

namespace
{
constexpr float kCornerRadius = 6.0f;
} // namespace

ModulationWorkshop::Graph::Graph (ModulationWorkshop& owner)
    : workshop (owner)
{
    setComponentID ("modulationGraph");
}

void ModulationWorkshop::Graph::paint (juce::Graphics& g)
{
    g.setColour (palette::backgroundAlt);
    g.fillRoundedRectangle (getLocalBounds().toFloat(), kCornerRadius);

    g.setColour (palette::outline);
    g.drawRect (workshop.getPlotArea());
}
