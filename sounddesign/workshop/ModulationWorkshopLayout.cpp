// The workshop's fixed places on the 1380 x 940 canvas and its own painting.

#include "sounddesign/workshop/ModulationWorkshop.h"

#include "editor/theme/ThemeState.h"
#include "sounddesign/workshop/ModulationWorkshopGraph.h"

namespace
{
// The whole canvas is dimmed with translucent black first, and the panel is painted over it.
constexpr float kDimAlpha = 0.76f;
constexpr float kPanelCorner = 10.0f;
const juce::Rectangle<float> kPanel { 230.0f, 76.0f, 1134.0f, 785.0f };
constexpr int kDividerX = 1048, kDividerTop = 135, kDividerBottom = 837;

constexpr int kControlColumns = 6;
constexpr int kControlX = 248, kControlY = 596, kControlPitchX = 133, kControlPitchY = 96;
constexpr int kControlWidth = 127, kControlHeight = 84;

constexpr int kSequencerLaneMargin = 60, kPlotMargin = 18;
constexpr int kPlotInsetX = 8, kPlotTop = 20;
} // namespace

void ModulationWorkshop::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black.withAlpha (kDimAlpha));

    g.setColour (palette::panel);
    g.fillRoundedRectangle (kPanel, kPanelCorner);
    g.setColour (palette::outline);
    g.drawRoundedRectangle (kPanel, kPanelCorner, 1.0f);

    g.drawVerticalLine (kDividerX, (float) kDividerTop, (float) kDividerBottom);
}

void ModulationWorkshop::resized()
{
    const auto group = workshopGroupOf (editedSource);

    titleLabel.setBounds (248, 87, 410, 32);
    sourceCombo.setBounds (665, 88, 227, 30);
    undoButton.setBounds (1066, 88, 82, 30);
    redoButton.setBounds (1156, 88, 82, 30);
    doneButton.setBounds (1252, 88, 90, 30);
    // The sequencer's shape box is narrower, leaving room for its tool buttons, which start at
    // 405.
    shapeCombo.setBounds (250, 135, group == WorkshopGroup::sequencer ? 145 : 176, 30);
    stepCombo.setBounds (922, 135, 118, 30);

    for (int i = 0; i < kWorkshopToolCount; ++i)
    {
        auto& button = toolButtons[static_cast<size_t> (i)];
        switch (group)
        {
            case WorkshopGroup::lfo: button.setBounds (436 + 98 * i, 135, 92, 30); break;
            case WorkshopGroup::sequencer: button.setBounds (405 + 80 * i, 135, 75, 30); break;
            case WorkshopGroup::envelope: button.setBounds (250, 135, 140, 30); break;
        }
    }

    graph->setBounds (250, 180, 790, 400);

    // Controls fill rows of six. Example: control 7 lies in column 1 of row 1, at 381, 692.
    for (size_t i = 0; i < controls.size(); ++i)
    {
        const int column = static_cast<int> (i) % kControlColumns, line = static_cast<int> (i) / kControlColumns;
        controls[i]->setBounds (kControlX + kControlPitchX * column, kControlY + kControlPitchY * line, kControlWidth, kControlHeight);
    }

    stepValueCaption.setBounds (780, 692, 127, 22);
    stepValueSlider.setBounds (784, 716, 119, 52);
    descriptionLabel.setBounds (250, 810, 790, 38);
    connectionsHeader.setBounds (1058, 222, 290, 32);
    connectionsViewport.setBounds (1056, 260, 290, 550);
    saveButton.setBounds (1060, 135, 132, 30);
    loadButton.setBounds (1202, 135, 132, 30);
    starterCombo.setBounds (1060, 175, 274, 30);
    convertButton.setBounds (250, 779, 132, 27);
    snapCombo.setBounds (390, 779, 115, 27);
    deletePointButton.setBounds (513, 779, 104, 27);
    curveCombo.setBounds (920, 778, 120, 28);

    for (int j = 0; j < kPointFields; ++j)
        pointSliders[static_cast<size_t> (j)].setBounds (624 + 98 * j, 772, 94, 37);
}

// Returns the plot in the graph's own coordinates; mouse handlers and painters all use it to map
// between pixels and values.
juce::Rectangle<float> ModulationWorkshop::getPlotArea() const
{
    // The sequencer keeps room on the left for its lane names.
    const int margin = editedSource == kWorkshopSequencerSlot ? kSequencerLaneMargin : kPlotMargin;
    const int width = graph->getWidth(), height = graph->getHeight();

    // The left edge is the margin plus the inset, while the right edge keeps only the inset.
    // Example: a 790 x 400 graph gives 26, 20, 756 x 360, and for the sequencer 68, 20, 714 x 360.
    // Both sizes stop at zero, which the handlers' size checks treat as an empty plot.
    return { (float) (margin + kPlotInsetX), (float) kPlotTop,
             (float) std::max (0, std::max (0, width - margin) - 2 * kPlotInsetX),
             (float) std::max (0, height - 2 * kPlotTop) };
}
