/*
 * Checks the global parameter table and the queries built on it against fixed expectations: the
 * row count, unique IDs, valid ranges and defaults, spot-checked rows, where each saved-state
 * version ends, and the fixed offsets of the route and sequencer-step blocks. The predicates
 * isSteppedParameter, isModulationSourceParameter and followsTargetAtOnce, and parameterSkew, are
 * each compared with hand-written sets or values. Several tests also probe indices outside
 * 0..kNumParameters-1. Rows are addressed by raw index throughout, so inserting a row anywhere but
 * the end moves every later expectation.
 */
#include "engine/ParameterTable.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <set>
#include <string>
#include <utility>

namespace
{
// Returning std::string makes the EXPECT_EQ calls compare characters rather than pointers. Taking
// an int lets callers pass sums like 132 + n directly. The caller must keep the index within the
// table.
std::string idAt (int index)
{
    return parameterTable[(size_t) index].id;
}

// Holds only when flooring leaves the value unchanged, with no tolerance: -36.0f and 14.0f pass,
// while 0.25f and 0.9999f fail.
bool isWhole (float value)
{
    return juce::exactlyEqual (std::floor (value), value);
}

} // namespace

TEST (ParameterTable, EveryRowIsWellFormed)
{
    // ASSERT rather than EXPECT stops the test when the size changes, so the per-row checks and
    // the stepped count don't run against a shifted layout.
    ASSERT_EQ (parameterTable.size(), 343u);

    std::set<std::string> ids;
    int stepped = 0;

    for (int index = 0; index < kNumParameters; ++index)
    {
        const auto& row = parameterTable[(size_t) index];
        SCOPED_TRACE (row.id);

        // insert reports false for an ID already seen, so each extra copy of an ID fails once.
        EXPECT_TRUE (ids.insert (row.id).second) << "duplicate ID";
        EXPECT_GT (std::string (row.name).size(), 0u);
        // The comparison is strict, so a range of zero width fails as well as a reversed one.
        EXPECT_LT (row.minValue, row.maxValue);
        EXPECT_GE (row.defaultValue, row.minValue);
        EXPECT_LE (row.defaultValue, row.maxValue);

        // The framework snaps a stepped value to whole steps from the minimum, so a fractional
        // bound or default would never be reachable again once moved.
        if (isSteppedParameter (index))
        {
            ++stepped;
            EXPECT_TRUE (isWhole (row.minValue) && isWhole (row.maxValue) && isWhole (row.defaultValue));
        }
    }

    // This count must agree with the 142-entry set built in
    // OnlyChoiceSwitchAndCountParametersAreStepped.
    EXPECT_EQ (stepped, 142);
}

