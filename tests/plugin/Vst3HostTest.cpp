/*
 * Loads the built VST3 bundle through JUCE's VST3 host format, as a host would. It then checks the
 * factory's description, the parameters and latency, that rendering stays finite, that state
 * round-trips byte for byte, the pitch and level of a held note, and the editor's size. SetUp
 * gives each test a fresh instance at 48 kHz with 256-sample blocks, and a fatal assertion there
 * keeps the test body from running.
 */
#include "support/ScopedHomeRedirect.h"

#include <gtest/gtest.h>

#include <juce_audio_processors/juce_audio_processors.h>

namespace
{
// Two getParentDirectory steps climb from the architecture folder, past Contents, to the bundle
// itself, which is the path the scan in SetUp is given.
juce::File builtBundle()
{
    // The binary sits in Korvane.vst3/Contents/<architecture>/.
    return juce::File (KORVANE_VST3_BINARY_DIR).getParentDirectory().getParentDirectory();
}

class Vst3Host : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const auto bundle = builtBundle();
        ASSERT_TRUE (bundle.isDirectory()) << bundle.getFullPathName();

        juce::OwnedArray<juce::PluginDescription> found;
        format.findAllTypesForFile (found, bundle.getFullPathName());
        ASSERT_EQ (found.size(), 1);
        // The description is copied out because the OwnedArray deletes its entries when SetUp
        // returns.
        description = *found[0];

        juce::String error;
        instance = format.createInstanceFromDescription (description, kSampleRate, kBlockSize, error);
        ASSERT_NE (instance, nullptr) << error;
    }

    void TearDown() override { instance.reset(); }

    static constexpr double kSampleRate = 48000.0;
    static constexpr int kBlockSize = 256;

    juce::VST3PluginFormat format;
    juce::PluginDescription description;
    std::unique_ptr<juce::AudioPluginInstance> instance;
};
} // namespace

TEST_F (Vst3Host, FactoryAnnouncesTheInstrument)
{
    EXPECT_EQ (description.name, "Korvane");
    EXPECT_EQ (description.manufacturerName, "Kest Zirizoruvov");
    EXPECT_EQ (description.version, "0.19.0");
    EXPECT_TRUE (description.isInstrument);
    EXPECT_EQ (description.category, "Instrument|Synth");
    EXPECT_EQ (instance->getTotalNumInputChannels(), 0);
    EXPECT_EQ (instance->getTotalNumOutputChannels(), 2);
    EXPECT_TRUE (instance->acceptsMidi());
}

TEST_F (Vst3Host, ExposesEveryParameterAndLatency)
{
    // The wrapper adds its own bypass and MIDI-controller parameters after the instrument's own.
    const auto& params = instance->getParameters();
    // This is a lower bound, so the check holds however many parameters the wrapper appends; the
    // name is read at most 64 characters long.
    ASSERT_GE (params.size(), 343);
    EXPECT_EQ (params[0]->getName (64), "A scan");

    // The host learns the latency when it prepares the instance.
    instance->prepareToPlay (kSampleRate, kBlockSize);
    EXPECT_EQ (instance->getLatencySamples(), 32);
    instance->releaseResources();
}

TEST_F (Vst3Host, RendersBlocksAndRoundTripsItsState)
{
    instance->setPlayConfigDetails (0, 2, kSampleRate, kBlockSize);
    instance->prepareToPlay (kSampleRate, kBlockSize);

    juce::AudioBuffer<float> buffer (2, kBlockSize);
    juce::MidiBuffer midi;
    // The note-on sits at sample 0 of the first block only, since the MIDI buffer is cleared after
    // each call; all 8 blocks, 2048 samples per channel, must stay finite.
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, 0.8f), 0);
    for (int block = 0; block < 8; ++block)
    {
        instance->processBlock (buffer, midi);
        midi.clear();
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            for (int i = 0; i < kBlockSize; ++i)
                ASSERT_TRUE (std::isfinite (buffer.getSample (ch, i)));
    }

    juce::MemoryBlock state;
    instance->getStateInformation (state);
    instance->setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    juce::MemoryBlock again;
    instance->getStateInformation (again);
    EXPECT_EQ (state, again);

    instance->releaseResources();
}

