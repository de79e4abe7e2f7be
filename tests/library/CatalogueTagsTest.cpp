#include "engine/fx/ModulationEffect.h"
#include "engine/routing/ModulationDestinations.h"
#include "engine/routing/RouteFields.h"
#include "library/CharacterPresets.h"
#include "library/ExpansionPresets.h"
#include "library/FactoryCatalogue.h"
#include "library/FilterFxPresets.h"
#include "library/HeavyBassPresets.h"
#include "library/WorkshopPresets.h"
#include "support/FactoryPresetChecks.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <vector>

// The sound-type tags of the catalogue are written from the names; these tests hold the words
// that name an effect or a synthesis feature to what the record actually switches on.
namespace
{
using Values = std::array<float, kNumParameters>;

float at (const Values& v, int index) { return v[static_cast<size_t> (index)]; }

// Sources that move by themselves once a note plays. The wheel, pressure and the macros wait
// for the player, so a feature reached only through them is not part of the sound as loaded.
bool movesByItself (const Values& v, int source)
{
    switch (static_cast<ModulationSource> (source))
    {
        case ModulationSource::off:
        case ModulationSource::modWheel:
        case ModulationSource::pressure:
            return false;

        case ModulationSource::macro1:
            return at (v, param::macro1) > 0.0f;

        case ModulationSource::macro2:
            return at (v, param::macro2) > 0.0f;

        case ModulationSource::lfo1:
        case ModulationSource::modEnvelope1:
        case ModulationSource::velocity:
        case ModulationSource::keyTracking:
        case ModulationSource::lfo2:
        case ModulationSource::lfo3:
        case ModulationSource::randomHold:
        case ModulationSource::randomSmooth:
        case ModulationSource::sequencer:
        case ModulationSource::modEnvelope2:
            return true;
    }

    return false;
}

struct LiveRoute
{
    int source;
    int target; // parameter index
    float depth;
};

std::vector<LiveRoute> liveRoutes (const Values& v)
{
    std::vector<LiveRoute> routes;

    for (int r = 0; r < kRouteCount; ++r)
    {
        const auto field = [&] (RouteField f) { return at (v, routeFieldParameter (r, f)); };
        const auto source = static_cast<int> (field (RouteField::source));
        const auto depth = field (RouteField::depth);

        if (! movesByItself (v, source) || juce::exactlyEqual (depth, 0.0f) || field (RouteField::mute) >= 1.0f)
            continue;

        routes.push_back ({ source, resolveRouteDestination (field (RouteField::destination), field (RouteField::cfDestination),
                                                             field (RouteField::interactionDestination), field (RouteField::fxDestination)),
                            depth });
    }

    return routes;
}

bool routed (const Values& v, std::initializer_list<int> targets, int onlyFromSource = -1)
{
    for (const auto& route : liveRoutes (v))
        for (const auto target : targets)
            if (route.target == target && (onlyFromSource < 0 || route.source == onlyFromSource))
                return true;

    return false;
}

// A set amount above zero, or a route that moves it.
bool uses (const Values& v, std::initializer_list<int> amounts)
{
    for (const auto index : amounts)
        if (at (v, index) > 0.0f)
            return true;

    return routed (v, amounts);
}

bool oscillatorOn (const Values& v, int enabledParameter) { return at (v, enabledParameter) >= 1.0f; }

bool usesFold (const Values& v)
{
    std::vector<int> folds { param::aFold, param::bFold };

    for (const auto& [enabled, fold] : { std::pair { param::cEnabled, param::cFold }, std::pair { param::dEnabled, param::dFold },
                                        std::pair { param::eEnabled, param::eFold }, std::pair { param::fEnabled, param::fFold } })
        if (oscillatorOn (v, enabled))
            folds.push_back (fold);

    for (const auto fold : folds)
        if (at (v, fold) > 0.0f || routed (v, { fold }))
            return true;

    // The distortion's sine folder folds the whole mix.
    return at (v, param::distOn) >= 1.0f && juce::exactlyEqual (at (v, param::distMode), 2.0f) && at (v, param::distMix) > 0.0f;
}

// Phase modulation counts as FM: both bend one oscillator's phase by another's output.
bool usesFrequencyModulation (const Values& v)
{
    if (uses (v, { param::pm, param::fm }))
        return true;

    const bool aHasSource = at (v, param::aModSource) >= 1.0f;
    const bool bHasSource = at (v, param::bModSource) >= 1.0f;

    return (aHasSource && uses (v, { param::aExtraPM, param::aExtraFM })) || (bHasSource && uses (v, { param::bExtraPM, param::bExtraFM }));
}

bool effectOn (const Values& v, int onParameter, int mixParameter)
{
    return at (v, onParameter) >= 1.0f && at (v, mixParameter) > 0.0f;
}

bool modEffectIs (const Values& v, kest::fx::ModulationEffect::Type type)
{
    return effectOn (v, param::modFxOn, param::modFxMix) && static_cast<int> (at (v, param::modFxMode)) == type;
}

std::vector<LiveRoute> sequencerRoutes (const Values& v)
{
    auto routes = liveRoutes (v);
    std::erase_if (routes, [] (const LiveRoute& route) { return route.source != static_cast<int> (ModulationSource::sequencer); });
    return routes;
}

bool sequencerReaches (const Values& v, std::initializer_list<int> targets)
{
    return routed (v, targets, static_cast<int> (ModulationSource::sequencer));
}

// LFO clock value of the eighth-note triplet, a cross-rhythm against the bar.
constexpr float kTripletClock = 7.0f;

bool usesOddRhythm (const Values& v)
{
    const auto steps = static_cast<int> (at (v, param::seqSteps));

    for (const auto& route : liveRoutes (v))
    {
        // A length that does not divide the bar's binary grid drifts against it.
        if (route.source == static_cast<int> (ModulationSource::sequencer) && ! juce::isPowerOfTwo (steps))
            return true;

        const std::map<int, int> lfoClocks { { static_cast<int> (ModulationSource::lfo1), param::lfo1Clock },
                                             { static_cast<int> (ModulationSource::lfo2), param::lfo2Clock },
                                             { static_cast<int> (ModulationSource::lfo3), param::lfo3Clock } };

        if (const auto clock = lfoClocks.find (route.source); clock != lfoClocks.end() && juce::exactlyEqual (at (v, clock->second), kTripletClock))
            return true;
    }

    return false;
}

bool dropsPitch (const Values& v)
{
    for (const auto& route : liveRoutes (v))
        if ((route.source == static_cast<int> (ModulationSource::modEnvelope1) || route.source == static_cast<int> (ModulationSource::modEnvelope2))
            && route.target == param::aTune && route.depth > 0.0f)
            return true;

    return false;
}

using Check = std::function<bool (const Values&)>;

// Every word that promises an effect or a feature, with what the record must do for it.
const std::map<std::string, Check>& featureChecks()
{
    static const std::map<std::string, Check> checks {
        { "Fold", usesFold },
        { "FM", usesFrequencyModulation },
        { "Ring", [] (const Values& v) { return uses (v, { param::ring }); } },
        { "Noise", [] (const Values& v) { return uses (v, { param::noise }); } },
        { "Sub", [] (const Values& v) { return uses (v, { param::sub }); } },
        { "Glide", [] (const Values& v) { return at (v, param::glide) > 0.0f; } },
        { "Unison", [] (const Values& v) { return at (v, param::unisonVoices) >= 1.0f; } },
        { "Mono", [] (const Values& v) { return at (v, param::voiceMode) >= 1.0f; } },
        { "808", dropsPitch },
        { "Sequence", [] (const Values& v) { return ! sequencerRoutes (v).empty(); } },
        { "Pitch", [] (const Values& v) { return sequencerReaches (v, { param::aTune, param::bTune }); } },
        { "Gate", [] (const Values& v) { return sequencerReaches (v, { param::aLevel, param::bLevel }); } },
        { "Morph", [] (const Values& v) { return routed (v, { param::aScan, param::bScan, param::cScan, param::dScan, param::eScan, param::fScan }); } },
        { "Odd Rhythm", usesOddRhythm },
        { "Distorted", [] (const Values& v) { return effectOn (v, param::distOn, param::distMix); } },
        { "Delay", [] (const Values& v) { return effectOn (v, param::delayOn, param::delayMix); } },
        { "Reverb", [] (const Values& v) { return effectOn (v, param::verbOn, param::verbMix); } },
        { "Chorus", [] (const Values& v) { return modEffectIs (v, kest::fx::ModulationEffect::chorus); } },
        { "Flanger", [] (const Values& v) { return modEffectIs (v, kest::fx::ModulationEffect::flanger); } },
        { "Phaser", [] (const Values& v) { return modEffectIs (v, kest::fx::ModulationEffect::phaser); } },
        { "Filtered", [] (const Values& v) { return at (v, param::filter1On) >= 1.0f || at (v, param::filter2On) >= 1.0f; } },
        { "Wide", [] (const Values& v) { return at (v, param::unisonSpread) > 0.0f || (at (v, param::modFxOn) >= 1.0f && at (v, param::modFxStereo) > 0.0f) || (at (v, param::delayOn) >= 1.0f && at (v, param::delayPing) >= 1.0f); } },
    };

    return checks;
}

// The record's values as the finished list holds them: expansion rows keep only 0 to 93 and
// take the defaults above.
Values finishedValues (const FactoryPreset& preset, bool expansionRow)
{
    auto values = preset.values;

    if (expansionRow)
        for (int i = kExpansionValueCount; i < kNumParameters; ++i)
            values[static_cast<size_t> (i)] = parameterTable[static_cast<size_t> (i)].defaultValue;

    return values;
}

// Fails for every effect or feature word of row `factoryIndex` the record does not deliver.
// The first word names the category's sound type and is not a promise of this kind.
void expectTagsMatch (const FactoryPreset& preset, int factoryIndex, bool expansionRow = false)
{
    const auto& row = factoryCatalogue[static_cast<size_t> (factoryIndex)];
    ASSERT_STREQ (preset.name, row.name) << factoryIndex;

    const auto values = finishedValues (preset, expansionRow);
    const auto words = kest::test::splitTags (row.tags);

    for (size_t w = 1; w < words.size(); ++w)
    {
        if (const auto check = featureChecks().find (words[w]); check != featureChecks().end())
        {
            EXPECT_TRUE (check->second (values)) << factoryIndex << " \"" << row.name << "\" is tagged \"" << words[w] << "\" but does not use it";
        }
    }
}

// Records the revisions replace whole; what reaches the user there is the revised record.
const std::set<int> kRevisedFactoryIndices { 24, 25, 28, 34, 41, 47, 58, 112, 119, 128, 145, 161, 167, 205, 215, 218, 225, 252,
                                             302, 329, 330, 333, 359, 360, 365, 366, 367, 371, 373, 375, 376, 377, 385 };

template <void (*addFamily) (FactoryPresetList&)>
void expectFamilyMatchesItsTags (int firstFactoryIndex, bool expansionRows = false)
{
    const auto& family = kest::test::builtFamily<addFamily>();

    for (size_t k = 0; k < family.size(); ++k)
    {
        const auto index = firstFactoryIndex + static_cast<int> (k);

        if (kRevisedFactoryIndices.count (index) == 0)
            expectTagsMatch (family[k], index, expansionRows);
    }
}
} // namespace

