/*
 * Checks that a state written by each older format version is restored under that version's rules.
 * Content the version carried is read exactly. Content it lacked is refused when required and
 * otherwise filled with defaults, and content it never had is ignored. Each test starts from
 * goldenState, edits it, uses disturb to move the processor away from every default, and then
 * calls restore, which judges acceptance from the preset load counter. The checks compare bit
 * patterns, so a value left over from disturb or rounded along the way fails the test.
 */
#include "engine/ParameterIds.h"
#include "engine/processor/KestProcessor.h"
#include "engine/state/StateVersions.h"
#include "support/ProcessorTestSupport.h"

#include "StateFixtures.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <string>

using kest::test::StateDocument;

namespace
{
bool restore (KestProcessor& processor, const StateDocument& document)
{
    const auto bytes = document.bytes();
    // Both counters are read before the call; a state counts as accepted when presetLoadCounter
    // rises by exactly one.
    const auto loads = processor.presetLoadCounter.load();
    const auto revision = processor.shapeRevision.load();
    processor.setStateInformation (bytes.getData(), static_cast<int> (bytes.getSize()));

    const bool accepted = processor.presetLoadCounter.load() == loads + 1;
    // An accepted state must raise shapeRevision by kPublicationsPerSound, and a refused one must
    // leave both counters unchanged.
    EXPECT_EQ (processor.shapeRevision.load(), accepted ? revision + kest::test::kPublicationsPerSound : revision);
    EXPECT_EQ (processor.presetLoadCounter.load(), accepted ? loads + 1 : loads);
    return accepted;
}

std::uint32_t bitsOf (float value)
{
    // Comparing bit patterns tells -0 from 0 and checks exact equality without any tolerance.
    return std::bit_cast<std::uint32_t> (value);
}

void expectTable (KestProcessor& processor, int slot, const std::vector<float>& expected)
{
    // Only the first expected.size() entries of the table are compared.
    const auto table = processor.loadShapeTable (slot);
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ (bitsOf ((*table)[i]), bitsOf (expected[i])) << "table " << slot << " value " << i;
}

std::vector<float> sineTable()
{
    std::vector<float> values (32);
    // One full sine period spread over 32 points.
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<float> (std::sin (2.0 * std::numbers::pi * static_cast<double> (i) / 32.0));
    return values;
}

void expectBank (KestProcessor& processor, int oscillator, int frames, const std::vector<float>& samples)
{
    const auto bank = processor.loadBank (oscillator);
    EXPECT_EQ (bank->frameCount, frames) << "bank " << oscillator;
    // Compares samples.size() floats as one run starting at samples[0][0], which relies on the
    // bank storing its frames one after another.
    EXPECT_EQ (std::memcmp (&bank->samples[0][0], samples.data(), samples.size() * sizeof (float)), 0) << "bank " << oscillator;
}

void expectDefaultBanksFrom (KestProcessor& processor, int firstOscillator)
{
    // The reference is the default bank; its first kBankSampleCount floats are compared with every
    // oscillator from firstOscillator up to the last.
    const auto reference = makeDefaultBank();
    const std::vector<float> samples (&reference->samples[0][0], &reference->samples[0][0] + kest::test::kBankSampleCount);
    for (int oscillator = firstOscillator; oscillator < KestProcessor::kNumOscillators; ++oscillator)
        expectBank (processor, oscillator, reference->frameCount, samples);
}

void expectDefaultContours (KestProcessor& processor)
{
    // A default-constructed Breakpoints is the expected flat contour.
    const kest::Breakpoints flat;
    for (int k = 0; k < KestProcessor::kNumContours; ++k)
    {
        const auto contour = processor.readLfoBreakpoints (k);
        EXPECT_EQ (contour.enabled, flat.enabled) << "contour " << k;
        EXPECT_EQ (contour.count, flat.count) << "contour " << k;
        // Points are compared as raw memory, including unused slots.
        EXPECT_EQ (std::memcmp (contour.points, flat.points, sizeof (flat.points)), 0) << "contour " << k;
    }
}

float raw (KestProcessor& processor, int index)
{
    return processor.rawParameterValues[static_cast<size_t> (index)]->load();
}

// Every row from a version's parameter count on takes its default, exactly.
void expectDefaultsFrom (KestProcessor& processor, int firstRow)
{
    // Rows below firstRow are left for the caller to check.
    for (int row = firstRow; row < kNumParameters; ++row)
        EXPECT_EQ (bitsOf (raw (processor, row)), bitsOf (parameterTable[static_cast<size_t> (row)].defaultValue))
            << parameterTable[static_cast<size_t> (row)].id;
}

// Moves every parameter and every shape away from what a migration gives.
void disturb (KestProcessor& processor)
{
    // 0.61 is a normalised value, so each parameter moves to a point inside its own range and away
    // from its default.
    for (auto* parameter : processor.parameterObjects)
        parameter->setValueNotifyingHost (0.61f);

    // The contour is enabled and has a raised first point, so a default contour after restore
    // shows that the restore wrote it.
    kest::Breakpoints contour;
    contour.enabled = true;
    contour.points[0].y = 0.5f;
    for (int k = 0; k < KestProcessor::kNumContours; ++k)
        processor.setLfoBreakpoints (k, contour);

    // Every slot is filled with 0.25, a value that neither the sine, the zero tables nor the
    // fixture tables hold at every point.
    const ShapeTable ones = [] { ShapeTable t {}; t.fill (0.25f); return t; }();
    for (int slot = 0; slot < numShapeTableSlots; ++slot)
        processor.setShapeTable (ones.data(), slot);

    auto bank = makeEmptyBank();
    // A one-frame bank differs in frameCount from both the four-frame fixtures and the default
    // bank; its mip levels are built before it is set.
    bank->frameCount = 1;
    buildMipLevels (*bank, false);
    for (int oscillator = 0; oscillator < KestProcessor::kNumOscillators; ++oscillator)
        processor.setBank (oscillator, bank);
}
} // namespace

