/*
 * Builds the interaction presets, which are grouped into three families of consecutive indices,
 * and fills each one's complete parameter array from formulas in its index k.
 * addInteractionPresets sets the category from the family, and sets the name, the shared
 * description, and the bank and table types. It then takes the values from interactionValues. That
 * function starts from common values, switches all route sources off, and sets four routes into
 * the C-F destination field. It then applies the changes for the family, which add unison, an FM
 * route or two further oscillators with four more routes.
 */
#include "library/InteractionPresets.h"

#include "engine/routing/RouteFields.h"
#include "library/PresetParameters.h"

#include <cstdint>

namespace
{
using namespace param;

enum class Family
{
    reese,
    metal,
    transform
};

// Integer division groups consecutive indices: with a family size of four, k = 5 falls in metal.
Family familyOf (int k) noexcept
{
    return static_cast<Family> (k / static_cast<int> (kInteractionFamilySize));
}

constexpr float source (ModulationSource s) noexcept
{
    return routeSourceValue (s);
}

// A route's C-F destination counts from 1 through the modulatable parameters of C to F.
constexpr int cfDestination (int parameter) noexcept
{
    return routeTargetFieldsFor (modulationDestinationPosition (parameter)).cfDestination;
}

// Pins the C-F numbering the presets depend on. If the parameter layout shifts, the build fails
// here instead of the routes silently moving to other targets.
static_assert (cfDestination (cScan) == 1 && cfDestination (dFold) == 13 && cfDestination (fLevel) == 32);

// Kept as float because they are written straight into the float parameter array as route field
// values.
constexpr float kCfCScan = cfDestination (cScan), kCfCPD = cfDestination (cPD), kCfDBend = cfDestination (dBend),
                kCfDFold = cfDestination (dFold), kCfEScan = cfDestination (eScan), kCfETune = cfDestination (eTune),
                kCfFFold = cfDestination (fFold), kCfFLevel = cfDestination (fLevel);

// Used only by the metal route, which reaches fm through the ordinary destination field, not the
// C-F one.
constexpr float kToFm = routeDestinationValue (fm);

// The route at index `route` (0 to 11 for routes 1 to 12): its source, the one destination field
// it reaches through and its depth.
void setRoute (PresetParameters& v, int route, ModulationSource s, RouteField field, float destination, float depth) noexcept
{
    // Only the source, the one chosen destination field and the depth are written; the route's
    // other fields keep their values.
    v[static_cast<std::size_t> (routeFieldParameter (route, RouteField::source))] = source (s);
    v[static_cast<std::size_t> (routeFieldParameter (route, field))] = destination;
    v[static_cast<std::size_t> (routeFieldParameter (route, RouteField::depth))] = depth;
}

void setCfRoute (PresetParameters& v, int route, ModulationSource s, float cfDestination, float depth) noexcept
{
    setRoute (v, route, s, RouteField::cfDestination, cfDestination, depth);
}

constexpr const char* kInteractionDescription =
    "C-F reshape A/B before mixing. Open C-F > A/B for sources and depths; inspect C-F matrix targets for moving waves. "
    "Removed sources resume when re-added.";

constexpr const char* kFamilyCategories[] { "Interactions / Reese", "Interactions / Metal", "Interactions / Transform" };

// Every formula below is evaluated in single precision, as the values are stored.
PresetParameters interactionValues (int k)
{
    // interactionValues tests k >= 4 and uses k - 8 directly, not familyOf, so these thresholds
    // must stay in step with kInteractionFamilySize.
    const auto kf = static_cast<float> (k);
    // k & 3 cycles from 0 to 3. For k = 6, k3 is 2, so aExtraPM starts at 0.28, lfoRate at 0.27
    // and lfo3Rate at 1.7.
    const auto k3 = static_cast<float> (k & 3);
    const auto kMod3 = static_cast<float> (k % 3);
    const bool metalOrLater = k >= 4;

    auto v = makePresetParameters ({
        { gain, -18.0f },
        { attack, 0.02f },
        { decay, 0.35f },
        { sustain, 0.85f },
        { release, 0.3f },
        { aScan, metalOrLater ? 0.15f : 0.6666667f },
        { aLevel, 0.65f },
        { bScan, 0.25f },
        { bLevel, 0.25f },
        { cEnabled, 1.0f },
        { dEnabled, 1.0f },
        { cLevel, 0.0f },
        { dLevel, 0.0f },
        { cScan, 0.35f },
        { dScan, 0.6f },
        { cTune, metalOrLater ? 12.0f : 0.0f },
        { dTune, (k % 2 == 1) ? 7.0f : 19.0f },
        { aModSource, 1.0f },
        { bModSource, 2.0f },
        { aExtraPM, k3 * 0.08f + 0.12f },
        { bExtraPM, kMod3 * 0.06f + 0.08f },
        { aExtraFM, (k >= 4 && k <= 7) ? (kf - 4.0f) * 0.35f + 0.4f : 0.0f },
        { bExtraFM, k == 7 ? 0.8f : 0.0f },
        { lfoRate, k3 * 0.07f + 0.13f },
        { lfo2Rate, kMod3 * 0.11f + 0.31f },
        { lfo3Rate, k3 * 0.3f + 1.1f },
    });

    // Runs before any route is set, so only the routes set below have a source.
    switchOffRouteSources (v);

    // Routes 1 to 4 move the extra oscillators that reshape A and B, through the C-F field.
    setCfRoute (v, 0, ModulationSource::lfo1, kCfCScan, 0.28f);
    // The depth grows with k: k = 0 gives 0.12 and k = 10 gives 0.37.
    setCfRoute (v, 1, ModulationSource::lfo2, kCfDFold, kf * 0.025f + 0.12f);
    setCfRoute (v, 2, ModulationSource::modEnvelope1, kCfCPD, 0.18f);
    setCfRoute (v, 3, ModulationSource::lfo3, kCfDBend, 0.22f);

    switch (familyOf (k))
    {
        case Family::reese:
            // Even indices get 2 unison voices and odd ones get 1. The detune grows as 5k + 9, so
            // k = 1 gives 14.
            v[unisonVoices] = (k % 2 == 0) ? 2.0f : 1.0f;
            v[unisonDetune] = 5.0f * kf + 9.0f;
            v[unisonSpread] = 0.25f;
            // Halves the base formula, so k = 1 gives (0.08 + 0.12) × 0.5 = 0.1.
            v[aExtraPM] *= 0.5f;
            break;

        case Family::metal:
            // For k = 5 this gives 1.9; it rises by 0.7 for each step in k.
            v[cSync] = (kf - 4.0f) * 0.7f + 1.2f;
            v[dFold] = 0.5f;
            // Route 5 (index 4) sends the second modulation envelope to fm through the plain
            // destination field.
            setRoute (v, 4, ModulationSource::modEnvelope2, RouteField::destination, kToFm, 0.12f);
            v[pm] = 0.12f;
            break;

        case Family::transform:
            v[cLevel] = 0.08f;
            v[dLevel] = 0.06f;
            v[fEnabled] = 1.0f;
            v[eEnabled] = 1.0f;
            v[eLevel] = 0.08f;
            v[fLevel] = 0.04f;
            v[eTune] = -12.0f;
            v[fTune] = 24.0f;
            // Overwrites the common mod sources 1 and 2, as E and F are enabled in this family.
            v[aModSource] = 3.0f;
            v[bModSource] = 4.0f;
            setCfRoute (v, 4, ModulationSource::lfo1, kCfEScan, 0.45f);
            setCfRoute (v, 5, ModulationSource::lfo2, kCfFFold, 0.32f);
            setCfRoute (v, 6, ModulationSource::lfo3, kCfETune, 0.015f);
            setCfRoute (v, 7, ModulationSource::modEnvelope1, kCfFLevel, 0.08f);
            v[eScan] = 0.5f;
            v[fFold] = 1.0f;
            // This replaces the base value, where the reese family scales it. For k = 9 it gives
            // 0.7. bExtraFM for k = 8 becomes 0.
            v[aExtraPM] = (kf - 8.0f) * 0.35f + 0.35f;
            v[bExtraFM] = (kf - 8.0f) * 0.2f;
            break;
    }

    return v;
}
} // namespace

