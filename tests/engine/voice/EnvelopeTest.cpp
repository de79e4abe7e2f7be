/*
 * Tests envelope stepping at the internal rate that 48 kHz gives, four steps per sample. The tests
 * cover attack, decay, sustain and release timing, the curve applied to the linear level, the
 * display position, retrigger, looping, and the rest check that lets a render leave out steps that
 * change nothing. Most tests go through the local step helper, which forwards a Shape to
 * kest::test::stepEnvelope. The rest tests build settings once with envelopeSettings and call
 * stepEnvelope, envelopeRests and stepEnvelopeToRest directly. stepsIn advances until the stage
 * changes.
 */
#include "engine/voice/Envelope.h"

#include "engine/dsp/EnvelopeCurve.h"
#include "support/RenderReferences.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>

namespace
{
using kest::dsp::envelopeCurve;

// At 192000 steps a second, t seconds take t * 192000 steps; the default 0.1 s is 19200 steps.
constexpr double kEnvelopeRate = 48000.0 * 4.0; // internal rate at 48 kHz
// Caps the step loops, so an envelope that never leaves its stage fails the test instead of
// hanging it.
constexpr int kStepLimit = 1'000'000;

// Envelope parameters in seconds and 0..1 fractions. The defaults are a 0.1 s attack and decay,
// sustain 0.5, linear segments and no loop; each test overrides fields with designated
// initializers.
struct Shape
{
    float attack = 0.1f;
    float decay = 0.1f;
    float sustain = 0.5f;
    float attackCurve = 0.0f;
    float decayCurve = 0.0f;
    float releaseCurve = 0.0f;
    bool loop = false;
    float loopStart = 0.0f;
    float loopEnd = 1.0f;
};

// Forwards every Shape field in the order stepEnvelope takes them and returns that step's output.
float step (EnvelopeState& e, const Shape& s)
{
    return kest::test::stepEnvelope (e, s.attack, s.decay, s.sustain, kEnvelopeRate, s.attackCurve, s.decayCurve, s.releaseCurve, s.loop, s.loopStart, s.loopEnd);
}

// Steps until the envelope leaves stage and returns how many steps that took, the step
// that left it included.
int stepsIn (EnvelopeState& e, const Shape& s, EnvelopeStage stage)
{
    int steps = 0;

    while (e.stage == stage && steps < kStepLimit)
    {
        step (e, s);
        ++steps;
    }

    return steps;
}

TEST (EnvelopeCurve, PowerOfTwoToTheTwiceCurveOnTheClampedPosition)
{
    struct Case
    {
        float x;
        float c;
        float expected;
    };

    // A curve c raises the clamped x to 2^(2c), so c = -1 gives x^0.25 and c = 1 gives x^4. An x
    // outside 0..1 clamps to 0 or 1 first.
    constexpr std::array<Case, 8> cases { {
        { 0.5f, 0.0f, 0.5f },
        { 0.5f, -1.0f, 0.840896415f }, // 0.5^0.25
        { 0.5f, 1.0f, 0.0625f },       // 0.5^4
        { 0.25f, 0.5f, 0.0625f },      // 0.25^2
        { 0.0625f, -0.5f, 0.25f },     // 0.0625^0.5
        { -0.3f, 1.0f, 0.0f },
        { 1.7f, -1.0f, 1.0f },
        { 1.7f, 0.0f, 1.0f },
    } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "x " << c.x << ", c " << c.c);
        EXPECT_NEAR (envelopeCurve (c.x, c.c), c.expected, 1.0e-6f);
    }
}

// 0.005 s at 192 kHz is 960 steps of 1/960; summing the float step lands a hair under 1
// after 960 of them, so the level reaches 1 on the 961st.
TEST (Envelope, AttackOfFiveMillisecondsAt48kHzTakesAbout960Steps)
{
    EnvelopeState e;
    startEnvelope (e);
    const Shape shape { .attack = 0.005f, .decay = 0.25f, .sustain = 0.8f };

    const int steps = stepsIn (e, shape, EnvelopeStage::attack);

    EXPECT_NEAR (steps, 960, 2);
    EXPECT_EQ (steps, 961) << "the float sum of 1/960 stays below 1 after 960 steps";
    EXPECT_EQ (e.level, 1.0f);
    EXPECT_EQ (e.stage, EnvelopeStage::decay);
}

