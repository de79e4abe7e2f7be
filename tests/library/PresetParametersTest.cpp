/*
 * Checks makePresetParameters. An empty override list gives each parameter's table default, except
 * gain, which is set to -20 dB rather than the table's -12. Pairs are applied on top in list order
 * without clamping, so a later pair for an index wins and out-of-range values are kept. Every
 * index no pair names must keep the empty list's value.
 */
#include "library/PresetParameters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

TEST (PresetParameters, EmptyListGivesTheDefaultsWithGainAtMinus20)
{
    const auto values = makePresetParameters ({});

    for (size_t i = 0; i < values.size(); ++i)
    {
        SCOPED_TRACE (parameterTable[i].id);
        // Exact comparison: every index except gain must equal its table default.
        EXPECT_EQ (values[i], i == static_cast<size_t> (param::gain) ? -20.0f : parameterTable[i].defaultValue);
    }

    EXPECT_EQ (parameterTable[param::gain].defaultValue, -12.0f);
}

TEST (PresetParameters, PairsApplyInOrderUnclamped)
{
    struct Case
    {
        const char* what;
        std::vector<ParameterOverride> overrides;
        int index;
        float expected;
    };

    // Each case names one index to read back; the last case writes fxDst12, the last parameter
    // index.
    const Case cases[] {
        { "gain pair replaces the -20", { { param::gain, -18.0f } }, param::gain, -18.0f },
        { "later pair wins", { { param::aScan, 0.3f }, { param::bLevel, 0.5f }, { param::aScan, 0.7f } }, param::aScan, 0.7f },
        { "earlier pair for another index stays", { { param::bLevel, 0.5f }, { param::aScan, 0.7f } }, param::bLevel, 0.5f },
        { "above the range", { { param::aScan, 5.0f } }, param::aScan, 5.0f },
        { "below the range", { { param::gain, -80.0f } }, param::gain, -80.0f },
        { "last index", { { param::fxDst12, 33.0f } }, param::fxDst12, 33.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto values = makePresetParameters (c.overrides);
        EXPECT_EQ (values[static_cast<size_t> (c.index)], c.expected);

        // Nothing but the named indices moves from the empty list's values.
        const auto base = makePresetParameters ({});
        for (size_t i = 0; i < values.size(); ++i)
        {
            // An index counts as named if any pair in the case mentions it, even a pair
            // overwritten later.
            const bool named = std::any_of (c.overrides.begin(), c.overrides.end(),
                                            [i] (const ParameterOverride& o) { return static_cast<size_t> (o.index) == i; });
            if (! named)
            {
                EXPECT_EQ (values[i], base[i]) << parameterTable[i].id;
            }
        }
    }
}