TEST (CatalogueTags, EveryCheckedWordIsInTheVocabulary)
{
    const std::set<std::string> vocabulary (factoryTagWords.begin(), factoryTagWords.end());

    for (const auto& [word, check] : featureChecks())
        EXPECT_EQ (vocabulary.count (word), 1u) << word;
}

TEST (CatalogueTags, CheckedWordsNeedWhatTheyName)
{
    // A plain sine with no routes, effects or second oscillators promises none of them.
    Values plain {};

    for (int i = 0; i < kNumParameters; ++i)
        plain[static_cast<size_t> (i)] = parameterTable[static_cast<size_t> (i)].defaultValue;

    for (const auto& [word, check] : featureChecks())
        EXPECT_FALSE (check (plain)) << word;

    // A fold reached only through Macro 1 at rest is not part of the sound; with the macro up it is.
    auto macroFold = plain;
    macroFold[param::src1] = static_cast<float> (ModulationSource::macro1);
    macroFold[param::dst1] = static_cast<float> (modulationDestinationPosition (param::aFold));
    macroFold[param::depth1] = 0.3f;
    EXPECT_FALSE (featureChecks().at ("Fold") (macroFold));
    macroFold[param::macro1] = 0.5f;
    EXPECT_TRUE (featureChecks().at ("Fold") (macroFold));

    // An effect needs its switch and some mix.
    auto delay = plain;
    delay[param::delayMix] = 0.3f;
    EXPECT_FALSE (featureChecks().at ("Delay") (delay));
    delay[param::delayOn] = 1.0f;
    EXPECT_TRUE (featureChecks().at ("Delay") (delay));

    // Six steps run against the bar, eight do not.
    auto sequence = plain;
    sequence[param::src1] = static_cast<float> (ModulationSource::sequencer);
    sequence[param::dst1] = static_cast<float> (modulationDestinationPosition (param::aLevel));
    sequence[param::depth1] = 0.5f;
    sequence[param::seqSteps] = 8.0f;
    EXPECT_TRUE (featureChecks().at ("Gate") (sequence));
    EXPECT_FALSE (featureChecks().at ("Odd Rhythm") (sequence));
    sequence[param::seqSteps] = 6.0f;
    EXPECT_TRUE (featureChecks().at ("Odd Rhythm") (sequence));

    // A flanger is no phaser.
    auto flanger = plain;
    flanger[param::modFxOn] = 1.0f;
    flanger[param::modFxMode] = static_cast<float> (kest::fx::ModulationEffect::flanger);
    EXPECT_TRUE (featureChecks().at ("Flanger") (flanger));
    EXPECT_FALSE (featureChecks().at ("Phaser") (flanger));
}

TEST (CatalogueTags, CharacterPresetsDoWhatTheirTagsName) { expectFamilyMatchesItsTags<addCharacterPresets> (66); }
TEST (CatalogueTags, ExpansionPresetsDoWhatTheirTagsName) { expectFamilyMatchesItsTags<addExpansionPresets> (86, true); }
TEST (CatalogueTags, WorkshopPresetsDoWhatTheirTagsName) { expectFamilyMatchesItsTags<addWorkshopPresets> (302); }
TEST (CatalogueTags, HeavyBassPresetsDoWhatTheirTagsName) { expectFamilyMatchesItsTags<addHeavyBassPresets> (392); }
TEST (CatalogueTags, FilterFxPresetsDoWhatTheirTagsName) { expectFamilyMatchesItsTags<addFilterFxPresets> (418); }

TEST (CatalogueTags, TheFinishedListDoesWhatItsTagsName)
{
    const auto& presets = getFactoryPresets();

    if (presets.size() != static_cast<size_t> (kNumCataloguePresets))
        GTEST_SKIP() << "the factory list is not assembled yet";

    for (size_t p = 0; p < presets.size(); ++p)
        expectTagsMatch (presets[p], factoryIndexOfListPosition (static_cast<int> (p)));
}
