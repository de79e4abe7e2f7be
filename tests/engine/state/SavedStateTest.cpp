/*
 * Tests saving and restoring the full state and the patch state. A full round trip must restore
 * every parameter bit, contour, bank, shape table, name, setting and mapping, and must write back
 * the same bytes, also under a comma-decimal locale. The patch state carries the sound alone and
 * leaves the receiver's settings, mappings and learning alone. Further tests check the wrapping
 * bytes and XML layout of a default state, saving a NaN parameter as its default, and clearing
 * MIDI mappings.
 */
#include "engine/ParameterIds.h"
#include "engine/processor/KestProcessor.h"
#include "support/CommaLocale.h"
#include "support/ContourCompare.h"
#include "support/ProcessorTestSupport.h"

#include "EditedProcessor.h"
#include "StateFixtures.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <locale>
#include <set>

namespace
{
using kest::test::editEverything;
using kest::test::fullState;

// Writes the processor's patch state into a new block.
juce::MemoryBlock patchState (KestProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getPatchState (block);
    return block;
}

// Compares bit patterns, so 0 and -0 differ and identical NaNs match.
bool sameBits (float a, float b)
{
    return std::bit_cast<std::uint32_t> (a) == std::bit_cast<std::uint32_t> (b);
}

using kest::test::sameContour;

// Compares the whole samples array, including frames past frameCount.
bool sameSamples (const kest::Bank& a, const kest::Bank& b)
{
    return a.frameCount == b.frameCount && std::memcmp (a.samples, b.samples, sizeof (a.samples)) == 0;
}

// A processor with every part of the sound and every setting away from its start.
void expectSameSound (KestProcessor& expected, KestProcessor& actual)
{
    // Compares the engine-side raw parameter values bit for bit, naming the parameter ID and both
    // values on failure.
    for (size_t p = 0; p < static_cast<size_t> (kNumParameters); ++p)
        EXPECT_TRUE (sameBits (expected.rawParameterValues[p]->load(), actual.rawParameterValues[p]->load()))
            << parameterTable[p].id << ": " << expected.rawParameterValues[p]->load() << " became " << actual.rawParameterValues[p]->load();

    // Compares contours, banks per oscillator, and shape tables per slot as raw bytes.
    for (int k = 0; k < KestProcessor::kNumContours; ++k)
        EXPECT_TRUE (sameContour (expected.readLfoBreakpoints (k), actual.readLfoBreakpoints (k))) << "contour " << k;

    for (int i = 0; i < KestProcessor::kNumOscillators; ++i)
        EXPECT_TRUE (sameSamples (*expected.loadBank (i), *actual.loadBank (i))) << "bank " << i;

    for (int slot = 0; slot < numShapeTableSlots; ++slot)
        EXPECT_EQ (std::memcmp (expected.loadShapeTable (slot)->data(), actual.loadShapeTable (slot)->data(), sizeof (ShapeTable)), 0)
            << "table " << slot;

    EXPECT_EQ (expected.parameterState.state.getProperty ("userPresetName"), actual.parameterState.state.getProperty ("userPresetName"));
}

void expectFullRoundTrip()
{
    KestProcessor original;
    editEverything (original);
    const auto saved = fullState (original);

    KestProcessor restored;
    // Read before the restore so the checks below measure only its increments.
    const auto revision = restored.shapeRevision.load();
    const auto loads = restored.presetLoadCounter.load();
    // A learning target is set beforehand so the check at 821 shows the full restore cancels it.
    restored.midiLearnTarget = 12;
    restored.setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));

    // A full restore advances the shape revision by kPublicationsPerSound and the preset load
    // counter by 1.
    EXPECT_EQ (restored.shapeRevision.load(), revision + kest::test::kPublicationsPerSound);
    EXPECT_EQ (restored.presetLoadCounter.load(), loads + 1);
    expectSameSound (original, restored);

    EXPECT_EQ (restored.uiScale.load(), 90);
    EXPECT_EQ (restored.maxPolyphony.load(), 4);
    EXPECT_EQ (restored.pitchBendRange.load(), 12);
    EXPECT_EQ (restored.midiLearnTarget.load(), -1);
    for (size_t p = 0; p < static_cast<size_t> (kNumParameters); ++p)
        EXPECT_EQ (restored.midiMapping[p].load(), original.midiMapping[p].load()) << parameterTable[p].id;

    // Saving the restored processor gives back the exact bytes it was restored from.
    EXPECT_TRUE (fullState (restored) == saved) << "a restored state writes the same bytes";
}
} // namespace

