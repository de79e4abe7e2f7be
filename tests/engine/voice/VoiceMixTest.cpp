#include "engine/voice/VoiceMix.h"

#include "engine/dsp/OscillatorShaping.h"
#include "engine/dsp/Pitch.h"
#include "engine/dsp/VectorMaths.h"
#include "engine/dsp/XorShift.h"
#include "engine/voice/MixEndLanes.h"
#include "engine/voice/SynthEngine.h"

#include "RenderTestSupport.h"
#include "support/InstructionSets.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace
{
namespace dsp = kest::dsp;
using kest::test::sineAt;

constexpr double kMixRate = 192000.0;

// GCC 12 fails on assigning a temporary Voice here; copy a constant instead.
constexpr Voice kIdleVoice {};
constexpr float kMixSineTolerance = 2.0e-5f;

// Every oscillator's shape taken from one set of values, with the caches the shapes keep.
struct MixTestShapes
{
    explicit MixTestShapes (const float* values) { retakeAll (values); }

    void retake (int k, const float* values)
    {
        shapes[k] = oscillatorShape (values, oscillatorParameters[static_cast<size_t> (k)], caches[k]);
    }

    void retakeAll (const float* values)
    {
        for (int k = 0; k < Voice::kOscillatorCount; ++k)
            retake (k, values);
    }

    OscillatorCache caches[Voice::kOscillatorCount];
    OscillatorShape shapes[Voice::kOscillatorCount];
};

class VoiceMixTest : public ::testing::Test
{
protected:
    VoiceMixTest()
    {
        voice.pitch = 60.0;
        voice.note = 60;
        set (param::aLevel, 1.0f);

        context.values = values.data();
        context.bankA = sine.get();
        context.bankB = sine.get();
        context.extraBanks = extraBanks;
        context.cachedExtraTune = cachedExtraTune;
        context.extraTuneRatio = extraTuneRatio;
        context.rate = kMixRate;
    }

    void set (int index, float value) { values[static_cast<size_t> (index)] = value; }

    float render() { return renderVoiceMix (voice, context, noiseState); }

    // Oscillators C to F on the sine bank, all disabled.
    void provideExtraBanks()
    {
        for (auto& bank : extraBanks)
            bank = sine.get();

        context.extraStageRuns = true;
    }

    // C to F all sounding, each warped its own way, feeding A's phase and B's frequency from the
    // extra oscillators the two sources name.
    void provideWarpedExtras (float aModSource, float bModSource)
    {
        provideExtraBanks();
        set (param::bLevel, 0.5f);
        set (param::aModSource, aModSource);
        set (param::aExtraPM, 0.3f);
        set (param::bModSource, bModSource);
        set (param::bExtraFM, 0.4f);
        set (param::cBend, 0.3f);
        set (param::dPD, 0.4f);
        set (param::eSync, 1.8f);
        set (param::fAsym, 0.5f);

        for (const int enabled : { param::cEnabled, param::dEnabled, param::eEnabled, param::fEnabled })
            set (enabled, 1.0f);
    }

    // provideWarpedExtras with FM and every extra depth set, as the shared-values tests take it.
    void provideModulatingWarpedExtras (float aModSource, float bModSource)
    {
        provideWarpedExtras (aModSource, bModSource);
        set (param::fm, 0.3f);
        set (param::aExtraFM, 0.2f);
        set (param::bExtraPM, 0.1f);
    }

    // The context of voices on shared values with the kept lanes, and the one that takes every
    // voice's values and lanes afresh.
    std::pair<VoiceMixContext, VoiceMixContext> sharedAndFreshContexts (const OscillatorShape* shapes, dsp::PlainMixLanes* lanes) const
    {
        VoiceMixContext kept = context;
        kept.shapes = shapes;
        kept.lanes = lanes;
        kept.mixValuesShared = true;
        kept.tunesShared = true;
        VoiceMixContext fresh = kept;
        fresh.lanes = nullptr;
        fresh.mixValuesShared = false;
        fresh.tunesShared = false;
        return { kept, fresh };
    }

    std::shared_ptr<kest::Bank> sine = kest::test::makeSineBank();
    std::array<float, kNumParameters> values = kest::test::defaultParameterValues();
    const kest::Bank* extraBanks[4] {};
    float cachedExtraTune[4] { 1.0e9f, 1.0e9f, 1.0e9f, 1.0e9f };
    double extraTuneRatio[4] {};
    VoiceMixContext context;
    Voice voice;
    std::uint32_t noiseState = SynthEngine::kNoiseSeed;
};

TEST_F (VoiceMixTest, FrequenciesFollowPitchBendAndTune)
{
    set (param::aTune, 7.0f);
    set (param::bTune, -12.0f);
    context.pitchBend = 2.0f;
    render();

    EXPECT_NEAR (voice.baseFrequency, dsp::noteFrequency (62.0), 1e-9);
    EXPECT_NEAR (voice.frequencyA, dsp::noteFrequency (69.0), 1e-9);
    EXPECT_NEAR (voice.frequencyB, dsp::noteFrequency (50.0), 1e-9);
    EXPECT_NEAR (voice.phaseA, dsp::noteFrequency (69.0) / kMixRate, 1e-15);

    // Oscillator A alone is a sine at its frequency from phase 0.
    context.pitchBend = 0.0f;
    set (param::aTune, 0.0f);
    voice = kIdleVoice;
    voice.pitch = 60.0;

    for (int n = 0; n < 2000; ++n)
    {
        const double expected = sineAt (n * dsp::noteFrequency (60.0) / kMixRate);
        ASSERT_NEAR (render(), expected, kMixSineTolerance) << n;
    }
}

// "pm" is in cycles of the carrier per unit of modulator output; the modulator's level does
// not matter, since its output is taken before its level.
TEST_F (VoiceMixTest, PhaseModulationInBothDirections)
{
    struct Case
    {
        float route;
        int carrierLevel;
    };

    constexpr Case cases[] { { 0.0f, param::aLevel }, { 1.0f, param::bLevel } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.route);
        values = kest::test::defaultParameterValues();
        context.values = values.data();
        set (param::route, c.route);
        set (param::pm, 1.0f);
        set (param::aLevel, 0.0f);
        set (param::bLevel, 0.0f);
        set (c.carrierLevel, 1.0f);
        set (c.route < 0.5f ? param::aTune : param::bTune, 5.0f);
        voice = kIdleVoice;
        voice.pitch = 48.0;

        const double carrierHz = dsp::noteFrequency (53.0);
        const double modulatorHz = dsp::noteFrequency (48.0);

        for (int n = 0; n < 3000; ++n)
        {
            const double modulator = sineAt (n * modulatorHz / kMixRate);
            const double expected = sineAt (n * carrierHz / kMixRate + modulator);
            ASSERT_NEAR (render(), expected, 1e-4) << n;
        }
    }
}

// B with full bend is a sine read at p^4, whose cycle mean is not 0. The FM term uses the
// mean of the last completed cycle, so the offset detunes A during B's first cycle and no
// more once that cycle is done.
TEST_F (VoiceMixTest, LinearFmDropsTheModulatorsOffsetOneCycleLater)
{
    set (param::bBend, 1.0f);
    set (param::fm, 2.0f);
    voice.pitch = 69.0; // B and A at 440 Hz

    double mean = 0.0;
    constexpr int kSteps = 100000;
    for (int i = 0; i < kSteps; ++i)
        mean += sineAt (std::pow ((i + 0.5) / kSteps, 4.0));
    mean /= kSteps;
    ASSERT_GT (mean, 0.1);

    const double cycleSamples = kMixRate / 440.0;
    const int firstCycle = static_cast<int> (std::ceil (cycleSamples));

    // During the first cycle A's phase moves by (1 + mean * fm) cycles, plus B's
    // oscillating part, which integrates to 0 over the cycle.
    for (int n = 0; n < firstCycle; ++n)
        render();

    EXPECT_NEAR (voice.fmDcMean, mean, 0.01);
    EXPECT_NEAR (voice.phaseA, dsp::wrapOscillatorPhase (firstCycle / cycleSamples * (1.0 + 2.0 * mean)), 0.02);

    // Over the next cycles the offset is gone: A advances one cycle per cycle of B.
    const double phaseBefore = voice.phaseA;
    for (int n = 0; n < 4 * firstCycle; ++n)
        render();

    const double advanced = dsp::wrapOscillatorPhase (voice.phaseA - phaseBefore);
    const double expected = dsp::wrapOscillatorPhase (4.0 * firstCycle / cycleSamples);
    EXPECT_NEAR (std::remainder (advanced - expected, 1.0), 0.0, 0.02);
}

// Ring takes the carrier's level: A with "route" below 0.5, B otherwise.
TEST_F (VoiceMixTest, RingProductIsScaledByTheCarriersLevel)
{
    set (param::ring, 1.0f);
    set (param::bTune, 7.0f);
    set (param::aLevel, 0.6f);

    struct Case
    {
        float route;
        float levelB;
        float expectedScale;
    };

    constexpr Case cases[] { { 0.0f, 0.0f, 0.6f }, { 0.0f, 0.9f, 0.6f }, { 1.0f, 0.25f, 0.25f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "route " << c.route << " bLevel " << c.levelB);
        set (param::route, c.route);
        set (param::bLevel, c.levelB);
        voice = kIdleVoice;
        voice.pitch = 60.0;

        for (int n = 0; n < 1000; ++n)
        {
            const double a = sineAt (n * dsp::noteFrequency (60.0) / kMixRate);
            const double b = sineAt (n * dsp::noteFrequency (67.0) / kMixRate);
            ASSERT_NEAR (render(), a * b * c.expectedScale, kMixSineTolerance) << n;
        }
    }
}

