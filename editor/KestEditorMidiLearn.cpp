#include "editor/KestEditor.h"

#include <algorithm>

namespace
{
enum MenuItem
{
    kLearn = 1,
    kCancelLearn = 2,
    kRemoveAssignment = 3,
    kRemoveAll = 4,
    kAssignmentLine = 10,
};

constexpr int kControllersPerChannel = 128;
} // namespace

void KestEditor::showMidiLearnMenu (int parameterIndex, juce::Component* control)
{
    if (parameterIndex < 0 || parameterIndex >= kNumParameters)
        return;

    juce::PopupMenu menu;
    menu.addSectionHeader (parameterTable[static_cast<size_t> (parameterIndex)].name);

    const int mapping = processor.midiMapping[static_cast<size_t> (parameterIndex)].load();
    const bool assigned = mapping >= 0;
    if (assigned)
        menu.addItem (kAssignmentLine,
                      "Assigned: CC " + juce::String (mapping % kControllersPerChannel) + " / channel " + juce::String (mapping / kControllersPerChannel),
                      false);

    menu.addItem (kLearn, assigned ? "MIDI Learn (replace assignment)" : "MIDI Learn");
    menu.addItem (kCancelLearn, "Cancel MIDI Learn", processor.midiLearnTarget.load() >= 0);
    menu.addItem (kRemoveAssignment, "Remove MIDI assignment", assigned);
    menu.addSeparator();
    const bool anyAssigned = std::any_of (processor.midiMapping.begin(), processor.midiMapping.end(),
                                          [] (const auto& entry) { return entry.load() >= 0; });
    menu.addItem (kRemoveAll, "Remove all MIDI assignments", anyAssigned);

    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (control),
                        [editor = juce::Component::SafePointer<KestEditor> (this), parameterIndex] (int result)
                        {
                            if (editor != nullptr)
                                editor->handleMidiLearnMenuResult (parameterIndex, result);
                        });
}

void KestEditor::handleMidiLearnMenuResult (int parameterIndex, int result)
{
    switch (result)
    {
        case kLearn:
            processor.midiLearnTarget.exchange (parameterIndex);
            statusMessage.setText ("MIDI Learn: move a controller knob or fader.", juce::dontSendNotification);
            break;
        case kCancelLearn:
            processor.midiLearnTarget.exchange (-1);
            statusMessage.setText ("MIDI Learn cancelled.", juce::dontSendNotification);
            break;
        case kRemoveAssignment:
        {
            processor.midiMapping[static_cast<size_t> (parameterIndex)].exchange (-1);
            int expected = parameterIndex;
            processor.midiLearnTarget.compare_exchange_strong (expected, -1);
            statusMessage.setText ("MIDI assignment removed.", juce::dontSendNotification);
            break;
        }
        case kRemoveAll:
            processor.clearMidiMappings();
            statusMessage.setText ("All MIDI assignments removed.", juce::dontSendNotification);
            break;
        default: break;
    }
}
