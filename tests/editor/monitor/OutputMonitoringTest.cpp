#include "support/AllocationCounter.h"
#include "support/EditorFixture.h"

#include <gtest/gtest.h>

using OutputMonitoring = EditorFixture;

// The editor's meter and spectrum are the only readers of what the audio thread publishes for
// display; with both open and ticking, the audio path stays free of allocation and the meter
// sees the note.
TEST_F (OutputMonitoring, BlocksAllocateNothingWhileTheViewsTickAndTheMeterSeesTheNote)
{
    constexpr int kBlock = 512;
    processor.prepareToPlay (48000.0, kBlock);
    openEditor();
    auto& meter = component<OutputMeter> ("outputMeter");
    auto& spectrumView = component<SpectrumView> ("spectrumView");
    ASSERT_TRUE (processor.scopeEnabled.load());
    spectrumView.setExpanded (true);

    processor.keyboardState.noteOn (1, 57, 0.9f);
    juce::AudioBuffer<float> buffer (2, kBlock);
    juce::MidiBuffer midi;
    midi.ensureSize (256);
    std::size_t allocations = 0;
    for (int block = 0; block < 40; ++block)
    {
        {
            const kest::test::AllocationCounter counter;
            processor.processBlock (buffer, midi);
            allocations += counter.allocations();
        }
        if (block % 3 == 2)
        {
            meter.timerCallback();
            spectrumView.timerCallback();
        }
    }
    EXPECT_EQ (allocations, 0u);
    EXPECT_GT (meter.getLevelDb (0), -60.0f);
    EXPECT_NE (meter.getReadoutText(), "-inf");
    EXPECT_TRUE (spectrumView.getPeakReadoutText().startsWith ("Peak ")) << spectrumView.getPeakReadoutText();
    EXPECT_EQ (spectrumView.getDescription(), spectrumView.getPeakReadoutText()) << "read out to assistive technology too";

    closeEditor();
    EXPECT_FALSE (processor.scopeEnabled.load());
    processor.releaseResources();
}