TEST (StateMigration, VersionTableFollowsTheFormatHistory)
{
    // The last row that each version wrote.
    const char* lastRows[] = { "gain", "depth12", "seqMode", "unisonSpread", "fEnabled", "bExtraFM",
                               "depthDst12", "mute12", "ampReleaseCurve", "env2LoopEnd", "fxDst12" };

    for (int version = 1; version <= kest::kCurrentStateVersion; ++version)
    {
        SCOPED_TRACE (version);
        const auto& row = kest::stateVersion (version);
        EXPECT_EQ (row.version, version);
        EXPECT_EQ (row.parameterCount, kest::test::versionParameterCounts[static_cast<size_t> (version - 1)]);
        // Row parameterCount - 1 is the last row the version wrote; for example, version 1's 44
        // rows end at gain.
        EXPECT_STREQ (parameterTable[static_cast<size_t> (row.parameterCount - 1)].id, lastRows[version - 1]);
        // Table, bank and contour rules are checked against the same thresholds that goldenState
        // uses.
        EXPECT_EQ (row.tablesRead, version >= 3 ? 4 : (version >= 2 ? 3 : 1));
        EXPECT_EQ (row.banksRequired, version >= 5 ? 6 : 2);
        EXPECT_EQ (row.contoursRead, version >= 10);
    }
}

TEST (StateMigration, Version1GetsSineLfoTablesZeroStepsDefaultBanksAndLaterDefaults)
{
    auto document = kest::test::goldenState (1);
    document.replaceChild ("<PARAM id=\"gain\"", kest::test::paramChild ("gain", "-6.5"));
    document.replaceChild ("<PARAM id=\"lfoRate\"", kest::test::paramChild ("lfoRate", "0.3"));
    // Content that version 1 did not have is never read, however broken.
    document.setAttribute ("lfo2", "5.broken");
    document.setAttribute ("lfo4", "NaN");
    // This contour child is ignored too, because contours are read only from version 10 on.
    document.children.push_back (kest::test::contourChild ("1", "1", { { "0", "1", "0" }, { "1", "-1", "0" } }));

    KestProcessor processor;
    disturb (processor);
    ASSERT_TRUE (restore (processor, document));

    EXPECT_EQ (raw (processor, param::gain), -6.5f);
    EXPECT_EQ (raw (processor, param::lfoRate), 0.3f);
    // Rows from 44 on did not exist in version 1, so they must come back at their defaults.
    expectDefaultsFrom (processor, 44);
    // Slot 0 is read from the state, slots 1 and 2 get a sine, slot 3 gets zeros, and the broken
    // lfo2 and lfo4 texts are never parsed.
    expectTable (processor, 0, kest::test::tablePattern (0));
    expectTable (processor, 1, sineTable());
    expectTable (processor, 2, sineTable());
    expectTable (processor, 3, std::vector<float> (32, 0.0f));
    // Version 1 carried two banks, so oscillators 2 and later take the default bank.
    expectBank (processor, 0, 4, kest::test::bankPattern (0));
    expectBank (processor, 1, 4, kest::test::bankPattern (1));
    expectDefaultBanksFrom (processor, 2);
    expectDefaultContours (processor);
}

