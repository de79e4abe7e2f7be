/*
 * Checks how factory programs land in a KestProcessor, whether built-ins through
 * loadFactoryPreset, test records through loadCataloguePreset, or the finished list by factory
 * index. Most tests first push the processor off its defaults with disturbProcessor, then load a
 * program. They then compare parameters, oscillator banks, shape tables, LFO contours and the
 * state's identity properties with what the program names. They also measure the load and revision
 * counters from countersOf against the publications each load should make. ParameterTrace listens
 * on every parameter so a test can show that loads reach the host as values and never as gestures.
 */
#include "library/FactoryLoader.h"

#include "LandedFactoryRecords.h"
#include "engine/ParameterIds.h"
#include "engine/generators/BankGenerators.h"
#include "engine/generators/ShapeGenerators.h"
#include "engine/processor/KestProcessor.h"
#include "library/BuiltInPrograms.h"
#include "library/FactoryPresets.h"
#include "library/SharedBreakpoints.h"
#include "support/ContourCompare.h"
#include "support/FactoryPresetChecks.h"
#include "support/ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
using namespace kest::test;

// Equal only when the frame count matches and both arrays match byte for byte over their full
// declared size, so floats that compare equal but differ in bits, such as 0 and -0, count as
// different.
bool sameBank (const kest::Bank& a, const kest::Bank& b)
{
    return a.frameCount == b.frameCount
        && std::memcmp (a.samples, b.samples, sizeof (a.samples)) == 0
        && std::memcmp (a.levels, b.levels, sizeof (a.levels)) == 0;
}

ShapeTable tableOf (const KestProcessor& processor, int slot)
{
    // Dereferences and copies the published table so EXPECT_EQ can compare whole arrays; the slot
    // must hold a table.
    return *processor.loadShapeTable (slot);
}

// An enabled three-point contour, valid.
kest::Breakpoints vContour()
{
    kest::Breakpoints contour;
    contour.enabled = true;
    contour.count = 3;
    // Points run through x 0, 0.5 and 1 with y -1, 1, -1. The catalogue test breaks a copy only by
    // moving the first x to 0.1.
    contour.points[0] = { 0.0f, -1.0f, 0.0f };
    contour.points[1] = { 0.5f, 1.0f, 0.3f };
    contour.points[2] = { 1.0f, -1.0f, 0.0f };
    return contour;
}

// Every parameter reads back `expected` (clamped to its range, as the parameter keeps it)
// within the round trip through the normalised form.
void expectParameters (const KestProcessor& processor, const std::array<float, kNumParameters>& expected, std::int32_t factoryIndex)
{
    for (size_t i = 0; i < expected.size(); ++i)
    {
        const auto& row = parameterTable[i];
        // A record value outside the range is expected at the nearest bound. The tolerance is 1e-6
        // up to magnitude 1 and relative above it, so a value of 12 may be off by 1.2e-5.
        const float want = std::clamp (expected[i], row.minValue, row.maxValue);
        const float got = processor.rawParameterValues[i]->load();
        EXPECT_NEAR (got, want, 1.0e-6f * std::max (1.0f, std::abs (want))) << "factory index " << factoryIndex << ", parameter " << row.id;
    }
}

// Every parameter change reaches it, and so would a gesture.
class ParameterTrace final : public juce::AudioProcessorParameter::Listener
{
public:
    explicit ParameterTrace (KestProcessor& p) : processor (p)
    {
        // Registers on every parameter object, so a change to any parameter is counted.
        for (auto* parameter : processor.parameterObjects)
            parameter->addListener (this);
    }

    ~ParameterTrace() override
    {
        // Unregisters from each parameter, so the processor never calls a listener that no longer
        // exists; the trace must therefore be destroyed before the processor.
        for (auto* parameter : processor.parameterObjects)
            parameter->removeListener (this);
    }

    // Both callbacks only count; the index and value are ignored.
    void parameterValueChanged (int, float) override { ++valueChanges; }
    void parameterGestureChanged (int, bool) override { ++gestures; }

    int valueChanges = 0;
    int gestures = 0;

private:
    // Held by reference, so the processor must outlive the trace.
    KestProcessor& processor;
};