TEST_F (VoiceMixTest, ExtraOscillatorsSoundAndModulateOnlyWhileEnabled)
{
    provideExtraBanks();
    set (param::aLevel, 0.0f);
    set (param::cEnabled, 0.5f);
    set (param::cLevel, 1.0f);
    set (param::cTune, 12.0f);

    for (int n = 0; n < 1000; ++n)
        ASSERT_NEAR (render(), 0.5 * sineAt (n * dsp::noteFrequency (72.0) / kMixRate), kMixSineTolerance) << n;

    // A modulated by E: nothing while E is disabled, whatever the amounts.
    const auto renderA = [this] (float eEnabled, float source)
    {
        values = kest::test::defaultParameterValues();
        set (param::aLevel, 1.0f);
        set (param::eEnabled, eEnabled);
        set (param::eLevel, 0.0f);
        set (param::aModSource, source);
        set (param::aExtraPM, 4.0f);
        set (param::aExtraFM, 8.0f);
        voice = kIdleVoice;
        voice.pitch = 60.0;
        std::vector<float> out;
        for (int n = 0; n < 500; ++n)
            out.push_back (render());
        return out;
    };

    EXPECT_EQ (renderA (0.0f, 3.0f), renderA (0.0f, 0.0f));
    EXPECT_NE (renderA (1.0f, 3.0f), renderA (1.0f, 0.0f));
    // Oscillator E is source 3; with C as source the enabled E does nothing.
    EXPECT_EQ (renderA (1.0f, 1.0f), renderA (1.0f, 0.0f));
}

// The per-sample tune ratio of C to F is a cache: a stale or absent entry and a matching
// one give the same samples.
TEST_F (VoiceMixTest, ExtraTuneCacheNeverChangesTheResult)
{
    provideExtraBanks();
    set (param::dEnabled, 1.0f);
    set (param::dTune, -5.0f);

    std::vector<float> uncached, cached;
    for (int n = 0; n < 300; ++n)
        uncached.push_back (render());

    voice = kIdleVoice;
    voice.pitch = 60.0;
    cachedExtraTune[1] = -5.0f;
    extraTuneRatio[1] = dsp::semitoneRatio (-5.0);
    for (int n = 0; n < 300; ++n)
        cached.push_back (render());

    EXPECT_EQ (cached, uncached);
}

TEST_F (VoiceMixTest, SubSineFollowsThePlayedPitchNotTheTune)
{
    set (param::aLevel, 0.0f);
    set (param::aTune, 12.0f);
    set (param::sub, 0.5f);
    context.pitchBend = -12.0f; // the sub follows bend

    for (int n = 0; n < 2000; ++n)
        ASSERT_NEAR (render(), 0.5 * sineAt (n * 0.5 * dsp::noteFrequency (48.0) / kMixRate), 1e-6) << n;
}

// One generator serves every voice of the engine, stepped once per voice and sample.
TEST_F (VoiceMixTest, NoiseDiffersBetweenVoicesOfOneSample)
{
    set (param::aLevel, 0.0f);
    set (param::noise, 1.0f);
    Voice other;
    other.pitch = 64.0;
    std::uint32_t expectedState = SynthEngine::kNoiseSeed;

    for (int n = 0; n < 1000; ++n)
    {
        const float first = render();
        const float second = renderVoiceMix (other, context, noiseState);
        ASSERT_NE (first, second) << n;
        ASSERT_EQ (first, dsp::nextBipolarRandom (expectedState)) << n;
        ASSERT_EQ (second, dsp::nextBipolarRandom (expectedState)) << n;
    }
}
// Voices rendered side by side under one context, and copies of them rendered one at a time,
// each on its own values under the single-voice context. Their mixes must agree bit for bit.
struct TogetherAndAloneVoices
{
    TogetherAndAloneVoices (int count, double firstPitch, double pitchStep)
        : together (static_cast<size_t> (count), kIdleVoice)
    {
        for (size_t v = 0; v < together.size(); ++v)
            together[v].pitch = firstPitch + pitchStep * static_cast<double> (v);

        alone = together;
    }

    void transpose (size_t v, double semitones)
    {
        together[v].pitch += semitones;
        alone[v].pitch += semitones;
    }

    ::testing::AssertionResult mixesAgree (const float* const* parameters, const VoiceMixContext& togetherContext,
                                           const VoiceMixContext& aloneContext, int sample)
    {
        const int count = static_cast<int> (together.size());
        Voice* voices[kMaxVoicesPerMix];
        const float bends[kMaxVoicesPerMix] {};
        float mixed[kMaxVoicesPerMix];

        for (int v = 0; v < count; ++v)
            voices[v] = &together[static_cast<size_t> (v)];

        renderVoiceMixes (voices, parameters, bends, count, togetherContext, togetherNoise, mixed);

        for (int v = 0; v < count; ++v)
        {
            VoiceMixContext own = aloneContext;
            own.values = parameters[v];
            own.pitchBend = 0.0f;
            const float single = renderVoiceMix (alone[static_cast<size_t> (v)], own, aloneNoise);

            if (std::not_equal_to<float>{}(single, mixed[v]))
                return ::testing::AssertionFailure() << "voice " << v << ", sample " << sample << ": alone " << single
                                                     << ", together " << mixed[v];
        }

        return ::testing::AssertionSuccess();
    }

    std::vector<Voice> together;
    std::vector<Voice> alone;
    std::uint32_t togetherNoise = SynthEngine::kNoiseSeed;
    std::uint32_t aloneNoise = SynthEngine::kNoiseSeed;
};

// Voices side by side get, bit for bit, what each gets alone: their warps (each its own,
// with the bend's power and the distortion's sine taken in vector lanes), extra oscillators
// and noise do not leak between lanes, whatever the instruction set.
TEST_F (VoiceMixTest, VoicesRenderedSideBySideEachGetWhatTheyGetAlone)
{
    provideExtraBanks();
    set (param::noise, 0.1f);
    set (param::bLevel, 0.5f);
    set (param::pm, 0.7f);
    set (param::cEnabled, 1.0f);
    set (param::aModSource, 1.0f);
    set (param::aExtraFM, 0.4f);

    // Five voices: plain, bent, distorted, all warps with B modulating A, and C warped.
    constexpr int kVoices = 5;
    std::array<std::array<float, kNumParameters>, kVoices> voiceValues;
    for (auto& v : voiceValues)
        v = values;
    voiceValues[1][param::aBend] = 0.6f;
    voiceValues[2][param::bPD] = -0.7f;
    voiceValues[3][param::aBend] = -0.4f;
    voiceValues[3][param::aPD] = 0.5f;
    voiceValues[3][param::aAsym] = 0.3f;
    voiceValues[3][param::aSync] = 2.5f;
    voiceValues[3][param::route] = 0.0f;
    voiceValues[4][param::cBend] = 0.8f;
    voiceValues[4][param::cPD] = 0.4f;

    for (const auto instructionSet : { dsp::InstructionSet::sse2, dsp::widestInstructionSet() })
    {
        dsp::useInstructionSet (instructionSet);
        TogetherAndAloneVoices sets (kVoices, 48.0, 3.0);
        const float* parameters[kVoices];

        for (int v = 0; v < kVoices; ++v)
            parameters[v] = voiceValues[static_cast<size_t> (v)].data();

        for (int n = 0; n < 2000; ++n)
            ASSERT_TRUE (sets.mixesAgree (parameters, context, context, n));
    }

    dsp::useInstructionSet (dsp::widestInstructionSet());
}

// Two equal sets of voices on their own values, each rendered under its own context: the kept
// set's holds what the render keeps or shares (the engine's lanes, the render's shapes), the
// fresh set's takes everything afresh. Their mixes must agree bit for bit.
template <std::size_t kVoices>
struct KeptAndFreshVoices
{
    explicit KeptAndFreshVoices (const std::array<float, kNumParameters>& values)
    {
        voiceValues.fill (values);

        for (size_t v = 0; v < kVoices; ++v)
        {
            kept[v] = kIdleVoice;
            kept[v].pitch = 45.0 + 4.0 * static_cast<double> (v);
            fresh[v] = kept[v];
        }
    }

    void transpose (size_t v, double semitones)
    {
        kept[v].pitch += semitones;
        fresh[v].pitch += semitones;
    }

    // Renders the voices order names first to count in both sets.
    ::testing::AssertionResult mixesAgree (const int* order, int count, const VoiceMixContext& keptContext,
                                           const VoiceMixContext& freshContext, int sample)
    {
        Voice* keptVoices[kVoices];
        Voice* freshVoices[kVoices];
        const float* parameters[kVoices];
        float bends[kVoices];

        for (int v = 0; v < count; ++v)
        {
            const auto k = static_cast<size_t> (order[v]);
            keptVoices[v] = &kept[k];
            freshVoices[v] = &fresh[k];
            parameters[v] = voiceValues[k].data();
            bends[v] = pitchBends[k];
        }

        // Room for a full mix: the compiler cannot see that count stays below it.
        float keptMixes[kMaxVoicesPerMix];
        float freshMixes[kMaxVoicesPerMix];
        renderVoiceMixes (keptVoices, parameters, bends, count, keptContext, keptNoise, keptMixes);
        renderVoiceMixes (freshVoices, parameters, bends, count, freshContext, freshNoise, freshMixes);

        for (int v = 0; v < count; ++v)
            if (std::not_equal_to<float>{}(keptMixes[v], freshMixes[v]))
                return ::testing::AssertionFailure() << "voice " << order[v] << ", sample " << sample << ": kept "
                                                     << keptMixes[v] << ", fresh " << freshMixes[v];

        return ::testing::AssertionSuccess();
    }

    std::unique_ptr<dsp::PlainMixLanes> lanes = std::make_unique<dsp::PlainMixLanes>();
    std::array<std::array<float, kNumParameters>, kVoices> voiceValues;
    std::array<Voice, kVoices> kept;
    std::array<Voice, kVoices> fresh;
    std::array<float, kVoices> pitchBends {};
    std::uint32_t keptNoise = SynthEngine::kNoiseSeed;
    std::uint32_t freshNoise = SynthEngine::kNoiseSeed;
};

