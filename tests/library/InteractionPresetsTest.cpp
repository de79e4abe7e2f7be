/*
 * Checks the twelve interaction presets that addInteractionPresets builds. Presets 0 to 3 form the
 * Reese family, 4 to 7 the metal family and 8 to 11 the transform family, and many values are
 * derived from the position k. Every test reads one list through interactionList, and value reads
 * a parameter by index. The tests cover names, categories and banks; shared values at chosen k;
 * routes 1 to 4, plus which later routes each family uses; and the values each family block sets.
 */
#include "library/InteractionPresets.h"

#include "support/FactoryPresetChecks.h"

#include <gtest/gtest.h>

namespace
{
// Returns the list that builtFamily gives for addInteractionPresets.
const FactoryPresetList& interactionList()
{
    return kest::test::builtFamily<addInteractionPresets>();
}

// Converts the parameter index to std::size_t before indexing the preset's values.
float value (const FactoryPreset& preset, int index)
{
    return preset.values[static_cast<std::size_t> (index)];
}
} // namespace

TEST (InteractionPresets, NamesFamiliesBanksAndTableShapes)
{
    // One expected record. Name, category, banks and shapes go to expectListedRecord, and
    // extraBanks is compared here.
    struct Case
    {
        const char* name;
        const char* category;
        int bankA, bankB, shape1, shape2;
        std::array<std::int32_t, 4> extraBanks;
    };

    constexpr const char* reese = "Interactions / Reese";
    constexpr const char* metal = "Interactions / Metal";
    constexpr const char* transform = "Interactions / Transform";

    const Case cases[] {
        { "KEST - Tidal Reese", reese, 0, 0, 0, 1, { 0, 7, 0, 0 } },
        { "KEST - Crawling Twins", reese, 0, 0, 1, 2, { 0, 7, 0, 0 } },
        { "KEST - Seven Serpents", reese, 0, 0, 2, 3, { 0, 7, 0, 0 } },
        { "KEST - Undertow", reese, 0, 0, 3, 4, { 0, 7, 0, 0 } },
        { "KEST - Iron Throat", metal, 2, 0, 0, 0, { 7, 7, 0, 0 } },
        { "KEST - Rust Orbit", metal, 3, 0, 1, 1, { 3, 7, 0, 0 } },
        { "KEST - Chrome Teeth", metal, 4, 0, 2, 2, { 4, 7, 0, 0 } },
        { "KEST - Alien Foundry", metal, 5, 0, 3, 3, { 5, 7, 0, 0 } },
        { "KEST - Glass To Saw", transform, 2, 11, 0, 4, { 6, 7, 11, 13 } },
        { "KEST - Folding Horizon", transform, 3, 11, 1, 0, { 7, 7, 11, 13 } },
        { "KEST - Six Way Eclipse", transform, 4, 11, 2, 1, { 3, 7, 11, 13 } },
        { "KEST - Phase Avalanche", transform, 5, 11, 3, 2, { 4, 7, 11, 13 } },
    };

    const auto& presets = interactionList();
    // Equal sizes make cases[k] line up with presets[k], so order is checked too.
    ASSERT_EQ (presets.size(), std::size (cases));

    for (std::size_t k = 0; k < presets.size(); ++k)
    {
        const auto& c = cases[k];
        const auto& p = presets[k];
        SCOPED_TRACE (c.name);

        kest::test::expectListedRecord (p, c);
        EXPECT_EQ (p.extraBankTypes, c.extraBanks);
        // Every preset in the family shares one description text, has no step or custom tables,
        // and sets no contour.
        EXPECT_STREQ (p.description, "C-F reshape A/B before mixing. Open C-F > A/B for sources and depths; inspect C-F matrix targets for moving waves. Removed sources resume when re-added.");
        EXPECT_FALSE (p.hasStepTable);
        EXPECT_FALSE (p.hasCustomTables);
        for (const auto& contour : p.contours)
            EXPECT_EQ (contour, nullptr);
        kest::test::expectValuesInRange (p);
    }
}