// A processor whose sound has been moved away from every default a load restores.
void disturbProcessor (KestProcessor& processor)
{
    for (int i = 0; i < kNumParameters; ++i)
    {
        const auto& row = parameterTable[static_cast<size_t> (i)];
        // Every parameter goes to its maximum, which moves each one whose default lies below its
        // maximum.
        kest::test::setPlain (processor, i, row.maxValue);
    }

    for (int oscillator = 0; oscillator < KestProcessor::kNumOscillators; ++oscillator)
        processor.setBank (oscillator, makeBankOfType (200));

    const auto square = makeShapeTable (5);
    for (int slot = 0; slot < numShapeTableSlots; ++slot)
        processor.setShapeTable (square.data(), slot);

    for (int lfo = 0; lfo < KestProcessor::kNumContours; ++lfo)
        processor.setLfoBreakpoints (lfo, vContour());

    auto& state = processor.parameterState.state;
    // User identity plus a factoryIndex of -1, all of which expectFactoryIdentity requires a
    // factory load to remove or overwrite.
    state.setProperty ("userPresetId", "0123456789abcdef0123456789abcdef", nullptr);
    state.setProperty ("userPresetName", "Mine", nullptr);
    state.setProperty ("userPresetCategory", "Leads", nullptr);
    state.setProperty ("userPresetNotes", "notes", nullptr);
    state.setProperty ("factoryIndex", -1, nullptr);
}

void expectFactoryIdentity (const KestProcessor& processor, std::int32_t factoryIndex)
{
    const auto& state = processor.parameterState.state;
    // A factory load must drop all four user-preset properties.
    for (const auto* property : { "userPresetId", "userPresetName", "userPresetCategory", "userPresetNotes" })
        EXPECT_FALSE (state.hasProperty (property)) << property;

    // isInt requires the values to be stored as integers, not as strings or doubles, with a
    // factoryRevision of exactly 1.
    EXPECT_TRUE (state.getProperty ("factoryIndex").isInt());
    EXPECT_EQ (static_cast<int> (state.getProperty ("factoryIndex")), factoryIndex);
    EXPECT_TRUE (state.getProperty ("factoryRevision").isInt());
    EXPECT_EQ (static_cast<int> (state.getProperty ("factoryRevision")), 1);
}

ShapeTable sineByFormula()
{
    ShapeTable t {};
    // One cycle sampled at j/32 of a turn across the 32 entries; the EXPECT_EQ in InitSine demands
    // the loader's sine match it bit for bit.
    for (int j = 0; j < kShapeTableSize; ++j)
        t[static_cast<size_t> (j)] = static_cast<float> (std::sin (2.0 * 3.14159265358979323846 * j / 32.0));
    return t;
}

// One eight-step pattern repeated four times across the 32 entries; index 350 uses it as it stands
// and 351 turns it by one step.
constexpr ShapeTable kPatternFromFirst { 0, 0.25f, 0, 0.5f, -0.25f, 0.75f, 0.25f, 1, 0, 0.25f, 0, 0.5f, -0.25f, 0.75f, 0.25f, 1,
                                         0, 0.25f, 0, 0.5f, -0.25f, 0.75f, 0.25f, 1, 0, 0.25f, 0, 0.5f, -0.25f, 0.75f, 0.25f, 1 };
} // namespace

TEST (FactoryLoader, IndicesOutsideTheLibraryChangeNothing)
{
    KestProcessor processor;
    processor.parameterState.state.setProperty ("userPresetName", "Mine", nullptr);
    kest::test::setPlain (processor, param::aBend, 0.5f);
    const auto before = countersOf (processor);

    // Minus one, the library count itself and both int32 extremes must each be rejected before
    // anything is written.
    for (const std::int32_t index : { -1, kNumFactoryPrograms, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max() })
    {
        processor.loadFactoryPreset (index);
        const auto after = countersOf (processor);
        EXPECT_EQ (after.loads, before.loads) << index;
        EXPECT_EQ (after.revision, before.revision) << index;
    }

    EXPECT_EQ (processor.parameterState.state.getProperty ("userPresetName").toString(), "Mine");
    // factoryIndex was never set, so its absence shows no rejected index wrote one.
    EXPECT_FALSE (processor.parameterState.state.hasProperty ("factoryIndex"));
    EXPECT_EQ (processor.rawParameterValues[param::aBend]->load(), 0.5f);
}

