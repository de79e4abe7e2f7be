/*
 * Drives the editor's periodic tick against a KestProcessor through EditorFixture and checks what
 * each tick carries from the processor into the window. That covers the stored UI scale, a
 * just-learned MIDI controller, the edited mark, the voice-mode label, greyed rate controls and
 * the modulation and MIDI marks on dials. Each test first writes processor fields or parameters
 * and then calls tick(), because the checks expect the editor to show that state only after a
 * tick.
 */
#include "editor/KestEditor.h"
#include "editor/controls/ParameterControl.h"
#include "support/EditorFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <utility>

namespace
{
// Counts every change of the editor's size.
struct ResizeCounter final : juce::ComponentListener
{
    // Registers in the constructor and unregisters in the destructor, so a counter must be
    // destroyed before the component it watches.
    explicit ResizeCounter (juce::Component& c) : component (c) { component.addComponentListener (this); }
    ~ResizeCounter() override { component.removeComponentListener (this); }

    void componentMovedOrResized (juce::Component&, bool, bool wasResized) override
    {
        // Moves are ignored; only size changes count.
        if (wasResized)
            ++resizes;
    }

    juce::Component& component;
    int resizes = 0;
};

// Takes a plain value, converts it to the parameter's 0-1 range and notifies the host; an unknown
// id fails the test and returns before any write.
void setPlainValue (KestProcessor& processor, const char* id, float value)
{
    auto* parameter = processor.parameterState.getParameter (id);
    ASSERT_NE (parameter, nullptr) << id;
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}
} // namespace

using EditorTick = EditorFixture;

TEST_F (EditorTick, AStoredScaleResizesTheWindowOnTheNextTick)
{
    auto& e = openEditor();
    processor.uiScale = 85;
    tick();
    // The 1380 x 940 canvas at 85%: 1380 × 0.85 = 1173 and 940 × 0.85 = 799.
    EXPECT_EQ (e.getWidth(), 1173);
    EXPECT_EQ (e.getHeight(), 799);
    EXPECT_EQ (processor.uiScale.load(), 85);

    // A window the user resized has stored its own scale: the tick leaves it be.
    e.setSize (1500, 1100);
    // Created after the user's resize, so only resizes made by the tick are counted.
    const ResizeCounter counter (e);
    tick();
    EXPECT_EQ (counter.resizes, 0);
}

TEST_F (EditorTick, AWindowHeldOutsideTheLimitsOrMinimisedIsNotResizedAgain)
{
    struct Case
    {
        int width, height;
    };
    // One size above the limits, one below, and a zero size as a minimised window reports.
    for (const auto& c : { Case { 2000, 1400 }, Case { 600, 400 }, Case { 0, 0 } })
    {
        SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height));
        auto& e = openEditor();
        e.setSize (c.width, c.height);
        const ResizeCounter counter (e);
        // setSize to an unchanged size makes no resize callback, so any count here comes from a
        // tick that tried to resize.
        for (int i = 0; i < 10; ++i)
        {
            tick();
            // As a host that ignores the limits would.
            e.setSize (c.width, c.height);
        }
        EXPECT_EQ (counter.resizes, 0);
        closeEditor();
    }
}

TEST_F (EditorTick, ALearnedControllerIsAnnouncedOnce)
{
    struct Case
    {
        int learned, mapping;
        const char* status; // nullptr: the status line keeps its text
    };
    // A mapping packs channel and controller as channel × 128 + controller: 74 + 128 is CC 74 on
    // channel 1, and 16 × 128 + 119 is CC 119 on channel 16.
    const Case cases[] {
        { param::filter1Cutoff, 74 + 128, "MIDI CC 74 / ch 1 learned." },
        { param::aLevel, 16 * 128 + 119, "MIDI CC 119 / ch 16 learned." },
        { param::aLevel, -1, nullptr },       // removed before the tick
        { kNumParameters, 202, nullptr },     // not a parameter
    };
    auto& e = openEditor();
    auto& status = component<juce::Label> ("statusMessage");
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.learned);
        status.setText ("before", juce::dontSendNotification);
        // The non-parameter case writes no mapping slot and only sets the learned index.
        if (c.learned < kNumParameters)
            processor.midiMapping[static_cast<size_t> (c.learned)] = c.mapping;
        processor.lastLearnedParameter = c.learned;

        tick();
        EXPECT_EQ (status.getText(), c.status != nullptr ? juce::String (c.status) : "before");
        // The tick clears the learned index to -1 whether or not it announced anything.
        EXPECT_EQ (processor.lastLearnedParameter.load(), -1);

        // Consumed: the next tick says nothing more.
        status.setText ("before", juce::dontSendNotification);
        tick();
        EXPECT_EQ (status.getText(), "before");
    }
    juce::ignoreUnused (e);
}