TEST (InteractionPresets, SharedValuesFollowTheirFormulasInK)
{
    using namespace param;

    // Expected values at one position k, for parameters whose values change with k.
    struct Case
    {
        std::size_t k;
        float aScanValue, cTuneValue, dTuneValue, bExtraPMValue, aExtraFMValue, bExtraFMValue;
        float lfo1, lfo2, lfo3, depth2Value;
    };

    // Reese k = 1, metal k = 6 and 7, transform k = 8; the transform family sets "aExtraPM"
    // and "bExtraFM" again, the Reese family halves "aExtraPM" (tested below).
    const Case cases[] {
        { 1, 0.6666667f, 0, 7, 0.14f, 0, 0, 0.2f, 0.42f, 1.4f, 0.145f },
        { 6, 0.15f, 12, 19, 0.08f, 1.1f, 0, 0.27f, 0.31f, 1.7f, 0.27f },
        { 7, 0.15f, 12, 7, 0.14f, 1.45f, 0.8f, 0.34f, 0.42f, 2.0f, 0.295f },
        { 8, 0.15f, 12, 19, 0.2f, 0, 0, 0.13f, 0.53f, 1.1f, 0.32f },
    };

    for (const auto& c : cases)
    {
        const auto& p = interactionList()[c.k];
        SCOPED_TRACE (p.name);

        // Gain is -18 and C and D are enabled with scans 0.35 and 0.6 at every checked k.
        EXPECT_EQ (value (p, gain), -18.0f);
        EXPECT_EQ (value (p, aScan), c.aScanValue);
        EXPECT_EQ (value (p, cTune), c.cTuneValue);
        EXPECT_EQ (value (p, dTune), c.dTuneValue);
        // These use EXPECT_FLOAT_EQ, which allows a few units of float rounding, unlike the exact
        // EXPECT_EQ above.
        EXPECT_FLOAT_EQ (value (p, bExtraPM), c.bExtraPMValue);
        EXPECT_FLOAT_EQ (value (p, aExtraFM), c.aExtraFMValue);
        EXPECT_FLOAT_EQ (value (p, bExtraFM), c.bExtraFMValue);
        EXPECT_FLOAT_EQ (value (p, lfoRate), c.lfo1);
        EXPECT_FLOAT_EQ (value (p, lfo2Rate), c.lfo2);
        EXPECT_FLOAT_EQ (value (p, lfo3Rate), c.lfo3);
        EXPECT_FLOAT_EQ (value (p, depth2), c.depth2Value);
        EXPECT_EQ (value (p, cEnabled), 1.0f);
        EXPECT_EQ (value (p, dEnabled), 1.0f);
        EXPECT_EQ (value (p, cScan), 0.35f);
        EXPECT_EQ (value (p, dScan), 0.6f);
    }
}

TEST (InteractionPresets, RoutesOneToFourDriveTheExtraOscillatorsAndTheRestAreOffByFamily)
{
    for (std::size_t k = 0; k < kNumInteractionPresets; ++k)
    {
        const auto& p = interactionList()[k];
        SCOPED_TRACE (p.name);

        struct Expected
        {
            float source, cfDestination, depth;
        };

        // Routes 1 to 4 are the same for every preset except route 2's depth, which is computed in
        // float as k x 0.025 + 0.12: 0.12 at k = 0 and 0.395 at k = 11.
        const Expected first[] { { 1, 1, 0.28f }, { 5, 13, static_cast<float> (k) * 0.025f + 0.12f }, { 2, 6, 0.18f }, { 6, 10, 0.22f } };

        for (int route = 0; route < 4; ++route)
        {
            const auto stored = kest::test::storedRoute (p, route);
            EXPECT_EQ (stored.source, first[route].source) << "route " << route + 1;
            EXPECT_EQ (stored.cfDestination, first[route].cfDestination) << "route " << route + 1;
            EXPECT_EQ (stored.depth, first[route].depth) << "route " << route + 1;
            // The main destination keeps the default of the parameter right after the route's
            // source parameter in parameterTable.
            EXPECT_EQ (stored.destination, parameterTable[static_cast<std::size_t> (routeSourceParameters[static_cast<std::size_t> (route)] + 1)].defaultValue);
        }

        // Families by position: 0 to 3 Reese, 4 to 7 metal, 8 to 11 transform.
        const bool transform = k >= 8;
        const bool metal = k >= 4 && k < 8;
        for (int route = 4; route < 12; ++route)
        {
            // Route 5 is used by metal and transform presets, routes 6 to 8 only by transform
            // presets, and routes 9 to 12 by none, so Reese presets use only routes 1 to 4.
            const bool used = (route == 4 && (metal || transform)) || (route < 8 && transform);
            EXPECT_EQ (kest::test::storedRoute (p, route).source > 0.0f, used) << "route " << route + 1;
        }
    }

    // Alien Foundry, at k = 7, is one metal preset whose route 5 is pinned in full.
    const auto& foundry = interactionList()[7];
    EXPECT_EQ (kest::test::storedRoute (foundry, 4).source, 14.0f);
    EXPECT_EQ (kest::test::storedRoute (foundry, 4).destination, 13.0f);
    EXPECT_EQ (kest::test::storedRoute (foundry, 4).depth, 0.12f);

    const auto& eclipse = interactionList()[10];
    // Source, C-F destination and depth of routes 5 to 8 for Six Way Eclipse, at k = 10.
    const float transformRoutes[][3] { { 1, 17, 0.45f }, { 5, 29, 0.32f }, { 6, 23, 0.015f }, { 2, 32, 0.08f } };
    for (int i = 0; i < 4; ++i)
    {
        const auto stored = kest::test::storedRoute (eclipse, 4 + i);
        EXPECT_EQ (stored.source, transformRoutes[i][0]);
        EXPECT_EQ (stored.cfDestination, transformRoutes[i][1]);
        EXPECT_EQ (stored.depth, transformRoutes[i][2]);
    }
}

