/*
 * Tests FxChain one sample at a time through FxChainHarness, whose single parameter array is both
 * the prepare snapshot and the live per-sample values. A test usually sets parameters, calls
 * prepare, changes some values, processes samples, and then reads the chain's probes: section
 * levels, smoothed values, tail flags and silence counts. The cases cover the pass-through taken
 * when every section is off, the one-pole fades of levels and values, how raw switches and choices
 * are read, how tails are held and cleared, reset, recovery from non-finite input or tempo,
 * regrowing at a new rate, and processing without allocation.
 */
#include "engine/fx/FxChain.h"
#include "support/AllocationCounter.h"
#include "support/Signal.h"
#include "tests/engine/fx/FxChainHarness.h"

#include <gtest/gtest.h>

#include <bit>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

using kest::test::FxChainHarness;

namespace
{
// Non-finite inputs for checking bit-exact pass-through, falling back from a NaN parameter, and
// bounding a -infinity one.
constexpr float kQuietNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();
// A float glide toward 1 stops moving once (1 - level) c is below half an ulp of 1, that is
// within 2^-25 / c (about 1.4e-5) of its target: a settled section level is that close to 1.
constexpr float kSettledLevelError = 3.0e-5f;

// Callers run this before prepare, so the chain starts with every section switched on.
void switchAllOn (FxChainHarness& fx)
{
    for (const auto index : { param::distOn, param::modFxOn, param::delayOn, param::verbOn })
        fx.set (index, 1.0f);
}
} // namespace

// All switches are off by default, so processSample hands back its inputs bit for bit. A changed
// mix is not smoothed either: verbMix stays at 0.25, the value a NaN mix falls back to in the case
// table further down.
TEST (FxChain, ShortcutPassesTheInputUntouched)
{
    FxChainHarness fx;
    fx.prepare();
    fx.set (param::verbMix, 0.9f);

    // No check either: the shortcut hands back even what the output check would zero.
    const auto bits = [] (float x) { return std::bit_cast<std::uint32_t> (x); };

    // The NaN case is why outputs are compared with bit_cast: == never holds between two NaNs.
    for (const float x : { 0.25f, -3.0f, 1.0e6f, kQuietNaN })
    {
        const auto out = fx.process (x, -x);
        EXPECT_EQ (bits (out.left), bits (x)) << x;
        EXPECT_EQ (bits (out.right), bits (-x)) << x;
    }

    EXPECT_EQ (fx.chain.smoothedValue (param::verbMix), 0.25f);
}

// A section's level starts at 0 and moves toward its switch by c each sample. One sample after
// switching on it is exactly 0 + (1 - 0) c. After 480 samples (10 ms) it is 1 - (1 - c)^480, and
// since ln(1 - c) x 480 is about -1, that is about 0.632.
TEST (FxChain, SectionLevelsFadeByTheOnePole)
{
    struct Case
    {
        param::Index onSwitch;
        FxChain::Section section;
    };

    const Case cases[] = {
        { param::distOn, FxChain::distortionSection },
        { param::modFxOn, FxChain::modulationSection },
        { param::delayOn, FxChain::delaySection },
        { param::verbOn, FxChain::reverbSection },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.section);
        FxChainHarness fx;
        fx.prepare();
        const float coefficient = fx.chain.getSmoothingCoefficient();

        fx.set (c.onSwitch, 1.0f);
        fx.process (0.1f, 0.1f);
        EXPECT_EQ (fx.chain.sectionLevel (c.section), coefficient);

        // 479 more samples, making 480 since the switch.
        fx.run (479);
        EXPECT_NEAR (fx.chain.sectionLevel (c.section), 1.0f - std::exp (-1.0f), 1.0e-4f);

        // Off: the level decays and snaps to exactly 0 once below 1e-7.
        fx.set (c.onSwitch, 0.0f);
        float previous = fx.chain.sectionLevel (c.section);
        int samples = 0;

        // The one-second cap turns a level that never reaches 0 into a failed count check instead
        // of an endless loop.
        while (fx.chain.sectionLevel (c.section) > 0.0f && samples < 48000)
        {
            fx.process (0.1f, 0.1f);
            ++samples;
            const float level = fx.chain.sectionLevel (c.section);
            // Each step either lands on 0 exactly, or stays at or above 1e-7 while strictly
            // falling.
            ASSERT_TRUE (level <= 0.0f || (level >= 1.0e-7f && level < previous));
            previous = level;
        }

        // ln(1e-7 / 0.63) / ln(1 - c) is about 7500 samples.
        EXPECT_NEAR (samples, 7520, 30);
    }
}

