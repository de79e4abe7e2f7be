#pragma once

#include "engine/ParameterIds.h"
#include "engine/ShapeTable.h"
#include "engine/routing/ModulationSource.h"

#include <array>
#include <functional>
#include <vector>

// The LFOs an animation may take, in the order it tries them.
struct MorphLfo
{
    int number;
    ModulationSource source;
    int rate;
    int clock;
    int mode;
    int phase;
    int tableSlot;
};

inline constexpr std::array<MorphLfo, 3> morphLfos { {
    { 1, ModulationSource::lfo1, param::lfoRate, param::lfo1Clock, param::lfo1Mode, param::lfo1Phase, 0 },
    { 2, ModulationSource::lfo2, param::lfo2Rate, param::lfo2Clock, param::lfo2Mode, param::lfo2Phase, 1 },
    { 3, ModulationSource::lfo3, param::lfo3Rate, param::lfo3Clock, param::lfo3Mode, param::lfo3Phase, 2 },
} };

inline constexpr float kMorphLfoRateHz = 0.25f;
// Depths at or below this do not count as modulating the position.
inline constexpr float kSilentDepth = 0.000001f;

// What the processor tells the survey: parameter values, whether a parameter has a MIDI
// controller, and whether LFO 0 to 2 plays its contour rather than its drawing.
struct MorphSurveyReadings
{
    std::function<float (int)> value;
    std::function<bool (int)> isMidiMapped;
    std::array<bool, 3> contourEnabled {};
};

struct MorphAnimationChoice
{
    // Some route with a source already moves the position: nothing else is looked at.
    bool positionModulated = false;
    int route = -1; // the free, unmapped route, or -1
    int lfo = -1;   // index into morphLfos, or -1
};

// A route's source (truncated; 0 when not finite) and the parameter it acts on.
struct MorphRouteTarget
{
    int source;
    int destination;
};
MorphRouteTarget readRouteTarget (const std::function<float (int)>& value, int route);

// Looks for an Off route none of whose fields has a controller and an LFO that nothing drives,
// nothing modulates the rate of, whose contour is off and whose settings have no controller.
// An LFO playing its contour counts as used: a drawing written into it would not be heard.
MorphAnimationChoice chooseMorphAnimation (const MorphSurveyReadings& readings, int positionParameter);

// The 32-point sine the chosen LFO is given.
ShapeTable morphLfoTable() noexcept;

// The route fields Animate writes, in order, ending with the source that switches the route on.
struct MorphRouteWrite
{
    int parameter;
    float value;
};
std::vector<MorphRouteWrite> morphRouteWrites (int route, int oscillator, float depth, ModulationSource source);
