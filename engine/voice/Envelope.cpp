/*
 * Steps a voice envelope one internal sample at a time through attack, decay, sustain, release and
 * idle. Each step yields the output it plays, which is the raw level shaped by the segment curves,
 * and a display position. envelopeSettings derives the per-sample steps and loop bounds once.
 * stepMovingEnvelope then picks the loop clock, a release after a loop, or the level-driven path
 * through moveLevel. startEnvelope, restartEnvelope and releaseEnvelope switch stages between
 * steps, and releaseEnvelope records the level and output that the release bends from.
 */
#include "engine/voice/Envelope.h"

#include "engine/dsp/EnvelopeCurve.h"

#include <algorithm>
#include <cmath>

namespace
{
using kest::dsp::envelopeCurve;

// The loop keeps its end at least this share of attack plus decay beyond its start, so a
// loop end at or below the start still leaves a short loop instead of none.
constexpr double kMinimumLoopShare = 0.001;
// The start share is held below 0.99 and the end share above 0.01, so a loop never starts at the
// very end or ends at the very start of attack plus decay.
constexpr double kLatestLoopStart = 0.99;
constexpr double kEarliestLoopEnd = 0.01;

// Keeps the decay's fraction finite when the sustain level is 1.
constexpr float kMinimumDecaySpan = 1.0e-9f;

// Display positions: 0..1 through attack and decay, then these.
constexpr float kSustainPosition = kEnvelopeSustainPosition;
// A release moves the position from 3 to 4 as its level falls, and idle rests at 4.
constexpr float kReleaseStartPosition = 3.0f;
constexpr float kIdlePosition = 4.0f;

// Output and display position of a release that bends the path from the output it started
// at down to 0.
struct ReleasePoint
{
    float output;
    float position;
};

// remaining runs from 1 at the start of the release down to 0, so the position moves from 3 to 4;
// for example, remaining 0.25 gives 3.75. A release that started at level 0 has nothing to bend
// from and reports silence at the idle position, which also avoids dividing by 0.
ReleasePoint releasePoint (const EnvelopeState& e, float releaseCurve) noexcept
{
    if (e.releaseStartLevel > 0.0f)
    {
        const float remaining = e.level / e.releaseStartLevel;
        return { e.releaseStartOutput * envelopeCurve (remaining, releaseCurve), kReleaseStartPosition + (1.0f - remaining) };
    }

    return { 0.0f, kIdlePosition };
}

// One step of a held looping envelope: the loop runs on its own clock through the
// attack-then-decay timeline rather than following the level.
float stepLoop (EnvelopeState& e, const EnvelopeSettings& s) noexcept
{
    e.loopTime += s.loopTick;

    // The wrap keeps the overshoot past loopEnd. With loopStart 0.2 s, loopEnd 0.5 s and loopTime
    // 0.51 s, it lands at 0.2 + fmod(0.31, 0.3) = 0.21 s.
    if (e.loopTime >= s.loopEnd)
        e.loopTime = s.loopStart + std::fmod (e.loopTime - s.loopStart, s.loopEnd - s.loopStart);

    const double a = s.loopAttack;
    const double d = static_cast<double> (s.decay);
    const bool inAttack = e.loopTime < a;
    // In attack the output is the curve of the elapsed share of attack. In decay the curve runs
    // from 1 down to 0 across the decay's seconds, scaled between 1 and the sustain level.
    const float out = inAttack ? envelopeCurve (static_cast<float> (e.loopTime / a), s.attackCurve)
                               : s.sustain + (1.0f - s.sustain) * envelopeCurve (static_cast<float> (1.0 - (e.loopTime - a) / d), s.decayCurve);

    e.looping = true;
    e.stage = inAttack ? EnvelopeStage::attack : EnvelopeStage::decay;
    // The level is set to the output too, so if the loop switch goes off while the note is held,
    // moveLevel carries on from what is heard.
    e.level = out;
    e.output = out;
    e.position = static_cast<float> (e.loopTime / s.loopTotal);
    return out;
}

// A release that follows a loop always bends from the output the loop left behind.
float stepReleaseAfterLoop (EnvelopeState& e, float releaseCurve) noexcept
{
    e.level = std::max (e.level - e.releaseStep, 0.0f);

    const auto point = releasePoint (e, releaseCurve);
    e.output = point.output;
    e.position = point.position;

    if (e.level <= 0.0f)
        e.stage = EnvelopeStage::idle;

    return point.output;
}

void moveLevel (EnvelopeState& e, const EnvelopeSettings& s) noexcept
{
    switch (e.stage)
    {
        case EnvelopeStage::attack:
            e.level += s.attackStep;

            if (e.level >= 1.0f)
            {
                e.level = 1.0f;
                e.stage = EnvelopeStage::decay;
            }
            break;

        case EnvelopeStage::decay:
            e.level -= s.decayStep;

            if (e.level <= s.sustain)
            {
                e.level = s.sustain;
                e.stage = EnvelopeStage::sustain;
            }
            break;

        case EnvelopeStage::sustain:
            e.level = s.sustain;
            break;

        case EnvelopeStage::release:
            e.level -= e.releaseStep;

            if (e.level <= 0.0f)
            {
                e.level = 0.0f;
                e.stage = EnvelopeStage::idle;
            }
            break;

        case EnvelopeStage::idle:
            break;
    }
}
} // namespace

