/*
 * Turns state bytes into a RestorePlan in a fixed order. The bytes pass a size limit, a strict
 * UTF-8 check and a text screen, then an XML parse with a root check. Settings, the version,
 * contours, banks, shape tables, parameters and MIDI mappings are then read from a private value
 * tree. The version decides what the later readers demand and what they default. Each reader fills
 * its part of the plan or returns false, and the first false discards the whole plan.
 */
#include "engine/state/StateReader.h"

#include "engine/state/BinaryXml.h"
#include "engine/state/LenientNumber.h"
#include "engine/state/MemoryBlockText.h"
#include "engine/state/StateFormat.h"
#include "engine/state/StateNumberText.h"
#include "engine/state/StateTextScreen.h"
#include "engine/state/StateVersions.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <unordered_map>

namespace fmt = kest::stateformat;

namespace
{

// Stored samples may overshoot full scale a little; the float nearest to 1.01 is the bound.
constexpr float kMaxBankSample = 1.01f;
constexpr float kMaxTableValue = 1.0f;

// Stored parameter values may lie this far outside their range, from rounding on the way.
constexpr double kParameterTolerance = 0.00001;

bool isWhole (double value) noexcept
{
    // 8.0 passes while 8.5 and infinity fail, so the integer casts after the range checks never
    // see a fraction.
    return std::isfinite (value) && juce::exactlyEqual (value, std::floor (value));
}

double lenientDoubleOr (const juce::ValueTree& element, const char* name, double absent)
{
    const auto* value = element.getPropertyPointer (name);
    // An absent attribute gives the default, but a present one is read leniently, so an empty or
    // wordy setting reads as 0 and then fails its range check.
    return value == nullptr ? absent : readLenientDouble (value->toString());
}

std::int64_t lenientIntegerOr (const juce::ValueTree& element, const char* name, std::int64_t absent)
{
    const auto* value = element.getPropertyPointer (name);
    return value == nullptr ? absent : readLenientInteger (value->toString());
}

// Text nodes have no place in a value tree.
bool hasOnlyElements (const juce::XmlElement& element)
{
    // A single text node anywhere below the root refuses the whole state.
    if (element.isTextElement())
        return false;

    for (const auto* child : element.getChildIterator())
        if (! hasOnlyElements (*child))
            return false;

    return true;
}

// Size, container and XML: the framework's reading of the wrapping, with the text screened
// before its parser sees it.
std::unique_ptr<juce::XmlElement> parseStateXml (const void* data, int size)
{
    // Tested before anything is scanned, so no text above 2 MiB reaches the UTF-8 check or the
    // screen.
    if (size > kMaxStateBytes)
        return {};

    const auto text = kest::screenedWrappedText (data, size);

    if (! text.has_value())
        return {};

    // The text is copied into a juce::String only after screenedWrappedText has confirmed strict
    // UTF-8.
    const auto xmlText = juce::String::fromUTF8 (text->data(), static_cast<int> (text->size()));

    if (! StateTextScreen::accepts (xmlText))
        return {};

    auto xml = juce::parseXML (xmlText);

    if (xml == nullptr || xml->getTagName() != fmt::rootType || ! hasOnlyElements (*xml))
        return {};

    return xml;
}

bool readSettings (juce::ValueTree& tree, kest::RestorePlan& plan)
{
    // The defaults 100, 8 and 2 lie inside their allowed ranges, so a state without settings
    // passes.
    const double uiScale = lenientDoubleOr (tree, fmt::uiScaleAttribute, fmt::defaultUiScale);

    if (! isWhole (uiScale) || uiScale < fmt::minUiScale || uiScale > fmt::maxUiScale)
        return false;

    // Accepted settings leave the tree that becomes the live one and stay only in the plan's
    // fields.
    tree.removeProperty (fmt::uiScaleAttribute, nullptr);

    const double polyphony = lenientDoubleOr (tree, fmt::maxPolyphonyAttribute, fmt::defaultMaxPolyphony);
    const double bendRange = lenientDoubleOr (tree, fmt::pitchBendRangeAttribute, fmt::defaultPitchBendRange);

    // Polyphony must equal 1, 2, 4 or 8 exactly, so 3 or 4.5 is refused.
    if (std::none_of (fmt::allowedPolyphony.begin(), fmt::allowedPolyphony.end(),
                      [polyphony] (std::int32_t allowed) { return juce::exactlyEqual (polyphony, static_cast<double> (allowed)); }))
        return false;

    if (! isWhole (bendRange) || bendRange < fmt::minPitchBendRange || bendRange > fmt::maxPitchBendRange)
        return false;

    tree.removeProperty (fmt::maxPolyphonyAttribute, nullptr);
    tree.removeProperty (fmt::pitchBendRangeAttribute, nullptr);

    plan.uiScale = static_cast<std::int32_t> (uiScale);
    plan.maxPolyphony = static_cast<std::int32_t> (polyphony);
    plan.pitchBendRange = static_cast<std::int32_t> (bendRange);
    return true;
}

bool readContours (const juce::ValueTree& tree, const kest::StateVersion& version, kest::RestorePlan& plan)
{
    std::array<bool, kest::kStateContours> seen {};

    for (const auto& child : tree)
    {
        if (! child.hasType (fmt::contourType))
            continue;

        // A missing index reads as -1 and fails the range check; a repeated index fails the seen
        // test.
        const auto index = lenientIntegerOr (child, fmt::indexAttribute, -1);

        if (index < 0 || index >= kest::kStateContours || seen[static_cast<size_t> (index)])
            return false;

        if (! parseBreakpoints (child, plan.contours[static_cast<size_t> (index)]))
            return false;

        seen[static_cast<size_t> (index)] = true;
    }

    // Older states are still checked whole, but their contours give way to the defaults.
    if (! version.contoursRead)
    {
        // Such a version accepts valid contours at any indices, or none, and then resets all of
        // them; a contour that fails parsing still refuses the state.
        plan.contours.fill (kest::Breakpoints {});
        return true;
    }

    // Formats that read contours must bring every index.
    return std::all_of (seen.begin(), seen.end(), [] (bool s) { return s; });
}

std::shared_ptr<const kest::Bank> readBank (const juce::ValueTree& child, std::int64_t frames)
{
    auto bank = makeEmptyBank();
    // readBanks has already bounded frames to 1 to kMaxFrames, so the cast cannot overflow.
    bank->frameCount = static_cast<std::int32_t> (frames);
    float* samples = &bank->samples[0][0];

    if (! memoryBlockTextToFloats (child.getProperty (fmt::samplesAttribute).toString(), samples, kest::Bank::kSampleCount))
        return {};

    // All sixteen frames are tested, used or not: the writer stores them all.
    if (! std::all_of (samples, samples + kest::Bank::kSampleCount,
                       [] (float s) { return std::isfinite (s) && std::abs (s) <= kMaxBankSample; }))
        return {};

    buildMipLevels (*bank, false);
    return bank;
}

bool readBanks (const juce::ValueTree& tree, const kest::StateVersion& version, kest::RestorePlan& plan)
{
    for (const auto& child : tree)
    {
        if (! child.hasType (fmt::bankType))
            continue;

        // Unlike contours, a missing index reads as 0, so one unindexed bank fills slot 0 and a
        // second one is refused as a duplicate.
        const auto index = lenientIntegerOr (child, fmt::indexAttribute, 0);
        const auto frames = lenientIntegerOr (child, fmt::framesAttribute, 0);

        if (index < 0 || index >= kest::kStateBanks || plan.banks[static_cast<size_t> (index)] != nullptr)
            return false;

        // A missing frames attribute reads as 0 and is refused.
        if (frames < 1 || frames > kest::Bank::kMaxFrames)
            return false;

        auto bank = readBank (child, frames);

        if (bank == nullptr)
            return false;

        plan.banks[static_cast<size_t> (index)] = std::move (bank);
    }

    for (int index = 0; index < kest::kStateBanks; ++index)
    {
        auto& slot = plan.banks[static_cast<size_t> (index)];

        if (slot != nullptr)
            continue;

        // Slots below banksRequired must come from the state, and higher ones take the default
        // bank: with banksRequired 1 and only bank 0 present, every later slot gets a default.
        if (index < version.banksRequired)
            return false;

        slot = makeDefaultBank();
    }

    return true;
}

bool readTable (const juce::ValueTree& tree, int slot, ShapeTable& out)
{
    ShapeTable table {};
    // A missing attribute gives an empty text, which has no full stop and so fails the decode.
    const auto text = tree.getProperty (fmt::tableAttributes[static_cast<size_t> (slot)]).toString();

    if (! memoryBlockTextToFloats (text, table.data(), kShapeTableSize))
        return false;

    if (! std::all_of (table.begin(), table.end(),
                       [] (float v) { return std::isfinite (v) && std::abs (v) <= kMaxTableValue; }))
        return false;

    // out is written only after every value has passed.
    out = table;
    return true;
}

bool readTables (const juce::ValueTree& tree, const kest::StateVersion& version, kest::RestorePlan& plan)
{
    // What states without the later tables get: sine drawings and silent steps.
    for (int slot = lfo2TableSlot; slot <= lfo3TableSlot; ++slot)
        for (int i = 0; i < kShapeTableSize; ++i)
            plan.tables[static_cast<size_t> (slot)][static_cast<size_t> (i)] =
                static_cast<float> (std::sin (2.0 * std::numbers::pi * i / kShapeTableSize));

    plan.tables[sequencerTableSlot].fill (0.0f);

    // tablesRead 2 reads slots 0 and 1 and requires both; the remaining slots keep what was filled
    // above.
    for (int slot = 0; slot < version.tablesRead; ++slot)
        if (! readTable (tree, slot, plan.tables[static_cast<size_t> (slot)]))
            return false;

    return true;
}

bool readParameters (juce::ValueTree& tree, const kest::StateVersion& version, kest::RestorePlan& plan)
{
    std::array<bool, kNumParameters> seen {};

    for (auto child : tree)
    {
        // The parameter tree state ties a parameter to any child that carries its id, not
        // only to a parameter element: such a child would set a value no check here has seen.
        if (! child.hasType (fmt::parameterType))
        {
            // Any other child whose id names a parameter refuses the state; other children pass
            // untouched.
            if (child.hasProperty (fmt::idAttribute) && findParameterRow (child.getProperty (fmt::idAttribute).toString()) >= 0)
                return false;

            continue;
        }

        const int row = findParameterRow (child.getProperty (fmt::idAttribute).toString());

        // Unknown ids and repeated ids both refuse the state.
        if (row < 0 || seen[static_cast<size_t> (row)])
            return false;

        seen[static_cast<size_t> (row)] = true;

        const auto& spec = parameterTable[static_cast<size_t> (row)];
        double value = 0.0;

        if (! readStrictNumber (child, fmt::valueAttribute, value))
            return false;

        // A value may overshoot its range by 0.00001 either way: a range of 0 to 1 accepts
        // 1.000005 and refuses 1.00002.
        if (value < static_cast<double> (spec.minValue) - kParameterTolerance
            || value > static_cast<double> (spec.maxValue) + kParameterTolerance)
            return false;

        // The parameter tree state reads the text again in its own lenient way, which takes
        // a form that the strict rule accepts, such as a hexadecimal one, differently; it gets
        // the number in the form that both read alike.
        const auto nearest = static_cast<float> (value);
        child.setProperty (fmt::valueAttribute, formatStateNumber (nearest), nullptr);
        // The plan keeps the same float whose text was written back.
        plan.parameterValues[static_cast<size_t> (row)] = nearest;
    }

    for (int row = 0; row < kNumParameters; ++row)
    {
        if (seen[static_cast<size_t> (row)])
            continue;

        // Rows below parameterCount must be present; later rows get their default both as a new
        // tree child and in the plan.
        if (row < version.parameterCount)
            return false;

        const auto& spec = parameterTable[static_cast<size_t> (row)];
        juce::ValueTree child (fmt::parameterType);
        child.setProperty (fmt::idAttribute, juce::String (spec.id), nullptr);
        child.setProperty (fmt::valueAttribute, formatStateNumber (spec.defaultValue), nullptr);
        tree.appendChild (child, nullptr);
        plan.parameterValues[static_cast<size_t> (row)] = spec.defaultValue;
    }

    return true;
}

bool isDigitText (const juce::var* value)
{
    if (value == nullptr)
        return false;

    const auto text = value->toString();
    // Only digits: "+5", " 5" and "5.0" are refused before the lenient reading.
    return text.isNotEmpty() && text.containsOnly ("0123456789");
}

bool readMidiMappings (const juce::ValueTree& tree, kest::RestorePlan& plan)
{
    // -1 marks an unmapped parameter and also serves as the duplicate test below.
    plan.midiMapping.fill (-1);

    for (const auto& child : tree)
    {
        if (! child.hasType (fmt::mappingType))
            continue;

        const int row = findParameterRow (child.getProperty (fmt::parameterAttribute).toString());
        const auto* ccText = child.getPropertyPointer (fmt::ccAttribute);
        const auto* channelText = child.getPropertyPointer (fmt::channelAttribute);

        if (! isDigitText (ccText) || ! isDigitText (channelText))
            return false;

        // An unknown parameter name or a second mapping for the same parameter refuses the state.
        if (row < 0 || plan.midiMapping[static_cast<size_t> (row)] != -1)
            return false;

        const double cc = readLenientDouble (ccText->toString());
        const double channel = readLenientDouble (channelText->toString());

        // A digit string can still be huge: 400 digits read as infinity and fail isWhole.
        if (! isWhole (cc) || cc < 0 || cc > fmt::maxMappableController)
            return false;

        if (! isWhole (channel) || channel < fmt::minChannel || channel > fmt::maxChannel)
            return false;

        // Channel 2, controller 7 gives 2 × 128 + 7 = 263.
        plan.midiMapping[static_cast<size_t> (row)] =
            static_cast<std::int32_t> (channel) * fmt::controllersPerChannel + static_cast<std::int32_t> (cc);
    }

    return true;
}

// What never stays in the live tree: the writer adds these to its copy each time.
void removeTransientChildren (juce::ValueTree& tree)
{
    fmt::removeChildrenOfType (tree, fmt::bankType);
    fmt::removeChildrenOfType (tree, fmt::mappingType);
    fmt::removeChildrenOfType (tree, fmt::contourType);
}
} // namespace

