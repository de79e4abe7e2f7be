#include "sounddesign/wavetable/DrawingOverlay.h"

#include "editor/look/PanelPainting.h"
#include "editor/theme/ThemeState.h"

namespace
{
// Dims the editor behind the page without hiding it.
constexpr float kDimmingAlpha = 0.72f;
constexpr float kTitleFontHeight = 18.0f;

const juce::Rectangle<int> kFrame { 230, 166, 920, 608 };
const juce::Rectangle<int> kTitle { 254, 182, 540, 30 };
const juce::Rectangle<int> kViewArea { 254, 352, 872, 338 };
const juce::Rectangle<int> kDoneArea { 1036, 184, 90, 28 };

juce::String headingFor (const WaveView& view)
{
    const auto letter = static_cast<juce::juce_wchar> ('A' + juce::jlimit (0, KestProcessor::kNumOscillators - 1, view.getSourceIndex()));
    return "OSCILLATOR " + juce::String::charToString (letter) + " / WAVETABLE EDITOR";
}
} // namespace

DrawingOverlay::DrawingOverlay (WaveView& viewToEdit) : view (viewToEdit)
{
    setComponentID ("waveWorkshop");
    setTitle (headingFor (view));
    setWantsKeyboardFocus (true);
    setFocusContainerType (FocusContainerType::keyboardFocusContainer);

    // The view leaves the canvas for as long as the overlay is open; the editor puts it back.
    addAndMakeVisible (view);
    doneButton.setComponentID ("closeDrawing");
    doneButton.onClick = [this] { close(); };
    addAndMakeVisible (doneButton);
}

DrawingOverlay::~DrawingOverlay() = default;

void DrawingOverlay::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black.withAlpha (kDimmingAlpha));
    paintPanelFrame (g, kFrame.getX(), kFrame.getY(), kFrame.getWidth(), kFrame.getHeight());
    drawUiText (g, getTitle(), kTitle.getX(), kTitle.getY(), kTitle.getWidth(), kTitle.getHeight(), kTitleFontHeight,
                palette::text, true);
}

void DrawingOverlay::resized()
{
    if (view.getParentComponent() == this)
        view.setBounds (kViewArea);
    doneButton.setBounds (kDoneArea);
}

bool DrawingOverlay::keyPressed (const juce::KeyPress& key)
{
    if (key != juce::KeyPress::escapeKey)
        return false;

    close();
    return true;
}

void DrawingOverlay::close()
{
    if (onClose != nullptr)
        onClose();
}