TEST (Envelope, AttackCurveShapesTheOutputOfTheLinearLevel)
{
    for (const float curve : { -1.0f, 1.0f })
    {
        SCOPED_TRACE (curve);
        EnvelopeState e;
        startEnvelope (e);
        const Shape shape { .attackCurve = curve };
        // A curve of -1 maps to exponent 0.25 and a curve of +1 maps to exponent 4, by 2^(2c).
        const float exponent = curve < 0.0f ? 0.25f : 4.0f;

        // 5000 steps stay inside the 19200-step attack of the default 0.1 s, so every checked step
        // is in the attack.
        for (int i = 0; i < 5000; ++i)
        {
            const float out = step (e, shape);
            ASSERT_EQ (e.stage, EnvelopeStage::attack);
            ASSERT_NEAR (out, std::pow (e.level, exponent), 1.0e-6f);
        }
    }
}

TEST (Envelope, LinearOutputWhenAllCurvesAreZeroAndInTheSegmentsWithCurveZero)
{
    // All zero: output is the level in every stage.
    {
        EnvelopeState e;
        startEnvelope (e);
        const Shape shape;

        // 60000 steps run past the default attack and decay (38400 steps) into the sustain. No
        // release is triggered.
        for (int i = 0; i < 60000; ++i)
        {
            const float out = step (e, shape);
            ASSERT_EQ (out, e.level) << i;
        }
    }

    // Only the release curved: attack and decay stay linear (decay runs 1 -> 0.5).
    {
        EnvelopeState e;
        startEnvelope (e);
        const Shape shape { .releaseCurve = 1.0f };

        for (int i = 0; i < 60000; ++i)
        {
            const float out = step (e, shape);
            ASSERT_NEAR (out, e.level, 1.0e-6f) << i;
        }
    }
}

TEST (Envelope, SustainOneEndsTheDecayAtOnce)
{
    EnvelopeState e;
    startEnvelope (e);
    const Shape shape { .attack = 0.001f, .decay = 3.0f, .sustain = 1.0f, .decayCurve = 0.7f };

    // A 1 ms attack is 192 steps; stepsIn returns as soon as the decay begins.
    stepsIn (e, shape, EnvelopeStage::attack);
    ASSERT_EQ (e.stage, EnvelopeStage::decay);

    // With sustain 1 the decay has nowhere to fall, so its first step moves to the sustain at
    // output 1 despite the decay curve.
    EXPECT_EQ (step (e, shape), 1.0f);
    EXPECT_EQ (e.stage, EnvelopeStage::sustain);

    for (int i = 0; i < 100; ++i)
        EXPECT_EQ (step (e, shape), 1.0f);

    // Position 2 marks the sustain, as the display position test below spells out.
    EXPECT_EQ (e.position, 2.0f);
}

TEST (Envelope, SustainZeroWithACurveHoldsZeroUntilReleased)
{
    EnvelopeState e;
    startEnvelope (e);
    // The decay falls to sustain 0 with curve 1, so the sustain output is 0 raised to the fourth
    // power, which is 0.
    const Shape shape { .attack = 0.001f, .decay = 0.01f, .sustain = 0.0f, .decayCurve = 1.0f };

    stepsIn (e, shape, EnvelopeStage::attack);
    stepsIn (e, shape, EnvelopeStage::decay);

    ASSERT_EQ (e.stage, EnvelopeStage::sustain);

    for (int i = 0; i < 1000; ++i)
        EXPECT_EQ (step (e, shape), 0.0f);

    EXPECT_EQ (e.stage, EnvelopeStage::sustain) << "the voice stays active until released";
}

// Every field bit for bit, padding aside.
bool sameEnvelopeFields (const EnvelopeState& a, const EnvelopeState& b)
{
    // memcmp per field compares floats by bit pattern, so a step that flips 0.0 to -0.0 counts as
    // a change.
    const auto same = [] (const auto& x, const auto& y) { return std::memcmp (&x, &y, sizeof (x)) == 0; };

    return same (a.level, b.level) && same (a.releaseStep, b.releaseStep) && same (a.output, b.output)
        && same (a.releaseStartLevel, b.releaseStartLevel) && same (a.releaseStartOutput, b.releaseStartOutput) && a.stage == b.stage
        && same (a.loopTime, b.loopTime) && same (a.position, b.position) && a.looping == b.looping;
}