TEST (FactoryLoader, InitSineRestoresTheWholeDefaultSound)
{
    KestProcessor processor;
    disturbProcessor (processor);

    // Index 0 after full disturbance must restore every parameter default, the default bank on all
    // oscillators, sine on the LFO tables and empty contours.
    processor.loadFactoryPreset (0);

    std::array<float, kNumParameters> defaults {};
    for (size_t i = 0; i < defaults.size(); ++i)
        defaults[i] = parameterTable[i].defaultValue;
    expectParameters (processor, defaults, 0);

    const auto defaultBank = makeDefaultBank();
    for (int oscillator = 0; oscillator < KestProcessor::kNumOscillators; ++oscillator)
        EXPECT_TRUE (sameBank (*processor.loadBank (oscillator), *defaultBank)) << "oscillator " << oscillator;

    const auto sine = sineByFormula();
    // Only the three LFO slots get sine; the sequencer slot must come back all zeros.
    for (int slot = 0; slot < 3; ++slot)
        EXPECT_EQ (tableOf (processor, slot), sine) << "LFO table " << slot;
    EXPECT_EQ (tableOf (processor, sequencerTableSlot), ShapeTable {});

    for (int lfo = 0; lfo < KestProcessor::kNumContours; ++lfo)
        EXPECT_TRUE (kest::test::sameContour (processor.readLfoBreakpoints (lfo), kest::Breakpoints {})) << "LFO " << lfo;

    expectFactoryIdentity (processor, 0);
}

// The built-in programs as their changes are named, by parameter ID; everything else stays
// at its default, "gain" included.
TEST (FactoryLoader, BuiltInProgramsChangeOnlyTheirOwnParameters)
{
    struct Change
    {
        const char* id;
        float value;
    };

    struct Case
    {
        std::int32_t program;
        std::vector<Change> changes;
    };

    // Each case names only the parameters that program sets, and the expected array starts from
    // defaults, so any other parameter left at its disturbed maximum fails.
    const Case cases[] {
        { 1, { { "aBend", 0.65f }, { "aAsym", 0.55f }, { "aPD", 0.6f } } },
        { 2, { { "aSync", 3.35f }, { "aFold", 2.2f }, { "aPD", 0.3f } } },
        { 3, { { "pm", 1.35f }, { "bTune", 12.0f }, { "bBend", 0.45f } } },
        { 4, { { "fm", 2.8f }, { "bTune", 12.0f }, { "aAsym", 0.4f }, { "ring", 0.55f } } },
        { 5, { { "aSync", 2.0f }, { "aFold", 1.4f }, { "pm", 0.4f }, { "dst1", 4.0f }, { "depth1", 0.18f }, { "dst2", 12.0f },
               { "depth2", 0.65f }, { "src3", 1.0f }, { "dst3", 0.0f }, { "depth3", 0.25f } } },
    };

    KestProcessor processor;
    for (const auto& c : cases)
    {
        std::array<float, kNumParameters> expected {};
        for (size_t i = 0; i < expected.size(); ++i)
            expected[i] = parameterTable[i].defaultValue;
        for (const auto& change : c.changes)
            expected[static_cast<size_t> (findParameterRow (change.id))] = change.value;

        // Disturbing before each load shows the load resets every parameter rather than inheriting
        // the previous program's values.
        disturbProcessor (processor);
        processor.loadFactoryPreset (c.program);
        expectParameters (processor, expected, c.program);
        expectFactoryIdentity (processor, c.program);
    }

    // Program 5's routes as the matrix reads them: LFO 1 to A wavefold, the modulation
    // envelope to phase modulation, LFO 1 to A scan.
    EXPECT_EQ (modulationDestinationPosition (param::aFold), 4);
    // These pin the destination list positions that program 5's dst values 4, 12 and 0 name, so
    // reordering the list fails here instead of silently rerouting.
    EXPECT_EQ (modulationDestinationPosition (param::pm), 12);
    EXPECT_EQ (modulationDestinationPosition (param::aScan), 0);
    const auto& v = processor.rawParameterValues;
    // Read after the loop, so these are program 5's sources.
    EXPECT_EQ (v[param::src1]->load(), 1.0f);
    EXPECT_EQ (v[param::src2]->load(), 2.0f);
}