// The end of the mix (phases with FM and extra FM, the modulator's cycle mean, sub, ring, noise)
// gives voices rendered together, in whole groups of four or not, exactly what it gives each
// alone, in either direction of the A/B interaction, whatever the instruction set. FM, ring and
// sub differ from voice to voice, strong FM drives the carrier's phase backwards, and in the
// last case the voices' directions differ.
TEST_F (VoiceMixTest, VoicesEndingTheirMixesTogetherGetWhatTheyGetAlone)
{
    provideExtraBanks();
    set (param::cEnabled, 1.0f);
    set (param::dEnabled, 1.0f);
    set (param::dTune, 7.0f);
    set (param::bLevel, 0.6f);
    set (param::pm, 0.3f);

    struct Case
    {
        const char* name;
        int voices;
        float route;     // of the even voices; the odd ones take oddRoute
        float oddRoute;
        float fm;
        float ring;
        float sub;
        float noise;
        float extraFm;   // of A from C and of B from D
    };

    constexpr Case cases[] {
        { "B modulates A, every term", 8, 0.0f, 0.0f, 2.5f, 0.4f, 0.6f, 0.2f, 0.3f },
        { "A modulates B, a group and a part", 5, 1.0f, 1.0f, 0.7f, 0.3f, 0.5f, 0.1f, 0.4f },
        { "three voices, no FM, ring, sub or noise", 3, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f },
        { "directions differing", 6, 0.0f, 1.0f, 1.5f, 0.2f, 0.4f, 0.3f, 0.2f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);

        for (const auto instructionSet : kest::test::runnableInstructionSets())
        {
            SCOPED_TRACE (kest::test::instructionSetName (instructionSet));
            const kest::test::ScopedInstructionSet scoped (instructionSet);

            std::vector<std::array<float, kNumParameters>> voiceValues (static_cast<size_t> (c.voices), values);
            TogetherAndAloneVoices sets (c.voices, 60.0, 4.0);
            const float* parameters[kMaxVoicesPerMix];

            for (int v = 0; v < c.voices; ++v)
            {
                auto& own = voiceValues[static_cast<size_t> (v)];
                own[param::route] = v % 2 == 0 ? c.route : c.oddRoute;
                own[param::fm] = v % 3 == 0 ? 0.0f : c.fm;
                own[param::ring] = v % 4 == 1 ? 0.0f : c.ring;
                own[param::sub] = v % 2 == 1 ? 0.0f : c.sub;
                own[param::noise] = c.noise;
                own[param::aModSource] = 1.0f;
                own[param::aExtraFM] = c.extraFm;
                own[param::bModSource] = 2.0f;
                own[param::bExtraFM] = c.extraFm;
                parameters[v] = own.data();
            }

            for (int n = 0; n < 3000; ++n)
                ASSERT_TRUE (sets.mixesAgree (parameters, context, context, n));

            for (int v = 0; v < c.voices; ++v)
            {
                const Voice& t = sets.together[static_cast<size_t> (v)];
                const Voice& a = sets.alone[static_cast<size_t> (v)];
                EXPECT_EQ (t.phaseA, a.phaseA) << "voice " << v;
                EXPECT_EQ (t.phaseB, a.phaseB) << "voice " << v;
                EXPECT_EQ (t.subPhase, a.subPhase) << "voice " << v;
                EXPECT_EQ (t.fmDcSum, a.fmDcSum) << "voice " << v;
                EXPECT_EQ (t.fmDcCount, a.fmDcCount) << "voice " << v;
                EXPECT_EQ (t.fmDcMean, a.fmDcMean) << "voice " << v;
            }
        }
    }
}

// Voices that each build their own shapes of A and B read them from their values; bit for bit
// they get what they get while only one of the two is their own and the other is the render's,
// whatever the instruction set. The voices differ in the one oscillator that is their own: one
// lane left unwarped, some lanes bent and others not, some distorted and others not, in either
// direction of the A/B interaction and with the scan and sync moving from sample to sample.
TEST_F (VoiceMixTest, VoicesBuildingTheirOwnShapesGetWhatTheRenderedShapesGive)
{
    provideExtraBanks();
    set (param::bLevel, 0.5f);
    set (param::pm, 0.7f);
    set (param::cEnabled, 1.0f);
    set (param::aModSource, 1.0f);
    set (param::aExtraPM, 0.3f);
    set (param::bModSource, 1.0f);
    set (param::bExtraPM, 0.2f);

    constexpr int kVoices = 5;
    constexpr int kOscA = 0;
    constexpr int kOscB = 1;

    struct Case
    {
        int own;         // the oscillator whose shape each voice builds for itself
        float route;
        bool oneUnwarped; // voice 0's own oscillator has no warp
        bool oneTurned;   // voice 4 takes the other direction
    };

    for (const auto& [own, route, oneUnwarped, oneTurned] : { Case { kOscA, 0.0f, false, false }, Case { kOscA, 1.0f, false, false },
                                                              Case { kOscB, 0.0f, false, false }, Case { kOscB, 1.0f, true, false },
                                                              Case { kOscA, 0.0f, false, true } })
    for (const auto instructionSet : { dsp::InstructionSet::sse2, dsp::widestInstructionSet() })
    {
        SCOPED_TRACE (::testing::Message() << "own " << own << ", route " << route << ", one unwarped " << oneUnwarped << ", one turned "
                                           << oneTurned << ", instruction set " << static_cast<int> (instructionSet));
        dsp::useInstructionSet (instructionSet);
        set (param::route, route);

        // The other oscillator, the render's, plays all four warps.
        const int other = 1 - own;
        const auto& ownRow = oscillatorParameters[static_cast<size_t> (own)];
        const auto& otherRow = oscillatorParameters[static_cast<size_t> (other)];
        set (ownRow.bend, 0.0f);
        set (ownRow.asymmetry, 0.0f);
        set (ownRow.sync, 1.0f);
        set (ownRow.phaseDistortion, 0.0f);
        set (ownRow.fold, 0.0f);
        set (otherRow.bend, -0.3f);
        set (otherRow.asymmetry, 0.2f);
        set (otherRow.sync, 1.7f);
        set (otherRow.phaseDistortion, 0.4f);
        set (otherRow.fold, 0.5f);

        KeptAndFreshVoices<kVoices> sets (values);
        const auto setOwn = [&] (int v, int parameter, float value) { sets.voiceValues[static_cast<size_t> (v)][static_cast<size_t> (parameter)] = value; };

        // Voice 0 warps by sync alone (or not at all), 1 bends, 2 distorts, 3 does all four,
        // 4 bends and distorts.
        setOwn (0, ownRow.sync, oneUnwarped ? 1.0f : 2.5f);
        setOwn (1, ownRow.bend, 0.6f);
        setOwn (2, ownRow.phaseDistortion, -0.7f);
        setOwn (3, ownRow.bend, -0.4f);
        setOwn (3, ownRow.phaseDistortion, 0.5f);
        setOwn (3, ownRow.asymmetry, 0.3f);
        setOwn (3, ownRow.sync, 3.5f);
        setOwn (4, ownRow.bend, 0.2f);
        setOwn (4, ownRow.phaseDistortion, 0.3f);
        setOwn (4, ownRow.fold, 2.0f);
        setOwn (4, param::route, oneTurned ? 1.0f - route : route);

        MixTestShapes taken (values.data());
        auto& shapes = taken.shapes;

        VoiceMixContext halfContext = context;
        halfContext.shapes = shapes;
        halfContext.routedShapes = 1u << own;
        VoiceMixContext ownContext = context;
        ownContext.shapes = nullptr;

        constexpr int kOrder[kVoices] { 0, 1, 2, 3, 4 };

        for (int n = 0; n < 2000; ++n)
        {
            for (int v = 0; v < kVoices; ++v)
            {
                const float moving = static_cast<float> ((n + 97 * v) % 200) / 200.0f;
                setOwn (v, ownRow.scan, moving);

                if (v == 3)
                    setOwn (v, ownRow.sync, 1.5f + 4.0f * moving);
            }

            ASSERT_TRUE (sets.mixesAgree (kOrder, kVoices, halfContext, ownContext, n));
        }
    }

    dsp::useInstructionSet (dsp::widestInstructionSet());
}
} // namespace

