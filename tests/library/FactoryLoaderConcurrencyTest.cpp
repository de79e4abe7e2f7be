/*
 * Plays a held note through processBlock on a second thread while this thread loads every built-in
 * program and five catalogue records, twice over. It then checks that the audio side allocated
 * nothing, wrote only finite samples, and that the processor's load counter rose once per load.
 * The two threads share the processor, the stop flag and the block counter. The allocation total
 * and the finite flag are written only inside the audio lambda and are read after join, so they
 * need no atomics.
 */
#include "library/FactoryLoader.h"

#include "LandedFactoryRecords.h"
#include "engine/processor/KestProcessor.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

using namespace kest::test;

// Loads on this thread while another plays a held note through processBlock: the audio side
// allocates nothing and keeps its output finite whatever mixture of old and new it meets.
TEST (FactoryLoaderConcurrency, LoadsWhileAHeldNotePlays)
{
    constexpr int kBlock = 256;
    KestProcessor processor;
    processor.prepareToPlay (48000.0, kBlock);

    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 };
    std::size_t audioAllocations = 0;
    bool finite = true;

    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, kBlock);
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 48, static_cast<juce::uint8> (100)), 0);

        while (! stop.load())
        {
            {
                // The counter's scope covers only the processBlock call, so the finiteness scan
                // below it stays out of the count.
                const kest::test::AllocationCounter counter;
                processor.processBlock (buffer, midi);
                audioAllocations += counter.allocations();
            }

            for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
                for (int n = 0; n < kBlock; ++n)
                    finite = finite && std::isfinite (buffer.getSample (channel, n));

            blocks.fetch_add (1);
        }
    });

    const LandedRecord catalogue[] { characterAt (70), workshopAt (303), motionAt (368), heavyBassAt (415), filterFxAt (430) };
    const auto before = countersOf (processor);
    int loads = 0;

    for (int round = 0; round < 2; ++round)
    {
        for (std::int32_t program = 0; program < kNumBuiltInPrograms; ++program, ++loads)
            processor.loadFactoryPreset (program);
        for (const auto& preset : catalogue)
        {
            loadCataloguePreset (processor, preset.factoryIndex, *preset.record);
            ++loads;
        }
    }

    // Let the audio thread see the last load before it stops.
    const int seen = blocks.load();
    // Waits for four more blocks after the last load returns, so some processBlock calls run
    // against the final sound before stop is set.
    while (blocks.load() < seen + 4)
        std::this_thread::yield();

    stop = true;
    audio.join();

    EXPECT_EQ (audioAllocations, 0u);
    EXPECT_TRUE (finite);
    // Each of the two rounds adds kNumBuiltInPrograms plus the five records, so loads ends at 2 ×
    // (kNumBuiltInPrograms + 5).
    EXPECT_EQ (countersOf (processor).loads, before.loads + loads);
    processor.releaseResources();
}