TEST_F (Vst3Host, PlaysMiddleCWithTheDefaultSound)
{
    constexpr int kBlock = 512;
    instance->setPlayConfigDetails (0, 2, kSampleRate, kBlock);
    instance->prepareToPlay (kSampleRate, kBlock);

    // This is 96000 samples; the loop renders whole 512-sample blocks, so it makes 188 of them and
    // collects 96256 samples per channel.
    const int total = static_cast<int> (kSampleRate) * 2;
    std::vector<float> left, right;
    juce::AudioBuffer<float> buffer (2, kBlock);
    for (int done = 0; done < total; done += kBlock)
    {
        juce::MidiBuffer midi;
        if (done == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, 60, static_cast<juce::uint8> (100)), 0);
        instance->processBlock (buffer, midi);
        left.insert (left.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + kBlock);
        right.insert (right.end(), buffer.getReadPointer (1), buffer.getReadPointer (1) + kBlock);
    }
    instance->releaseResources();

    ASSERT_EQ (left, right) << "the default sound is centred";

    size_t onset = 0;
    // The first sample reaching 1e-6 in magnitude marks the onset, which must fall between 24 and
    // 40 samples, around the reported latency of 32.
    while (onset < left.size() && std::abs (left[onset]) < 1.0e-6f)
        ++onset;
    EXPECT_NEAR (static_cast<double> (onset), 32.0, 8.0);

    // One second after the attack: rising zero crossings, interpolated, give the fundamental.
    const size_t from = static_cast<size_t> (kSampleRate / 2);
    // The window runs 48000 samples from sample 24000, and starting above 0 keeps left[i - 1] in
    // range.
    const size_t to = from + static_cast<size_t> (kSampleRate);
    double firstCrossing = -1.0, lastCrossing = -1.0;
    // Starting at -1 makes this count periods rather than crossings: n crossings span n - 1 whole
    // periods between the first and the last.
    int cycles = -1;
    float peak = 0.0f;
    for (size_t i = from; i < to; ++i)
    {
        peak = std::max (peak, std::abs (left[i]));
        if (left[i - 1] < 0.0f && left[i] >= 0.0f)
        {
            // Linear interpolation between the two samples: a = -0.1 at i - 1 and b = 0.3 at i put
            // the crossing at i - 1 + 0.1 / 0.4, a quarter of the way along.
            const double at = static_cast<double> (i - 1) + left[i - 1] / (left[i - 1] - left[i]);
            if (firstCrossing < 0.0)
                firstCrossing = at;
            lastCrossing = at;
            ++cycles;
        }
    }
    ASSERT_GT (cycles, 200);
    // Frequency is periods times the sample rate over their span in samples: 261 periods across
    // 47884 samples give about 261.63 Hz. The peak must lie within 2 % of 0.1266.
    EXPECT_NEAR (cycles * kSampleRate / (lastCrossing - firstCrossing), 261.63, 0.5);
    EXPECT_NEAR (peak, 0.1266f, 0.1266f * 0.02f);
}

TEST_F (Vst3Host, OpensItsEditorAtFullSizeAndClosesIt)
{
    const ScopedHomeRedirect home;
    ASSERT_TRUE (instance->hasEditor());

    // The unique_ptr owns the editor, and resetting it must leave the instance reporting no active
    // editor.
    std::unique_ptr<juce::AudioProcessorEditor> editor (instance->createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->getWidth(), 1380);
    EXPECT_EQ (editor->getHeight(), 940);

    editor.reset();
    EXPECT_EQ (instance->getActiveEditor(), nullptr);
}