// Voices that all play one set of values, with A and B unwarped, take their whole mix one
// voice after another, and from the second internal sample of an output sample on a voice
// that is not gliding reads with the plans it already holds; given the engine's lanes, they
// take it side by side in SIMD lanes on either instruction set. Bit for bit they get what the
// staged mix gives the same voices playing copies of those values, in either direction of the
// A/B interaction, while one voice glides, the bends differ, the voices' band-limit levels
// blend differently, the first voice stops in the middle of an output sample, one voice jumps
// to another pitch and another starts a new note while the values stand.
TEST_F (VoiceMixTest, VoicesSharingTheirValuesGetWhatTheStagedMixGives)
{
    set (param::sub, 0.3f);
    set (param::bLevel, 0.5f);
    set (param::pm, 0.7f);
    set (param::ring, 0.4f);
    set (param::aFold, 1.5f);
    set (param::bTune, 7.0f);
    set (param::bScan, 0.4f);

    constexpr int kVoices = 6;
    constexpr int kOutputSamples = 500;
    constexpr int kStopSample = kOutputSamples * SynthEngine::kOversampling * 3 / 5 + 1; // settled, after the glide
    constexpr int kFewSample = kOutputSamples * SynthEngine::kOversampling * 4 / 5 + 2;  // settled: two voices go on
    constexpr int kJumpSample = kOutputSamples; // the first internal sample of an output sample
    constexpr int kNewNoteSample = kOutputSamples * 3;

    struct Mode
    {
        bool lanes;
        dsp::InstructionSet instructionSet;
    };

    const Mode modes[] { { false, dsp::widestInstructionSet() }, { true, dsp::InstructionSet::sse2 }, { true, dsp::widestInstructionSet() } };

    struct Sound
    {
        float route;
        float fm;
        float noise;
    };

    // Both directions, with and without FM and noise; the first or the last voice falls silent
    // on a settled internal sample, after the lanes took the output sample's later ones with it,
    // and later all but two fall silent.
    for (const auto& [route, fm, noise] : { Sound { 0.0f, 0.9f, 0.1f }, Sound { 1.0f, 0.9f, 0.1f }, Sound { 0.0f, 0.0f, 0.1f },
                                            Sound { 1.0f, 0.0f, 0.1f }, Sound { 1.0f, 0.0f, 0.0f } })
    for (const bool lastStops : { false, true })
    for (const auto& mode : modes)
    {
        SCOPED_TRACE (::testing::Message() << "route " << route << ", fm " << fm << ", noise " << noise << ", last stops " << lastStops
                                           << ", lanes " << mode.lanes << ", instruction set " << static_cast<int> (mode.instructionSet));
        set (param::route, route);
        set (param::fm, fm);
        set (param::noise, noise);
        dsp::useInstructionSet (mode.instructionSet);

        MixTestShapes taken (values.data());
        auto& shapes = taken.shapes;

        context.shapes = shapes;
        context.routedShapes = 0;

        auto lanes = std::make_unique<dsp::PlainMixLanes>();
        VoiceMixContext sharedContext = context;
        sharedContext.lanes = mode.lanes ? lanes.get() : nullptr;
        sharedContext.standing = true;

        std::array<std::array<float, kNumParameters>, kVoices> copies;
        copies.fill (values);

        std::array<Voice, kVoices> shared;
        std::array<Voice, kVoices> staged;

        // From below the first band-limit level, where a read takes one level, to where it
        // blends two.
        for (int v = 0; v < kVoices; ++v)
        {
            auto& voiceRecord = shared[static_cast<size_t> (v)];
            voiceRecord = kIdleVoice;
            voiceRecord.pitch = 40.0 + 5.0 * v;
            voiceRecord.note = 40 + 5 * v;
            staged[static_cast<size_t> (v)] = voiceRecord;
        }

        // Voice 2 glides up an octave, ending on the second internal sample of an output sample.
        shared[2].glideSamplesLeft = 1002;
        shared[2].glideStep = 12.0 / 1002.0;
        shared[2].note = 62;
        staged[2] = shared[2];

        std::uint32_t sharedNoise = SynthEngine::kNoiseSeed;
        std::uint32_t stagedNoise = SynthEngine::kNoiseSeed;
        const float bends[kVoices] { 0.0f, 0.5f, -1.0f, 0.0f, 2.0f, 0.25f };

        for (int n = 0; n < kOutputSamples * SynthEngine::kOversampling; ++n)
        {
            // Voice 4 jumps a fifth, as a legato note without glide does; voice 5's record
            // is taken by a new note at its pitch, whose phases start again.
            if (n == kJumpSample)
            {
                shared[4].pitch += 7.0;
                staged[4].pitch += 7.0;
            }

            if (n == kNewNoteSample)
            {
                Voice fresh = kIdleVoice;
                fresh.pitch = shared[5].pitch;
                fresh.note = shared[5].note;
                fresh.age = shared[5].age + 1;
                shared[5] = fresh;
                staged[5] = fresh;
            }

            const bool stopped = n >= kStopSample;
            const int first = stopped && ! lastStops ? 1 : 0;
            const int count = n >= kFewSample ? 2 : stopped ? kVoices - 1 : kVoices;
            Voice* sharedVoices[kVoices];
            Voice* stagedVoices[kVoices];
            const float* sharedValues[kVoices];
            const float* stagedValues[kVoices];

            for (int v = 0; v < count; ++v)
            {
                sharedVoices[v] = &shared[static_cast<size_t> (first + v)];
                stagedVoices[v] = &staged[static_cast<size_t> (first + v)];
                sharedValues[v] = values.data();
                stagedValues[v] = copies[static_cast<size_t> (first + v)].data();
            }

            float sharedMixes[kVoices];
            float stagedMixes[kVoices];
            sharedContext.settled = n % SynthEngine::kOversampling != 0;
            sharedContext.settledAfter = SynthEngine::kOversampling - 1 - n % SynthEngine::kOversampling;
            renderVoiceMixes (sharedVoices, sharedValues, bends + first, count, sharedContext, sharedNoise, sharedMixes);
            context.settled = false;
            renderVoiceMixes (stagedVoices, stagedValues, bends + first, count, context, stagedNoise, stagedMixes);

            for (int v = 0; v < count; ++v)
                ASSERT_EQ (sharedMixes[v], stagedMixes[v]) << "voice " << first + v << ", internal sample " << n;

            ASSERT_EQ (sharedNoise, stagedNoise);
        }

        EXPECT_EQ (shared[2].pitch, 62.0);
        EXPECT_EQ (shared[3].phaseA, staged[3].phaseA);
        EXPECT_EQ (shared[3].fmDcMean, staged[3].fmDcMean);
    }

    dsp::useInstructionSet (dsp::widestInstructionSet());
}

// The engine keeps the extra oscillators' warped lanes between calls; a voice's four warped
// oscillators with the render's shapes keep one group of them. Bit for bit the voices get what
// lanes filled afresh for every call give, while a shared shape changes, a voice jumps to
// another pitch, the voices thin out, and one voice's oscillator E switches off and on again
// (its lanes taken meanwhile in the order the oscillators come).
TEST_F (VoiceMixTest, ExtraOscillatorLanesKeptBetweenCallsGiveWhatFreshOnesGive)
{
    provideExtraBanks();
    set (param::bLevel, 0.5f);
    set (param::aBend, 0.3f);
    set (param::aModSource, 3.0f);
    set (param::aExtraPM, 0.2f);
    set (param::bModSource, 2.0f);
    set (param::bExtraFM, 0.5f);

    // Every extra oscillator on and warped, each a little differently.
    struct Setting
    {
        int parameter;
        float value;
    };

    constexpr Setting warps[] {
        { param::cEnabled, 1.0f }, { param::cBend, 0.4f },  { param::cPD, -0.3f }, { param::cSync, 2.5f },
        { param::dEnabled, 1.0f }, { param::dBend, -0.2f }, { param::dPD, 0.5f },  { param::dAsym, 0.6f },
        { param::eEnabled, 1.0f }, { param::eBend, 0.1f },  { param::eSync, 3.0f },
        { param::fEnabled, 1.0f }, { param::fPD, -0.6f },   { param::fFold, 0.6f },
    };

    for (const auto& warp : warps)
        set (warp.parameter, warp.value);

    set (param::cLevel, 0.7f);
    set (param::eTune, 7.0f);

    constexpr int kVoices = 5;
    constexpr int kSamples = 3000;
    constexpr int kShapeSample = 700;
    constexpr int kJumpSample = 1100;
    constexpr int kOffSample = 1500;
    constexpr int kOnSample = 1900;
    constexpr int kFewSample = 2400;

    for (const auto instructionSet : { dsp::InstructionSet::sse2, dsp::widestInstructionSet() })
    {
        SCOPED_TRACE (::testing::Message() << "instruction set " << static_cast<int> (instructionSet));
        dsp::useInstructionSet (instructionSet);

        KeptAndFreshVoices<kVoices> sets (values);
        auto& voiceValues = sets.voiceValues;

        MixTestShapes taken (values.data());
        auto& shapes = taken.shapes;
        constexpr int order[kVoices] { 0, 1, 2, 3, 4 };

        for (int n = 0; n < kSamples; ++n)
        {
            if (n == kShapeSample)
                for (auto& v : voiceValues)
                    v[param::dBend] = -0.7f;

            if (n == kJumpSample)
                sets.transpose (1, 5.0);

            if (n == kOffSample || n == kOnSample)
                voiceValues[2][param::eEnabled] = n == kOffSample ? 0.0f : 1.0f;

            taken.retakeAll (voiceValues[0].data());

            VoiceMixContext keptContext = context;
            keptContext.shapes = shapes;
            keptContext.lanes = sets.lanes.get();
            VoiceMixContext freshContext = keptContext;
            freshContext.lanes = nullptr;

            const int count = n >= kFewSample ? 3 : kVoices;
            ASSERT_TRUE (sets.mixesAgree (order, count, keptContext, freshContext, n));
        }

        for (int v = 0; v < kVoices; ++v)
            for (int k = 0; k < Voice::kExtraOscillators; ++k)
            {
                EXPECT_EQ (sets.kept[static_cast<size_t> (v)].extraPhases[k], sets.fresh[static_cast<size_t> (v)].extraPhases[k]);
                EXPECT_EQ (sets.kept[static_cast<size_t> (v)].extraDcMean[k], sets.fresh[static_cast<size_t> (v)].extraDcMean[k]);
            }
    }

    dsp::useInstructionSet (dsp::widestInstructionSet());
}

// While every voice shapes A and B for itself, the engine keeps their warped lanes between
// calls, with the bend exponents and read plans the voices' inputs gave. Bit for bit the voices
// get what lanes filled afresh for every call give, while the bends, scans and syncs move at
// different paces, a voice jumps to another pitch, two voices trade places, the voices thin
// out and come back, the A/B interaction turns round and B's bank changes.
TEST_F (VoiceMixTest, OwnShapeLanesKeptBetweenCallsGiveWhatFreshOnesGive)
{
    const auto frames = makeDefaultBank();
    context.bankA = frames.get();
    context.bankB = frames.get();
    context.shapes = nullptr;
    set (param::bLevel, 0.5f);
    set (param::pm, 0.6f);
    set (param::fm, 0.2f);
    set (param::aPD, 0.3f);
    set (param::aAsym, 0.2f);
    set (param::bSync, 1.7f);
    set (param::bPD, -0.4f);

    constexpr int kVoices = 5;
    constexpr int kSamples = 2400;
    constexpr int kJumpSample = 500;
    constexpr int kTradeSample = 800;
    constexpr int kFewSample = 1100;
    constexpr int kAllSample = 1400;
    constexpr int kTurnSample = 1700;
    constexpr int kBankSample = 2000;

    for (const auto instructionSet : kest::test::runnableInstructionSets())
    {
        SCOPED_TRACE (kest::test::instructionSetName (instructionSet));
        const kest::test::ScopedInstructionSet scopedSet (instructionSet);

        KeptAndFreshVoices<kVoices> sets (values);
        auto& voiceValues = sets.voiceValues;

        VoiceMixContext keptContext = context;
        keptContext.lanes = sets.lanes.get();
        VoiceMixContext freshContext = context;
        int order[kVoices] { 0, 1, 2, 3, 4 };

        for (int n = 0; n < kSamples; ++n)
        {
            // A's bend moves every sample for voice 0, every fourth for the others, and never
            // leaves voice 4 bent; A's scan and voice 2's sync move now and then. B's inputs
            // stand but voice 1's scan, so that its lanes keep what they hold as voices leave.
            for (int v = 0; v < kVoices; ++v)
            {
                auto& own = voiceValues[static_cast<size_t> (v)];
                const int pace = v == 0 ? 1 : 4;
                own[param::aBend] = v == 4 ? 0.0f : 0.5f * static_cast<float> ((n / pace + 31 * v) % 50) / 50.0f - 0.2f;
                own[param::bBend] = 0.1f + 0.05f * static_cast<float> (v);
                own[param::aScan] = static_cast<float> ((n / 8 + 13 * v) % 40) / 40.0f;
                own[param::bScan] = v == 1 ? static_cast<float> ((n / 64) % 5) / 5.0f : 0.2f * static_cast<float> (v);
                own[param::aSync] = v == 2 ? 1.0f + static_cast<float> ((n / 16) % 30) / 10.0f : 2.3f;
            }

            if (n == kJumpSample)
                sets.transpose (1, 7.0);

            if (n == kTradeSample)
                std::swap (order[0], order[3]);

            if (n == kTurnSample)
                for (auto& own : voiceValues)
                    own[param::route] = 1.0f;

            if (n == kBankSample)
            {
                keptContext.bankB = sine.get();
                freshContext.bankB = sine.get();
            }

            const int count = n >= kFewSample && n < kAllSample ? 3 : kVoices;
            ASSERT_TRUE (sets.mixesAgree (order, count, keptContext, freshContext, n));
        }
    }
}

