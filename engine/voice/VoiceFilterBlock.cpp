#include "engine/voice/VoiceFilterBlock.h"

#include "engine/dsp/VectorMaths.h"
#include "engine/dsp/VoiceFilterMaths.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace
{
constexpr int kOnOffset = param::filter1On - param::filter1On;
constexpr int kTypeOffset = param::filter1Type - param::filter1On;
constexpr int kCutoffOffset = param::filter1Cutoff - param::filter1On;
constexpr int kResonanceOffset = param::filter1Res - param::filter1On;
constexpr int kDriveOffset = param::filter1Drive - param::filter1On;
constexpr int kMixOffset = param::filter1Mix - param::filter1On;
constexpr int kKeyOffset = param::filter1Key - param::filter1On;

static_assert (param::filter2Type - param::filter2On == kTypeOffset && param::filter2Cutoff - param::filter2On == kCutoffOffset
                   && param::filter2Res - param::filter2On == kResonanceOffset && param::filter2Drive - param::filter2On == kDriveOffset
                   && param::filter2Mix - param::filter2On == kMixOffset && param::filter2Key - param::filter2On == kKeyOffset,
               "both filters read their parameters in the same order");

constexpr float kHighestType = 5.0f;

// The type by its integer part; a value with none (NaN) counts as type 0.
int typeNumber (float value) noexcept
{
    return static_cast<int> (std::max (0.0f, std::min (value, kHighestType)));
}

constexpr int kSerialFilter2 = 1;
constexpr int kParallelFilter2 = 2;
constexpr float kParallelAverage = 0.5f;

constexpr int kMaxVoices = kMaxFilterStages / 2;

// Derives the key tracking and begins the filter; false when it passes its input.
bool beginStage (const FilterStageInput& stage) noexcept
{
    const FilterContext& context = *stage.context;
    VoiceFilterState& state = *stage.state;
    const float* p = context.values + stage.firstIndex;
    auto& derived = state.derived;
    const auto pitchBits = std::bit_cast<std::uint32_t> (context.pitch);
    const auto keyBits = std::bit_cast<std::uint32_t> (p[kKeyOffset]);

    if (! derived.keyTrackingValid || derived.pitchBits != pitchBits || derived.keyTrackingBits != keyBits)
    {
        derived.keyTrackingValid = true;
        derived.pitchBits = pitchBits;
        derived.keyTrackingBits = keyBits;
        derived.keyTrackingFactor = kest::dsp::keyTrackingFactor (context.pitch, p[kKeyOffset]);
    }

    return state.begin (p[kOnOffset],
                        typeNumber (p[kTypeOffset]),
                        derived.keyTrackingFactor * p[kCutoffOffset],
                        p[kResonanceOffset],
                        p[kDriveOffset],
                        p[kMixOffset],
                        context.rate,
                        context.smoothing);
}
} // namespace

void processFilterStages (const FilterStageInput* stages, int count, float* out) noexcept
{
    bool running[kMaxFilterStages];
    float shaped[kMaxFilterStages];
    int packed[kMaxFilterStages];
    float lanes[kMaxFilterStages];
    int n = 0;

    for (int j = 0; j < count; ++j)
    {
        const auto& stage = stages[j];
        running[j] = beginStage (stage);
        shaped[j] = stage.input;

        if (running[j] && stage.state->driven())
        {
            packed[n] = j;
            lanes[n] = stage.state->derived.driveGain * stage.input;
            ++n;
        }
    }

    // tanh(gain x) / sqrt(gain), as the drive shapes a single input.
    if (n > 0)
    {
        kest::dsp::tanhLanes (lanes, lanes, n);

        for (int k = 0; k < n; ++k)
            shaped[packed[k]] = lanes[k] / stages[packed[k]].state->derived.driveGainRoot;
    }

    for (int j = 0; j < count; ++j)
        out[j] = running[j] ? stages[j].state->finish (stages[j].input, shaped[j]) : stages[j].input;
}

void processFilterBlocks (Voice* const* voices, const float* x, const FilterContext* contexts, int count, float* out) noexcept
{
    FilterStageInput stages[kMaxFilterStages];
    float results[kMaxFilterStages];
    int blocks[kMaxVoices];
    int n = 0;

    for (int v = 0; v < count; ++v)
    {
        out[v] = x[v];

        if (filterBlockRuns (*voices[v], contexts[v].values))
            blocks[n++] = v;
    }

    if (n == 0)
        return;

    // Filter 1 of every voice, then filter 2 after it and filter 2 on the voice signal.
    for (int k = 0; k < n; ++k)
    {
        const int v = blocks[k];
        stages[k] = { &voices[v]->filters[0], x[v], kFilter1FirstParameter, &contexts[v] };
    }

    float f1[kMaxVoices];
    processFilterStages (stages, n, f1);

    for (int k = 0; k < n; ++k)
    {
        const int v = blocks[k];
        stages[2 * k] = { &voices[v]->filters[kSerialFilter2], f1[k], kFilter2FirstParameter, &contexts[v] };
        stages[2 * k + 1] = { &voices[v]->filters[kParallelFilter2], x[v], kFilter2FirstParameter, &contexts[v] };
    }

    processFilterStages (stages, 2 * n, results);

    for (int k = 0; k < n; ++k)
    {
        const int v = blocks[k];
        Voice& voice = *voices[v];
        const FilterContext& context = contexts[v];
        const float f2Serial = results[2 * k];
        const float f2Parallel = results[2 * k + 1];

        voice.filterRouting += (context.values[param::filterRouting] - voice.filterRouting) * context.smoothing;

        // Pure series at 0, the average of the two filters at 1, a linear blend between.
        out[v] = f2Serial + ((f1[k] + f2Parallel) * kParallelAverage - f2Serial) * voice.filterRouting;
    }
}