TEST (InteractionPresets, FamilyBlocks)
{
    using namespace param;
    const auto& presets = interactionList();

    struct ReeseCase
    {
        std::size_t k;
        float voices, detune, extraPM;
    };

    // "aExtraPM" is halved in single precision: ((k AND 3) x 0.08 + 0.12) x 0.5.
    const ReeseCase reese[] {
        { 0, 2, 9, 0.06f }, { 1, 1, 14, (0.08f + 0.12f) * 0.5f }, { 2, 2, 19, (2.0f * 0.08f + 0.12f) * 0.5f }, { 3, 1, 24, (3.0f * 0.08f + 0.12f) * 0.5f },
    };

    // Reese unison voices alternate 2 and 1, and detune steps by 5 from 9. At k = 0, aExtraPM is
    // (0 + 0.12) x 0.5 = 0.06.
    for (const auto& c : reese)
    {
        const auto& p = presets[c.k];
        SCOPED_TRACE (p.name);
        EXPECT_EQ (value (p, unisonVoices), c.voices);
        EXPECT_EQ (value (p, unisonDetune), c.detune);
        EXPECT_EQ (value (p, unisonSpread), 0.25f);
        EXPECT_EQ (value (p, aExtraPM), c.extraPM);
        EXPECT_EQ (value (p, pm), 0.0f);
    }

    for (std::size_t k = 4; k < 8; ++k)
    {
        const auto& p = presets[k];
        SCOPED_TRACE (p.name);
        // C sync steps by 0.7 from 1.2, computed in float: 1.2 at k = 4 and about 3.3 at k = 7.
        EXPECT_EQ (value (p, cSync), (static_cast<float> (k) - 4.0f) * 0.7f + 1.2f);
        EXPECT_EQ (value (p, dFold), 0.5f);
        EXPECT_EQ (value (p, pm), 0.12f);
        EXPECT_EQ (value (p, unisonVoices), 0.0f);
        // k & 3 maps 4 to 7 onto 0 to 3, so k = 5 gives 0.08 + 0.12 = 0.2, unhalved here.
        EXPECT_EQ (value (p, aExtraPM), static_cast<float> (k & 3) * 0.08f + 0.12f);
    }

    for (std::size_t k = 8; k < 12; ++k)
    {
        const auto& p = presets[k];
        SCOPED_TRACE (p.name);
        // kf - 8 maps the transform presets onto 0 to 3.
        const auto kf = static_cast<float> (k);
        EXPECT_EQ (value (p, cLevel), 0.08f);
        EXPECT_EQ (value (p, dLevel), 0.06f);
        EXPECT_EQ (value (p, eEnabled), 1.0f);
        EXPECT_EQ (value (p, fEnabled), 1.0f);
        EXPECT_EQ (value (p, eLevel), 0.08f);
        EXPECT_EQ (value (p, fLevel), 0.04f);
        EXPECT_EQ (value (p, eTune), -12.0f);
        EXPECT_EQ (value (p, fTune), 24.0f);
        EXPECT_EQ (value (p, eScan), 0.5f);
        EXPECT_EQ (value (p, fFold), 1.0f);
        EXPECT_EQ (value (p, aModSource), 3.0f);
        EXPECT_EQ (value (p, bModSource), 4.0f);
        // aExtraPM runs 0.35, 0.7, 1.05, 1.4 and bExtraFM runs 0, 0.2, 0.4, 0.6 across k = 8 to
        // 11.
        EXPECT_EQ (value (p, aExtraPM), (kf - 8.0f) * 0.35f + 0.35f);
        EXPECT_EQ (value (p, bExtraFM), (kf - 8.0f) * 0.2f);
    }

    // Pins the last transform value exactly, the end point of the formula above.
    EXPECT_EQ (value (presets[11], aExtraPM), 1.4f);
    // Metal preset 4 uses mod sources 1 and 2, where transform presets use 3 and 4.
    EXPECT_EQ (value (presets[4], aModSource), 1.0f);
    EXPECT_EQ (value (presets[4], bModSource), 2.0f);
}