std::optional<kest::RestorePlan> readStateBytes (const void* data, int size)
{
    const auto xml = parseStateXml (data, size);

    if (xml == nullptr)
        return {};

    kest::RestorePlan plan;
    // A fresh tree owned by the plan, edited by the readers below.
    plan.tree = juce::ValueTree::fromXml (*xml);

    if (! readSettings (plan.tree, plan))
        return {};

    // A missing version reads as 0, and any value outside kOldestStateVersion to
    // kCurrentStateVersion is refused.
    const auto versionNumber = lenientIntegerOr (plan.tree, fmt::versionAttribute, 0);

    if (versionNumber < kest::kOldestStateVersion || versionNumber > kest::kCurrentStateVersion)
        return {};

    const auto& version = kest::stateVersion (static_cast<int> (versionNumber));

    // The first refusal ends the read; the transient children are still in the tree while these
    // run, so readParameters also sees their ids.
    if (! readContours (plan.tree, version, plan)
        || ! readBanks (plan.tree, version, plan)
        || ! readTables (plan.tree, version, plan)
        || ! readParameters (plan.tree, version, plan)
        || ! readMidiMappings (plan.tree, plan))
        return {};

    // Banks, mappings and contours now live only in the plan's fields.
    removeTransientChildren (plan.tree);
    return plan;
}