// Index k here names the preset that interactionValues (k) fills.
const std::array<const char*, kNumInteractionPresets> interactionPresetNames {
    "KEST - Tidal Reese",    "KEST - Crawling Twins",  "KEST - Seven Serpents",  "KEST - Undertow",
    "KEST - Iron Throat",    "KEST - Rust Orbit",      "KEST - Chrome Teeth",    "KEST - Alien Foundry",
    "KEST - Glass To Saw",   "KEST - Folding Horizon", "KEST - Six Way Eclipse", "KEST - Phase Avalanche",
};

void addInteractionPresets (FactoryPresetList& presets)
{
    for (int k = 0; k < static_cast<int> (kNumInteractionPresets); ++k)
    {
        const auto family = familyOf (k);
        const auto k3 = static_cast<std::int32_t> (k & 3);

        FactoryPreset preset;
        preset.category = kFamilyCategories[static_cast<int> (family)];
        preset.name = interactionPresetNames[static_cast<std::size_t> (k)];
        preset.description = kInteractionDescription;
        // Reese keeps the default bank; the other families take k3 + 2, so k = 5 gives 3.
        preset.bankTypeA = family == Family::reese ? 0 : k3 + 2;
        preset.bankTypeB = family == Family::transform ? 11 : 0;
        preset.tableType1 = k3;
        preset.tableType2 = (k + 1) % 5;
        preset.tableType3 = 0;
        // For k = 9 (transform), this gives { 7, 7, 11, 13 }; the reese family gets { 0, 7, 0, 0
        // }.
        preset.extraBankTypes = { family == Family::reese ? 0 : (k % 5) + 3, 7, family == Family::transform ? 11 : 0,
                                  family == Family::transform ? 13 : 0 };
        preset.values = interactionValues (k);

        presets.push_back (preset);
    }
}
