#include "engine/Bank.h"
#include "engine/ParameterTable.h"
#include "engine/fx/FxChain.h"
#include "engine/processor/KestProcessor.h"
#include "engine/voice/UnisonMix.h"
#include "support/KestProcessorProbe.h"
#include "support/ParameterDefaults.h"

#include <benchmark/benchmark.h>
#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_events/juce_events.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <span>
#include <vector>

// Renders fixed scenarios offline at 48 kHz through the unison mix and the effect chain, one
// second of audio per iteration. Counters, from the CPU time spent rendering: "realtime" is
// seconds of audio per second of processing; "core%" the share of one core that real-time
// playback takes.
namespace
{
constexpr double kSampleRate = 48000.0;
constexpr int kSecondSamples = 48000;

enum class Sound
{
    standard,
    heavy
};

using Values = std::array<float, kNumParameters>;

// All six oscillators with bend, phase distortion and sync, the A/B interaction, both filters
// driven, 12 routes to oscillator parameters (so the unison copies cannot share frames) and
// every effect on.
void makeHeavy (Values& v)
{
    struct Setting
    {
        int parameter;
        float value;
    };

    constexpr Setting settings[] {
        { param::aBend, 0.3f }, { param::aPD, 0.4f }, { param::aSync, 2.3f }, { param::aAsym, 0.2f }, { param::aFold, 1.0f },
        { param::bBend, -0.2f }, { param::bPD, -0.3f }, { param::bSync, 1.7f }, { param::bLevel, 0.5f },
        { param::pm, 0.4f }, { param::fm, 0.3f }, { param::ring, 0.2f }, { param::sub, 0.3f }, { param::noise, 0.05f },
        { param::cEnabled, 1.0f }, { param::cBend, 0.5f }, { param::cPD, 0.2f }, { param::cSync, 3.0f },
        { param::dEnabled, 1.0f }, { param::dBend, -0.5f }, { param::dPD, -0.2f }, { param::dSync, 1.5f },
        { param::eEnabled, 1.0f }, { param::eBend, 0.1f }, { param::ePD, 0.6f }, { param::eSync, 2.0f },
        { param::fEnabled, 1.0f }, { param::fBend, -0.1f }, { param::fPD, -0.6f }, { param::fSync, 4.0f },
        { param::aModSource, 1.0f }, { param::aExtraPM, 0.2f }, { param::bModSource, 2.0f }, { param::bExtraFM, 0.5f },
        { param::filter1On, 1.0f }, { param::filter1Type, 1.0f }, { param::filter1Drive, 12.0f }, { param::filter1Res, 0.4f },
        { param::filter2On, 1.0f }, { param::filter2Type, 2.0f }, { param::filter2Drive, 6.0f }, { param::filterRouting, 1.0f },
        { param::distOn, 1.0f }, { param::modFxOn, 1.0f }, { param::delayOn, 1.0f }, { param::verbOn, 1.0f },
    };

    for (const auto& s : settings)
        v[static_cast<size_t> (s.parameter)] = s.value;

    // Route i: sources 1 to 12, destinations aScan .. bPD.
    for (int i = 0; i < 12; ++i)
    {
        const auto base = static_cast<size_t> (routeSourceParameters[static_cast<size_t> (i)]);
        v[base] = static_cast<float> (i + 1);
        v[base + 1] = static_cast<float> (i);
        v[base + 2] = 0.1f;
    }
}

struct Scenario
{
    UnisonSet set;
    SynthEngine main;
    FxChain fx;
    std::shared_ptr<kest::Bank> bank = makeDefaultBank();
    Values values = kest::test::defaultParameterValues();

    Scenario (int notes, float unisonVoices, Sound sound)
    {
        if (sound == Sound::heavy)
            makeHeavy (values);

        values[param::unisonVoices] = unisonVoices;

        main.setSampleRate (kSampleRate);
        set.fadeLength = static_cast<std::int32_t> (kSampleRate * 0.003);
        set.spreadSmoothing = static_cast<float> (1.0 - std::exp (-1.0 / (kSampleRate * 0.005)));
        for (auto& bankSlot : main.extraBanks)
            bankSlot = bank.get();

        syncUnisonEngines (set, main, values);
        fx.prepare (kSampleRate, values);

        for (int n = 0; n < notes; ++n)
        {
            main.noteOn (48 + 5 * n, 0.8f, 1);
            for (int k = 1; k < set.activeCount; ++k)
                set.copies[k - 1].noteOn (48 + 5 * n, 0.8f, 1);
        }
    }

    float renderSecond()
    {
        float sum = 0.0f;

        // As in the processor's loop: from the second sample on, nothing but the render itself
        // has written the engines' parameters since the sample before.
        auto writes = SynthEngine::OutsideWrites::possible;

        for (int n = 0; n < kSecondSamples; ++n)
        {
            const auto mixed = renderUnison (set, main, bank.get(), bank.get(), 0.8f, writes);
            writes = SynthEngine::OutsideWrites::none;
            const auto out = fx.processSample (mixed.left, mixed.right, std::span<const float, kNumParameters> (main.modulatedValues), main.tempo);
            sum += out.left + out.right;
        }

        return sum;
    }
};

// Each run renders one second of audio. The host is shared, so a run can be slowed by its
// neighbours: the fastest run is the closest to what the render costs on an otherwise idle
// core, the median what it cost here on the day.
void reportRuns (benchmark::State& state, std::vector<double>& cpuSeconds)
{
    std::sort (cpuSeconds.begin(), cpuSeconds.end());
    const double fastest = cpuSeconds.front();
    const double median = cpuSeconds[cpuSeconds.size() / 2];
    state.counters["realtime"] = 1.0 / fastest;
    state.counters["core%"] = 100.0 * fastest;
    state.counters["core%_median"] = 100.0 * median;
}

void renderScenario (benchmark::State& state, int notes, float unisonVoices, Sound sound)
{
    const juce::ScopedNoDenormals noDenormals;
    auto scenario = std::make_unique<Scenario> (notes, unisonVoices, sound);

    // Process CPU time of each one-second render: the render runs on this one thread.
    std::vector<double> cpuSeconds;

    for (auto _ : state)
    {
        const std::clock_t start = std::clock();
        benchmark::DoNotOptimize (scenario->renderSecond());
        cpuSeconds.push_back (static_cast<double> (std::clock() - start) / CLOCKS_PER_SEC);
    }

    reportRuns (state, cpuSeconds);
}
} // namespace

