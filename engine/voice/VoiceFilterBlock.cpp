#include "engine/voice/VoiceFilterBlock.h"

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
} // namespace

float processFilterStage (VoiceFilterState& state, float input, int firstIndex, const FilterContext& context) noexcept
{
    const float* p = context.values + firstIndex;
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

    const float factor = derived.keyTrackingFactor;

    return state.process (input,
                          p[kOnOffset],
                          typeNumber (p[kTypeOffset]),
                          factor * p[kCutoffOffset],
                          p[kResonanceOffset],
                          p[kDriveOffset],
                          p[kMixOffset],
                          context.rate,
                          context.smoothing);
}

float processFilterBlock (Voice& voice, float x, const FilterContext& context) noexcept
{
    if (! filterBlockRuns (voice, context.values))
        return x;

    const float f1 = processFilterStage (voice.filters[0], x, kFilter1FirstParameter, context);
    const float f2Serial = processFilterStage (voice.filters[kSerialFilter2], f1, kFilter2FirstParameter, context);
    const float f2Parallel = processFilterStage (voice.filters[kParallelFilter2], x, kFilter2FirstParameter, context);

    voice.filterRouting += (context.values[param::filterRouting] - voice.filterRouting) * context.smoothing;

    // Pure series at 0, the average of the two filters at 1, a linear blend between.
    return f2Serial + ((f1 + f2Parallel) * kParallelAverage - f2Serial) * voice.filterRouting;
}