// The render leaves out the steps of an envelope that rests: any such step must leave every
// field as it was, and only a held sustain without a loop may rest, never a release.
TEST (Envelope, AnEnvelopeRestsOnlyWhereAStepChangesNothing)
{
    struct Case
    {
        const char* name;
        Shape shape;
        bool rests;
    };

    const Case cases[] {
        { "linear", { .attack = 0.001f, .decay = 0.005f, .sustain = 0.5f }, true },
        { "curved", { .attack = 0.001f, .decay = 0.005f, .sustain = 0.3f, .attackCurve = 0.5f, .decayCurve = -0.7f, .releaseCurve = 0.2f }, true },
        { "sustain 0", { .attack = 0.001f, .decay = 0.005f, .sustain = 0.0f, .decayCurve = 1.0f }, true },
        { "sustain 1", { .attack = 0.001f, .decay = 0.005f, .sustain = 1.0f }, true },
        { "looping", { .attack = 0.001f, .decay = 0.005f, .sustain = 0.4f, .loop = true, .loopStart = 0.2f }, false },
    };

    constexpr int kHeldSteps = 2000;   // past attack and decay
    constexpr int kReleaseSteps = 2000; // past the release's end
    constexpr float kReleaseSeconds = 0.005f;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto& p = c.shape;
        // Settings are built once per case and reused for every step.
        const auto settings = envelopeSettings (p.attack, p.decay, p.sustain, kEnvelopeRate, p.attackCurve, p.decayCurve, p.releaseCurve, p.loop,
                                                p.loopStart, p.loopEnd);
        EnvelopeState e;
        startEnvelope (e);
        int restingSteps = 0;

        for (int i = 0; i < kHeldSteps + kReleaseSteps; ++i)
        {
            // The release starts at step 2000, well after the 1 ms attack and 5 ms decay end at
            // 1152 steps.
            if (i == kHeldSteps)
                releaseEnvelope (e, kReleaseSeconds, kEnvelopeRate);

            stepEnvelope (e, settings);

            // Only steps that the envelope reports as resting are checked further.
            if (! envelopeRests (e, settings))
                continue;

            ASSERT_LT (i, kHeldSteps) << "a release rests";
            ++restingSteps;
            // Steps a copy once more; the copy must then match the original field for field.
            EnvelopeState again = e;
            stepEnvelope (again, settings);
            ASSERT_TRUE (sameEnvelopeFields (again, e)) << "a resting step moved the envelope at step " << i;
        }

        // The looping case must never rest, because its sustain keeps moving through the loop. The
        // other cases must rest at some point in their held sustain.
        EXPECT_EQ (restingSteps > 0, c.rests);
        // 2000 release steps cover the 960 steps of a 5 ms release, so every case ends idle.
        EXPECT_EQ (e.stage, EnvelopeStage::idle);
    }
}