TEST (SavedState, RoundTripRestoresEverythingExactly)
{
    expectFullRoundTrip();
}

TEST (SavedState, RoundTripHoldsUnderACommaDecimalLocale)
{
    const kest::test::CommaLocale comma;
    // The test is skipped, not failed, when no comma locale can be made.
    if (! comma.isActive())
        GTEST_SKIP() << "no comma-decimal locale is installed and none could be generated";

    // Hosts set either the C locale or the C++ global one; both are in force here.
    const auto previous = std::locale::global (std::locale (comma.name()));
    expectFullRoundTrip();
    std::locale::global (previous);
}

TEST (SavedState, PatchStateCarriesTheSoundWithoutSettingsOrMappings)
{
    KestProcessor original;
    editEverything (original);

    const auto patch = patchState (original);
    // Saving twice with nothing changed must give the same bytes.
    EXPECT_TRUE (patchState (original) == patch) << "two patch states with nothing changed between them";

    const auto xml = juce::AudioProcessor::getXmlFromBinary (patch.getData(), static_cast<int> (patch.getSize()));
    ASSERT_NE (xml, nullptr);
    // Settings and the MidiMapping child are left out of the patch, while the preset name is kept.
    for (const char* setting : { "uiScale", "maxPolyphony", "pitchBendRange" })
        EXPECT_FALSE (xml->hasAttribute (setting)) << setting;
    EXPECT_EQ (xml->getChildByName ("MidiMapping"), nullptr);
    EXPECT_TRUE (xml->hasAttribute ("userPresetName"));

    KestProcessor other;
    // The receiver's settings, a mapping and a learning target differ from the original so the
    // checks can show the patch load keeps them.
    other.uiScale = 110;
    other.maxPolyphony = 2;
    other.midiMapping[3] = 2 * 128 + 1;
    other.midiLearnTarget = 7;
    const auto loads = other.presetLoadCounter.load();
    other.setPatchState (patch.getData(), static_cast<int> (patch.getSize()));

    EXPECT_EQ (other.presetLoadCounter.load(), loads + 1);
    expectSameSound (original, other);
    EXPECT_EQ (other.uiScale.load(), 110);
    EXPECT_EQ (other.maxPolyphony.load(), 2);
    // pitchBendRange keeps the fresh processor's 2 although the patch came from a processor set to
    // 12.
    EXPECT_EQ (other.pitchBendRange.load(), 2);
    EXPECT_EQ (other.midiMapping[3].load(), 2 * 128 + 1);
    // The original's mapping for gain is not carried over, so the receiver's stays -1.
    EXPECT_EQ (other.midiMapping[param::gain].load(), -1);
    // Unlike a full restore, a patch load leaves learning in progress.
    EXPECT_EQ (other.midiLearnTarget.load(), 7);
    EXPECT_TRUE (patchState (other) == patch);
}

