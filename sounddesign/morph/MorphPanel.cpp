#include "sounddesign/morph/MorphPanel.h"

#include "editor/look/PanelPainting.h"
#include "editor/theme/ThemeState.h"

namespace
{
// Dims the editor behind the page without hiding it.
constexpr float kDimmingAlpha = 0.7f;
constexpr float kFrameCorner = 10.0f;
constexpr float kHeadingFontHeight = 20.0f;

const juce::Rectangle<float> kFrame { 230.0f, 160.0f, 920.0f, 620.0f };
const juce::Rectangle<int> kHeading { 254, 177, 490, 30 };
const juce::Rectangle<int> kDoneArea { 1036, 180, 90, 28 };

juce::String headingFor (const WaveView& view)
{
    const auto letter = static_cast<juce::juce_wchar> ('A' + juce::jlimit (0, KestProcessor::kNumOscillators - 1, view.getSourceIndex()));
    return "OSCILLATOR " + juce::String::charToString (letter) + " / MORPH";
}
} // namespace

MorphPanel::MorphPanel (WaveView& viewToMorph) : view (viewToMorph)
{
    setComponentID ("morphPanel");
    setTitle (headingFor (view));
    setWantsKeyboardFocus (true);
    setFocusContainerType (FocusContainerType::keyboardFocusContainer);

    doneButton.setComponentID ("closeMorph");
    doneButton.onClick = [this] { close(); };
    addAndMakeVisible (doneButton);
}

MorphPanel::~MorphPanel() = default;

void MorphPanel::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black.withAlpha (kDimmingAlpha));
    g.setColour (palette::panel);
    g.fillRoundedRectangle (kFrame, kFrameCorner);
    drawUiText (g, getTitle(), kHeading.getX(), kHeading.getY(), kHeading.getWidth(), kHeading.getHeight(),
                kHeadingFontHeight, palette::text, false);
}

void MorphPanel::resized()
{
    doneButton.setBounds (kDoneArea);
}

bool MorphPanel::keyPressed (const juce::KeyPress& key)
{
    if (key != juce::KeyPress::escapeKey)
        return false;

    close();
    return true;
}

void MorphPanel::close()
{
    if (onClose != nullptr)
        onClose();
}