TEST_F (EditorTick, APublishedShapeMarksTheSoundEditedWithinOneTick)
{
    openEditor();
    tick();
    ASSERT_FALSE (KestEditorTestAccess::edited (*editor));

    // Every parameter stays as it was; only the shape revision moves.
    std::array<float, 32> shape {};
    // The edited mark must come from the revision change alone, since no parameter value changes.
    processor.setShapeTable (shape.data(), 0);
    tick();
    EXPECT_TRUE (KestEditorTestAccess::edited (*editor));
}

TEST_F (EditorTick, ThePolyphonyNamesTheFirstVoiceModeItemInPlace)
{
    openEditor();
    auto& voiceMode = component<juce::ComboBox> ("voiceMode");
    ASSERT_EQ (voiceMode.getSelectedId(), 1);
    // Item 0's text follows maxPolyphony with singular or plural wording, and renaming it keeps it
    // selected.
    for (const auto& [voices, text] : { std::pair { 1, "Poly / 1 voice" }, std::pair { 4, "Poly / 4 voices" } })
    {
        processor.maxPolyphony = voices;
        tick();
        EXPECT_EQ (voiceMode.getItemText (0), text);
        EXPECT_EQ (voiceMode.getText(), text);
        EXPECT_EQ (voiceMode.getSelectedId(), 1);
    }

    // Another mode stays selected.
    setPlainValue (processor, "voiceMode", 2.0f);
    processor.maxPolyphony = 2;
    tick();
    EXPECT_EQ (voiceMode.getItemText (0), "Poly / 2 voices");
    EXPECT_EQ (voiceMode.getSelectedId(), 3);
    EXPECT_EQ (voiceMode.getText(), "Mono / legato");
}

TEST_F (EditorTick, ATempoClockGreysTheRateItSets)
{
    struct Case
    {
        const char* clock;
        const char* rate;
    };
    openEditor();
    // For each LFO, modulation-effect and delay clock, clock value 2 greys its rate control and 0
    // enables it again; delay clock 1 greys delayTime too.
    for (const auto& c : { Case { "lfo1Clock", "lfoRate" }, Case { "lfo3Clock", "lfo3Rate" }, Case { "modFxClock", "modFxRate" },
                           Case { "delayClock", "delayTime" } })
    {
        SCOPED_TRACE (c.clock);
        auto& rate = component<ParameterControl> (c.rate);
        setPlainValue (processor, c.clock, 2.0f);
        tick();
        EXPECT_FALSE (rate.isEnabled());
        setPlainValue (processor, c.clock, 0.0f);
        tick();
        EXPECT_TRUE (rate.isEnabled());
    }
    setPlainValue (processor, "delayClock", 1.0f);
    tick();
    EXPECT_FALSE (component<ParameterControl> ("delayTime").isEnabled());
}

TEST_F (EditorTick, DialsAndBoxesShowModulationAndMidiStateWithinOneTick)
{
    openEditor();
    auto& cutoff = component<ui::Dial> ("filter1Cutoff");
    auto& level = component<ui::Dial> ("aLevel");
    auto& filterType = component<ui::MidiComboBox> ("filter1Type");

    // Sets a cutoff offset, two mappings and a learn target on cutoff; after one tick cutoff shows
    // learning but not assigned, and both mapped controls show assigned.
    processor.modulationOffsets[static_cast<size_t> (param::filter1Cutoff)] = 350.0f;
    processor.midiMapping[static_cast<size_t> (param::aLevel)] = 202;
    processor.midiMapping[static_cast<size_t> (param::filter1Type)] = 5;
    processor.midiLearnTarget = param::filter1Cutoff;
    tick();
    EXPECT_FLOAT_EQ (cutoff.modulationOffset, 350.0f);
    EXPECT_TRUE (cutoff.midiLearning);
    EXPECT_FALSE (cutoff.midiAssigned);
    EXPECT_TRUE (level.midiAssigned);
    EXPECT_FALSE (level.midiLearning);
    EXPECT_TRUE (filterType.midiAssigned);

    // The learn completes on the audio thread: the mark moves from learning to assigned.
    processor.midiLearnTarget = -1;
    // 128 + 74 maps cutoff, -1 clears filter1Type's mapping and a zero offset clears cutoff's
    // modulation.
    processor.midiMapping[static_cast<size_t> (param::filter1Cutoff)] = 128 + 74;
    processor.midiMapping[static_cast<size_t> (param::filter1Type)] = -1;
    processor.modulationOffsets[static_cast<size_t> (param::filter1Cutoff)] = 0.0f;
    tick();
    EXPECT_FALSE (cutoff.midiLearning);
    EXPECT_TRUE (cutoff.midiAssigned);
    EXPECT_FLOAT_EQ (cutoff.modulationOffset, 0.0f);
    EXPECT_FALSE (filterType.midiAssigned);
}