TEST (ParameterTable, KnownRows)
{
    struct Case
    {
        int index;
        const char* id;
        const char* name;
        float minValue;
        float maxValue;
        float defaultValue;
    };

    // The values below are compared exactly as floats, so each literal must be written as the same
    // float the table holds, such as 0.01f or -0.85f.
    const Case cases[] {
        { 0, "aScan", "A scan", 0.0f, 1.0f, 0.0f },
        { 2, "aAsym", "A asymmetry", -0.9f, 0.9f, 0.0f },
        { 7, "aLevel", "A level", 0.0f, 1.0f, 0.8f },
        { 11, "bSync", "B hard sync", 1.0f, 8.0f, 1.0f },
        { 15, "bLevel", "B level", 0.0f, 1.0f, 0.0f },
        { 16, "route", "Route: 0 B>A / 1 A>B", 0.0f, 1.0f, 0.0f },
        { 31, "src1", "Mod 1 source", 0.0f, 14.0f, 1.0f },
        { 32, "dst1", "Mod 1 destination", 0.0f, 23.0f, 0.0f },
        { 34, "src2", "Mod 2 source", 0.0f, 14.0f, 2.0f },
        { 35, "dst2", "Mod 2 destination", 0.0f, 23.0f, 1.0f },
        { 37, "src3", "Mod 3 source", 0.0f, 14.0f, 0.0f },
        { 43, "gain", "Output dB", -36.0f, 0.0f, -12.0f },
        { 89, "seqSteps", "Sequence steps", 1.0f, 32.0f, 16.0f },
        { 90, "seqClock", "Sequence clock", 0.0f, 8.0f, 6.0f },
        { 106, "dScan", "D scan", 0.0f, 1.0f, 1.0f },
        { 131, "fLevel", "F level", 0.0f, 1.0f, 0.25f },
        { 132, "fEnabled", "F enabled", 0.0f, 1.0f, 0.0f },
        { 144, "extDst12", "Mod 12 C-F destination", 0.0f, 32.0f, 0.0f },
        { 162, "depthDst12", "Mod 12 interaction destination", 0.0f, 4.0f, 0.0f },
        { 177, "seqGate1", "Sequence step 1 gate", 0.0f, 1.0f, 1.0f },
        { 240, "seqChance32", "Sequence step 32 probability", 0.0f, 1.0f, 1.0f },
        { 272, "seqTie32", "Sequence step 32 tie", 0.0f, 1.0f, 0.0f },
        { 284, "env1LoopEnd", "Env1 loop end", 0.01f, 1.0f, 1.0f },
        { 290, "filter1Cutoff", "Filter 1 cutoff Hz", 20.0f, 20000.0f, 1000.0f },
        { 313, "modFxFeedback", "Mod FX feedback", -0.85f, 0.85f, 0.15f },
        { 327, "verbPre", "Reverb pre-delay ms", 0.0f, 200.0f, 20.0f },
        { 329, "verbWidth", "Reverb width", 0.0f, 1.0f, 1.0f },
        { 330, "verbMix", "Reverb mix", 0.0f, 1.0f, 0.25f },
        { 342, "fxDst12", "Mod 12 Filter FX destination", 0.0f, 20.0f, 0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        const auto& row = parameterTable[(size_t) c.index];
        EXPECT_EQ (std::string (row.id), c.id);
        EXPECT_EQ (std::string (row.name), c.name);
        EXPECT_EQ (row.minValue, c.minValue);
        EXPECT_EQ (row.maxValue, c.maxValue);
        EXPECT_EQ (row.defaultValue, c.defaultValue);
    }

    // Defaults of a third are checked by expression, because no short decimal literal gives the
    // same float as 2.0f / 3.0f.
    EXPECT_EQ (parameterTable[param::cScan].defaultValue, 2.0f / 3.0f);
    EXPECT_EQ (parameterTable[param::eScan].defaultValue, 1.0f / 3.0f);
    // Ties the param:: index constants to the IDs at those positions, so a constant that drifts
    // from the table order fails here.
    EXPECT_EQ (idAt (param::filter1Cutoff), "filter1Cutoff");
    EXPECT_EQ (idAt (param::verbMix), "verbMix");
}

// Older states hold a prefix of the table, so each version's count must end on the row that
// version added last and the next version must start on the row after it.
TEST (ParameterTable, SavedStateVersionBoundaries)
{
    // count is the number of rows a state of that version holds. The last version has no
    // successor, marked by nullptr.
    struct Boundary
    {
        int count;
        const char* lastOfVersion;
        const char* firstOfNext;
    };

    const Boundary boundaries[] {
        { 44, "gain", "lfo2Rate" },
        { 75, "depth12", "voiceMode" },
        { 94, "seqMode", "unisonVoices" },
        { 97, "unisonSpread", "cScan" },
        { 133, "fEnabled", "extDst1" },
        { 151, "bExtraFM", "depthDst1" },
        { 163, "depthDst12", "mute1" },
        { 175, "mute12", "seqDirection" },
        { 282, "ampReleaseCurve", "env1Loop" },
        { 288, "env2LoopEnd", "filter1On" },
        { 343, "fxDst12", nullptr },
    };

    for (const auto& b : boundaries)
    {
        SCOPED_TRACE (b.count);
        // count - 1 is the last row held. For example, the first version holds 44 rows, so row 43
        // must be gain (as in KnownRows) and row 44 must be lfo2Rate.
        EXPECT_EQ (idAt (b.count - 1), b.lastOfVersion);
        if (b.firstOfNext != nullptr)
        {
            EXPECT_EQ (idAt (b.count), b.firstOfNext);
        }
    }
}

TEST (ParameterTable, RouteAndStepFieldsSitInTheirBlocks)
{
    // Each route takes three consecutive rows: source, destination and depth. Other rows sit
    // between 40 and 51, which breaks the spacing of three.
    const std::array<int, 12> expectedSources { 31, 34, 37, 40, 51, 54, 57, 60, 63, 66, 69, 72 };
    EXPECT_EQ (routeSourceParameters, expectedSources);
    EXPECT_EQ (lfoRateParameters, (std::array<int, 3> { param::lfoRate, param::lfo2Rate, param::lfo3Rate }));

    for (int n = 1; n <= 12; ++n)
    {
        SCOPED_TRACE (n);
        const auto route = std::to_string (n);
        const int source = routeSourceParameters[(size_t) (n - 1)];
        EXPECT_EQ (idAt (source), "src" + route);
        EXPECT_EQ (idAt (source + 1), "dst" + route);
        EXPECT_EQ (idAt (source + 2), "depth" + route);
        // Each block starts one past the row before it: extDst1 at 133 follows fEnabled at 132,
        // depthDst1 is at 151, mute1 at 163 and fxDst1 at 331.
        EXPECT_EQ (idAt (132 + n), "extDst" + route);
        EXPECT_EQ (idAt (150 + n), "depthDst" + route);
        EXPECT_EQ (idAt (162 + n), "mute" + route);
        EXPECT_EQ (idAt (330 + n), "fxDst" + route);
    }

    for (int n = 1; n <= 32; ++n)
    {
        SCOPED_TRACE (n);
        const auto step = std::to_string (n);
        EXPECT_EQ (idAt (176 + n), "seqGate" + step);
        EXPECT_EQ (idAt (208 + n), "seqChance" + step);
        EXPECT_EQ (idAt (240 + n), "seqTie" + step);
        EXPECT_EQ (std::string (parameterTable[(size_t) (208 + n)].name), "Sequence step " + step + " probability");
    }
}

TEST (ParameterTable, ModulationSourceParametersAreExactlyTheRouteSources)
{
    const std::set<int> sources (routeSourceParameters.begin(), routeSourceParameters.end());

    // The loop runs two past each end, so -2, -1, 343 and 344 must be rejected too. Only the
    // twelve route sources may report true.
    for (int index = -2; index <= kNumParameters + 1; ++index)
        EXPECT_EQ (isModulationSourceParameter (index), sources.count (index) == 1) << index;

    // 30 and 32 sit either side of src1 at 31, so a lookup that is off by one fails. The extreme
    // ints must also give false.
    for (const int index : { -1, 343, 30, 32, INT_MIN, INT_MAX })
        EXPECT_FALSE (isModulationSourceParameter (index)) << index;
}

TEST (ParameterTable, OnlyChoiceSwitchAndCountParametersAreStepped)
{
    // Single choice, switch and count rows. The runs below add whole contiguous blocks, such as
    // extDst, depthDst with mute, seqTie and fxDst, together with their neighbouring rows.
    std::set<int> expected { 16, 31, 32, 34, 35, 37, 38, 40, 41, 51, 52, 54, 55, 57, 58, 60, 61, 63, 64,
                             66, 67, 69, 70, 72, 73, 46, 47, 48, 75, 77, 78, 79, 80, 81, 89, 90, 92, 93,
                             94, 105, 114, 123, 132, 282, 285, 288, 289, 295, 296, 302, 303, 304, 308,
                             309, 311, 316, 317, 320, 324 };
    const std::pair<int, int> runs[] { { 133, 146 }, { 151, 175 }, { 241, 272 }, { 331, 342 } };
    for (const auto& [first, last] : runs)
        for (int index = first; index <= last; ++index)
            expected.insert (index);

    // Guards the hand-written list: 59 single rows plus 14 + 25 + 32 + 12 run rows make 142.
    // Overlapping entries would shrink the set and fail here.
    ASSERT_EQ (expected.size(), 142u);

    for (int index = 0; index < kNumParameters; ++index)
        EXPECT_EQ (isSteppedParameter (index), expected.count (index) == 1) << idAt (index);

    EXPECT_TRUE (isSteppedParameter (31));
    EXPECT_TRUE (isSteppedParameter (32));
    // 33 is depth1, a continuous control between two stepped rows of the same route.
    EXPECT_FALSE (isSteppedParameter (33));
    EXPECT_FALSE (isSteppedParameter (0));
    EXPECT_FALSE (isSteppedParameter (-1));
    EXPECT_FALSE (isSteppedParameter (343));
}

TEST (ParameterTable, SkewPutsTheCentreMidTravel)
{
    struct Case
    {
        int index;
        float expectedSkew;
    };

    // The expected skews are rounded to four decimals, hence the 1e-4 tolerance. Paired rows such
    // as attack and modAttack must share a value.
    const Case cases[] {
        { param::attack, 0.3004f },        { param::modAttack, 0.3004f },
        { param::decay, 0.2537f },         { param::modDecay, 0.2537f },
        { param::release, 0.2295f },       { param::modRelease, 0.2295f },
        { param::lfoRate, 0.2981f },       { param::lfo3Rate, 0.2981f },
        { param::filter1Cutoff, 0.2999f }, { param::filter2Cutoff, 0.2999f },
        { param::distTone, 0.3025f },      { param::delayHigh, 0.2354f },
        { param::delayLow, 0.2891f },      { param::modFxRate, 0.2951f },
        { param::sustain, 1.0f },          { param::modSustain, 1.0f },
        { param::mod2Attack, 1.0f },       { param::mod2Release, 1.0f },
        { param::gain, 1.0f },             { param::aScan, 1.0f },
        { param::delayTime, 1.0f },        { param::verbDecay, 1.0f },
    };

    for (const auto& c : cases)
        EXPECT_NEAR (parameterSkew (c.index), c.expectedSkew, 1.0e-4f) << idAt (c.index);
}

TEST (ParameterTable, EachRowsMotionAndSkewFitItsValues)
{
    for (int index = 0; index < kNumParameters; ++index)
    {
        const auto& row = parameterTable[static_cast<std::size_t> (index)];
        SCOPED_TRACE (row.id);

        // A skewed control is a continuous one, and its centre lies strictly inside its range.
        if (! juce::exactlyEqual (row.skewCentre, ParameterSkewCentre::linear))
        {
            EXPECT_EQ (row.motion, ParameterMotion::glides);
            EXPECT_GT (row.skewCentre, row.minValue);
            EXPECT_LT (row.skewCentre, row.maxValue);
        }
    }

    struct Case
    {
        int index;
        bool stepped;
        bool atOnce;
    };

    // stepped and atOnce vary independently: seqGate1 is atOnce without being stepped, while mute1
    // is stepped but not atOnce. The entries -1 and kNumParameters check that both predicates
    // reject out-of-range indices.
    const Case cases[] {
        { param::aScan, false, false },      { param::route, true, true },         { param::src1, true, true },
        { param::dst12, true, true },        { param::depth1, false, false },      { param::mute1, true, false },
        { param::cEnabled, true, false },    { param::unisonVoices, true, false }, { param::seqGate1, false, true },
        { param::seqChance32, false, true }, { param::seqTie32, true, true },      { param::filterRouting, true, true },
        { -1, false, false },                { kNumParameters, false, false },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (isSteppedParameter (c.index), c.stepped) << c.index;
        EXPECT_EQ (followsTargetAtOnce (c.index), c.atOnce) << c.index;
    }
}
