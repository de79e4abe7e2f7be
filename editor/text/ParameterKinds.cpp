/*
 * Classifies parameter indices by where they sit in the engine's parameter order. Oscillator kinds
 * come from an index's position within its oscillator's block. A route depth is a fixed distance
 * after each route source. Time parameters and effect destinations are fixed lists checked by
 * membership.
 */
#include "editor/text/ParameterKinds.h"

#include "engine/ParameterTable.h"

#include <algorithm>

namespace
{
constexpr int kParametersPerMainOscillator = 8;
constexpr int kParametersPerExtraOscillator = 9;
constexpr int kFirstExtraOscillatorParameter = param::cScan;
constexpr int kLastExtraOscillatorParameter = param::fEnabled;
// A route's depth sits two indices after its source, so a source at index s has its depth at s +
// 2.
constexpr int kRouteDepthAfterSource = 2;

constexpr std::array<int, 11> kTimeParameters {
    param::attack, param::decay, param::release, param::modAttack, param::modDecay, param::modRelease,
    param::glide, param::mod2Attack, param::mod2Decay, param::mod2Release, param::seqSmooth
};

template <size_t size>
bool contains (const std::array<int, size>& list, int index) noexcept
{
    return std::find (list.begin(), list.end(), index) != list.end();
}
} // namespace

const std::array<int, 20> effectDestinationParameters {
    param::filter1Cutoff, param::filter1Res, param::filter1Drive, param::filter1Mix,
    param::filter2Cutoff, param::filter2Res, param::filter2Drive, param::filter2Mix,
    param::distDrive, param::distTone, param::distMix,
    param::modFxRate, param::modFxDepth, param::modFxMix,
    param::delayTime, param::delayFeedback, param::delayMix,
    param::verbSize, param::verbDecay, param::verbMix
};

// The engine's table is the one list of stepped parameters in the program.
bool isIntegerParameter (int index) noexcept
{
    return isSteppedParameter (index);
}

bool isOscillatorEnableParameter (int index) noexcept
{
    return getOscillatorParameterKind (index) == kOscillatorEnable;
}

bool isRouteDepthParameter (int index) noexcept
{
    return std::any_of (routeSourceParameters.begin(), routeSourceParameters.end(),
                        [index] (int source) { return source + kRouteDepthAfterSource == index; });
}

bool isTimeParameter (int index) noexcept
{
    return contains (kTimeParameters, index);
}

// The first 16 indices are two main oscillators of 8 parameters each, so index 11 gives kind 11 %
// 8 = 3. The extra oscillators use blocks of 9 starting at cScan, so cScan + 10 gives kind 1.
int getOscillatorParameterKind (int index) noexcept
{
    if (index >= 0 && index < 2 * kParametersPerMainOscillator)
        return index % kParametersPerMainOscillator;

    if (index >= kFirstExtraOscillatorParameter && index <= kLastExtraOscillatorParameter)
        return (index - kFirstExtraOscillatorParameter) % kParametersPerExtraOscillator;

    // Any index outside both oscillator ranges, including a negative one, gets
    // kNotAnOscillatorParameter.
    return kNotAnOscillatorParameter;
}