// One publication per contour, bank and table that a load writes: three default contours and
// the banks of C to F, then the program's own.
TEST (FactoryLoader, EachLoadMovesTheCountersByItsPublications)
{
    struct Case
    {
        LandedRecord preset;
        std::int32_t publications;
    };

    // Thirteen is three contours, four default banks for C to F, banks A and B and four tables;
    // 368 adds one contour and 415 two extra banks.
    const Case cases[] {
        { characterAt (66), 13 },
        { workshopAt (303), 13 },
        { motionAt (368), 14 },
        { heavyBassAt (392), 13 },
        { heavyBassAt (415), 15 },
        { filterFxAt (447), 13 },
    };

    KestProcessor processor;
    for (std::int32_t program = 0; program < kNumBuiltInPrograms; ++program)
    {
        // Loading the same program twice must publish again in full, so the counts never depend on
        // what was loaded before.
        for (int repeat = 0; repeat < 2; ++repeat)
        {
            const auto before = countersOf (processor);
            processor.loadFactoryPreset (program);
            EXPECT_EQ (countersOf (processor).loads, before.loads + 1) << program;
            // Built-ins move the revision by kPublicationsPerSound and the load counter by exactly
            // one.
            EXPECT_EQ (countersOf (processor).revision, before.revision + kest::test::kPublicationsPerSound) << program;
        }
    }

    for (const auto& c : cases)
    {
        for (int repeat = 0; repeat < 2; ++repeat)
        {
            const auto before = countersOf (processor);
            loadCataloguePreset (processor, c.preset.factoryIndex, *c.preset.record);
            EXPECT_EQ (countersOf (processor).loads, before.loads + 1) << c.preset.factoryIndex;
            EXPECT_EQ (countersOf (processor).revision, before.revision + c.publications) << c.preset.factoryIndex;
        }
    }
}

TEST (FactoryLoader, LfoTablesFollowTheRecordOrTheFactoryIndex)
{
    FactoryPreset record;
    record.tableType1 = 2;

    struct Case
    {
        std::int32_t factoryIndex;
        std::int32_t lfo2;
        std::int32_t lfo3;
    };

    // With the record's LFO 2 and 3 types unset, the index decides: 6 and 65 get 0, 350 to 355
    // cycle LFO 2 through 3, 4, 1, 2, 3, 4 with LFO 3 on 3, and 447 matches 351; LFO 1 follows
    // tableType1 in every case.
    const Case cases[] {
        { 6, 0, 0 }, { 65, 0, 0 },
        { 350, 3, 3 }, { 351, 4, 3 }, { 352, 1, 3 }, { 353, 2, 3 }, { 354, 3, 3 }, { 355, 4, 3 },
        { 447, 4, 3 },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (catalogueLfoTableType (c.factoryIndex, record, 0), 2) << c.factoryIndex;
        EXPECT_EQ (catalogueLfoTableType (c.factoryIndex, record, 1), c.lfo2) << c.factoryIndex;
        EXPECT_EQ (catalogueLfoTableType (c.factoryIndex, record, 2), c.lfo3) << c.factoryIndex;
    }

    // Set in the record, even to 0, the types win over the index default, so 351 now gives 0 and
    // 6; the unset value therefore cannot be 0.
    record.tableType2 = 0;
    record.tableType3 = 6;
    EXPECT_EQ (catalogueLfoTableType (351, record, 1), 0);
    EXPECT_EQ (catalogueLfoTableType (351, record, 2), 6);
}

TEST (FactoryLoader, StepPatternTurnsWithTheFactoryIndex)
{
    EXPECT_EQ (defaultStepTable (350), kPatternFromFirst);

    // 351 is the pattern turned by one: entry j holds entry j + 1, and entry 31 wraps to entry 0.
    const auto seven = defaultStepTable (351);
    for (int j = 0; j < kShapeTableSize; ++j)
        EXPECT_EQ (seven[static_cast<size_t> (j)], kPatternFromFirst[static_cast<size_t> ((j + 1) % kShapeTableSize)]) << j;

    // 78 and 86 get the unturned pattern, 85 does not, while 77 and 6 get silence.
    EXPECT_EQ (defaultStepTable (78), kPatternFromFirst);
    EXPECT_EQ (defaultStepTable (86), defaultStepTable (78));
    EXPECT_NE (defaultStepTable (85), defaultStepTable (78));
    EXPECT_EQ (defaultStepTable (77), ShapeTable {});
    EXPECT_EQ (defaultStepTable (6), ShapeTable {});
}

