#pragma once

#include "engine/ParameterIds.h"
#include "engine/ParameterTable.h"
#include "engine/fx/FxChain.h"
#include "support/ParameterDefaults.h"

#include <array>
#include <vector>

namespace kest::test
{
// One FxChain at a fixed rate fed from a parameter array that starts at the defaults; the
// same array is the prepare snapshot and the per-sample modulated values.
struct FxChainHarness
{
    static constexpr double kSampleRate = 48000.0;

    static std::array<float, kNumParameters> defaults()
    {
        return defaultParameterValues();
    }

    void set (param::Index index, float value) { parameters[static_cast<std::size_t> (index)] = value; }

    void prepare (double sampleRate = kSampleRate) { chain.prepare (sampleRate, parameters); }

    StereoFrame process (float left, float right) { return chain.processSample (left, right, parameters, tempo); }

    std::vector<StereoFrame> run (int numSamples, float left = 0.0f, float right = 0.0f)
    {
        std::vector<StereoFrame> output;
        output.reserve (static_cast<std::size_t> (numSamples));

        for (int n = 0; n < numSamples; ++n)
            output.push_back (process (left, right));

        return output;
    }

    // Long enough for every 10 ms glide to finish: (1 - c)^48000 is e^-100.
    void settle() { run (static_cast<int> (kSampleRate)); }

    std::array<float, kNumParameters> parameters = defaults();
    double tempo = 120.0;
    FxChain chain;
};
} // namespace kest::test