// Each case moves one parameter, runs a second and reads the smoothed value. Decay 50 ends at 12,
// tone 10 ends at 200, a NaN mix at 0.25, a -infinity delay time at 0.375, and a stepped mode
// value of 2 glides like the rest. The reverb is switched on so the chain leaves the all-off
// pass-through, which skips smoothing. Mix and delay time start away from their case values, so
// each change has a distance to travel.
TEST (FxChain, SmoothedValuesAreClampedOrDefaulted)
{
    struct Case
    {
        param::Index index;
        float raw;
        float settlesAt;
    };

    const Case cases[] = {
        { param::verbDecay, 50.0f, 12.0f },
        { param::distTone, 10.0f, 200.0f },
        { param::verbMix, kQuietNaN, 0.25f },
        { param::delayTime, -kInfinity, 0.375f },
        { param::modFxMode, 2.0f, 2.0f },  // stepped values glide too
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.index);
        FxChainHarness fx;
        fx.set (param::verbOn, 1.0f);
        fx.set (param::verbMix, 0.5f);
        fx.set (param::delayTime, 1.0f);
        fx.prepare();

        fx.set (c.index, c.raw);
        fx.settle();
        // The tolerance is a thousandth of the expected value.
        EXPECT_NEAR (fx.chain.smoothedValue (c.index), c.settlesAt, 1.0e-3f * std::abs (c.settlesAt));
    }
}

// Hard-clip mode 1 and the distortion switch take effect from their raw values. With drive 0 and
// an 18 kHz tone, a 1.7 input comes out at 1 and -0.4 comes out unchanged, each off only by a
// settled level's gap below 1.
TEST (FxChain, ChoicesAndSwitchesAreReadRawEachSample)
{
    FxChainHarness fx;
    fx.set (param::distOn, 1.0f);
    fx.set (param::distDrive, 0.0f);
    fx.set (param::distMix, 1.0f);
    fx.set (param::distTone, 18000.0f);
    fx.set (param::distMode, 1.0f);
    fx.prepare();
    fx.settle();

    // Hard clip, unity drive and make-up, a settled tone filter: the output is the clamp.
    const auto out = fx.run (2000, 1.7f, -0.4f).back();
    EXPECT_NEAR (out.left, 1.0f, kSettledLevelError);
    EXPECT_NEAR (out.right, -0.4f, kSettledLevelError);
}

TEST (FxChain, SwitchedOffTailsClearAfterTheirQuietSpan)
{
    struct Case
    {
        param::Index onSwitch;
        // Member pointers let one loop probe either section's tail flag and silence count.
        bool (FxChain::*tail)() const noexcept;
        std::int32_t (FxChain::*silence)() const noexcept;
        int holdSamples;  // trunc(48000 x 8.1), trunc(48000 x 0.5)
    };

    // The hold spans are 8.1 s and 0.5 s at 48 kHz. After holdSamples processed samples (1 plus
    // holdSamples - 1), the count equals the span and the tail is still set; the next sample
    // clears it.
    const Case cases[] = {
        { param::delayOn, &FxChain::delayTail, &FxChain::delaySilence, 388800 },
        { param::verbOn, &FxChain::reverbTail, &FxChain::reverbSilence, 24000 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.holdSamples);
        FxChainHarness fx;
        fx.prepare();

        // On for one silent sample, then off: the level is gone long before the span ends.
        fx.set (c.onSwitch, 1.0f);
        fx.process (0.0f, 0.0f);
        fx.set (c.onSwitch, 0.0f);
        fx.run (c.holdSamples - 1);

        EXPECT_TRUE ((fx.chain.*c.tail)());
        EXPECT_EQ ((fx.chain.*c.silence)(), c.holdSamples);

        fx.process (0.0f, 0.0f);
        EXPECT_FALSE ((fx.chain.*c.tail)());

        // Everything off and quiet again: back on the shortcut.
        EXPECT_EQ (fx.process (kQuietNaN, 0.5f).right, 0.5f);
    }
}