// The step answers whether it left the envelope resting from the way it took. Through a
// retrigger from the sustain, a release in the middle of the attack and one after a loop, on
// every way through (a straight decay, curves, a loop, sustain 1 ending the decay at once),
// the answer must be what the envelope's stage then says, at each of the two display modes.
TEST (Envelope, TheStepTellsWhetherItLeftTheEnvelopeResting)
{
    struct Case
    {
        const char* name;
        Shape shape;
    };

    const Case cases[] {
        { "straight", { .attack = 0.001f, .decay = 0.005f, .sustain = 0.5f } },
        { "curved", { .attack = 0.001f, .decay = 0.005f, .sustain = 0.3f, .attackCurve = 0.5f, .decayCurve = -0.7f, .releaseCurve = 0.2f } },
        { "sustain 1", { .attack = 0.001f, .decay = 0.005f, .sustain = 1.0f } },
        { "looping", { .attack = 0.001f, .decay = 0.005f, .sustain = 0.4f, .loop = true, .loopStart = 0.2f } },
    };

    // Held past attack and decay, retriggered, released 50 steps into the new attack, which a
    // sustain of 1 leaves at once.
    constexpr int kRetriggerStep = 2000;
    constexpr int kReleaseStep = 2050;
    constexpr int kSteps = 4000;
    constexpr float kReleaseSeconds = 0.005f;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto& p = c.shape;
        const auto settings = envelopeSettings (p.attack, p.decay, p.sustain, kEnvelopeRate, p.attackCurve, p.decayCurve, p.releaseCurve, p.loop,
                                                p.loopStart, p.loopEnd);
        EnvelopeState e;
        // unread runs the same events through stepEnvelopeToRest<false>, the other display mode,
        // so its answers can be compared with those of the default form.
        EnvelopeState unread;
        startEnvelope (e);
        startEnvelope (unread);
        bool rested = false;

        for (int i = 0; i < kSteps; ++i)
        {
            if (i == kRetriggerStep)
            {
                restartEnvelope (e, p.loop);
                restartEnvelope (unread, p.loop);
            }

            if (i == kReleaseStep)
            {
                releaseEnvelope (e, kReleaseSeconds, kEnvelopeRate);
                releaseEnvelope (unread, kReleaseSeconds, kEnvelopeRate);
            }

            // The returned flag must equal what envelopeRests then reads from the state.
            const bool rests = stepEnvelopeToRest (e, settings);
            ASSERT_EQ (rests, envelopeRests (e, settings)) << "step " << i;
            ASSERT_EQ (stepEnvelopeToRest<false> (unread, settings), rests) << "step " << i;
            rested = rested || rests;
        }

        // The non-looping cases rest in their sustain before the retrigger; the looping case never
        // rests.
        EXPECT_EQ (rested, ! p.loop);
        EXPECT_EQ (e.stage, EnvelopeStage::idle);
    }
}

// Positions: attack A * level / (A + D); decay (A + D * (1 - level) / (1 - S)) / (A + D);
// sustain 2; release 3 + (1 - level / start level); idle 4.
TEST (Envelope, DisplayPositionRunsThroughTheStages)
{
    EnvelopeState e;
    startEnvelope (e);
    const Shape shape { .attack = 0.1f, .decay = 0.3f, .sustain = 0.5f };
    // A + D = 0.4 s, the denominator of the attack and decay positions.
    const float total = 0.4f;

    // 9600 steps is 0.05 s, half of the 0.1 s attack, so the level is near 0.5 and the position
    // near 0.1 * 0.5 / 0.4 = 0.125.
    for (int i = 0; i < 9600; ++i) // half the attack
        step (e, shape);

    ASSERT_NEAR (e.level, 0.5f, 1.0e-3f);
    EXPECT_NEAR (e.position, 0.1f * e.level / total, 1.0e-6f);

    stepsIn (e, shape, EnvelopeStage::attack);

    // 28800 steps is 0.15 s, half of the 0.3 s decay, so the level is near 0.75 and the position
    // near (0.1 + 0.3 * 0.25 / 0.5) / 0.4 = 0.625.
    for (int i = 0; i < 28800; ++i) // half the decay
        step (e, shape);

    ASSERT_NEAR (e.level, 0.75f, 2.0e-3f);
    EXPECT_NEAR (e.position, (0.1f + 0.3f * (1.0f - e.level) / 0.5f) / total, 1.0e-6f);

    stepsIn (e, shape, EnvelopeStage::decay);
    // One step inside the sustain sets the position to 2.
    step (e, shape);
    EXPECT_EQ (e.position, 2.0f);

    // A 0.1 s release from level 0.5; half of it, 9600 steps, leaves 0.25 and position 3 + (1 -
    // 0.5) = 3.5.
    releaseEnvelope (e, 0.1f, kEnvelopeRate);

    for (int i = 0; i < 9600; ++i) // half the release
        step (e, shape);

    ASSERT_NEAR (e.level, 0.25f, 1.0e-3f);
    EXPECT_NEAR (e.position, 3.0f + (1.0f - e.level / 0.5f), 1.0e-6f);

    stepsIn (e, shape, EnvelopeStage::release);
    EXPECT_EQ (e.stage, EnvelopeStage::idle);
    EXPECT_EQ (e.position, 4.0f);
}

