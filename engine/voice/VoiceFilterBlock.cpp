#include "engine/voice/VoiceFilterBlock.h"
#include "engine/voice/VoiceFilterPaths.h"

#include "engine/dsp/VectorMaths.h"
#include "engine/voice/VoiceFilterLanes.h"
#include "engine/dsp/VoiceFilterMaths.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <cstddef>
#include <cstdint>

namespace
{
using namespace voice_filter_paths;

// The words in pairs, without an early exit: a few wide compares.
std::uint64_t wordPair (const std::uint32_t* words) noexcept
{
    std::uint64_t pair;
    std::memcpy (&pair, words, sizeof (pair));
    return pair;
}

bool sameInputs (const FilterBlockInputs& x, const FilterBlockInputs& y) noexcept
{
    static_assert (FilterBlockInputs::kWordCount % 2 == 0);
    std::uint64_t differ = x.rateBits ^ y.rateBits;

    for (int i = 0; i < FilterBlockInputs::kWordCount; i += 2)
        differ |= wordPair (x.words + i) ^ wordPair (y.words + i);

    return differ == 0;
}

// Begins the three paths of a voice, running[p] telling which filter. While the inputs repeat
// those of a sample after which every path stood still, each path is as it was.
void beginPaths (Voice& voice, const FilterContext& context, bool (&running)[kPathCount]) noexcept
{
    const FilterBlockInputs inputs = blockInputs (context);
    const FilterBlockInputs& last = voice.filterInputs;

    if (last.valid && sameInputs (last, inputs))
    {
        for (int p = 0; p < kPathCount; ++p)
            running[p] = last.running[p];

        return;
    }

    beginEveryPath (voice, context, running);
}

// Finishes the given paths of every voice in vector lanes, the drive's tanh(gain x) / sqrt(gain)
// as one path shapes its input alone. The lanes take one path of every voice after another, so a
// path whose type needs an extra stage shares its group with the same path of other voices.
template <std::size_t pathCount>
void runPaths (Voice* const* voices,
               const int* blocks,
               int n,
               const bool (*running)[kPathCount],
               const int (&paths)[pathCount],
               const float (*inputs)[kPathCount],
               float (*outputs)[kPathCount]) noexcept
{
    static_assert (kMaxVoices * pathCount <= VoiceFilterLanes::kLanes);
    VoiceFilterLanes lanes;
    int laneOf[kMaxVoices][kPathCount];
    int m = 0;

    for (const int p : paths)
    {
        for (int k = 0; k < n; ++k)
        {
            if (! running[k][p])
            {
                outputs[k][p] = inputs[k][p];
                continue;
            }

            lanes.states[m] = &voices[blocks[k]]->filters[p];
            lanes.input[m] = inputs[k][p];
            laneOf[k][p] = m++;
        }
    }

    finishFilterLanes (lanes, m);

    for (const int p : paths)
        for (int k = 0; k < n; ++k)
            if (running[k][p])
                outputs[k][p] = lanes.out[laneOf[k][p]];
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

    bool running[kMaxVoices][kPathCount];

    for (int k = 0; k < n; ++k)
        beginPaths (*voices[blocks[k]], contexts[blocks[k]], running[k]);

    // Filter 1 and the parallel filter 2 take the voice signal; the serial filter 2 takes
    // filter 1's output, so its drive is shaped in a second pass.
    float inputs[kMaxVoices][kPathCount];
    float outputs[kMaxVoices][kPathCount];

    for (int k = 0; k < n; ++k)
    {
        inputs[k][kFilter1] = x[blocks[k]];
        inputs[k][kParallelFilter2] = x[blocks[k]];
    }

    constexpr int kSignalPaths[] { kFilter1, kParallelFilter2 };
    constexpr int kSerialPaths[] { kSerialFilter2 };
    runPaths (voices, blocks, n, running, kSignalPaths, inputs, outputs);

    for (int k = 0; k < n; ++k)
        inputs[k][kSerialFilter2] = outputs[k][kFilter1];

    runPaths (voices, blocks, n, running, kSerialPaths, inputs, outputs);

    for (int k = 0; k < n; ++k)
    {
        const int v = blocks[k];
        Voice& voice = *voices[v];
        const FilterContext& context = contexts[v];
        const float f1 = outputs[k][kFilter1];
        const float f2Serial = outputs[k][kSerialFilter2];
        const float f2Parallel = outputs[k][kParallelFilter2];

        voice.filterRouting += (context.values[param::filterRouting] - voice.filterRouting) * context.smoothing;

        // Pure series at 0, the average of the two filters at 1, a linear blend between.
        out[v] = f2Serial + ((f1 + f2Parallel) * kParallelAverage - f2Serial) * voice.filterRouting;
    }
}