// While the delay switch is on, its tail stays set even though the 400000 silent samples are well
// past the 388800-sample hold span.
TEST (FxChain, DelayTailStaysSetWhileOnEvenInSilence)
{
    FxChainHarness fx;
    fx.set (param::delayOn, 1.0f);
    fx.prepare();
    fx.run (400000);

    EXPECT_TRUE (fx.chain.delayTail());
    EXPECT_EQ (fx.chain.delaySilence(), 400000);
}

// Reset must zero both tail flags, the delay's silence count and both section levels at once. It
// must keep the delay time, both as delayTimeSeconds and as the smoothed value 0.0078125 s (375
// samples at 48 kHz).
TEST (FxChain, ResetSilencesTailsAtOnceWithoutReplayingOldSamples)
{
    FxChainHarness fx;
    fx.set (param::delayOn, 1.0f);
    fx.set (param::delayTime, 0.0078125f);  // 375 samples
    fx.set (param::verbOn, 1.0f);
    fx.prepare();
    fx.settle();
    // The impulse goes in after settle, so both sections are fully up. Its first echo would fall
    // 364 samples after the reset (375 minus the 11 already run), inside the second checked below.
    fx.process (1.0f, 1.0f);
    fx.run (10);

    // Read before the reset, so it can be compared unchanged afterwards.
    const float timeBefore = fx.chain.delayTimeSeconds();
    fx.chain.reset();

    EXPECT_FALSE (fx.chain.delayTail());
    EXPECT_FALSE (fx.chain.reverbTail());
    EXPECT_EQ (fx.chain.delaySilence(), 0);
    EXPECT_EQ (fx.chain.sectionLevel (FxChain::delaySection), 0.0f);
    EXPECT_EQ (fx.chain.sectionLevel (FxChain::reverbSection), 0.0f);
    EXPECT_EQ (fx.chain.delayTimeSeconds(), timeBefore);
    EXPECT_EQ (fx.chain.smoothedValue (param::delayTime), 0.0078125f);

    // The impulse is still in the rings, but nothing before the reset is read again.
    for (const auto& frame : fx.run (48000))
    {
        ASSERT_EQ (frame.left, 0.0f);
        ASSERT_EQ (frame.right, 0.0f);
    }
}

// Two identical chains run the same sine. The faulty one gets NaN, +infinity or -infinity as its
// left sample, or a NaN tempo, at sample 12000. Every output must be finite. A non-finite input
// must give exactly 0 on the left at that sample. The RMS of everything after it must be within 5
// % of the reference's, so a fault neither escapes nor leaves the chain muted.
TEST (FxChain, NonFiniteValuesNeverReachTheOutputNorSilenceItForGood)
{
    struct Case
    {
        float input;   // the left input sample at the fault
        double tempo;  // the tempo at the fault
    };

    // The last case keeps a normal input sample and corrupts only the tempo.
    const Case cases[] = { { kQuietNaN, 120.0 }, { kInfinity, 120.0 }, { -kInfinity, 120.0 }, { 0.0f, std::nan ("") } };
    // A quarter second (12000 samples) of steady sound runs before the fault.
    constexpr std::size_t faultAt = 12000;
    const auto input = kest::test::makeSine (36000, 440.0, FxChainHarness::kSampleRate, 0.5);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.input << " at tempo " << c.tempo);

        // Every section on, the phaser (whose stages are not bounded) chosen, both clocks set.
        std::array<FxChainHarness, 2> chains;

        for (auto& fx : chains)
        {
            switchAllOn (fx);
            fx.set (param::distDrive, 12.0f);
            fx.set (param::distMix, 0.5f);
            fx.set (param::modFxMode, 2.0f);
            // Nonzero clock settings make the modulation and the delay take their timing from the
            // tempo, which the NaN-tempo case corrupts.
            fx.set (param::modFxClock, 6.0f);
            fx.set (param::delayClock, 6.0f);
            fx.prepare();
        }

        auto& faulty = chains[0];
        auto& reference = chains[1];
        std::vector<float> faultyOutput;
        std::vector<float> referenceOutput;

        for (std::size_t n = 0; n < input.size(); ++n)
        {
            const bool fault = n == faultAt;
            // The tempo is set back to 120 on every other sample, so only the one sample is
            // faulty.
            faulty.tempo = fault ? c.tempo : 120.0;
            const auto out = faulty.process (fault ? c.input : input[n], input[n]);
            referenceOutput.push_back (reference.process (input[n], input[n]).left);

            ASSERT_TRUE (std::isfinite (out.left) && std::isfinite (out.right)) << "n = " << n;

            // Exactly 0 is required only where the input itself was non-finite; a bad tempo may
            // still give finite sound.
            if (fault && ! std::isfinite (c.input))
            {
                EXPECT_EQ (out.left, 0.0f);
            }

            faultyOutput.push_back (out.left);
        }

        // The sound carries on after the fault as it would have without it.
        const auto after = [] (const std::vector<float>& signal) { return std::span<const float> (signal).subspan (faultAt + 1); };
        EXPECT_NEAR (kest::test::rms (after (faultyOutput)), kest::test::rms (after (referenceOutput)), 0.05 * kest::test::rms (after (referenceOutput)));
    }
}