// The floor under scenario D: the double-precision power and sine each of the six warped
// oscillators takes per voice and internal sample (bend, phase distortion) and the filters'
// two tanh, for one second of 8 voices x 7 engines x 4 internal samples, with nothing else.
void heavyTranscendentals (benchmark::State& state)
{
    constexpr int kVoiceSamples = SynthEngine::kVoiceCount * (UnisonSet::kCopyCount + 1) * SynthEngine::kOversampling * kSecondSamples;
    constexpr int kOscillators = 6;
    constexpr int kFilters = 2;

    std::vector<double> cpuSeconds;

    for (auto _ : state)
    {
        const std::clock_t start = std::clock();
        double phase = 0.0;
        double sum = 0.0;

        for (int n = 0; n < kVoiceSamples; ++n)
        {
            phase += 0.0013;
            phase -= std::floor (phase);

            for (int k = 0; k < kOscillators; ++k)
            {
                const double p = std::pow (phase, 1.3 + 0.1 * k);
                sum += std::sin (2.0 * 3.141592653589793 * p);
            }

            for (int f = 0; f < kFilters; ++f)
                sum += static_cast<double> (std::tanh (static_cast<float> (phase) * (2.0f + static_cast<float> (f))));
        }

        benchmark::DoNotOptimize (sum);
        cpuSeconds.push_back (static_cast<double> (std::clock() - start) / CLOCKS_PER_SEC);
    }

    reportRuns (state, cpuSeconds);
}

// An instance that played one short note and now sits silent, no voice and no effect tail
// left: one second of 512-sample host blocks through processBlock, as a host drives it. The
// second form renders the silence sample by sample, as the engine would without its silent
// path.
void idleInstance (benchmark::State& state, bool silentPath)
{
    constexpr int kHostBlock = 512;
    auto processor = std::make_unique<KestProcessor>();
    processor->prepareToPlay (kSampleRate, kHostBlock);
    KestProcessorProbe::allowSilentPath (*processor, silentPath);
    juce::AudioBuffer<float> buffer (2, kHostBlock);

    const auto play = [&] (int blocks, const juce::MidiMessage* message)
    {
        for (int b = 0; b < blocks; ++b)
        {
            juce::MidiBuffer midi;
            if (message != nullptr && b == 0)
                midi.addEvent (*message, 0);
            processor->processBlock (buffer, midi);
        }
    };

    const auto noteOn = juce::MidiMessage::noteOn (1, 60, static_cast<juce::uint8> (100));
    const auto noteOff = juce::MidiMessage::noteOff (1, 60);
    play (10, &noteOn);
    play (4 * kSecondSamples / kHostBlock, &noteOff); // the release and the DC blocker die away

    std::vector<double> cpuSeconds;

    for (auto _ : state)
    {
        const std::clock_t start = std::clock();
        play (kSecondSamples / kHostBlock, nullptr);
        benchmark::DoNotOptimize (buffer.getSample (0, 0));
        cpuSeconds.push_back (static_cast<double> (std::clock() - start) / CLOCKS_PER_SEC);
    }

    reportRuns (state, cpuSeconds);
}

// KORVANE_BENCH_RUNS sets the runs of each scenario (5 by default), for profiling a single one.
int scenarioRuns()
{
    const char* runs = std::getenv ("KORVANE_BENCH_RUNS");
    return runs != nullptr && std::atoi (runs) > 0 ? std::atoi (runs) : 5;
}

void addScenario (const char* name, int notes, float unisonVoices, Sound sound)
{
    const int kRuns = scenarioRuns();

    benchmark::RegisterBenchmark (name, renderScenario, notes, unisonVoices, sound)->Unit (benchmark::kMillisecond)->Iterations (kRuns);
}

int main (int argc, char** argv)
{
    // The idle scenario runs a whole processor, whose parameter objects need the message
    // system in place.
    const juce::ScopedJuceInitialiser_GUI juceInitialiser;

    benchmark::RegisterBenchmark ("Idle_silent_instance", idleInstance, true)->Unit (benchmark::kMillisecond)->Iterations (5);
    benchmark::RegisterBenchmark ("Idle_rendered_sample_by_sample", idleInstance, false)->Unit (benchmark::kMillisecond)->Iterations (5);
    addScenario ("A_1note_default", 1, 0.0f, Sound::standard);
    addScenario ("B_8notes_default", 8, 0.0f, Sound::standard);
    addScenario ("B2_8notes_2engines_default", 8, 1.0f, Sound::standard);
    addScenario ("C_8notes_7engines_default", 8, 2.0f, Sound::standard);
    addScenario ("D_8notes_7engines_heavy", 8, 2.0f, Sound::heavy);
    benchmark::RegisterBenchmark ("D_floor_exact_power_sine_tanh", heavyTranscendentals)->Unit (benchmark::kMillisecond)->Iterations (3);

    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