// A record made for the test: extra banks on C and E, a generated LFO 1 table, the index's
// LFO 2 default, its own LFO 3 type, no step table, one valid and one broken contour.
TEST (FactoryLoader, CataloguePathPublishesWhatTheRecordNames)
{
    FactoryPreset record;
    record.values = makePresetParameters ({ { param::aBend, 0.3f } });
    record.bankTypeA = 5;
    record.bankTypeB = 150;
    // Extra bank types cover C to F in order; a 0 keeps the default bank, as the expected banks
    // for D and F show.
    record.extraBankTypes = { 1, 0, 3, 0 };
    record.tableType1 = 5;
    // tableType2 stays unset, so LFO 2 takes index 353's default type 2.
    record.tableType3 = 6;
    auto broken = vContour();
    broken.points[0].x = 0.1f;
    record.contours[0] = copyBreakpointsShared (vContour());
    record.contours[1] = copyBreakpointsShared (broken);

    constexpr std::int32_t index = 353;
    KestProcessor processor;
    disturbProcessor (processor);
    const auto before = countersOf (processor);

    // The publications add up to sixteen. The broken contour publishes nothing and LFO 2 reads
    // back as the default contour.
    loadCataloguePreset (processor, index, record);

    // Three contours, four default banks, C and E, A and B, four tables, the valid contour.
    EXPECT_EQ (countersOf (processor).revision, before.revision + 3 + 4 + 2 + 2 + 4 + 1);
    EXPECT_EQ (countersOf (processor).loads, before.loads + 1);

    const auto defaultBank = makeDefaultBank();
    // Oscillators A to F in order: the record's A and B types, then C and E from the extras, with
    // D and F on the default bank.
    const std::shared_ptr<const kest::Bank> expectedBanks[] { makeBankOfType (5), makeBankOfType (150), makeBankOfType (1), defaultBank, makeBankOfType (3), defaultBank };
    for (int oscillator = 0; oscillator < KestProcessor::kNumOscillators; ++oscillator)
        EXPECT_TRUE (sameBank (*processor.loadBank (oscillator), *expectedBanks[oscillator])) << "oscillator " << oscillator;

    EXPECT_EQ (tableOf (processor, 0), makeShapeTable (5));
    EXPECT_EQ (tableOf (processor, 1), makeShapeTable (2));
    EXPECT_EQ (tableOf (processor, 2), makeShapeTable (6));
    // The record has no step table, so the sequencer slot takes the index's default.
    EXPECT_EQ (tableOf (processor, 3), defaultStepTable (index));

    EXPECT_TRUE (kest::test::sameContour (processor.readLfoBreakpoints (0), vContour()));
    EXPECT_TRUE (kest::test::sameContour (processor.readLfoBreakpoints (1), kest::Breakpoints {}));
    EXPECT_TRUE (kest::test::sameContour (processor.readLfoBreakpoints (2), kest::Breakpoints {}));

    expectParameters (processor, record.values, index);
    expectFactoryIdentity (processor, index);
}

TEST (FactoryLoader, DrawnTablesAndOwnStepTablesWinOverTheDefaults)
{
    KestProcessor processor;

    const auto workshop = workshopAt (303);
    loadCataloguePreset (processor, workshop.factoryIndex, *workshop.record);
    EXPECT_TRUE (sameBank (*processor.loadBank (0), *makeBankOfType (102)));
    EXPECT_TRUE (sameBank (*processor.loadBank (1), *makeBankOfType (103)));
    // Drawn tables on 303 replace all three LFO tables, whatever the type fields would give.
    ASSERT_TRUE (workshop.record->hasCustomTables);
    for (int slot = 0; slot < 3; ++slot)
        EXPECT_EQ (tableOf (processor, slot), workshop.record->customTables[static_cast<size_t> (slot)]) << slot;

    for (std::int32_t index = 78; index <= 85; ++index)
    {
        const auto character = characterAt (index);
        loadCataloguePreset (processor, index, *character.record);
        // Each of 78 to 85 carries its own step table, and the second check ensures it differs
        // from the default, so the first cannot pass by accident.
        EXPECT_EQ (tableOf (processor, sequencerTableSlot), character.record->stepTable) << index;
        EXPECT_NE (tableOf (processor, sequencerTableSlot), defaultStepTable (index)) << index;
    }

    // C and D of types 1 and 3; E and F back on the default bank after the drawn ones.
    const auto doubleBind = heavyBassAt (415);
    // E and F are filled with other banks first, so the load must put the default back rather than
    // leave them.
    processor.setBank (4, makeBankOfType (201));
    processor.setBank (5, makeBankOfType (202));
    loadCataloguePreset (processor, doubleBind.factoryIndex, *doubleBind.record);
    const auto defaultBank = makeDefaultBank();
    EXPECT_TRUE (sameBank (*processor.loadBank (2), *makeBankOfType (1)));
    EXPECT_TRUE (sameBank (*processor.loadBank (3), *makeBankOfType (3)));
    EXPECT_TRUE (sameBank (*processor.loadBank (4), *defaultBank));
    EXPECT_TRUE (sameBank (*processor.loadBank (5), *defaultBank));
}

