#include "engine/processor/KestProcessor.h"
#include "library/FactoryLoader.h"
#include "library/FactoryPresets.h"
#include "library/HeavyBassPresets.h"

#include <benchmark/benchmark.h>

#include <memory>

// One factory load on the message thread: the parameter sets, the banks generated with their
// band-limited levels, the tables and contours, each published under the shape lock. No audio
// runs, so every replaced object is released within the load.
namespace
{
void builtInLoad (benchmark::State& state)
{
    // The processor's parameter state runs timers, which need the message thread's machinery.
    const juce::ScopedJuceInitialiser_GUI framework;
    auto processor = std::make_unique<KestProcessor>();

    for (auto _ : state)
        processor->loadFactoryPreset (3);

    benchmark::DoNotOptimize (processor->shapeRevision.load());
}

// "Double Bind": four default banks for C to F, then its own C and D and banks A and B, eight
// in all.
void catalogueLoad (benchmark::State& state)
{
    FactoryPresetList heavyBass;
    addHeavyBassPresets (heavyBass);
    constexpr std::int32_t kDoubleBind = 415;
    constexpr std::int32_t kFirstHeavyBassIndex = 392;
    const auto& record = heavyBass.at (kDoubleBind - kFirstHeavyBassIndex);

    const juce::ScopedJuceInitialiser_GUI framework;
    auto processor = std::make_unique<KestProcessor>();

    for (auto _ : state)
        loadCataloguePreset (*processor, kDoubleBind, record);

    benchmark::DoNotOptimize (processor->shapeRevision.load());
}

// The heaviest load of the library, "KEST - Glass To Saw": the four default banks, then its
// own C to F and banks A and B, ten in all, and two contours; taken from the finished list.
void libraryLoadOfTenBanks (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI framework;
    if (getFactoryPresets().size() != static_cast<size_t> (kNumCataloguePresets))
    {
        state.SkipWithError ("the factory list is not complete");
        return;
    }

    auto processor = std::make_unique<KestProcessor>();

    for (auto _ : state)
        processor->loadFactoryPreset (364);

    benchmark::DoNotOptimize (processor->shapeRevision.load());
}
} // namespace

BENCHMARK (builtInLoad)->Unit (benchmark::kMillisecond)->MinTime (1.0);
BENCHMARK (catalogueLoad)->Unit (benchmark::kMillisecond)->MinTime (1.0);
BENCHMARK (libraryLoadOfTenBanks)->Unit (benchmark::kMillisecond)->MinTime (1.0);