// A full mix of voices that all build their own warped shapes of A and B, in the engine's kept
// lanes, gets bit for bit what each voice gets alone, in either direction of the A/B
// interaction, whatever the instruction set. The bends and scans move at each voice's pace and
// one voice jumps in pitch; in the second case one voice of the second group of four does not
// bend its modulator, another does not distort its carrier and a third shifts neither.
TEST_F (VoiceMixTest, AFullMixOfVoicesBuildingTheirOwnShapesGetsWhatEachGetsAlone)
{
    const auto frames = makeDefaultBank();
    context.bankA = frames.get();
    context.bankB = frames.get();
    context.shapes = nullptr;
    set (param::bLevel, 0.5f);
    set (param::pm, 0.6f);
    set (param::aExtraPM, 0.2f);
    set (param::aAsym, 0.2f);
    set (param::aSync, 2.3f);
    set (param::aPD, 0.4f);
    set (param::bSync, 1.7f);
    set (param::bPD, -0.3f);

    constexpr int kVoices = kMaxVoicesPerMix;
    constexpr int kSamples = 1500;
    constexpr int kJumpSample = 700;

    struct Case
    {
        const char* name;
        float route;
        bool lanesDiffer;
    };

    constexpr Case cases[] { { "B modulates A, every lane alike", 0.0f, false }, { "A modulates B, some lanes differing", 1.0f, true } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);

        for (const auto instructionSet : kest::test::runnableInstructionSets())
        {
            SCOPED_TRACE (kest::test::instructionSetName (instructionSet));
            const kest::test::ScopedInstructionSet scoped (instructionSet);

            const int modulatorBend = c.route > 0.5f ? param::aBend : param::bBend;
            const int carrierDistortion = c.route > 0.5f ? param::bPD : param::aPD;
            const int carrierAsymmetry = c.route > 0.5f ? param::bAsym : param::aAsym;
            const int carrierSync = c.route > 0.5f ? param::bSync : param::aSync;
            std::vector<std::array<float, kNumParameters>> voiceValues (kVoices, values);
            TogetherAndAloneVoices sets (kVoices, 45.0, 4.0);

            for (auto& own : voiceValues)
                own[param::route] = c.route;

            auto lanes = std::make_unique<dsp::PlainMixLanes>();
            VoiceMixContext togetherContext = context;
            togetherContext.lanes = lanes.get();

            for (int n = 0; n < kSamples; ++n)
            {
                const float* parameters[kVoices];

                for (int v = 0; v < kVoices; ++v)
                {
                    auto& own = voiceValues[static_cast<size_t> (v)];
                    const int pace = 1 + v % 3;
                    own[param::aBend] = 0.5f * static_cast<float> ((n / pace + 17 * v) % 40) / 40.0f - 0.2f;
                    own[param::bBend] = v % 4 == 0 ? -0.1f : 0.4f * static_cast<float> ((n / (pace + 1) + 11 * v) % 30) / 30.0f + 0.05f;
                    own[param::aScan] = static_cast<float> ((n / 2 + 13 * v) % 40) / 40.0f;
                    own[param::bScan] = static_cast<float> ((n / 32 + 7 * v) % 5) / 5.0f;

                    if (c.lanesDiffer && v == 5)
                        own[static_cast<size_t> (modulatorBend)] = 0.0f;

                    if (c.lanesDiffer && v == 6)
                        own[static_cast<size_t> (carrierDistortion)] = 0.0f;

                    if (c.lanesDiffer && v == 7)
                    {
                        own[static_cast<size_t> (carrierAsymmetry)] = 0.0f;
                        own[static_cast<size_t> (carrierSync)] = 1.0f;
                    }

                    parameters[v] = own.data();
                }

                if (n == kJumpSample)
                    sets.transpose (3, 7.0);

                ASSERT_TRUE (sets.mixesAgree (parameters, togetherContext, context, n));
            }

            for (int v = 0; v < kVoices; ++v)
            {
                EXPECT_EQ (sets.together[static_cast<size_t> (v)].phaseA, sets.alone[static_cast<size_t> (v)].phaseA) << "voice " << v;
                EXPECT_EQ (sets.together[static_cast<size_t> (v)].phaseB, sets.alone[static_cast<size_t> (v)].phaseB) << "voice " << v;
            }
        }
    }
}

// A full mix of voices building their own warped shapes wraps each carrier's phase as a voice
// alone wraps it, bit for bit, in either direction of the A/B interaction and whatever the
// instruction set: with no PM every carrier reads its voice's phase, placed on the edges of the
// range a phase leaves the cycle by (-1, 2 and a sum just below 0 that one cycle more rounds up
// to 1, and the sums either side of the highest that does not: -2^-54 ties to the even 1), at
// -0 and past the range either way or NaN, alone among phases on the edges.
TEST_F (VoiceMixTest, AFullMixsCarrierPhasesOnTheCyclesEdgesWrapAsEachVoiceAloneWrapsThem)
{
    const auto frames = makeDefaultBank();
    context.bankA = frames.get();
    context.bankB = frames.get();
    context.shapes = nullptr;
    set (param::bLevel, 0.5f);
    set (param::aSync, 2.3f);
    set (param::aPD, 0.4f);
    set (param::bBend, 0.3f);
    set (param::bPD, -0.3f);
    set (param::pm, 0.0f);

    constexpr int kVoices = kMaxVoicesPerMix;
    const double belowMinusOne = std::nextafter (-1.0, -2.0);
    const double aboveMinusOne = std::nextafter (-1.0, 0.0);
    const double belowOne = std::nextafter (1.0, 0.0);
    const double belowTwo = std::nextafter (2.0, 0.0);
    constexpr double kRoundsUpToOne = -1.0e-20;
    constexpr double kLowestRoundingUpToOne = -0x1p-54;
    const double belowLowestRoundingUpToOne = std::nextafter (kLowestRoundingUpToOne, -1.0);
    const double nan = std::numeric_limits<double>::quiet_NaN();

    struct Case
    {
        const char* name;
        std::array<double, kVoices> phases;
    };

    const Case cases[] {
        { "every phase on an edge inside the range", { -1.0, aboveMinusOne, kRoundsUpToOne, -0.0, 0.0, belowOne, 1.0, belowTwo } },
        { "one at 2", { -1.0, aboveMinusOne, kRoundsUpToOne, -0.0, 2.0, belowOne, 1.0, belowTwo } },
        { "one below -1", { belowMinusOne, aboveMinusOne, kRoundsUpToOne, -0.0, 0.5, belowOne, 1.0, belowTwo } },
        { "one NaN", { -1.0, aboveMinusOne, kRoundsUpToOne, -0.0, 0.5, belowOne, 1.0, -nan } },
        { "far outside either way", { 7.25, -3.5, kRoundsUpToOne, -0.0, 0.5, belowOne, -2.75, belowTwo } },
        { "either side of the lowest sum that rounds up to 1",
          { kLowestRoundingUpToOne, belowLowestRoundingUpToOne, -0x1p-53, -0.0, 0.0, belowOne, kLowestRoundingUpToOne, belowLowestRoundingUpToOne } },
    };

    for (const float route : { 0.0f, 1.0f })
    for (const auto& c : cases)
    for (const auto instructionSet : kest::test::runnableInstructionSets())
    {
        SCOPED_TRACE (::testing::Message() << c.name << ", route " << route << ", " << kest::test::instructionSetName (instructionSet));
        const kest::test::ScopedInstructionSet scoped (instructionSet);
        set (param::route, route);
        TogetherAndAloneVoices sets (kVoices, 45.0, 4.0);

        for (int v = 0; v < kVoices; ++v)
        {
            for (auto* voices : { &sets.together, &sets.alone })
            {
                Voice& placed = (*voices)[static_cast<size_t> (v)];
                (route > 0.5f ? placed.phaseB : placed.phaseA) = c.phases[static_cast<size_t> (v)];
            }
        }

        const float* parameters[kVoices];

        for (auto& p : parameters)
            p = values.data();

        auto lanes = std::make_unique<dsp::PlainMixLanes>();
        VoiceMixContext togetherContext = context;
        togetherContext.lanes = lanes.get();
        EXPECT_TRUE (sets.mixesAgree (parameters, togetherContext, context, 0));
    }
}

