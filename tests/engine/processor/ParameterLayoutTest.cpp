/*
 * Builds the parameter layout into a real AudioProcessorValueTreeState and checks every parameter
 * against parameterTable. The checks cover id, name, range ends, stepping, skew, flags and
 * default, plus worked cases of skewed centres and stepped snapping. LayoutHost owns the tree
 * state, and the fixture gives each test a fresh host, so a value set in one test does not carry
 * into another. Parameters are read back by index, which relies on the tree registering them in
 * layout order.
 */
#include "engine/ParameterTable.h"
#include "engine/processor/ParameterLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{
// Gives the table id for an index, for trace and failure messages.
std::string idAt (int index)
{
    return parameterTable[(size_t) index].id;
}

// The smallest processor that can own a parameter tree built from the layout.
class LayoutHost final : public juce::AudioProcessor
{
public:
    // Building the tree state in the initialiser list registers every layout parameter with this
    // processor, so getParameters() holds them before any test runs.
    LayoutHost() : state (*this, nullptr, "Korvane", createParameterLayout()) {}

    // Assumes every parameter is an AudioParameterFloat. The jassert checks this only in debug
    // builds, and a null pointer would otherwise be dereferenced.
    juce::AudioParameterFloat& parameter (int index)
    {
        auto* p = dynamic_cast<juce::AudioParameterFloat*> (getParameters()[index]);
        jassert (p != nullptr);
        return *p;
    }

    // These overrides do nothing and exist only to satisfy AudioProcessor's pure virtual members.
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    using AudioProcessor::processBlock;
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    const juce::String getName() const override { return "LayoutHost"; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    double getTailLengthSeconds() const override { return 0.0; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

    juce::AudioProcessorValueTreeState state;
};

class ParameterTableLayout : public ::testing::Test
{
protected:
    LayoutHost host;
};
} // namespace

// Stepped parameters have interval 1 and continuous ones 0. Skew comes from parameterSkew and is
// never symmetric. Every parameter has version hint 1, is automatable, is not a meta parameter,
// has an empty label and holds its table default.
TEST_F (ParameterTableLayout, ParametersFollowTheTableInIndexOrder)
{
    ASSERT_EQ (host.getParameters().size(), kNumParameters);

    for (int index = 0; index < kNumParameters; ++index)
    {
        const auto& row = parameterTable[(size_t) index];
        SCOPED_TRACE (row.id);
        auto& p = host.parameter (index);
        const auto& range = p.getNormalisableRange();

        EXPECT_EQ (p.getParameterID(), juce::String (row.id));
        EXPECT_EQ (p.getVersionHint(), 1);
        EXPECT_EQ (p.getName (100), juce::String (row.name));
        EXPECT_EQ (range.start, row.minValue);
        EXPECT_EQ (range.end, row.maxValue);
        EXPECT_EQ (range.interval, isSteppedParameter (index) ? 1.0f : 0.0f);
        EXPECT_EQ (range.skew, parameterSkew (index));
        EXPECT_FALSE (range.symmetricSkew);
        EXPECT_TRUE (p.isAutomatable());
        EXPECT_FALSE (p.isMetaParameter());
        EXPECT_TRUE (p.getLabel().isEmpty());
        EXPECT_EQ (p.get(), row.defaultValue);
    }
}

TEST_F (ParameterTableLayout, NewInstanceHoldsTheDefaults)
{
    struct Case
    {
        int index;
        float expected;
    };

    const Case cases[] {
        { param::gain, -12.0f }, { param::filter1Cutoff, 1000.0f }, { param::seqClock, 6.0f },
        { param::src1, 1.0f },   { param::dst1, 0.0f },             { param::src2, 2.0f },
        { param::dst2, 1.0f },   { param::depth2, 0.0f },           { param::delayHigh, 8000.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (idAt (c.index));
        // The parameter object must hold the exact default, unlike the raw value cell checked
        // next.
        EXPECT_EQ (host.parameter (c.index).get(), c.expected);

        // The tree state seeds its raw value cells through the normalised default, so a
        // skewed range may leave them a few ulps away from the exact default.
        EXPECT_FLOAT_EQ (host.state.getRawParameterValue (idAt (c.index))->load(), c.expected);
    }
}

// For each case, half of the normalised travel lands on the named centre within a relative 1e-5. A
// parameter missing its skew would land halfway between its ends instead.
TEST_F (ParameterTableLayout, SkewedParametersReachTheirCentreAtHalfTravel)
{
    struct Case
    {
        int index;
        float centre;
    };

    const Case cases[] {
        { param::filter1Cutoff, 2000.0f }, { param::attack, 0.2f },    { param::release, 0.2f },
        { param::lfo2Rate, 2.0f },         { param::distTone, 2000.0f }, { param::delayLow, 200.0f },
        { param::delayHigh, 2000.0f },     { param::modFxRate, 1.0f },
    };

    for (const auto& c : cases)
    {
        const float atHalf = host.parameter (c.index).getNormalisableRange().convertFrom0to1 (0.5f);
        EXPECT_NEAR (atHalf, c.centre, c.centre * 1.0e-5f) << idAt (c.index);
    }

    // mod2Attack is checked with an absolute tolerance, because its centre needs more precision
    // than the relative bound would give.
    EXPECT_NEAR (host.parameter (param::mod2Attack).getNormalisableRange().convertFrom0to1 (0.5f), 1.0005f, 1.0e-6f);
}

TEST_F (ParameterTableLayout, SteppedParametersSnapToWholeNumbers)
{
    struct Case
    {
        int index;
        float normalised;
        float expected;
    };

    // Halfway between two steps rounds to the upper one: 1 + 0.5 * 31 = 16.5 gives 17.
    const Case cases[] {
        { param::seqSteps, 0.5f, 17.0f },
        { param::unisonVoices, 0.5f, 1.0f },
        { param::src3, 0.3f, 4.0f },
        { param::filter1Type, 0.95f, 5.0f },
    };

    // Each normalised value must snap to the expected whole number, whatever the parameter's
    // range.
    for (const auto& c : cases)
    {
        auto& p = host.parameter (c.index);
        p.setValueNotifyingHost (c.normalised);
        EXPECT_EQ (p.get(), c.expected) << idAt (c.index);
    }

    auto& depth = host.parameter (param::depth1);
    depth.setValueNotifyingHost (0.3f);
    // depth1 is continuous, so 0.3 of its travel lands between whole numbers and is not snapped.
    EXPECT_NEAR (depth.get(), -0.4f, 1.0e-6f);
}
