/*
 * Builds the host-facing parameter layout by walking the parameter table in index order and
 * turning each row into a float parameter. Each parameter takes its range, step and skew from the
 * row and the table's helpers, and all of them are handed to the layout at once.
 */
#include "engine/processor/ParameterLayout.h"

#include "engine/ParameterTable.h"

#include <memory>
#include <vector>

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    constexpr int kParameterVersionHint = 1;
    constexpr float kSteppedInterval = 1.0f;
    // An interval of 0 leaves a range continuous, while 1 snaps a stepped parameter to whole steps
    // from its minimum.
    constexpr float kContinuousInterval = 0.0f;

    std::vector<std::unique_ptr<juce::AudioParameterFloat>> parameters;
    parameters.reserve ((size_t) kNumParameters);

    // The parameters appear in the layout in the table's index order.
    for (int index = 0; index < kNumParameters; ++index)
    {
        const auto& row = parameterTable[(size_t) index];
        const juce::NormalisableRange<float> range { row.minValue,
                                                     row.maxValue,
                                                     isSteppedParameter (index) ? kSteppedInterval : kContinuousInterval,
                                                     parameterSkew (index),
                                                     false };

        parameters.push_back (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { row.id, kParameterVersionHint },
                                                                            row.name,
                                                                            range,
                                                                            row.defaultValue));
    }

    // The layout moves each parameter out of the vector and becomes its owner.
    return { parameters.begin(), parameters.end() };
}
