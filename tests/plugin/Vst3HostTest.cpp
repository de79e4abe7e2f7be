#include <gtest/gtest.h>

#include <juce_audio_processors/juce_audio_processors.h>

namespace
{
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
