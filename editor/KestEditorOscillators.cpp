#include "editor/KestEditor.h"
#include "engine/ExtraOscillators.h"

#include <array>

// The right-hand oscillator panel shows B or one enabled extra oscillator C to F. The choice
// lives only in waveB's source index; the enable parameters are the truth, so an oscillator
// switched off from anywhere (automation, a loaded sound, an A/B switch) sends the panel back to
// B at the next tick. Removing an oscillator only switches it off: its settings, bank and routes
// stay for "+" to bring back.

namespace
{
using kest::kFirstExtraOscillator;
using kest::kLastExtraOscillator;
using kest::extraOscillatorEnables;

constexpr int kOscillatorB = 1;
constexpr int kAllExtrasEnabled = 0b1111;

// The selector's item ID of an oscillator is its number plus one.
constexpr int kItemIdOffset = 1;

juce::String oscillatorLetter (int oscillator)
{
    return juce::String::charToString (static_cast<juce::juce_wchar> ('A' + oscillator));
}
} // namespace

void KestEditor::setUpOscillatorSelector()
{
    for (auto* component : std::initializer_list<juce::Component*> { &oscillatorSelect, &addOscillator, &removeOscillator })
        canvas.addAndMakeVisible (component);
    oscillatorSelect.setComponentID ("oscillatorSelect");
    oscillatorSelect.setTooltip ("Select oscillator B, C, D, E or F to edit. All enabled oscillators play together.");
    addOscillator.setComponentID ("addOscillator");
    addOscillator.setTooltip ("Add an oscillator, up to six total. Removed slots keep their waveform and settings.");
    removeOscillator.setComponentID ("removeOscillator");
    removeOscillator.setTooltip ("Remove this extra oscillator from the sound. Its settings are retained for re-adding.");

    oscillatorSelect.onChange = [this] { selectOscillator (oscillatorSelect.getSelectedId() - kItemIdOffset); };
    addOscillator.onClick = [this] { addExtraOscillator(); };
    removeOscillator.onClick = [this] { removeExtraOscillator(); };

    refreshOscillatorSelector();
}

bool KestEditor::extraOscillatorEnabled (int oscillator) const
{
    if (oscillator < kFirstExtraOscillator || oscillator > kLastExtraOscillator)
        return false;
    const auto enable = extraOscillatorEnables[static_cast<size_t> (oscillator - kFirstExtraOscillator)];
    return processor.rawParameterValues[static_cast<size_t> (enable)]->load() >= 0.5f;
}

void KestEditor::refreshOscillatorSelector()
{
    int bits = 0;
    for (int oscillator = kFirstExtraOscillator; oscillator <= kLastExtraOscillator; ++oscillator)
        if (extraOscillatorEnabled (oscillator))
            bits |= 1 << (oscillator - kFirstExtraOscillator);

    // Unchanged switches leave the list and the choice alone, so a tick never disturbs them.
    if (bits == enabledOscillatorBits)
        return;

    enabledOscillatorBits = bits;
    oscillatorSelect.clear (juce::dontSendNotification);
    oscillatorSelect.addItem ("OSC B", kOscillatorB + kItemIdOffset);
    for (int oscillator = kFirstExtraOscillator; oscillator <= kLastExtraOscillator; ++oscillator)
        if ((bits & (1 << (oscillator - kFirstExtraOscillator))) != 0)
            oscillatorSelect.addItem ("OSC " + oscillatorLetter (oscillator), oscillator + kItemIdOffset);

    addOscillator.setEnabled (bits != kAllExtrasEnabled);
    selectOscillator (waveB.getSourceIndex());
}

void KestEditor::selectOscillator (int oscillator)
{
    if (oscillator < kOscillatorB || oscillator > kLastExtraOscillator
        || (oscillator >= kFirstExtraOscillator && ! extraOscillatorEnabled (oscillator)))
        oscillator = kOscillatorB;

    // The wavetable editor and the morph panel work on the oscillator shown; choosing the same
    // one again leaves them open.
    if (oscillator != waveB.getSourceIndex())
    {
        closeOverlays();
        deleteMorphPanel();
        waveB.setSourceIndex (oscillator);
    }

    oscillatorSelect.setSelectedId (oscillator + kItemIdOffset, juce::dontSendNotification);
    removeOscillator.setEnabled (oscillator > kOscillatorB);

    resized();
    waveB.repaint();
    canvas.repaint();
}

void KestEditor::addExtraOscillator()
{
    for (int oscillator = kFirstExtraOscillator; oscillator <= kLastExtraOscillator; ++oscillator)
    {
        if (extraOscillatorEnabled (oscillator))
            continue;

        const auto enable = extraOscillatorEnables[static_cast<size_t> (oscillator - kFirstExtraOscillator)];
        processor.setParameterWithGesture (enable, parameterTable[static_cast<size_t> (enable)].maxValue);
        refreshOscillatorSelector();
        selectOscillator (oscillator);
        showStatus ("Oscillator " + oscillatorLetter (oscillator) + " added. Choose Shape, tune or draw its wave.");
        return;
    }
}

void KestEditor::removeExtraOscillator()
{
    const int oscillator = waveB.getSourceIndex();
    if (oscillator < kFirstExtraOscillator || oscillator > kLastExtraOscillator)
        return;

    const auto enable = extraOscillatorEnables[static_cast<size_t> (oscillator - kFirstExtraOscillator)];
    processor.setParameterWithGesture (enable, parameterTable[static_cast<size_t> (enable)].minValue);
    refreshOscillatorSelector();
    showStatus ("Oscillator removed. + restores the first available slot with its settings.");
}