TEST (Envelope, ReleaseFromMidAttackLastsTheFullReleaseTimeFromTheCurrentOutput)
{
    EnvelopeState e;
    startEnvelope (e);
    // Attack curve -1 makes the output level^0.25, so halfway through the attack the output is
    // about 0.84 while the level is 0.5. The release must start from the output.
    const Shape shape { .attack = 0.1f, .attackCurve = -1.0f, .releaseCurve = 0.5f };

    float out = 0.0f;
    for (int i = 0; i < 9600; ++i) // half the attack
        out = step (e, shape);

    ASSERT_EQ (e.stage, EnvelopeStage::attack);
    ASSERT_NEAR (out, std::pow (0.5f, 0.25f), 1.0e-3f);

    const float releaseSeconds = 0.05f;
    releaseEnvelope (e, releaseSeconds, kEnvelopeRate);
    EXPECT_EQ (e.releaseStartOutput, out);

    float previous = out;
    int steps = 0;

    while (e.stage == EnvelopeStage::release && steps < kStepLimit)
    {
        const float now = step (e, shape);
        ASSERT_LE (now, previous);
        previous = now;
        ++steps;
    }

    // 0.05 s is 9600 steps; starting from a lower output does not shorten the release.
    EXPECT_NEAR (steps, releaseSeconds * kEnvelopeRate, 1.0);
    EXPECT_EQ (previous, 0.0f);
}

TEST (Envelope, ReleaseOfAnIdleEnvelopeEndsAtTheNextStep)
{
    EnvelopeState e;
    // Releases a fresh envelope that was never started.
    releaseEnvelope (e, 0.2f, kEnvelopeRate);
    EXPECT_EQ (e.stage, EnvelopeStage::release);

    EXPECT_EQ (step (e, Shape {}), 0.0f);
    EXPECT_EQ (e.stage, EnvelopeStage::idle);
}

TEST (Envelope, RestartClimbsFromTheCurrentLevel)
{
    EnvelopeState e;
    startEnvelope (e);
    const Shape shape { .attack = 0.01f, .decay = 0.1f, .sustain = 0.6f };

    stepsIn (e, shape, EnvelopeStage::attack);
    releaseEnvelope (e, 0.1f, kEnvelopeRate);

    // Falls through the 0.1 s release from 1 until the level is 0.3 or below.
    while (e.level > 0.3f)
        step (e, shape);

    const float from = e.level;
    restartEnvelope (e, false);
    step (e, shape);

    EXPECT_EQ (e.stage, EnvelopeStage::attack);
    // The first attack step adds 1 / 1920, the per-step rise of a 0.01 s attack, to the level the
    // release left behind.
    EXPECT_FLOAT_EQ (e.level, from + 1.0f / static_cast<float> (0.01 * kEnvelopeRate));
}

// A = D = 0.1 s, loop 0.5 .. 1: the timeline runs 0 .. 0.2 s once, then jumps back to 0.1 s
// (the top of the attack) every 0.1 s and replays the decay.
TEST (Envelope, LoopJumpsBackToItsStartEveryLoopLength)
{
    EnvelopeState e;
    startEnvelope (e);
    const Shape shape { .attack = 0.1f, .decay = 0.1f, .sustain = 0.25f, .loop = true, .loopStart = 0.5f, .loopEnd = 1.0f };

    std::vector<int> jumps;
    double previousTime = 0.0;
    float beforeJump = 0.0f;

    // 86400 steps is 0.45 s.
    for (int i = 1; i <= 86400; ++i) // 0.45 s
    {
        const float out = step (e, shape);

        if (e.loopTime < previousTime)
        {
            jumps.push_back (i);
            // The jump lands within two steps of 0.1 s, the loop start.
            EXPECT_NEAR (e.loopTime, 0.1, 2.0 / kEnvelopeRate);
            EXPECT_NEAR (out, 1.0f, 1.0e-3f) << "the top of the attack";
            EXPECT_NEAR (beforeJump, 0.25f, 1.0e-3f) << "the end of the decay";
            EXPECT_EQ (e.stage, EnvelopeStage::decay);
        }

        beforeJump = out;
        previousTime = e.loopTime;
    }

    ASSERT_EQ (jumps.size(), 3u);
    // The jumps fall at 0.2, 0.3 and 0.4 s, which are 38400, 57600 and 76800 steps.
    EXPECT_NEAR (jumps[0], 38400, 1);
    EXPECT_NEAR (jumps[1], 57600, 1);
    EXPECT_NEAR (jumps[2], 76800, 1);
    EXPECT_TRUE (e.looping);
}