// Whole-sound changes reach the host as values, never as gestures.
TEST (FactoryLoader, ValuesReadBackWithoutGestures)
{
    KestProcessor processor;
    // Attached before the first load, so every load's changes are counted.
    ParameterTrace trace (processor);

    for (std::int32_t program = 0; program < kNumBuiltInPrograms; ++program)
    {
        processor.loadFactoryPreset (program);
        expectParameters (processor, builtInProgramValues (program), program);
    }

    for (const auto& preset : { characterAt (70), characterAt (85), workshopAt (302), workshopAt (349), motionAt (368), motionAt (391),
                                heavyBassAt (392), heavyBassAt (417), filterFxAt (418), filterFxAt (447) })
    {
        loadCataloguePreset (processor, preset.factoryIndex, *preset.record);
        expectParameters (processor, preset.record->values, preset.factoryIndex);
    }

    EXPECT_GT (trace.valueChanges, 0);
    // Loads set values through a path that starts no gesture, so a host sees no user edit.
    EXPECT_EQ (trace.gestures, 0);
}

// The finished factory list, loaded by factory index as the library browser loads it.
class FactoryLibraryLoad : public ::testing::Test
{
protected:
    // Guards every test here from indexing a list shorter than the catalogue.
    void SetUp() override { ASSERT_EQ (getFactoryPresets().size(), static_cast<size_t> (kNumCataloguePresets)); }

    static const FactoryPreset& recordOf (std::int32_t factoryIndex)
    {
        // Records are found through listPositionOfFactoryIndex, not by using the factory index as
        // a list position.
        return getFactoryPresets()[static_cast<size_t> (listPositionOfFactoryIndex (factoryIndex))];
    }

    // GoogleTest builds a fresh fixture per test, so each test starts from a new processor.
    KestProcessor processor;
};

TEST_F (FactoryLibraryLoad, EachIndexMovesTheCountersByItsPublications)
{
    struct Case
    {
        std::int32_t factoryIndex;
        std::int32_t publications;
    };

    // Extra banks and contours add to the thirteen every load makes: 356 has one extra bank and
    // two contours, 364 four extra banks and two contours, 368 one contour, 415 two extra banks.
    const Case cases[] { { 6, 13 }, { 303, 13 }, { 350, 13 }, { 356, 16 }, { 364, 19 }, { 368, 14 }, { 392, 13 }, { 415, 15 }, { 447, 13 } };

    for (const auto& c : cases)
    {
        for (int repeat = 0; repeat < 2; ++repeat)
        {
            const auto before = countersOf (processor);
            processor.loadFactoryPreset (c.factoryIndex);
            EXPECT_EQ (countersOf (processor).loads, before.loads + 1) << c.factoryIndex;
            EXPECT_EQ (countersOf (processor).revision, before.revision + c.publications) << c.factoryIndex;
            // Identity is checked on the repeat as well, so a second load of the same index
            // rewrites it.
            expectFactoryIdentity (processor, c.factoryIndex);
        }
    }
}

