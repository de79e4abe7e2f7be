#pragma once

#include "engine/voice/Oscillator.h"
#include "engine/voice/Voice.h"

// One voice's internal sample of the voice mix between its stages, and the parts it is made of.

// What the extra oscillators leave for A and B: the output as it sounds (for phase
// modulation) and without its last cycle mean (for frequency modulation), both scaled by
// the enabled value and 0 for an oscillator that did not run.
struct ExtraOutputs
{
    float raw[Voice::kExtraOscillators];
    float dcFree[Voice::kExtraOscillators];
    float sum;
};

// Room for a shape a voice builds for itself when a route reaches it. The render's per-voice
// scratch is made for every internal sample, so nothing is written here until a shape is:
// the assignment, trivial, begins the shape's life.
union ShapeSlot
{
    ShapeSlot() noexcept {}
    OscillatorShape shape;
};

// What prepareAB derives for A and B: the extra oscillators feeding them, what those hand
// them, the direction of their interaction and their shapes.
struct PreparedAB
{
    int sourceA;
    int sourceB;
    float extraPmA;
    float extraFmA;
    float extraPmB;
    float extraFmB;
    float extraSum;
    bool bModulatesA;
    const OscillatorShape* shapeA;
    const OscillatorShape* shapeB;
};

// One voice's internal sample of the mix between its stages: what the first stage reads and
// derives, then the two oscillator outputs. startMix, chooseExtraSources and prepareAB set
// every field read later, but the extra outputs, which only the extra stage writes and reads.
struct MixState
{
    const float* values;
    float pitchBend;
    ShapeSlot ownShapeA;
    ShapeSlot ownShapeB;
    ShapeSlot ownExtraShapes[Voice::kExtraOscillators];
    ExtraOutputs extra;
    PreparedAB prepared;
    const PreparedAB* ab; // this voice's prepared, or another voice's that holds the same
    float a;
    float b;
};
