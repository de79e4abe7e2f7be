#include "editor/KestEditor.h"

#include "editor/ChoiceBoxItems.h"
#include "editor/EditorLayout.h"

#include <array>
#include <utility>

// The editor subscribes to nothing in the processor: 24 times a second it brings what it shows up
// to date with the processor's atomics and parameter values, so changes made by the host, MIDI
// control, automation, another editor or the editor's own overlays appear within one tick. The
// tick never locks; it allocates only the texts it shows.

namespace
{
// A learned controller's mapping: channel times 128 plus the controller number.
constexpr int kControllersPerChannel = 128;
// The voice-mode box's first item, polyphonic play, names the voice limit.
constexpr int kPolyItemId = 1;

// Rates that a clock can take over: a tempo clock sets the rate, and the rate's dial has
// nothing to say.
struct ClockedRate
{
    int rate;
    int clock;
};

constexpr std::array<ClockedRate, 5> kClockedRates { {
    { param::lfoRate, param::lfo1Clock },
    { param::lfo2Rate, param::lfo2Clock },
    { param::lfo3Rate, param::lfo3Clock },
    { param::modFxRate, param::modFxClock },
    { param::delayTime, param::delayClock },
} };
} // namespace

void KestEditor::timerCallback()
{
    followRouting();
    refreshOscillatorSelector();
    refreshVoiceModeText();
    followInterfaceScale();
    const int learnTarget = processor.midiLearnTarget.load();
    announceLearnedController();
    followStores();
    repaintLiveViews();
    followNewSound();
    followIdentityChange();
    followEdits (refreshParameterControls (learnTarget));
    enableClockedRateDials();
    enableWaveUndoButtons();
}

void KestEditor::refreshVoiceModeText()
{
    auto* voiceMode = choiceBoxes[static_cast<size_t> (param::voiceMode)].get();
    if (voiceMode == nullptr)
        return;

    const auto text = polyphonicVoiceModeItem (processor.maxPolyphony.load());
    if (voiceMode->getItemText (0) == text)
        return;

    // The item changes in place; the selection stays, and a box showing the item shows the new
    // text. (A box reads its selection from the text it shows, so that is asked first.)
    const bool showsItem = voiceMode->getSelectedId() == kPolyItemId;
    voiceMode->changeItemText (kPolyItemId, text);
    if (showsItem)
        voiceMode->setSelectedId (kPolyItemId, juce::dontSendNotification);
}

void KestEditor::followInterfaceScale()
{
    // A minimised window has no size to compare with, and a window that a host holds outside the
    // size limits has stored the nearest scale inside them: comparing with that keeps the tick from
    // resizing such a window again and again.
    const int width = getWidth();
    const int height = getHeight();
    if (width <= 0 || height <= 0)
        return;

    const int wanted = processor.uiScale.load();
    if (wanted == layout::scalePercent (layout::canvasScale (width, height)))
        return;

    const auto size = layout::editorSizeForScale (wanted);
    setSize (size.x, size.y);
}

void KestEditor::announceLearnedController()
{
    // The exchange takes each notice once, however many editors are open.
    const int learned = processor.lastLearnedParameter.exchange (-1);
    if (learned < 0 || learned >= kNumParameters)
        return;

    // A mapping removed since the learn has nothing left to announce.
    const int mapping = processor.midiMapping[static_cast<size_t> (learned)].load();
    if (mapping < 0)
        return;

    showStatus ("MIDI CC " + juce::String (mapping % kControllersPerChannel) + " / ch "
                + juce::String (mapping / kControllersPerChannel) + " learned.");
}

void KestEditor::repaintLiveViews()
{
    // They draw live positions and values.
    for (juce::Component* view : { static_cast<juce::Component*> (&waveA), static_cast<juce::Component*> (&waveB),
                                   static_cast<juce::Component*> (&lfoDraw), static_cast<juce::Component*> (&ampEnvelopeView),
                                   static_cast<juce::Component*> (&modEnvelopeView) })
        view->repaint();
}

bool KestEditor::refreshParameterControls (int learnTarget)
{
    // A publication of shape data (a drawn wave, a shape table, a contour) is an edit too.
    bool changed = processor.shapeRevision.load() != cleanRevision;
    for (size_t p = 0; p < static_cast<size_t> (kNumParameters); ++p)
    {
        // Not-a-number never equals itself, so a value that is or was one always counts as changed.
        changed = changed || ! juce::exactlyEqual (processor.rawParameterValues[p]->load(), cleanValues[p]);

        const bool assigned = processor.midiMapping[p].load() >= 0;
        const bool learning = static_cast<int> (p) == learnTarget;
        // Only a control whose marks or modulation moved is drawn again; repainting all of them
        // would redraw the whole canvas every tick.
        if (auto* control = parameterControls[p].get())
        {
            auto& dial = control->getDial();
            const float offset = processor.modulationOffsets[p].load();
            if (dial.midiAssigned != assigned || dial.midiLearning != learning || ! juce::exactlyEqual (dial.modulationOffset, offset))
            {
                dial.midiAssigned = assigned;
                dial.midiLearning = learning;
                dial.modulationOffset = offset;
                dial.repaint();
            }
        }
        if (auto* box = choiceBoxes[p].get(); box != nullptr && (box->midiAssigned != assigned || box->midiLearning != learning))
        {
            box->midiAssigned = assigned;
            box->midiLearning = learning;
            box->repaint();
        }
    }
    return changed;
}

void KestEditor::enableClockedRateDials()
{
    for (const auto& [rate, clock] : kClockedRates)
        if (auto* control = parameterControls[static_cast<size_t> (rate)].get())
            control->setEnabled (layout::lfoRateEnabled (processor.rawParameterValues[static_cast<size_t> (clock)]->load()));
}