TEST (StateMigration, Version4WithTwoBanksGetsDefaultBanksForCToF)
{
    KestProcessor processor;
    disturb (processor);
    // Version 4 carries all four tables and 97 rows but only two banks.
    ASSERT_TRUE (restore (processor, kest::test::goldenState (4)));

    // goldenState writes defaults, so every row, whether carried or not, must end at its default
    // after disturb moved it.
    expectDefaultsFrom (processor, 0);
    for (int slot = 0; slot < numShapeTableSlots; ++slot)
        expectTable (processor, slot, kest::test::tablePattern (slot));
    expectBank (processor, 1, 4, kest::test::bankPattern (1));
    expectDefaultBanksFrom (processor, 2);
}

TEST (StateMigration, Version9ChecksItsContoursButGetsDefaultOnes)
{
    auto document = kest::test::goldenState (9);
    // These version 9 contours are enabled and not flat, yet they must not be applied.
    for (const char* index : { "0", "1", "2" })
        document.children.push_back (kest::test::contourChild (index, "1", { { "0", "0.5", "2" }, { "1", "-0.5", "0" } }));

    KestProcessor processor;
    disturb (processor);
    ASSERT_TRUE (restore (processor, document));
    expectDefaultContours (processor);
    expectDefaultsFrom (processor, 0);
    expectBank (processor, 5, 4, kest::test::bankPattern (5));

    // Replacing contour 2 with one of index 3 must refuse the whole state, which shows version 9
    // still validates contours it does not apply.
    document.replaceChild ("<Breakpoints enabled=\"1\" index=\"2\"", kest::test::contourChild ("3", "1", { { "0", "0", "0" }, { "1", "0", "0" } }));
    EXPECT_FALSE (restore (processor, document));
}

TEST (StateMigration, Version10ReadsContoursAndDefaultsTheEffectRows)
{
    auto document = kest::test::goldenState (10);
    // Contour 1 gets three points, including a negative curve.
    document.replaceChild ("<Breakpoints enabled=\"0\" index=\"1\"",
                           kest::test::contourChild ("1", "1", { { "0", "0.25", "2" }, { "0.5", "1", "-0.5" }, { "1", "-1", "0" } }));
    document.replaceChild ("<PARAM id=\"env2LoopEnd\"", kest::test::paramChild ("env2LoopEnd", "0.5"));

    KestProcessor processor;
    disturb (processor);
    ASSERT_TRUE (restore (processor, document));

    const auto contour = processor.readLfoBreakpoints (1);
    EXPECT_TRUE (contour.enabled);
    // ASSERT stops the test before it reads points beyond the count.
    ASSERT_EQ (contour.count, 3);
    EXPECT_EQ (contour.points[1].x, 0.5f);
    EXPECT_EQ (contour.points[1].curve, -0.5f);
    EXPECT_EQ (contour.points[2].y, -1.0f);
    // Contour 0 keeps the disabled flat contour from goldenState.
    EXPECT_FALSE (processor.readLfoBreakpoints (0).enabled);
    EXPECT_EQ (raw (processor, param::env2LoopEnd), 0.5f);
    // Rows from filter1On on were not in version 10, so they come back at their defaults.
    expectDefaultsFrom (processor, param::filter1On);

    auto withoutLoopEnd = document;
    // env2LoopEnd is version 10's last row, and a state without it is refused.
    withoutLoopEnd.removeChildren ("<PARAM id=\"env2LoopEnd\"");
    EXPECT_FALSE (restore (processor, withoutLoopEnd));

    auto twoContours = document;
    // Version 10 requires all three contours.
    twoContours.removeChildren ("<Breakpoints enabled=\"0\" index=\"2\"");
    EXPECT_FALSE (restore (processor, twoContours));
}