TEST (SavedState, WriterLeavesDefaultSettingsOutAndWritesTheWrappingItDescribes)
{
    KestProcessor processor;
    auto state = fullState (processor);
    const auto* bytes = static_cast<const std::uint8_t*> (state.getData());
    const auto size = state.getSize();

    // The wrapping needs at least 9 bytes: 4 header bytes, a 4-byte length and a final zero byte.
    ASSERT_GT (size, 9u);
    EXPECT_EQ (std::vector<std::uint8_t> (bytes, bytes + 4), (std::vector<std::uint8_t> { 0x56, 0x43, 0x32, 0x21 }));
    // The length is read little-endian; header, length field and final zero byte account for the 9
    // bytes around the text.
    const auto length = static_cast<std::uint32_t> (bytes[4] | bytes[5] << 8 | bytes[6] << 16 | bytes[7] << 24);
    EXPECT_EQ (length, size - 9);
    EXPECT_EQ (bytes[size - 1], 0);

    const std::string text (reinterpret_cast<const char*> (bytes + 8), length);
    EXPECT_TRUE (text.starts_with ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <Korvane "));
    // The XML is written on a single line.
    EXPECT_EQ (text.find ('\n'), std::string::npos);

    const auto xml = juce::parseXML (juce::String::fromUTF8 (text.data(), static_cast<int> (text.size())));
    ASSERT_NE (xml, nullptr);
    for (const char* setting : { "uiScale", "maxPolyphony", "pitchBendRange" })
        EXPECT_FALSE (xml->hasAttribute (setting)) << setting;
    EXPECT_EQ (xml->getStringAttribute ("version"), "11");
    for (const char* table : { "lfo", "lfo2", "lfo3", "lfo4" })
        EXPECT_EQ (xml->getStringAttribute (table).length(), 4 + 171) << table;

    // The parameter tree state orders the children of a fresh tree by ID.
    std::set<juce::String> ids;
    int contours = 0, banks = 0;
    for (const auto* child : xml->getChildIterator())
    {
        // Any child that is not PARAM, Breakpoints or Bank fails the test.
        if (child->hasTagName ("PARAM"))
            ids.insert (child->getStringAttribute ("id"));
        else if (child->hasTagName ("Breakpoints"))
            EXPECT_EQ (child->getIntAttribute ("index", -1), contours++);
        else if (child->hasTagName ("Bank"))
        {
            EXPECT_EQ (child->getIntAttribute ("index", -1), banks++);
            // 6 + 87382 matches a 6-character "65536." count and 65536 * 8 / 6 = 87381.33 rounded
            // up to 87382 characters.
            EXPECT_EQ (child->getStringAttribute ("samples").length(), 6 + 87382);
        }
        else
            ADD_FAILURE() << "unexpected child " << child->getTagName();
    }
    // Every parameter ID occurs exactly once.
    EXPECT_EQ (ids.size(), static_cast<size_t> (kNumParameters));
    for (const auto& spec : parameterTable)
        EXPECT_EQ (ids.count (spec.id), 1u) << spec.id;
    EXPECT_EQ (contours, 3);
    EXPECT_EQ (banks, 6);

    // Changed from their defaults, the settings are now written as attributes.
    processor.uiScale = 125;
    processor.maxPolyphony = 1;
    processor.pitchBendRange = 24;
    state = fullState (processor);
    const auto edited = juce::AudioProcessor::getXmlFromBinary (state.getData(), static_cast<int> (state.getSize()));
    ASSERT_NE (edited, nullptr);
    EXPECT_EQ (edited->getStringAttribute ("uiScale"), "125");
    EXPECT_EQ (edited->getStringAttribute ("maxPolyphony"), "1");
    EXPECT_EQ (edited->getStringAttribute ("pitchBendRange"), "24");
}

TEST (SavedState, NonFiniteParameterIsSavedAsItsDefault)
{
    // The engine plays a non-finite value as the default; saving it as it is would make the
    // whole state unreadable.
    KestProcessor original;
    // Stores NaN straight into the engine-side atomic, past the parameter object's range.
    original.rawParameterValues[param::gain]->store (std::numeric_limits<float>::quiet_NaN());
    const auto saved = fullState (original);

    KestProcessor restored;
    const auto loads = restored.presetLoadCounter.load();
    restored.setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
    EXPECT_EQ (restored.presetLoadCounter.load(), loads + 1);
    // The restore succeeds, with gain at the table default.
    EXPECT_EQ (restored.rawParameterValues[param::gain]->load(), parameterTable[param::gain].defaultValue);
}

TEST (SavedState, ClearingMappingsCancelsLearningButKeepsTheLastLearnedParameter)
{
    KestProcessor processor;
    processor.midiMapping[0] = 135;
    processor.midiMapping[342] = 2047;
    processor.midiLearnTarget = 9;
    processor.lastLearnedParameter = 4;

    // Clears all mappings and cancels learning.
    processor.clearMidiMappings();

    for (const auto& mapping : processor.midiMapping)
        ASSERT_EQ (mapping.load(), -1);
    EXPECT_EQ (processor.midiLearnTarget.load(), -1);
    // lastLearnedParameter keeps 4.
    EXPECT_EQ (processor.lastLearnedParameter.load(), 4);
}
