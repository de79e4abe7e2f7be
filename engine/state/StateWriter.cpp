/*
 * Turns a processor snapshot into saved-state bytes, and strips per-project settings from such
 * bytes. writeStateBytes edits the snapshot's private tree: it writes the played value into each
 * known parameter child, then rewrites the settings attributes, mapping children, version and
 * table attributes. It then appends one element per contour and per bank, and wraps the tree's XML
 * in the framework's binary form. removePerProjectSettings reads such bytes back into a tree,
 * drops the settings and mappings, and wraps the result again.
 */
#include "engine/state/StateWriter.h"

#include "engine/state/BinaryXml.h"
#include "engine/state/MemoryBlockText.h"
#include "engine/state/StateFormat.h"
#include "engine/state/StateNumberText.h"
#include "engine/state/StateVersions.h"

#include <algorithm>
#include <cmath>

namespace fmt = kest::stateformat;

namespace
{
// Removing first means a non-default value is always added as a new attribute at the end, so the
// attribute order does not depend on whether the tree already held it. A value equal to its
// default leaves the attribute absent.
void setOrRemoveSetting (juce::ValueTree& tree, const char* name, std::int32_t value, std::int32_t defaultValue)
{
    tree.removeProperty (name, nullptr);

    if (value != defaultValue)
        tree.setProperty (name, value, nullptr);
}

// The parameter tree state keeps a stored text as long as it reads within a rounding step of
// the parameter's value, so its "value" may differ from what the engine plays; the state
// carries the played value. A non-finite one, which the engine plays as the default, is
// written as the default so that one bad host value cannot make the whole state unreadable.
void writeParameterValues (juce::ValueTree& tree, const std::array<float, kNumParameters>& values)
{
    for (auto child : tree)
    {
        if (! child.hasType (fmt::parameterType))
            continue;

        // Children whose id names no parameter row keep whatever value they carry.
        const int row = findParameterRow (child.getProperty (fmt::idAttribute).toString());

        if (row < 0)
            continue;

        const auto value = values[static_cast<size_t> (row)];
        const auto fallback = parameterTable[static_cast<size_t> (row)].defaultValue;
        child.setProperty (fmt::valueAttribute, formatStateNumber (std::isfinite (value) ? value : fallback), nullptr);
    }
}

void appendMidiMappings (juce::ValueTree& tree, const std::array<std::int32_t, kNumParameters>& mapping)
{
    for (int row = 0; row < kNumParameters; ++row)
    {
        // A key packs channel and controller as channel * controllersPerChannel + cc, which the
        // remainder and quotient below take apart. A negative key means the row has no mapping and
        // writes no child.
        const auto key = mapping[static_cast<size_t> (row)];

        if (key < 0)
            continue;

        juce::ValueTree child (fmt::mappingType);
        child.setProperty (fmt::parameterAttribute, juce::String (parameterTable[static_cast<size_t> (row)].id), nullptr);
        child.setProperty (fmt::ccAttribute, key % fmt::controllersPerChannel, nullptr);
        child.setProperty (fmt::channelAttribute, key / fmt::controllersPerChannel, nullptr);
        tree.appendChild (child, nullptr);
    }
}

// Only the first count points are written, each as x, y and curve text. The enabled flag goes in
// as 1 or 0, and the index is set after the points.
juce::ValueTree makeContourElement (const kest::Breakpoints& contour, int index)
{
    juce::ValueTree element (fmt::contourType);
    element.setProperty (fmt::enabledAttribute, contour.enabled ? 1 : 0, nullptr);

    for (int i = 0; i < contour.count; ++i)
    {
        const auto& point = contour.points[i];
        juce::ValueTree child (fmt::pointType);
        child.setProperty (fmt::xAttribute, formatStateNumber (point.x), nullptr);
        child.setProperty (fmt::yAttribute, formatStateNumber (point.y), nullptr);
        child.setProperty (fmt::curveAttribute, formatStateNumber (point.curve), nullptr);
        element.appendChild (child, nullptr);
    }

    element.setProperty (fmt::indexAttribute, index, nullptr);
    return element;
}

juce::ValueTree makeBankElement (const kest::Bank& bank, int index)
{
    juce::ValueTree element (fmt::bankType);
    element.setProperty (fmt::indexAttribute, index, nullptr);
    element.setProperty (fmt::framesAttribute, bank.frameCount, nullptr);
    // The samples are read as one contiguous run of kSampleCount floats starting at the first
    // frame's first sample.
    element.setProperty (fmt::samplesAttribute, floatsToMemoryBlockText (&bank.samples[0][0], kest::Bank::kSampleCount), nullptr);
    return element;
}
} // namespace