TEST (StateMigration, Version11RestoresEverythingItCarries)
{
    auto document = kest::test::goldenState (11);
    // Settings are carried as root attributes.
    document.setAttribute ("uiScale", "90");
    document.setAttribute ("maxPolyphony", "4");
    document.setAttribute ("pitchBendRange", "12");
    document.children.push_back (kest::test::mappingChild ("gain", "7", "1"));
    document.replaceChild ("<PARAM id=\"filter1Cutoff\"", kest::test::paramChild ("filter1Cutoff", "440"));

    KestProcessor processor;
    disturb (processor);
    ASSERT_TRUE (restore (processor, document));

    EXPECT_EQ (processor.uiScale.load(), 90);
    EXPECT_EQ (processor.maxPolyphony.load(), 4);
    EXPECT_EQ (processor.pitchBendRange.load(), 12);
    // The stored mapping value for cc 7 on channel 1 is 135.
    EXPECT_EQ (processor.midiMapping[param::gain].load(), 135);
    EXPECT_EQ (raw (processor, param::filter1Cutoff), 440.0f);
    // Every row except the edited cutoff must sit exactly at its default.
    for (int row = 0; row < kNumParameters; ++row)
    {
        if (row != param::filter1Cutoff)
        {
            EXPECT_EQ (bitsOf (raw (processor, row)), bitsOf (parameterTable[static_cast<size_t> (row)].defaultValue))
                << parameterTable[static_cast<size_t> (row)].id;
        }
    }
    for (int oscillator = 0; oscillator < KestProcessor::kNumOscillators; ++oscillator)
        expectBank (processor, oscillator, 4, kest::test::bankPattern (oscillator));
    for (int slot = 0; slot < numShapeTableSlots; ++slot)
        expectTable (processor, slot, kest::test::tablePattern (slot));
    // The golden contours are flat and disabled, which matches the default.
    expectDefaultContours (processor);
}

TEST (StateMigration, EachVersionStillNeedsWhatItHad)
{
    struct Case
    {
        int version;
        const char* missing; // a child opening or an attribute name
        bool attribute;
    };

    // Each case removes something the named version carried: its last parameter row, a table, a
    // required bank or a contour.
    const Case cases[] = {
        { 1, "<PARAM id=\"gain\"", false },         { 1, "lfo", true },
        { 1, "<Bank index=\"1\"", false },          { 2, "<PARAM id=\"depth12\"", false },
        { 2, "lfo3", true },                        { 3, "lfo4", true },
        { 3, "<PARAM id=\"seqMode\"", false },      { 4, "<PARAM id=\"unisonSpread\"", false },
        { 5, "<Bank index=\"2\"", false },          { 5, "<PARAM id=\"fEnabled\"", false },
        { 6, "<PARAM id=\"bExtraFM\"", false },     { 7, "<PARAM id=\"depthDst12\"", false },
        { 8, "<PARAM id=\"mute12\"", false },       { 9, "<PARAM id=\"ampReleaseCurve\"", false },
        { 10, "<Breakpoints enabled=\"0\" index=\"0\"", false },
    };

    // One processor is reused; each golden state must be accepted before its shortened copy is
    // refused, so a failure points at the removal rather than at the base state.
    KestProcessor processor;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::to_string (c.version) + " without " + c.missing);
        auto document = kest::test::goldenState (c.version);
        ASSERT_TRUE (restore (processor, document));

        // Attributes are removed by name, children by opening prefix.
        if (c.attribute)
            document.removeAttribute (c.missing);
        else
            document.removeChildren (c.missing);
        EXPECT_FALSE (restore (processor, document));
    }
}
