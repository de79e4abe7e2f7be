/*
 * Builds, checks and saves modulation preset files. createModulationPreset lays a snapshot out as
 * a "KestModulation" tree: Setting children in preset-list order, then a Drawing and a Breakpoints
 * child where the source has them. parseModulationPreset walks the same layout child by child and
 * fills the result only when every part passes. saveModulationPresetFile holds an inter-process
 * lock named after the target folder. It writes and verifies a hidden temporary file, then
 * hard-links it under the final name, so the name is never taken from an existing file.
 */
#include "sounddesign/workshop/ModulationPresetFile.h"

#include "editor/text/ParameterKinds.h"
#include "engine/ParameterTable.h"
#include "engine/state/StateNumberText.h"
#include "sounddesign/workshop/WorkshopSources.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <cerrno>
#include <unistd.h>

namespace
{
// Written as the root's "version"; parsing refuses every other value.
constexpr int kFormatVersion = 1;
// After waiting this long for the folder lock, a save gives up and reports the folder as busy.
constexpr int kLockWaitMilliseconds = 1000;
const char* const kLockPrefix = "KorvaneModulation-";

// The loop start and end's places in a modulation envelope's preset setting list.
constexpr size_t kLoopStartSetting = 8, kLoopEndSetting = 9;

const juce::Identifier kValue ("value");

// Both tables are indexed by the clamped slot. Parsing compares only the type string, so slots
// that share a type read each other's files.
const char* const kTypes[kWorkshopSlotCount] = { "LFO", "LFO", "LFO", "Sequence", "Envelope", "Envelope", "Amplitude" };
const char* const kExtensions[kWorkshopSlotCount] = { ".kestlfo", ".kestlfo", ".kestlfo", ".kestseq", ".kestenv", ".kestenv", ".kestamp" };

// Made right after the lock is entered, so every later return out of the save leaves the lock
// released.
struct LockRelease
{
    juce::InterProcessLock& lock;
    ~LockRelease() { lock.exit(); }
};

// Only the modulation envelopes carry loop start and end settings; the amplitude envelope belongs
// to the envelope group but is excluded.
bool loops (int source) noexcept
{
    return workshopGroupOf (source) == WorkshopGroup::envelope && source != kWorkshopAmpEnvelopeSlot;
}

// The whole text of the attribute read as a finite number, in float precision: the sound stores
// floats, so ranges are compared in the precision the values were written from.
bool readFloat (const juce::ValueTree& element, float& out)
{
    double number = 0.0;
    // A number beyond float range is refused here, not turned into an infinity by the cast below.
    if (! readStrictNumber (element, kValue, number) || std::abs (number) > (double) std::numeric_limits<float>::max())
        return false;

    out = static_cast<float> (number);
    return true;
}

bool readSetting (const juce::ValueTree& element, int parameter, float& out)
{
    const auto& row = parameterTable[static_cast<size_t> (parameter)];
    float value = 0.0f;
    // The value must lie inside the parameter table row's minimum and maximum, in float precision.
    if (! element.hasType ("Setting") || ! readFloat (element, value) || value < row.minValue || value > row.maxValue)
        return false;

    // Integer parameters also need whole values: 2.5 is refused, 2.0 passes.
    if (isIntegerParameter (parameter) && ! juce::exactlyEqual (value, std::trunc (value)))
        return false;

    out = value;
    return true;
}

bool readDrawing (const juce::ValueTree& element, ShapeTable& out)
{
    // Exactly kShapeTableSize Sample children are needed, each a finite number within -1..1;
    // anything else refuses the file.
    if (! element.hasType ("Drawing") || element.getNumChildren() != kShapeTableSize)
        return false;

    for (int i = 0; i < kShapeTableSize; ++i)
    {
        const auto sample = element.getChild (i);
        float value = 0.0f;
        if (! sample.hasType ("Sample") || ! readFloat (sample, value) || std::abs (value) > 1.0f)
            return false;
        out[static_cast<size_t> (i)] = value;
    }

    return true;
}
} // namespace

juce::String getModulationPresetType (int source)
{
    return kTypes[clampWorkshopSlot (source)];
}

juce::String getModulationPresetExtension (int source)
{
    return kExtensions[clampWorkshopSlot (source)];
}

juce::File getModulationPresetFolder()
{
    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory).getChildFile ("Korvane/Modulation Presets");
}

juce::ValueTree createModulationPresetBreakpoints (const kest::Breakpoints& contour)
{
    juce::ValueTree element ("Breakpoints");
    element.setProperty ("enabled", contour.enabled ? 1 : 0, nullptr);

    // Clamped so the loop never indexes past the points array, whatever count the contour holds.
    const int count = std::clamp (contour.count, 0, kest::Breakpoints::kMaxPoints);
    for (int i = 0; i < count; ++i)
    {
        juce::ValueTree point ("Point");
        point.setProperty ("x", formatStateNumber (contour.points[i].x), nullptr);
        point.setProperty ("y", formatStateNumber (contour.points[i].y), nullptr);
        point.setProperty ("curve", formatStateNumber (contour.points[i].curve), nullptr);
        element.appendChild (point, nullptr);
    }

    return element;
}