TEST (Envelope, LoopEndBelowItsStartLoopsOverATenthOfAPercent)
{
    EnvelopeState e;
    startEnvelope (e);
    // Loop start 0.5 and loop end 0.2 of the 0.2 s timeline, so the end lies below the start.
    const Shape shape { .attack = 0.1f, .decay = 0.1f, .loop = true, .loopStart = 0.5f, .loopEnd = 0.2f };

    // Start 0.1 s, end 0.1 s + 0.2 ms.
    for (int i = 0; i < 40000; ++i)
    {
        step (e, shape);

        // Step 19300 is just past the 0.1 s loop start at 19200 steps, so from there on the time
        // must stay inside the short loop.
        if (i > 19300)
        {
            ASSERT_GE (e.loopTime, 0.1);
            ASSERT_LT (e.loopTime, 0.1 + 0.0002);
        }
    }
}

TEST (Envelope, ReleaseAfterALoopFallsFromTheLoopsOutput)
{
    EnvelopeState e;
    startEnvelope (e);
    // loopStart and loopEnd keep their defaults of 0 and 1, so the loop covers the whole attack
    // and decay.
    const Shape shape { .attack = 0.1f, .decay = 0.1f, .sustain = 0.2f, .decayCurve = 0.5f, .loop = true };

    // 25000 steps is about 0.13 s, past the 19200-step attack.
    for (int i = 0; i < 25000; ++i) // into the decay
        step (e, shape);

    const float held = e.output;
    releaseEnvelope (e, 0.01f, kEnvelopeRate);

    // After the curved decay, both release start values take the current output.
    EXPECT_EQ (e.releaseStartLevel, held);
    EXPECT_EQ (e.releaseStartOutput, held);

    const float first = step (e, shape);
    EXPECT_LT (first, held);
    EXPECT_NEAR (first, held, 0.01f);

    // The first release step is counted as well, so steps covers the whole release: 0.01 s is 1920
    // steps.
    const int steps = 1 + stepsIn (e, shape, EnvelopeStage::release);
    EXPECT_NEAR (steps, 0.01 * kEnvelopeRate, 1.0);
    EXPECT_EQ (e.output, 0.0f);
    EXPECT_EQ (e.position, 4.0f);
}

TEST (Envelope, ParameterRowsReadTheirEnvelopesValues)
{
    // Every other parameter stays zero. The mod envelope's times, sustain and loop fields match
    // the arguments of the direct call below.
    float values[param::count] {};
    values[param::modAttack] = 0.01f;
    values[param::modDecay] = 0.1f;
    values[param::modSustain] = 0.5f;
    values[param::env1Loop] = 1.0f;
    values[param::env1LoopStart] = 0.0f;
    values[param::env1LoopEnd] = 1.0f;

    EnvelopeState viaRow;
    EnvelopeState direct;
    startEnvelope (viaRow);
    startEnvelope (direct);

    for (int i = 0; i < 30000; ++i)
    {
        // envelopeParameters[1] picks the rows read here. The direct call passes the same values,
        // with the zero curves that the zeroed table gives.
        const float a = kest::test::stepEnvelope (viaRow, envelopeParameters[1], values, kEnvelopeRate);
        const float b = kest::test::stepEnvelope (direct, 0.01f, 0.1f, 0.5f, kEnvelopeRate, 0.0f, 0.0f, 0.0f, true, 0.0f, 1.0f);
        ASSERT_EQ (a, b);
    }

    EXPECT_TRUE (viaRow.looping);
    EXPECT_FALSE (envelopeLoops (envelopeParameters[0], values)) << "the amplitude envelope has no loop";
}
} // namespace
