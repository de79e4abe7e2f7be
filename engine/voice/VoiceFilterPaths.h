#pragma once

#include "engine/ParameterIds.h"
#include "engine/dsp/VoiceFilterMaths.h"
#include "engine/voice/Voice.h"
#include "engine/voice/VoiceFilterBlock.h"
#include "engine/voice/VoiceFilterState.h"

#include <algorithm>
#include <bit>
#include <cstdint>

// How a voice's three filter paths begin an internal sample from their parameters, shared by
// the filter block and the engine's filter bank, which must begin them alike.
namespace voice_filter_paths
{
inline constexpr int kOnOffset = param::filter1On - param::filter1On;
inline constexpr int kTypeOffset = param::filter1Type - param::filter1On;
inline constexpr int kCutoffOffset = param::filter1Cutoff - param::filter1On;
inline constexpr int kResonanceOffset = param::filter1Res - param::filter1On;
inline constexpr int kDriveOffset = param::filter1Drive - param::filter1On;
inline constexpr int kMixOffset = param::filter1Mix - param::filter1On;
inline constexpr int kKeyOffset = param::filter1Key - param::filter1On;

static_assert (param::filter2Type - param::filter2On == kTypeOffset && param::filter2Cutoff - param::filter2On == kCutoffOffset
                   && param::filter2Res - param::filter2On == kResonanceOffset && param::filter2Drive - param::filter2On == kDriveOffset
                   && param::filter2Mix - param::filter2On == kMixOffset && param::filter2Key - param::filter2On == kKeyOffset,
               "both filters read their parameters in the same order");

inline constexpr float kHighestType = 5.0f;

// The type by its integer part; a value with none (NaN) counts as type 0.
inline int typeNumber (float value) noexcept
{
    return static_cast<int> (std::max (0.0f, std::min (value, kHighestType)));
}

inline constexpr int kSerialFilter2 = 1;
inline constexpr int kParallelFilter2 = 2;
inline constexpr float kParallelAverage = 0.5f;

inline constexpr int kMaxVoices = kMaxFilterStages / 2;

// Derives the key tracking and begins the filter; false when it passes its input.
inline bool beginStage (const FilterStageInput& stage) noexcept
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

inline constexpr int kFilter1 = 0;
inline constexpr int kPathCount = Voice::kFilterPaths;
static_assert (kPathCount == FilterBlockInputs::kPathCount);

// Writes the inputs the paths of a voice begin with, as bits, into inputs; its validity and
// the paths' running flags are left as they were.
inline void takeBlockInputs (FilterBlockInputs& inputs, const FilterContext& context) noexcept
{
    const float* p = context.values + param::filter1On;

    for (int i = 0; i < FilterBlockInputs::kParameterCount; ++i)
        inputs.words[i] = std::bit_cast<std::uint32_t> (p[i]);

    inputs.words[FilterBlockInputs::kParameterCount] = std::bit_cast<std::uint32_t> (context.pitch);
    inputs.words[FilterBlockInputs::kParameterCount + 1] = std::bit_cast<std::uint32_t> (context.smoothing);
    inputs.rateBits = std::bit_cast<std::uint64_t> (context.rate);
}

// The inputs the paths of a voice begin with, as bits.
inline FilterBlockInputs blockInputs (const FilterContext& context) noexcept
{
    FilterBlockInputs inputs;
    takeBlockInputs (inputs, context);
    return inputs;
}

// Begins the three paths of a voice, running[p] telling which filter, and keeps the inputs
// they began with in the voice's record, repeatable while every running path has settled.
// The paths read the context, never the record, so the inputs go straight into it.
inline void beginEveryPath (Voice& voice, const FilterContext& context, bool (&running)[kPathCount]) noexcept
{
    FilterBlockInputs& inputs = voice.filterInputs;
    takeBlockInputs (inputs, context);
    bool repeatable = true;

    for (int p = 0; p < kPathCount; ++p)
    {
        VoiceFilterState& state = voice.filters[p];
        running[p] = beginStage ({ &state, 0.0f, p == kFilter1 ? kFilter1FirstParameter : kFilter2FirstParameter, &context });
        inputs.running[p] = running[p];
        repeatable = repeatable && (! running[p] || state.settled.valid);
    }

    inputs.valid = repeatable;
}
} // namespace voice_filter_paths
