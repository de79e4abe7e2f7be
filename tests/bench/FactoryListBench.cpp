#include "library/FactoryPresets.h"

#include <benchmark/benchmark.h>

// The whole factory list, built as the first call of getFactoryPresets builds it: the first
// opening of the library browser or the first factory load waits for this on the message thread.
static void factoryListBuild (benchmark::State& state)
{
    for (auto _ : state)
    {
        auto presets = buildFactoryPresets();
        benchmark::DoNotOptimize (presets.data());
    }
}

BENCHMARK (factoryListBuild)->Unit (benchmark::kMillisecond);
