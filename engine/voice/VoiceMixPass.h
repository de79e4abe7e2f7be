#pragma once

#include "engine/dsp/OwnShapeReads.h"
#include "engine/dsp/VectorMaths.h"
#include "engine/voice/MixEndLanes.h"
#include "engine/voice/MixState.h"

struct VoiceMixContext;

// The most voices renderVoiceMixes takes in one call.
inline constexpr int kMaxVoicesPerMix = 8;

// What the voice mix's stages of one internal sample hand on from one to the next: the voices'
// states, the mix end's lanes and what the first stage looked at once for all the others. The
// caller holds it from the first stage to the last and the stages alone write it, so that each
// stage reads as a step of its own with everything it takes named here.
struct VoiceMixPass
{
    Voice* const* voices;
    const float* const* values;
    const VoiceMixContext* context;
    int count;
    kest::dsp::InstructionSet set;

    bool extraRowsTaken; // the grouped extra oscillators filled the mix end's rows of their FM and sums

    // The engine's own-shape reads, whose output rows hold every voice's A and B in order, where
    // their lanes rendered them; null where the states hold them.
    const kest::dsp::OwnShapeReads* ownOutputs;

    MixState states[kMaxVoicesPerMix];
    kest::dsp::MixEndLanes end;
};
