// libFuzzer target for the saved-state reader. Every input is tried twice: as the whole state,
// and as the XML text inside a correct wrapping, so that mutations reach the parser and the
// reader's checks without first having to hit the magic number and the length. A state that
// the reader accepts is written again from what it read and must read back: the writer may
// never produce bytes that its own reader refuses.
//
// With KORVANE_FUZZ_SEED_DIR set, the target writes its seed states into that folder and exits.

#include "fuzz/FuzzEntry.h"

#include "engine/generators/ShapeGenerators.h"
#include "engine/state/BinaryXml.h"
#include "engine/state/StateFormat.h"
#include "engine/state/StateReader.h"
#include "engine/state/StateWriter.h"
#include "engine/ParameterIds.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace
{
constexpr std::int32_t kSineTable = 0;

std::vector<std::uint8_t> wrapText (const std::uint8_t* text, std::size_t size)
{
    std::vector<std::uint8_t> bytes (kest::kXmlHeaderBytes + size + 1, 0); // and the closing zero
    const auto length = static_cast<std::uint32_t> (size);

    for (int i = 0; i < 4; ++i)
    {
        bytes[static_cast<std::size_t> (i)] = static_cast<std::uint8_t> (kest::kXmlMagicNumber >> (8 * i));
        bytes[static_cast<std::size_t> (4 + i)] = static_cast<std::uint8_t> (length >> (8 * i));
    }

    if (size > 0)
        std::memcpy (bytes.data() + kest::kXmlHeaderBytes, text, size);

    return bytes;
}

// What a fresh processor hands the writer: every parameter at its default, default banks,
// contours and tables, settings at their defaults, no mapping.
kest::StateSnapshot freshSnapshot()
{
    kest::StateSnapshot snapshot;
    snapshot.tree = juce::ValueTree ("Korvane");

    for (std::size_t p = 0; p < parameterTable.size(); ++p)
    {
        juce::ValueTree child ("PARAM");
        child.setProperty ("id", juce::String (parameterTable[p].id), nullptr);
        child.setProperty ("value", parameterTable[p].defaultValue, nullptr);
        snapshot.tree.appendChild (child, nullptr);
        snapshot.parameterValues[p] = parameterTable[p].defaultValue;
    }

    snapshot.uiScale = kest::stateformat::defaultUiScale;
    snapshot.maxPolyphony = kest::stateformat::defaultMaxPolyphony;
    snapshot.pitchBendRange = kest::stateformat::defaultPitchBendRange;
    snapshot.midiMapping.fill (-1);

    for (auto& bank : snapshot.banks)
        bank = makeDefaultBank();

    for (int slot = 0; slot < numShapeTableSlots; ++slot)
        snapshot.tables[static_cast<std::size_t> (slot)] = std::make_shared<ShapeTable> (slot < 3 ? makeShapeTable (kSineTable) : ShapeTable {});

    return snapshot;
}

// The snapshot a processor would hand the writer right after accepting the plan.
kest::StateSnapshot snapshotOf (kest::RestorePlan& plan)
{
    kest::StateSnapshot snapshot;
    snapshot.tree = plan.tree;
    snapshot.uiScale = plan.uiScale;
    snapshot.maxPolyphony = plan.maxPolyphony;
    snapshot.pitchBendRange = plan.pitchBendRange;
    snapshot.midiMapping = plan.midiMapping;
    snapshot.parameterValues = plan.parameterValues;
    snapshot.contours = plan.contours;
    snapshot.banks = plan.banks;

    for (std::size_t slot = 0; slot < plan.tables.size(); ++slot)
        snapshot.tables[slot] = std::make_shared<ShapeTable> (plan.tables[slot]);

    return snapshot;
}

void writeSeed (const juce::File& folder, const juce::String& name, const void* data, std::size_t size)
{
    folder.getChildFile (name).replaceWithData (data, size);
}

void readAndCheck (const std::uint8_t* data, std::size_t size)
{
    auto plan = readStateBytes (data, static_cast<int> (size));

    if (! plan.has_value())
        return;

    auto snapshot = snapshotOf (*plan);
    juce::MemoryBlock written;
    writeStateBytes (snapshot, written);

    if (! readStateBytes (written.getData(), static_cast<int> (written.getSize())).has_value())
        __builtin_trap();
}
} // namespace

void kest::fuzz::writeSeeds (const juce::File& folder)
{
    folder.createDirectory();

    juce::MemoryBlock state;
    auto fresh = freshSnapshot();
    writeStateBytes (fresh, state);
    writeSeed (folder, "fresh-state", state.getData(), state.getSize());
    writeSeed (folder, "fresh-state-text", static_cast<const char*> (state.getData()) + kest::kXmlHeaderBytes, state.getSize() - kest::kXmlHeaderBytes - 1);

    auto edited = freshSnapshot();
    edited.uiScale = 90;
    edited.maxPolyphony = 4;
    edited.midiMapping[param::gain] = 135;
    auto& contour = edited.contours[1];
    contour.enabled = true;
    contour.count = 3;
    contour.points[1] = { 0.5f, 1.0f, kest::Breakpoints::kHoldCurve };
    contour.points[2] = { 1.0f, -1.0f, 0.0f };
    writeStateBytes (edited, state);
    writeSeed (folder, "edited-state", state.getData(), state.getSize());

    removePerProjectSettings (state);
    writeSeed (folder, "patch-state", state.getData(), state.getSize());
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    if (size > static_cast<std::size_t> (kMaxStateBytes))
        return 0;

    readAndCheck (data, size);

    const auto wrapped = wrapText (data, size);
    readAndCheck (wrapped.data(), wrapped.size());
    return 0;
}
