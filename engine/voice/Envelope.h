#pragma once

#include "engine/ParameterIds.h"
#include "engine/voice/EnvelopeState.h"
#include "engine/dsp/ParameterValues.h"

#include <array>

// The operations of a voice envelope, all at the internal rate (four times the output rate).
// Times are in seconds; a segment of t seconds lasts t * rate internal samples.

// [audio thread] Starts a new note's envelope from silence, in attack.
void startEnvelope (EnvelopeState& e) noexcept;

// [audio thread] Sends the envelope back into attack from wherever it stands, so a retrigger
// climbs from the current level. A looping envelope replays its loop from the beginning.
void restartEnvelope (EnvelopeState& e, bool loopSwitchOn) noexcept;

// [audio thread] Starts the release from the current level and output, with a step that
// reaches 0 after releaseSeconds whatever that level is.
void releaseEnvelope (EnvelopeState& e, float releaseSeconds, double rate) noexcept;

// The parameters one envelope reads, by index; the amplitude envelope has no loop.
struct EnvelopeParameters
{
    int attack;
    int decay;
    int sustain;
    int release;
    int attackCurve;
    int decayCurve;
    int releaseCurve;
    int loopSwitch;
    int loopStart;
    int loopEnd;
};

inline constexpr int kNoEnvelopeParameter = -1;

// Amplitude envelope, modulation envelope 1, modulation envelope 2.
inline constexpr std::array<EnvelopeParameters, 3> envelopeParameters { {
    { param::attack,     param::decay,     param::sustain,     param::release,     param::ampAttackCurve,  param::ampDecayCurve,  param::ampReleaseCurve,  kNoEnvelopeParameter, kNoEnvelopeParameter, kNoEnvelopeParameter },
    { param::modAttack,  param::modDecay,  param::modSustain,  param::modRelease,  param::env1AttackCurve, param::env1DecayCurve, param::env1ReleaseCurve, param::env1Loop,     param::env1LoopStart,  param::env1LoopEnd },
    { param::mod2Attack, param::mod2Decay, param::mod2Sustain, param::mod2Release, param::env2AttackCurve, param::env2DecayCurve, param::env2ReleaseCurve, param::env2Loop,     param::env2LoopStart,  param::env2LoopEnd },
} };

// A loop switch counts as on above one half.

// True when the envelope of this row has a loop switch and it is on in values.
inline bool envelopeLoops (const EnvelopeParameters& row, const float* values) noexcept
{
    return row.loopSwitch != kNoEnvelopeParameter && kest::dsp::isSwitchOn (values[row.loopSwitch]);
}

// An envelope's parameters together with what the step derives from them alone: the
// per-sample increments of attack and decay and the loop's bounds. The render derives them
// once per output sample for every voice and internal sample; a step with them gives
// exactly what a step with the parameters gives.
struct EnvelopeSettings
{
    float attack;
    float decay;
    float sustain;
    float attackCurve;
    float decayCurve;
    float releaseCurve;
    bool loop;
    bool linear;         // all three curves exactly 0
    bool straightDecay;  // linear and not looping: a decay moves by decayStep alone
    float attackStep;    // level gained per internal sample in attack
    float decayStep;     // level lost per internal sample in decay
    float decaySpan;     // 1 - sustain, kept above 0
    float total;         // attack + decay
    double loopAttack;   // seconds
    double loopTotal;    // seconds of attack plus decay
    double loopTick;     // seconds per internal sample
    double loopStart;    // seconds into attack plus decay
    double loopEnd;
};

EnvelopeSettings envelopeSettings (float attack,
                                   float decay,
                                   float sustain,
                                   double rate,
                                   float attackCurve,
                                   float decayCurve,
                                   float releaseCurve,
                                   bool loop,
                                   float loopStart,
                                   float loopEnd) noexcept;

EnvelopeSettings envelopeSettings (const EnvelopeParameters& row, const float* values, double rate) noexcept;

// Display position of a held envelope that has settled on its sustain level.
inline constexpr float kEnvelopeSustainPosition = 2.0f;

// [audio thread] One internal sample of an envelope outside a plain sustain.
float stepMovingEnvelope (EnvelopeState& e, const EnvelopeSettings& s) noexcept;

// Where a decay at this level stands along the drawn envelope, as a fraction of its length.
inline float envelopeDecayPosition (const EnvelopeSettings& s, float level) noexcept
{
    return (s.attack + s.decay * (1.0f - level) / s.decaySpan) / s.total;
}

// True when an envelope just stepped with s holds its sustain level without a loop: further
// steps with the same settings write back exactly what it holds, and may be left out.
inline bool envelopeRests (const EnvelopeState& e, const EnvelopeSettings& s) noexcept
{
    return e.stage == EnvelopeStage::sustain && ! s.loop;
}

// [audio thread] One internal sample with settings derived as above; returns whether the
// envelope now rests (envelopeRests). Each way through knows its answer: a straight decay that
// stays above the sustain level does not rest, a plain sustain does, and only the rest of the
// steps look at the stage they left.
// While loop is set and the envelope is held, the stretch [loopStart, loopEnd] of its
// attack-plus-decay timeline replays instead of settling on the sustain level. A sustain
// without a loop only holds the sustain level, and a straight decay above it only moves down:
// those steps, most of what a held note moves through, are taken here without a call; the
// rest, reaching the sustain level too, where it is defined.
// A straight decay's display position follows from its level alone, so a step that another
// step follows before anyone looks may leave it unwritten (decayPositionRead false): the
// next step that is looked at writes it, whichever way it goes.
template <bool decayPositionRead = true>
inline bool stepEnvelopeToRest (EnvelopeState& e, const EnvelopeSettings& s) noexcept
{
    if (e.stage == EnvelopeStage::decay && s.straightDecay)
    {
        const float level = e.level - s.decayStep;

        if (level > s.sustain)
        {
            e.level = level;

            if constexpr (decayPositionRead)
                e.position = envelopeDecayPosition (s, level);

            e.output = level;
            return false;
        }
    }

    if (e.stage != EnvelopeStage::sustain || s.loop)
    {
        stepMovingEnvelope (e, s);
        return envelopeRests (e, s);
    }

    e.level = s.sustain;
    e.position = kEnvelopeSustainPosition;
    e.output = e.level;
    return true;
}

// [audio thread] The same step; returns the new output.
template <bool decayPositionRead = true>
inline float stepEnvelope (EnvelopeState& e, const EnvelopeSettings& s) noexcept
{
    stepEnvelopeToRest<decayPositionRead> (e, s);
    return e.output;
}
