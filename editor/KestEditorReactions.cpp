/*
 * Each selector or toggle stores its choice, passes it to the view that depends on it, and then
 * calls resized() before repainting the canvas, so the layout places the controls for the new
 * choice.
 */
#include "editor/KestEditor.h"

void KestEditor::selectMotionSource (int motionSource)
{
    selectedMotionSource = motionSource;
    // The motion source is passed as a negative index: source 0 becomes -1 and source 2 becomes
    // -3.
    lfoDraw.setSourceIndex (-1 - selectedMotionSource);
    resized();
    canvas.repaint();
}

void KestEditor::selectModEnvelope (int envelope)
{
    selectedModEnvelope = envelope;
    // Only envelope 1 selects the second mod envelope; every other value shows the first.
    modEnvelopeView.setFirstParameter (selectedModEnvelope == 1 ? EnvelopeView::kModEnvelope2 : EnvelopeView::kModEnvelope1);
    resized();
    canvas.repaint();
}

void KestEditor::selectRoutePage (int page)
{
    routePageIndex = page;
    resized();
    canvas.repaint();
}

void KestEditor::toggleInteractionPage()
{
    showInteractionPage = ! showInteractionPage;
    interactions.setButtonText (showInteractionPage ? "A/B + sources" : "C-F > A/B...");
    resized();
    canvas.repaint();
}

void KestEditor::toggleWarped (juce::TextButton& button, WaveView& view)
{
    view.showWarped = button.getToggleState();
    button.setButtonText (view.showWarped ? "Warped" : "Raw");
    view.repaint();
}

void KestEditor::showStatus (const juce::String& text)
{
    // With no notification, no label listener fires when a status line is shown.
    statusMessage.setText (text, juce::dontSendNotification);
}