void writeStateBytes (kest::StateSnapshot& snapshot, juce::MemoryBlock& destination)
{
    auto& tree = snapshot.tree;

    writeParameterValues (tree, snapshot.parameterValues);

    setOrRemoveSetting (tree, fmt::maxPolyphonyAttribute, snapshot.maxPolyphony, fmt::defaultMaxPolyphony);
    setOrRemoveSetting (tree, fmt::pitchBendRangeAttribute, snapshot.pitchBendRange, fmt::defaultPitchBendRange);
    setOrRemoveSetting (tree, fmt::uiScaleAttribute, snapshot.uiScale, fmt::defaultUiScale);

    // The old mapping children are dropped before the current ones are appended, so a mapping
    // cleared since the last write does not survive.
    fmt::removeChildrenOfType (tree, fmt::mappingType);
    appendMidiMappings (tree, snapshot.midiMapping);

    // A restored tree already holds these; setting them afresh keeps the attribute order
    // the same whatever the tree went through, so a restored state writes the same bytes.
    tree.removeProperty (fmt::versionAttribute, nullptr);
    for (const auto* name : fmt::tableAttributes)
        tree.removeProperty (name, nullptr);

    // The version is set before the table attributes are added, which keeps it ahead of them in
    // the attribute order.
    tree.setProperty (fmt::versionAttribute, kest::kCurrentStateVersion, nullptr);

    // Contours follow the mapping children and banks follow the contours, and each element carries
    // its own index.
    for (int k = 0; k < kest::kStateContours; ++k)
        tree.appendChild (makeContourElement (snapshot.contours[static_cast<size_t> (k)], k), nullptr);

    for (int i = 0; i < kest::kStateBanks; ++i)
        tree.appendChild (makeBankElement (*snapshot.banks[static_cast<size_t> (i)], i), nullptr);

    for (int slot = 0; slot < numShapeTableSlots; ++slot)
        tree.setProperty (fmt::tableAttributes[static_cast<size_t> (slot)],
                          floatsToMemoryBlockText (snapshot.tables[static_cast<size_t> (slot)]->data(), kShapeTableSize),
                          nullptr);

    // The destination is emptied first, so if the tree yields no XML it ends up empty rather than
    // holding an earlier state.
    destination.reset();

    if (const auto xml = tree.createXml())
        kest::copyXmlToBinary (*xml, destination);
}

void removePerProjectSettings (juce::MemoryBlock& state)
{
    // Bytes that do not read back as wrapped XML return early and stay unchanged.
    const auto xml = kest::getXmlFromBinary (state.getData(), static_cast<int> (state.getSize()));

    if (xml == nullptr)
        return;

    auto tree = juce::ValueTree::fromXml (*xml);
    tree.removeProperty (fmt::uiScaleAttribute, nullptr);
    tree.removeProperty (fmt::maxPolyphonyAttribute, nullptr);
    tree.removeProperty (fmt::pitchBendRangeAttribute, nullptr);
    fmt::removeChildrenOfType (tree, fmt::mappingType);

    // The state is replaced only once the stripped tree yields XML; otherwise the original bytes
    // are kept.
    if (const auto patch = tree.createXml())
    {
        state.reset();
        kest::copyXmlToBinary (*patch, state);
    }
}
