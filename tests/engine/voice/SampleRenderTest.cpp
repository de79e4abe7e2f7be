#include "engine/voice/SampleRender.h"

#include "engine/voice/UnisonSet.h"
#include "support/ParameterDefaults.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace
{
constexpr float kSevenEngines = 2.0f;
constexpr std::size_t kCopies = 6;

struct Engines
{
    UnisonSet set;
    SynthEngine main;

    template <typename F>
    void forEach (F&& f)
    {
        f (main);
        for (std::size_t k = 0; k < kCopies; ++k)
            f (set.copies[k]);
    }
};

// Two copies' renders with their stages taken turn about, as copies may run them: each only
// reads the main engine, which has rendered.
void renderInTurns (SynthEngine& a, SynthEngine& b, SynthEngine& main, const kest::Bank* bank, SynthEngine::OutsideWrites writes, float& outA,
                    float& outB)
{
    SampleRender first (a, &main);
    SampleRender second (b, &main);
    first.begin (bank, bank, writes);
    second.begin (bank, bank, writes);

    for (int i = 0; i < SynthEngine::kOversampling; ++i)
    {
        first.stepVoices (i);
        second.stepVoices (i);
        first.mixVoices (i);
        second.mixVoices (i);
        first.finishInternalSample (i);
        second.finishInternalSample (i);
    }

    outA = first.end (SynthEngine::ModulationHandover::atOnce);
    outB = second.end (SynthEngine::ModulationHandover::atOnce);
}

// Nothing one render's stages keep may reach another's: seven engines of eight voices each,
// whose filter banks stand and hold samples for each other, with the highest and the lowest
// voice released to fall silent within an output sample, render bit for bit as each copy
// alone renders, whether the copies step their own modulation, read the main engine's frames
// for their routes or only read the frames.
TEST (SampleRender, CopiesInStagesTakenTurnAboutRenderWhatEachRendersAlone)
{
    struct Case
    {
        const char* name;
        float source;            // 0: none, 1: LFO 1
        float effectDestination; // 0: "aScan" stands, 1: "filter1Cutoff"
        bool reusesFrames;
    };

    constexpr Case cases[] {
        { "LFO 1 to aScan: the copies step their own", 1.0f, 0.0f, false },
        { "LFO 1 to filter1Cutoff: the copies route the main engine's frames", 1.0f, 1.0f, true },
        { "no route: the copies only read the frames", 0.0f, 0.0f, true },
    };

    constexpr int kSamples = 3500;
    constexpr int kReleaseAt = 3000; // the banks have stood for some 500 samples
    const auto bank = makeDefaultBank();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto values = kest::test::defaultParameterValues();
        values[param::unisonVoices] = kSevenEngines;
        values[param::src1] = c.source;
        values[param::dst1] = 0.0f;
        values[param::fxDst1] = c.effectDestination;
        values[param::depth1] = 0.3f;
        values[param::lfoRate] = 7.0f;
        values[param::aScan] = 0.5f;
        values[param::filter1On] = 1.0f;
        values[param::filter1Res] = 0.5f;
        values[param::release] = 0.005f;

        auto alone = std::make_unique<Engines>();
        syncUnisonEngines (alone->set, alone->main, values);
        ASSERT_EQ (alone->set.activeCount, static_cast<int> (kCopies) + 1);

        // The values stand from the first sample, the short release among them.
        alone->forEach ([] (SynthEngine& engine) {
            std::copy (std::begin (engine.targetValues), std::end (engine.targetValues), std::begin (engine.currentValues));

            for (int note = 60; note < 60 + SynthEngine::kVoiceCount; ++note)
                engine.noteOn (note, 0.9f, 1);
        });

        auto inTurns = std::make_unique<Engines> (*alone);
        auto writes = SynthEngine::OutsideWrites::possible;
        float loudest = 0.0f;

        for (int n = 0; n < kSamples; ++n)
        {
            if (n == kReleaseAt)
            {
                for (Engines* e : { alone.get(), inTurns.get() })
                {
                    e->forEach ([] (SynthEngine& engine) {
                        engine.releaseVoice (engine.voices[0]);
                        engine.releaseVoice (engine.voices[SynthEngine::kVoiceCount - 1]);
                    });
                }

                writes = SynthEngine::OutsideWrites::possible;
            }

            std::array<float, kCopies> expected {};
            std::array<float, kCopies> got {};
            alone->main.renderSample (bank.get(), bank.get(), nullptr, writes);
            inTurns->main.renderSample (bank.get(), bank.get(), nullptr, writes);

            for (size_t k = 0; k < kCopies; ++k)
                expected[k] = alone->set.copies[k].renderSample (bank.get(), bank.get(), &alone->main, writes);

            for (size_t k = 0; k < kCopies; k += 2)
                renderInTurns (inTurns->set.copies[k], inTurns->set.copies[k + 1], inTurns->main, bank.get(), writes, got[k], got[k + 1]);

            for (size_t k = 0; k < kCopies; ++k)
            {
                ASSERT_EQ (std::bit_cast<std::uint32_t> (got[k]), std::bit_cast<std::uint32_t> (expected[k])) << "copy " << k << ", sample " << n;
                loudest = std::max (loudest, std::abs (expected[k]));
            }

            writes = SynthEngine::OutsideWrites::none;
        }

        // The case took the path it names, the released voices fell silent, and the copies sound.
        EXPECT_EQ (inTurns->set.copies[0].framesReusedCount > 0, c.reusesFrames);
        EXPECT_TRUE (inTurns->set.copies[0].voices[0].isIdle());
        EXPECT_TRUE (inTurns->set.copies[0].voices[SynthEngine::kVoiceCount - 1].isIdle());
        EXPECT_GT (loudest, 0.01f);
    }
}
} // namespace
