/*
 * Runs processBlock in a loop on a second thread while the main thread restores full states,
 * alternating an edited state and the default one. Each restore must read back as the same bytes,
 * and the preset load counter must advance once per restore.
 */
#include "engine/processor/KestProcessor.h"
#include "support/ProcessorTestSupport.h"

#include "EditedProcessor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using kest::test::editEverything;
using kest::test::fullState;

TEST (SavedStateConcurrency, RestoresAndSavesWhileBlocksRun)
{
    KestProcessor source;
    editEverything (source);
    const auto edited = fullState (source);

    KestProcessor processor;
    processor.prepareToPlay (48000.0, 64);
    // The default state is taken after prepareToPlay, from the same processor that later restores
    // it.
    const auto plain = fullState (processor);
    const auto loads = processor.presetLoadCounter.load();

    std::atomic<bool> stop { false };
    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 64);
        juce::MidiBuffer midi;
        while (! stop.load())
            processor.processBlock (buffer, midi);
    });

    constexpr int kRestores = 6;
    for (int i = 0; i < kRestores; ++i)
    {
        // Alternating edited and default bytes makes every restore change the sound.
        const auto& bytes = i % 2 == 0 ? edited : plain;
        processor.setStateInformation (bytes.getData(), static_cast<int> (bytes.getSize()));
        EXPECT_TRUE (fullState (processor) == bytes);
    }

    // The audio thread is stopped and joined before the counter is read, so no block runs during
    // the final checks.
    stop = true;
    audio.join();

    EXPECT_EQ (processor.presetLoadCounter.load(), loads + kRestores);
    processor.releaseResources();
}