// Each voice's own extra oscillator values and sub level, moving at their own paces: bit for
// bit, voices side by side in the engine's kept lanes get what each gets alone in lanes filled
// afresh. One voice's C tune steps now and then and another's F tune often, so their groups
// refill while the others' stand; a third voice's D enabled value and E level move every
// sample; the subs sound for none, some or all of the voices in turn; no extra oscillator
// feeds one voice's A, nor now and then another's B; E's shared fold and the rate change once.
TEST_F (VoiceMixTest, VoicesOwnExtraValuesAndSubsSideBySideGiveWhatEachGivesAlone)
{
    provideWarpedExtras (4.0f, 1.0f);

    constexpr int kVoices = 4;
    constexpr size_t kFirstExtraOscillator = 2;
    constexpr int kSamples = 1500;
    constexpr int kSubTurn = 300;
    constexpr int kFoldSample = 700;
    constexpr int kRateSample = 1000;

    for (const auto instructionSet : kest::test::runnableInstructionSets())
    {
        SCOPED_TRACE (kest::test::instructionSetName (instructionSet));
        const kest::test::ScopedInstructionSet scopedSet (instructionSet);

        KeptAndFreshVoices<kVoices> sets (values);
        MixTestShapes taken (values.data());
        auto& shapes = taken.shapes;

        VoiceMixContext keptContext = context;
        keptContext.shapes = shapes;
        keptContext.lanes = sets.lanes.get();
        VoiceMixContext freshContext = keptContext;
        freshContext.lanes = nullptr;

        for (int n = 0; n < kSamples; ++n)
        {
            if (n == kFoldSample)
            {
                for (auto& own : sets.voiceValues)
                    own[param::eFold] = 0.7f;

                taken.retake (kFirstExtraOscillator + 2, sets.voiceValues[0].data());
            }

            if (n == kRateSample)
            {
                keptContext.rate = kMixRate / 2.0;
                freshContext.rate = kMixRate / 2.0;
            }

            for (int v = 0; v < kVoices; ++v)
            {
                auto& own = sets.voiceValues[static_cast<size_t> (v)];
                own[param::cTune] = v == 1 ? static_cast<float> ((n / 50) % 5 - 2) : 0.0f;
                own[param::fTune] = v == 3 ? 0.5f * static_cast<float> ((n / 7) % 9) : 0.0f;
                own[param::dEnabled] = v == 2 ? 0.5f + 0.05f * static_cast<float> (n % 10) : 1.0f;
                own[param::eLevel] = v == 2 ? 0.2f + 0.02f * static_cast<float> (n % 40) : 1.0f;
                own[param::sub] = v < (n / kSubTurn) % (kVoices + 1) ? 0.4f : 0.0f;
                own[param::aModSource] = v == 0 ? 0.0f : 4.0f;
                own[param::bModSource] = v == 2 && (n / 100) % 2 == 0 ? 0.0f : 1.0f;
            }

            Voice* keptVoices[kVoices];
            const float* parameters[kVoices];
            const float bends[kVoices] {};

            for (int v = 0; v < kVoices; ++v)
            {
                keptVoices[v] = &sets.kept[static_cast<size_t> (v)];
                parameters[v] = sets.voiceValues[static_cast<size_t> (v)].data();
            }

            float keptMixes[kMaxVoicesPerMix];
            renderVoiceMixes (keptVoices, parameters, bends, kVoices, keptContext, sets.keptNoise, keptMixes);

            for (int v = 0; v < kVoices; ++v)
            {
                Voice* const alone[] { &sets.fresh[static_cast<size_t> (v)] };
                float aloneMix[kMaxVoicesPerMix];
                renderVoiceMixes (alone, &parameters[v], bends, 1, freshContext, sets.freshNoise, aloneMix);
                ASSERT_EQ (keptMixes[v], aloneMix[0]) << "voice " << v << ", sample " << n;
            }
        }
    }
}

// The engine's context serves the four internal samples of one output sample, through which the
// shapes, banks and rate stand, and the grouped extra oscillators keep what they found of those
// from one internal sample to the next. Bit for bit the voices still get what lanes filled
// afresh give, while a shape and the rate change between output samples, one voice's tune moves
// every internal sample, another's E switches off for an output sample's middle internal samples
// (the ungrouped render takes the lanes between two grouped ones) and the voices thin out in the
// middle of an output sample.
TEST_F (VoiceMixTest, ExtraOscillatorLanesKeptThroughAnOutputSampleGiveWhatFreshOnesGive)
{
    provideWarpedExtras (2.0f, 4.0f);

    constexpr int kVoices = 4;
    constexpr int kInternalSamples = 4;
    constexpr size_t kFirstExtraOscillator = 2;
    constexpr int kOutputSamples = 400;
    constexpr int kBendSample = 100;
    constexpr int kRateSample = 200;
    constexpr int kThinSample = 300;
    constexpr int order[kVoices] { 0, 1, 2, 3 };

    for (const auto instructionSet : kest::test::runnableInstructionSets())
    {
        SCOPED_TRACE (kest::test::instructionSetName (instructionSet));
        const kest::test::ScopedInstructionSet scopedSet (instructionSet);

        KeptAndFreshVoices<kVoices> sets (values);
        MixTestShapes taken (values.data());
        auto& shapes = taken.shapes;
        double rate = kMixRate;

        for (int n = 0; n < kOutputSamples; ++n)
        {
            if (n == kBendSample)
            {
                for (auto& own : sets.voiceValues)
                    own[param::dBend] = -0.6f;

                taken.retake (kFirstExtraOscillator + 1, sets.voiceValues[0].data());
            }

            if (n == kRateSample)
                rate = kMixRate / 2.0;

            VoiceMixContext keptContext = context;
            keptContext.shapes = shapes;
            keptContext.rate = rate;
            keptContext.lanes = sets.lanes.get();
            keptContext.extraGroupShared.state = ExtraGroupShared::State::open;
            VoiceMixContext freshContext = keptContext;
            freshContext.lanes = nullptr;
            freshContext.extraGroupShared.state = ExtraGroupShared::State::unkept;

            for (int i = 0; i < kInternalSamples; ++i)
            {
                const int sample = kInternalSamples * n + i;
                sets.voiceValues[1][param::cTune] = 0.25f * static_cast<float> (sample % 7);
                sets.voiceValues[2][param::eEnabled] = n % 5 == 0 && (i == 1 || i == 2) ? 0.0f : 1.0f;

                const int count = n >= kThinSample && i >= 2 ? 2 : kVoices;
                ASSERT_TRUE (sets.mixesAgree (order, count, keptContext, freshContext, sample));
            }
        }
    }
}

// A full mix whose subs sound for some voices and not others gets bit for bit what each voice
// gets alone: every sounding sub in its own voice's place, whichever voices they are.
TEST_F (VoiceMixTest, AFullMixWithSomeSubsSoundingGetsWhatEachGetsAlone)
{
    set (param::bLevel, 0.5f);
    set (param::pm, 0.3f);

    constexpr int kVoices = kMaxVoicesPerMix;
    constexpr int kSamplesPerMask = 40;
    constexpr unsigned soundingSubs[] { 0xffu, 0x01u, 0x80u, 0xa5u, 0x3cu, 0x7fu, 0xfeu };

    for (const auto instructionSet : kest::test::runnableInstructionSets())
    {
        SCOPED_TRACE (kest::test::instructionSetName (instructionSet));
        const kest::test::ScopedInstructionSet scoped (instructionSet);

        std::vector<std::array<float, kNumParameters>> voiceValues (kVoices, values);
        TogetherAndAloneVoices sets (kVoices, 40.0, 5.0);
        const float* parameters[kVoices];

        for (int v = 0; v < kVoices; ++v)
            parameters[v] = voiceValues[static_cast<size_t> (v)].data();

        auto lanes = std::make_unique<dsp::PlainMixLanes>();
        VoiceMixContext togetherContext = context;
        togetherContext.lanes = lanes.get();

        for (const unsigned sounding : soundingSubs)
        {
            SCOPED_TRACE (::testing::Message() << "subs sounding 0x" << std::hex << sounding);

            for (int v = 0; v < kVoices; ++v)
                voiceValues[static_cast<size_t> (v)][param::sub] = ((sounding >> v) & 1u) != 0 ? 0.2f + 0.05f * static_cast<float> (v) : 0.0f;

            for (int n = 0; n < kSamplesPerMask; ++n)
                ASSERT_TRUE (sets.mixesAgree (parameters, togetherContext, context, n));
        }
    }
}

// Voices on shared values whose extra oscillators are all on and warped read their tunes and
// rate once and take the grouped render, which fills the mix end's rows itself. Bit for bit
// they get what lanes filled afresh for each voice on its own values give: with eight, six and
// three voices (two groups of the mix end's lanes, a group and a part, a part alone), in both
// directions of the A/B interaction.
TEST_F (VoiceMixTest, VoicesOnSharedValuesTakeTheGroupedExtrasAsFreshLanesGive)
{
    provideModulatingWarpedExtras (3.0f, 2.0f);
    set (param::bTune, 5.0f);
    set (param::eTune, 7.0f);

    constexpr int kVoices = 8;
    constexpr int kSamples = 900;
    constexpr int order[kVoices] { 0, 1, 2, 3, 4, 5, 6, 7 };

    for (const auto instructionSet : kest::test::runnableInstructionSets())
    for (const float route : { 0.0f, 1.0f })
    {
        SCOPED_TRACE (::testing::Message() << kest::test::instructionSetName (instructionSet) << ", route " << route);
        const kest::test::ScopedInstructionSet scopedSet (instructionSet);
        set (param::route, route);

        KeptAndFreshVoices<kVoices> sets (values);
        MixTestShapes taken (values.data());
        const auto [keptContext, freshContext] = sharedAndFreshContexts (taken.shapes, sets.lanes.get());

        for (int n = 0; n < kSamples; ++n)
        {
            const int count = n < kSamples / 3 ? kVoices : n < 2 * kSamples / 3 ? 6 : 3;
            ASSERT_TRUE (sets.mixesAgree (order, count, keptContext, freshContext, n));
        }
    }
}

// A full mix's grouped extra oscillators take their read by what every lane takes alike, looked
// at again whenever the lanes are filled. Bit for bit they get what fresh lanes give while the
// scans move from a frame onto the way between two and back, and the distortion from every
// oscillator to some and to none, on a bank of several frames.
TEST_F (VoiceMixTest, AFullMixsGroupedExtrasFollowWhatTheirLanesTakeAlike)
{
    provideModulatingWarpedExtras (3.0f, 2.0f);
    set (param::dSync, 1.4f); // warped still without its distortion
    const auto frames = makeDefaultBank();

    for (auto& bank : extraBanks)
        bank = frames.get();

    constexpr int kVoices = 8;
    constexpr int kSamplesPerStep = 150;
    constexpr int order[kVoices] { 0, 1, 2, 3, 4, 5, 6, 7 };
    constexpr int scans[] { param::cScan, param::dScan, param::eScan, param::fScan };
    constexpr int distortions[] { param::cPD, param::dPD, param::ePD, param::fPD };

    struct Step
    {
        float scan;
        int distorted; // how many of C to F, from C on
    };

    // On the first frame, between the first two, then on it again, all distorted, some and none.
    constexpr Step kSteps[] { { 0.0f, 4 }, { 0.4f, 4 }, { 0.0f, 2 }, { 0.0f, 0 }, { 0.4f, 0 } };

    for (const auto instructionSet : kest::test::runnableInstructionSets())
    {
        SCOPED_TRACE (kest::test::instructionSetName (instructionSet));
        const kest::test::ScopedInstructionSet scopedSet (instructionSet);

        KeptAndFreshVoices<kVoices> sets (values);
        MixTestShapes taken (values.data());
        const auto [keptContext, freshContext] = sharedAndFreshContexts (taken.shapes, sets.lanes.get());
        int sample = 0;

        // An octave up, every oscillator's band-limit level lies between two levels.
        for (size_t v = 0; v < kVoices; ++v)
            sets.transpose (v, 12.0);

        for (const Step& step : kSteps)
        {
            for (auto& own : sets.voiceValues)
            {
                for (int k = 0; k < 4; ++k)
                {
                    own[static_cast<size_t> (scans[k])] = step.scan;
                    own[static_cast<size_t> (distortions[k])] = k < step.distorted ? 0.2f + 0.1f * static_cast<float> (k) : 0.0f;
                }
            }

            taken.retakeAll (sets.voiceValues[0].data());
            SCOPED_TRACE (::testing::Message() << "scan " << step.scan << ", distorted " << step.distorted);

            for (int n = 0; n < kSamplesPerStep; ++n, ++sample)
                ASSERT_TRUE (sets.mixesAgree (order, kVoices, keptContext, freshContext, sample));
        }
    }
}

