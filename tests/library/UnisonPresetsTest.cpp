/*
 * Checks the six unison presets built by addUnisonPresets, pairing them with the case table by
 * list position, so reordering the family fails. Each record's whole value array must equal one
 * built from a shared set of overrides plus the row's voices, detune, spread and gain, with every
 * route source then set to zero. All six must share one category and description and carry no
 * tables, extra banks or contours.
 */
#include "library/UnisonPresets.h"

#include "support/FactoryPresetChecks.h"

#include <gtest/gtest.h>

TEST (UnisonPresets, SixDetunedSawsWithTheirVoicesDetuneSpreadAndLevel)
{
    struct Case
    {
        const char* name;
        float voices, detune, spread, gain;
    };

    // Only the Wide rows have spread, at 0.7; voices holds 1 for the Twin rows and 2 for the Seven
    // rows.
    const Case cases[] {
        { "UNISON - Twin Reese", 1, 12, 0, -12.4108f },   { "UNISON - Seven Reese", 2, 21, 0, -7.0144f },
        { "UNISON - Slow Twin", 1, 6, 0, -12.3431f },     { "UNISON - Heavy Seven", 2, 32, 0, -6.2545f },
        { "UNISON - Wide Twin", 1, 12, 0.7f, -14.2973f }, { "UNISON - Wide Seven", 2, 21, 0.7f, -7.7845f },
    };

    const auto& presets = kest::test::builtFamily<addUnisonPresets>();
    // Rows and records are paired by index, so the counts must match before either is read.
    ASSERT_EQ (presets.size(), std::size (cases));

    for (std::size_t j = 0; j < presets.size(); ++j)
    {
        const auto& c = cases[j];
        const auto& p = presets[j];
        SCOPED_TRACE (c.name);

        EXPECT_STREQ (p.name, c.name);
        EXPECT_STREQ (p.category, "Reese / Unison");
        EXPECT_STREQ (p.description, "Detuned saws. Open Reese for 1/2/7 voices, Detune and optional Spread. Centre by default on the first four sounds.");

        auto expected = makePresetParameters ({
            { param::aScan, 0.6666667f }, { param::aLevel, 0.8f }, { param::bLevel, 0.0f }, { param::attack, 0.02f },
            { param::decay, 0.1f }, { param::sustain, 1.0f }, { param::release, 0.15f }, { param::gain, c.gain },
            { param::unisonVoices, c.voices }, { param::unisonDetune, c.detune }, { param::unisonSpread, c.spread },
        });
        // Route sources are cleared after the overrides, so the expected record has every source
        // at 0 whatever the defaults hold there.
        for (const auto source : routeSourceParameters)
            expected[static_cast<std::size_t> (source)] = 0.0f;

        EXPECT_EQ (p.values, expected);
        kest::test::expectValuesInRange (p);

        EXPECT_EQ (p.bankTypeA, 0);
        EXPECT_EQ (p.bankTypeB, 0);
        EXPECT_EQ (p.tableType1, 0);
        EXPECT_EQ (p.tableType2, -1);
        EXPECT_EQ (p.tableType3, -1);
        EXPECT_FALSE (p.hasStepTable);
        EXPECT_FALSE (p.hasCustomTables);
        EXPECT_EQ (p.extraBankTypes, (std::array<std::int32_t, 4> {}));
        for (const auto& contour : p.contours)
            EXPECT_EQ (contour, nullptr);
    }
}