// Preparing at 8000 Hz and then at 48000 Hz must regrow the delay lines to hold the 192000 samples
// that 4 s now needs. With feedback 0 and mix 1, a single impulse comes back once: out[t] is
// sample t + 1 after the impulse, so the loudest at index 191999 means a 192000-sample delay, at
// unit level.
TEST (FxChain, PrepareAtANewRateResizesTheLines)
{
    FxChainHarness fx;
    fx.set (param::delayOn, 1.0f);
    fx.set (param::delayTime, 4.0f);
    fx.set (param::delayFeedback, 0.0f);
    fx.set (param::delayMix, 1.0f);

    // At 8000 Hz the lines hold 8 s = 64000 samples; at 48000 Hz 4 s needs 192000.
    fx.prepare (8000.0);
    fx.prepare (48000.0);
    // The coefficient follows the latest rate: 1 - e^(-1/480) ≈ 0.00208116, one 10 ms time
    // constant at 48 kHz.
    EXPECT_NEAR (fx.chain.getSmoothingCoefficient(), 0.00208116f, 1.0e-8f);
    fx.settle();

    fx.process (1.0f, 0.0f);
    const auto out = fx.run (192000);
    int loudest = 0;

    for (int t = 0; t < static_cast<int> (out.size()); ++t)
        if (std::abs (out[static_cast<std::size_t> (t)].left) > std::abs (out[static_cast<std::size_t> (loudest)].left))
            loudest = t;

    EXPECT_EQ (loudest + 1, 192000);
    EXPECT_NEAR (out[static_cast<std::size_t> (loudest)].left, 1.0f, kSettledLevelError);
}

// The first block shows that AllocationCounter sees a single make_unique, so a later count of 0
// means nothing was allocated, not that nothing was counted.
TEST (FxChain, ProcessingAndResetAllocateNothing)
{
    {
        const kest::test::AllocationCounter counter;
        const auto probe = std::make_unique<int> (1);
        ASSERT_EQ (counter.allocations(), 1u);
    }

    FxChainHarness fx;
    switchAllOn (fx);
    fx.set (param::modFxClock, 3.0f);
    fx.set (param::delayClock, 5.0f);
    fx.set (param::delayPing, 1.0f);
    fx.prepare();
    const auto input = kest::test::makeSine (48000, 220.0, FxChainHarness::kSampleRate);

    const kest::test::AllocationCounter counter;
    // Summing the outputs uses every result and checks they stay finite.
    float sum = 0.0f;

    for (const float x : input)
    {
        // processSample is called directly, because the harness's run would allocate its output
        // vector inside the counted span.
        const auto out = fx.chain.processSample (x, -x, fx.parameters, fx.tempo);
        sum += out.left;
    }

    // Reset, then a sample with the delay switch off, are also inside the counted span.
    fx.chain.reset();
    fx.set (param::delayOn, 0.0f);
    fx.chain.processSample (0.5f, 0.5f, fx.parameters, fx.tempo);

    EXPECT_EQ (counter.allocations(), 0u);
    EXPECT_TRUE (std::isfinite (sum));
}
