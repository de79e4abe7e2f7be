/*
 * Checks how the editor classes parameters by index: which are stepped, which oscillator control a
 * parameter is, and which are oscillator enables, route depths, effect destinations and times. The
 * expected sets are written out as literal indices, so the engine's lists are compared with an
 * independent copy rather than with themselves.
 */
#include "editor/text/ParameterKinds.h"
#include "engine/ParameterTable.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
// An inclusive range of parameter indices.
struct IndexRange
{
    int first;
    int last;
};

// The stepped parameters as the editor's pages know them, written out by index so that the
// engine's own list is checked against an independent one.
const IndexRange kSteppedRanges[] {
    { 16, 16 }, { 31, 32 }, { 34, 35 }, { 37, 38 }, { 40, 41 }, { 46, 48 }, { 51, 52 }, { 54, 55 },
    { 57, 58 }, { 60, 61 }, { 63, 64 }, { 66, 67 }, { 69, 70 }, { 72, 73 }, { 75, 75 }, { 77, 81 },
    { 89, 90 }, { 92, 94 }, { 105, 105 }, { 114, 114 }, { 123, 123 }, { 132, 146 }, { 151, 175 },
    { 241, 272 }, { 282, 282 }, { 285, 285 }, { 288, 289 }, { 295, 296 }, { 302, 304 }, { 308, 309 },
    { 311, 311 }, { 316, 317 }, { 320, 320 }, { 324, 324 }, { 331, 342 },
};
} // namespace

TEST (ParameterKinds, SteppedParametersAreExactlyTheChoiceSwitchAndCountParameters)
{
    std::set<int> expected;
    for (const auto& range : kSteppedRanges)
        for (int index = range.first; index <= range.last; ++index)
            expected.insert (index);

    // Catches a mistyped range before the per-index comparison: together the ranges must cover 142
    // indices.
    ASSERT_EQ (expected.size(), 142u);

    for (int index = 0; index < kNumParameters; ++index)
    {
        SCOPED_TRACE (parameterTable[(size_t) index].id);
        // Both helpers must agree with the list, and with each other, for every index.
        EXPECT_EQ (isIntegerParameter (index), expected.count (index) == 1);
        EXPECT_EQ (isIntegerParameter (index), isSteppedParameter (index));
    }

    EXPECT_FALSE (isIntegerParameter (param::seqGate1)); // gates and chances are continuous
    EXPECT_FALSE (isIntegerParameter (param::seqChance32));
}

TEST (ParameterKinds, OscillatorKindsFollowEachOscillatorsLayout)
{
    const std::pair<int, int> cases[] {
        { param::aScan, kOscillatorScan }, { param::aLevel, kOscillatorLevel },
        { param::bSync, kOscillatorHardSync }, { param::bLevel, kOscillatorLevel },
        { param::cScan, kOscillatorScan }, { param::cEnabled, kOscillatorEnable },
        { param::dTune, kOscillatorSemitones }, { param::eFold, kOscillatorWavefold },
        { param::fPD, kOscillatorPhaseDistortion }, { param::fEnabled, kOscillatorEnable },
        { param::route, kNotAnOscillatorParameter }, { param::cScan - 1, kNotAnOscillatorParameter },
        { param::fEnabled + 1, kNotAnOscillatorParameter }, { -1, kNotAnOscillatorParameter },
    };

    for (const auto& [index, kind] : cases)
    {
        SCOPED_TRACE (index);
        EXPECT_EQ (getOscillatorParameterKind (index), kind);
    }

    std::set<int> enables;
    std::set<int> depths;
    // Runs one index past each end of the table, so out-of-range indices are shown to match
    // nothing.
    for (int index = -1; index <= kNumParameters; ++index)
    {
        if (isOscillatorEnableParameter (index))
            enables.insert (index);
        if (isRouteDepthParameter (index))
            depths.insert (index);
    }

    // Four enable switches and twelve route depths, at the listed indices.
    EXPECT_EQ (enables, (std::set<int> { 105, 114, 123, 132 }));
    EXPECT_EQ (depths, (std::set<int> { 33, 36, 39, 42, 53, 56, 59, 62, 65, 68, 71, 74 }));
}

TEST (ParameterKinds, EffectDestinationsAreTheTwentyModulatableEffectSettings)
{
    const std::array<int, 20> expected { 290, 291, 292, 293, 297, 298, 299, 300, 305, 306,
                                         307, 310, 312, 315, 318, 319, 323, 325, 326, 330 };
    // The array is compared whole, so order matters as well as membership.
    EXPECT_EQ (effectDestinationParameters, expected);

    int times = 0;
    for (int index = 0; index < kNumParameters; ++index)
        times += isTimeParameter (index) ? 1 : 0;
    // Eleven parameters count as times; mod2Release is one of them and delayTime is not.
    EXPECT_EQ (times, 11);
    EXPECT_TRUE (isTimeParameter (param::mod2Release));
    EXPECT_FALSE (isTimeParameter (param::delayTime));
}