TEST_F (FactoryLibraryLoad, TablesAndBanksFollowEachSourcesRules)
{
    // The core records leave LFO 2 and 3 and the steps to the loader: sine, sine, silence.
    for (const std::int32_t index : { 6, 35, 65 })
    {
        processor.loadFactoryPreset (index);
        EXPECT_EQ (tableOf (processor, 1), makeShapeTable (0)) << index;
        EXPECT_EQ (tableOf (processor, 2), makeShapeTable (0)) << index;
        EXPECT_EQ (tableOf (processor, sequencerTableSlot), ShapeTable {}) << index;
    }

    // The unison presets: LFO 2 by the index, LFO 3 on the steps shape, the turning pattern.
    const std::int32_t unisonLfo2[] { 3, 4, 1, 2, 3, 4 };
    // Indices 350 to 355 take LFO 2 from this table, in step with the 350 to 355 cases of
    // LfoTablesFollowTheRecordOrTheFactoryIndex.
    for (std::int32_t k = 0; k < 6; ++k)
    {
        const std::int32_t index = 350 + k;
        processor.loadFactoryPreset (index);
        EXPECT_EQ (tableOf (processor, 1), makeShapeTable (unisonLfo2[k])) << index;
        EXPECT_EQ (tableOf (processor, 2), makeShapeTable (3)) << index;
        EXPECT_EQ (tableOf (processor, sequencerTableSlot), defaultStepTable (index)) << index;
    }

    processor.loadFactoryPreset (350);
    EXPECT_EQ (tableOf (processor, sequencerTableSlot), kPatternFromFirst);
    processor.loadFactoryPreset (351);
    // 351's turned pattern begins at the original entry 1, 0.25, and its entry 7 is the original
    // entry 8, 0.
    EXPECT_EQ (tableOf (processor, sequencerTableSlot)[0], 0.25f);
    EXPECT_EQ (tableOf (processor, sequencerTableSlot)[7], 0.0f);

    processor.loadFactoryPreset (303);
    EXPECT_TRUE (sameBank (*processor.loadBank (0), *makeBankOfType (102)));
    EXPECT_TRUE (sameBank (*processor.loadBank (1), *makeBankOfType (103)));
    for (int slot = 0; slot < 3; ++slot)
        EXPECT_EQ (tableOf (processor, slot), recordOf (303).customTables[static_cast<size_t> (slot)]) << slot;

    for (std::int32_t index = 78; index <= 85; ++index)
    {
        processor.loadFactoryPreset (index);
        EXPECT_EQ (tableOf (processor, sequencerTableSlot), recordOf (index).stepTable) << index;
        EXPECT_NE (tableOf (processor, sequencerTableSlot), defaultStepTable (index)) << index;
    }

    // Only E is pre-filled here; F is still expected on the default bank after 415.
    processor.setBank (4, makeBankOfType (201));
    processor.loadFactoryPreset (415);
    const auto defaultBank = makeDefaultBank();
    EXPECT_TRUE (sameBank (*processor.loadBank (2), *makeBankOfType (1)));
    EXPECT_TRUE (sameBank (*processor.loadBank (3), *makeBankOfType (3)));
    EXPECT_TRUE (sameBank (*processor.loadBank (4), *defaultBank));
    EXPECT_TRUE (sameBank (*processor.loadBank (5), *defaultBank));

    // The interaction and motion presets carry contours; every other LFO keeps the default.
    processor.loadFactoryPreset (356);
    // 356 carries contours for LFO 1 and 2 while LFO 3 stays default; 368 sets only LFO 1.
    EXPECT_TRUE (kest::test::sameContour (processor.readLfoBreakpoints (0), *recordOf (356).contours[0]));
    EXPECT_TRUE (kest::test::sameContour (processor.readLfoBreakpoints (1), *recordOf (356).contours[1]));
    EXPECT_TRUE (kest::test::sameContour (processor.readLfoBreakpoints (2), kest::Breakpoints {}));
    processor.loadFactoryPreset (368);
    EXPECT_TRUE (kest::test::sameContour (processor.readLfoBreakpoints (0), *recordOf (368).contours[0]));
    EXPECT_TRUE (kest::test::sameContour (processor.readLfoBreakpoints (1), kest::Breakpoints {}));
}

// A sample of every source of the list.
TEST_F (FactoryLibraryLoad, ValuesReadBackWithoutGestures)
{
    ParameterTrace trace (processor);

    // Indices run across the core, character, workshop, unison, motion, heavy bass and filter
    // ranges used above, including the end indices of each.
    for (const std::int32_t index : { 6, 40, 65, 66, 85, 86, 200, 301, 302, 333, 349, 350, 355, 356, 367, 368, 391, 392, 417, 418, 447 })
    {
        processor.loadFactoryPreset (index);
        expectParameters (processor, recordOf (index).values, index);
    }

    EXPECT_GT (trace.valueChanges, 0);
    EXPECT_EQ (trace.gestures, 0);
}