void startEnvelope (EnvelopeState& e) noexcept
{
    e.level = 0.0f;
    e.output = 0.0f;
    e.loopTime = 0.0;
    e.looping = false;
    e.position = 0.0f;
    e.stage = EnvelopeStage::attack;
}

// Level and output are kept, so a retrigger climbs from where the envelope stands. Only a loop
// switch that is on restarts the loop clock, and the next held step sets looping again.
void restartEnvelope (EnvelopeState& e, bool loopSwitchOn) noexcept
{
    e.stage = EnvelopeStage::attack;

    if (loopSwitchOn)
    {
        e.loopTime = 0.0;
        e.looping = false;
    }
}

void releaseEnvelope (EnvelopeState& e, float releaseSeconds, double rate) noexcept
{
    // A loop moves the output, not the level; the release starts from what is heard.
    if (e.looping)
        e.level = e.output;

    e.releaseStartLevel = e.level;
    e.releaseStartOutput = e.output;
    e.stage = EnvelopeStage::release;
    // Level 0.5 over 0.1 s at 192000 Hz is 19200 samples, so the step is about 2.6e-5. A release
    // from level 0 gets a step of 0 and turns idle on its first step.
    e.releaseStep = e.level / static_cast<float> (static_cast<double> (releaseSeconds) * rate);
}

EnvelopeSettings envelopeSettings (float attack,
                                   float decay,
                                   float sustain,
                                   double rate,
                                   float attackCurve,
                                   float decayCurve,
                                   float releaseCurve,
                                   bool loop,
                                   float loopStart,
                                   float loopEnd) noexcept
{
    EnvelopeSettings s {};
    s.attack = attack;
    s.decay = decay;
    s.sustain = sustain;
    s.attackCurve = attackCurve;
    s.decayCurve = decayCurve;
    s.releaseCurve = releaseCurve;
    s.loop = loop;
    s.linear = kest::dsp::isExactlyZero (attackCurve) && kest::dsp::isExactlyZero (decayCurve) && kest::dsp::isExactlyZero (releaseCurve);
    s.straightDecay = s.linear && ! loop;

    // The steps are rounded to float from the double product, then divided.
    s.attackStep = 1.0f / static_cast<float> (static_cast<double> (attack) * rate);
    s.decayStep = (1.0f - sustain) / static_cast<float> (static_cast<double> (decay) * rate);
    s.decaySpan = std::max (1.0f - sustain, kMinimumDecaySpan);
    s.total = attack + decay;

    const double startShare = std::clamp (static_cast<double> (loopStart), 0.0, kLatestLoopStart);
    const double endShare = std::clamp (static_cast<double> (loopEnd), kEarliestLoopEnd, 1.0);
    s.loopAttack = attack;
    s.loopTotal = s.loopAttack + static_cast<double> (decay);
    s.loopTick = 1.0 / rate;
    s.loopStart = s.loopTotal * startShare;
    // Take attack 0.1 s and decay 0.4 s, a 0.5 s timeline. A start share of 0.6 gives 0.3 s and an
    // end share of 0.2 gives 0.1 s, which the minimum raises to 0.3005 s.
    s.loopEnd = std::max (s.loopTotal * endShare, s.loopStart + s.loopTotal * kMinimumLoopShare);
    return s;
}

EnvelopeSettings envelopeSettings (const EnvelopeParameters& row, const float* values, double rate) noexcept
{
    const bool loop = envelopeLoops (row, values);

    return envelopeSettings (values[row.attack],
                             values[row.decay],
                             values[row.sustain],
                             rate,
                             values[row.attackCurve],
                             values[row.decayCurve],
                             values[row.releaseCurve],
                             loop,
                             loop ? values[row.loopStart] : 0.0f,
                             loop ? values[row.loopEnd] : 1.0f);
}

float stepMovingEnvelope (EnvelopeState& e, const EnvelopeSettings& s) noexcept
{
    const bool held = e.stage == EnvelopeStage::attack || e.stage == EnvelopeStage::decay || e.stage == EnvelopeStage::sustain;

    if (s.loop && held)
        return stepLoop (e, s);

    // A release that follows a loop bends from the loop's output even when all curves are linear.
    if (e.looping && e.stage == EnvelopeStage::release)
        return stepReleaseAfterLoop (e, s.releaseCurve);

    moveLevel (e, s);

    float out = e.level;

    switch (e.stage)
    {
        case EnvelopeStage::attack:
            if (! s.linear)
                out = envelopeCurve (e.level, s.attackCurve);

            // Attack position is the elapsed share of attack plus decay; for example, level 0.5
            // with attack 0.1 s and total 0.5 s gives 0.1.
            e.position = s.attack * e.level / s.total;
            break;

        case EnvelopeStage::decay:
            if (! s.linear)
                out = s.sustain + (1.0f - s.sustain) * envelopeCurve ((e.level - s.sustain) / s.decaySpan, s.decayCurve);

            e.position = envelopeDecayPosition (s, e.level);
            break;

        case EnvelopeStage::sustain:
            e.position = kSustainPosition;
            break;

        case EnvelopeStage::release:
        {
            const auto point = releasePoint (e, s.releaseCurve);

            // A linear release plays the level itself, while a curved one plays the bent point.
            if (! s.linear)
                out = point.output;

            e.position = point.position;
            break;
        }

        case EnvelopeStage::idle:
            e.position = kIdlePosition;
            break;
    }

    e.output = out;
    return out;
}