// A full mix on shared tunes looks at its voices' frequencies two at a time. Bit for bit it gets
// what voices looking at their own get, while the second voice of a pair glides and the first
// stands, the voices bend apart, the first voice of another pair jumps alone, and the tunes and
// the rate move for all.
TEST_F (VoiceMixTest, AFullMixOnSharedTunesFollowsEachVoicesOwnPitch)
{
    provideModulatingWarpedExtras (3.0f, 2.0f);

    constexpr int kVoices = 8;
    constexpr int kSamples = 600;
    constexpr int kJumpSample = 150;
    constexpr int kTuneSample = 300;
    constexpr int kRateSample = 450;
    constexpr size_t kGliding = 3;
    constexpr size_t kJumping = 4;
    constexpr int order[kVoices] { 0, 1, 2, 3, 4, 5, 6, 7 };

    for (const auto instructionSet : kest::test::runnableInstructionSets())
    {
        SCOPED_TRACE (kest::test::instructionSetName (instructionSet));
        const kest::test::ScopedInstructionSet scopedSet (instructionSet);

        KeptAndFreshVoices<kVoices> sets (values);
        MixTestShapes taken (values.data());
        auto [keptContext, freshContext] = sharedAndFreshContexts (taken.shapes, sets.lanes.get());

        for (Voice* gliding : { &sets.kept[kGliding], &sets.fresh[kGliding] })
        {
            gliding->note = static_cast<std::int32_t> (gliding->pitch);
            gliding->pitch += 2.0;
            gliding->glideSamplesLeft = 200;
            gliding->glideStep = -2.0 / 200.0;
        }

        for (size_t v = 0; v < kVoices; ++v)
            sets.pitchBends[v] = 0.1f * static_cast<float> (v) - 0.3f;

        for (int n = 0; n < kSamples; ++n)
        {
            if (n == kJumpSample)
                sets.transpose (kJumping, 3.0);

            if (n == kTuneSample)
            {
                for (auto& own : sets.voiceValues)
                {
                    own[param::aTune] = 2.0f;
                    own[param::bTune] = -5.0f;
                }
            }

            if (n == kRateSample)
            {
                keptContext.rate = kMixRate / 2.0;
                freshContext.rate = kMixRate / 2.0;
            }

            ASSERT_TRUE (sets.mixesAgree (order, kVoices, keptContext, freshContext, n));
        }
    }
}

// A full mix on shared values takes what the grouped extra oscillators hand A and B four voices
// at a time, each side reading its own oscillator or, unfed, nothing. Bit for bit it gets what
// fresh lanes give each voice alone, for sources from none to the last on either side.
TEST_F (VoiceMixTest, AFullMixOnSharedValuesTakesEachSidesExtraSourceAsFreshLanesGive)
{
    provideModulatingWarpedExtras (0.0f, 0.0f);

    struct Case
    {
        float sourceA;
        float sourceB;
    };

    constexpr Case cases[] { { 0.0f, 4.0f }, { 1.0f, 0.0f }, { 4.0f, 1.0f }, { 2.0f, 2.0f } };
    constexpr int kVoices = 8;
    constexpr int kSamples = 200;
    constexpr int order[kVoices] { 0, 1, 2, 3, 4, 5, 6, 7 };

    for (const auto instructionSet : kest::test::runnableInstructionSets())
    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::Message() << kest::test::instructionSetName (instructionSet) << ", sources " << c.sourceA << " and " << c.sourceB);
        const kest::test::ScopedInstructionSet scopedSet (instructionSet);
        set (param::aModSource, c.sourceA);
        set (param::bModSource, c.sourceB);

        KeptAndFreshVoices<kVoices> sets (values);
        MixTestShapes taken (values.data());
        const auto [keptContext, freshContext] = sharedAndFreshContexts (taken.shapes, sets.lanes.get());

        for (int n = 0; n < kSamples; ++n)
            ASSERT_TRUE (sets.mixesAgree (order, kVoices, keptContext, freshContext, n));
    }
}

// Voices on shared values hand the mix end one of each level, FM, ring, sub and noise, which
// every lane takes. Bit for bit they end as voices whose lanes hold their own copies, in whole
// groups of four or not, in either direction, with the sub and the noise sounding or off.
TEST_F (VoiceMixTest, VoicesOnSharedLevelsEndAsTheirOwnCopiesGive)
{
    provideModulatingWarpedExtras (1.0f, 2.0f);
    set (param::aLevel, 0.7f);
    set (param::bLevel, 0.4f);
    set (param::ring, 0.3f);

    struct Case
    {
        float route;
        float sub;
        float noise;
    };

    constexpr Case cases[] { { 0.0f, 0.5f, 0.2f }, { 1.0f, 0.5f, 0.0f }, { 1.0f, 0.0f, 0.2f }, { 0.0f, 0.0f, 0.0f } };
    constexpr int kVoices = 8;
    constexpr int kSamples = 300;
    constexpr int order[kVoices] { 0, 1, 2, 3, 4, 5, 6, 7 };

    for (const auto instructionSet : kest::test::runnableInstructionSets())
    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::Message() << kest::test::instructionSetName (instructionSet) << ", route " << c.route << ", sub " << c.sub
                                           << ", noise " << c.noise);
        const kest::test::ScopedInstructionSet scopedSet (instructionSet);
        set (param::route, c.route);
        set (param::sub, c.sub);
        set (param::noise, c.noise);

        KeptAndFreshVoices<kVoices> sets (values);
        MixTestShapes taken (values.data());
        const auto [keptContext, freshContext] = sharedAndFreshContexts (taken.shapes, sets.lanes.get());

        for (int n = 0; n < kSamples; ++n)
        {
            const int count = n < kSamples / 3 ? kVoices : n < 2 * kSamples / 3 ? 5 : 3;
            ASSERT_TRUE (sets.mixesAgree (order, count, keptContext, freshContext, n));
        }
    }
}

// The state one step of the generator came from: each of its three shifts undone in turn, a
// shift by s undone by repeating it until every bit it reaches has been put back.
std::uint32_t unstepXorshift32 (std::uint32_t x)
{
    const auto undoLeft = [] (std::uint32_t y, int s)
    {
        std::uint32_t r = y;
        for (int k = 0; k < 32 / s; ++k)
            r = y ^ (r << s);
        return r;
    };
    const auto undoRight = [] (std::uint32_t y, int s)
    {
        std::uint32_t r = y;
        for (int k = 0; k < 32 / s; ++k)
            r = y ^ (r >> s);
        return r;
    };
    return undoLeft (undoRight (undoLeft (x, 5), 17), 13);
}

// Lanes whose voices give nothing but noise, at noiseLevel, every level, phase and frequency 0,
// on running and frequency blocks of their own.
struct BareEndLanes
{
    dsp::MixEndLanes lanes {};
    double blocks[dsp::MixEndLanes::kLanes][dsp::MixEndLanes::kBlockSpan] {};

    BareEndLanes (float noiseLevel, bool levelsShared)
    {
        for (int v = 0; v < dsp::MixEndLanes::kLanes; ++v)
        {
            lanes.running[v] = blocks[v] - dsp::MixEndLanes::kFrequencyBlock;
            lanes.noiseLevel[v] = noiseLevel;
        }

        lanes.shared = { { 0.0f, 0.0f }, 0.0f, 0.0f, 0.0f, levelsShared ? noiseLevel : 0.0f };
    }
};

// The mix end's lanes step the noise generator themselves and take its states to values in
// float arithmetic of their own; the scalar mix steps it one voice at a time and takes each
// state through a double. Every lane must give the scalar value to the bit, at the states
// whose rounding to float is closest to a tie and at the ends of the range, on every
// instruction set this machine runs (the narrower forced).
TEST (MixEndLanes, EachLanesNoiseIsTheScalarMixsValueOfItsStep)
{
    // States by what their values round from: -1, 0 and the top of the range, which rounds to
    // 1; ties at the first counts too large for a float's significand, of both signs; a tie
    // near the top; and an ordinary state.
    constexpr std::uint32_t kTargets[] { 0x00000000u, 0x00000001u, 0x80000000u, 0xFFFFFFFFu, 0x81000001u,
                                         0x81000003u, 0x7EFFFFFFu, 0x82000002u, 0xFFFFFFC0u, 0x12345678u };
    constexpr float kNoiseLevel = 0.75f;

    for (const auto set : kest::test::runnableInstructionSets())
    {
        const kest::test::ScopedInstructionSet scoped (set);

        // A full mix, and counts that leave lanes over in their group.
        for (const int count : { 3, 5, dsp::MixEndLanes::kLanes })
        {
            for (const bool levelsShared : { false, true })
            {
                for (const std::uint32_t target : kTargets)
                {
                    // The target lands on every lane in turn.
                    for (int lane = 0; lane < count; ++lane)
                    {
                        SCOPED_TRACE (::testing::Message() << kest::test::instructionSetName (set) << ", count " << count << ", shared " << levelsShared
                                                           << ", target 0x" << std::hex << target << std::dec << " on lane " << lane);
                        std::uint32_t start = target;

                        for (int k = 0; k <= lane; ++k)
                            start = unstepXorshift32 (start);

                        BareEndLanes fixture (kNoiseLevel, levelsShared);
                        std::uint32_t noise = start;
                        dsp::finishMixLanesOn (set, fixture.lanes, kMixRate, true, levelsShared, count, noise);

                        std::uint32_t state = start;

                        for (int v = 0; v < count; ++v)
                        {
                            state = dsp::xorshift32 (state);
                            const float expected = 0.0f + 0.0f + dsp::bipolarFromState (state) * kNoiseLevel + 0.0f;
                            EXPECT_EQ (std::bit_cast<std::uint32_t> (fixture.lanes.out[v]), std::bit_cast<std::uint32_t> (expected))
                                << "voice " << v << ": expected " << expected << ", got " << fixture.lanes.out[v];
                        }

                        EXPECT_EQ (noise, state) << "the generator must end where the scalar mix leaves it";
                    }
                }
            }
        }
    }
}