juce::ValueTree createModulationPreset (const WorkshopSnapshot& snapshot, int source)
{
    source = clampWorkshopSlot (source);
    juce::ValueTree tree ("KestModulation");
    tree.setProperty ("version", kFormatVersion, nullptr);
    tree.setProperty ("type", getModulationPresetType (source), nullptr);

    const auto list = getPresetSettingList (source);
    auto values = snapshot.values;
    // Fits the values to the source's setting list: a shorter snapshot gains default values and a
    // longer one is cut, so the child count always matches what parsing expects.
    values.resize (list.size());

    // Parsing requires the loop start to be below the loop end, so such a pair is repaired before
    // writing. With both equal to the end's maximum, the end stays at that maximum and the start
    // drops to the maximum minus kWorkshopLoopGap. When there is room above, the end moves to
    // start + gap and the start stays.
    if (loops (source) && values[kLoopStartSetting] >= values[kLoopEndSetting])
    {
        const float endMaximum = parameterTable[static_cast<size_t> (list[kLoopEndSetting])].maxValue;
        values[kLoopEndSetting] = std::min (values[kLoopStartSetting] + kWorkshopLoopGap, endMaximum);
        values[kLoopStartSetting] = std::min (values[kLoopStartSetting], values[kLoopEndSetting] - kWorkshopLoopGap);
    }

    for (const float value : values)
        tree.appendChild (juce::ValueTree ("Setting", { { kValue, formatStateNumber (value) } }), nullptr);

    if (hasShapeTable (source))
    {
        juce::ValueTree drawing ("Drawing");
        for (const float sample : snapshot.drawing)
            drawing.appendChild (juce::ValueTree ("Sample", { { kValue, formatStateNumber (sample) } }), nullptr);
        tree.appendChild (drawing, nullptr);
    }

    if (isLfoSlot (source))
        tree.appendChild (createModulationPresetBreakpoints (snapshot.breakpoints), nullptr);

    return tree;
}

bool parseModulationPreset (const juce::ValueTree& tree, int source, WorkshopSnapshot& result)
{
    // Unlike createModulationPreset, which clamps the source, parsing refuses a slot outside
    // 0..kWorkshopSlotCount-1.
    if (source < 0 || source >= kWorkshopSlotCount || ! tree.hasType ("KestModulation"))
        return false;

    double version = 0.0;
    if (! readStrictNumber (tree, "version", version) || ! juce::exactlyEqual (version, (double) kFormatVersion))
        return false;

    if (! tree.hasProperty ("type") || tree.getProperty ("type").toString() != getModulationPresetType (source))
        return false;

    const auto list = getPresetSettingList (source);
    // The child count must match exactly: one per setting, plus one Drawing for shape-table
    // sources, plus one Breakpoints for LFOs. A file with an extra or a missing child is refused.
    const int expectedChildren = static_cast<int> (list.size()) + (hasShapeTable (source) ? 1 : 0) + (isLfoSlot (source) ? 1 : 0);
    if (tree.getNumChildren() != expectedChildren)
        return false;

    // Parsing fills a fresh snapshot, and the result is assigned only after every check has
    // passed.
    WorkshopSnapshot parsed;
    parsed.values.resize (list.size());
    int child = 0;
    for (size_t j = 0; j < list.size(); ++j)
        if (! readSetting (tree.getChild (child++), list[j], parsed.values[j]))
            return false;

    if (hasShapeTable (source) && ! readDrawing (tree.getChild (child++), parsed.drawing))
        return false;

    if (isLfoSlot (source) && ! parseBreakpoints (tree.getChild (child++), parsed.breakpoints))
        return false;

    // The same loop rule that createModulationPreset enforces when it writes.
    if (loops (source) && ! (parsed.values[kLoopStartSetting] < parsed.values[kLoopEndSetting]))
        return false;

    result = std::move (parsed);
    return true;
}

juce::String getModulationPresetLockName (const juce::File& file)
{
    // The name comes from a 64-bit hash of the parent folder's full path, so saves into one folder
    // from any instance wait on the same lock.
    return kLockPrefix + juce::String (file.getParentDirectory().getFullPathName().hashCode64());
}

juce::String saveModulationPresetFile (const juce::File& file, const juce::ValueTree& tree)
{
    return saveModulationPresetFile (file, tree, nullptr);
}

juce::String saveModulationPresetFile (const juce::File& file, const juce::ValueTree& tree,
                                       const std::function<void (const juce::File& temporary)>& beforeLinking)
{
    const juce::String exists ("That name already exists. Choose another name; no file was overwritten.");
    const juce::String failed ("Could not save the preset.");

    juce::InterProcessLock lock (getModulationPresetLockName (file));
    // Enter waits up to kLockWaitMilliseconds and returns false if the lock is still held then.
    if (! lock.enter (kLockWaitMilliseconds))
        return "The preset folder is busy. Please try again.";

    const LockRelease release { lock };

    // Checked early for the plain case; the link below is what keeps a file made meanwhile.
    if (file.exists())
        return exists;

    const auto xml = tree.createXml();
    if (xml == nullptr)
        return "Could not encode the preset.";

    const auto text = xml->toString();
    const juce::TemporaryFile temporary (file, juce::TemporaryFile::useHiddenFile);
    const auto& written = temporary.getFile();

    // The written text is read back and compared, so a short or altered write is reported before
    // the final name is given to it.
    if (! written.replaceWithText (text, false, false, "\r\n") || written.loadFileAsString() != text)
        return failed;

    if (beforeLinking)
        beforeLinking (written);

    // A link never replaces an existing name, unlike a move, so a file that a writer ignoring
    // the lock made after the check above stays as it is. The temporary file goes with the
    // TemporaryFile.
    if (::link (written.getFullPathName().toRawUTF8(), file.getFullPathName().toRawUTF8()) != 0)
        return errno == EEXIST ? exists : failed;

    // An empty answer means success: the preset now exists under the requested name.
    return {};
}
