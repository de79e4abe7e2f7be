#pragma once

#include "engine/ParameterIds.h"

#include <array>

// What kind of control and value a parameter index stands for. Pure functions of the index,
// called on the message thread by the control factory, the controls and the workshop.

// What each of the eight parameters of an oscillator does; the extra oscillators C to F add a
// ninth, their enable switch.
enum OscillatorParameterKind
{
    kOscillatorScan = 0,
    kOscillatorBend,
    kOscillatorAsymmetry,
    kOscillatorHardSync,
    kOscillatorWavefold,
    kOscillatorPhaseDistortion,
    kOscillatorSemitones,
    kOscillatorLevel,
    kOscillatorEnable,
    kNotAnOscillatorParameter = -1
};

// The two filters' parameters, seven each in the same order, filter 1's first.
inline constexpr int kFirstFilterParameter = param::filter1On;
inline constexpr int kLastFilterParameter = param::filter2Key;
inline constexpr int kParametersPerFilter = 7;

// The parameters that a route's effect destination can move, in the order of its choice values
// 1 to 20 (0 keeps the route's other target).
extern const std::array<int, 20> effectDestinationParameters;

// Stepped (a choice, a switch or a count): the editor makes a choice box for it.
bool isIntegerParameter (int index) noexcept;

bool isOscillatorEnableParameter (int index) noexcept;
bool isRouteDepthParameter (int index) noexcept;

// One of the envelope, glide and smoothing times, stored in seconds.
bool isTimeParameter (int index) noexcept;

// The kind of an oscillator's parameter, or kNotAnOscillatorParameter.
int getOscillatorParameterKind (int index) noexcept;