namespace
{
// A lane on the cycle's edges: both oscillators and the sub at phase, moving at frequency with
// every factor 1, and its modulator's cycle three steps in with a sum of 0.5 and a mean of 0.25.
struct EdgeLane
{
    double phase;
    double frequency; // Hz
};

constexpr double kEdgeCycleSum = 0.5;
constexpr std::int32_t kEdgeCycleCount = 3;
constexpr float kEdgeCycleMean = 0.25f;

void placeEdgeLane (double* running, const EdgeLane& e)
{
    double* frequencies = running + dsp::MixEndLanes::kFrequencyBlock;
    frequencies[dsp::MixEndLanes::kFrequencyA] = e.frequency;
    frequencies[dsp::MixEndLanes::kFrequencyB] = e.frequency;
    frequencies[dsp::MixEndLanes::kSubIncrement] = e.frequency / kMixRate;
    running[dsp::MixEndLanes::kPhaseA] = e.phase;
    running[dsp::MixEndLanes::kPhaseB] = e.phase;
    running[dsp::MixEndLanes::kSubPhase] = e.phase;
    running[dsp::MixEndLanes::kCycleSum] = kEdgeCycleSum;
    std::memcpy (running + dsp::MixEndLanes::kRunningDoubles, &kEdgeCycleCount, sizeof (kEdgeCycleCount));
    std::memcpy (reinterpret_cast<char*> (running + dsp::MixEndLanes::kRunningDoubles) + sizeof (kEdgeCycleCount), &kEdgeCycleMean, sizeof (kEdgeCycleMean));
}

// Neither oscillator gives anything to the cycle sum, so a lane that moved past 1 completes its
// cycle at the mean of the sum it held.
void expectEdgeLaneMovedOn (const double* running, const EdgeLane& e, int lane)
{
    const auto bitsOf = [] (double x) { return std::bit_cast<std::uint64_t> (x); };
    const double moved = e.phase + 1.0 * e.frequency / kMixRate;
    const double expectedPhase = dsp::wrapOscillatorPhase (moved);
    const bool completed = moved >= 1.0;
    std::int32_t cycleCount {};
    float cycleMean {};
    std::memcpy (&cycleCount, running + dsp::MixEndLanes::kRunningDoubles, sizeof (cycleCount));
    std::memcpy (&cycleMean, reinterpret_cast<const char*> (running + dsp::MixEndLanes::kRunningDoubles) + sizeof (cycleCount), sizeof (cycleMean));

    EXPECT_EQ (bitsOf (running[dsp::MixEndLanes::kPhaseA]), bitsOf (expectedPhase)) << "lane " << lane << ", A: " << running[dsp::MixEndLanes::kPhaseA];
    EXPECT_EQ (bitsOf (running[dsp::MixEndLanes::kPhaseB]), bitsOf (expectedPhase)) << "lane " << lane << ", B: " << running[dsp::MixEndLanes::kPhaseB];
    EXPECT_EQ (bitsOf (running[dsp::MixEndLanes::kSubPhase]), bitsOf (dsp::wrapOscillatorPhase (e.phase + e.frequency / kMixRate)))
        << "lane " << lane << ", sub: " << running[dsp::MixEndLanes::kSubPhase];
    EXPECT_EQ (bitsOf (running[dsp::MixEndLanes::kCycleSum]), bitsOf (completed ? 0.0 : kEdgeCycleSum + 0.0)) << "lane " << lane;
    EXPECT_EQ (cycleCount, completed ? 0 : kEdgeCycleCount + 1) << "lane " << lane;
    EXPECT_EQ (std::bit_cast<std::uint32_t> (cycleMean),
               std::bit_cast<std::uint32_t> (completed ? static_cast<float> (kEdgeCycleSum / (kEdgeCycleCount + 1)) : kEdgeCycleMean))
        << "lane " << lane;
}
} // namespace

// Most samples leave every phase inside the cycle, and the lanes look for a completed cycle and
// for phases to wrap only when a phase left it. Phases on the cycle's edges, +0 and -0, just
// below 1, at 1 and past it, below 0 and NaN, must move on, wrap and complete the modulator's
// cycle to the bit as the scalar mix's steps do, in either direction and in a full mix or not.
TEST (MixEndLanes, PhasesOnTheCyclesEdgesMoveOnAsTheScalarMixMovesThem)
{
    const double belowOne = std::nextafter (1.0, 0.0);
    const EdgeLane edges[] { { 0.0, 0.0 }, { -0.0, -0.0 }, { belowOne, 0.0 }, { belowOne, 1000.0 },
                             { -1.0e-300, 0.0 }, { std::numeric_limits<double>::quiet_NaN(), 0.0 }, { 0.999, 400.0 }, { 2.5, 0.0 } };
    static_assert (std::size (edges) == dsp::MixEndLanes::kLanes);

    for (const auto set : kest::test::runnableInstructionSets())
    {
        const kest::test::ScopedInstructionSet scoped (set);

        for (const int count : { 5, dsp::MixEndLanes::kLanes })
        for (const bool bModulatesA : { true, false })
        for (const bool levelsShared : { false, true })
        {
            SCOPED_TRACE (::testing::Message() << kest::test::instructionSetName (set) << ", count " << count << ", B modulates A " << bModulatesA
                                               << ", shared " << levelsShared);
            BareEndLanes fixture (0.0f, levelsShared);

            for (int v = 0; v < dsp::MixEndLanes::kLanes; ++v)
                placeEdgeLane (fixture.lanes.running[v], edges[v]);

            std::uint32_t noise = SynthEngine::kNoiseSeed;
            dsp::finishMixLanesOn (set, fixture.lanes, kMixRate, bModulatesA, levelsShared, count, noise);

            for (int v = 0; v < count; ++v)
            {
                SCOPED_TRACE (::testing::Message() << "phase " << edges[v].phase << ", frequency " << edges[v].frequency);
                expectEdgeLaneMovedOn (fixture.lanes.running[v], edges[v], v);
            }
        }
    }
}

// The lanes' one look at whether every phase stays inside the cycle must see each way out of it
// on its own: a phase below 0, at 1 or past it, or NaN of either sign, alone on any lane among
// phases that stay inside, must still wrap and complete its cycle as the scalar mix's steps do,
// and -0 must keep its sign.
TEST (MixEndLanes, APhaseLeavingTheCycleAloneAmongInsideOnesWrapsAsTheScalarMixWraps)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const EdgeLane edges[] { { -1.0e-300, 0.0 }, { -0.25, 100.0 }, { -0.0, -0.0 }, { std::nextafter (1.0, 0.0), 1000.0 },
                             { 1.0, 0.0 }, { 2.5, 0.0 }, { nan, 0.0 }, { -nan, 0.0 } };
    const EdgeLane inside { 0.25, 0.0 };

    for (const auto set : kest::test::runnableInstructionSets())
    {
        const kest::test::ScopedInstructionSet scoped (set);

        for (const int count : { 3, 5, dsp::MixEndLanes::kLanes })
        for (const bool bModulatesA : { true, false })
        for (const EdgeLane& edge : edges)
        for (int lane = 0; lane < count; ++lane)
        {
            SCOPED_TRACE (::testing::Message() << kest::test::instructionSetName (set) << ", count " << count << ", B modulates A " << bModulatesA
                                               << ", phase " << edge.phase << " at " << edge.frequency << " Hz on lane " << lane);
            BareEndLanes fixture (0.0f, false);

            for (int v = 0; v < dsp::MixEndLanes::kLanes; ++v)
                placeEdgeLane (fixture.lanes.running[v], v == lane ? edge : inside);

            std::uint32_t noise = SynthEngine::kNoiseSeed;
            dsp::finishMixLanesOn (set, fixture.lanes, kMixRate, bModulatesA, false, count, noise);

            for (int v = 0; v < count; ++v)
                expectEdgeLaneMovedOn (fixture.lanes.running[v], v == lane ? edge : inside, v);
        }
    }
}

// A full mix on shared values whose groups of extra lanes all stand is told so by one look at
// every voice's pitch, tunes and place. Two voices brought to one pitch then trading places
// leave every group's pitch and tunes as they were, but each group must follow its new voice's
// phases: bit for bit the mix gets what fresh lanes give each voice alone.
TEST_F (VoiceMixTest, AFullMixWhoseVoicesTradePlacesOnOnePitchFollowsEachVoice)
{
    provideModulatingWarpedExtras (3.0f, 2.0f);

    constexpr int kVoices = 8;
    constexpr int kSamples = 400;
    constexpr int kMeetSample = 100;
    constexpr int kTradeSample = 200;
    constexpr int kFirst = 2;
    constexpr int kSecond = 5;

    for (const auto instructionSet : kest::test::runnableInstructionSets())
    {
        SCOPED_TRACE (kest::test::instructionSetName (instructionSet));
        const kest::test::ScopedInstructionSet scopedSet (instructionSet);

        KeptAndFreshVoices<kVoices> sets (values);
        MixTestShapes taken (values.data());
        const auto [keptContext, freshContext] = sharedAndFreshContexts (taken.shapes, sets.lanes.get());
        int order[kVoices] { 0, 1, 2, 3, 4, 5, 6, 7 };

        for (int n = 0; n < kSamples; ++n)
        {
            if (n == kMeetSample)
                sets.transpose (kSecond, sets.kept[kFirst].pitch - sets.kept[kSecond].pitch);

            if (n == kTradeSample)
                std::swap (order[kFirst], order[kSecond]);

            ASSERT_TRUE (sets.mixesAgree (order, kVoices, keptContext, freshContext, n));
        }
    }
}
